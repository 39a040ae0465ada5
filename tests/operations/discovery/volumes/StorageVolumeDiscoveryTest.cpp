/*
 * Runs discovery against a simulated kernel and checks the volumes, extents and directly attached
 * drives that appear below one AHCI adapter. The fixture builds the machine and an adapter handle,
 * and plant() puts that handle into the global root cache, from which a pass started by
 * reenumerate() takes the adapter. One test runs whole passes and looks volumes up by node; the
 * other writes volume records into the per-device cache and calls the volume operation on an
 * adapter built by hand. Both rely on process-wide cache state, so the cache must be filled before
 * discovery runs.
 */
#include "operations/discovery/volumes/DiscoverStorageVolume.h"
#include "schema/controllers/HostBusAdapter.h"
#include "schema/volumes/StorageVolume.h"
#include "tests/support/rigs/DiscoveryMachine.h"
#include "simulator/kernel/FakeSysfs.h"
#include "simulator/scsi/VolumeMachine.h"
#include "tests/support/rigs/HandleBuilder.h"
#include "transport/cache/CommandCache.h"
#include "transport/handles/DeviceHandle.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace DiscoveryTest;
using TransportTest::handleWith;

const char* const VolumeType = "ATTR_VALUE_TYPE_STORAGE_VOLUME";
const char* const ExtentType = "ATTR_VALUE_TYPE_DISK_EXTENT";
const char* const DirectDriveType = "ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE";

// The AHCI adapter of the volume machine as the root's only other adapter.
class VolumesBehindAnAdapter : public ::testing::Test {
protected:
    VolumesBehindAnAdapter() : volumes(machine.sim.kernel())
    {
        // Field 3 carries the simulated root in front of the adapter's folder, whereas devices are
        // added to the fake kernel under the bare `adapterFolder`. Both must lead to the same
        // place, or the pass would look for volumes where none were planted.
        handle = handleWith({{0, "ABCD0303"}, {1, "ABCD0C03"}, {2, "010601"},
                             {3, machine.sim->root() + volumes.adapterFolder}, {5, "UNKNOWN"}, {11, "ahci"},
                             {15, "000000001F"}, {23, "DUMB_HBA"}});
    }
    void plant()
    {
        SetCommandCacheState(true);
        // The root cache is global and outlives a test, so whatever an earlier test left in the
        // list is removed before this handle goes in.
        g_modRootCacheState.otherAdapters.clear();
        g_modRootCacheState.otherAdapters.push_back(handle);
        g_modRootCacheState.filled = true;
    }
    Common::shared_ptr<Core::Device> adapter() const
    {
        const auto found = machine.all("ATTR_VALUE_TYPE_HBA");
        // An empty pointer stands for "no adapter found". The discovery test asserts on it before
        // it looks at any children, so a failed pass ends there.
        return found.empty() ? Common::shared_ptr<Core::Device>() : found.front();
    }
    std::map<std::string, Common::shared_ptr<Core::Device>> volumesByNode() const
    {
        // Keyed by device node, so the checks do not depend on discovery order. Two volumes with
        // the same node would share one entry, the later one winning, so the size counts distinct
        // nodes.
        std::map<std::string, Common::shared_ptr<Core::Device>> found;
        for (const auto& volume : DiscoveryMachine::children(adapter(), VolumeType))
            found[volume->getValueFor("ATTR_NAME_DRIVE_ACCESS_NAME")] = volume;
        return found;
    }

    // Must stay declared before `volumes`: members are built in declaration order, and the
    // constructor of `volumes` takes this machine's kernel.
    DiscoveryMachine machine;
    Sim::VolumeMachine volumes;
    std::string handle;
};

