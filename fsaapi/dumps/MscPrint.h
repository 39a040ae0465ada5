// The print callback of the text dumps and the formatter that feeds it.
#pragma once

#include <cstdint>

// Receives one zero-terminated text and the caller's user pointer.
typedef void (*FSA_PRINT_CALLBACK)(const char* text, void* user);

// Formats into a 4096-byte buffer (the text cut at 4095 characters) and
// passes the result to `callback`. Texts that come from the adapter are
// arguments, never the format.
void MSC_DTprintf(FSA_PRINT_CALLBACK callback, void* user, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
