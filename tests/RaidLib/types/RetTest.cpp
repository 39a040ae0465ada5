/*
 * Checks the result record that library calls hand back: its comparison, copying, debug dump and
 * translation into a message. The message depends on the return code first, and for some codes on
 * a second field such as the API or IOCTL status. The tests set those fields directly and compare
 * complete texts, so a changed word or a wrong branch shows up.
 */
#include "RaidLib/types/Ret.h"
#include "tests/RaidLib/StreamCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// None of these values is zero, so a copy or comparison that skipped one of the fields would be
// noticed against the zeros of a new record.
Ret everyFieldSet()
{
    Ret r(-5);
    r.APIReturnCode = 2;
    r.IOCTLReturnCode = 3;
    r.RetryNumber = 4;
    r.UnsignedReturnValue = 5;
    r.SignedReturnValue = -6;
    r.SenseDataError = 0x70;
    r.SenseKey = 5;
    r.SenseCode = 0x24;
    r.SenseCodeQualifier = 1;
    r.ErrorData1 = 11;
    r.ErrorData2 = 12;
    r.ErrorData3 = 13;
    return r;
}

TEST(Ret, EqualityCoversTheWholeRecord)
{
    EXPECT_EQ(Ret(), Ret(0));
    EXPECT_NE(Ret(-5), Ret(0));

    Ret withValue(0);
    withValue.UnsignedReturnValue = 3;
    // Comparing with Ret(0) is therefore no test for success; a caller has to look at the return
    // code itself.
    EXPECT_NE(withValue, Ret(0)) << "a result value makes a success differ from Ret(0)";

    Ret a = everyFieldSet();
    Ret b = everyFieldSet();
    EXPECT_EQ(a, b);
    // Changes a single detail word, the last one set by the helper, to show that equality reaches
    // that far.
    b.ErrorData3 = 99;
    EXPECT_NE(a, b);
}

TEST(Ret, AssignmentCopiesEveryFieldAndClearZeroesThem)
{
    Ret copy;
    // Assigns over a default record, so any field left out would still hold its zero.
    copy = everyFieldSet();
    EXPECT_EQ(copy, everyFieldSet());
    EXPECT_EQ(copy.getSenseCode(), 0x24);
    EXPECT_EQ(copy.ErrorData2, 12);

    copy.clear();
    EXPECT_EQ(copy, Ret());
}

TEST(Ret, DebugDumpPrintsTenFieldsBetweenRules)
{
    // The dump shows codes as unsigned 32-bit hex, so -5 appears as 0xfffffffb.
    Ret r(-5);
    r.APIReturnCode = 0x22;
    r.ErrorData1 = 7; // detail words are not printed
    std::string text = RaidLibTest::captureStream([&](FILE* f) { r.debug(f); });
    // The closing rule is one dash longer than the opening one, 62 against 61, and the comparison
    // is exact.
    std::string expected = " " + std::string(61, '-') + "\n" +
                           "(DEBUG) Return structure details:\n"
                           "   GetReturnCode()=0xfffffffb\n"
                           "   GetAPIReturnCode()=0x22\n"
                           "   GetIOCTLReturnCode()=0x0\n"
                           "   GetRetryNumber()=0x0\n"
                           "   GetUnsignedReturnValue()=0x0\n"
                           "   GetSignedReturnValue()=0x0\n"
                           "   getSenseDataError()=0x0\n"
                           "   getSenseKey()=0x0\n"
                           "   getSenseCode()=0x0\n"
                           "   getSenseCodeQualifier()=0x0\n" +
                           " " + std::string(62, '-') + "\n";
    EXPECT_EQ(text, expected);
}

// Holds the three codes that choose the text, and the full message expected for them.
struct MessageCase {
    int32_t returnCode;
    int32_t apiCode;
    int32_t ioctlCode;
    const char* text;
};

