// A failed command in the diagnostic data: the STRUCTURE node it leaves in
// place of the structure, with its status fields as ERROR nodes.
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "tests/operations/diagnostics/DiagnosticTree.h"
#include "transport/commands/SCSIStatus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace DiagnosticTest;
using Operations::ReadDeviceDiagnosticInfo;

// A command record whose outcome the test sets.
struct FailedCommand : SCSIStatus {
    // Fills the inherited status fields directly, so CommandError can be tried on any outcome
    // without sending a command.
    FailedCommand(int lowLevel, unsigned short command, unsigned char scsi, unsigned char key, unsigned char asc,
                  unsigned char ascq)
    {
        m_lowLevelStatus = lowLevel;
        m_commandStatus = command;
        m_scsiStatus = scsi;
        m_senseKey = key;
        m_asc = asc;
        m_ascq = ascq;
    }
};

using Fields = std::vector<std::vector<std::string>>;

// Returns name, type and value of each error node in tree order, and checks on the way that a node
// has exactly these three entries and no children.
Fields errorsOf(const CompositePtr& structure)
{
    Fields fields;
    for (const CompositePtr& error : children(structure)) {
        EXPECT_EQ("ATTR_NAME_ERROR", error->first);
        // The checks here are EXPECT because GoogleTest's fatal ASSERT forms work only in
        // functions that return void.
        EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_NAME", "ATTR_NAME_TYPE", "ATTR_NAME_VALUE"}), keys(error));
        EXPECT_TRUE(children(error).empty());
        fields.push_back({text(error, "ATTR_NAME_NAME"), text(error, "ATTR_NAME_TYPE"), text(error, "ATTR_NAME_VALUE")});
    }
    return fields;
}

// A low-level status other than zero means that the remaining fields say nothing about the
// command, so just that one is written.
TEST(CommandError, AnUndeliveredCommandLeavesItsLowLevelStatusAlone)
{
    const CompositePtr device = structureNode("DEVICE");
    device->Receive(structureNode("EARLIER"));
    // The other five fields are non-zero on purpose, so that any of them reaching the tree would
    // be seen in the comparison.
    FailedCommand command(-1, 4, 2, 5, 0x24, 1);
    ReadDeviceDiagnosticInfo::CommandError(command, "SURFACE_STATUS", device, nullptr);

    const auto nodes = children(device);
    // The child received earlier keeps index 0 and the new node is appended at index 1, so the
    // count has to be certain before nodes[1] is read.
    ASSERT_EQ(2u, nodes.size());
    const CompositePtr structure = nodes[1];
    EXPECT_EQ("ATTR_NAME_STRUCTURE", structure->first);
    // A null variation leaves no entry at all, not an empty one.
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_NAME"}), keys(structure));
    EXPECT_EQ("SURFACE_STATUS", text(structure, "ATTR_NAME_NAME"));
    // The signed status is shown as its 32-bit pattern, so -1 reads 0xFFFFFFFF.
    EXPECT_EQ((Fields{{"i32LowLevelStatus", "INT32", "0xFFFFFFFF"}}), errorsOf(structure));

    // Later children go after it; it stays where it is.
    device->Receive(structureNode("LATER"));
    // Compares addresses and not contents, so a rebuilt or moved node would fail.
    EXPECT_EQ(structure.get(), children(device)[1].get());
}

// With a low-level status of zero the five fields are written in a fixed order, even if they are
// all zero as in the second row. Words show four hex digits and bytes two.
TEST(CommandError, ADeliveredCommandLeavesItsFiveStatusFields)
{
    const struct {
        FailedCommand command;
        Fields fields;
    } cases[] = {
        {FailedCommand(0, 0x0004, 0x02, 0x05, 0x24, 0x00),
         {{"wCommandStatus", "WORD", "0x0004"},
          {"bScsiStatus", "BYTE", "0x02"},
          {"bSenseKey", "BYTE", "0x05"},
          {"bASC", "BYTE", "0x24"},
          {"bASCQ", "BYTE", "0x00"}}},
        {FailedCommand(0, 0, 0, 0, 0, 0),
         {{"wCommandStatus", "WORD", "0x0000"},
          {"bScsiStatus", "BYTE", "0x00"},
          {"bSenseKey", "BYTE", "0x00"},
          {"bASC", "BYTE", "0x00"},
          {"bASCQ", "BYTE", "0x00"}}},
    };
    for (const auto& c : cases) {
        const CompositePtr device = structureNode("DEVICE");
        FailedCommand command = c.command;
        // A variation that is not null becomes an entry of the structure node beside its name, and
        // the error nodes stay the same.
        ReadDeviceDiagnosticInfo::CommandError(command, "MNP_STATUS", device, "ATTR_VALUE_VARIATION_MNP_SINCE_RESET");
        ASSERT_EQ(1u, children(device).size());
        const CompositePtr structure = children(device)[0];
        EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_NAME", "ATTR_NAME_VARIATION"}), keys(structure));
        EXPECT_EQ("ATTR_VALUE_VARIATION_MNP_SINCE_RESET", text(structure, "ATTR_NAME_VARIATION"));
        EXPECT_EQ(c.fields, errorsOf(structure));
    }
}

} // namespace
