// Logical drives of framework-family controllers built from their framework
// devices: members from the node's attributes, data drives linked by unique
// id, boot-volume claims and the operating-system view from storage volumes.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "schema/logical/Array.h"
#include "schema/volumes/DiskExtent.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/volumes/StorageVolume.h"
#include "tests/RaidModel/Implementation/Qor/FrameworkTree.h"
#include "tests/RaidModel/Implementation/Qor/QorSystemFixture.h"

#include <functional>
#include <memory>

namespace {

using namespace FrameworkTree;
using AdapterPtr = std::unique_ptr<QorAdapter, TreeDeleter>;
using DrivePtr = std::unique_ptr<QorBasicLogicalDrive>;
// Passed to the constructor as the starting RAID level. It survives when the attributes name no
// level or an unknown one, which lets a test tell "left alone" from "set".
constexpr EnumRaidLevel UnsetLevel = static_cast<EnumRaidLevel>(0x7FFFFFFF);

DevicePtr arrayDevice()
{
    return DevicePtr(new Schema::Array(0, {}, {}, {}, {}, {}, {}, {}, Schema::Array::DEDICATED_SPARES, false));
}

// The device comes back without a parent; build puts it below the array when it sees that.
DevicePtr logicalDevice(unsigned short number, const Attributes& attributes)
{
    return with(DevicePtr(new Schema::LogicalDrive(number, "tree:l" + std::to_string(number))), attributes);
}

// Tests prepare devices and associations first, then call build, whose constructor call fills the
// members from them. The logical drive is not added to the adapter but belongs to the test, so
// several can be built against one controller and show what an earlier one changed there.
class QorBasicLogicalDriveFrameworkTest : public QorSystemTest {
protected:
    DevicePtr controllerDevice = controller();
    DevicePtr array = arrayDevice();
    AdapterPtr adapter;

