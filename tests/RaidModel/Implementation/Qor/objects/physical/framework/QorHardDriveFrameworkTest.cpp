// Hard drives of framework-family controllers built from their framework
// devices, and the children a controller builds from its framework tree.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorSASConnector.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/objects/physical/SASConnector.h"
#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"
#include "tests/RaidModel/Implementation/Qor/FrameworkTree.h"
#include "tests/RaidModel/Implementation/Qor/QorSystemFixture.h"
#include "tests/support/scripted/ScsiOperationDevice.h"

#include <functional>
#include <memory>
#include <set>

namespace {

using namespace FrameworkTree;
using AdapterPtr = std::unique_ptr<QorAdapter, TreeDeleter>;

// Assembles trees of scripted framework devices, lets a controller object build its children from
// them and checks the drives, connectors, channels, enclosures and logical drives that result.
// Most tests go through build(), which creates the adapter over the controller device and runs one
// child-building call; the tests for logical drives and for single kinds make that call
// themselves. The tests complete the tree, with PHYs, ports and associations attached, before they
// build from it. driveCount() and driveAt() then reach the drives by index.
constexpr const char* Rate15 = "ATTR_VALUE_NEGOTIATED_LINK_RATE_1_5_GBPS";
constexpr const char* Rate30 = "ATTR_VALUE_NEGOTIATED_LINK_RATE_3_0_GBPS";
constexpr const char* Rate60 = "ATTR_VALUE_NEGOTIATED_LINK_RATE_6_0_GBPS";
constexpr const char* RateUnknown = "ATTR_VALUE_NEGOTIATED_LINK_RATE_UNKNOWN";

class QorHardDriveFrameworkTest : public QorSystemTest {
protected:
    // A controller object over `device` with its whole subtree built.
    AdapterPtr build(const DevicePtr& device,
                                      QorAdapter::EnumObjectTypeforBrisnel kind = QorAdapter::OBJECT_TYPE_ALL)
    {
        AdapterPtr adapter(new QorAdapter(device, nullptr, 0));
        // The result starts at -77 as a marker: finding it unchanged afterwards shows that the
        // build reported nothing, neither an error nor a success code of its own.
        Ret ret(-77);
        adapter->buildChildrenForBrisnelController(device, ret, kind);
        EXPECT_EQ(-77, ret.ReturnCode);
        return adapter;
    }
    static unsigned long driveCount(const QorAdapter& adapter)
    {
        // Indexes are tried from 0 until a null pointer marks the end, so the count relies on the
        // drives being numbered without gaps.
        unsigned long count = 0;
        while (adapter.getHardDrive(count) != nullptr)
            ++count;
        return count;
    }
    static QorHardDrive* driveAt(QorAdapter& adapter, unsigned long index)
    {
        // A null pointer comes back both past the last drive and for a drive that is not a
        // QorHardDrive.
        return dynamic_cast<QorHardDrive*>(adapter.getHardDrive(index));
    }
};

// Attributes and PHY children in, drive fields out.
TEST_F(QorHardDriveFrameworkTest, DriveFieldsFromAttributesCaseByCase)
{
    // One drive per case: the attributes go onto its device, each PHY becomes a child with a
    // number and a link rate, and check reads the built drive. An empty rate is used for the PHY
    // that is not attached.
    struct Case {
        const char* what;
        Attributes attributes;
        std::vector<std::pair<unsigned short, std::string>> phys;
        std::function<void(QorHardDrive&)> check;
    };
    const Case cases[] = {
        {"no drive type", {{"-", "-"}}, {},
         [](QorHardDrive& d) {
             // State 0 is a ready drive: without type and status it still counts as ready, and the
             // texts take their fallbacks, "NA" for the firmware and "0" for the FRU number. Boot
             // type 3 means no boot slot.
             EXPECT_EQ(0, d.getState());
             EXPECT_EQ("", d.brisnelHDStatus);
             EXPECT_STREQ("NA", d.getFirmwareLevel());
             EXPECT_STREQ("0", d.getFruNumber());
             EXPECT_EQ(3, static_cast<int>(d.bootType));
             EXPECT_EQ("Not Applicable", d.rotationalSpeed);
             EXPECT_EQ(1u, d.getScsiDeviceType());
             EXPECT_EQ(QorHardDrive::NoDiskSet, d.getDisksetID());
             // A ready drive without a block count gets a free chunk of length 0.
             ASSERT_EQ(1u, d.getChunkVector().size());
             EXPECT_EQ(0u, d.getChunkVector()[0]->getNumSector());
             EXPECT_EQ(CHUNK_TYPE_UNASSIGNED_FREE, d.getChunkVector()[0]->getChunkType());
         }},
        {"data drive without status", {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA"}}, {},
         [](QorHardDrive& d) {
             // A data drive with no status at all is expected in state 20, not in state 1 like the
             // same drive with status OK below.
             EXPECT_EQ(20, d.getState());
             EXPECT_EQ(0, d.getDriveConfigType());
         }},
        {"data drive ok", {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}}, {},
         [](QorHardDrive& d) {
             EXPECT_EQ(1, d.getState());
             EXPECT_EQ("Ok", d.brisnelHDStatus);
             // A data drive gets no free chunk, unlike the ready drive above.
             EXPECT_TRUE(d.getChunkVector().empty());
         }},
        {"spare erasing",
         {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_SPARE"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"}},
         {},
         [](QorHardDrive& d) {
             // The erase decides the state while the spare role still decides the configuration
             // type, so neither value can be derived from the other.
             EXPECT_EQ(13, d.getState());
             EXPECT_EQ(5, d.getDriveConfigType());
             EXPECT_TRUE(d.taskInProgress);
             EXPECT_EQ("Erase In Progress", d.brisnelHDStatus);
         }},
        {"pending hba mode",
         {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}},
         {},
         [](QorHardDrive& d) {
             // A drive on its way to HBA mode keeps the ready state 0; the pending switch shows in
             // configuration type 4 and in the flag.
             EXPECT_EQ(0, d.getState());
             EXPECT_EQ(4, d.getDriveConfigType());
             EXPECT_TRUE(d.bDriveInTransitToHBAMode);
         }},
        {"4K native", {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_4KN"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}, {},
         [](QorHardDrive& d) {
             EXPECT_EQ(2, d.getState());
             EXPECT_EQ(20, d.getDriveConfigType());
         }},
        {"unknown bay and identity",
         {{"ATTR_NAME_BAY", "ATTR_VALUE_BAY_UNKNOWN"}, {"ATTR_NAME_DEVICE_NUMBER", "9"}, {"ATTR_NAME_PORT", "1I"},
          {"ATTR_NAME_SERIAL_NUMBER", "S3Z1"}, {"ATTR_NAME_DRIVE_MODEL", "VENDOR01MODEL 12"},
          {"ATTR_NAME_WWID", "5000C500A1B2C3D4"}, {"ATTR_NAME_BLOCK_SIZE", "4096"},
          {"ATTR_NAME_MARKETING_BLOCKS", "1953525168"}, {"ATTR_NAME_FIRMWARE_REVISION", "HPD4"},
          {"ATTR_NAME_UNIQUE_ID", "5000C500A1B2C3D4"}, {"ATTR_NAME_TOTAL_BLOCKS", "1953525000"}},
         {},
         [](QorHardDrive& d) {
             // An unknown bay becomes slot 255, while a numeric bay such as 7 is taken as it is.
             EXPECT_EQ(255u, d.getSlotID());
             EXPECT_EQ(9u, d.getAddr().getDeviceID());
             EXPECT_EQ(9u, d.getScsiID());
             EXPECT_EQ(0u, d.getAddr().getChannelID());
             EXPECT_STREQ("1I", d.getConnectorName());
             EXPECT_STREQ("S3Z1", d.getSerialNumber());
             // The model text is split after eight characters: "VENDOR01MODEL 12" gives vendor
             // "VENDOR01" and model "MODEL 12".
             EXPECT_STREQ("VENDOR01", d.getVendor());
             EXPECT_STREQ("MODEL 12", d.getModel());
             EXPECT_STREQ("5000C500A1B2C3D4", d.getWwn());
             EXPECT_EQ(4096u, d.blockSize);
             // Two block counts are kept apart: the size comes from the marketing blocks,
             // 1953525168, and the usable blocks below from the total, 1953525000.
             EXPECT_EQ(1953525168u, d.getSize());
             EXPECT_STREQ("HPD4", d.getFirmwareLevel());
             EXPECT_EQ(d.getDevicePtr()->getValueFor("ATTR_NAME_UNIQUE_ID"), d.getUniqueId());
             EXPECT_EQ(1953525000u, d.numOfUsableBlocks);
         }},
        {"bay number", {{"ATTR_NAME_BAY", "7"}}, {}, [](QorHardDrive& d) { EXPECT_EQ(7u, d.getSlotID()); }},
        {"ready drive with blocks",
         {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
          {"ATTR_NAME_TOTAL_BLOCKS", "1000"}},
         {},
         [](QorHardDrive& d) {
             EXPECT_EQ(0, d.getState());
             EXPECT_EQ(2, d.getDriveConfigType());
             ASSERT_EQ(1u, d.getChunkVector().size());
             EXPECT_EQ(1000u, d.getChunkVector()[0]->getNumSector());
             EXPECT_EQ(0u, d.getChunkVector()[0]->getStartSector());
         }},
        {"short model is all vendor", {{"ATTR_NAME_DRIVE_MODEL", "ACME"}}, {},
         [](QorHardDrive& d) {
             // "ACME" is shorter than the eight characters of the vendor part, so nothing is left
             // for the model.
             EXPECT_STREQ("ACME", d.getVendor());
             EXPECT_STREQ("", d.getModel());
         }},
        {"long texts are cut to their fields",
         {{"ATTR_NAME_DRIVE_MODEL", "VENDOR01" + std::string(60, 'M')}, {"ATTR_NAME_WWID", std::string(40, 'A')},
          {"ATTR_NAME_FIRMWARE_REVISION", std::string(50, 'F')}},
         {},
         [](QorHardDrive& d) {
             // The vendor takes the first eight characters and the 60 that follow are cut to 32;
             // the WWN is cut from 40 to 16 and the firmware level from 50 to 32.
             EXPECT_EQ(std::string(32, 'M'), d.getModel());
             EXPECT_EQ(std::string(16, 'A'), d.getWwn());
             EXPECT_EQ(std::string(32, 'F'), d.getFirmwareLevel());
         }},
        {"sas, both phys known", {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"}}, {{0, Rate60}, {1, Rate30}},
         [](QorHardDrive& d) {
             EXPECT_EQ(4, d.getInterfaceType());
             // With a known rate on both PHYs neither is picked and the speed stays unset, here
             // with 6.0 on one and 3.0 on the other.
             EXPECT_EQ(SPEED_UNSET, d.getNegotiatedSpeed());
         }},
        {"sas, phy 1 not attached", {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"}}, {{0, Rate60}, {1, ""}},
         [](QorHardDrive& d) { EXPECT_EQ(SPEED_UNSET, d.getNegotiatedSpeed()); }},
        {"sas, phy 0 unknown", {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS_SSD"}}, {{0, RateUnknown}, {1, Rate60}},
         [](QorHardDrive& d) {
             // PHY 0 has no known rate, so PHY 1 supplies the speed: 6.0 Gbps on this SAS drive is
             // expected as 402. On the SATA drives below, 3.0 becomes 301 and 1.5 becomes 300.
             EXPECT_EQ(402, d.getNegotiatedSpeed());
             EXPECT_EQ(7, d.getInterfaceType());
             EXPECT_TRUE(d.nonSpinning);
         }},
        {"sata, phy 0 only", {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA"}}, {{0, Rate30}},
         [](QorHardDrive& d) { EXPECT_EQ(301, d.getNegotiatedSpeed()); }},
        {"sata ssd, phy 1 only", {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA_SSD"}}, {{1, Rate15}},
         [](QorHardDrive& d) {
             EXPECT_EQ(300, d.getNegotiatedSpeed());
             EXPECT_TRUE(d.nonSpinning);
         }},
        {"both phys unknown", {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"}}, {{0, RateUnknown}, {1, RateUnknown}},
         [](QorHardDrive& d) { EXPECT_EQ(2147483647, d.getNegotiatedSpeed()); }},
        {"ssd texts",
         {{"ATTR_NAME_EXINFO_SSD_UTILIZATION", "2.5"}, {"ATTR_NAME_ROTATIONAL_SPEED", "ATTR_VALUE_ROTATIONAL_SPEED_SSD"},
          {"ATTR_NAME_CURRENT_TEMPERATURE", "35"}, {"ATTR_NAME_EXINFO_POWER_ON_HOURS", "812"},
          {"ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT", "3650"},
          {"ATTR_NAME_DRIVE_AUTHENTICATION_STATUS", "ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_NOT_APPLICABLE_OK"},
          {"ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT", "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE"},
          {"ATTR_NAME_NCQ_ENABLED", "ATTR_VALUE_NCQ_ENABLED_TRUE"}, {"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_MIXED"}},
         {},
         [](QorHardDrive& d) {
             // What remains is 100 minus the utilization, written with two decimals: 2.5 gives
             // "97.50", and 5 in the next case gives "95.00".
             EXPECT_EQ("97.50", d.usageRemaining);
             EXPECT_EQ("Ssd", d.rotationalSpeed);
             EXPECT_EQ("35", d.currentTemperature);
             EXPECT_EQ("812", d.powerOnHours);
             EXPECT_EQ("3650", d.estimatedLifeRemainingBasedOnWorkloadToDate);
             EXPECT_EQ("Not Applicable", d.driveAuthenticationStatus);
             EXPECT_TRUE(d.ssdSmartTripWearout);
             EXPECT_TRUE(d.sataNCQEnabled);
             EXPECT_EQ(3, static_cast<int>(d.hdConnFunctionalMode));
         }},
        {"utilization 5", {{"ATTR_NAME_EXINFO_SSD_UTILIZATION", "5"}}, {},
         [](QorHardDrive& d) { EXPECT_EQ("95.00", d.usageRemaining); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DevicePtr device = controller();
        // The attribute "-" is only a marker: a case that has it passes false here, as the case
        // "no drive type" needs.
        DevicePtr disk = drive(1, c.attributes, c.attributes.count("-") == 0);
        for (const auto& p : c.phys)
            disk->receive(phyAt(p.first, p.second));
        device->receive(disk);
        AdapterPtr adapter = build(device);
        ASSERT_EQ(1u, driveCount(*adapter));
        QorHardDrive* d = driveAt(*adapter, 0);
        ASSERT_NE(nullptr, d);
        // The drive has to keep the very device it was made from and point back to its adapter;
        // the pointers are compared, not the contents.
        EXPECT_EQ(disk.get(), d->getDevicePtr().get());
        EXPECT_EQ(adapter.get(), d->getQorAdapter());
        c.check(*d);
    }
}

// Word 82 of the identify data (security feature set supported), read
// through the drive's SCSI operations, gives a SATA drive its security
// support whether or not a password is set (word 85); other drives are not
// asked.
TEST_F(QorHardDriveFrameworkTest, SecuritySupportFromIdentifyWord82OfSataDrives)
{
    struct Case {
        bool sata;
        bool supported; // word 82 bit 1
        bool enabled;   // word 85 bit 1: a password is set
    };
    // The third row sets the password bit without the support bit and must give no support, which
    // shows that word 85 is not consulted. The fourth is a SAS drive whose data claims support: it
    // must stay without it and receive no command.
    for (const Case c : {Case{true, true, false}, Case{true, true, true}, Case{true, false, true},
                         Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.sata << c.supported << c.enabled);
        Sim::ScsiOperationScript script;
        std::vector<uint8_t> identify(512, 0);
        // Identify words are two bytes each, low byte first, so word 82 starts at byte 164 and
        // word 85 at byte 170; bit 1 is the value 0x02.
        identify[164] = c.supported ? 0x02 : 0;
        identify[170] = c.enabled ? 0x02 : 0;
        // The scripted data is keyed by the command's opcode; 0xA1 is ATA PASS-THROUGH (12), which
        // carries the identify request.
        script.dataIn[0xA1] = identify;
        DevicePtr device = controller();
        // The device records the commands it gets in the script, which is read after the build.
        // The script is declared before the device and the adapter and so outlives both.
        DevicePtr disk(new Sim::ScsiOperationDevice<Schema::PhysicalDrive>(script, "tree:s", 1,
                                                                           Schema::PhysicalDrive::UNASSIGNED_DRIVE));
        with(disk, {{"ATTR_NAME_INTERFACE", c.sata ? "ATTR_VALUE_INTERFACE_SATA" : "ATTR_VALUE_INTERFACE_SAS"}});
        device->receive(disk);
        AdapterPtr adapter = build(device);
        ASSERT_EQ(1u, driveCount(*adapter));
        EXPECT_EQ(c.sata && c.supported, driveAt(*adapter, 0)->ataSecuritySupport);
        EXPECT_EQ(c.sata ? 1u : 0u, script.sent.size());
        QorAdapter::delInquiryFailure(driveAt(*adapter, 0));
    }
}

TEST_F(QorHardDriveFrameworkTest, ConnectorsByPortAssociationAndFailedDrivesByPortName)
{
    DevicePtr device = controller();
    DevicePtr port0 = port(0, {{"ATTR_NAME_UNIQUE_ID", "P0"}, {"ATTR_NAME_PORT_NAME", "1I"}});
    DevicePtr port1 = port(1, {{"ATTR_NAME_UNIQUE_ID", "P1"}, {"ATTR_NAME_PORT_NAME", "2I"}});
    device->receive(port0);
    device->receive(port1);
    DevicePtr linked = drive(1);
    // Three situations are set up: linked is tied to port1 by association, failed has a failed
    // status and only names port "1I", and lonely names the same port without having failed. The
    // name is used for the failed drive alone, so lonely ends up with no connector.
    associate(linked, "ASSOCIATION_PORT_DEVICE", {port1});
    DevicePtr failed = drive(2, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}, {"ATTR_NAME_PORT", "1I"}});
    DevicePtr lonely = drive(3, {{"ATTR_NAME_PORT", "1I"}});
    device->receive(linked);
    device->receive(failed);
    device->receive(lonely);

    AdapterPtr adapter = build(device);
    ASSERT_EQ(2u, adapter->getConnectorCount());
    ASSERT_EQ(3u, driveCount(*adapter));
    SASConnector* first = adapter->getSASConnector(0);
    SASConnector* second = adapter->getSASConnector(1);
    ASSERT_NE(nullptr, second);

    QorHardDrive* a = driveAt(*adapter, 0);
    ASSERT_EQ(1u, a->getConnectorIDVec().size());
    EXPECT_EQ(static_cast<int>(second->getConnectorID()), a->getConnectorIDVec()[0]);
    EXPECT_EQ(second->getConnectorID(), a->getConnectorID());
    ASSERT_EQ(1u, second->getHardDrives().size());
    EXPECT_EQ(a, second->getHardDrives()[0]);

    QorHardDrive* b = driveAt(*adapter, 1);
    ASSERT_EQ(1u, b->getConnectorIDVec().size());
    EXPECT_EQ(static_cast<int>(first->getConnectorID()), b->getConnectorIDVec()[0]);
    // The match by name fills the id vector and the connector's drive list but leaves the drive's
    // own connector id unset, where the association above set all three.
    EXPECT_EQ(UnsetId, b->getConnectorID());
    EXPECT_EQ(1u, first->getHardDrives().size());

    EXPECT_TRUE(driveAt(*adapter, 2)->getConnectorIDVec().empty());
}

TEST_F(QorHardDriveFrameworkTest, BootRoleAndVolumeNameAndMount)
{
    DevicePtr device = controller({{"ATTR_NAME_IS_BOOT_CONTROLLER", "ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE"},
                                   {"ATTR_NAME_BOOT_VOLUME_PRIMARY", "AA11"},
                                   {"ATTR_NAME_BOOT_VOLUME_SECONDARY", "BB22"}});
    DevicePtr primary = drive(1, {{"ATTR_NAME_DRIVE_UNIQUE_ID", "AA11"}, {"ATTR_NAME_DEVICE_NUMBER", "4"}});
    // Has the same unique id as the first drive. The primary slot goes to the first match and this
    // drive gets boot type 3, so the role is not given twice.
    DevicePtr again = drive(2, {{"ATTR_NAME_DRIVE_UNIQUE_ID", "AA11"}});
    DevicePtr secondary = drive(3, {{"ATTR_NAME_DRIVE_UNIQUE_ID", "BB22"}, {"ATTR_NAME_DEVICE_NUMBER", "6"}});
    DevicePtr volume = drive(40, {{"ATTR_NAME_DRIVE_ACCESS_NAME", "/dev/sdq" + std::string(40, 'x')}});
    DevicePtr extent = drive(41, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_DISK_EXTENT"},
                                  {"ATTR_NAME_DISK_EXTENT_MOUNT_POINT", "/boot"}});
    volume->receive(extent);
    // The volume and its extent hang on this association and not on the controller, so they do not
    // count among the three drives although drive() made them.
    associate(primary, "ASSOCIATION_STORAGE_VOLUME_DEVICE", {volume});
    device->receive(primary);
    device->receive(again);
    device->receive(secondary);

    AdapterPtr adapter = build(device, QorAdapter::OBJECT_TYPE_PHYSICAL_DRIVE);
    ASSERT_EQ(3u, driveCount(*adapter));
    EXPECT_EQ(1, static_cast<int>(driveAt(*adapter, 0)->bootType));
    EXPECT_EQ(3, static_cast<int>(driveAt(*adapter, 1)->bootType));
    EXPECT_EQ(2, static_cast<int>(driveAt(*adapter, 2)->bootType));
    EXPECT_EQ("Physical device 0:4", adapter->getPrimaryBootVolume());
    EXPECT_EQ("Physical device 0:6", adapter->getSecondaryBootVolume());
    // The access name given is 48 characters long, 8 of "/dev/sdq" and 40 of padding; it is cut to
    // 31, which leaves 23 of the padding.
    EXPECT_EQ(std::string("/dev/sdq") + std::string(23, 'x'), driveAt(*adapter, 0)->getHardDriveAccessName());
    EXPECT_EQ(10, driveAt(*adapter, 0)->getState());
}

TEST_F(QorHardDriveFrameworkTest, ChildrenInOrderWithFourKNativeDrivesLast)
{
    DevicePtr device = controller();
    device->receive(port(0, {{"ATTR_NAME_UNIQUE_ID", "P0"}}));
    device->receive(drive4kn(7, {{"ATTR_NAME_SERIAL_NUMBER", "K7"}}));
    device->receive(drive(1, {{"ATTR_NAME_SERIAL_NUMBER", "D1"}}));
    DevicePtr box = port(5, {{"ATTR_NAME_UNIQUE_ID", "P5"}});
    // This drive sits below a port rather than directly below the controller, and is still listed
    // with the others on channel 0.
    box->receive(drive(2, {{"ATTR_NAME_SERIAL_NUMBER", "D2"}}));
    device->receive(box);

    AdapterPtr adapter = build(device);
    EXPECT_EQ(2u, adapter->getConnectorCount());
    ASSERT_EQ(3u, driveCount(*adapter));
    EXPECT_STREQ("D1", driveAt(*adapter, 0)->getSerialNumber());
    EXPECT_STREQ("D2", driveAt(*adapter, 1)->getSerialNumber());
    EXPECT_STREQ("K7", driveAt(*adapter, 2)->getSerialNumber());
    // The device number each drive reports replaces its running number.
    EXPECT_EQ(1u, driveAt(*adapter, 0)->getAddr().getDeviceID());
    EXPECT_EQ(7u, driveAt(*adapter, 2)->getAddr().getDeviceID());
    EXPECT_EQ(1, adapter->getFeature(featSMPPassthrough));

    // Connectors, channel 0 with the drives, channel 2.
    std::vector<std::string> kinds;
    for (unsigned long i = 0; i < adapter->getChildCount(); ++i)
        kinds.push_back(adapter->getChild(static_cast<int>(i))->typeName());
    EXPECT_EQ((std::vector<std::string>{"QorSASConnector", "QorSASConnector", "SCSIChannel", "Channel"}), kinds);
    // getChannel() takes a position and not a channel number: position 1 holds channel 2.
    ASSERT_NE(nullptr, adapter->getChannel(1));
    EXPECT_EQ(2u, adapter->getChannel(1)->getChannelID());
    EXPECT_EQ(0u, adapter->getChannel(0)->getChannelID());
    EXPECT_EQ(3u, adapter->getChild(2)->getChildCount());
}

TEST_F(QorHardDriveFrameworkTest, TapesFollowTheDrivesAndEnclosuresWithoutExpandersAreDropped)
{
    DevicePtr device = controller();
    // The second argument says whether the enclosure has an expander; the one built with false
    // must be missing from the result.
    DevicePtr first = enclosure(1, true);
    DevicePtr inside = drive(3, {{"ATTR_NAME_SERIAL_NUMBER", "IN"}});
    first->receive(inside);
    // A drive two levels down, below the enclosure's expander.
    DevicePtr deep = drive(5, {{"ATTR_NAME_SERIAL_NUMBER", "DEEP"}});
    (*first->beginChild())->receive(deep);
    device->receive(first);
    device->receive(enclosure(2, false));
    device->receive(enclosure(3, true));
    device->receive(drive(4, {{"ATTR_NAME_SERIAL_NUMBER", "OUT"}}));
    device->receive(tape(0));
    device->receive(tape(1));

    AdapterPtr adapter = build(device);
    ASSERT_EQ(3u, driveCount(*adapter));
    Channel* drives = adapter->getChannel(0);
    ASSERT_NE(nullptr, drives);
    // Three drives come first, at positions 0 to 2, then the two tapes at 3 and 4; driveCount()
    // does not include the tapes.
    ASSERT_EQ(5u, drives->getChildCount());
    EXPECT_STREQ("QorHardDrive", drives->getChild(2)->typeName());
    EXPECT_STREQ("QorTapeDrive", drives->getChild(3)->typeName());
    EXPECT_STREQ("QorTapeDrive", drives->getChild(4)->typeName());

    ASSERT_EQ(2u, adapter->getSES2EnclosureDeviceCount());
    SES2EnclosureDevice* kept0 = adapter->getSES2EnclosureDevice(0);
    SES2EnclosureDevice* kept2 = adapter->getSES2EnclosureDevice(1);
    // The enclosure that was dropped leaves a gap in the numbering: the kept ones hold device ids
    // 0 and 2, and 1 stays unused.
    EXPECT_EQ(0u, kept0->getAddr().getDeviceID());
    EXPECT_EQ(2u, kept2->getAddr().getDeviceID());
    EXPECT_EQ(2u, adapter->getChannel(1)->getChannelID());
    EXPECT_EQ(2u, adapter->getChannel(1)->getChildCount());

    for (unsigned long i = 0; i < 3; ++i) {
        QorHardDrive* built = driveAt(*adapter, i);
        // The serial number tells which drive this is, so the check does not depend on their
        // order. "IN", directly in the first enclosure, and "DEEP", below its expander, must both
        // carry that enclosure's id; "OUT" has none.
        const std::string serial = built->getSerialNumber();
        if (serial == "OUT")
            EXPECT_EQ(UnsetId, built->getEnclosureID());
        else
            EXPECT_EQ(kept0->getEnclosureID(), built->getEnclosureID()) << serial;
    }
}

TEST_F(QorHardDriveFrameworkTest, LogicalDrivesBelowArraysAreFoundToo)
{
    DevicePtr device = controller();
    DevicePtr first = array(0);
    first->receive(logicalDrive(4, {{"ATTR_NAME_LOGICAL_DRIVE_NAME", "FIRST"}}));
    first->receive(logicalDrive(5, {{"ATTR_NAME_LOGICAL_DRIVE_NAME", "SECOND"}}));
    device->receive(first);
    device->receive(logicalDrive(6, {{"ATTR_NAME_LOGICAL_DRIVE_NAME", "THIRD"}}));

    AdapterPtr adapter(new QorAdapter(device, nullptr, 0));
    Ret ret(0);
    adapter->buildChildrenForBrisnelController(device, ret, QorAdapter::OBJECT_TYPE_LOGICAL_DRIVE);
    ASSERT_NE(nullptr, adapter->getLogicalDrive(2));
    EXPECT_EQ(nullptr, adapter->getLogicalDrive(3));
    // Those below the array are found as well as the one beside it.
    std::set<uint64_t> numbers;
    for (unsigned long i = 0; i < 3; ++i) {
        EXPECT_STREQ("QorBasicLogicalDrive", adapter->getLogicalDrive(i)->typeName());
        // Collected in a set so that the order in which the tree is walked does not matter.
        numbers.insert(adapter->getLogicalDrive(i)->getAddr().getLogicalDriveID());
    }
    EXPECT_EQ((std::set<uint64_t>{4, 5, 6}), numbers);
    // The drive channel first, then the three logical drives.
    EXPECT_EQ(4u, adapter->getChildCount());
    EXPECT_STREQ("SCSIChannel", adapter->getChild(0)->typeName());
}

TEST_F(QorHardDriveFrameworkTest, SingleKindsAddTheirChildrenAndAnEmptyDriveChannel)
{
    DevicePtr device = controller();
    device->receive(port(0));
    device->receive(port(1));
    device->receive(drive(1));
    AdapterPtr adapter(new QorAdapter(device, nullptr, 0));
    Ret ret(0);
    adapter->buildChildrenForBrisnelController(device, ret, QorAdapter::OBJECT_TYPE_PORT);
    // Asking for the ports a second time must leave the connector count at two, one for each port.
    adapter->buildChildrenForBrisnelController(device, ret, QorAdapter::OBJECT_TYPE_PORT);
    EXPECT_EQ(2u, adapter->getConnectorCount());
    adapter->buildChildrenForBrisnelController(device, ret, QorAdapter::OBJECT_TYPE_LOGICAL_DRIVE);
    // The tree does contain a drive, but none of the calls asked for physical drives, so none is
    // built.
    EXPECT_EQ(0u, driveCount(*adapter));
    EXPECT_EQ(7u, adapter->getChildCount());
    // Index 6 is the last of the seven children: the drive channel added by the logical-drive
    // call, empty because that call does not build drives.
    EXPECT_EQ(0u, adapter->getChild(6)->getChildCount());
    EXPECT_EQ(0, ret.ReturnCode);
}

} // namespace
