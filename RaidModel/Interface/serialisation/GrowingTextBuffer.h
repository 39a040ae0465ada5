#pragma once

// The text buffer the XML and CSV writers build their output in: a heap
// array that starts at 512 bytes, doubles up to 64 KiB and then grows by
// 64 KiB at a time, always NUL-terminated, and published through the
// caller's pointer (if any) each time it moves.
void appendToGrowingText(char*& buffer, unsigned long& buffSize, unsigned long& strSize, char** outText,
                         const char* text, unsigned long length);
