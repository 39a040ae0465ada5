// ROMUPDATE of a simulated machine's firmware-API adapter: its flash takes
// an image made for the vendor and type it reports, and the "failing"
// machine's adapter, whose flash refuses the second chunk of an image, is
// not flashed.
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
    struct Case {
        const char* machine;
        bool flashed;
    };
    for (const Case& c : {Case{"mixed", true}, Case{"failing", false}}) {
        SCOPED_TRACE(c.machine);
        UtilFreeHandleResources();
        Sim::Environment sim;
        Sim::Machines::BuiltMachine machine = MachineRun::buildNamedMachine(c.machine, sim.kernel());
        const MachineRun::Outcome updated = MachineRun::runOnBuiltMachine(
            {"ROMUPDATE", "2", images.path("fw"), "newversion", "1", "force", "noprompt"});
        EXPECT_EQ(c.flashed, updated.exitCode == 0) << updated.out;
        EXPECT_EQ(c.flashed, contains(updated.out, "Updating controller 2 firmware...Succeeded\n")) << updated.out;
        EXPECT_FALSE(contains(updated.out, "vendor ID and type could not be read")) << updated.out;
    }
    UtilFreeHandleResources();
}

} // namespace
