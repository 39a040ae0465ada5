// SETSTATE over controllers built in code, with a library that writes
// down every call: the grammar of both forms, the state-change matrix of
// the DEVICE form, hot spares with their limits and protection checks on
// both families, and forcing logical drives online by the controller's
// flags.
#include "tests/frontend/ListingWorlds.h"
#include "tests/frontend/commands/StateCommandWorld.h"

#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "frontend/tree/TreeLookup.h"
#include "frontend/commands/drives/SetState.h"
#include "tests/frontend/TextChecks.h"

#include <gtest/gtest.h>

using namespace FrontendTest;

namespace {

struct Tree {
    bool second = false;
    bool hbaMode = false;
    int globalSpareLimit = 0;
    bool extendedLimits = false;
    int pooledLimit = 0;
    int sataProtectsSas = 0;
    uint64_t forceFlags = 0;
    bool preservedCache = false;
    int forceOnline = 1;
};

// Controller 1 (number 0): SAS drives 0,0 to 0,2 online in logical drive 0
// (RAID 5, 1 GiB per member), 0,3 ready, 0,4 failed, 0,5 a global spare,
// 0,6 a spare dedicated to logical drive 0, 0,7 an erased drive waiting
// to be enabled, 0,8 a ready SATA drive, 0,9 a small ready drive, 0,10 a
// raw drive; logical drive 1 a RAID 0 on 0,0; logical drive 2 failed with
// the chosen force-online flags. On a second-family controller array 0
// (of type Data, SAS, dedicated spare rebuild) holds logical drive 0 and
// array 1 is in Auto Replace mode.
TreeBuilder stateTree(Tree t)
{
    return [t](System& system) {
        auto* controller = new TestAdapter(0, t.second);
        system.addChild(controller);
        for (int f : {0, 1, 3})
            controller->setFeature(static_cast<FeatureEnum>(f), 1);
        controller->setFeature(featForceOnline, t.forceOnline);
        controller->setFeature(featSataProtectSasArrays, t.sataProtectsSas);
        controller->setFeature(featDDRCachePreservation, 1);
        controller->setDdrCachePreservationEnabled(t.preservedCache);
        controller->setDdrCacheState(t.preservedCache ? 1 : 0);
        if (t.hbaMode)
            controller->setMode(2);
        controller->setLimit(LIMIT_MAX_GLOBAL_SPARES, t.globalSpareLimit);
        if (t.extendedLimits)
            controller->setExtendedLimitVersion(1);
        auto* sas = new SASChannel(controller, 0, static_cast<EnumSpeed>(403));
        controller->addChild(sas);
        const int states[] = {1, 1, 1, 0, 2, 4, 4, 12, 0, 0, 10};
        std::vector<HardDrive*> drives;
        for (unsigned long id = 0; id < 11; ++id)
            drives.push_back(addDrive(controller, sas, id, id == 9 ? 4096 : 8388608, states[id]));
        drives[5]->setSpareTypeProperty(SPARE_GLOBAL);
        drives[6]->setSpareTypeProperty(SPARE_DEDICATED);
        drives[8]->setInterfaceType(CHANNEL_TYPE_SATA);
        auto* raid5 = new TestLogicalDrive(controller, nullptr, 0, 2, 5, 4194304, 2097152);
        raid5->blockSize = 512;
        controller->addChild(raid5);
        for (unsigned long i = 0; i < 3; ++i)
            addSegment(drives[i], raid5, 0, 2097152, 0, i, 3);
        drives[6]->addAssignedLogical(raid5);
        auto* stripe = new TestLogicalDrive(controller, nullptr, 1, 2, 0, 1048576, 0);
        stripe->blockSize = 512;
        controller->addChild(stripe);
        addSegment(drives[0], stripe, 2097152, 1048576, 0, 0, 1);
        auto* failed = new TestLogicalDrive(controller, nullptr, 2, 1, 1, 1048576, 1048576);
        failed->blockSize = 512;
        failed->forceOnlineFlags = t.forceFlags;
        controller->addChild(failed);
        if (t.second) {
            for (unsigned long id = 0; id < 2; ++id) {
                auto* array = new TestArray(controller, id, 8388608);
                array->arrayType = "Data";
                array->status = "OK";
                array->interfaceType = "SAS";
                array->spareRebuildMode = id == 0 ? "Dedicated" : "Auto Replace";
                array->arrayPhysicalDriveSize = 2097152;
                controller->addChild(array);
            }
        }
    };
}

std::vector<std::string> line(std::initializer_list<const char*> rest)
{
    return commandLine("SETSTATE", rest);
}

using Case = TreeCase<Tree>;

void runCases(const std::vector<Case>& cases)
{
    runTreeCases(cases, stateTree);
}

Tree second()
{
    Tree t;
    t.second = true;
    return t;
}

} // namespace

