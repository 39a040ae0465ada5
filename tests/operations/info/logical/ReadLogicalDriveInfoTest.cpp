#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "operations/info/logical/ReadLogicalDriveInfo.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "tests/operations/info/logical/LogicalDriveRig.h"
#include "transport/bmic/BmicCommandTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <map>

using namespace InfoTest;
using Operations::ReadLogicalDriveInfo;

namespace {

constexpr const char* Absent = "<absent>";
using Expected = std::map<std::string, std::string>;

Core::OperationReturn readDrive(Schema::LogicalDrive& drive, bool bottomUp = false)
{
    ReadLogicalDriveInfo read;
    if (bottomUp)
        read.SetOperationContext(LogicalDriveRig::bottomUp());
    return read.visit(drive);
}

TEST(ReadLogicalDriveInfo, CommandsOfTheTopDownAndBottomUpPasses)
{
    LogicalDriveRig rig;
    auto array = rig.array(0, {0, 1});
    auto drive = rig.logicalDrive(array->getDevicePtr(), 2);
    rig.answer(2, ConfigBlock().raid(0, 2, 0).extent(0, 1000, 2), StatusBlock(0));
    Block identify(512);
    identify.text(30, "DATA").set(102, 1, 0x60);
    rig.identify(2, identify);
    rig.tree.rig.controller->setBlock(0xC1, Block(512).bytes);
    rig.tree.rig.controller->setBlock(0x70, Block(8192).bytes);
    drive->Receive(Core::Attribute("ATTR_NAME_BACKUP_TIMESTAMP", "stale"));
    drive->Receive(Core::Attribute("ATTR_NAME_ERASE_STATUS", "stale"));

    EXPECT_TRUE(readDrive(*drive));
    EXPECT_EQ((std::vector<std::string>{"50:2", "10:2", "C1:0", "12:2", "70:0"}), rig.commands());
    expectDrive(*drive,
                {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"},
                 {"ATTR_NAME_LOGICAL_DRIVE_NAME", "DATA"},
                 {"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "60000000000000000000000000000000"},
                 {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                 {"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_NONE"},
                 {"ATTR_NAME_ARRAY_ACCELERATOR", "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED"},
                 {"ATTR_NAME_TOTAL_BLOCKS", "2000"},
                 {"ATTR_NAME_STRIPE_SIZE_FULL_VOLUME", "0"},
                 {"ATTR_NAME_BACKUP_TIMESTAMP", Absent},
                 {"ATTR_NAME_ERASE_STATUS", Absent},
                 {"ATTR_NAME_LOGICAL_DRIVE_TYPE", Absent}},
                "top down");

    // Bottom up: the type publisher's own configuration sense, nothing
    // cleared.
    rig.tree.rig.controller->clearRequests();
    EXPECT_TRUE(readDrive(*drive, true));
    EXPECT_EQ((std::vector<std::string>{"50:2"}), rig.commands());
    expectDrive(*drive,
                {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"},
                 {"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"}},
                "bottom up");
}

TEST(ReadLogicalDriveInfo, AFailedSenseEndsTheCommandsThatFollow)
{
    for (uint8_t failing : {0x50, 0x12}) {
        LogicalDriveRig rig;
        auto drive = rig.logicalDrive(rig.array(0, {0})->getDevicePtr(), 0);
        rig.answer(0, ConfigBlock().extent(0, 100, 1), StatusBlock(0));
        rig.tree.rig.controller->setBlock(0x70, Block(8192).bytes);
        rig.controllerSays("ATTR_NAME_BOOT_VOLUME_PRIMARY", "X");
        rig.tree.rig.controller->injectFaultFor(failing, Sim::checkCondition(5, 0x24, 0));
        drive->Receive(Core::Attribute("ATTR_NAME_STATE", "stale"));
        const Core::OperationReturn result = readDrive(*drive);
        EXPECT_FALSE(result) << int(failing);
        for (const std::string& sent : rig.commands())
            EXPECT_TRUE(sent.rfind("70", 0) != 0 && sent.rfind("E5", 0) != 0) << sent;
        if (failing == 0x50) {
            EXPECT_EQ((std::vector<std::string>{"50:0"}), rig.commands());
        }
        EXPECT_EQ(Absent, valueOf(*drive, "ATTR_NAME_STATE"));
        EXPECT_EQ(Absent, valueOf(*drive, "ATTR_NAME_BOOT_TARGET"));
    }
}

// A configuration sense that failed says nothing of the drive, even when
// the controller moved its answer beside the failure: no type, and no
// encryption details, which only a data drive has.
TEST(ReadLogicalDriveInfo, NothingIsPublishedFromAFailedConfigurationSense)
{
    for (bool dataWithStatus : {false, true}) {
        SCOPED_TRACE(dataWithStatus ? "the answer moved beside the failure" : "refused");
        Sim::BmicController::Fault refused = Sim::checkCondition(5, 0x24, 0);
        refused.dataWithStatus = dataWithStatus;
        ConfigBlock caching;
        caching.raid(0, 2, 0).extent(0, 1000, 2).set(87, 1, 0x04);
        {
            LogicalDriveRig rig;
            auto drive = rig.logicalDrive(rig.array(0, {0, 1})->getDevicePtr(), 2);
            rig.answer(2, caching, StatusBlock(0));
            rig.tree.rig.controller->injectFaultFor(0x50, refused);
            drive->Receive(Core::Attribute("ATTR_NAME_LOGICAL_DRIVE_TYPE", "stale"));
            readDrive(*drive, true);
            EXPECT_EQ((std::vector<std::string>{"50:2"}), rig.commands());
            EXPECT_EQ(Absent, valueOf(*drive, "ATTR_NAME_LOGICAL_DRIVE_TYPE"));
        }
        {
            // The top-down read takes the configuration; the status
            // publisher's own sense of it fails.
            LogicalDriveRig rig;
            auto drive = rig.logicalDrive(rig.array(0, {0, 1})->getDevicePtr(), 2);
            rig.controllerSays("ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE");
            StatusBlock status(0);
            status.set(1026, 1, 0x13).set(1051, 1, 0x0D).set(1044, 4, 1052);
            rig.answer(2, ConfigBlock().raid(0, 2, 0).extent(0, 1000, 2), status);
            rig.identify(2, Block(512));
            rig.tree.rig.controller->setBlock(0xC1, Block(512).bytes);
            rig.tree.rig.controller->setBlock(0x70, Block(8192).bytes);
            rig.tree.rig.controller->injectFaultAfter(1, 0x50, refused);
            drive->Receive(Core::Attribute("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT", "stale"));
            readDrive(*drive);
            const std::vector<std::string> sent = rig.commands();
            EXPECT_EQ(2, std::count(sent.begin(), sent.end(), "50:2"));
            expectDrive(*drive,
                        {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON"},
                         {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT", Absent},
                         {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE", Absent}},
                        "status");
        }
    }
}

// The erase-progress answer of a controller of `units` logical units with
// `entry` for logical drive `number`.
Block eraseState(unsigned units, unsigned number, uint16_t entry)
{
    Block block(512 + 2 * units);
    block.set(4, 4, 512).set(12, 4, block.bytes.size()).set(512 + 2 * number, 2, entry);
    return block;
}

TEST(ReadLogicalDriveInfo, EraseCodesOfADriveBeingErased)
{
    struct Case {
        uint16_t entry;
        Expected expected;
    } const cases[] = {
        {0x2A21, {{"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE"},
                  {"ATTR_NAME_ERASE_PATTERN", "ATTR_VALUE_ERASE_PATTERN_2"},
                  {"ATTR_NAME_ERASE_PERCENT_COMPLETE", "42"}}},
        {0x7FE2, {{"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_ERASING"},
                  {"ATTR_NAME_ERASE_PATTERN", "ATTR_VALUE_ERASE_PATTERN_2"},
                  {"ATTR_NAME_ERASE_PERCENT_COMPLETE", "127"}}},
        {0x0082, {{"ATTR_NAME_ERASE_PATTERN", "ATTR_VALUE_ERASE_RESTRICTED_SANITIZE"}}},
        {0x00C2, {{"ATTR_NAME_ERASE_PATTERN", "ATTR_VALUE_ERASE_UNMAP"}}},
        {0x0000, {{"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_ERASING"}, {"ATTR_NAME_ERASE_PATTERN", Absent}}},
        {0x0006, {{"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_ERASING"}}},
        {0x3263, {{"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_COMPLETED"},
                  {"ATTR_NAME_ERASE_PATTERN", Absent},
                  {"ATTR_NAME_ERASE_PERCENT_COMPLETE", Absent}}},
        {0x0004, {{"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_FAILED"}}},
        {0x0005, {{"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_ABORTED"}}},
    };
    for (const Case& c : cases) {
        LogicalDriveRig rig(64);
        auto drive = rig.logicalDrive(rig.array(0, {0})->getDevicePtr(), 40);
        rig.answer(40, ConfigBlock().extent(0, 100, 1), StatusBlock(15));
        rig.tree.rig.controller->setBlock(0xE5, eraseState(64, 40, c.entry).bytes);
        EXPECT_TRUE(readDrive(*drive));
        expectDrive(*drive, c.expected, std::to_string(c.entry));
    }
}

TEST(ReadLogicalDriveInfo, EraseStateWithoutATableLocationPublishesNothing)
{
    struct Case {
        const char* name;
        unsigned units;
        Block answer;
    } const cases[] = {
        // Controllers of 32 units or fewer place no table.
        {"32 units", 32, eraseState(32, 3, 0x0002)},
        // A table offset past the answer.
        {"offset outside", 64, [] {
             Block b(600);
             b.set(4, 4, 4000);
             return b;
         }()},
        {"entry past the answer", 64, [] {
             Block b(520);
             b.set(4, 4, 512);
             return b;
         }()},
    };
    for (const Case& c : cases) {
        LogicalDriveRig rig(static_cast<unsigned short>(c.units));
        auto drive = rig.logicalDrive(rig.array(0, {0})->getDevicePtr(), 3);
        rig.answer(3, ConfigBlock().extent(0, 100, 1), StatusBlock(15));
        rig.tree.rig.controller->setBlock(0xE5, c.answer.bytes);
        EXPECT_TRUE(readDrive(*drive)) << c.name;
        EXPECT_EQ("ATTR_VALUE_STATUS_ERASE_IN_PROGRESS", valueOf(*drive, "ATTR_NAME_STATUS")) << c.name;
        EXPECT_EQ(Absent, valueOf(*drive, "ATTR_NAME_ERASE_STATUS")) << c.name;
    }
}

TEST(ReadLogicalDriveInfo, BootTargetByTheVolumeIdentifier)
{
    struct Case {
        const char* primary;   // nullptr: no primary boot volume
        const char* secondary; // nullptr: none
        bool identified;
        bool target;
    } const cases[] = {
        {"60000000000000000000000000000001", nullptr, true, true},
        {"OTHER", "60000000000000000000000000000001", true, true},
        {nullptr, "60000000000000000000000000000001", true, false},
        {"OTHER", nullptr, true, false},
        // No identifier is no match for an absent secondary.
        {"OTHER", nullptr, false, false},
    };
    for (const Case& c : cases) {
        LogicalDriveRig rig;
        auto drive = rig.logicalDrive(rig.array(0, {0})->getDevicePtr(), 1);
        rig.answer(1, ConfigBlock().extent(0, 100, 1), StatusBlock(0));
        Block identify(512);
        if (c.identified)
            identify.set(102, 1, 0x60).set(117, 1, 0x01);
        rig.identify(1, identify);
        if (c.primary)
            rig.controllerSays("ATTR_NAME_BOOT_VOLUME_PRIMARY", c.primary);
        if (c.secondary)
            rig.controllerSays("ATTR_NAME_BOOT_VOLUME_SECONDARY", c.secondary);
        readDrive(*drive);
        EXPECT_EQ(c.target ? "ATTR_VALUE_BOOT_TARGET_TRUE" : Absent, valueOf(*drive, "ATTR_NAME_BOOT_TARGET"))
            << (c.primary ? c.primary : "-") << " " << (c.secondary ? c.secondary : "-");
    }
}

// The cache configuration and surface status are senses of the whole
// controller: the logical-drive reads of one run send each once and read
// every drive's part from that answer; a write, a new run or a read
// outside any run asks the controller again.
TEST(ReadLogicalDriveInfo, TheControllerSensesGoOutOncePerRun)
{
    LogicalDriveRig rig;
    auto array = rig.array(0, {0, 1});
    std::vector<Common::shared_ptr<Schema::LogicalDrive>> drives;
    for (unsigned short n = 0; n < 3; ++n) {
        drives.push_back(rig.logicalDrive(array->getDevicePtr(), n));
        rig.answer(n, ConfigBlock().raid(0, 2, 0).extent(0, 1000, 2), StatusBlock(0));
    }
    Sim::BmicController& controller = *rig.tree.rig.controller;
    const auto cacheDisabledFor = [&controller](uint32_t map) {
        Block cache(512);
        cache.set(0, 4, map);
        controller.setBlock(0xC1, cache.bytes);
    };
    controller.setBlock(0x70, Block(8192).bytes);
    cacheDisabledFor(1u << 1);
    const auto sends = [&controller](uint8_t opcode) {
        std::size_t count = 0;
        for (const auto& request : controller.requests())
            count += request.opcode == opcode ? 1 : 0;
        return count;
    };
    const auto accelerator = [&drives](unsigned short n) {
        return drives[n]->getValueFor("ATTR_NAME_ARRAY_ACCELERATOR");
    };
    constexpr const char* Enabled = "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED";
    constexpr const char* Disabled = "ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED";
    const auto newRun = [] {
        return Common::shared_ptr<Core::OperationContext>(
            new Core::OperationContext(Core::OperationContext::REENUMERATE_CONTEXT_TOP_DOWN));
    };
    const auto readIn = [](const Common::shared_ptr<Core::OperationContext>& run, Schema::LogicalDrive& drive) {
        ReadLogicalDriveInfo read;
        if (run)
            read.SetOperationContext(run);
        EXPECT_TRUE(read.visit(drive));
    };

    const Common::shared_ptr<Core::OperationContext> run = newRun();
    for (const auto& drive : drives)
        readIn(run, *drive);
    EXPECT_EQ(1u, sends(0xC1));
    EXPECT_EQ(1u, sends(0x70));
    EXPECT_EQ(Enabled, accelerator(0));
    EXPECT_EQ(Disabled, accelerator(1));
    EXPECT_EQ(Enabled, accelerator(2));

    // Within the run the kept answer stands; a command that writes ends it.
    cacheDisabledFor(0);
    readIn(run, *drives[1]);
    EXPECT_EQ(1u, sends(0xC1));
    EXPECT_EQ(Disabled, accelerator(1));
    SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> write(2);
    Core::OperationReturn ignored;
    DeviceCommandReturn::executeCommand(write, static_cast<BMICDevice&>(*drives[2]), ignored);
    readIn(run, *drives[1]);
    EXPECT_EQ(2u, sends(0xC1));
    EXPECT_EQ(2u, sends(0x70));
    EXPECT_EQ(Enabled, accelerator(1));

    // The next run asks again; outside a run every read does.
    cacheDisabledFor(1u << 0);
    readIn(newRun(), *drives[0]);
    EXPECT_EQ(3u, sends(0xC1));
    EXPECT_EQ(Disabled, accelerator(0));
    readIn(nullptr, *drives[0]);
    readIn(nullptr, *drives[1]);
    EXPECT_EQ(5u, sends(0xC1));
    EXPECT_EQ(5u, sends(0x70));
}

// The controller read of a run senses the logical-drive configurations,
// the cache configuration and the surface status first; the logical-drive
// reads of the same run take those answers.
TEST(ReadLogicalDriveInfo, TheControllerReadsSensesServeTheLogicalDriveReadsOfItsRun)
{
    LogicalDriveRig rig;
    ControllerProfile profile;
    profile.identify.field("bConfiguredLogicalDrives", 1);
    profile.install(*rig.tree.rig.controller);
    auto drive = rig.logicalDrive(rig.array(0, {0, 1})->getDevicePtr(), 0);
    rig.answer(0, ConfigBlock().raid(0, 2, 0).extent(0, 1000, 2), StatusBlock(0));
    const Common::shared_ptr<Core::OperationContext> run(
        new Core::OperationContext(Core::OperationContext::REENUMERATE_CONTEXT_TOP_DOWN));

    Operations::ReadArrayControllerInfo controllerRead;
    controllerRead.SetOperationContext(run);
    EXPECT_TRUE(controllerRead.visit(*rig.tree.controller));
    const std::vector<std::string> sent = rig.commands();
    for (const char* sense : {"50:0", "C1:0", "70:0"})
        EXPECT_EQ(1, std::count(sent.begin(), sent.end(), sense)) << sense;

    rig.tree.rig.controller->clearRequests();
    ReadLogicalDriveInfo read;
    read.SetOperationContext(run);
    EXPECT_TRUE(read.visit(*drive));
    EXPECT_EQ((std::vector<std::string>{"10:0", "12:0"}), rig.commands());
    EXPECT_EQ("ATTR_VALUE_RAID_0", valueOf(*drive, "ATTR_NAME_RAID"));
    EXPECT_EQ("ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED", valueOf(*drive, "ATTR_NAME_ARRAY_ACCELERATOR"));
}

} // namespace