TEST_F(VolumesBehindAnAdapter, VolumesExtentsAndDrivesOfAGenericAdapter)
{
    // A disk mounted as a whole.
    Sim::Kernel& k = machine.sim.kernel();
    const std::string host = volumes.adapterFolder + "/ata1/host0";
    Sim::addBlockDevice(k, Sim::addScsiDevice(k, host, "0:0:4:0", "0"), {"sdg", "640", "0", "ACME", "Whole", ""});
    // Later expectations rest on these three lines: sda1 appears twice to give one extent two
    // mount points, sdg appears without a partition number to be mounted whole, and sdf is left
    // out.
    k.addFile("/etc/mtab", "/dev/sda1 / ext4 rw 0 0\n/dev/sda1 /also ext4 rw 0 0\n/dev/sdg /mnt ext4 rw 0 0\n");
    plant();
    EXPECT_EQ(nullptr, firstFailure(machine.reenumerate()));
    ASSERT_TRUE(adapter());

    auto found = volumesByNode();
    // Stops the test on a wrong count, before the lookups with at(), which throw for a missing
    // node.
    ASSERT_EQ(3u, found.size());
    const auto& sda = found.at("/dev/sda");
    EXPECT_EQ("ATTR_VALUE_VOLUME_BUS_TYPE_SCSI", sda->getValueFor("ATTR_NAME_VOLUME_BUS_TYPE"));
    EXPECT_EQ("ATTR_VALUE_VOLUME_IN_USE_TRUE", sda->getValueFor("ATTR_NAME_VOLUME_IN_USE"));
    // The volume's model keeps the vendor in front, padded to eight characters: "ATA" and five
    // spaces, then "Disk One". The drive made from the same disk shows only "Disk One".
    EXPECT_EQ("ATA     Disk One", sda->getValueFor("ATTR_NAME_VOLUME_MODEL"));
    EXPECT_EQ("SN-A", sda->getValueFor("ATTR_NAME_VOLUME_SERIAL_NUMBER"));
    EXPECT_EQ("1000", sda->getValueFor("ATTR_NAME_USEABLE_BLOCKS"));
    const auto& sdf = found.at("/dev/sdf");
    EXPECT_EQ("ATTR_VALUE_VOLUME_BUS_TYPE_OTHER", sdf->getValueFor("ATTR_NAME_VOLUME_BUS_TYPE"));
    // Its node does not open: the mount table, which lists none of it, says
    // it is not in use.
    EXPECT_EQ("ATTR_VALUE_VOLUME_IN_USE_FALSE", sdf->getValueFor("ATTR_NAME_VOLUME_IN_USE"));
    EXPECT_EQ("UID-F", sdf->getValueFor("ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER"));

    // Extents: the mounted partition with both mount points and the swap
    // partition; the unmounted third partition is none.
    const auto extents = DiscoveryMachine::children(sda, ExtentType);
    ASSERT_EQ(2u, extents.size());
    EXPECT_EQ("1", extents[0]->getValueFor("ATTR_NAME_DISK_EXTENT_NUMBER"));
    // Two mount table lines for one partition make one extent, not two; the mount points are
    // joined with a comma in table order.
    EXPECT_EQ("/,/also", extents[0]->getValueFor("ATTR_NAME_DISK_EXTENT_MOUNT_POINT"));
    EXPECT_EQ("2048", extents[0]->getValueFor("ATTR_NAME_DISK_EXTENT_OFFSET"));
    EXPECT_EQ("500", extents[0]->getValueFor("ATTR_NAME_DISK_EXTENT_SIZE"));
    EXPECT_EQ("swap", extents[1]->getValueFor("ATTR_NAME_DISK_EXTENT_MOUNT_POINT"));
    const auto whole = DiscoveryMachine::children(found.at("/dev/sdg"), ExtentType);
    ASSERT_EQ(1u, whole.size());
    // A disk mounted without partitions gives a single extent numbered 0 that starts at 0 and
    // spans the whole disk: 640, the size passed to addBlockDevice above.
    EXPECT_EQ("0", whole[0]->getValueFor("ATTR_NAME_DISK_EXTENT_NUMBER"));
    EXPECT_EQ("0", whole[0]->getValueFor("ATTR_NAME_DISK_EXTENT_OFFSET"));
    EXPECT_EQ("640", whole[0]->getValueFor("ATTR_NAME_DISK_EXTENT_SIZE"));

    // The ATA disk's drive; the volume of unknown transport and the one
    // without a node make none.
    const auto drives = DiscoveryMachine::children(adapter(), DirectDriveType);
    ASSERT_EQ(1u, drives.size());
    EXPECT_EQ("Disk One", drives[0]->getValueFor("ATTR_NAME_DRIVE_MODEL"));
    EXPECT_EQ("SN-A", drives[0]->getValueFor("ATTR_NAME_SERIAL_NUMBER"));
    EXPECT_EQ("ATTR_VALUE_INTERFACE_SATA", drives[0]->getValueFor("ATTR_NAME_INTERFACE"));

    // A second pass keeps the same children.
    const Core::Device* first = sda.get();
    machine.reenumerate();
    found = volumesByNode();
    EXPECT_EQ(3u, found.size());
    EXPECT_EQ(first, found.at("/dev/sda").get());
    EXPECT_EQ(2u, DiscoveryMachine::children(found.at("/dev/sda"), ExtentType).size());
    EXPECT_EQ(1u, DiscoveryMachine::children(adapter(), DirectDriveType).size());
}