TEST(SetStateGrammar, AcceptedAndRefusedLines)
{
    Tree first;
    runCases({
        {line({"1"}), first, 3, "", "Invalid arguments."},
        {line({"9", "DEVICE", "0", "3", "HSP"}), first, 6, "", ""},
        {line({"1", "DEVICE", "0", "3"}), first, 3, "", ""},
        {line({"1", "DEVICE", "0", "3", "SLEEP"}), first, 3, "", ""},
        {line({"1", "DEVICE", "0", "3", "DDD", "more"}), first, 3, "", ""},
        // RBL belongs to the RAID-on-chip controllers, OPTIMAL and EMP to none.
        {line({"1", "DEVICE", "0", "4", "RBL"}), first, 3, "", ""},
        {line({"1", "DEVICE", "0", "4", "OPTIMAL"}), first, 3, "", ""},
        {line({"1", "DEVICE", "0", "3", "HSP", "LOGICALDRIVE"}), first, 3, "", ""},
        {line({"1", "DEVICE", "0", "3", "HSP", "LOGICALDRIVE", "x"}), first, 3, "", ""},
        {line({"1", "DEVICE", "0", "3", "HSP", "LOGICALDRIVE", "7"}), first, 2, "", "Logical device 7 does not exist.\n"},
        {line({"1", "DEVICE", "0", "3", "HSP", "ARRAY", "0"}), first, 3, "", ""},
        {line({"1", "DEVICE", "0", "3", "HSP", "LOGICALDRIVE", "0", "sparetype", "1"}), first, 3, "", ""},
        {line({"1", "DEVICE", "0", "3", "HSP", "ARRAY", "0", "sparetype", "3"}), second(), 3, "", ""},
        {line({"1", "DEVICE", "0", "3", "HSP", "ARRAY", "4"}), second(), 2, "", "Array 4 does not exist. \n"},
        {line({"1", "DEVICE", "0", "3", "HSP", "LOGICALDRIVE", "0"}), second(), 3, "", ""},
        {line({"1", "DEVICE", "0", "3", "HSP", "TEMBRA"}), first, 2, "", "The controller does not support Tembra \n"},
        {line({"1", "LOGICALDRIVE", "2"}), first, 3, "", ""},
        {line({"1", "LOGICALDRIVE", "2", "FAILED"}), first, 3, "", ""},
        {line({"1", "LOGICALDRIVE", "2", "OPTIMAL", "advanced"}), first, 3, "", ""},
        {line({"1", "LOGICALDRIVE", "2", "OPTIMAL", "ADVANCED", "NOCHECK"}), first, 3, "", ""},
        {line({"1", "LOGICALDRIVE", "2", "OPTIMAL", "ADVANCED", "nocheck", "now"}), first, 3, "", ""},
        {line({"1", "LOGICALDRIVE", "2", "OPTIMAL", "Advanced", "nocheck"}), first, 0, "setLogicalDriveState 0:2:-:- 2 2 0",
         "The logical device has been forced online.\n"},
        {line({"1", "DEVICE", "0,3", "DDD"}), first, 3, "", ""},
        {line({"1", "DEVICE", "0", "3", "DDD"}), first, 0, "downHardDrive 0:-:0:3 1", ""},
        {line({"1", "DEVICE", "0,3", "HSP", "ARRAY", "0", "1", "sparetype", "1"}), second(), 2, "",
         "Hotspare can protect multiple arrays only if all the arrays spare rebuild mode is of type Dedicated.\n"},
    });
}

