// Attributes kept per text: what a bag receives is what a freshly made
// attribute would be, whatever buffer the text came in.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/KeptTextAttributes.h"

namespace {

using Core::KeptTextAttributes;

TEST(KeptTextAttributes, EachTextGivesItsOwnAttributeByContent)
{
    KeptTextAttributes kept("ATTR_NAME_UNAVAILABLE_REASON");
    char buffer[64];
    std::strcpy(buffer, "ATTR_VALUE_UNAVAILABLE_REASON_ONE");
    const Core::Attribute first = kept.of(buffer);
    EXPECT_EQ("ATTR_NAME_UNAVAILABLE_REASON", first.first);
    EXPECT_TRUE(first.second.holds<std::string>());
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_ONE", first.second.text());

    // The same buffer with another text is another attribute; the first
    // text is still answered as it was.
    std::strcpy(buffer, "ATTR_VALUE_UNAVAILABLE_REASON_TWO");
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_TWO", kept.of(buffer).second.text());
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_ONE", kept.of(std::string("ATTR_VALUE_UNAVAILABLE_REASON_ONE")).second.text());

    // The empty text is a held empty text.
    EXPECT_TRUE(kept.of("").second.holds<std::string>());
    EXPECT_TRUE(kept.of("").second.text().empty());
}

TEST(KeptTextAttributes, ManyTextsStayCorrectPastTheLimitOfKeptOnes)
{
    KeptTextAttributes kept("ATTR_NAME_OPERATION_NAME");
    for (int round = 0; round < 2; ++round) {
        for (int n = 0; n < 10000; n += 7) {
            const std::string text = "OPERATION_" + std::to_string(n);
            ASSERT_EQ(text, kept.of(text).second.text()) << n;
        }
    }
}

} // namespace
