#pragma once

#include <QStringList>

// What the command line asks of start-up. The single argument "/n" (exactly so) loads the frame
// at once, before the splash picture; document files (names ending in .tbh, .tbr or .tbg, in any
// letter case) go to a running Tabulon or, when none runs, are opened by this one, which then
// also loads its frame at once. Every other argument is ignored.
struct CommandLine {
    bool LoadFrameAtOnce = false;
    QStringList Files;

    // args without the program's own name.
    static CommandLine Parse(const QStringList& args);
};