TEST(SetStateDevice, StateChangeMatrix)
{
    Tree first;
    Tree hba;
    hba.hbaMode = true;
    runCases({
        {line({"1", "DEVICE", "0", "4", "DDD"}), first, 2, "", "The physical device is already in the Failed state.\n"},
        {line({"1", "DEVICE", "0", "3", "RDY"}), first, 2, "", "The physical device is already in the Ready state.\n"},
        {line({"1", "DEVICE", "0", "0", "RDY"}), first, 2, "", "Cannot change device state from Online to Ready\n\n"},
        {line({"1", "DEVICE", "0", "0", "DDD"}), first, 0, "downHardDrive 0:-:0:0 1", ""},
        {line({"1", "DEVICE", "0", "4", "RDY"}), first, 0, "downHardDrive 0:-:0:4 0",
         "The requested command will start Rescan operation in the background"},
        {line({"1", "DEVICE", "0", "5", "RDY"}), first, 0, "deleteHotSpare 0:-:0:5", ""},
        {line({"1", "DEVICE", "0", "5", "RDY", "LOGICALDRIVE", "0"}), first, 2, "",
         "The specified spare is NOT of type: DHS.\n"},
        {line({"1", "DEVICE", "0", "6", "RDY", "LOGICALDRIVE", "0"}), first, 0, "deleteAssignedHotSpare 0:-:0:6 0:0:-:-",
         ""},
        {line({"1", "DEVICE", "0", "7", "EED"}), first, 2, "", "Command not supported for this controller\n"},
        {line({"1", "DEVICE", "0", "7", "EED"}), second(), 0, "enableEraseDrive 0:-:0:7", ""},
        {line({"1", "DEVICE", "0", "3", "EED"}), second(), 2, "", "The physical device is already in the Ready state.\n"},
        {line({"1", "DEVICE", "0", "4", "EED"}), second(), 2, "", "Cannot change device state from Failed to Ready\n\n"},
        {line({"1", "DEVICE", "0", "3", "DDD"}), second(), 0, "downHardDrive 0:-:0:3 1",
         "Changing state from Ready to Failed may delete any data partitions present on the drive.\n"},
        {line({"1", "DEVICE", "0", "0", "DDD"}), second(), 0, "downHardDrive 0:-:0:0 1",
         "Change state from Online to Failed may be destroy configuration of array or logicaldrive\n"},
        {line({"1", "DEVICE", "0", "3", "HSP"}), hba, 2, "", "The controller is in HBA mode."},
        {line({"1", "DEVICE", "0", "3", "DDD"}), hba, 0, "downHardDrive 0:-:0:3 1", ""},
        {line({"1", "DEVICE", "0", "11", "DDD"}), first, 2, "", "The device specified does not exist.\n"},
        {line({"1", "DEVICE", "0", "0", "HSP", "ARRAY", "0"}), second(), 2, "",
         "Cannot change device state from Online to Hot Spare\n\n"},
        {line({"1", "DEVICE", "0", "3", "HSP"}), second(), 2, "", "Global hotspare not supported on this controller."},
    });
}

