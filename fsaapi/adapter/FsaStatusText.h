// The status text table and its lookups, and the API's small host
// operating-system queries.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>
#include <cwchar>

struct FSA_STATUS_TEXT {
    int32_t code;
    const char* text;
};

constexpr unsigned FSA_STATUS_TEXT_ROWS = 633;
constexpr int32_t FSA_STATUS_TEXT_END = 1072;
// Room a caller gives for a text (the longest has 266 characters).
constexpr unsigned FSA_STATUS_TEXT_SIZE = 267;

extern const FSA_STATUS_TEXT StatusTextTable[FSA_STATUS_TEXT_ROWS];

// Copies the text of `status` into `text` (at least 267 bytes): 1 when the
// status has a row, 0 when it has none (the untranslated text is given).
int FsaGetErrorTextA(FSA_STATUS status, char* text);
// The same into at least 267 wide characters.
int FsaGetErrorTextW(FSA_STATUS status, wchar_t* text);

int FsaIsNTOS(uint32_t osType);
int FsaIsUnixOS(uint32_t osType);
// 213 for hosts the API cannot run on, else 1.
FSA_STATUS FsaValidHostOs();
// The host operating-system type of the general information.
uint32_t FsaGetOSType();
// The owner identifier of an open adapter, 0 for a null handle.
uint64_t FsaGetOwnerId(FSA_HANDLE handle);
