// SAF-TE enclosures of firmware-API controllers: the SAF-TE view built from
// the enclosure record, the FRU records from the descriptor pages, and the
// identify and alarm requests on the wire of the simulated adapter.
#include "RaidLib/commands/SCSICommand.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/enclosures/fsa/QorEnclosure.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/writers/XMLWriter.h"
#include "RaidModel/Interface/records/enclosures/SafteConfig.h"
#include "RaidModel/Interface/records/enclosures/SafteStatus.h"
#include "tests/RaidModel/Implementation/Qor/FrameworkTree.h"
#include "tests/RaidModel/Implementation/Qor/FirmwareControllerWorld.h"

#include "simulator/aac/AacRawSrb.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/scsi/StorageModel.h"

#include <gmock/gmock.h>

#include <cstring>
#include <memory>

namespace {

// Offsets are plain byte positions in the record, and the value is stored little-endian through
// the record's own reader.
void put32(QorEnclosureRecord& r, std::size_t offset, uint32_t value) { r.reader().setLe32(offset, value); }

// A record with `fans` fans, 2 supplies, 3 slots and 2 sensors.
QorEnclosureRecord* record(uint32_t fans)
{
    QorEnclosureRecord* r = new QorEnclosureRecord();
    // This 7 comes back as the first parameter of the identify and alarm requests in the wire
    // test, so the two places have to change together.
    put32(*r, 4, 7);
    put32(*r, 12, fans);
    put32(*r, 16, 2);
    put32(*r, 20, 3);
    put32(*r, 24, 1);
    put32(*r, 28, 2);
    put32(*r, 32, 1);
    put32(*r, 184, 1);
    put32(*r, 188, 1);
    put32(*r, 200, 0x2); // sensor 1 out of range, sensor 0 not
    // Sixteen status bytes fill 204 to 219 and byte 220 already holds other data, so a fan index
    // of 16 or more has no status byte of its own to read.
    for (uint32_t i = 0; i < 16; ++i)
        r->bytes[204 + i] = 1;
    // Fan 1 gets the odd raw value: 1 is expected to read as OK, while 3 is expected to come out
    // as 128.
    r->bytes[204 + 1] = 3;
    r->bytes[220] = 8;
    r->bytes[221] = 16;
    r->bytes[236] = 2;
    // Temperatures are 16 bits wide, two bytes per sensor, so 254 belongs to sensor 1 and its 58
    // is the reading checked later.
    r->reader().setLe16(252, 41);
    r->reader().setLe16(254, 58);
    for (uint32_t i = 0; i < 3; ++i) {
        // Slot entries are 44 bytes apart: slot 2 is written at 288 + 88 = 376 with the value 12,
        // the SCSI ID expected of it.
        put32(*r, 288 + 44 * i, 10 + i);
        r->bytes[1023 + 4 * i] = 1;
    }
    return r;
}

// Puts a SCSI channel with ID 2 below the simulated firmware controller, as the place where the
// tests hang their enclosures.
class QorEnclosureTest : public QorTest::FirmwareControllerWorld {
protected:
    void SetUp() override
    {
        FirmwareControllerWorld::SetUp();
        channel = new Channel(controller.get(), 2, CHANNEL_TYPE_SCSI, static_cast<EnumSpeed>(0x7FFFFFFF));
        controller->addChild(channel);
    }
    // Adds the enclosure to the channel but does not build it. A test either calls build() itself
    // or creates an attachment that does so. A null record is accepted, and the identify and alarm
    // requests work from the record without any build.
    QorEnclosure* enclosure(QorEnclosureRecord* r)
    {
        QorEnclosure* e = new QorEnclosure(r, controller.get(), channel, 5);
        channel->addChild(e);
        return e;
    }
    Channel* channel = nullptr;
};

// The record claims 20 fans. The configuration item keeps reporting 20, while fan items exist for
// indices 0 to 15 only, so a loop up to getFanCount() has to cope with null from getSafteFan().
TEST_F(QorEnclosureTest, SafteViewFromTheRecordWithItemCountsClampedTo16)
{
    QorEnclosureRecord* r = record(20);
    QorEnclosure* e = enclosure(r);
    // Checked before build(): the constructor is what takes the record.
    EXPECT_EQ(1, e->getRecord()->taken());
    e->build();
    ASSERT_NE(nullptr, e->getSafteConfig());
    EXPECT_EQ(20, e->getSafteConfig()->getFanCount());
    ASSERT_NE(nullptr, e->getSafteStatus());
    EXPECT_NE(nullptr, e->getSafteFan(15));
    EXPECT_EQ(nullptr, e->getSafteFan(16));
    EXPECT_EQ(SafteFan::OK, e->getSafteFan(0)->getFanStatus());
    EXPECT_EQ(128, static_cast<int>(e->getSafteFan(1)->getFanStatus()));
    EXPECT_EQ(17, static_cast<int>(e->getSaftePowerSupply(0)->getPowerSupplyStatus()));
    EXPECT_EQ(33, static_cast<int>(e->getSaftePowerSupply(1)->getPowerSupplyStatus()));
    EXPECT_EQ(1, e->getDoorLockStatus());
    EXPECT_TRUE(e->getDoorLockPresent());
    EXPECT_TRUE(e->getSpeakerPresent());
    EXPECT_EQ(1, e->getSpeakerStatus());
    // The enclosure-wide flag is true although sensor 0 is in range; one sensor outside its range
    // is enough.
    EXPECT_TRUE(e->getTempOutOfRange());
    ASSERT_NE(nullptr, e->getSafteTempSensor(1));
    EXPECT_FALSE(e->getSafteTempSensor(0)->isOutOfRange());
    EXPECT_TRUE(e->getSafteTempSensor(1)->isOutOfRange());
    EXPECT_EQ(58, e->getSafteTempSensor(1)->getTemperature());
    ASSERT_NE(nullptr, e->getSafteSlot(2));
    EXPECT_EQ(12u, e->getSafteSlot(2)->getScsiID());
    EXPECT_TRUE(e->getSafteSlot(2)->isDeviceInserted());
    // The generic lookup by type and index has to return the very object the typed getter returns,
    // not a second item for the same slot.
    EXPECT_EQ(e->getSafteSlot(2), e->getItem(EnclosureItem::ITEM_TYPE(1), 2));

    // Fans, sensors, supplies, then slots, after the SAF-TE pair.
    std::vector<std::string> kinds;
    // With the fans clamped to 16, the children lie at fixed positions: 0 and 1 the pair, 2 to 17
    // fans, 18 and 19 sensors, 20 and 21 supplies, 22 to 24 slots.
    for (unsigned long i = 0; i < e->getChildCount(); ++i)
        kinds.push_back(e->getChild(static_cast<int>(i))->typeName());
    ASSERT_EQ(2u + 16u + 2u + 2u + 3u, kinds.size());
    EXPECT_EQ("SafteConfig", kinds[0]);
    EXPECT_EQ("SafteStatus", kinds[1]);
    EXPECT_EQ("SafteFan", kinds[2]);
    EXPECT_EQ("SafteTempSensor", kinds[18]);
    EXPECT_EQ("SaftePowerSupply", kinds[20]);
    EXPECT_EQ("SafteSlot", kinds[22]);
    EXPECT_STREQ("QorEnclosure", e->typeName());
    EXPECT_TRUE(e->isInstanceOf("Enclosure"));
}

// Without a record build() leaves the enclosure childless and getters still answer, the door lock
// with 128. A pass-through command is turned down with -2 and a logged reason, because no
// attachment exists to carry it.
TEST_F(QorEnclosureTest, NoRecordBuildsNothing)
{
    QorEnclosure* e = enclosure(nullptr);
    e->build();
    EXPECT_EQ(0u, e->getChildCount());
    EXPECT_EQ(128, e->getDoorLockStatus());
    SCSICommand command;
    command.initTestUnitReady();
    Ret ret = e->scsiPassThruCommand(command);
    EXPECT_EQ(-2, ret.ReturnCode);
    EXPECT_THAT(errors(), ::testing::HasSubstr("*** Bad Parameter: Enclosure object had no attachment, paramValue=0 ***"));
}

// SES configuration page with the given (type, count) headers and the
// descriptor page with one 68-byte record per element.
struct SesPages {
    std::vector<unsigned char> config = std::vector<unsigned char>(512, 0);
    std::vector<unsigned char> descriptors = std::vector<unsigned char>(2048, 0);
    SesPages(std::vector<std::pair<uint8_t, uint8_t>> headers)
    {
        // Byte 10 tells the walk how many type headers to expect; they start at byte 48 and take
        // four bytes each.
        config[10] = static_cast<unsigned char>(headers.size());
        std::size_t c = 48;
        std::size_t d = 8;
        for (const auto& h : headers) {
            config[c] = h.first;
            config[c + 1] = h.second;
            config[c + 3] = 0; // no header text: the next header follows
            // The length is stored high byte first. Two elements give 136, stored as 0x00 0x88;
            // forty give 2720, stored as 0x0A 0xA0.
            uint16_t length = static_cast<uint16_t>(68 * h.second);
            descriptors[d + 2] = static_cast<unsigned char>(length >> 8);
            descriptors[d + 3] = static_cast<unsigned char>(length & 0xFF);
            // Remembers where element 0 of this header begins, just past the four-byte descriptor
            // header. For two headers of two elements each the starts are 12 and 152.
            starts.push_back(d + 4);
            c += 4;
            d += 4 + length;
        }
    }
    // Copies the characters without a terminator and without a bounds check, so the caller must
    // keep the text inside the 2048-byte page. The tests use offset 3 for the part number, 19 for
    // the serial number, 35 for the vendor, 47 for the date and 59 for the type.
    void text(std::size_t header, unsigned element, std::size_t at, const std::string& value)
    {
        std::memcpy(&descriptors[starts[header] + 68 * element + at], value.data(), value.size());
    }
    std::vector<std::size_t> starts;
};

// Type 3 elements match the fans that build() created, so their records go to those items. Nothing
// of type 7 exists yet, so its two elements have to become new children, which is why the child
// count grows by two and not by four.
TEST_F(QorEnclosureTest, FruRecordsGoToTheirItemsOrToNewItems)
{
    QorEnclosure* e = enclosure(record(2));
    e->build();
    SesPages pages({{3, 2}, {7, 2}});
    // Trailing blanks and tabs are cut, leaving "FAN".
    pages.text(0, 0, 59, "FAN  \t ");
    pages.text(0, 0, 3, "PN-001   ");
    pages.text(0, 0, 19, "SER9");
    pages.text(0, 0, 35, " ACME  "); // leading blanks are kept
    pages.text(0, 0, 47, "2026-01");
    // A type text of blanks only counts as no FRU at all, so fan 1 must end up with a null record.
    pages.text(0, 1, 59, "   ");
    pages.text(1, 0, 59, "CTRL");
    // Same text as the element before it: equal records are not merged, and each keeps its own
    // index, 0 and 1.
    pages.text(1, 1, 59, "CTRL");
    unsigned long before = e->getChildCount();
    e->applyFruPages(pages.config.data(), pages.config.size(), pages.descriptors.data(), pages.descriptors.size());

    ZevonFruInfo* fan = e->getSafteFan(0)->getFruInfo();
    ASSERT_NE(nullptr, fan);
    EXPECT_EQ("FAN", fan->fruType);
    EXPECT_EQ("PN-001", fan->fruPartNum);
    EXPECT_EQ("SER9", fan->fruSerialNum);
    EXPECT_EQ(" ACME", fan->fruVendor);
    EXPECT_EQ("2026-01", fan->fruDateOfMfr);
    EXPECT_EQ(nullptr, e->getSafteFan(1)->getFruInfo());
    ASSERT_EQ(before + 2, e->getChildCount());
    EnclosureItem* first = e->getItem(EnclosureItem::ITEM_TYPE(7), 0);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ("CTRL", first->getFruInfo()->fruType);
    ASSERT_NE(nullptr, e->getItem(EnclosureItem::ITEM_TYPE(7), 1));
}

TEST_F(QorEnclosureTest, FruWalkStopsAtThePageEnds)
{
    QorEnclosure* e = enclosure(record(1));
    e->build();
    unsigned long before = e->getChildCount();
    // A header that claims more elements than the descriptor page holds,
    // and more type headers than the configuration page has room for.
    SesPages pages({{9, 40}});
    // The thirtieth record would start at 12 + 68 * 29 = 1984 and end at 2052, past the 2048-byte
    // page. Its type text at 2043 still lies inside, so the expected 29 shows that a record must
    // fit as a whole.
    for (unsigned i = 0; i < 30; ++i)
        pages.text(0, i, 59, "X");
    pages.config[10] = 255;
    // Only 60 bytes of the configuration page are announced, room for three headers from byte 48
    // on, against the 255 it claims. The second and third are zero and add no elements.
    e->applyFruPages(pages.config.data(), 60, pages.descriptors.data(), pages.descriptors.size());
    // 29 records of 68 bytes fit in the page after its header.
    EXPECT_EQ(before + 29, e->getChildCount());
}

TEST_F(QorEnclosureTest, IdentifyAndAlarmRequestsOnTheWire)
{
    // The enclosure operations the object sends, answered with `status`.
    std::vector<Sim::AacContainerRequest> sent;
    // The handlers hold this by reference, so raising it later changes the answer of handlers that
    // are already installed.
    uint32_t status = 0;
    for (uint32_t sub : {0x285u, 0x286u, 0x100u, 0x101u})
        adapter->setContainerHandler(12, (2u << 16) | sub, [&](const Sim::AacContainerRequest& request) {
            sent.push_back(request);
            Sim::AacContainerAnswer answer;
            answer.vmStatus = status;
            return answer;
        });
    QorEnclosure* e = enclosure(record(1));

    // Switching identification on uses subcommand 645 (0x285) and switching it off uses 646
    // (0x286), both below the enclosure operation in the upper 16 bits.
    EXPECT_EQ(0, e->identifyDevice(true, 0).ReturnCode);
    EXPECT_EQ(0, e->identifyDevice(false, 30).ReturnCode);
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ((2u << 16) | 645u, sent[0].subcommand);
    EXPECT_EQ((2u << 16) | 646u, sent[1].subcommand);
    EXPECT_EQ(7u, sent[0].parameters[0]);

    // These two states are refused before anything is sent, so the number of captured requests
    // stays at 2.
    for (EnumAlarmState refused : {ALARM_ENABLED, ALARM_DISABLED}) {
        Ret ret = e->setAlarmState(refused);
        EXPECT_EQ(-2, ret.ReturnCode);
        EXPECT_EQ(0, ret.SignedReturnValue);
    }
    EXPECT_EQ(2u, sent.size());
    EXPECT_THAT(errors(), ::testing::HasSubstr("*** Bad Parameter: Invalid Alarm State, paramValue=0 ***"));
    EXPECT_EQ(0, e->setAlarmState(ALARM_SOUNDING).ReturnCode);
    EXPECT_EQ(0, e->setAlarmState(ALARM_SILENCED).ReturnCode);
    ASSERT_EQ(4u, sent.size());
    EXPECT_EQ((2u << 16) | 256u, sent[2].subcommand);
    EXPECT_EQ((2u << 16) | 257u, sent[3].subcommand);
    EXPECT_EQ(7u, sent[3].parameters[0]);

    // A refused request is -5 with the firmware's status.
    status = 18;
    // The API status is only required to be neither 0 nor 1; the exact value that firmware status
    // 18 turns into is left open.
    Ret failed = e->identifyDevice(true, 5);
    EXPECT_EQ(-5, failed.ReturnCode);
    EXPECT_NE(0, failed.APIReturnCode);
    EXPECT_NE(1, failed.APIReturnCode);
    EXPECT_THAT(errors(), ::testing::HasSubstr("FsaEnclosureMgt(FSA_ECM_ENCLOSURE_OP, FSA_ECM_SUB_ENCL_IDENTIFY)"));
    Ret alarm = e->setAlarmState(ALARM_SILENCED);
    EXPECT_EQ(-5, alarm.ReturnCode);
    EXPECT_THAT(errors(), ::testing::HasSubstr("FsaEnclosureMgt() fsaStatus="));
}

// The FRU model's processor behind the simulated adapter: its attachment
// builds the enclosure, whose FRU reader fetches SES pages 1 and 7 through
// the SCSI path; the XML carries the items and their FRU records.
TEST_F(QorEnclosureTest, TheFruModelBuildsOnItsAttachmentAndWritesItsXml)
{
    auto storage = std::make_shared<Sim::StorageModel>();
    Sim::AacRawSrb srb(*adapter, storage);
    auto processor = std::make_shared<Sim::SimDisk>();
    SesPages pages({{3, 1}, {2, 1}});
    pages.text(0, 0, 59, "FANFRU");
    pages.text(0, 0, 3, "PN-9  ");
    pages.text(1, 0, 59, "PSU");
    processor->diagnosticPages[1] = pages.config;
    processor->diagnosticPages[7] = pages.descriptors;
    // Target 9 has to agree with the device address in the attachment information below, or the
    // FRU reader's commands would not reach this processor.
    storage->attachBtl(0, 9, 0, processor);

    QorEnclosure* e = enclosure(record(1));
    FSA_STORAGE_DEVICE_INFO info{};
    info.device.target = 9;
    info.device.adapterSerial = model().serial[0];
    // Exactly 24 bytes: vendor padded to 8 and product padded to 16, with no terminator. This text
    // decides whether the FRU pages are read.
    std::memcpy(info.inquiryId, "ZVN     ZEVFRU-16       ", 24);
    // No build() call follows; the fans and FRU records checked next exist because constructing
    // the attachment triggers the build.
    new QorPhysicalDeviceAttach(channel, e, &info, nullptr);

    ASSERT_NE(nullptr, e->getSafteFan(0));
    ASSERT_NE(nullptr, e->getSafteFan(0)->getFruInfo()) << errors();
    EXPECT_EQ("FANFRU", e->getSafteFan(0)->getFruInfo()->fruType);
    ASSERT_NE(nullptr, e->getSaftePowerSupply(0)->getFruInfo());
    EXPECT_EQ("PSU", e->getSaftePowerSupply(0)->getFruInfo()->fruType);
    std::vector<uint8_t> pagesAsked;
    // 0x1C is the SCSI command RECEIVE DIAGNOSTIC RESULTS, with the page code in CDB byte 2. Page
    // 1 has to come first, since its headers are needed to divide up page 7.
    for (const Sim::ScsiExchange& exchange : processor->exchanges())
        if (!exchange.cdb.empty() && exchange.cdb[0] == 0x1C)
            pagesAsked.push_back(exchange.cdb[2]);
    EXPECT_EQ((std::vector<uint8_t>{1, 7}), pagesAsked);

    char* text = nullptr;
    XMLWriter writer(&text);
    writer.writeTree(e);
    ASSERT_NE(nullptr, text);
    const std::string xml = text;
    for (const char* field : {"scsiID=", "bTempOutOfRange=\"true\"", "doorLockPresent=\"true\"",
                              "speakerPresent=\"true\"", "doorLockStatus=\"1\"", "speakerStatus=\"1\"",
                              "fruType=\"FANFRU\"", "fruPartNum=\"PN-9\"", "SafteFan", "SafteSlot"})
        EXPECT_THAT(xml, ::testing::HasSubstr(field));

    // Another model reads no pages.
    QorEnclosure* other = enclosure(record(1));
    std::memcpy(info.inquiryId, "ACME    BOX-1           ", 24);
    // Remembers how many commands were seen so far, so that the loop looks only at those caused by
    // the second enclosure. Other commands are allowed; just the page reads are ruled out.
    std::size_t asked = processor->exchanges().size();
    new QorPhysicalDeviceAttach(channel, other, &info, nullptr);
    EXPECT_NE(nullptr, other->getSafteFan(0));
    for (std::size_t i = asked; i < processor->exchanges().size(); ++i)
        EXPECT_NE(0x1C, processor->exchanges()[i].cdb[0]);
    // The do-not-query list is process-wide: leave it as found.
    QorAdapter::delInquiryFailure(e);
    QorAdapter::delInquiryFailure(other);
}

TEST_F(QorEnclosureTest, FrameworkFamilyEnclosuresRefuseWithMinusOne)
{
    std::unique_ptr<QorAdapter, FrameworkTree::TreeDeleter> framework(
        new QorAdapter(FrameworkTree::controller(), nullptr, 1));
    Channel* frameworkChannel = new Channel(framework.get(), 2, CHANNEL_TYPE_SCSI, static_cast<EnumSpeed>(0x7FFFFFFF));
    framework->addChild(frameworkChannel);
    QorEnclosure* e = new QorEnclosure(record(1), framework.get(), frameworkChannel, 0);
    frameworkChannel->addChild(e);
    EXPECT_EQ(-1, e->identifyDevice(true, 10).ReturnCode);
    EXPECT_EQ(-1, e->setAlarmState(ALARM_SILENCED).ReturnCode);
    // ALARM_ENABLED gives -2 on a firmware controller, so -1 here shows that the controller family
    // is checked before the alarm state.
    EXPECT_EQ(-1, e->setAlarmState(ALARM_ENABLED).ReturnCode);
    SCSICommand command;
    command.initTestUnitReady();
    // The family check also comes ahead of the attachment check: this enclosure has no attachment
    // either, yet the answer is -1 and not -2.
    EXPECT_EQ(-1, e->scsiPassThruCommand(command).ReturnCode);
}

} // namespace
