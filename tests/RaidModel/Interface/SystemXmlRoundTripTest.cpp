// A whole configuration with controllers, channels, drives, tape, a SAF-TE
// enclosure, an SES-2 enclosure device with its elements and phys, arrays,
// logical drives (a nested one among them) and a dedicated spare is
// written, read back and written again unchanged but for what the readers
// do not take back.
#include "tests/RaidModel/Interface/SESPageBuilder.h"
#include "tests/RaidModel/Interface/TestNodes.h"
#include "tests/RaidModel/Interface/XmlFixture.h"

#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/logical/BasicLogicalDrive.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/enclosures/Enclosure.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/physical/OtherDevice.h"
#include "RaidModel/Interface/records/physical/SASPhy.h"
#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"
#include "RaidModel/Interface/objects/enclosures/SESElement.h"
#include "RaidModel/Interface/records/enclosures/SafteConfig.h"
#include "RaidModel/Interface/objects/enclosures/SafteItems.h"
#include "RaidModel/Interface/system/System.h"
#include "RaidModel/Interface/objects/physical/TapeDrive.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

// The enclosure device's own attributes, which are not read back, blanked
// in its start tags.
std::string withoutEnclosureDeviceAttributes(const std::string& xml)
{
    // The match ends at the first closing angle bracket, so a start tag is taken whole as long as
    // no attribute value holds a bare one.
    static const std::regex tag("<SESEnclosureDevice [^>]*>");
    // The leading space belongs to the match, so removal leaves no double gap: a="1"
    // connectorID="1" b="2" becomes a="1" b="2". The pattern is applied to the enclosure device's
    // tags alone, since a connectorID elsewhere must still compare.
    static const std::regex attribute(" (enclosureLogicalID|enclosureId|connectorID)=\"[^\"]*\"");
    std::string result;
    auto last = xml.cbegin();
    for (std::sregex_iterator it(xml.cbegin(), xml.cend(), tag), end; it != end; ++it) {
        result.append(last, (*it)[0].first);
        result += std::regex_replace((*it)[0].str(), attribute, "");
        last = (*it)[0].second;
    }
    // The text after the last tag. With no such tag, last is still at the start and the input is
    // copied whole.
    result.append(last, xml.cend());
    return result;
}

// An SES-2 enclosure device with an enclosure element, two SAS slots, a
// silenced alarm, a fan and a temperature sensor.
void addEnclosureDevice(Adapter* controller, Channel* channel)
{
    char text[] = "SES";
    auto* device = new SES2EnclosureDevice(controller, channel, 9, text, text, text, text,
                                           PD_STATE_READY, text);
    channel->addChild(device);
    SesElementSpec first(0x01);
    first.descriptor = "Slot 01";
    first.sas = true;
    first.eip = true;
    first.bay = 1;
    first.phys = {{0, 0x5000c500000000a1ull, 0x500605b000000001ull}};
    // Starts as a copy, so sas and bay carry over; descriptor, eip and phys are replaced.
    SesElementSpec second = first;
    second.descriptor = "Slot 02";
    second.eip = false;
    second.phys = {{1, 0x5000c50000000099ull, 0}};
    SesPages pages;
    // Each entry is an element type with its elements, in the order named above the function: 1 +
    // 2 + 1 + 1 + 1 = 6 elements, matching the six children counted after reading back. In the
    // last one the temperature byte is 0x2d, which is 45; SES stores degrees Celsius plus 20,
    // hence the 25 expected later.
    pages.types = {{14, {{}}},
                   {23, {first, second}},
                   {6, {SesElementSpec(0x40000001)}},
                   {3, {SesElementSpec(0x00580201)}},
                   {4, {SesElementSpec(0x002d0001)}}};
    pages.deliverTo(*device);
    device->setEnclosureID(0);
    device->setConnectorID(1);
}

// The drive's ID also makes its serial, WWN and slot: drive 2 gets SN2 and slot 2. The drives of
// one controller differ in these, while two controllers built the same way hold equal values and
// are told apart by controller ID.
HardDrive* addDrive(Adapter* controller, Channel* channel, unsigned long id,
                    unsigned long long size)
{
    char vendor[] = "VENDOR";
    char model[] = "MODEL 1";
    std::string serial = "SN" + std::to_string(id);
    auto* drive = new HardDrive(controller, channel, id, size, PD_STATE_READY, vendor, model,
                                &serial[0], vendor, false, static_cast<EnumHardDriveCacheMode>(1),
                                true, true, false, model, true);
    drive->setWwn0(0x5000C500 + id);
    drive->setEnclosureID(0);
    drive->setSlotID(id);
    drive->blockSize = 512;
    channel->addChild(drive);
    drive->addChild(new SASPhy(0, "5000C50000000001", 0, 8, 0, "500605B000000001", 8, 0, {},
                               SAS_LINK_12_GBPS, {}, {}, {}, {}, 0, false, 0, {}, 0, 0, 0, 0, 0));
    return drive;
}

