// Flashing a firmware-API controller: the image file built into a flash
// image, written to the simulated flash, and the general information read
// again so that the new firmware build shows at once.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "fsaapi/context/FsaGeneralInfo.h"
#include "platform/Kernel.h"
#include "tests/RaidModel/Implementation/Qor/FirmwareControllerWorld.h"
#include "simulator/aac/services/AacFlashImage.h"
#include "simulator/aac/services/AacFlashMemory.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

constexpr uint32_t Identity1 = 0x00A10005;
constexpr uint32_t Identity2 = 0x00B20006;

class QorAdapterFlashFsaTest : public QorTest::FirmwareControllerWorld {
protected:
    // The base set-up goes first because the simulated flash attaches to the world's adapter. The
    // image file must exist in the simulated file system before a test asks for the update.
    void SetUp() override
    {
        FirmwareControllerWorld::SetUp();
        flash = std::make_unique<Sim::AacFlashMemory>(*adapter, Identity1, Identity2);
        Sim::AacFlashImageRecipe recipe;
        std::vector<unsigned char> bytes(300);
        // Multiplying by 7 gives 256 different byte values before the pattern repeats at index
        // 256, so a shifted, reordered or shortened write does not compare equal.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<unsigned char>(i * 7);
        recipe.images = {{1, bytes}};
        // Keeps the bare payload; the file holds the image built around it, but the flash is
        // expected to receive just these bytes.
        firmware = bytes;
        const std::vector<unsigned char> image = Sim::AacFlashImage(recipe);
        sim->addFile("/tmp/fw01.ufi", std::string(image.begin(), image.end()));
        path = Platform::path("/tmp/fw01.ufi");
    }

    std::unique_ptr<Sim::AacFlashMemory> flash;
    std::vector<unsigned char> firmware;
    std::string path;
};

TEST_F(QorAdapterFlashFsaTest, TheImageIsWrittenAndTheNewBuildShows)
{
    // The flash reports this build from now on, but the controller object shows it only after
    // reading its general information again, which the last check relies on.
    model().flashFirmware.build = 6001;
    Ret ret = controller->upgradeControllerFirmware(path.c_str(), false, false);
    ASSERT_EQ(ret.ReturnCode, 0) << errors();
    const std::vector<Sim::AacFlashMemory::Written> written = flash->written();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].bytes, firmware);
    EXPECT_EQ(controller->getGeneralInfo().flashFirmwareRevision.BN, 6001u);
}

TEST_F(QorAdapterFlashFsaTest, AMissingFileIsNotFlashed)
{
    // Never added to the simulated files, so the update already stops at building the image.
    const std::string missing = Platform::path("/tmp/none01.ufi");
    Ret ret = controller->upgradeControllerFirmware(missing.c_str(), false, false);
    EXPECT_EQ(ret.ReturnCode, -5);
    EXPECT_THAT(errors(), HasSubstr("FsaCreateUFIfromFile()"));
    EXPECT_TRUE(flash->written().empty());
}

TEST_F(QorAdapterFlashFsaTest, WithoutAReadWriteHandleNothingIsFlashed)
{
    // Active only around the update and reset before the checks. The result is -6, unlike the -5
    // of a missing file.
    adapter->failIoctl(0, EIO);
    Ret ret = controller->upgradeControllerFirmware(path.c_str(), false, false);
    adapter->failIoctl(0, 0, 0);
    EXPECT_EQ(ret.ReturnCode, -6);
    // Not even a begin operation was seen, so the update gave up before any flash traffic.
    EXPECT_TRUE(flash->operations(Sim::AacFlashMemory::Begin).empty());
    EXPECT_TRUE(flash->written().empty());
}

} // namespace
