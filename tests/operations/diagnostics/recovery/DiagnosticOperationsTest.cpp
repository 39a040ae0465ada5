// The diagnostic module's operations on a simulated BMIC controller: the
// rescan's pause and resume, failing a drive, and the module's registration
// with a front end enabling its pairs by type and name.
#include "core/devicemodel/Device.h"
#include "core/devicemodel/OperationRegistry.h"
#include "operations/diagnostics/module/DiagnosticModule.h"
#include "operations/diagnostics/recovery/WriteFailPhysicalDrive.h"
#include "operations/diagnostics/recovery/WriteRescanPhysicalDrives.h"
#include "tests/support/rigs/ConfigRig.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Request = Sim::BmicController::Request;
constexpr uint8_t Pause = 0x98, Resume = 0x99, Fail = 0xF1;

// The names of a return's attributes.
std::set<std::string> attributeNames(const Core::OperationReturn& result)
{
    std::set<std::string> names;
    for (auto it = result.beginAttribute(); it != result.endAttribute(); ++it)
        names.insert(it->first);
    return names;
}

void expectNoData(const Request& request, uint32_t parameter)
{
    EXPECT_EQ(Sim::BmicController::Direction::None, request.direction);
    EXPECT_EQ(parameter, request.parameter);
    EXPECT_EQ(0u, request.length);
    EXPECT_EQ(0u, request.driveIndex);
}

TEST(RescanPhysicalDrives, PausesWithOneThenResumesWithZeroAndReportsOnlySuccess)
{
    ConfigTest::ControllerRig rig;
    const Core::OperationReturn result = Operations::WriteRescanPhysicalDrives().visit(*rig.controller);
    EXPECT_EQ(std::set<std::string>{"ATTR_NAME_STATUS"}, attributeNames(result));
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    ASSERT_EQ((std::vector<uint8_t>{Pause, Resume}), rig.opcodes());
    expectNoData(rig.bmic->requests()[0], 1);
    expectNoData(rig.bmic->requests()[1], 0);
}

// A refused pause or resume is the operation's failure, with the refused
// command's sense; the resume is sent even after a refused pause, so the
// controller is not left paused.
TEST(RescanPhysicalDrives, ARefusedCommandFailsTheRescanAndTheResumeIsAlwaysSent)
{
    for (const uint8_t refused : {Pause, Resume}) {
        SCOPED_TRACE(refused == Pause ? "pause refused" : "resume refused");
        ConfigTest::ControllerRig rig;
        rig.bmic->injectFaultFor(refused, Sim::checkCondition(5, 0x24, 0));
        const Core::OperationReturn result = Operations::WriteRescanPhysicalDrives().visit(*rig.controller);
        EXPECT_FALSE(result);
        EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
        EXPECT_EQ("36", result.getValueFor("ATTR_NAME_SCSI_ASC"));
        EXPECT_EQ((std::vector<uint8_t>{Pause, Resume}), rig.opcodes());
    }
}

TEST(RescanPhysicalDrives, ACommandThatNeverGotThroughIsALowLevelFailure)
{
    ConfigTest::ControllerRig rig;
    Sim::BmicController::Fault broken;
    broken.failErrno = 5; // EIO from the pass-through
    rig.bmic->injectFault(broken, Sim::BmicController::Forever);
    const Core::OperationReturn result = Operations::WriteRescanPhysicalDrives().visit(*rig.controller);
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.hasAttribute("ATTR_NAME_LOW_LEVEL_STATUS"));
}

