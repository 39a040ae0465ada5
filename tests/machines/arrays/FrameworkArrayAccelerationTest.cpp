// The back end's switch of a framework-family SSD array between the
// controller cache and the I/O bypass path, on the simulated "mixed"
// machine whose first array (drives 0 and 1, spare 8) is made of
// solid-state drives and whose controller offers the bypass path: the
// library switches array 0 on and off, the controller takes each logical
// drive's new flag and its cache map, and a fresh read of the machine shows
// the array's new mode. One logical drive's accelerator is switched the
// same way, and the program's SETCACHE changes the cache ratio. (No program
// command switches the bypass path or one drive's accelerator; the library
// is called as a front end would call it.)
#include "RaidLib/types/Addr.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "frontend/tree/TreeLookup.h"
#include "tests/machines/MachineRun.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/machines/description/MachineCatalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint8_t SetConfiguration = 0x51, SetCacheStatus = 0xC0;

class FrameworkArrayAcceleration : public testing::Test {
protected:
    void SetUp() override
    {
        UtilFreeHandleResources();
        Sim::Machines::MachineSpec spec;
        std::string error;
        ASSERT_TRUE(Sim::Machines::describeMachine("mixed", spec, error)) << error;
        Sim::Machines::ControllerSpec& controller = spec.controllers.at(0);
        controller.ioBypass = true;
        for (uint16_t n : {0, 1, 8})
            controller.drives.at(n).solidState = true;
        machine = Sim::Machines::buildMachine(spec, sim.kernel());
        sim.kernel().addDirectory("/var/log");
        // The library below reads the framework tree and the command cache
        // the process keeps: a run on an earlier machine must not answer.
        TestSupport::freshCommandCache();
        TestSupport::freshFrameworkTree();
    }
    void TearDown() override { UtilFreeHandleResources(); }

    // Switches array 0 of the first controller; false when the library has
    // no such array. `mode` is the array's mode as read before the switch.
    Ret lintra(bool enable, bool& mode)
    {
        Ret ret(-1);
        {
            QorLib library;
            library.getSystemConfig();
            Array* array = Frontend::arrayAt(Frontend::controllerAt(&library, 0), 0);
            if (array != nullptr) {
                mode = array->accelarationMode;
                ret = library.setSSDLintra(array->getAddr(), enable);
            }
        }
        UtilFreeHandleResources();
        return ret;
    }

    std::vector<Sim::BmicController::Request> sent(uint8_t opcode) const
    {
        std::vector<Sim::BmicController::Request> found;
        for (const auto& request : machine.frameworkControllers.at(0)->requests())
            if (request.opcode == opcode && request.driveIndex == 0)
                found.push_back(request);
        return found;
    }

    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine;
};

TEST_F(FrameworkArrayAcceleration, AnSsdArraySwitchesToTheBypassPathAndBack)
{
    bool mode = true;
    ASSERT_EQ(0, lintra(true, mode).ReturnCode);
    EXPECT_FALSE(mode) << "the array used the controller cache";
    // Logical drive 0 bypasses the cache: its flag written, its cache off.
    ASSERT_EQ(1u, sent(SetConfiguration).size());
    EXPECT_EQ(0x08, sent(SetConfiguration)[0].dataOut.at(26) & 0x08);
    ASSERT_EQ(1u, sent(SetCacheStatus).size());
    EXPECT_EQ(0x01, sent(SetCacheStatus)[0].dataOut.at(0) & 0x01);

    machine.frameworkControllers.at(0)->clearRequests();
    ASSERT_EQ(0, lintra(false, mode).ReturnCode);
    EXPECT_TRUE(mode) << "a fresh read shows the bypass path";
    ASSERT_EQ(1u, sent(SetConfiguration).size());
    EXPECT_EQ(0, sent(SetConfiguration)[0].dataOut.at(26) & 0x08);
    // Coming back without a cache choice leaves the cache off.
    ASSERT_EQ(1u, sent(SetCacheStatus).size());
    EXPECT_EQ(0x01, sent(SetCacheStatus)[0].dataOut.at(0) & 0x01);

    ASSERT_EQ(0, lintra(false, mode).ReturnCode);
    EXPECT_FALSE(mode);
}

