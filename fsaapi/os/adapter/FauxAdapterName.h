// Adapter names and the device-node paths built from them. A valid name
// is the device-node prefix of the process's OEM type followed by the
// adapter's number (aac0 to aac15): nothing else ever reaches a path.
#pragma once

#include <cstddef>
#include <cwchar>

// Writes the device-node prefix ("aac", "vur", "zkn" or "") into `buffer`
// (at least 4 bytes) and returns it.
char* FsaUxGetDeviceNamePrefix(char* buffer);
// 1 when the lower-cased name is the prefix followed by one or more
// decimal digits (at most 15 characters in all), else 0.
int faux_IsAdapterNameValid(const char* name);
// A narrow lower-case copy of at most size - 1 characters; a buffer of 16
// or fewer bytes gets an empty text.
void faux_mbAdapterNameFromWide(const wchar_t* wide, char* buffer, size_t size);
// "/dev/<name>" (under the root), lower-cased, when the buffer is larger
// than 100 bytes and the whole path fits, else an empty text.
void faux_mbFullAdapterName(const char* name, char* buffer, size_t size);
// The end offset of the first match of the extended regular expression
// `pattern` in `text`, or 0.
int faux_MatchString(const char* text, const char* pattern);

constexpr size_t FAUX_MAX_ADAPTER_NAME = 15;