// An extent of `drive` used by `logical`, recorded below both, as a back
// end records it; the logical drive's record is consumed by `consumer`.
void addMember(HardDrive* drive, LogicalDrive* logical, unsigned long long start,
               unsigned long long count, LogicalDrive* consumer)
{
    // One extent takes two Chunk objects, since a node has one parent that deletes it: the logical
    // drive's chunk names consumer, the hard drive's chunk names logical. For the mirror both are
    // the same drive; for the nested drive they differ.
    logical->addChild(new Chunk(drive, consumer, start, count, CHUNK_TYPE_LOGICAL_MEMBER, 0,
                                CHUNK_STATE_PRESENT, UnsetValue, UnsetValue));
    drive->addChild(new Chunk(drive, logical, start, count, CHUNK_TYPE_LOGICAL_MEMBER, 0,
                              CHUNK_STATE_PRESENT, UnsetValue, UnsetValue));
}

// Builds one controller with its subtree, in an order the links need: hard drives before the
// logical drives that use them, the mirror's extents before the array's chunks, and the mirror
// before the spare is assigned to it.
void buildController(TestSystem& system, unsigned long id)
{
    char version[] = "7.1.0";
    auto* controller = new Adapter(1280, id, {}, version, version, version, version, 3, false,
                                   64, 64, 8, 16, 128, 128, 8);
    system.addChild(controller);

    auto* sas = new SASChannel(controller, 0, static_cast<EnumSpeed>(403));
    controller->addChild(sas);
    HardDrive* first = addDrive(controller, sas, 0, 2000000);
    HardDrive* second = addDrive(controller, sas, 1, 2000000);
    HardDrive* spare = addDrive(controller, sas, 2, 2000000);
    auto* tape = new TapeDrive(controller, sas, 5, "TAPE", "LTO", "T1", "1.0", "F");
    sas->addChild(tape);
    char none[] = "";
    auto* printer = new OtherDevice(controller, sas, 6, DEVICE_TYPE_PRINTER, none, none, none,
                                    none, none);
    sas->addChild(printer);
    addEnclosureDevice(controller, sas);

    auto* scsi = new SCSIChannel(controller, 1, 7, static_cast<EnumSpeed>(7));
    controller->addChild(scsi);
    char text[] = "SAFTE";
    auto* enclosure = new Enclosure(controller, scsi, 8, text, text, text, text, PD_STATE_READY,
                                    text);
    scsi->addChild(enclosure);
    auto* config = new SafteConfig();
    config->setFanCount(1);
    enclosure->addChild(config);
    // No addChild follows for the fan and the slot: the enclosure is passed to their constructors
    // instead.
    new SafteFan(enclosure, SafteFan::OK, 0);
    new SafteSlot(enclosure, 3, 1, 0);

    auto* array = new Array(controller, 0, 4000000, 0, 0);
    array->arrayName = "A";
    controller->addChild(array);
    controller->addArray(array);
    array->setRaidLevelFeature(RAID_1, 1);
    array->setStripeSize(256);

    auto* mirror = new BasicLogicalDrive(controller, array, 0, LD_STATE_OPTIMAL, RAID_1, 1000000,
                                         1000000, false, LD_CACHE_ON, false, false);
    mirror->setName("mirror");
    mirror->uniqueID = 0xCAFE;
    controller->addChild(mirror);
    addMember(first, mirror, 0, 1000000, mirror);
    addMember(second, mirror, 0, 1000000, mirror);
    // The array uses the drives' extents of the mirror.
    for (HardDrive* drive : {first, second}) {
        array->addChild(new Chunk(drive, array, nullptr, 0, 1000000, CHUNK_TYPE_LOGICAL_MEMBER, 0,
                                  CHUNK_STATE_PRESENT, UnsetValue, UnsetValue));
        // Chunk 0 is the mirror's extent, the sole chunk below the drive so far. The addMember
        // calls have to run before this loop, or there would be no chunk to mark.
        drive->getChunk(0)->setArrayConsumer(array);
    }

    // Gets no extent of its own; its space comes from the nested drive below it. That drive's
    // extent starts at block 1000000, where the mirror's ends, and runs up to 1500000, within the
    // 2000000 blocks of the first hard drive.
    auto* outer = new BasicLogicalDrive(controller, nullptr, 1, LD_STATE_OPTIMAL, RAID_RAID_VOLUME, 500000, 0,
                                        false, LD_CACHE_ON, false, false);
    controller->addChild(outer);
    auto* nested = new BasicLogicalDrive(controller, nullptr, 2, LD_STATE_OPTIMAL, RAID_0, 500000, 0,
                                         false, LD_CACHE_ON, false, false);
    nested->stripeSize = static_cast<EnumStripeSize>(256);
    outer->addChild(nested);
    // The nested drive's extent is consumed by the drive above it.
    addMember(first, nested, 1000000, 500000, outer);

    // Written as assignedTo="0", the mirror's ID, and found again as the mirror's assigned spare
    // after reading back.
    spare->addAssignedLogical(mirror);
}

