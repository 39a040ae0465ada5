// The simulator's own descriptors kept out of the standard streams' places:
// a run started with standard input, output or error closed gets 0, 1 or 2
// from its next open, and the program would take that file for the stream.
#pragma once

namespace Sim {

// `fd` when it is above 2 (or negative); else a close-on-exec copy of it
// above 2, `fd` closed. -1 (with errno, `fd` closed) when no copy can be
// made.
int aboveStandardStreams(int fd);

} // namespace Sim
