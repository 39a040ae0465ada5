// Small operating-system helpers of the library.
#pragma once

// Suspends the calling thread for `ms` milliseconds (nothing for 0 or less).
void MilliSleep(long ms);

// Reverses the order of the `len` bytes at `data` in place.
void StorEndianSwapBytes(void* data, unsigned len);
