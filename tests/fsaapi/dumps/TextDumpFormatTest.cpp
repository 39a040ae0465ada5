#include "fsaapi/dumps/MscPrint.h"
#include "fsaapi/dumps/MscSizeText.h"
#include "fsaapi/partitions/FsaPartitionRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TextDumpFormatTest, SizeTextsPickTheirUnitAndForm)
{
    const std::pair<uint32_t, const char*> small[] = {
        {0, "   0KB"},       {2048, "1024KB"},    {2050, " 1.0MB"},   {3072, " 1.5MB"},
        {4096, "   2MB"},    {2097152, "1024MB"}, {2097154, " 1.0GB"}, {4194304, "   2GB"},
        {5242880, " 2.5GB"}, {0xFFFFFFFFu, "2048.0GB"},
    };
    for (const auto& [blocks, text] : small)
        EXPECT_STREQ(SizeString(blocks), text) << blocks;

    const std::pair<uint64_t, const char*> wide[] = {
        {2048, "    1024KB"},
        {2050, "     1.0MB"},
        {2097152, "    1024MB"},
        {2097154, "     1.0GB"},
        {4194304, "       2GB"},
        {uint64_t(1) << 60, "549755813888GB"}, // past what an int holds
    };
    for (const auto& [blocks, text] : wide)
        EXPECT_STREQ(SizeString64(blocks), text) << blocks;
}

TEST(TextDumpFormatTest, ChunkTextOnlyForStripedTypes)
{
    const std::pair<uint32_t, const char*> cases[] = {
        {2, "    "}, {1, "    "}, {3, "64KB"}, {4, "64KB"}, {15, "64KB"}, {18, "64KB"}, {17, "    "},
    };
    for (const auto& [type, text] : cases) {
        Partition partition{};
        partition.writer().u32(PARTITION_CONTAINER_TYPE, type);
        partition.writer().u32(PARTITION_CHUNK_SECTORS, 128);
        EXPECT_STREQ(PChunk(partition), text) << type;
    }
}

TEST(TextDumpFormatTest, PrintfCutsLongTextsAtTheBuffer)
{
    std::vector<std::string> texts;
    auto collect = [](const char* text, void* user) { static_cast<std::vector<std::string>*>(user)->push_back(text); };
    const std::string long_(5000, 'x');
    MSC_DTprintf(collect, &texts, "%s", long_.c_str());
    MSC_DTprintf(collect, &texts, "[%02d]: %s", 3, "%s%n"); // adapter text stays data
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], std::string(4095, 'x'));
    EXPECT_EQ(texts[1], "[03]: %s%n");
    MSC_DTprintf(nullptr, nullptr, "no callback");
}

} // namespace
