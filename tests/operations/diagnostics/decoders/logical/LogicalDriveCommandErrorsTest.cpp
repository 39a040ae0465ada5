// A logical drive's four diagnostic reads failing on the simulated
// controller, each noted in the diagnostic data as its record's STRUCTURE
// node: the low-level status alone for a read that never reached the
// controller, the five status values of the controller's answer
// otherwise, in the order the reads were sent between the nodes around
// them.
#include "operations/diagnostics/decoders/logical/LogicalDriveCommandErrors.h"
#include "schema/search/DevicesDown.h"
#include "tests/operations/diagnostics/BmicDiagnosticRig.h"
#include "transport/cache/ConcreteBMICDevice.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace DiagnosticTest;
namespace R = LogicalDriveDiagnosticRecords;
using Operations::ReadDeviceDiagnosticInfo;
using Fields = std::vector<std::vector<std::string>>;

Fields errorsOf(const CompositePtr& structure)
{
    Fields fields;
    for (const CompositePtr& error : children(structure)) {
        EXPECT_EQ("ATTR_NAME_ERROR", error->first);
        fields.push_back({text(error, "ATTR_NAME_NAME"), text(error, "ATTR_NAME_TYPE"), text(error, "ATTR_NAME_VALUE")});
    }
    return fields;
}

// One read of logical drive 3 through `device`, noted under `parent` with
// `variation` when it fails; whether it succeeded.
struct Read {
    uint8_t opcode;
    const char* record;
    std::function<bool(BMICDevice&, const CompositePtr&, const char*)> run;
};

template <class Command>
Read readOf(uint8_t opcode, const char* record)
{
    return {opcode, record, [record](BMICDevice& device, const CompositePtr& parent, const char* variation) {
                Command command(3);
                if (command(device))
                    return true;
                ReadDeviceDiagnosticInfo::CommandError(command, record, parent, variation);
                return false;
            }};
}

const Read Reads[] = {
    readOf<R::Identify>(0x10, R::IdentifyRecord.name),
    readOf<R::Configuration>(0x50, R::ConfigurationRecord.name),
    readOf<R::Status>(0x12, R::StatusRecord.name),
    readOf<R::MirrorPairs>(0x5D, R::MirrorPairsRecord.name),
};

// Logical drive 3 of a controller that answers each of the four reads.
BMICDevice& logicalDrive3(BmicDiagnosticRig& rig)
{
    rig.bmic->setBlock(0x10, Bytes(512, 0));
    rig.bmic->setBlock(0x50, Bytes(1024, 0));
    rig.bmic->setBlock(0x12, Bytes(1536, 0));
    rig.bmic->setBlock(0x5D, Bytes(1024, 0));
    rig.logicalDrives({3});
    const auto drives =
        Schema::devicesDown(rig.controller->getDevicePtr(), {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}});
    return dynamic_cast<Schema::LogicalDrive&>(*drives.front());
}