TEST(SetStateSpares, LimitsAndProtection)
{
    Tree first;
    Tree twoGlobal;
    twoGlobal.globalSpareLimit = 2;
    Tree sataGuard;
    Tree sataAllowed;
    sataAllowed.sataProtectsSas = 1;
    Tree extended;
    extended.extendedLimits = true;
    runCases({
        {line({"1", "DEVICE", "0", "3", "HSP"}), twoGlobal, 2, "",
         "The maximum number of spares allowed for this controller\nhave already been configured.\n"},
        // The RAID 0 and the failed mirror cannot be protected: the warning,
        // the block-size line, then the creation.
        {line({"1", "DEVICE", "0", "3", "HSP"}), first, 0, "createGlobalHotSpare 0:-:0:3",
         "One or more existing logical devices cannot be protected by this spare.\n"},
        {line({"1", "DEVICE", "0", "8", "HSP", "LOGICALDRIVE", "0"}), sataGuard, 2, "",
         "The candidate spare cannot protect logical device 0, SATA drive cannot protect SAS array.\n"},
        {line({"1", "DEVICE", "0", "8", "HSP", "LOGICALDRIVE", "0"}), sataAllowed, 0,
         "createAssignedHotSpare 0:-:0:8 0:0:-:- 0", ""},
        {line({"1", "DEVICE", "0", "3", "HSP", "LOGICALDRIVE", "1"}), first, 2, "",
         "The candidate spare cannot protect logical device 1, invalid target RAID level ("},
        {line({"1", "DEVICE", "0", "9", "HSP", "LOGICALDRIVE", "0"}), first, 2, "", "candidate spare too small.\n"},
        {line({"1", "DEVICE", "0", "3", "HSP", "LOGICALDRIVE", "2"}), first, 2, "",
         "Logical device is in failed state. Hotspare cannot be assigned to failed logical device.\n"},
        {line({"1", "DEVICE", "0", "6", "HSP", "LOGICALDRIVE", "0"}), first, 2, "", "The device is already a Dedicated Spare.\n"},
        {line({"1", "DEVICE", "0", "5", "HSP", "LOGICALDRIVE", "0"}), first, 2, "", "The device is already a Global Spare.\n"},
        {line({"1", "DEVICE", "0", "10", "HSP", "LOGICALDRIVE", "0"}), first, 2, "", "Cannot change device state from Raw"},
        {line({"1", "DEVICE", "0", "0", "HSP", "LOGICALDRIVE", "0"}), first, 2, "", "Please initialize the disk and try again\n"},
        {line({"1", "DEVICE", "0", "3", "HSP", "LOGICALDRIVE", "0"}), first, 0, "createAssignedHotSpare 0:-:0:3 0:0:-:- 0", ""},
        // Adding a logical drive to a dedicated spare makes it pooled; a
        // controller reporting no pooled spares refuses.
        {line({"1", "DEVICE", "0", "3", "HSP", "LOGICALDRIVE", "0", "0"}), extended, 2, "",
         "Pooled spare feature is not supported on this controller.\n"},
        {line({"1", "DEVICE", "0", "3", "HSP", "ARRAY", "0", "sparetype", "2"}), second(), 0,
         "createAssignedHotSpare 0:-:0:3 0:-:-:-/0 4",
         "\nAny existing hot-spare drives of a different sparetype will be removed.\n"},
        {line({"1", "DEVICE", "0", "9", "HSP", "ARRAY", "0"}), second(), 2, "",
         "The candidate spare cannot protect logical devices under array 0, candidate spare too small.\n"},
        {line({"1", "DEVICE", "0", "8", "HSP", "ARRAY", "0"}), second(), 2, "",
         "the interface type of physical device 8 and the array 0 is different.\n"},
    });
}

TEST(SetStateSpares, CanProtectChecksMembersOnTheController)
{
    Tree t;
    TestSystem system(stateTree(t));
    Ret built;
    system.buildChildren(nullptr, built);
    auto* controller = static_cast<Adapter*>(system.getChild(0));
    ASSERT_NE(controller, nullptr);
    auto drives = Frontend::hardDrivesOf(controller);
    auto logicals = Frontend::logicalDrivesOf(controller);
    ASSERT_GE(drives.size(), 10u);
    EXPECT_EQ(SetState::canProtect(controller, drives[3], logicals[0]), 1);
    EXPECT_EQ(SetState::canProtect(controller, drives[3], logicals[1]), 2);
    EXPECT_EQ(SetState::canProtect(controller, drives[9], logicals[0]), 3);
    EXPECT_EQ(SetState::canProtect(controller, drives[8], logicals[0]), 4);
}

TEST(SetStateLogical, ForceOnlineFlags)
{
    auto flags = [](uint64_t value) {
        Tree t;
        t.forceFlags = value;
        return t;
    };
    Tree preserved;
    preserved.preservedCache = true;
    Tree unsupported;
    unsupported.forceOnline = 0;
    runCases({
        {line({"1", "LOGICALDRIVE", "2", "OPTIMAL"}), flags(0x3), 0, "setLogicalDriveState 0:2:-:- 2 1 0",
         "Attention:  Forcing a logical device online is not guaranteed to succeed"},
        {line({"1", "LOGICALDRIVE", "2", "OPTIMAL"}), flags(0x80000002), 2, "", "two independent halves"},
        {line({"1", "LOGICALDRIVE", "2", "OPTIMAL"}), flags(0x80000003), 0, "setLogicalDriveState 0:2:-:- 2 1 0", ""},
        {line({"1", "LOGICALDRIVE", "2", "OPTIMAL"}), flags(1u << 29), 2, "", "cannot find enough disks"},
        {line({"1", "LOGICALDRIVE", "2", "OPTIMAL"}), flags(1u << 30), 2, "", "cannot find any disks"},
        {line({"1", "LOGICALDRIVE", "2", "OPTIMAL"}), flags((1u << 27) | 2), 2, "", "cannot find all of the disks"},
        {line({"1", "LOGICALDRIVE", "2", "OPTIMAL"}), flags((1u << 28) | 2), 2, "", "cannot determine the order"},
        {line({"1", "LOGICALDRIVE", "2", "OPTIMAL"}), flags(0), 2, "",
         "The controller reported an unsupported combination of force online flags 0x0.\n"},
        {line({"1", "LOGICALDRIVE", "2", "OPTIMAL", "ADVANCED", "nocheck"}), preserved, 2, "",
         "The controller's cache is in preserved state, force online is not allowed.\n"},
        {line({"1", "LOGICALDRIVE", "2", "OPTIMAL"}), unsupported, 2, "",
         "The requested feature is not supported on this controller.\n"},
        {line({"1", "LOGICALDRIVE", "7", "OPTIMAL"}), flags(3), 2, "", "Logical device 7 does not exist.\n"},
        {line({"1", "LOGICALDRIVE", "2", "OPTIMAL"}), second(), 0, "reenableLogicalDrive 0:2:-:-", "Attention: Using advanced"},
    });
}

