/*
 * Checks the status text table directly, then the narrow and wide lookups built on it, and last a
 * few queries about the host operating system. A lookup returns 1 when the code has a row and 0
 * when it has none, and in both cases it fills the caller's buffer. The text alone therefore does
 * not tell whether a code is known.
 */
#include "fsaapi/adapter/FsaStatusText.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>

namespace {

const std::string Untranslated = "ERROR TEXT: Could not translate message to its text description. ";

TEST(StatusTextTest, TableHoldsEveryCodeInOrderBetweenItsMarks)
{
    EXPECT_EQ(StatusTextTable[0].code, 0);
    EXPECT_EQ(StatusTextTable[FSA_STATUS_TEXT_ROWS - 1].code, FSA_STATUS_TEXT_END);
    size_t longest = 0;
    // Starts at row 2 because row 1 would be compared with the opening mark in row 0.
    for (unsigned row = 2; row < FSA_STATUS_TEXT_ROWS; ++row) {
        EXPECT_GT(StatusTextTable[row].code, StatusTextTable[row - 1].code) << row;
        longest = std::max(longest, std::string(StatusTextTable[row].text).size());
    }
    // Up to here the row number equals the code. Code 621 has no row, as the next test shows, so
    // later rows cannot be found by using the code as an index.
    EXPECT_EQ(StatusTextTable[620].code, 620);
    // A buffer for this text needs 267 characters with its terminator.
    EXPECT_EQ(longest, 266u);
}

TEST(StatusTextTest, SampledTextsAndTheirFallback)
{
    // Codes 52 and 621 give the same text but different results: 52 has a row, 621 has none. Code
    // 0 is the table's opening mark and counts as unknown.
    struct Row {
        FSA_STATUS status;
        int result;
        std::string text;
    };
    const Row rows[] = {
        {1, 1, "OK: The operation was successful."},
        {9, 1, "The handle used in the call is not valid for this process."},
        {253, 1, "The protocol string was invalid.  Try \"TCPIP\", \"SPX\", or \"NETBEUI\"."},
        {475, 1, "Failed to open adapter lock file, nnn=ssssssssssssssssssssssssssssss."},
        {745, 1, "The controller board does not support this firmware image."},
        {1071, 1, "The specified controller is Belvar which will be already enumerated in Brisnel BuildChildren"},
        {52, 1, Untranslated}, // a reserved row
        {0, 0, Untranslated},
        {-5, 0, Untranslated},
        {621, 0, Untranslated},
        {643, 0, Untranslated},
        {1068, 0, Untranslated},
        {1072, 0, Untranslated},
    };
    for (const Row& row : rows) {
        char text[FSA_STATUS_TEXT_SIZE];
        EXPECT_EQ(FsaGetErrorTextA(row.status, text), row.result) << row.status;
        EXPECT_EQ(std::string(text), row.text) << row.status;
    }
}

TEST(StatusTextTest, WideTextIsTheSameText)
{
    wchar_t text[FSA_STATUS_TEXT_SIZE];
    char narrow[FSA_STATUS_TEXT_SIZE];
    EXPECT_EQ(FsaGetErrorTextW(2, text), 1);
    FsaGetErrorTextA(2, narrow);
    // Equal lengths are asserted first, so the loop, which stops at the narrow terminator, stays
    // within the wide text.
    ASSERT_EQ(std::wcslen(text), std::strlen(narrow));
    for (size_t i = 0; narrow[i] != '\0'; ++i)
        EXPECT_EQ(text[i], static_cast<wchar_t>(narrow[i]));
    EXPECT_EQ(FsaGetErrorTextW(4242, text), 0);
    // An unknown code still fills the wide buffer: 'E' begins the fallback text.
    EXPECT_EQ(text[0], L'E');
}

TEST(StatusTextTest, HostOperatingSystemQueries)
{
    Sim::Environment sim;
    EXPECT_EQ(FsaIsUnixOS(5), 1);
    EXPECT_EQ(FsaIsUnixOS(1), 0);
    EXPECT_EQ(FsaIsNTOS(10), 1);
    EXPECT_EQ(FsaIsNTOS(5), 0);
    EXPECT_EQ(FsaValidHostOs(), FSA_STS_SUCCESS);
    // The type reported for the host is 5, the value `FsaIsUnixOS` accepts above.
    EXPECT_EQ(FsaGetOSType(), 5u);
    EXPECT_EQ(FsaGetOwnerId(nullptr), 0u);
}

} // namespace
