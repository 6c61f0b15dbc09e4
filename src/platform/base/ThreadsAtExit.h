#pragma once

// The end of a process built with the leak checker. Qt's threads are detached: the end of the
// application, and of Qt's own objects while the process exits, waits for a thread's work but
// not for the thread, which goes on ending for a moment. The leak check, run last at exit,
// stops every thread to read its stack, and a thread that ends under it brings the check down
// with an error of its own. Nothing of this matters to a build without the leak checker.
namespace General {

// Called first thing in main: in a build with the leak checker, the process waits at exit,
// once Qt's objects are gone and before the leak check, until no thread but the exiting one is
// left (five seconds at most). Does nothing in any other build.
void LetThreadsEndBeforeTheLeakCheck();

}  // namespace General
