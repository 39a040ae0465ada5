// Short size and stripe texts of the dumps. Each returns a buffer of its
// own per thread, overwritten by the next call of the same function.
#pragma once

#include <cstdint>

struct Partition;

// A count of 512-byte blocks as "%4dKB", "%4.1fMB", "%4dMB", "%4.1fGB" or "%4dGB".
const char* SizeString(uint32_t blocks);
// The same for a 64-bit count, eight characters wide.
const char* SizeString64(uint64_t blocks);
// The stripe size of a striped partition ("%2dKB"), four blanks otherwise.
const char* PChunk(const Partition& partition);
