// The association maps of the diagnostic data tree, and the small device
// numbers (seven a port) placed in the controller's numbering.
#include "operations/diagnostics/module/DiagnosticAssociations.h"
#include "tests/support/rigs/ConfigRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Flattens a map into name and text pairs in iteration order, which gtest can compare in one step.
// Going through text() loses the type of the value, so a test that cares about the type has to
// check it separately.
std::vector<std::pair<std::string, std::string>> entries(const AssociationMap& map)
{
    std::vector<std::pair<std::string, std::string>> texts;
    for (auto it = map.begin(); it != map.end(); ++it)
        texts.emplace_back(it->first, it->second.text());
    return texts;
}

TEST(ShiftedDeviceNumber, PlacesPortAndPositionInTheControllersNumbering)
{
    ConfigTest::ControllerRig rig;
    rig.says({{"ATTR_NAME_DRIVES_PER_PORT", "16"}});
    const auto drive = rig.drive(3);
    // The result is small / 7 * 16 + small % 7: 15 is port 2, position 1, so 2 * 16 + 1 = 33. The
    // last row pins the overflow: 65535 is 9362 * 7 + 1, which gives 149793, and that wraps to
    // 18721 in sixteen bits.
    const struct {
        unsigned short small, full;
    } cases[] = {{0, 0}, {6, 6}, {7, 16}, {15, 33}, {20, 38}, {65535, static_cast<unsigned short>(65535 % 7 + 9362 * 16)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.small);
        // The drive and the controller itself must both lead to the same drives-per-port
        // attribute.
        EXPECT_EQ(c.full, shiftedDeviceNumber(c.small, drive->getDevicePtr()));
        EXPECT_EQ(c.full, shiftedDeviceNumber(c.small, rig.controller->getDevicePtr()));
    }
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"ATTR_NAME_DEVICE_NUMBER", "33"}}),
              entries(deviceNumberAssociationSmall(15, drive->getDevicePtr())));
}

TEST(ShiftedDeviceNumber, KeepsTheNumberWithoutAControllerOrItsDrivesPerPort)
{
    ConfigTest::ControllerRig rig; // no drives-per-port attribute
    EXPECT_EQ(15, shiftedDeviceNumber(15, rig.drive(1)->getDevicePtr()));
    // A drive attached straight to a root has no controller above it; the null device below is the
    // extreme of the same case. Both return the number unshifted.
    const auto root = SchemaTest::newRoot();
    const auto lone = SchemaTest::attach(root, SchemaTest::drive(2));
    EXPECT_EQ(15, shiftedDeviceNumber(15, lone->getDevicePtr()));
    EXPECT_EQ(15, shiftedDeviceNumber(15, Common::shared_ptr<Core::Device>()));
}

TEST(Associations, NameTheDeviceTheLogicalDriveOrTheDeviceNumber)
{
    ConfigTest::ControllerRig rig;
    rig.says({{"ATTR_NAME_DRIVES_PER_PORT", "16"}});
    const auto drive = rig.drive(5);
    using Entries = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ((Entries{{"ATTR_NAME_DEVICE_NUMBER", "5"}}), entries(deviceNumberAssociationBig(5)));
    EXPECT_EQ((Entries{{"ATTR_NAME_DEVICE_NUMBER", "5"}}), entries(deviceNumberAssociationSmall(5, drive->getDevicePtr())));
    const AssociationMap logical = logicalDriveAssociation(3);
    EXPECT_EQ((Entries{{"ATTR_NAME_DRIVE_NUMBER", "3"}, {"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}}),
              entries(logical));
    // The text "3" would look the same for any integer type, so the stored type is checked on its
    // own.
    EXPECT_TRUE(logical.find("ATTR_NAME_DRIVE_NUMBER")->second.holds<unsigned short>());

    drive->Receive(Core::Attribute("ATTR_NAME_UNIQUE_ID", "DRIVE-UID-5"));
    EXPECT_EQ((Entries{{"ATTR_NAME_UNIQUE_ID", "DRIVE-UID-5"}}), entries(uniqueIDAssociation(*drive)));
    const auto root = SchemaTest::newRoot();
    const auto bare = SchemaTest::attach(root, SchemaTest::drive(2));
    // The check applies only if the bare drive came without a unique ID. The association then
    // still has its entry, with an empty text, rather than being an empty map.
    if (!bare->hasAttribute("ATTR_NAME_UNIQUE_ID")) {
        EXPECT_EQ((Entries{{"ATTR_NAME_UNIQUE_ID", ""}}), entries(uniqueIDAssociation(*bare)));
    }
}

} // namespace