TEST(SystemXmlRoundTrip, WholeConfigurationIsWrittenUnchanged)
{
    TestSystem original;
    buildController(original, 0);
    // The second controller repeats the device, array and logical drive IDs of the first, so the
    // readers have to link these within their own controller.
    buildController(original, 1);
    std::string written = original.writeTreeXml(false);
    // Without these checks, a part left out of both texts would pass the comparison below
    // unnoticed.
    ASSERT_NE(written.find("<Printer "), std::string::npos);
    ASSERT_NE(written.find("<Fan "), std::string::npos);
    ASSERT_NE(written.find(" assignedTo=\"0\""), std::string::npos);

    ASSERT_NE(written.find("<SESEnclosureDevice "), std::string::npos);
    // This attribute is blanked for the comparison, so its writing is checked here.
    ASSERT_NE(written.find(" enclosureLogicalID=\"5000000000000001\""), std::string::npos);

    XmlText text(written);
    TestSystem replayed;
    replayed.buildChildren(text.parser);
    EXPECT_EQ(withoutEnclosureDeviceAttributes(replayed.writeTreeXml(false)),
              withoutEnclosureDeviceAttributes(written));

    // The enclosure device comes back with its elements and their phys.
    auto* device = static_cast<SES2EnclosureDevice*>(
        static_cast<Adapter*>(replayed.getChild(1))->getSES2EnclosureDevice(0));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->getChildCount(), 6u);
    ASSERT_NE(device->getSESArrayDeviceSAS(1), nullptr);
    EXPECT_STREQ(device->getSESArrayDeviceSAS(1)->getDescriptor(), "Slot 02");
    // One phy in each of the two slots.
    EXPECT_EQ(device->getSASPhyCount(), 2u);
    EXPECT_EQ(device->getSpeakerStatus(), 3u);
    EXPECT_EQ(device->getCelciusTemperature(0), 25);

    // The links the readers make: the array's chunks reach their drives,
    // the logical drive lists its members and its spare.
    auto* controller = static_cast<Adapter*>(replayed.getChild(0));
    ASSERT_NE(controller, nullptr);
    auto* array = static_cast<Array*>(controller->getArray(0));
    ASSERT_NE(array, nullptr);
    // The first and second drives; the spare has no chunk in the array.
    EXPECT_EQ(array->getDataHardDrives().size(), 2u);
    auto* mirror = static_cast<LogicalDrive*>(controller->getLogicalDrive(0));
    ASSERT_NE(mirror, nullptr);
    // Two members and the dedicated spare: 2 + 1 = 3.
    EXPECT_EQ(mirror->getHardDriveVector().size(), 3u);
    EXPECT_NE(mirror->getAssignedSpare(0), nullptr);
}

TEST(SystemXmlRoundTrip, UserConfigurationReadsBackItsSettings)
{
    TestSystem original;
    buildController(original, 0);
    std::string saved = original.writeTreeXml(true);
    XmlText text(saved);
    TestSystem played;
    played.buildChildren(text.parser);
    auto* controller = static_cast<Adapter*>(played.getChild(0));
    ASSERT_NE(controller, nullptr);
    auto* drive = static_cast<HardDrive*>(controller->getHardDrive(0));
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->getSize(), 2000000u);
    EXPECT_EQ(drive->getSlotID(), 0u);
    auto* mirror = static_cast<LogicalDrive*>(controller->getLogicalDrive(0));
    ASSERT_NE(mirror, nullptr);
    EXPECT_STREQ(mirror->getName(), "mirror");
    // The hard drive's size comes back in blocks, the logical drive's in whole megabytes: 1000000
    // blocks of 512 bytes are 512000000 bytes, and divided by 1048576 that is 488.28, cut to 488.
    EXPECT_EQ(mirror->size, 488u);
    EXPECT_EQ(mirror->getRaidLevel(), RAID_1);
}

}  // namespace
