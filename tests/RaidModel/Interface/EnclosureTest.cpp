// SAF-TE enclosures: their items and numbering, their queries over the
// SAF-TE pages, and their element.
#include "tests/RaidModel/Interface/DeviceFixtures.h"
#include "tests/RaidModel/Interface/XmlFixture.h"

#include "RaidModel/Interface/objects/enclosures/Enclosure.h"
#include "RaidModel/Interface/records/enclosures/SafteConfig.h"
#include "RaidModel/Interface/objects/enclosures/SafteItems.h"
#include "RaidModel/Interface/records/enclosures/SafteStatus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// An enclosure with valid SAF-TE pages of two fans, two power supplies, six
// slots and one sensor, decoded from `page`.
void loadPages(Enclosure& enclosure, const std::string& page)
{
    SAFTE_CONFIG config{};
    config.fanCount = 2;
    config.powerSupplyCount = 2;
    config.deviceSlotCount = 6;
    config.tempSensorCount = 1;
    auto* configRecord = new SafteConfig();
    // The status page carries no counts of its own. Its layout comes from this record, so the
    // record has to be filled before the status is decoded.
    configRecord->initFieldsFromData(&config);
    auto* status = new SafteStatus();
    // A failed ASSERT leaves only this helper; the calling test goes on with an enclosure that has
    // no pages.
    ASSERT_TRUE(status->initFieldsFromData(configRecord, page.data(), page.size()));
    enclosure.setSafteConfig(configRecord);
    enclosure.setSafteStatus(status);
    // Validity is a flag apart from the pages: until it is set, the queries answer as if there
    // were none.
    enclosure.setSafteDataValid(true);
}

TEST(Enclosure, NumbersAndFilesItsItemsAsTheyJoin)
{
    Enclosure enclosure;
    // The items join the enclosure in their constructors, so there is no addChild call here.
    auto* fan0 = new SafteFan(&enclosure, SafteFan::OK, 0);
    auto* fan1 = new SafteFan(&enclosure, SafteFan::MALFUNCTIONING, 1);
    // In 0x05 bits 0 and 2 are set and bit 1 is clear: the slot reports a device inserted and
    // prepared for operation, but not ready for insertion or removal.
    auto* slot = new SafteSlot(&enclosure, 3, 0x05, 0);
    auto* other = new EnclosureItem(&enclosure, static_cast<EnclosureItem::ITEM_TYPE>(7), 0);
    EXPECT_EQ(fan0->getAddr().getItemID(), 0u);
    EXPECT_EQ(fan1->getAddr().getItemID(), 1u);
    // Item IDs run across all kinds in order of joining, so the slot after two fans gets 2, while
    // the getters by kind count from 0 within their kind.
    EXPECT_EQ(slot->getAddr().getItemID(), 2u);
    EXPECT_EQ(enclosure.getSafteFan(1), fan1);
    EXPECT_EQ(enclosure.getSafteSlot(0), slot);
    EXPECT_EQ(enclosure.getOtherEnclosureItem(0), other);
    EXPECT_EQ(enclosure.getOtherEnclosureItem(1), nullptr);
    EXPECT_EQ(enclosure.getEnclosureItem(3), other);
    EXPECT_TRUE(slot->isDeviceInserted());
    EXPECT_FALSE(slot->isReadyForInsertionRemoval());
    EXPECT_TRUE(slot->isPreparedForOperation());
    enclosure.deleteChild(fan0);
    // Removing the first fan moves the later one down: an index is not a lasting handle to an
    // item.
    EXPECT_EQ(enclosure.getSafteFan(0), fan1);
    enclosure.deleteAllChildren();
}

