// The firmware API texts of the front end: its own entries, the library's
// shared ones and the fallback to the record's message.
#include "frontend/messages/ApiStatusMessages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string text(int code, const Ret& ret = Ret(0))
{
    char buffer[ApiMessageBufferSize + 64] = {};
    return setAPIErrorMessage(code, buffer, ret);
}

Ret apiFailure(int code)
{
    Ret r(-5);
    r.APIReturnCode = code;
    return r;
}

} // namespace

TEST(ApiStatusMessages, OwnSharedAndFallbackTexts)
{
    EXPECT_EQ(text(6), "General failure: The requested function failed.");
    EXPECT_EQ(text(1), "The operation was successful.");
    EXPECT_EQ(text(5, apiFailure(77)), "Buffer allocated to return data is too small.");
    EXPECT_EQ(text(637).substr(text(637).size() - 2), "\n\n");
    EXPECT_EQ(text(669), "\n A rescan is already in progress. ");
    EXPECT_EQ(text(731), "The configuration in the FIB doesn\xE2\x80\x99t meet firmware specifications.\n");
    EXPECT_EQ(text(1071).substr(0, 28), "The specified controller is ");
    EXPECT_EQ(text(1072, apiFailure(1072)), "API failure occurred (0x430)");
    EXPECT_EQ(text(619, apiFailure(619)), "API failure occurred (0x26b)");
    EXPECT_EQ(text(-1, apiFailure(-1)), "API failure occurred (0xffffffff)");
    Ret ioctl(-4);
    ioctl.IOCTLReturnCode = 0x77;
    EXPECT_EQ(text(2000, ioctl), "IOCTL failure occurred (0x77)");
}

TEST(ApiStatusMessages, ThePassThroughLimitCarriesItsNumber)
{
    Ret r(-5);
    r.APIReturnCode = 730;
    r.UnsignedReturnValue = 4096;
    EXPECT_EQ(text(730, r),
              "Data length for the SCSI passthrough command is greater than the max supported value of "
              "4096 bytes.\n");
    r.UnsignedReturnValue = 0xFFFFFFFFu;
    EXPECT_NE(text(730, r).find("value of -1 bytes"), std::string::npos);
    r.UnsignedReturnValue = 0x25642564u; // "%d%d" as bytes is no format
    EXPECT_EQ(text(730, r).find("%"), std::string::npos);
}
