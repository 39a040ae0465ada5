#include "fsaapi/handles/FsaWideString.h"

#include <gtest/gtest.h>

namespace {

TEST(WideStringTest, WideningAndNarrowingStopAtZeroOrCount)
{
    wchar_t wide[8];
    for (auto& c : wide)
        c = L'#';
    EXPECT_EQ(FA_mbstowcs(wide, "ab\xe9", 8), 3);
    EXPECT_EQ(wide[2], static_cast<wchar_t>(0xe9)); // a byte, not a multibyte sequence
    EXPECT_EQ(wide[3], 0);
    EXPECT_EQ(wide[4], L'#');
    EXPECT_EQ(FA_mbstowcs(wide, "abcdef", 3), 3); // cut: no zero
    EXPECT_EQ(wide[3], 0);                        // left from before
    EXPECT_EQ(FA_mbstowcs(wide, "x", 0), 0);

    char narrow[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(FA_wcstombs(narrow, L"AC", 4), 2);
    EXPECT_STREQ(narrow, "AC");
}

TEST(WideStringTest, CaseCompareCopyAndAppend)
{
    wchar_t text[32] = L"aac0-Zq";
    EXPECT_EQ(FA_wcscmp(FA_wcsupr(text), L"AAC0-ZQ"), 0);
    EXPECT_EQ(FA_wcscmp(FA_wcslwr(text), L"aac0-zq"), 0);
    EXPECT_EQ(FA_wcscmp(L"abc", L"abd"), -1);
    EXPECT_EQ(FA_wcscmp(L"abd", L"abc"), 1);
    EXPECT_EQ(FA_wcsncmp(L"abcX", L"abcY", 3), 0);
    EXPECT_EQ(FA_wcslen(L"hello"), 5);

    wchar_t copy[8] = L"zzzzzzz";
    FA_wcsncpy(copy, L"abcdef", 3);
    EXPECT_EQ(FA_wcsncmp(copy, L"abczzzz", 7), 0); // no zero, no padding
    FA_wcscpy(copy, L"ab");
    FA_wcsncat(copy, L"cdef", 2);
    EXPECT_EQ(FA_wcscmp(copy, L"abcd"), 0);
    FA_wcscat(copy, L"!");
    EXPECT_EQ(FA_wcscmp(copy, L"abcd!"), 0);
    EXPECT_EQ(FA_wcstol(L"  42xyz", nullptr, 16), 42);
}

} // namespace