TEST(RetMessage, TextsOfLibraryCodesApiStatusesAndFallbacks)
{
    // The return code picks the branch. With -5 the API status selects a text, with -2 a few
    // statuses have texts of their own, and with -4 the IOCTL code is shown and API status 7 is
    // ignored. A status without a text falls back to hex: 619 becomes 0x26b. Several rows sit next
    // to each other at the edge of a known range, such as 618 and 619 or 1065 and 1066, where an
    // off-by-one in a lookup would show. Unknown return codes, positive ones and 0 share one
    // general text.
    const MessageCase cases[] = {
        {0, 0, 0, "Unsupported Error (unknown failure)"},
        {-17, 0, 0, "Unsupported Error (unknown failure)"},
        {5, 0, 0, "Unsupported Error (unknown failure)"},
        {-1, 0, 0, "The requested action is not supported"},
        {-3, 0, 0, "Unsupported Error (resource failure)"},
        {-7, 0, 0, "The requested action has timed out"},
        {-12, 0, 0, "Unsupported Error (object not found)"},
        {-13, 0, 0, "Unsupported Error (exception thrown)"},
        {-100, 0, 0, "Unsupported Error (parse error)"},
        {-5, 0, 0, "No further details."},
        {-5, 1, 0, "The operation was successful."},
        {-5, 52, 0, "Could not translate error message to its text description."},
        {-5, 253, 0, "The protocol string was invalid.  Try \"TCPIP\", \"SPX\", or \"NETBEUI\"."},
        {-5, 347, 0, "No functions are available in the portable API tester.  This API is meant to "
                     "be used only for compilation and linking.  "},
        {-5, 460, 0, "ERROR TEXT: Could not translate message to its text description."},
        {-5, 618, 0, "The logical device with the specified UID was not found."},
        {-5, 745, 0, "The controller board does not support this firmware image."},
        {-5, 901, 0, "Argument Missing."},
        {-5, 986, 0, "Has Logical Volumes. All logical volumes must be removed before performing "
                     "this operation\t."},
        {-5, 1060, 0, "A logical device's mounts cannot be known (no mount table can be read)."},
        {-5, 1065, 0, "Cache mode change is not supported."},
        {-5, 619, 0, "API failure occurred (0x26b)"},
        {-5, 900, 0, "API failure occurred (0x384)"},
        {-5, 918, 0, "API failure occurred (0x396)"},
        {-5, 1066, 0, "API failure occurred (0x42a)"},
        {-5, -1, 0, "API failure occurred (0xffffffff)"},
        {-4, 7, 0x77, "IOCTL failure occurred (0x77)"},
        {-2, 30, 0, "Specified driver(s) do not match any currently installed device."},
        {-2, 31, 0, "Specified driver file does not exist."},
        {-2, 5, 0, "Parameter Check failure occured (0x5)"},
    };
    for (const MessageCase& c : cases) {
        Ret r(c.returnCode);
        r.APIReturnCode = c.apiCode;
        r.IOCTLReturnCode = c.ioctlCode;
        r.SignedReturnValue = 42; // plays no part
        // The caller provides the storage, and the constant gives the size that getErrorMessage
        // relies on.
        char buffer[Ret::MessageBufferSize];
        // The returned pointer is the caller's own buffer, so the text lives only as long as that
        // buffer.
        EXPECT_EQ(buffer, r.getErrorMessage(buffer));
        EXPECT_STREQ(buffer, c.text) << "ReturnCode " << c.returnCode << " API " << c.apiCode;
    }
}

TEST(RetMessage, LongestTextFillsTheBufferExactly)
{
    Ret r(-5);
    r.APIReturnCode = 994;
    char buffer[Ret::MessageBufferSize];
    // Fills the buffer with non-zero bytes, so strlen stops at the right place only if the
    // terminating zero was really written.
    std::memset(buffer, 'x', sizeof buffer);
    r.getErrorMessage(buffer);
    // With its terminating zero the text needs 286 bytes, so MessageBufferSize must not drop below
    // that.
    EXPECT_EQ(std::strlen(buffer), 285u);
    std::string text(buffer);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    // The searched words are 15 characters long; finding them at size minus 15 means the text ends
    // with them and was not cut.
    EXPECT_EQ(text.rfind("logical drives."), text.size() - 15);
}

} // namespace
