// SAVECONFIG through the entry on the simulated "mixed" machine, its file
// on a disk that fills up: the save that could not be written whole names
// the file and the reason, fails, and leaves the previous save as it was.
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/system/QorLib.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "platform/Kernel.h"
#include "simulator/kernel/KernelOverride.h"
#include "simulator/machines/assembly/SimulatedMachine.h"
#include "simulator/machines/description/MachineCatalog.h"
#include "tests/frontend/FrontendWorld.h"
#include "tests/frontend/TextChecks.h"
#include "tests/support/FullDiskKernel.h"
#include "tests/support/LeftBeside.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>

using namespace FrontendTest;

TEST(SaveConfigFullDisk, TheFileIsNamedWithTheReasonAndThePreviousSaveStays)
{
    // With no room the first byte already fails; with 4096 bytes a part can be written before the
    // disk is full, so a half-written file must be dropped too.
    for (size_t room : {size_t(0), size_t(4096)}) {
        SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
        // Both calls take no object and so act on state shared by the process. They run before the
        // machine is built and again after the run, so that neither pass inherits anything from
        // the other.
        UtilFreeHandleResources();
        StorDebugDeleteAll();
        Sim::Environment sim;
        sim->addDirectory("/var/log");
        sim->addDirectory("/tmp/full");
        Sim::Machines::BuiltMachine machine;
        std::string error;
        ASSERT_TRUE(Sim::Machines::buildNamedMachine("mixed", sim.kernel(), machine, error)) << error;
        const std::string xml = Platform::path("/tmp/full/saved.xml");
        // Written before the override below is in force, so the small room does not apply to it.
        std::ofstream(xml) << "previous save\n";
        // Only /tmp/full is given the limit; the log goes to /var/log, outside it.
        TestSupport::FullDiskKernel full(sim.kernel(), Platform::path("/tmp/full"), room);
        RunResult result;
        {
            // The override lasts for this block only. It has ended before the checks read the
            // files back, and result is declared outside so that it outlives the block.
            Sim::KernelOverride onFullDisk(full);
            result = runEntry({"veldran", "SAVECONFIG", xml, Platform::path("/var/log/saved.log")},
                              [] { return std::unique_ptr<NexlorPlugin>(new QorLib()); });
        }
        UtilFreeHandleResources();
        StorDebugDeleteAll();
        EXPECT_EQ(result.exitCode, 1) << result.out;
        EXPECT_TRUE(has(result.out, "The file " + xml + " could not be written whole: No space left on device.\n"))
            << result.out;
        EXPECT_TRUE(has(result.out, "\nProblem in creating Configuration XML. Return Code : 1\n")) << result.out;
        EXPECT_EQ("previous save\n", fileContent(xml));
        EXPECT_EQ(TestSupport::leftBeside(xml), std::vector<std::string>{}) << "nothing is left beside the save";
    }
}
