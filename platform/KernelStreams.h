// Standard streams whose every read, write, seek and close goes through
// Platform::current(), so that a stream on a file of the simulated tree,
// or on a disk that fills up, sees what the kernel there answers.
#pragma once

#include <cstdio>
#include <string>

namespace Platform {

// A stream over a descriptor the kernel opened, with fdopen()'s `mode`.
// Closing the stream closes the descriptor; nullptr (errno set) leaves
// the descriptor open.
std::FILE* descriptorStream(int fd, const char* mode);

// Opens `path` for reading as fopen() would for "r" or "rb"; nullptr with
// errno set when the file cannot be opened.
std::FILE* openStream(const std::string& path, const char* mode);

// The descriptor under `stream`: the one a kernel stream was made on, the
// stream's own otherwise; -1 for none.
int streamDescriptor(std::FILE* stream);

} // namespace Platform
