// Refreshing an array's logical drives on a simulated BMIC controller: the
// filter's reasons in their order, the commands for a failed and a healthy
// unit with the configuration bytes as sensed, a refused change or a read
// that came back short that ends the run, and the operation performed by
// name.
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceAssociation.h"
#include "core/devicemodel/OperationRegistry.h"
#include "operations/diagnostics/module/DiagnosticModule.h"
#include "operations/diagnostics/recovery/WriteRefreshLogicalDrives.h"
#include "tests/support/rigs/ConfigRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;
constexpr uint8_t SenseConfig = 0x50, SenseStatus = 0x12, SetConfig = 0x51, ChangeConfig = 0x54, Bypass = 0x52;

void setLe32(std::vector<uint8_t>& bytes, std::size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A configuration whose bytes differ by drive and position, beside its
// total length.
std::vector<uint8_t> configurationOf(uint16_t number)
{
    std::vector<uint8_t> bytes(1024);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + number * 31 + 1);
    setLe32(bytes, 256, 1024);
    return bytes;
}

std::vector<uint8_t> statusWith(uint8_t unitStatus)
{
    std::vector<uint8_t> bytes(1536, 0);
    bytes[0] = unitStatus;
    setLe32(bytes, 1020, 1536);
    return bytes;
}

