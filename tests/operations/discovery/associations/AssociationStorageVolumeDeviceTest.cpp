/*
 * Builds a small device tree by hand, runs the storage volume association on its volume and checks
 * which device types the volume is then linked to. No enumeration takes place: the devices get
 * their attributes directly and the operation visits the volume itself. One test puts the tree
 * behind a controller, where the controller's mode picks the candidates; the other puts it behind
 * a plain adapter, where the directly attached drive is the candidate. Attributes must be set
 * before the operation runs, since it matches on them.
 */
#include "core/devicemodel/DeviceAssociation.h"
#include "core/devicemodel/ModRoot.h"
#include "operations/discovery/associations/AssociationStorageVolumeDevice.h"
#include "schema/controllers/HostBusAdapter.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/drives/NonBrisnelPhysicalDrive.h"
#include "schema/drives/PhysicalDrive.h"
#include "schema/volumes/RemoteVolume.h"
#include "schema/volumes/StorageVolume.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const Association = "ASSOCIATION_STORAGE_VOLUME_DEVICE";

// Feeds the attributes to the device one by one, in key order. An empty map changes nothing, which
// is how a case leaves the controller without a mode.
void set(const Common::shared_ptr<Core::Device>& device, const std::map<std::string, std::string>& attributes)
{
    for (const auto& attribute : attributes)
        device->Receive(Core::Attribute(attribute.first, attribute.second));
}

// The types the device's association lists, in order.
std::vector<std::string> associatedTypes(const Common::shared_ptr<Core::Device>& device)
{
    std::vector<std::string> types;
    // A device that was not linked may have no association at all; that gives the same empty list
    // as an association without devices.
    const auto association = device->getAssociation(Association);
    if (association)
        for (auto it = association->beginDevice(); it != association->endDevice(); ++it)
            types.push_back((*it)->getValueFor("ATTR_NAME_TYPE"));
    return types;
}

// A storage system below the root holding a logical drive, a physical
// drive, a remote volume and the storage volume; the storage system is an
// adapter node that says it is a controller when `controller` is set.
struct VolumeTree {
    // The members are created by their initializers before this body runs, so it has to do no more
    // than join them. The root takes the system first, then the system takes its children, the
    // volume included. The type text is what turns the adapter node into a controller for the
    // operation.
    explicit VolumeTree(bool controller, const std::map<std::string, std::string>& mode = {})
    {
        root->receive(system);
        if (controller)
            set(system, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}});
        set(system, mode);
        for (const auto& device : {logical, physical, remote, direct, volume})
            system->receive(device);
    }
    // Runs a new operation on the same volume at each call. Links from an earlier call stay on the
    // devices, so calling twice shows whether a repeated run adds duplicates. The result is the
    // volume's side of the links; the other side has to be read from the other devices.
    std::vector<std::string> associate()
    {
        Operations::AssociationStorageVolumeDevice operation;
        operation.visit(*volume);
        return associatedTypes(volume);
    }

    Common::shared_ptr<Core::Device> root = (new Schema::ModRoot())->getDevicePtr();
    Common::shared_ptr<Core::Device> system{new Schema::HostBusAdapter("")};
    Common::shared_ptr<Core::Device> logical{new Schema::LogicalDrive(0, "ld0")};
    Common::shared_ptr<Core::Device> physical{new Schema::PhysicalDrive("pd1", 1, Schema::PhysicalDrive::UNASSIGNED_DRIVE)};
    Common::shared_ptr<Core::Device> remote{new Schema::RemoteVolume()};
    Common::shared_ptr<Core::Device> direct{new Schema::NonBrisnelPhysicalDrive("nb", "nb")};
    Common::shared_ptr<Core::Device> volume{new Schema::StorageVolume("vol", "U1", "VEND    PROD", "SN1")};
};

const std::string Logical = "ATTR_VALUE_TYPE_LOGICAL_DRIVE", Physical = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE",
                  Remote = "ATTR_VALUE_TYPE_REMOTE_VOLUME", Direct = "ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE";