TEST(RescanPhysicalDrives, IsAWriteOfferedOnEveryControllerAndIgnoresArguments)
{
    ConfigTest::ControllerRig rig;
    rig.says({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"}});
    Operations::WriteRescanPhysicalDrives rescan;
    EXPECT_EQ("OPERATION_WRITE_RESCAN_PHYSICAL_DEVICES", rescan.name());
    EXPECT_EQ(Core::DeviceOperation::OPERATION_TYPE_WRITE, rescan.eType());
    EXPECT_TRUE(static_cast<bool>(rescan.pFilter()->applyImpl(rig.controller->getDevicePtr())));
    ConfigTest::setArguments(rescan, {{"ATTR_NAME_DISABLE_HOTPLUG_EVENTS", "ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_FALSE"}});
    EXPECT_TRUE(static_cast<bool>(rescan.visit(*rig.controller)));
    EXPECT_EQ(1u, rig.bmic->requests()[0].parameter);
}

// The request names the drive only in its data: its number in the first
// two bytes, least significant first, then zeros; the command block's
// drive index and parameter stay 0 whatever the drive.
TEST(FailPhysicalDrive, SendsTheDriveNumberInA512ByteRequestToTheController)
{
    for (const unsigned short number : {0, 5, 0x0102, 1023}) {
        SCOPED_TRACE(number);
        ConfigTest::ControllerRig rig(1024);
        const auto drive = rig.drive(number);
        const Core::OperationReturn result = Operations::WriteFailPhysicalDrive().visit(*drive);
        EXPECT_EQ(std::set<std::string>{"ATTR_NAME_STATUS"}, attributeNames(result));
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
        const auto sent = rig.sent(Fail);
        ASSERT_EQ(1u, sent.size());
        std::vector<uint8_t> expected(512, 0);
        expected[0] = static_cast<uint8_t>(number);
        expected[1] = static_cast<uint8_t>(number >> 8);
        EXPECT_EQ(expected, sent[0].dataOut);
        EXPECT_EQ(Sim::BmicController::Direction::Out, sent[0].direction);
        EXPECT_EQ(512u, sent[0].length);
        EXPECT_EQ(0u, sent[0].driveIndex);
        EXPECT_EQ(0u, sent[0].parameter);
    }
}

TEST(FailPhysicalDrive, ARefusedRequestIsAFailureWithItsSense)
{
    ConfigTest::ControllerRig rig;
    const auto drive = rig.drive(3);
    rig.bmic->injectFaultFor(Fail, Sim::checkCondition(5, 0x24, 0));
    const Core::OperationReturn result = Operations::WriteFailPhysicalDrive().visit(*drive);
    EXPECT_FALSE(result);
    EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
    EXPECT_EQ("36", result.getValueFor("ATTR_NAME_SCSI_ASC"));
    EXPECT_EQ(1u, rig.sent(Fail).size());
}

TEST(FailPhysicalDrive, IsAWriteEveryDriveOffers)
{
    ConfigTest::ControllerRig rig;
    const auto drive = rig.drive(2);
    Operations::WriteFailPhysicalDrive fail;
    EXPECT_EQ("OPERATION_WRITE_FAIL_PHYSICAL_DRIVE", fail.name());
    EXPECT_EQ(Core::DeviceOperation::OPERATION_TYPE_WRITE, fail.eType());
    EXPECT_TRUE(static_cast<bool>(fail.pFilter()->applyImpl(drive->getDevicePtr())));
}

// Starting the module enables nothing; a front end enabling a pair by type
// and name puts the module's operation on the type, and a second start
// adds nothing.
TEST(DiagnosticModule, StartingEnablesNothingUntilAFrontEndEnablesThePairs)
{
    Core::OperationList& controllers = DeviceOperationRegistry<Schema::ArrayController>::sm_operations;
    Core::OperationList& drives = DeviceOperationRegistry<Schema::PhysicalDrive>::sm_operations;
    const Core::OperationList savedControllers = controllers, savedDrives = drives;

    Interface::DiagnosticMod::InitializeModule();
    const std::size_t controllerCount = controllers.size(), driveCount = drives.size();
    Interface::DiagnosticMod::InitializeModule();
    EXPECT_EQ(controllerCount, controllers.size());
    EXPECT_EQ(driveCount, drives.size());

    ConfigTest::ControllerRig rig;
    const auto drive = rig.drive(4);
    EXPECT_FALSE(rig.controller->hasOperation("OPERATION_WRITE_RESCAN_PHYSICAL_DEVICES"));
    Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_RESCAN_PHYSICAL_DEVICES");
    Core::Device::RegisterOperation("ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_FAIL_PHYSICAL_DRIVE");
    rig.controller->RefreshOperations();
    drive->RefreshOperations();
    ASSERT_TRUE(rig.controller->hasOperation("OPERATION_WRITE_RESCAN_PHYSICAL_DEVICES"));
    ASSERT_TRUE(drive->hasOperation("OPERATION_WRITE_FAIL_PHYSICAL_DRIVE"));
    // Offering them ran neither.
    EXPECT_TRUE(rig.bmic->requests().empty());

    const auto rescan = rig.controller->getOperation("OPERATION_WRITE_RESCAN_PHYSICAL_DEVICES");
    EXPECT_TRUE(static_cast<bool>(rig.controller->perform(rescan)));
    EXPECT_EQ((std::vector<uint8_t>{Pause, Resume}), rig.opcodes());

    controllers = savedControllers;
    drives = savedDrives;
}

} // namespace