// Logical drive 1 leaves the controller cache and comes back; every other
// drive keeps its setting, and the listing shows the drive's method.
TEST_F(FrameworkArrayAcceleration, OneLogicalDrivesAcceleratorIsSwitchedOffAndOn)
{
    const auto accelerator = [](bool enable) {
        Ret ret(-1);
        {
            QorLib library;
            library.getSystemConfig();
            LogicalDrive* drive = Frontend::logicalDriveAt(Frontend::controllerAt(&library, 0), 1);
            if (drive != nullptr)
                ret = library.setArrayAccelerator(drive->getAddr(), enable);
        }
        UtilFreeHandleResources();
        return ret;
    };
    ASSERT_EQ(0, accelerator(false).ReturnCode);
    ASSERT_EQ(1u, sent(SetCacheStatus).size());
    EXPECT_EQ(0x02, sent(SetCacheStatus)[0].dataOut.at(0) & 0x07) << "only drive 1 leaves the cache";
    const std::string off = MachineRun::runOnBuiltMachine({"GETCONFIG", "1", "LD", "1"}).out;
    EXPECT_NE(off.find("   LD Acceleration Method                   : Disabled\n"), std::string::npos) << off;
    ASSERT_EQ(0, accelerator(true).ReturnCode);
    ASSERT_EQ(2u, sent(SetCacheStatus).size());
    EXPECT_EQ(0x00, sent(SetCacheStatus)[1].dataOut.at(0) & 0x07);
    const std::string on = MachineRun::runOnBuiltMachine({"GETCONFIG", "1", "LD", "1"}).out;
    EXPECT_NE(on.find("   LD Acceleration Method                   : Controller Cache\n"), std::string::npos) << on;
}

TEST_F(FrameworkArrayAcceleration, TheProgramChangesTheCacheRatio)
{
    EXPECT_NE(MachineRun::runOnBuiltMachine({"GETXML"}).out.find("readCachePercentage=\"10\" writeCachePercentage=\"90\""),
              std::string::npos);
    const MachineRun::Outcome changed = MachineRun::runOnBuiltMachine({"SETCACHE", "1", "CACHERATIO", "25", "75", "noprompt"});
    ASSERT_EQ(0, changed.exitCode) << changed.out;
    // Of 32768 units of 64 KiB, a quarter for reads.
    ASSERT_EQ(1u, sent(SetCacheStatus).size());
    const std::vector<uint8_t> status = sent(SetCacheStatus)[0].dataOut;
    EXPECT_EQ(8192, status.at(4) | (status.at(5) << 8));
    EXPECT_EQ(24576, status.at(6) | (status.at(7) << 8));
    EXPECT_NE(MachineRun::runOnBuiltMachine({"GETXML"}).out.find("readCachePercentage=\"25\" writeCachePercentage=\"75\""),
              std::string::npos);
}

// The second array is of spinning drives: not offered.
TEST_F(FrameworkArrayAcceleration, AnArrayOfSpinningDrivesIsNotOffered)
{
    Ret ret(0);
    {
        QorLib library;
        library.getSystemConfig();
        Array* array = Frontend::arrayAt(Frontend::controllerAt(&library, 0), 1);
        ASSERT_NE(nullptr, array);
        ret = library.setSSDLintra(array->getAddr(), true);
    }
    UtilFreeHandleResources();
    EXPECT_NE(0, ret.ReturnCode);
    EXPECT_TRUE(sent(SetConfiguration).empty());
    EXPECT_TRUE(sent(SetCacheStatus).empty());
}

} // namespace
