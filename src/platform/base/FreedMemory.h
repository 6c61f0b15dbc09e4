#pragma once

// Memory given back to the system once a large document is closed. The C library keeps the
// memory a program frees for its next allocations, and each thread that ever allocated (the
// workers of a long job, ParallelParts) leaves an arena of its own: after a report of a large
// card file, or the card file itself, is closed, hundreds of megabytes stay resident although
// nothing uses them. Giving them back costs a walk over the free memory, a few milliseconds.
namespace General {

// Called once, first thing in the program: blocks of 32 MiB and more are mapped on their own
// and go back to the system as soon as they are freed, small blocks join their free neighbours
// as they are freed, and the free top of every arena goes back past 128 KiB. Left to itself the
// C library raises its limit for giving back the top of an arena after each large block freed
// (up to 64 MiB) and keeps small freed blocks apart, so that the top of a worker thread's arena,
// which malloc_trim does not give back, keeps tens of megabytes after a large report. (32 MiB
// is the highest the library itself would raise the mapping limit to: below it, printing a
// large report maps and unmaps its blocks again and again, a third slower.)
void KeepFreedMemoryReturnable();

// Hands every free page of every arena back to the system, now.
void ReturnFreedMemory();

// The same, once the event loop is back from what it is doing (the closing windows and
// whatever they leave to the loop, deferred deletes included, are gone by then); at once
// when there is no event loop.
void ReturnFreedMemoryWhenIdle();

}  // namespace General
