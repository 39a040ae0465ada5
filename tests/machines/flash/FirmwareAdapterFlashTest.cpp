// ROMUPDATE of a simulated machine's firmware-API adapter: its flash takes
// an image made for the vendor and type it reports, and the "failing"
// machine's adapter, whose flash refuses the second chunk of an image, is
// not flashed and says so.
#include "tests/machines/MachineRun.h"
#include "simulator/aac/services/AacFlashImage.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(FirmwareAdapterFlash, TheAdapterTakesAnImageUnlessItsFlashRefusesAChunk)
{
    TestSupport::ScratchDir images;
    Sim::AacFlashImageRecipe recipe;
    recipe.images.push_back({1, std::vector<unsigned char>(4096, 0x5A)});
    const std::vector<unsigned char> image = Sim::AacFlashImage(recipe);
    images.write("FW01.ufi", std::string(image.begin(), image.end()));
    // The adapter is controller 2 of "mixed" and 3 of "failing", whose
    // second controller is a framework-family one whose read fails.
    struct Case {
        const char* machine;
        const char* adapter;
        int exitCode;
        std::string said;
    } const cases[] = {
        {"mixed", "2", 0, "Updating controller 2 firmware...Succeeded\n"},
        // The refused chunk ends the write: the flash's refusal is said,
        // not a verification of a write that never happened.
        {"failing", "3", 16,
         "Updating controller 3 firmware...Failed\nThe firmware image is not supported on this controller.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        UtilFreeHandleResources();
        Sim::Environment sim;
        Sim::Machines::BuiltMachine machine = MachineRun::buildNamedMachine(c.machine, sim.kernel());
        const MachineRun::Outcome updated = MachineRun::runOnBuiltMachine(
            {"ROMUPDATE", c.adapter, images.path("fw"), "newversion", "1", "force", "noprompt"});
        EXPECT_EQ(c.exitCode, updated.exitCode) << updated.out;
        EXPECT_TRUE(contains(updated.out, c.said)) << updated.out;
        EXPECT_FALSE(contains(updated.out, "verification process failed")) << updated.out;
        EXPECT_FALSE(contains(updated.out, "vendor ID and type could not be read")) << updated.out;
    }
    UtilFreeHandleResources();
}

} // namespace
