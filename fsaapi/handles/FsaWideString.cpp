#include "fsaapi/handles/FsaWideString.h"

#include <cstdlib>
#include <string>

namespace {

// Copies element by element, each converted with `convert`, up to and
// including the zero or until `n` elements; the count before the zero.
template <typename To, typename From, typename Convert>
int copyConverted(To* dst, const From* src, int n, Convert convert)
{
    if (n <= 0)
        return 0;
    for (int i = 0; i < n; ++i) {
        dst[i] = convert(src[i]);
        if (src[i] == 0)
            return i;
    }
    return n;
}

int compare(const wchar_t* a, const wchar_t* b, long n)
{
    for (long i = 0; n < 0 || i < n; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
        if (a[i] == 0)
            return 0;
    }
    return 0;
}

} // namespace

int FA_mbstowcs(wchar_t* dst, const char* src, int n)
{
    return copyConverted(dst, src, n, [](char c) { return static_cast<wchar_t>(static_cast<unsigned char>(c)); });
}

int FA_wcstombs(char* dst, const wchar_t* src, int n)
{
    return copyConverted(dst, src, n, [](wchar_t c) { return static_cast<char>(c); });
}

int FA_wcslen(const wchar_t* s)
{
    int n = 0;
    while (s[n] != 0)
        ++n;
    return n;
}

wchar_t* FA_wcsupr(wchar_t* s)
{
    for (wchar_t* p = s; *p != 0; ++p)
        if (*p >= L'a' && *p <= L'z')
            *p = *p - L'a' + L'A';
    return s;
}

wchar_t* FA_wcslwr(wchar_t* s)
{
    for (wchar_t* p = s; *p != 0; ++p)
        if (*p >= L'A' && *p <= L'Z')
            *p = *p - L'A' + L'a';
    return s;
}

wchar_t* FA_wcsncpy(wchar_t* dst, const wchar_t* src, int n)
{
    for (int i = 0; i < n; ++i) {
        dst[i] = src[i];
        if (src[i] == 0)
            break;
    }
    return dst;
}

wchar_t* FA_wcscpy(wchar_t* dst, const wchar_t* src)
{
    int i = 0;
    do {
        dst[i] = src[i];
    } while (src[i++] != 0);
    return dst;
}

int FA_wcsncmp(const wchar_t* a, const wchar_t* b, int n) { return n <= 0 ? 0 : compare(a, b, n); }
int FA_wcscmp(const wchar_t* a, const wchar_t* b) { return compare(a, b, -1); }

wchar_t* FA_wcscat(wchar_t* dst, const wchar_t* src)
{
    FA_wcscpy(dst + FA_wcslen(dst), src);
    return dst;
}

wchar_t* FA_wcsncat(wchar_t* dst, const wchar_t* src, int n)
{
    wchar_t* end = dst + FA_wcslen(dst);
    int i = 0;
    for (; i < n && src[i] != 0; ++i)
        end[i] = src[i];
    end[i] = 0;
    return dst;
}

long FA_wcstol(const wchar_t* s, wchar_t** end, int base)
{
    (void)end;
    (void)base;
    std::string narrow;
    for (const wchar_t* p = s; *p != 0; ++p)
        narrow.push_back(static_cast<char>(*p));
    return std::strtol(narrow.c_str(), nullptr, 10);
}