TEST(StorageVolumeAssociation, TheControllersModeDecidesWhatIsTried)
{
    // The flags choose the attribute values: physicalMatches gives the drive the volume's serial
    // SN1, logicalMatches gives the logical drive the volume's identifier U1. The remote volume
    // matches in each case, so it appears in the expected list just where the better candidate is
    // lacking. With "mixed mode, no logical drive" the serial matches, U2 differs from U1, and the
    // result is the physical drive followed by the remote volume.
    struct Case {
        const char* name;
        std::map<std::string, std::string> mode;
        bool physicalMatches, logicalMatches;
        std::vector<std::string> expected;
    } const cases[] = {
        {"HBA mode", {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}}, true, true, {Physical}},
        {"HBA mode, no drive", {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}}, false, true, {Remote}},
        {"mixed mode", {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_MIXED"}}, true, true,
         {Physical, Logical}},
        {"mixed mode, no logical drive", {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_MIXED"}}, true,
         false, {Physical, Remote}},
        {"HBA flag alone", {{"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"}}, true, true, {Physical}},
        {"HBA flag under RAID mode",
         {{"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"},
          {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_RAID"}},
         true, true, {Logical}},
        {"no mode attributes", {}, true, true, {Logical}},
        {"no mode, no logical drive", {}, true, false, {Remote}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own tree, as links and attributes would carry over. The drive model
        // set below has blanks around it that must be trimmed, while the four blanks inside it
        // belong to the text and must match the volume's.
        VolumeTree tree(true, c.mode);
        set(tree.physical, {{"ATTR_NAME_DRIVE_MODEL", " VEND    PROD  "},
                            {"ATTR_NAME_SERIAL_NUMBER", c.physicalMatches ? " SN1 " : "OTHER"}});
        set(tree.logical, {{"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", c.logicalMatches ? "U1" : "U2"}});
        set(tree.remote, {{"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "U1"}});
        // A directly attached drive that would match is not looked at
        // behind a controller.
        set(tree.direct, {{"ATTR_NAME_WWID", "U1"}});
        // The order counts as well as the content: in mixed mode the physical drive comes before
        // the logical drive.
        EXPECT_EQ(c.expected, tree.associate());
        // Each link is held both ways, once, also after a second run.
        EXPECT_EQ(c.expected, tree.associate());
        for (const auto& device : {tree.physical, tree.logical, tree.remote}) {
            // The count is 0 or 1 and becomes a yes or no. A linked device must list exactly one
            // storage volume, an unlinked one none, even after both runs.
            const bool linked = std::count(c.expected.begin(), c.expected.end(), device->getValueFor("ATTR_NAME_TYPE"));
            EXPECT_EQ(linked ? std::vector<std::string>{"ATTR_VALUE_TYPE_STORAGE_VOLUME"} : std::vector<std::string>{},
                      associatedTypes(device));
        }
    }
}

TEST(StorageVolumeAssociation, DrivesBehindAnAdapterByModelSerialOrWorldWideIdentifier)
{
    // An empty identifier or serial stands for a volume that does not report it. Model and serial
    // have to match together; the world wide identifier is enough alone, as in the third case,
    // where the serials agree, the models differ and W1 still links the drive.
    struct Case {
        const char* name;
        std::string volumeIdentifier, volumeSerial;
        std::map<std::string, std::string> drive;
        bool matches;
    } const cases[] = {
        {"trimmed model and serial", "", "SN1",
         {{"ATTR_NAME_DRIVE_MODEL", "VEND    PROD   "}, {"ATTR_NAME_SERIAL_NUMBER", "SN1 "}}, true},
        {"world wide identifier", "W1", "", {{"ATTR_NAME_WWID", "W1"}}, true},
        {"other model, same identifier", "W1", "SN1",
         {{"ATTR_NAME_DRIVE_MODEL", "OTHER"}, {"ATTR_NAME_SERIAL_NUMBER", "SN1"}, {"ATTR_NAME_WWID", "W1"}}, true},
        {"nothing to compare", "", "", {{"ATTR_NAME_DRIVE_MODEL", "VEND    PROD"}, {"ATTR_NAME_WWID", ""}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VolumeTree tree(false);
        // The volume made by the constructor carries identifier U1 and serial SN1, so it is
        // replaced by one with the case's values. It has to leave the system while tree.volume
        // still points at it; after the assignment below there would be no handle left to remove
        // it by.
        tree.system->clear(tree.volume);
        tree.volume = Common::shared_ptr<Core::Device>(
            new Schema::StorageVolume("vol", c.volumeIdentifier, "VEND    PROD", c.volumeSerial));
        tree.system->receive(tree.volume);
        set(tree.direct, c.drive);
        // A controller-side drive that would match is not looked at.
        set(tree.physical, {{"ATTR_NAME_WWID", c.volumeIdentifier}});
        // In the last case the model matches but the drive has no serial, and both identifiers are
        // empty. Two empty texts must not count as a match, so the list stays empty.
        EXPECT_EQ(c.matches ? std::vector<std::string>{Direct} : std::vector<std::string>{}, tree.associate());
    }
}

} // namespace
