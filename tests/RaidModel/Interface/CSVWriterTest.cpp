/*
 * Writes go into a char buffer that the writer allocates and grows through its caller's pointer,
 * with a comma after each number and none after raw text.
 */
#include "RaidModel/Interface/writers/CSVWriter.h"

#include <gtest/gtest.h>

#include <string>

TEST(CSVWriterTest, EveryValueEndsWithItsCommaAndTextsGoInUnchanged)
{
    char* text = nullptr;
    CSVWriter writer(&text);
    writer.writeRawString("");
    writer.writeRawString(nullptr);
    // Neither an empty nor a null text may allocate the buffer.
    EXPECT_EQ(text, nullptr);
    writer.writeRawString("a,b\n");
    writer.writeU64(0);
    writer.writeInt(-1);
    writer.writeUInt(4294967295u);
    writer.writeULong(4294967296ul);
    writer.writeU64(18446744073709551615ull);
    EXPECT_EQ(std::string(text), "a,b\n0,-1,4294967295,4294967296,18446744073709551615,");
}

TEST(CSVWriterTest, GrowingKeepsTheTextAndTellsTheCaller)
{
    char* text = nullptr;
    CSVWriter writer(&text);
    std::string expected;
    // These numbers and their commas take 228,890 characters, so the buffer has to grow along the
    // way.
    for (int k = 0; k < 40000; ++k) {
        writer.writeInt(k);
        expected += std::to_string(k) + ",";
    }
    EXPECT_EQ(std::string(text), expected);
    EXPECT_EQ(writer.getStrSize(), expected.size());
    EXPECT_GE(writer.getBuffSize(), expected.size() + 2);
}
