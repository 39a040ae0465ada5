#include "fsaapi/flash/FsaFlash.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/services/AacFlashImage.h"
#include "simulator/aac/services/AacFlashMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace Sim {
void PrintTo(const AacFlashMemory::Operation& op, std::ostream* out)
{
    *out << std::hex << "{0x" << op.operation << ", " << std::dec << op.offset << ", " << op.length << "}";
}
} // namespace Sim

namespace {

using Bytes = std::vector<unsigned char>;
using Flash = Sim::AacFlashMemory;

constexpr uint32_t ID1 = 0x00A10005;
constexpr uint32_t ID2 = 0x00B20006;
constexpr uint32_t OPT_OTHER_KINDS = 1u << 16;
constexpr uint32_t OPT_FORMAT_MARKER = 1u << 27;

Bytes pattern(size_t length, unsigned seed)
{
    Bytes bytes(length);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<unsigned char>((i * 11 + seed * 29) & 0xFF);
    return bytes;
}

class FlashUpdateTest : public ::testing::Test {
protected:
    // Writes the image of `recipe` as one part file and reads it for the update.
    void load(const Sim::AacFlashImageRecipe& recipe)
    {
        image = Sim::AacFlashImage(recipe);
        sim->addFile("/tmp/fw01.ufi", std::string(image.begin(), image.end()));
        buffer = Bytes(image.size());
        ASSERT_EQ(FsaCreateUFIfromFile(adapter.handle(), Platform::path("/tmp/fw01.ufi").c_str(), buffer.data()),
                  FSA_STS_SUCCESS);
    }
    FSA_STATUS update(uint32_t mode, uint32_t flag = 0)
    {
        return FsaUpdateFlashImages(buffer.data(), mode, adapter.handle(), flag);
    }
    FSA_GENERAL_INFO2& info() { return adapter->m_generalInfo; }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    Flash flash{*adapter.adapter, ID1, ID2};
    Bytes image;
    Bytes buffer;
};

TEST_F(FlashUpdateTest, WriteWritesEachImageInChunksAndReadsItBack)
{
    const Bytes first = pattern(500, 1), second = pattern(224, 2), boot = pattern(10, 3);
    Sim::AacFlashImageRecipe recipe;
    recipe.images = {{1, first}, {2, second}, {8, boot}};
    load(recipe);
    info().fsaSupportedOptions |= OPT_OTHER_KINDS;
    adapter.adapter->model().options |= OPT_OTHER_KINDS;
    adapter.adapter->model().flashFirmware.build = 6001;
    adapter.adapter->model().flashFirmwareBoot.build = 6002;

    EXPECT_EQ(update(1, 1), FSA_STS_SUCCESS);

    const std::vector<Flash::Operation> expected = {
        {Flash::Identify, 0, 0},     {Flash::Begin, 0, 500},        {Flash::WriteChunk, 0, 224},
        {Flash::WriteChunk, 224, 224}, {Flash::WriteChunk, 448, 52}, {Flash::EndWrite, 0, 0},
        {Flash::ReadChunk, 0, 224},  {Flash::ReadChunk, 224, 224},  {Flash::ReadChunk, 448, 52},
        {Flash::BeginSecond, 0, 224}, {Flash::WriteChunk, 0, 224},  {Flash::EndWrite, 0, 0},
        {Flash::ReadChunkSecond, 0, 224}, {Flash::BeginBoot, 0, 10}, {Flash::WriteChunk, 0, 10},
        {Flash::EndWrite, 0, 0},     {Flash::ReadChunk, 0, 10},
    };
    EXPECT_EQ(flash.operations(), expected);
    const std::vector<Flash::Written> written = flash.written();
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0].begin, Flash::Begin);
    EXPECT_EQ(written[0].bytes, first);
    EXPECT_EQ(written[1].bytes, second);
    EXPECT_EQ(written[2].bytes, boot);
    for (const auto& request : adapter.adapter->deviceControls())
        EXPECT_EQ(request.handle, Flash::DeviceHandle);
    // The adapter's new flash revisions are taken.
    EXPECT_EQ(info().flashFirmwareRevision.BN, 6001u);
    EXPECT_EQ(info().flashFirmwareBootRevision.BN, 6002u);
}