TEST(LogicalDriveCommandErrors, EachFailedReadLeavesItsRecordWithItsStatus)
{
    const Fields checkCondition = {{"wCommandStatus", "WORD", "0x0001"},
                                   {"bScsiStatus", "BYTE", "0x02"},
                                   {"bSenseKey", "BYTE", "0x05"},
                                   {"bASC", "BYTE", "0x24"},
                                   {"bASCQ", "BYTE", "0x00"}};
    for (const Read& read : Reads) {
        SCOPED_TRACE(read.record);
        {
            // Lost in the pass-through: the low-level status alone.
            BmicDiagnosticRig rig;
            BMICDevice& drive = logicalDrive3(rig);
            Sim::BmicController::Fault lost;
            lost.failErrno = EIO;
            rig.bmic->injectFaultFor(read.opcode, lost);
            const CompositePtr data = structureNode("ATTR_NAME_DIAGNOSTIC_DATA");
            EXPECT_FALSE(read.run(drive, data, nullptr));
            ASSERT_EQ(1u, children(data).size());
            const CompositePtr structure = children(data)[0];
            EXPECT_EQ("ATTR_NAME_STRUCTURE", structure->first);
            EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_NAME"}), keys(structure));
            EXPECT_EQ(read.record, text(structure, "ATTR_NAME_NAME"));
            EXPECT_EQ((Fields{{"i32LowLevelStatus", "INT32", "0x00000005"}}), errorsOf(structure));
        }
        {
            // Refused by the controller: five values, with the variation.
            BmicDiagnosticRig rig;
            BMICDevice& drive = logicalDrive3(rig);
            rig.bmic->injectFaultFor(read.opcode, Sim::checkCondition(0x05, 0x24, 0x00));
            const CompositePtr data = structureNode("ATTR_NAME_DIAGNOSTIC_DATA");
            EXPECT_FALSE(read.run(drive, data, "ATTR_VALUE_VARIATION_TEST"));
            ASSERT_EQ(1u, children(data).size());
            const CompositePtr structure = children(data)[0];
            EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_NAME", "ATTR_NAME_VARIATION"}), keys(structure));
            EXPECT_EQ("ATTR_VALUE_VARIATION_TEST", text(structure, "ATTR_NAME_VARIATION"));
            EXPECT_EQ(checkCondition, errorsOf(structure));
        }
        {
            // A node that does not open (ENOENT): not delivered either. A
            // negative status shows its two's-complement bytes (the
            // command-error tests show -1 as 0xFFFFFFFF).
            Sim::Environment sim;
            ConcreteBMICDevice nowhere(TransportTest::handleWith({{3, "/sys/x"}, {4, "/dev/cciss/c9d0"}, {20, "0"}}),
                                       32, 128);
            const CompositePtr data = structureNode("ATTR_NAME_DIAGNOSTIC_DATA");
            EXPECT_FALSE(read.run(nowhere, data, nullptr));
            ASSERT_EQ(1u, children(data).size());
            EXPECT_EQ((Fields{{"i32LowLevelStatus", "INT32", "0x00000002"}}), errorsOf(children(data)[0]));
        }
    }
}

// A command that holds no status at all (never run) still gives its five
// values, all zero.
TEST(LogicalDriveCommandErrors, ACommandWithoutStatusGivesFiveZeros)
{
    R::Status command(3);
    const CompositePtr data = structureNode("ATTR_NAME_DIAGNOSTIC_DATA");
    ReadDeviceDiagnosticInfo::CommandError(command, R::StatusRecord.name, data, nullptr);
    ASSERT_EQ(1u, children(data).size());
    EXPECT_EQ((Fields{{"wCommandStatus", "WORD", "0x0000"},
                      {"bScsiStatus", "BYTE", "0x00"},
                      {"bSenseKey", "BYTE", "0x00"},
                      {"bASC", "BYTE", "0x00"},
                      {"bASCQ", "BYTE", "0x00"}}),
              errorsOf(children(data)[0]));
}

// The reads in the order they are sent, the second failing: its node
// stands between the nodes of the reads before and after it.
TEST(LogicalDriveCommandErrors, TheFailedRecordStandsBetweenItsSiblings)
{
    BmicDiagnosticRig rig;
    BMICDevice& drive = logicalDrive3(rig);
    rig.bmic->injectFaultFor(0x50, Sim::checkCondition(0x05, 0x24, 0x00));
    const CompositePtr data = structureNode("ATTR_NAME_DIAGNOSTIC_DATA");
    for (const Read& read : Reads)
        if (read.run(drive, data, nullptr))
            data->Receive(structureNode(read.record));
    EXPECT_EQ((std::vector<std::string>{R::IdentifyRecord.name, R::ConfigurationRecord.name, R::StatusRecord.name,
                                        R::MirrorPairsRecord.name}),
              childNames(data));
    EXPECT_TRUE(children(children(data)[0]).empty());
    EXPECT_EQ(5u, children(children(data)[1]).size());
    EXPECT_TRUE(children(children(data)[2]).empty());
}

} // namespace
