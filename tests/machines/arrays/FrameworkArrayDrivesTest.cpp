// The array transformations of the mixed machine's framework-family
// controller that change an array's drives: expanding array 0 by free
// drives 8 and 9 through the library (the command line offers neither
// expand nor shrink on this family), the shrink's refusal, and healing
// array 0 after its member 1 failed, through the program. Each reads back
// through discovery.
#include "RaidModel/Implementation/Qor/system/QorLib.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidLib/types/AddrCollection.h"
#include "frontend/tree/TreeLookup.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "tests/machines/MachineRun.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int Shrink = 0, Expand = 1;

class FrameworkArrayDrives : public MachineRun::MixedMachineTest {
protected:
    // The library's modify-array call on array `array` of controller 1
    // with the drives of channel 0 listed. The adapters of the library's
    // tree close their handles when the tree goes, which needs the handle
    // table: it is freed only after that.
    Ret modify(uint64_t array, int type, const std::vector<uint64_t>& devices)
    {
        Ret ret(-1);
        {
            QorLib library;
            library.getSystemConfig();
            ret = modifyArray(library, array, type, devices);
        }
        UtilFreeHandleResources();
        return ret;
    }
    static Ret modifyArray(QorLib& library, uint64_t array, int type, const std::vector<uint64_t>& devices)
    {
        Adapter* controller = Frontend::controllerAt(&library, 0);
        Array* target = controller == nullptr ? nullptr : Frontend::arrayAt(controller, array);
        if (target == nullptr) {
            ADD_FAILURE() << "no array " << array;
            return Ret(-1);
        }
        AddrCollection drives;
        for (uint64_t device : devices) {
            HardDrive* drive = Frontend::hardDriveAt(controller, 0, device);
            if (drive == nullptr) {
                ADD_FAILURE() << "no drive " << device;
                return Ret(-1);
            }
            drives.addAddr(drive->getAddr());
        }
        return library.modifyArray(target->getAddr(), static_cast<EnumModifyArrayType>(type), drives, false);
    }
    static std::string listing(const std::vector<std::string>& words)
    {
        const MachineRun::Outcome run = MachineRun::runOnBuiltMachine(words);
        EXPECT_EQ(0, run.exitCode) << run.out;
        return run.out;
    }
};

TEST_F(FrameworkArrayDrives, ExpandAddsTheFreeDrives)
{
    // Spare 8 leaves array 0, so that two free drives keep its mirror even.
    listing({"SETSTATE", "1", "DEVICE", "0", "8", "RDY", "noprompt"});
    const Ret ret = modify(0, Expand, {8, 9});
    EXPECT_EQ(0, ret.GetReturnCode());
    const std::string array = listing({"GETCONFIG", "1", "AR", "0"});
    EXPECT_NE(std::string::npos, array.find("   Device 8                                 : Present")) << array;
    EXPECT_NE(std::string::npos, array.find("   Device 9                                 : Present")) << array;
    // The mirror over four drives is a RAID 10 the controller transforms.
    EXPECT_NE(std::string::npos, array.find("   Transformation Status                    : True\n")) << array;
    const std::string logical = listing({"GETCONFIG", "1", "LD", "0"});
    EXPECT_NE(std::string::npos, logical.find("   RAID Level                               : 10\n")) << logical;
    EXPECT_NE(std::string::npos, logical.find(": Logical device Reconfiguring\n")) << logical;
}

// The controller's information read publishes no support of the KRX
// transformations (no identify flag is known for it), and a shrink needs
// it: even an array at rest with room to spare is not offered one, and
// nothing changes.
TEST_F(FrameworkArrayDrives, ShrinkIsNotOfferedWithoutKrxSupport)
{
    // Array 1 holding its RAID 5 logical drive alone, at rest.
    UtilFreeHandleResources();
    Sim::Machines::MachineSpec spec;
    std::string error;
    ASSERT_TRUE(Sim::Machines::describeMachine("mixed", spec, error)) << error;
    auto& logicalDrives = spec.controllers[0].arrays[1].logicalDrives;
    logicalDrives.erase(logicalDrives.begin());
    logicalDrives.front().state = Sim::Machines::LogicalDriveState::Ok;
    Sim::Environment rest;
    Sim::Machines::BuiltMachine built = Sim::Machines::buildMachine(spec, rest.kernel());
    const Ret ret = modify(1, Shrink, {5});
    EXPECT_EQ(-5, ret.GetReturnCode());
    const std::string array = listing({"GETCONFIG", "1", "AR", "1"});
    EXPECT_NE(std::string::npos, array.find("   Device 5                                 : Present")) << array;
}

TEST_F(FrameworkArrayDrives, HealReplacesTheFailedMember)
{
    // The array's spare taken away first: it would take the member's place
    // itself, and no heal runs while it rebuilds.
    listing({"SETSTATE", "1", "DEVICE", "0", "8", "RDY", "noprompt"});
    listing({"SETSTATE", "1", "DEVICE", "0", "1", "DDD", "noprompt"});
    const MachineRun::Outcome heal = MachineRun::runOnBuiltMachine({"MODIFY", "1", "ARRAY", "0", "HEAL", "0", "9", "noprompt"});
    EXPECT_EQ(0, heal.exitCode) << heal.out;
    const std::string array = listing({"GETCONFIG", "1", "AR", "0"});
    EXPECT_NE(std::string::npos, array.find("   Device 9                                 : Present")) << array;
    EXPECT_EQ(std::string::npos, array.find("   Device 1 ")) << array;
    // The mirror keeps its layout on the new member: no transformation.
    EXPECT_NE(std::string::npos, array.find("   Transformation Status                    : Not Applicable\n")) << array;
    const std::string logical = listing({"GETCONFIG", "1", "LD", "0"});
    EXPECT_NE(std::string::npos, logical.find("   Status of Logical Device                 : Optimal\n")) << logical;
}

} // namespace
