// Wide-string helpers of the firmware API. Wide characters are the
// platform's 32-bit wchar_t; every function stops at the first zero.
#pragma once

#include <cwchar>

int FA_mbstowcs(wchar_t* dst, const char* src, int n);
int FA_wcstombs(char* dst, const wchar_t* src, int n);
int FA_wcslen(const wchar_t* s);
wchar_t* FA_wcsupr(wchar_t* s);
wchar_t* FA_wcslwr(wchar_t* s);
wchar_t* FA_wcsncpy(wchar_t* dst, const wchar_t* src, int n);
wchar_t* FA_wcscpy(wchar_t* dst, const wchar_t* src);
int FA_wcsncmp(const wchar_t* a, const wchar_t* b, int n);
int FA_wcscmp(const wchar_t* a, const wchar_t* b);
wchar_t* FA_wcscat(wchar_t* dst, const wchar_t* src);
wchar_t* FA_wcsncat(wchar_t* dst, const wchar_t* src, int n);
// The leading decimal number of the text; `end` and `base` are not used.
long FA_wcstol(const wchar_t* s, wchar_t** end, int base);
