/*
 * Checks that wiping zeroes exactly the bytes it is given, that a wiped string ends up empty with
 * its old characters overwritten, and that a new byte buffer starts out zeroed.
 */
#include "common/text/SecretWipe.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SecretWipe, OnlyTheGivenBytesAreZeroedAndTextsEmptied)
{
    unsigned char block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    Common::wipeBytes(block + 2, 4);
    const unsigned char expected[8] = {1, 2, 0, 0, 0, 0, 7, 8};
    for (std::size_t i = 0; i < sizeof block; ++i)
        EXPECT_EQ(expected[i], block[i]) << i;
    // A null pointer must be accepted even with a non-zero length.
    Common::wipeBytes(nullptr, 4);

    std::string password = "Not-it-9";
    const char* held = password.data();
    const std::size_t length = password.size();
    Common::wipeText(password);
    EXPECT_TRUE(password.empty());
    // Clearing keeps the characters' storage; every one of them is zero.
    for (std::size_t i = 0; i < length; ++i)
        EXPECT_EQ('\0', held[i]) << i;

    Common::WipedBytes request(16);
    ASSERT_EQ(16u, request.size());
    for (std::size_t i = 0; i < request.size(); ++i)
        EXPECT_EQ(0, request.data()[i]);
}

} // namespace