    void SetUp() override
    {
        QorSystemTest::SetUp();
        controllerDevice->receive(array);
    }
    // The controller object with its hard drives built; the drive devices
    // carry the unique ids given.
    void withDrives(const std::vector<std::string>& ids)
    {
        unsigned short number = 0;
        for (const std::string& id : ids)
            controllerDevice->receive(drive(number++, {{"ATTR_NAME_UNIQUE_ID", id}}));
        adapter.reset(new QorAdapter(controllerDevice, nullptr, 0));
        Ret ret;
        adapter->buildChildrenForBrisnelController(controllerDevice, ret, QorAdapter::OBJECT_TYPE_PHYSICAL_DRIVE);
    }
    // The position is the index handed to the constructor and is separate from the number held by
    // the device.
    DrivePtr build(const DevicePtr& device, unsigned long position = 0)
    {
        if (!adapter)
            withDrives({});
        // A device that already has a parent keeps its place in the tree. One without is put below
        // the array, whose associations supply the data drives.
        if (!device->pParent())
            array->receive(device);
        return DrivePtr(new QorBasicLogicalDrive(device, nullptr, adapter.get(), position, UnsetLevel, 0,
                                                 LD_STATE_OPTIMAL));
    }
};

TEST_F(QorBasicLogicalDriveFrameworkTest, MembersFromAttributesCaseByCase)
{
    struct Case {
        const char* what;
        Attributes attributes;
        std::function<void(const QorBasicLogicalDrive&)> check;
    };
    const std::string longName(40, 'n');
    // Each case is independent: its attributes go on a new device and its check sees one freshly
    // built drive. The last check captures longName by reference, so the string has to outlive the
    // table.
    const std::vector<Case> cases = {
        {"nothing but the schema's number: the defaults",
         {},
         [](const QorBasicLogicalDrive& d) {
             // With no RAID attribute the level passed to the constructor remains, and so does the
             // optimal state.
             EXPECT_EQ(UnsetLevel, d.raidLevel);
             EXPECT_EQ(0u, d.dataSpace);
             EXPECT_EQ(1, d.stripeSize);
             EXPECT_EQ(1, d.fullStripeSize);
             EXPECT_EQ(LD_STATE_OPTIMAL, d.state);
             EXPECT_EQ("", d.brisnelLDStatus);
             EXPECT_EQ("Not Applicable", d.heads);
             EXPECT_EQ("Not Applicable", d.logicalDeviceAccelerationMethod);
             EXPECT_FALSE(d.caching);
             EXPECT_EQ("NA", d.driveLetter);
             EXPECT_EQ("Not Applicable", d.mountPoints);
             EXPECT_EQ(BOOT_NONE, d.bootType);
             EXPECT_STREQ("", d.getLogicalName());
         }},
        {"2,000,000 blocks of 512 bytes are 976 whole MiB",
         {{"ATTR_NAME_USEABLE_BLOCKS", "2000000"}, {"ATTR_NAME_BLOCK_SIZE", "512"}},
         [](const QorBasicLogicalDrive& d) {
             // 2,000,000 * 512 = 1,024,000,000 bytes, or about 976.6 MiB. The fraction is dropped
             // and the result is held in 512-byte sectors: 976 * 2048 = 1,998,848.
             EXPECT_EQ(1998848u, d.dataSpace);
             EXPECT_EQ(512u, d.blockSize);
         }},
        {"blocks without a block size give nothing",
         {{"ATTR_NAME_USEABLE_BLOCKS", "2000000"}},
         [](const QorBasicLogicalDrive& d) {
             // A missing block size counts as 0 rather than as an assumed 512, so the size comes
             // out as 0 too.
             EXPECT_EQ(0u, d.dataSpace);
             EXPECT_EQ(0u, d.blockSize);
         }},
        {"stripe 512 blocks is 256 KiB, RAID 6 takes half the full stripe",
         {{"ATTR_NAME_STRIPE_SIZE", "512"}, {"ATTR_NAME_RAID", "ATTR_VALUE_RAID_6"},
          {"ATTR_NAME_STRIPE_SIZE_FULL_VOLUME", "3000"}},
         [](const QorBasicLogicalDrive& d) {
             // The stripe is halved to turn blocks into KiB, 512 / 2 = 256, even though no block
             // size is given here.
             EXPECT_EQ(256, d.stripeSize);
             EXPECT_EQ(RAID_6, d.raidLevel);
             // For RAID 6 the full stripe comes from the full-volume attribute, 3000 / 2 = 1500,
             // and not from the 256 KiB stripe.
             EXPECT_EQ(1500, d.fullStripeSize);
         }},
        {"an odd stripe rounds down, RAID 5 doubles it",
         {{"ATTR_NAME_STRIPE_SIZE", "129"}, {"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"},
          {"ATTR_NAME_STRIPE_SIZE_FULL_VOLUME", "9999"}},
         [](const QorBasicLogicalDrive& d) {
             // 129 / 2 is 64 in whole numbers. The doubling for RAID 5 works on that rounded
             // value, giving 128 and not 129, and the 9999 of the full-volume attribute plays no
             // part.
             EXPECT_EQ(64, d.stripeSize);
             EXPECT_EQ(128, d.fullStripeSize);
         }},
        {"triple mirror, RAID 61 and RAID 1E",
         {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_1ZDQ"}},
         [](const QorBasicLogicalDrive& d) { EXPECT_EQ(20, static_cast<int>(d.raidLevel)); }},
        {"RAID 61", {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_61"}},
         [](const QorBasicLogicalDrive& d) { EXPECT_EQ(23, static_cast<int>(d.raidLevel)); }},
        {"RAID 1E is level 2", {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_1E"}},
         [](const QorBasicLogicalDrive& d) { EXPECT_EQ(2, static_cast<int>(d.raidLevel)); }},
        {"an unknown level stays unset", {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_7"}},
         [](const QorBasicLogicalDrive& d) { EXPECT_EQ(UnsetLevel, d.raidLevel); }},
        {"an unknown status is 20 with its display text",
         {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_DEGRADED"}},
         [](const QorBasicLogicalDrive& d) {
             // The state is compared as a plain number, while the text shows that the original
             // status is still kept for display.
             EXPECT_EQ(20, static_cast<int>(d.state));
             EXPECT_EQ("Degraded", d.brisnelLDStatus);
         }},
        {"expanding and failed",
         {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_EXPANDING"}},
         [](const QorBasicLogicalDrive& d) { EXPECT_EQ(LD_STATE_RECONFIGURING, d.state); }},
        {"failed", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}},
         [](const QorBasicLogicalDrive& d) { EXPECT_EQ(LD_STATE_FAILED, d.state); }},
        {"texts, accelerator and caching",
         {{"ATTR_NAME_HEADS", "255"}, {"ATTR_NAME_BACKUP_TIMESTAMP", "2026-01-01"},
          {"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "600508B1"},
          {"ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS"},
          {"ATTR_NAME_ARRAY_ACCELERATOR", "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED"}},
         [](const QorBasicLogicalDrive& d) {
             EXPECT_EQ("255", d.heads);
             EXPECT_EQ("2026-01-01", d.backupCreationTimeStamp);
             EXPECT_EQ("600508B1", d.volumeUniqueID);
             EXPECT_EQ("SSD Lintra", d.logicalDeviceAccelerationMethod);
             EXPECT_TRUE(d.caching);
         }},
        {"a name longer than the field is cut to 31 characters",
         {{"ATTR_NAME_LOGICAL_DRIVE_NAME", longName}},
         [&](const QorBasicLogicalDrive& d) { EXPECT_EQ(longName.substr(0, 31), d.getLogicalName()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The devices of earlier cases stay below the array after their drives are gone, so every
        // pass uses a new device instead of changing an old one.
        DrivePtr drive = build(logicalDevice(0, c.attributes));
        c.check(*drive);
    }
}

TEST_F(QorBasicLogicalDriveFrameworkTest, NumberFromTheAttributeNotThePosition)
{
    // Number 7 and position 2 differ on purpose: with equal values the test could not tell which
    // of them reached the address.
    DrivePtr drive = build(logicalDevice(7, {}), 2);
    EXPECT_EQ(7u, drive->getAddr().getLogicalDriveID());
}

// Three associated devices, one without a hard drive object: two drives
// linked, the full stripe of RAID 0 counts all three.
TEST_F(QorBasicLogicalDriveFrameworkTest, DataDrivesByUniqueId)
{
    withDrives({"U1", "U2", "U3"});
    auto* first = static_cast<QorHardDrive*>(adapter->getHardDrive(0));
    auto* third = static_cast<QorHardDrive*>(adapter->getHardDrive(2));
    ASSERT_NE(nullptr, third);
    // Linking goes by id, so with equal ids either association would match both drives and the
    // expected list would prove nothing.
    ASSERT_NE(first->getUniqueId(), third->getUniqueId());
    DevicePtr stranger = drive(9, {{"ATTR_NAME_UNIQUE_ID", "U9"}});
    // The association sits on the array, not on the logical drive; the drive reaches it through
    // its parent. The stranger never joined the controller, so it has no object to link.
    associate(array, "ASSOCIATION_DATA_DRIVE", {first->getDevicePtr(), stranger, third->getDevicePtr()});
    DrivePtr d = build(logicalDevice(0, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"}, {"ATTR_NAME_STRIPE_SIZE", "512"},
                                         {"ATTR_NAME_STRIPE_SIZE_FULL_VOLUME", "1"}}));
    EXPECT_EQ((std::vector<HardDrive*>{first, third}), d->getHardDriveVector());
    // For RAID 0 the stripe of 256 KiB is multiplied by the three associated devices, giving 768.
    // The full-volume attribute of 1 is not used.
    EXPECT_EQ(256 * 3, d->fullStripeSize);
}

TEST_F(QorBasicLogicalDriveFrameworkTest, BootClaimsReplaceTheControllersTexts)
{
    withDrives({});
    // Until a drive claims them, these texts are compared with the volume's unique identifier.
    // "None" is an ordinary value here and can be matched like any other.
    adapter->setPrimaryBootVolume("None");
    adapter->setSecondaryBootVolume("SECOND");
    DrivePtr none = build(logicalDevice(1, {{"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "None"}}));
    EXPECT_EQ(BOOT_PRIMARY, none->bootType) << "the text compared is the controller's, whatever it holds";
    // The drive above has claimed the primary text and so overwritten it, which is why it is set
    // again before the next drive is built.
    adapter->setPrimaryBootVolume("FIRST");
    DrivePtr first = build(logicalDevice(0, {{"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "FIRST"}}));
    // The build order matters: this drive takes the secondary claim and the text becomes "Logical
    // device 3". The next drive, with the same identifier, then finds nothing equal to it.
    DrivePtr second = build(logicalDevice(3, {{"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "SECOND"}}));
    DrivePtr other = build(logicalDevice(4, {{"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "SECOND"}}));
    EXPECT_EQ(BOOT_PRIMARY, first->bootType);
    EXPECT_EQ(BOOT_SECONDARY, second->bootType);
    EXPECT_EQ(BOOT_NONE, other->bootType) << "a claimed text holds no identifier";
    EXPECT_EQ("Logical device 0", adapter->getPrimaryBootVolume());
    EXPECT_EQ("Logical device 3", adapter->getSecondaryBootVolume());
}

TEST_F(QorBasicLogicalDriveFrameworkTest, OperatingSystemViewFromTheMatchingVolume)
{
    withDrives({});
    DevicePtr volume(new Schema::StorageVolume("tree:v0", "VOL0", "M", "S"));
    with(volume, {{"ATTR_NAME_UNIQUE_ID", "V0"}, {"ATTR_NAME_DRIVE_ACCESS_NAME", "/dev/sda"}});
    // The extent's length is in 512-byte sectors: 1,048,576 * 512 bytes is the 512 MB shown in the
    // mount text.
    volume->receive(DevicePtr(new Schema::DiskExtent(1, 0, 1048576, "/boot")));
    // An extent with an empty mount point is still listed, with "Offline" in place of the path;
    // its 4096 sectors give 2 MB.
    DevicePtr unmounted(new Schema::DiskExtent(2, 0, 4096, ""));
    volume->receive(unmounted);
    // A second volume on the same controller shows that the view follows the association and does
    // not take whichever volume is there.
    DevicePtr elsewhere(new Schema::StorageVolume("tree:v1", "VOL1", "M", "S"));
    with(elsewhere, {{"ATTR_NAME_UNIQUE_ID", "V1"}, {"ATTR_NAME_DRIVE_ACCESS_NAME", "/dev/sdb"}});
    controllerDevice->receive(volume);
    controllerDevice->receive(elsewhere);

    DevicePtr presented = logicalDevice(0, {});
    // The association has to be in place before build, since the constructor gathers the volume's
    // access name and extents.
    associate(presented, "ASSOCIATION_STORAGE_VOLUME_DEVICE", {volume});
    DrivePtr d = build(presented);
    EXPECT_EQ("/dev/sda", d->driveLetter);
    // The extents are appended in the order they were received, and each entry ends in a space, so
    // the full text does as well.
    EXPECT_EQ("/boot 512 MB  Partition Number 1 Offline 2 MB  Partition Number 2 ", d->mountPoints);
    EXPECT_EQ(LD_PARTITIONED, d->hasPartition);
    EXPECT_TRUE(d->OSPartition);

    // Without an association the defaults remain, although both volumes still hang below the
    // controller.
    DrivePtr alone = build(logicalDevice(1, {}));
    EXPECT_EQ("NA", alone->driveLetter);
    EXPECT_EQ("Not Applicable", alone->mountPoints);
}

} // namespace