TEST_F(FlashUpdateTest, ImageKindChoosesItsOperationsOrIsSkipped)
{
    struct Case {
        uint32_t kind;
        uint32_t flag;
        bool otherKinds;
        uint32_t begin; // 0: neither written nor compared
        uint32_t readBack;
    } cases[] = {
        {4, 1, false, Flash::Begin, Flash::ReadChunk},
        {16, 0, false, Flash::Begin, Flash::ReadChunk},
        {6, 1, false, Flash::BeginSecond, Flash::ReadChunkSecond},
        {12, 0, false, Flash::Begin, Flash::ReadChunk},
        {26, 1, false, Flash::BeginBoot, Flash::ReadChunk},
        {3, 1, true, Flash::BeginBoot, Flash::ReadChunk},
        {0, 0, true, Flash::Begin, Flash::ReadChunk},
        {0, 1, false, 0, 0},
        {21, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        Sim::AacFlashImageRecipe recipe;
        recipe.images = {{c.kind, pattern(30, c.kind)}};
        load(recipe);
        info().fsaSupportedOptions = c.otherKinds ? OPT_OTHER_KINDS : 0;
        Flash fresh(*adapter.adapter, ID1, ID2);
        EXPECT_EQ(update(1, c.flag), FSA_STS_SUCCESS) << c.kind;
        std::vector<Flash::Operation> expected = {{Flash::Identify, 0, 0}};
        if (c.begin != 0)
            expected.insert(expected.end(), {{c.begin, 0, 30}, {Flash::WriteChunk, 0, 30}, {Flash::EndWrite, 0, 0},
                                             {c.readBack, 0, 30}});
        EXPECT_EQ(fresh.operations(), expected) << c.kind;
    }
}

TEST_F(FlashUpdateTest, OtherAdapterIsRefusedForWritingAndOnlyCompared)
{
    const Bytes first = pattern(300, 1), second = pattern(100, 2);
    Sim::AacFlashImageRecipe recipe;
    recipe.identity2 = ID2 + 0x10000;
    recipe.images = {{1, first}, {2, second}, {1, pattern(50, 3)}};
    load(recipe);
    flash.setContents(Flash::ReadChunk, first);

    EXPECT_EQ(update(1), FSA_STS_FLASH_WRONG_ADAPTER);
    EXPECT_EQ(flash.operations(), (std::vector<Flash::Operation>{{Flash::Identify, 0, 0}}));

    // Compare only: the first image matches, the second differs and ends it.
    EXPECT_EQ(update(0), FSA_STS_FLASH_COMPARE_DIFFERS);
    EXPECT_TRUE(flash.written().empty());
    EXPECT_TRUE(flash.operations(Flash::WriteChunk).empty());
    EXPECT_EQ(flash.operations(Flash::ReadChunkSecond).size(), 1u);
    EXPECT_EQ(flash.operations(Flash::ReadChunk).size(), 2u);
}

TEST_F(FlashUpdateTest, DifferenceOutcomeDependsOnTheMode)
{
    Sim::AacFlashImageRecipe recipe;
    recipe.images = {{1, pattern(400, 1)}, {2, pattern(40, 2)}};
    struct Case {
        uint32_t mode;
        FSA_STATUS expected;
        size_t written;
    } cases[] = {
        {1, FSA_STS_FLASH_VERIFY_FAILED, 1}, // stops after the first image
        {3, FSA_STS_SUCCESS, 2},             // writes everything, differences ignored
        {0, FSA_STS_FLASH_COMPARE_DIFFERS, 0},
        {2, FSA_STS_SUCCESS, 0},
    };
    for (const Case& c : cases) {
        load(recipe);
        Flash fresh(*adapter.adapter, ID1, ID2);
        fresh.corruptReadBack(300);
        EXPECT_EQ(update(c.mode), c.expected) << c.mode;
        EXPECT_EQ(fresh.written().size(), c.written) << c.mode;
    }
    // Without a difference, compare only succeeds and writes nothing.
    load(recipe);
    Flash same(*adapter.adapter, ID1, ID2);
    same.setContents(Flash::ReadChunk, recipe.images[0].bytes);
    same.setContents(Flash::ReadChunkSecond, recipe.images[1].bytes);
    EXPECT_EQ(update(0), FSA_STS_SUCCESS);
    EXPECT_TRUE(same.written().empty());
}

TEST_F(FlashUpdateTest, BuildMustBeNewerThanTheAdapterTypeAccepts)
{
    struct Case {
        uint32_t adapterType;
        uint32_t build;
        FSA_STATUS expected;
    } cases[] = {
        {12, 4526, FSA_STS_FLASH_BUILD_TOO_OLD}, {12, 4527, FSA_STS_SUCCESS},
        {8, 3060, FSA_STS_FLASH_BUILD_TOO_OLD},  {10, 3061, FSA_STS_SUCCESS},
        {13, 2971, FSA_STS_FLASH_BUILD_TOO_OLD}, {9, 2972, FSA_STS_SUCCESS},
        {5, 1, FSA_STS_SUCCESS},
    };
    for (const Case& c : cases) {
        Sim::AacFlashImageRecipe recipe;
        recipe.build = c.build;
        recipe.images = {{1, pattern(20, 1)}};
        load(recipe);
        info().adapterType = c.adapterType;
        Flash fresh(*adapter.adapter, ID1, ID2);
        EXPECT_EQ(update(1), c.expected) << c.adapterType << " " << c.build;
        EXPECT_EQ(fresh.written().empty(), c.expected != FSA_STS_SUCCESS);
        // Comparing is not held back by the build.
        fresh.setContents(Flash::ReadChunk, recipe.images[0].bytes);
        EXPECT_EQ(update(0), FSA_STS_SUCCESS);
    }
}

// The flash answers every step with the device control status: a failure
// ends the update with the step's status. An I/O error (5) is the flash's
// refusal when the answer's first word is 9 and a step carried out with
// any other word, the read-back too, which is then judged by the data it
// brought. A step the flash answers 5 without doing it (here, the
// simulated flash does nothing on a failure it is told) is caught by the
// read-back.
TEST_F(FlashUpdateTest, StepStatusesEndTheUpdateAsTheFlashAnswers)
{
    Sim::AacFlashImageRecipe recipe;
    recipe.images = {{1, pattern(600, 1)}, {2, pattern(30, 2)}};
    struct Case {
        uint32_t operation;
        uint32_t occurrence;
        uint32_t status;
        uint32_t detail;
        uint32_t mode;
        FSA_STATUS expected;
        uint32_t last; // the last request sent
    } cases[] = {
        {Flash::Identify, 1, 10004, 0, 1, FSA_STS_PCI_IDS_FAILED, Flash::Identify},
        {Flash::Identify, 1, 5, 9, 1, FSA_STS_PCI_IDS_FAILED, Flash::Identify},
        // Done, but with no identity in the answer: not this adapter.
        {Flash::Identify, 1, 5, 0, 1, FSA_STS_FLASH_WRONG_ADAPTER, Flash::Identify},
        {Flash::Begin, 1, 10004, 0, 1, FSA_STS_NOT_SUPPORTED, Flash::Begin},
        {Flash::Begin, 1, 5, 9, 1, 745, Flash::Begin},
        // The write never began: the flash refuses the first chunk.
        {Flash::Begin, 1, 5, 0, 1, FSA_STS_BAD_PARAMETER, Flash::WriteChunk},
        {Flash::WriteChunk, 2, 5, 9, 1, 745, Flash::WriteChunk},
        {Flash::WriteChunk, 2, 5, 0, 1, FSA_STS_FLASH_VERIFY_FAILED, Flash::ReadChunk},
        {Flash::WriteChunk, 3, 5, 1, 1, FSA_STS_FLASH_VERIFY_FAILED, Flash::ReadChunk},
        {Flash::EndWrite, 1, 22, 0, 1, FSA_STS_BAD_PARAMETER, Flash::EndWrite},
        {Flash::EndWrite, 1, 5, 9, 1, 745, Flash::EndWrite},
        {Flash::EndWrite, 1, 5, 0, 1, FSA_STS_FLASH_VERIFY_FAILED, Flash::ReadChunk},
        {Flash::ReadChunk, 2, 5, 9, 1, 745, Flash::ReadChunk},
        {Flash::ReadChunk, 2, 5, 0, 1, FSA_STS_FLASH_VERIFY_FAILED, Flash::ReadChunk},
        {Flash::ReadChunk, 1, 5, 0, 0, FSA_STS_FLASH_COMPARE_DIFFERS, Flash::ReadChunk}, // comparing only
        {Flash::ReadChunk, 1, 5, 9, 0, 745, Flash::ReadChunk},
        // Differences ignored: the next image is written and read back.
        {Flash::ReadChunk, 2, 5, 0, 3, FSA_STS_SUCCESS, Flash::ReadChunkSecond},
        {Flash::ReadChunkSecond, 1, 10012, 0, 1, 659, Flash::ReadChunkSecond},
        {Flash::ReadChunkSecond, 1, 5, 2, 1, FSA_STS_FLASH_VERIFY_FAILED, Flash::ReadChunkSecond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "operation " << c.operation << std::dec << " #"
                                        << c.occurrence << " status " << c.status << " word " << c.detail
                                        << " mode " << c.mode);
        load(recipe);
        Flash fresh(*adapter.adapter, ID1, ID2);
        if (c.mode == 0) {
            fresh.setContents(Flash::ReadChunk, recipe.images[0].bytes);
            fresh.setContents(Flash::ReadChunkSecond, recipe.images[1].bytes);
        }
        fresh.failAt(c.operation, c.occurrence, c.status, c.detail);
        EXPECT_EQ(update(c.mode), c.expected);
        const std::vector<Flash::Operation> sent = fresh.operations();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().operation, c.last);
        if (c.last == c.operation) { // nothing after the step
            EXPECT_EQ(fresh.operations(c.operation).size(), c.occurrence);
        }
    }
}

