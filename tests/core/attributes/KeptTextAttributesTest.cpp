// Attributes kept per text: what a bag receives is what a freshly made
// attribute would be, whatever buffer the text came in.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/memo/DeviceSearchMemo.h"
#include "core/attributes/KeptTextAttributes.h"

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

// The texts a pass made go as it ends, on this thread, and are made again
// afterwards; a bag's copy keeps its own value.
TEST(KeptTextAttributes, TextsGoAtTheEndOfAPass)
{
    KeptTextAttributes reasons("ATTR_NAME_UNAVAILABLE_REASON");
    KeptTextAttributes names("ATTR_NAME_OPERATION_NAME");
    const Core::Attribute reason = reasons.of("ATTR_VALUE_UNAVAILABLE_REASON_ONE");
    const Core::Attribute name = names.of("OPERATION_ONE");
    EXPECT_FALSE(reason.second.any().soleHolder());
    EXPECT_FALSE(name.second.any().soleHolder());

    Core::endOfPass();
    EXPECT_TRUE(reason.second.any().soleHolder());
    EXPECT_TRUE(name.second.any().soleHolder());
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_ONE", reason.second.text());

    const Core::Attribute again = reasons.of("ATTR_VALUE_UNAVAILABLE_REASON_ONE");
    EXPECT_EQ("ATTR_NAME_UNAVAILABLE_REASON", again.first);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_ONE", again.second.text());
    EXPECT_NE(reason.second.any().content(), again.second.any().content());
    EXPECT_FALSE(again.second.any().soleHolder());
}

// An object gone from the thread is no longer dropped: the pass end reaches
// only the living ones.
TEST(KeptTextAttributes, AnObjectGoneLeavesTheOthersDropped)
{
    KeptTextAttributes kept("ATTR_NAME_STATUS");
    {
        KeptTextAttributes shortLived("ATTR_NAME_FIX_ADVICE");
        shortLived.of("ADVICE");
    }
    const Core::Attribute status = kept.of("ATTR_VALUE_STATUS_SUCCESS");
    Core::endOfPass();
    EXPECT_TRUE(status.second.any().soleHolder());
}

} // namespace