TEST(SetStateLogical, RefusedForceIsACommandFailure)
{
    StateWorld world;
    world.script->results["setLogicalDriveState"] = Ret(-1);
    Tree t;
    t.forceFlags = 3;
    RunResult run = world.run(line({"1", "LOGICALDRIVE", "2", "OPTIMAL"}), stateTree(t));
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_TRUE(has(run.out, "The logical device could not be forced online.\n")) << run.out;
}

namespace {

// A RAID-on-chip controller: drives 0,0 to 0,3 online and 0,4 failed;
// logical drive 0 a failed RAID 10 whose chunks sit in groups 0 and 1 (or
// all in group 0), logical drive 1 a RAID 5 with substate 9.
class RocAdapter : public TestAdapter {
public:
    using TestAdapter::TestAdapter;
    bool isInstanceOf(const char* name) const override
    {
        return std::string(name) == "TirvoAdapter" || (std::string(name) != "QorAdapter" && TestAdapter::isInstanceOf(name));
    }
};

class StagedLogicalDrive : public TestLogicalDrive {
public:
    using TestLogicalDrive::TestLogicalDrive;
    void setSubState(int value) { subState = static_cast<EnumLogicalDeviceSubState>(value); }
};

TreeBuilder rocTree(bool oneGroup)
{
    return [oneGroup](System& system) {
        auto* controller = new RocAdapter(0, false);
        system.addChild(controller);
        controller->setFeature(featRaid1, 1);
        controller->setFeature(featReactivateArray, 1);
        auto* sas = new SASChannel(controller, 0, static_cast<EnumSpeed>(403));
        controller->addChild(sas);
        std::vector<HardDrive*> drives;
        for (unsigned long id = 0; id < 5; ++id)
            drives.push_back(addDrive(controller, sas, id, 8388608, id == 4 ? 2 : 1));
        auto* mirrors = new TestLogicalDrive(controller, nullptr, 0, 1, 9, 2097152, 2097152);
        controller->addChild(mirrors);
        for (unsigned long i = 0; i < 4; ++i)
            addSegment(drives[i], mirrors, 0, 1048576, oneGroup ? 0 : i / 2, i % 2, 2);
        auto* parity = new StagedLogicalDrive(controller, nullptr, 1, 1, 5, 2097152, 1048576);
        parity->setSubState(9);
        controller->addChild(parity);
    };
}

} // namespace

TEST(SetStateRoc, RebuildAndForceOnlineRules)
{
    runLineCases({
        {commandLine("SETSTATE", {"1", "DEVICE", "0", "4", "RBL"}), rocTree(false), 0, "setDeviceState 0:-:0:4 5", ""},
        {commandLine("SETSTATE", {"1", "DEVICE", "0", "0", "RBL"}), rocTree(false), 2, "",
         "Cannot change device state from Online to Rebuilding\n\n"},
        {commandLine("SETSTATE", {"1", "DEVICE", "0", "0", "DDD"}), rocTree(false), 3, "", ""},
        {commandLine("SETSTATE", {"1", "LOGICALDRIVE", "0", "OPTIMAL"}), rocTree(false), 0,
         "setLogicalDriveState 0:0:-:- 2 0 0", ""},
        {commandLine("SETSTATE", {"1", "LOGICALDRIVE", "0", "OPTIMAL"}), rocTree(true), 2, "",
         "The logical device can not be forced online.\n"},
        {commandLine("SETSTATE", {"1", "LOGICALDRIVE", "1", "OPTIMAL"}), rocTree(false), 0,
         "setLogicalDriveState 0:1:-:- 2 0 0", ""},
    });
}