// A read-back is judged by the chunk its answer brought, whatever status
// carried it: one answered 5 (or success) that brought the chunk matches,
// one that brought none never does, not even for a chunk of zeros, the
// bytes a request without data would carry.
TEST_F(FlashUpdateTest, AReadBackIsJudgedByTheChunkItBrought)
{
    Bytes bytes = pattern(500, 1);
    std::fill(bytes.begin() + 224, bytes.begin() + 448, 0);
    Sim::AacFlashImageRecipe recipe;
    recipe.images = {{1, bytes}};
    struct Case {
        const char* what;
        uint32_t status; // of the second read-back
        bool brought;    // whether it brought the chunk
        bool writeAnswered5;
        uint32_t mode;
        FSA_STATUS expected;
    } cases[] = {
        {"answered 5 with the chunk", 5, true, false, 1, FSA_STS_SUCCESS},
        {"comparing, answered 5 with the chunk", 5, true, false, 0, FSA_STS_SUCCESS},
        {"answered 5 without a chunk", 5, false, false, 1, FSA_STS_FLASH_VERIFY_FAILED},
        {"comparing, answered 5 without a chunk", 5, false, false, 0, FSA_STS_FLASH_COMPARE_DIFFERS},
        {"answered 5 without a chunk after a write answered 5", 5, false, true, 1, FSA_STS_FLASH_VERIFY_FAILED},
        {"answered success without a chunk", 0, false, false, 1, FSA_STS_FLASH_VERIFY_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(recipe);
        Flash fresh(*adapter.adapter, ID1, ID2);
        if (c.mode == 0)
            fresh.setContents(Flash::ReadChunk, bytes);
        if (c.writeAnswered5)
            fresh.failAt(Flash::WriteChunk, 2, 5, 0);
        if (c.brought)
            fresh.answerAt(Flash::ReadChunk, 2, c.status, 0);
        else
            fresh.failAt(Flash::ReadChunk, 2, c.status, 0);
        EXPECT_EQ(update(c.mode), c.expected);
        // Past the second chunk when it matched, else no further.
        const Flash::Operation lastRead = c.expected == FSA_STS_SUCCESS ? Flash::Operation{Flash::ReadChunk, 448, 52}
                                                                        : Flash::Operation{Flash::ReadChunk, 224, 224};
        EXPECT_EQ(fresh.operations().back(), lastRead);
    }
}

TEST_F(FlashUpdateTest, SubImageFormatIsCheckedBeforeAnythingIsSent)
{
    constexpr size_t marker = 0x240000;
    struct Case {
        const char* what;
        size_t length;
        bool markerPresent;
        uint32_t format;
        FSA_STATUS expected;
    } cases[] = {
        {"unsupported format", marker + 0x60, true, 0x00024655, FSA_STS_FLASH_BUILD_TOO_OLD},
        {"format word past the end", marker + 0x20, true, 0, FSA_STS_FLASH_BUILD_TOO_OLD},
        {"supported format", marker + 0x60, true, 0x00014655, FSA_STS_SUCCESS},
        {"no marker", marker + 0x60, false, 0, FSA_STS_SUCCESS},
        {"image too short", marker + 8, false, 0, FSA_STS_SUCCESS},
    };
    for (const Case& c : cases) {
        Sim::AacFlashImageRecipe recipe;
        recipe.images = {{3, Bytes(c.length, 0)}}; // skipped without the option for other kinds
        Bytes& bytes = recipe.images[0].bytes;
        const uint32_t words[] = {0xFF00FF00, 0xEEE1E111, 0xDDDD2222, 0xC5C5C5C5};
        for (size_t i = 0; i < 4 && c.markerPresent; ++i)
            Sim::AacFlashSetWord(bytes, marker + 4 * i, words[i]);
        if (c.length >= marker + 0x54)
            Sim::AacFlashSetWord(bytes, marker + 0x50, c.format);
        load(recipe);
        info().fsaSupportedOptions = OPT_FORMAT_MARKER;
        Flash fresh(*adapter.adapter, ID1, ID2);
        EXPECT_EQ(update(1), c.expected) << c.what;
        EXPECT_EQ(fresh.operations().empty(), c.expected != FSA_STS_SUCCESS) << c.what;
    }
}

TEST_F(FlashUpdateTest, OnlyTheUnchangedImageReadLastIsSent)
{
    // Nothing read (a failed read forgets what was read before).
    Bytes scratch(128);
    EXPECT_EQ(FsaCreateUFIfromFile(adapter.handle(), Platform::path("/tmp/none.ufi").c_str(), scratch.data()),
              FSA_STS_UFI_OPEN_FAILED);
    EXPECT_EQ(update(1), FSA_STS_UFI_INVALID);

    Sim::AacFlashImageRecipe recipe;
    recipe.images = {{1, pattern(100, 1)}};
    load(recipe);
    Bytes other = buffer;
    EXPECT_EQ(FsaUpdateFlashImages(other.data(), 1, adapter.handle(), 0), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaUpdateFlashImages(nullptr, 1, adapter.handle(), 0), FSA_STS_BAD_PARAMETER);
    buffer[Sim::AacFlashImageOffset(buffer, 0) + 5] ^= 1; // changed after it was read
    EXPECT_EQ(update(1), FSA_STS_UFI_INVALID);
    EXPECT_TRUE(flash.operations().empty());
}

TEST(FlashUpdateAccessTest, WritingNeedsAReadWriteOpenComparingDoesNot)
{
    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel(), FSA_ACC_READ_ONLY};
    Flash flash{*adapter.adapter, ID1, ID2};
    Sim::AacFlashImageRecipe recipe;
    recipe.images = {{1, pattern(50, 1)}};
    const Bytes image = Sim::AacFlashImage(recipe);
    sim->addFile("/tmp/fw01.ufi", std::string(image.begin(), image.end()));
    Bytes buffer(image.size());
    ASSERT_EQ(FsaCreateUFIfromFile(adapter.handle(), Platform::path("/tmp/fw01.ufi").c_str(), buffer.data()),
              FSA_STS_SUCCESS);
    EXPECT_EQ(FsaUpdateFlashImages(buffer.data(), 1, adapter.handle(), 0), FSA_STS_NEEDS_READ_WRITE);
    EXPECT_TRUE(flash.operations().empty());
    flash.setContents(Flash::ReadChunk, recipe.images[0].bytes);
    EXPECT_EQ(FsaUpdateFlashImages(buffer.data(), 0, adapter.handle(), 0), FSA_STS_SUCCESS);
}

} // namespace
