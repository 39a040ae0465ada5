#include "fsaapi/flash/FsaFlash.h"
#include "fsaapi/flash/FsaUfiFileName.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/services/AacFlashImage.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes pattern(size_t length, unsigned seed)
{
    Bytes bytes(length);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<unsigned char>((i * 7 + seed * 13) & 0xFF);
    return bytes;
}

Sim::AacFlashImageRecipe twoImages()
{
    Sim::AacFlashImageRecipe recipe;
    recipe.images = {{1, pattern(1000, 1)}, {2, pattern(300, 2)}};
    return recipe;
}

class FlashImageReadTest : public ::testing::Test {
protected:
    void write(const std::string& name, const std::string& contents) { sim->addFile("/tmp/" + name, contents); }
    void write(const std::string& name, const Bytes& bytes) { write(name, std::string(bytes.begin(), bytes.end())); }
    std::string path(const std::string& name) { return Platform::path("/tmp/" + name); }

    // Reads `name` into a buffer exactly as large as `size` (so that a
    // write past the declared image size is caught).
    FSA_STATUS read(const std::string& name, size_t size)
    {
        buffer = Bytes(size, 0xEE); // a fresh allocation of exactly this size
        return FsaCreateUFIfromFile(adapter.handle(), path(name).c_str(), buffer.data());
    }
    // Whether an image is kept for the update after the last read.
    bool imageKept()
    {
        return FsaUpdateFlashImages(buffer.data(), 0, adapter.handle(), 0) != FSA_STS_UFI_INVALID;
    }
    std::vector<std::string> openedPaths()
    {
        std::vector<std::string> opened;
        for (const auto& call : sim->calls())
            if (call.what == "open" && call.path.find(".ufi") != std::string::npos)
                opened.push_back(call.path);
        for (const auto& call : sim->calls())
            if (call.what == "open" && call.path.find(".UFI") != std::string::npos)
                opened.push_back(call.path);
        return opened;
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    Bytes buffer;
};

TEST(FlashFileNameTest, PartNamesFollowTheGivenName)
{
    struct Case {
        const char* given;
        uint32_t part;
        bool upper;
        const char* expected;
    } cases[] = {
        {"fw01.ufi", 2, false, "fw02.ufi"},
        {"FW.UFI", 1, true, "FW01.UFI"},
        {"fw13.ufi", 1, false, "fw1301.ufi"},
        {"/img/fw01.UfI", 3, true, "/img/fw03.UFI"},
        {"fw.bin", 1, false, "fw.bin01.ufi"},
        {"a.ufi", 2, false, "a.ufi02.ufi"}, // five characters: kept whole
        {"fw", 12, false, "fw12.ufi"},
    };
    for (const Case& c : cases) {
        std::string name;
        EXPECT_TRUE(createFilename(c.given, c.part, c.upper, name)) << c.given;
        EXPECT_EQ(name, c.expected) << c.given;
    }
    std::string name = "left";
    EXPECT_FALSE(createFilename(std::string(255, 'x'), 1, false, name)); // 255 + "01.ufi" does not fit
    EXPECT_EQ(name, "");
    EXPECT_TRUE(createFilename(std::string(249, 'x'), 1, false, name));
    EXPECT_EQ(name.size(), 255u);
}

TEST_F(FlashImageReadTest, SinglePartImageIsReadWithoutLookingForAnotherFile)
{
    const Bytes image = Sim::AacFlashImage(twoImages());
    write("fw01.ufi", image);
    sim->clearCalls();
    EXPECT_EQ(read("fw01.ufi", image.size()), FSA_STS_SUCCESS);
    EXPECT_EQ(buffer, image);
    // The name is looked up and the regular file found there opened: no
    // other name is tried.
    std::vector<std::string> opened = openedPaths();
    opened.erase(std::unique(opened.begin(), opened.end()), opened.end());
    EXPECT_EQ(opened, std::vector<std::string>{"/tmp/fw01.ufi"});
    EXPECT_EQ(sim->openDescriptors(), 1u); // only the adapter's node is left open
    EXPECT_TRUE(imageKept());
}

TEST_F(FlashImageReadTest, SplitImageIsAssembledFromItsPartsInEitherCase)
{
    Sim::AacFlashImageRecipe recipe = twoImages();
    recipe.images.push_back({8, pattern(5000, 3)}); // more than one read of each part
    Bytes image = Sim::AacFlashImage(recipe);
    const std::vector<std::string> parts = Sim::AacFlashImageParts(image, 3);
    write("FW01.UFI", parts[0]); // part 1 only in upper case
    write("FW02.ufi", parts[1]);
    write("FW03.UFI", parts[2]);
    EXPECT_EQ(read("FW.ufi", image.size()), FSA_STS_SUCCESS);
    EXPECT_EQ(buffer, image);
    EXPECT_EQ(sim->openDescriptors(), 1u);
}

TEST_F(FlashImageReadTest, LaterPartProblemsGiveTheirStatus)
{
    struct Case {
        const char* what;
        std::function<void(std::string& second)> spoil;
        FSA_STATUS expected;
    } cases[] = {
        {"another build", [](std::string& s) { s[72] ^= 1; }, FSA_STS_UFI_BUILD_MISMATCH},
        {"missing", [](std::string& s) { s = "<none>"; }, FSA_STS_UFI_READ_FAILED},
        {"no signature", [](std::string& s) { s[0] = 'X'; }, FSA_STS_UFI_OPEN_FAILED},
        {"wrong part number", [](std::string& s) { s[60] = 3; }, FSA_STS_UFI_PART_MISMATCH},
        {"header cut short", [](std::string& s) { s.resize(80); }, FSA_STS_UFI_READ_FAILED},
        {"a folder", [](std::string& s) { s = "<folder>"; }, FSA_STS_UFI_OPEN_FAILED},
    };
    for (const Case& c : cases) {
        Bytes image = Sim::AacFlashImage(twoImages());
        std::vector<std::string> parts = Sim::AacFlashImageParts(image, 2);
        sim->removePath("/tmp/fw02.ufi");
        write("fw01.ufi", parts[0]);
        c.spoil(parts[1]);
        if (parts[1] == "<folder>")
            sim->addDirectory("/tmp/fw02.ufi");
        else if (parts[1] != "<none>")
            write("fw02.ufi", parts[1]);
        EXPECT_EQ(read("fw01.ufi", image.size()), c.expected) << c.what;
        EXPECT_FALSE(imageKept()) << c.what;
        EXPECT_EQ(sim->openDescriptors(), 1u) << c.what;
    }
}

TEST_F(FlashImageReadTest, BadImagesAreRefusedWithinTheirDeclaredSize)
{
    struct Case {
        const char* what;
        std::function<void(Bytes& image)> spoil;
        bool reseal;
        FSA_STATUS expected;
    } cases[] = {
        {"more than 32 images", [](Bytes& b) { Sim::AacFlashSetWord(b, 68, 33); }, true, FSA_STS_UFI_INVALID},
        {"total below the headers", [](Bytes& b) { Sim::AacFlashSetWord(b, 56, 100); }, true, FSA_STS_UFI_INVALID},
        {"total beyond any buffer", [](Bytes& b) { Sim::AacFlashSetWord(b, 56, FSA_UFI_MAX_IMAGE_SIZE + 1); }, true,
         FSA_STS_UFI_INVALID},
        {"data beyond the total", [](Bytes& b) { Sim::AacFlashSetWord(b, 56, static_cast<uint32_t>(b.size() - 1)); },
         true, FSA_STS_UFI_INVALID},
        {"data short of the total", [](Bytes& b) { b.resize(b.size() - 10); }, false, FSA_STS_UFI_INVALID},
        {"no parts", [](Bytes& b) { Sim::AacFlashSetWord(b, 64, 0); }, true, FSA_STS_UFI_INVALID},
        {"first of two parts holds it all", [](Bytes& b) { Sim::AacFlashSetWord(b, 64, 2); }, true,
         FSA_STS_UFI_INVALID},
        {"whole checksum", [](Bytes& b) { b[500] ^= 0x40; }, false, FSA_STS_UFI_INVALID},
        {"image checksum",
         [](Bytes& b) {
             Sim::AacFlashSetWord(b, 76 + 12, Sim::AacFlashWord(b, 76 + 12) + 1);
             Sim::AacFlashImageSeal(b, false);
         },
         false, FSA_STS_UFI_INVALID},
        {"image outside the image", [](Bytes& b) { Sim::AacFlashSetWord(b, 76 + 8, 0xFFFFFF00); }, true,
         FSA_STS_UFI_INVALID},
        {"first part's signature", [](Bytes& b) { b[0] = 'X'; }, true, FSA_STS_UFI_OPEN_FAILED},
        {"header cut short", [](Bytes& b) { b.resize(70); }, false, FSA_STS_UFI_READ_FAILED},
        {"image headers cut short", [](Bytes& b) { b.resize(76 + 30); }, false, FSA_STS_UFI_PART_MISMATCH},
    };
    for (const Case& c : cases) {
        Bytes image = Sim::AacFlashImage(twoImages());
        const size_t declared = image.size();
        c.spoil(image);
        if (c.reseal)
            Sim::AacFlashImageSeal(image);
        write("fw01.ufi", image);
        // The buffer is only as large as the image declares (when that is sane).
        const uint32_t total = image.size() >= 60 ? Sim::AacFlashWord(image, 56) : 0;
        EXPECT_EQ(read("fw01.ufi", total != 0 && total < declared + 100 ? total : declared), c.expected) << c.what;
        EXPECT_FALSE(imageKept()) << c.what;
    }
}

TEST_F(FlashImageReadTest, MissingFileAndUnusableArguments)
{
    EXPECT_EQ(read("none01.ufi", 100), FSA_STS_UFI_OPEN_FAILED);
    EXPECT_EQ(FsaCreateUFIfromFile(adapter.handle(), nullptr, buffer.data()), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaCreateUFIfromFile(adapter.handle(), path("fw01.ufi").c_str(), nullptr), FSA_STS_BAD_PARAMETER);
    const std::string tooLong = "/" + std::string(300, 'f') + ".ufi";
    EXPECT_EQ(FsaCreateUFIfromFile(adapter.handle(), tooLong.c_str(), buffer.data()), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaCreateUFIfromFile(FsaHandleFromNumber(77), path("fw01.ufi").c_str(), buffer.data()),
              FSA_STS_INVALID_HANDLE);
}

TEST_F(FlashImageReadTest, FailedReadForgetsTheImageReadBefore)
{
    const Bytes image = Sim::AacFlashImage(twoImages());
    write("fw01.ufi", image);
    ASSERT_EQ(read("fw01.ufi", image.size()), FSA_STS_SUCCESS);
    write("bad01.ufi", std::string(40, 'x'));
    EXPECT_EQ(FsaCreateUFIfromFile(adapter.handle(), path("bad01.ufi").c_str(), buffer.data()),
              FSA_STS_UFI_READ_FAILED);
    EXPECT_FALSE(imageKept());
}

TEST_F(FlashImageReadTest, OemVariantOfTheDirectoryMustMatchTheAdapter)
{
    adapter.adapter->model().oemCode = 7;
    struct Case {
        const char* what;
        bool directory;
        std::vector<Sim::AacFlashImageRecipe::DirectoryEntry> entries;
        FSA_STATUS expected;
    } cases[] = {
        {"no directory", false, {}, FSA_STS_SUCCESS},
        {"no OEM entry", true, {{0x3000, 9}, {0x1F000, 9}}, FSA_STS_SUCCESS},
        {"same OEM", true, {{0x3000, 9}, {0x15000, 7}}, FSA_STS_SUCCESS},
        {"other OEM", true, {{0x5001, 9}, {0x5000, 7}}, FSA_STS_FLASH_WRONG_ADAPTER}, // the first OEM entry counts
        {"any OEM", true, {{0x5000, 255}}, FSA_STS_SUCCESS},
    };
    for (const Case& c : cases) {
        Sim::AacFlashImageRecipe recipe = twoImages();
        recipe.directory = c.directory;
        recipe.entries = c.entries;
        const Bytes image = Sim::AacFlashImage(recipe);
        write("fw01.ufi", image);
        EXPECT_EQ(read("fw01.ufi", image.size()), c.expected) << c.what;
        EXPECT_EQ(imageKept(), c.expected == FSA_STS_SUCCESS) << c.what;
    }
}

TEST_F(FlashImageReadTest, DirectoryPointingOutsideTheImageIsRefused)
{
    Sim::AacFlashImageRecipe recipe = twoImages();
    recipe.directory = true;
    recipe.entries = {{0x5000, 1}};
    for (const uint64_t location : {uint64_t{0x100000}, ~uint64_t{0}}) {
        Bytes image = Sim::AacFlashImage(recipe);
        const size_t entry = 76 + 20 * 2 + Sim::AacUfiFirstEntryLocation;
        Sim::AacFlashSetWord(image, entry, static_cast<uint32_t>(location));
        Sim::AacFlashSetWord(image, entry + 4, static_cast<uint32_t>(location >> 32));
        Sim::AacFlashImageSeal(image);
        write("fw01.ufi", image);
        EXPECT_EQ(read("fw01.ufi", image.size()), FSA_STS_UFI_INVALID) << location;
    }
}

} // namespace