// Array 0 with logical drives 2 (failed unit) and 5 (healthy), a failed
// physical drive, and a controller with transformation cache.
struct RefreshRig : ConfigTest::ControllerRig {
    RefreshRig()
    {
        says({{"ATTR_NAME_TRANSFORMATION_CACHE_SIZE", "1024"}});
        array = SchemaTest::attach(controller->getDevicePtr(),
                                   SchemaTest::array(0, SchemaTest::mapOf(16, {0}),
                                                     SchemaTest::mapOf<LogicalDriveMap>(4, {2, 5})));
        set(*array, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE"}});
        for (const uint16_t number : {uint16_t(2), uint16_t(5)}) {
            logicalDrives.push_back(logicalDrive(array, number, {}));
            bmic->setBlock(SenseConfig, 0, number, configurationOf(number));
            bmic->setBlock(SenseStatus, 0, number, statusWith(number == 2 ? 1 : 0));
        }
    }
    Core::FilterReturn filter() const
    {
        return Operations::WriteRefreshLogicalDrives().pFilter()->applyImpl(array->getDevicePtr());
    }
    Common::shared_ptr<Schema::Array> array;
    std::vector<Common::shared_ptr<Schema::LogicalDrive>> logicalDrives;
};

struct Sent {
    uint8_t opcode;
    uint16_t drive;
};

std::vector<Sent> sentOf(const RefreshRig& rig)
{
    std::vector<Sent> sent;
    for (const auto& request : rig.bmic->requests())
        sent.push_back({request.opcode, request.driveIndex});
    return sent;
}

void expectSent(const std::vector<Sent>& expected, const RefreshRig& rig)
{
    const std::vector<Sent> sent = sentOf(rig);
    ASSERT_EQ(expected.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(expected[i].opcode, sent[i].opcode) << "command " << i;
        EXPECT_EQ(expected[i].drive, sent[i].drive) << "command " << i;
    }
}

TEST(RefreshLogicalDrives, AFailedUnitIsSetAgainAndAHealthyOneChangedToItselfAndBypassed)
{
    RefreshRig rig;
    const Core::OperationReturn result = Operations::WriteRefreshLogicalDrives().visit(*rig.array);
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    expectSent({{SenseConfig, 2}, {SenseStatus, 2}, {SetConfig, 2},
                {SenseConfig, 5}, {SenseStatus, 5}, {ChangeConfig, 5}, {Bypass, 5}},
               rig);
    const auto set = rig.sent(SetConfig), change = rig.sent(ChangeConfig), bypass = rig.sent(Bypass);
    ASSERT_EQ(1u, set.size());
    ASSERT_EQ(1u, change.size());
    ASSERT_EQ(1u, bypass.size());
    EXPECT_EQ(configurationOf(2), set[0].dataOut);
    EXPECT_EQ(configurationOf(5), change[0].dataOut);
    EXPECT_EQ(Sim::BmicController::Direction::None, bypass[0].direction);
    for (const auto& request : rig.bmic->requests())
        EXPECT_EQ(0u, request.parameter);
}

// A refused command ends the run: after a refused change no bypass goes
// out and the later drives are not touched; a refused sense stops before
// any write.
TEST(RefreshLogicalDrives, TheFirstRefusedCommandEndsTheRunWithItsStatus)
{
    struct Case {
        const char* name;
        uint8_t refused;
        uint16_t drive;
        std::vector<Sent> expected;
    };
    const Case cases[] = {
        {"change of the first healthy drive", ChangeConfig, 5,
         {{SenseConfig, 2}, {SenseStatus, 2}, {SetConfig, 2}, {SenseConfig, 5}, {SenseStatus, 5}, {ChangeConfig, 5}}},
        {"set of the failed drive", SetConfig, 2, {{SenseConfig, 2}, {SenseStatus, 2}, {SetConfig, 2}}},
        {"status of the failed drive", SenseStatus, 2, {{SenseConfig, 2}, {SenseStatus, 2}}},
        {"bypass", Bypass, 5,
         {{SenseConfig, 2}, {SenseStatus, 2}, {SetConfig, 2}, {SenseConfig, 5}, {SenseStatus, 5}, {ChangeConfig, 5},
          {Bypass, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefreshRig rig;
        rig.logicalDrives.push_back(rig.logicalDrive(rig.array, 9, {}));
        rig.bmic->injectFaultFor(c.refused, Sim::checkCondition(5, 0x24, 0), Sim::BmicController::Forever, c.drive);
        const Core::OperationReturn result = Operations::WriteRefreshLogicalDrives().visit(*rig.array);
        EXPECT_FALSE(result);
        EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
        EXPECT_EQ("36", result.getValueFor("ATTR_NAME_SCSI_ASC"));
        expectSent(c.expected, rig);
    }
}

// Only a configuration read whole goes back to the controller, and only
// after the status byte that chooses the command arrived: a read that came
// back short fails the run with nothing written for that drive or after it.
TEST(RefreshLogicalDrives, AReadThatCameBackShortWritesNothing)
{
    struct Case {
        const char* name;
        uint8_t shortRead;
        uint16_t drive;
        uint32_t moved;
        std::vector<Sent> expected;
    };
    const Case cases[] = {
        {"configuration of the failed drive", SenseConfig, 2, 1000, {{SenseConfig, 2}, {SenseStatus, 2}}},
        {"configuration of the healthy drive", SenseConfig, 5, 1023,
         {{SenseConfig, 2}, {SenseStatus, 2}, {SetConfig, 2}, {SenseConfig, 5}, {SenseStatus, 5}}},
        {"status without its first byte", SenseStatus, 5, 0,
         {{SenseConfig, 2}, {SenseStatus, 2}, {SetConfig, 2}, {SenseConfig, 5}, {SenseStatus, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefreshRig rig;
        Sim::BmicController::Fault underrun;
        underrun.commandStatus = 2;
        underrun.dataLength = c.moved;
        rig.bmic->injectFaultFor(c.shortRead, underrun, Sim::BmicController::Forever, c.drive);
        Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteRefreshLogicalDrives());
        const Core::OperationReturn result = rig.array->perform(operation);
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
        expectSent(c.expected, rig);
    }
}

// The drive's number is taken from its attribute, its low 16 bits
// addressing it.
TEST(RefreshLogicalDrives, AddressesADriveByTheLow16BitsOfItsNumber)
{
    RefreshRig rig;
    rig.set(*rig.logicalDrives[0], {{"ATTR_NAME_DRIVE_NUMBER", "65539"}});
    rig.bmic->setBlock(SenseConfig, 0, 3, configurationOf(3));
    rig.bmic->setBlock(SenseStatus, 0, 3, statusWith(0));
    EXPECT_TRUE(static_cast<bool>(Operations::WriteRefreshLogicalDrives().visit(*rig.array)));
    const auto change = rig.sent(ChangeConfig);
    ASSERT_EQ(2u, change.size());
    EXPECT_EQ(3u, change[0].driveIndex);
    EXPECT_EQ(configurationOf(3), change[0].dataOut);
}

void associate(const Common::shared_ptr<Core::Device>& device, const char* name,
               const std::vector<Common::shared_ptr<Core::Device>>& members)
{
    Common::shared_ptr<Core::DeviceAssociation> association(new Core::DeviceAssociation(name));
    for (const auto& member : members)
        association->receive(member);
    device->receive(association);
}

TEST(RefreshLogicalDrives, FilterReasonsInTheirOrderAndTheVisitRefusesWithNothingSent)
{
    struct Case {
        const char* name;
        std::function<void(RefreshRig&)> change;
        const char* reason;
    };
    const Case cases[] = {
        {"offered", [](RefreshRig&) {}, ""},
        {"no logical drive in the map, whatever the status",
         [](RefreshRig& rig) {
             rig.array = SchemaTest::attach(rig.controller->getDevicePtr(), SchemaTest::array(1, SchemaTest::mapOf(16, {1})));
             rig.set(*rig.array, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
        {"status ok", [](RefreshRig& rig) { rig.set(*rig.array, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_OK"},
        {"no status", [](RefreshRig& rig) { rig.array->Clear("ATTR_NAME_STATUS"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_OK"},
        {"a failed data drive",
         [](RefreshRig& rig) {
             const auto good = rig.drive(0, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
             const auto failed = rig.drive(1, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}});
             associate(rig.array->getDevicePtr(), "ASSOCIATION_DATA_DRIVE", {good->getDevicePtr(), failed->getDevicePtr()});
             rig.set(*rig.controller, {{"ATTR_NAME_TRANSFORMATION_CACHE_SIZE", "0"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_HAS_FAILED_DATA_DRIVE"},
        {"healthy data drives",
         [](RefreshRig& rig) {
             const auto good = rig.drive(0, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
             associate(rig.array->getDevicePtr(), "ASSOCIATION_DATA_DRIVE", {good->getDevicePtr()});
         },
         ""},
        {"no transformation cache",
         [](RefreshRig& rig) { rig.set(*rig.controller, {{"ATTR_NAME_TRANSFORMATION_CACHE_SIZE", "0"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO"},
        {"transformation cache unknown", [](RefreshRig& rig) { rig.controller->Clear("ATTR_NAME_TRANSFORMATION_CACHE_SIZE"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO"},
        {"two zeros are not zero",
         [](RefreshRig& rig) { rig.set(*rig.controller, {{"ATTR_NAME_TRANSFORMATION_CACHE_SIZE", "00"}}); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefreshRig rig;
        c.change(rig);
        const Core::FilterReturn verdict = rig.filter();
        EXPECT_EQ(c.reason, ConfigTest::reasonOf(verdict));
        const bool cacheMissing = std::string(c.reason) == "ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO";
        EXPECT_EQ(cacheMissing ? "There is no cache memory - ATTR_NAME_TRANSFORMATION_CACHE_SIZE = 0 or doesn't exist" : "",
                  verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
        EXPECT_EQ(cacheMissing ? "Repair or add a cache board" : "", verdict.getValueFor("ATTR_NAME_FIX_ADVICE"));
        if (*c.reason == '\0')
            continue;
        const Core::OperationReturn result =
            rig.array->perform(Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteRefreshLogicalDrives()));
        EXPECT_FALSE(result);
        EXPECT_EQ(c.reason, result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
}

TEST(RefreshLogicalDrives, PerformedByNameOnAnArrayOnceEnabled)
{
    Core::OperationList& arrays = DeviceOperationRegistry<Schema::Array>::sm_operations;
    const Core::OperationList saved = arrays;
    Interface::DiagnosticMod::InitializeModule();
    Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_REFRESH_LOGICAL_DRIVES");

    RefreshRig rig;
    rig.array->RefreshOperations();
    ASSERT_TRUE(rig.array->hasOperation("OPERATION_WRITE_REFRESH_LOGICAL_DRIVES"));
    const auto refresh = rig.array->getOperation("OPERATION_WRITE_REFRESH_LOGICAL_DRIVES");
    EXPECT_EQ(Core::DeviceOperation::OPERATION_TYPE_WRITE, refresh->eType());
    EXPECT_TRUE(static_cast<bool>(rig.array->perform(refresh)));
    EXPECT_EQ(7u, rig.bmic->requests().size());

    rig.set(*rig.array, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
    rig.array->RefreshOperations();
    EXPECT_FALSE(rig.array->hasOperation("OPERATION_WRITE_REFRESH_LOGICAL_DRIVES"));

    arrays = saved;
}

} // namespace