// Volume records as the device layer would list them, planted in the
// adapter's cache entry.
TEST_F(VolumesBehindAnAdapter, BusWordsInUseWordsAndIdentityKeys)
{
    struct Case {
        std::string bus, inUse, identifier, serial;
        // The words are matched with regard to case: "RAID" gives the RAID type but "raid" gives
        // OTHER, and "YES" means in use while "yes" does not.
        const char* busType;
        const char* inUseValue;
        // The key comes from the identifier if there is one, else from the trimmed serial number,
        // so " S3 " gives "VSN_S3". With neither, it starts with "CHK_", and the test leaves the
        // rest of that key open.
        std::string key; // expected identity key prefix
    } const cases[] = {
        {"SCSIPT", "YES", "ID-1", "", "ATTR_VALUE_VOLUME_BUS_TYPE_SCSI", "ATTR_VALUE_VOLUME_IN_USE_TRUE", "ID-1"},
        {"raid", "NO", "ID-2", "", "ATTR_VALUE_VOLUME_BUS_TYPE_OTHER", "ATTR_VALUE_VOLUME_IN_USE_FALSE", "ID-2"},
        // Use that cannot be read is not said to be none.
        {"RAID", "UNKNOWN", "", " S3 ", "ATTR_VALUE_VOLUME_BUS_TYPE_RAID", "ATTR_VALUE_VOLUME_IN_USE_UNKNOWN", "VSN_S3"},
        {"ATA", "YES", "", "", "ATTR_VALUE_VOLUME_BUS_TYPE_ATA", "ATTR_VALUE_VOLUME_IN_USE_TRUE", "CHK_"},
        {"NVME", "yes", "ID-5", "", "ATTR_VALUE_VOLUME_BUS_TYPE_NVME", "ATTR_VALUE_VOLUME_IN_USE_FALSE", "ID-5"},
    };
    std::string records;
    Common::list<std::string> planted;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The index makes each node unique, /dev/v0 to /dev/v4. The results are later matched to
        // the cases by position, so the operation has to keep the order of the records.
        planted.push_back(handleWith({{6, c.serial}, {16, "/dev/v" + std::to_string(i)}, {18, c.identifier},
                                      {22, c.bus}, {25, "MODEL"}, {26, c.inUse}}));
    }
    Common::shared_ptr<Core::Device> adapterDevice(new Schema::HostBusAdapter(handle));
    _CACHE_STATE entry;
    entry.enabled = true;
    entry.storageVolumesFilled = true;
    entry.storageVolumes = planted;
    SetCommandCacheState(true);
    // Stored under the key of the very handle the adapter was built from; under another key the
    // operation would not find these records.
    g_cacheStateMap[Core::SysMod::getDeviceUniqueKey(handle)] = entry;
    Operations::DiscoverStorageVolume operation;
    EXPECT_TRUE(operation.visit(dynamic_cast<Schema::HostBusAdapter&>(*adapterDevice)));
    // Were the second run to add its volumes again, the count asserted below would be ten instead
    // of five.
    operation.visit(dynamic_cast<Schema::HostBusAdapter&>(*adapterDevice)); // a second run adds nothing
    // Cleared before the assertions, since a failing ASSERT leaves the test at once and would hand
    // the planted entry on to later tests.
    g_cacheStateMap.clear();

    const auto made = DiscoveryMachine::children(adapterDevice, VolumeType);
    ASSERT_EQ(std::size(cases), made.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(c.busType, made[i]->getValueFor("ATTR_NAME_VOLUME_BUS_TYPE"));
        EXPECT_EQ(c.inUseValue, made[i]->getValueFor("ATTR_NAME_VOLUME_IN_USE"));
        // rfind with position 0 can match only at the very start, so this is a prefix test: 0 when
        // the key begins as expected, npos otherwise.
        EXPECT_EQ(0u, dynamic_cast<Schema::StorageVolume&>(*made[i]).uniqueIdentifier().rfind(c.key, 0));
        // The published identifier stays as the record gave it, so it is empty in the cases whose
        // key falls back to the serial number or to "CHK_".
        EXPECT_EQ(c.identifier, made[i]->getValueFor("ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER"));
    }
}

} // namespace