TEST(Enclosure, AnswersFromValidPagesOnly)
{
    Enclosure enclosure;
    // Without valid pages each query has its own fallback: 128 for a status, 0 for a count,
    // 0x7fffffff for a slot number.
    EXPECT_EQ(enclosure.getFanStatus(0), 128);
    EXPECT_EQ(enclosure.getFanCount(), 0);
    EXPECT_EQ(enclosure.getSlotNumberFromDeviceID(3), 0x7fffffff);

    // fans 0,1; supplies 2,3; slot IDs 4..9; door 10; speaker 11; sensor
    // 12; flags 13,14; trailer 15.
    std::string page = {0, 1, 0, 0x10, 8, 9, 10, 11, 12, 13, 0, 0, 35, 0, 4, 0};
    loadPages(enclosure, page);
    EXPECT_EQ(enclosure.getFanCount(), 2);
    EXPECT_EQ(enclosure.getPowerSupplyCount(), 2);
    EXPECT_EQ(enclosure.getFanStatus(1), 1);
    EXPECT_EQ(enclosure.getPowerSupplyStatus(1), 0x10);
    EXPECT_EQ(enclosure.getFanStatus(32), 128);
    // Device ID 11 is at byte 7 and the slot IDs begin at byte 4, so the slot is 3.
    EXPECT_EQ(enclosure.getSlotNumberFromDeviceID(11), 3);
    // With valid pages an ID that no slot holds gives the slot count, 6, and not 0x7fffffff. A
    // caller has to compare the result with the count before using it.
    EXPECT_EQ(enclosure.getSlotNumberFromDeviceID(255), 6);
    EXPECT_TRUE(enclosure.isTempOutOfRange());
    // Clearing the flag is enough to return to the fallbacks, although both page records are still
    // attached.
    enclosure.setSafteDataValid(false);
    EXPECT_EQ(enclosure.getFanStatus(1), 128);
    EXPECT_FALSE(enclosure.isTempOutOfRange());
}

TEST(SafteStatus, RefusesAPageShorterThanItsLayout)
{
    SAFTE_CONFIG config{};
    config.fanCount = 40;
    config.powerSupplyCount = 1;
    SafteConfig record;
    record.initFieldsFromData(&config);
    // 40 fans and 1 supply, no slots or sensors, plus five fixed bytes (door, speaker, two flags,
    // trailer) make 46.
    EXPECT_EQ(record.getStatusLength(), 46);
    SafteStatus status;
    std::string page(46, '\x01');
    // The 40 fan bytes fill 0 to 39, so the only supply is at byte 40.
    page[40] = 0x21;
    EXPECT_FALSE(status.initFieldsFromData(&record, page.data(), 45));
    // A page one byte short is refused as a whole, and the count stays at -1, which sets it apart
    // from a page with no fans.
    EXPECT_EQ(status.getFanCount(), -1);
    ASSERT_TRUE(status.initFieldsFromData(&record, page.data(), page.size()));
    EXPECT_EQ(status.getFanCount(), 40);
    EXPECT_EQ(status.getPowerSupplyStatus(0), 0x21);
    std::string xml = fullTree(status);
    // The element stops at 32 fans, fan0 to fan31, even though the record counts 40.
    EXPECT_NE(xml.find(" fan31=\"1\""), std::string::npos);
    EXPECT_EQ(xml.find(" fan32="), std::string::npos);
    EXPECT_EQ(status.getDeviceIDFromSlotNumber(64), 0x7fffffff);
    EXPECT_EQ(status.getDeviceIDFromSlotNumber(-1), 0x7fffffff);
}

TEST(SafteConfig, CelsiusBitAndXmlRoundTrip)
{
    SAFTE_CONFIG page{};
    page.temperatureFlags = 0x81;
    page.tempSensorCount = 3;
    page.audibleAlarmPresent = 1;
    page.vendorUnique = 9;
    SafteConfig config;
    config.initFieldsFromData(&page);
    EXPECT_TRUE(config.isCelsius());
    // 0x7f sets every bit but the top one, so together with 0x81 it shows that bit 7 alone
    // decides.
    page.temperatureFlags = 0x7f;
    SafteConfig fahrenheit;
    fahrenheit.initFieldsFromData(&page);
    EXPECT_FALSE(fahrenheit.isCelsius());

    XmlText text(fullTree(config));
    SafteConfig back(nullptr, text.start());
    EXPECT_EQ(back.getTempSensorCount(), 3);
    EXPECT_EQ(back.getAudibleAlarmPresent(), 1);
    EXPECT_TRUE(back.isCelsius());
    // The vendor bytes are not carried through the element: 9 went in and 0 comes back.
    EXPECT_EQ(back.getVendorUniqueBytes(), 0);
}

TEST(Enclosure, ElementWithItemsRoundTrips)
{
    XmlText text("<Enclosure deviceID=\"6\" deviceType=\"3\" safteDataValid=\"true\">"
                 "<SafteConfig fanCount=\"2\"/>"
                 "<Fan itemType=\"3\" itemNum=\"0\" fanStatus=\"0\" fruPartNum=\"P1\" "
                 "fruSerialNum=\"S1\" fruDateOfMfr=\"2020-01\" fruVendor=\"V\" fruType=\"T\"/>"
                 "<Fan itemType=\"3\" itemNum=\"1\" fanStatus=\"2\"/>"
                 "<Slot itemType=\"1\" scsiID=\"4\" deviceInserted=\"1\" "
                 "preparedForOperation=\"0\"/>"
                 "<TempSensor itemType=\"4\" temperature=\"25\" outOfRange=\"false\"/>"
                 "<SafteStatus fan0=\"0\"/></Enclosure>");
    Enclosure enclosure(nullptr, nullptr, text.start());
    // The config, two fans, the slot and the sensor make five; the SafteStatus element does not
    // become a child.
    ASSERT_EQ(enclosure.getChildCount(), 5u);
    EXPECT_EQ(enclosure.getChild(0)->getAddr().getItemID(), 0u);
    // The config and the first fan come before it, hence item ID 2, while itemNum keeps the 1 from
    // the text.
    EXPECT_EQ(enclosure.getSafteFan(1)->getAddr().getItemID(), 2u);
    EXPECT_EQ(enclosure.getSafteFan(1)->getItemNum(), 1u);
    EXPECT_EQ(enclosure.getSafteFan(1)->getFanStatus(), SafteFan::NOT_INSTALLED);
    EXPECT_EQ(enclosure.getSafteFan(0)->getAddr().getDeviceID(), 6u);
    EXPECT_TRUE(enclosure.getSafteSlot(0)->isDeviceInserted());
    EXPECT_FALSE(enclosure.getSafteSlot(0)->isPreparedForOperation());
    EXPECT_EQ(enclosure.getSafteTempSensor(0)->getTemperature(), 25);
    // The text says the data is valid and its config names two fans, yet the count is 0: reading
    // an element does not bring back a status page to answer from.
    EXPECT_EQ(enclosure.getFanCount(), 0);
    const ZevonFruInfo* fru = enclosure.getSafteFan(0)->getFruInfo();
    ASSERT_NE(fru, nullptr);
    EXPECT_EQ(fru->fruDateOfMfr, "2020-01");
    EXPECT_EQ(fru->fruType, "T");
    EXPECT_EQ(fru->fruVendor, "V");

    std::string written = fullTree(enclosure);
    XmlText again(written);
    Enclosure back(nullptr, nullptr, again.start());
    // The second text is compared with the first written one, not with the input, which holds a
    // status element that is not kept.
    EXPECT_EQ(fullTree(back), written);
    EXPECT_NE(userTree(enclosure).find("<Fan/>"), std::string::npos);
    enclosure.deleteAllChildren();
    back.deleteAllChildren();
}

TEST(SafteTempSensor, RawTemperatureIsOffsetByTen)
{
    SafteTempSensor sensor(nullptr, 0, false, 0);
    sensor.setTemperature(35);
    EXPECT_EQ(sensor.getTemperature(), 25);
    sensor.setTemperature(0);
    // The result is signed: a raw 0 means ten below zero and must not wrap.
    EXPECT_EQ(sensor.getTemperature(), -10);
}

}  // namespace

namespace {

// Counts from a saved file can sum past 16 bits: the page must still hold
// every byte they lay out.
TEST(SafteStatus, CountsBeyondSixteenBitsOfLengthAreRefused)
{
    SafteConfig record;
    record.setFanCount(65535);
    record.setPowerSupplyCount(2);
    // 65535 fans, 2 supplies and the five fixed bytes make 65542, which in 16 bits is 65542 -
    // 65536 = 6.
    EXPECT_EQ(record.getStatusLength(), 6);
    SafteStatus status;
    std::string page(8, '\0');
    // The page has 8 bytes, enough for the wrapped length of 6. It is refused only because the
    // check uses the full sum; otherwise decoding would run far past the end.
    EXPECT_FALSE(status.initFieldsFromData(&record, page.data(), page.size()));
    EXPECT_EQ(status.getFanCount(), -1);
}

}  // namespace
