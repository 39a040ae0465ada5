// Decoding an SES-2 enclosure's diagnostic pages into its identity, type
// headers, elements and SAS phys: one enclosure laid out byte for byte,
// then the walks cut short (by PAGE LENGTH and by the buffer), a second
// Configuration page, the supported-page list and the OEM identity rules.
#include "tests/RaidModel/Interface/SESPageBuilder.h"

#include "RaidModel/Interface/records/physical/SASPhy.h"
#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"
#include "RaidModel/Interface/objects/enclosures/SESElement.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

// A primary subenclosure and one secondary: an enclosure element, three
// device slots (SAS with EIP, SAS without EIP, parallel SCSI), a vendor
// type 131, two fans, a power supply, an alarm and two temperature sensors.
PageBytes configurationPage()
{
    PageBytes p;
    p.set(0, {0x01, 0x01}).set(4, {0x00, 0x00, 0x00, 0x2a});
    p.set(8, {0x11, 0x00, 5, 44}).set(12, {0x50, 0x06, 0x05, 0xb0, 0x0a, 0x0b, 0x0c, 0x0d});
    p.text(20, "ABC     ").text(28, "BOX 12A         ").text(44, "0102");
    p.set(48, {1, 2, 3, 4, 5, 6, 7, 8});
    p.set(56, {0x00, 0x01, 2, 36}).at(95);
    p.set(96, {0x0e, 1, 0, 0, 0x01, 3, 0, 5, 0x83, 1, 0, 0, 0x03, 2, 0, 4, 0x02, 1, 0, 0});
    p.set(116, {0x06, 1, 1, 0, 0x04, 2, 1, 0});
    p.text(124, "SLOTS").text(129, "FANS");
    return p.withPageLength();
}

PageBytes statusPage()
{
    PageBytes p;
    p.set(0, {0x02}).set(4, {0x00, 0x00, 0x00, 0x2a});
    p.set(8, {0xee, 0xee, 0xee, 0xee, 0x01, 0, 0, 0});          // enclosure
    p.set(16, {0xee, 0xee, 0xee, 0xee, 0x01, 0, 0, 0, 0x01, 0x01, 0, 0, 0x05, 0x02, 0, 0});
    p.set(32, {0xee, 0xee, 0xee, 0xee, 0xaa, 0xaa, 0xaa, 0xaa});  // type 131
    p.set(40, {0xee, 0xee, 0xee, 0xee, 0x01, 0x02, 0x58, 0, 0x03, 0, 0, 0});
    p.set(52, {0xee, 0xee, 0xee, 0xee, 0x02, 0, 0, 0});          // power supply
    p.set(60, {0xee, 0xee, 0xee, 0xee, 0x01, 0, 0, 0x40});       // alarm, muted
    p.set(68, {0xee, 0xee, 0xee, 0xee, 0x01, 0, 0x2d, 0, 0x01, 0, 0, 0});
    return p.withPageLength();
}

// PAGE LENGTH ends the page after the second fan's descriptor; the bytes
// after it in the buffer are not part of the page.
PageBytes descriptorPage()
{
    PageBytes p;
    p.set(0, {0x07});
    size_t at = 8;
    for (const char* text : {"Enc", "Encl", "", "Slot 01", "Slot 02", "Slot 03", "", "VND", "",
                             "Fan1", "Fan2"}) {
        p.be16(at + 2, static_cast<unsigned>(std::strlen(text))).text(at + 4, text);
        p.at(at + 3);
        at += 4 + std::strlen(text);
    }
    p.withPageLength();
    p.set(at, {0, 0, 0, 0, 0, 0, 0, 4}).text(at + 8, "PSU1");
    return p;
}

PageBytes additionalPage()
{
    PageBytes p;
    p.set(0, {0x0a});
    // SAS, EIP set: element index 1, two phys, descriptor type 1, not all
    // phys, device slot number 7.
    p.set(8, {0x16, 62, 0, 1, 2, 0x41, 0, 7});
    p.set(16, {0x10}).be64(20, 0x500605b000000001ull).be64(28, 0x5000c500000000a1ull).set(36, {0});
    p.set(44, {0x10}).be64(48, 0x500605b000000002ull).be64(56, 0x5000c500000000a2ull).set(64, {1});
    // SAS, EIP clear: one phy.
    p.set(72, {0x06, 30, 1, 0});
    p.set(76, {0x10}).be64(80, 0x500605b000000003ull).be64(88, 0x5000c500000000b1ull).set(96, {4});
    // Parallel SCSI.
    p.set(104, {0x01, 6, 0, 0, 0, 0, 0, 0});
    return p.withPageLength();
}

class SESPages : public ::testing::Test {
protected:
    SESPages() : device(nullptr, nullptr, 9, none, none, none, none, PD_STATE_READY, none) {}

    void deliver(const PageBytes& configuration, const PageBytes& status,
                 const PageBytes& descriptors, const PageBytes& additional)
    {
        device.setConfigurationPage(configuration.buffer());
        device.setStatusPage(status.buffer());
        device.setElementDescriptorPage(descriptors.buffer());
        device.setDeviceElementStatusPage(additional.buffer());
        device.initSESData();
    }
    void deliverAll()
    {
        deliver(configurationPage(), statusPage(), descriptorPage(), additionalPage());
    }
    SESElement* child(unsigned long i) { return static_cast<SESElement*>(device.getChild(int(i))); }

    char none[1] = "";
    StandAlone<> device;
};

TEST_F(SESPages, ConfigurationPageGivesIdentityAndTypeHeadersOfBothSubenclosures)
{
    device.setConfigurationPage(configurationPage().buffer());
    EXPECT_TRUE(device.isConfigurationPageValid());
    EXPECT_STREQ(device.getVendor(), "ABC");
    EXPECT_STREQ(device.getModel(), "BOX 12A");
    EXPECT_EQ(device.getEnclosureLogicalID(), "500605B00A0B0C0D");
    std::vector<SesTypeDescriptorHeader> headers = device.getTypeDescriptorHeaders();
    ASSERT_EQ(headers.size(), 7u);
    EXPECT_EQ(headers[1].elementType, 1);
    EXPECT_EQ(headers[1].numberOfPossibleElements, 3);
    EXPECT_EQ(headers[5].subenclosureIdentifier, 1);
    EXPECT_EQ(headers[6].elementType, 4);
    // Headers without a text add none.
    EXPECT_EQ(device.getTypeDescriptorTexts(), (std::vector<std::string>{"SLOTS", "FANS"}));
    // Not an OEM enclosure: the WWN stays.
    EXPECT_STREQ(device.getWwn(), "0000000000000000");
}

TEST_F(SESPages, PagesDecodeIntoElementsInElementOrder)
{
    deliverAll();
    ASSERT_TRUE(device.isSESDataValid());
    // Type 131 takes its status element and descriptor but makes no child.
    ASSERT_EQ(device.getChildCount(), 10u);
    struct Expected {
        const char* typeName;
        int32_t type;
        uint64_t status;
        const char* descriptor;
    };
    const Expected expected[] = {
        {"SESElement", 14, 0x01, "Encl"},
        {"SESDeviceSAS", 1, 0x01, "Slot 01"},
        {"SESDeviceSAS", 1, 0x0101, "Slot 02"},
        {"SESDevice", 1, 0x0205, "Slot 03"},
        {"SESElement", 3, 0x00580201, "Fan1"},
        {"SESElement", 3, 0x03, "Fan2"},
        // Past the descriptor page's PAGE LENGTH: no descriptor.
        {"SESElement", 2, 0x02, ""},
        {"SESElement", 6, 3, ""},  // the alarm reports its state: silenced
        {"SESElement", 4, 0x002d0001, ""},
        {"SESElement", 4, 0x01, ""},
    };
    for (unsigned long i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        SESElement* element = child(i);
        EXPECT_STREQ(element->typeName(), expected[i].typeName);
        EXPECT_EQ(element->getType(), expected[i].type);
        EXPECT_EQ(element->getStatus(), expected[i].status);
        EXPECT_STREQ(element->getDescriptor(), expected[i].descriptor);
        EXPECT_EQ(element->getAddr().getItemID(), i);
        EXPECT_EQ(element->getAddr().getDeviceID(), 9u);
    }
    EXPECT_EQ(static_cast<SESDevice*>(child(3))->getProtocolIdentifier(), SESProtocolNone);
    EXPECT_EQ(device.getSESDeviceSAS(2), nullptr);
    EXPECT_EQ(device.getSESDevice(2), child(3));
    EXPECT_EQ(device.getOtherSESElement(6), child(9));
}

TEST_F(SESPages, SASSlotsCarryTheirDescriptorFieldsAndPhys)
{
    deliverAll();
    auto* withEip = device.getSESDeviceSAS(0);
    ASSERT_NE(withEip, nullptr);
    EXPECT_EQ(withEip->getProtocolIdentifier(), SESProtocolSAS);
    EXPECT_TRUE(withEip->getEip());
    EXPECT_FALSE(withEip->getInvalid());
    EXPECT_TRUE(withEip->getNotAllPhys());
    EXPECT_EQ(withEip->getDescriptorType(), 1u);
    EXPECT_EQ(withEip->getElementIndex(), 1u);
    EXPECT_EQ(withEip->getBayNumber(), 7u);
    EXPECT_EQ(withEip->getNumberOfPhys(), 2u);
    EXPECT_EQ(withEip->getSasAddress0(), 0xa1000000'00c50050ull);
    EXPECT_EQ(withEip->getSasAddress1(), 0xa2000000'00c50050ull);
    ASSERT_EQ(withEip->getSASPhyList().size(), 2u);
    SASPhy* phy = withEip->getSlotPhy(1);
    EXPECT_STREQ(phy->getSASaddress(), "5000C500000000A2");
    EXPECT_STREQ(phy->getAttachedSASaddress(), "500605B000000002");
    EXPECT_EQ(phy->getAddr().getSASPhyID(), 1u);
    EXPECT_EQ(phy->getAddr().getItemID(), 1u);
    EXPECT_EQ(phy->getAddr().getDeviceID(), 9u);
    EXPECT_EQ(static_cast<int>(phy->getHwMinPhyLinkRate()), 9);
    EXPECT_EQ(static_cast<int>(phy->getHwMaxPhyLinkRate()), 9);

    auto* withoutEip = device.getSESDeviceSAS(1);
    ASSERT_NE(withoutEip, nullptr);
    EXPECT_FALSE(withoutEip->getEip());
    EXPECT_EQ(withoutEip->getElementIndex(), 0x7fffffffu);
    EXPECT_EQ(withoutEip->getBayNumber(), 0x7fffffffu);
    EXPECT_EQ(withoutEip->getDescriptorType(), 0u);
    EXPECT_EQ(withoutEip->getNumberOfPhys(), 1u);
    EXPECT_EQ(withoutEip->getSlotPhy(0)->getAddr().getSASPhyID(), 4u);
    EXPECT_EQ(withoutEip->getSasAddress1(), 0u);
    // The slots' phys are also the enclosure device's.
    EXPECT_EQ(device.getSASPhyCount(), 3u);
}

TEST_F(SESPages, EnclosureStateComesFromTheElements)
{
    deliverAll();
    EXPECT_EQ(device.getFanCount(), 2);
    EXPECT_EQ(device.getFanSpeed(0), 6000u);
    EXPECT_EQ(device.getFanStatus(1), 3);
    EXPECT_EQ(device.getFanStatus(2), 6);
    EXPECT_EQ(device.getFanSpeed(2), 0u);
    EXPECT_EQ(device.getPowerSupplyCount(), 1);
    EXPECT_EQ(device.getPowerSupplyStatus(0), 2);
    EXPECT_EQ(device.getTempSensorCount(), 2);
    EXPECT_EQ(device.getTempSensorStatus(0), 1);
    EXPECT_EQ(device.getCelciusTemperature(0), 25);
    EXPECT_EQ(device.getCelciusTemperature(1), 0x7fffffff);
    EXPECT_EQ(device.getCelciusTemperature(2), 0x7fffffff);
    EXPECT_FALSE(device.isTempOutOfRange());
    EXPECT_EQ(device.getSpeakerStatus(), 3u);
}

TEST_F(SESPages, TemperatureOutOfRangeByWarningBitOrCriticalStatus)
{
    for (uint32_t sensorStatus : {0x01000001u, 0x02u}) {
        StandAlone<> enclosure;
        SesPages pages;
        pages.types = {{4, {{0x01}, {sensorStatus}}}};
        pages.deliverTo(enclosure);
        EXPECT_TRUE(enclosure.isTempOutOfRange()) << sensorStatus;
        EXPECT_EQ(enclosure.getSpeakerStatus(), 0u);
    }
}

TEST_F(SESPages, StatusPageCutShortKeepsTheElementsBeforeItsEnd)
{
    // PAGE LENGTH ends the page after the first fan.
    PageBytes status = statusPage();
    status.be16(2, 48 - 4);
    deliver(configurationPage(), status, descriptorPage(), additionalPage());
    EXPECT_TRUE(device.isSESDataValid());
    ASSERT_EQ(device.getChildCount(), 5u);
    EXPECT_STREQ(child(4)->getDescriptor(), "Fan1");
}

TEST_F(SESPages, AdditionalDescriptorPastThePageLeavesTheSlotWithoutSAS)
{
    // The page ends inside the second slot's descriptor.
    PageBytes additional = additionalPage();
    additional.be16(2, 90 - 4);
    deliver(configurationPage(), statusPage(), descriptorPage(), additional);
    ASSERT_EQ(device.getChildCount(), 10u);
    EXPECT_STREQ(child(1)->typeName(), "SESDeviceSAS");
    EXPECT_STREQ(child(2)->typeName(), "SESDevice");
    EXPECT_EQ(device.getSASPhyCount(), 2u);
}

TEST_F(SESPages, PhysBeyondTheirDescriptorAreNotRead)
{
    // The first slot claims five phys in a descriptor that holds two.
    PageBytes additional = additionalPage();
    additional.set(12, {5});
    deliver(configurationPage(), statusPage(), descriptorPage(), additional);
    EXPECT_EQ(device.getSESDeviceSAS(0)->getSASPhyList().size(), 2u);
    EXPECT_EQ(device.getSESDeviceSAS(1)->getSASPhyList().size(), 1u);
}

TEST_F(SESPages, TypeHeadersCountedPastThePageStopAtItsEnd)
{
    PageBytes configuration = configurationPage();
    configuration.set(10, {200});
    device.setConfigurationPage(configuration.buffer());
    EXPECT_TRUE(device.isConfigurationPageValid());
    // Every 4-byte group up to the page's end is read as a header.
    EXPECT_EQ(device.getNumberOfElementTypesSupported(), (133u - 96u) / 4u);
}

TEST_F(SESPages, EveryCutOfEveryPageDecodesWithinTheBuffer)
{
    const PageBytes pages[] = {configurationPage(), statusPage(), descriptorPage(),
                               additionalPage()};
    for (int which = 0; which < 4; ++which) {
        for (size_t cut = 0; cut <= pages[which].size(); ++cut) {
            PageBytes parts[] = {configurationPage(), statusPage(), descriptorPage(),
                                 additionalPage()};
            Buffer whole = parts[which].buffer();
            Buffer shorter(static_cast<unsigned long>(cut), whole.data);
            StandAlone<> enclosure;
            enclosure.setConfigurationPage(which == 0 ? shorter : parts[0].buffer());
            enclosure.setStatusPage(which == 1 ? shorter : parts[1].buffer());
            enclosure.setElementDescriptorPage(which == 2 ? shorter : parts[2].buffer());
            enclosure.setDeviceElementStatusPage(which == 3 ? shorter : parts[3].buffer());
            enclosure.initSESData();
            EXPECT_LE(enclosure.getChildCount(), 10u) << which << " " << cut;
        }
    }
}

TEST_F(SESPages, RandomPagesDecodeWithinTheBuffer)
{
    std::mt19937 random(29);
    for (int round = 0; round < 300; ++round) {
        auto noise = [&](uint8_t code) {
            PageBytes page;
            const size_t size = random() % 160;
            for (size_t i = 0; i < size; ++i)
                page.at(i) = static_cast<uint8_t>(random());
            page.at(0) = code;
            return page.buffer();
        };
        StandAlone<> enclosure;
        enclosure.setConfigurationPage(noise(0x01));
        enclosure.setStatusPage(noise(0x02));
        enclosure.setStatusPage2(noise(0x04));
        enclosure.setElementDescriptorPage(noise(0x07));
        enclosure.setDeviceElementStatusPage(noise(0x0a));
        enclosure.initSESData();
        EXPECT_TRUE(enclosure.isSESDataValid());
    }
}

TEST_F(SESPages, SecondConfigurationPageReplacesTheTypeHeaders)
{
    device.setConfigurationPage(configurationPage().buffer());
    SesPages other;
    other.types = {{23, {{}, {}}, 0, "ARRAY"}};
    device.setConfigurationPage(other.configuration());
    ASSERT_EQ(device.getNumberOfElementTypesSupported(), 1u);
    EXPECT_EQ(device.getTypeDescriptorTexts(), std::vector<std::string>{"ARRAY"});
    EXPECT_EQ(device.getArrayDeviceSlotCount(), 2u);
}

TEST_F(SESPages, PagesOfAnotherCodeAreIgnored)
{
    device.setConfigurationPage(configurationPage().buffer());
    PageBytes wrong = statusPage();
    wrong.set(0, {0x03});
    device.setConfigurationPage(wrong.buffer());
    device.setStatusPage(wrong.buffer());
    device.setStatusPage2(wrong.buffer());
    device.setElementDescriptorPage(wrong.buffer());
    device.setDeviceElementStatusPage(wrong.buffer());
    device.setDeviceDownloadMicrocodeStatus(wrong.buffer());
    EXPECT_EQ(device.getNumberOfElementTypesSupported(), 7u);
    EXPECT_FALSE(device.isStatusPageValid());
    EXPECT_FALSE(device.isStringInPageValid());
    EXPECT_FALSE(device.isElementDescriptorPageValid());
    EXPECT_FALSE(device.isAdditionalStatusPageValid());
    EXPECT_FALSE(device.isDownloadStatusPageValid());
    device.initSESData();
    EXPECT_FALSE(device.isSESDataValid());
    EXPECT_EQ(device.getChildCount(), 0u);
}

TEST_F(SESPages, SupportedDiagnosticPagesAreListedWithinTheBuffer)
{
    PageBytes supported;
    supported.set(0, {0x00, 0, 0, 4, 0x00, 0x01, 0x02, 0x0a});
    device.setSupportedDiagnosticPages(supported.buffer());
    EXPECT_TRUE(device.isSupportedPagesValid());
    EXPECT_TRUE(device.supportsDiagnosticPage(0x0a));
    EXPECT_FALSE(device.supportsDiagnosticPage(0x07));
    // A PAGE LENGTH past the buffer lists only the codes present.
    supported.be16(2, 200);
    device.setSupportedDiagnosticPages(supported.buffer());
    EXPECT_EQ(device.getSupportedDiagnosticPages().size(), 4u);
    // A page of another code empties the list.
    supported.set(0, {0x01});
    device.setSupportedDiagnosticPages(supported.buffer());
    EXPECT_TRUE(device.getSupportedDiagnosticPages().empty());
}

TEST_F(SESPages, OemEnclosureTakesItsWwnAndSerialNumberFromThePages)
{
    SesPages pages;
    pages.vendor = "OEMENCL";
    pages.product = "OEM JBOD 12";
    pages.vendorSpecific = 0x5001438012345678ull;
    device.setConfigurationPage(pages.configuration());
    EXPECT_STREQ(device.getWwn(), "5001438012345678");
    EXPECT_EQ(device.getWwn0(), 0x80430150u);

    PageBytes stringIn;
    stringIn.set(0, {0x04}).text(105, "SER0123456789");
    device.setStatusPage2(stringIn.withPageLength().buffer());
    EXPECT_TRUE(device.isStringInPageValid());
    EXPECT_STREQ(device.getSerialNumber(), "SER0123456");

    // A page that ends before the serial number leaves it.
    PageBytes shortPage;
    shortPage.set(0, {0x04}).at(60);
    device.setStatusPage2(shortPage.withPageLength().buffer());
    EXPECT_STREQ(device.getSerialNumber(), "SER0123456");
}

TEST_F(SESPages, OtherEnclosuresKeepTheirSerialNumber)
{
    StandAlone<> other(nullptr, nullptr, 1, none, none, none, none, PD_STATE_READY, none);
    other.setSerialNumber("KEEP");
    SesPages pages;
    pages.vendor = "OEMENCL";
    pages.product = "OEM JBOD 99";
    pages.vendorSpecific = 0x5001438012345678ull;
    other.setConfigurationPage(pages.configuration());
    EXPECT_STREQ(other.getWwn(), "0000000000000000");
    PageBytes stringIn;
    stringIn.set(0, {0x04}).text(105, "SER0123456789");
    other.setStatusPage2(stringIn.withPageLength().buffer());
    EXPECT_STREQ(other.getSerialNumber(), "KEEP");
}

// A back end whose status page is a fixture.
class StatusPageEnclosure : public SES2EnclosureDevice {
public:
    explicit StatusPageEnclosure(PageBytes pageIN) : page(std::move(pageIN)) {}
    Ret getDownloadMicrocodeStatusPage(Buffer& out) override
    {
        out = page.buffer();
        return Ret(0);
    }
    PageBytes page;
};

TEST(SESDownloadStatus, SubenclosureIsFoundByItsIdentifier)
{
    PageBytes page;
    page.set(0, {0x0e, 2}).set(8, {0, 5, 0x11, 0x01}).set(24, {0, 6, 0x82, 0x02});
    page.set(40, {0, 0, 0x10, 0x03}).at(55);
    StandAlone<StatusPageEnclosure> enclosure(page.withPageLength());
    unsigned char status = 0;
    unsigned char additional = 0;
    EXPECT_EQ(enclosure.getDownloadMicrocodeStatus(0, status, additional).ReturnCode, 0);
    EXPECT_EQ(status, 0x10);
    EXPECT_EQ(additional, 0x03);
    EXPECT_EQ(enclosure.getDownloadMicrocodeStatus(9, status, additional).ReturnCode, -2);
    // A descriptor the page does not hold is not read.
    enclosure.page.be16(2, 30);
    EXPECT_EQ(enclosure.getDownloadMicrocodeStatus(0, status, additional).ReturnCode, -2);

    SES2EnclosureDevice base;
    EXPECT_EQ(base.getDownloadMicrocodeStatus(0, status, additional).ReturnCode, -1);
    EXPECT_EQ(status, 0xff);
    EXPECT_EQ(additional, 0xff);
}

}  // namespace

namespace {

TEST(SESCopy, CopyKeepsPagesAndIdentityButNoElements)
{
    char none[] = "";
    StandAlone<> original(nullptr, nullptr, 12, none, none, none, none, PD_STATE_READY, none);
    SesPages pages;
    pages.types = {{23, {SesElementSpec(0x01)}}};
    pages.deliverTo(original);
    PageBytes download;
    download.set(0, {0x0e}).at(23);
    original.setDeviceDownloadMicrocodeStatus(download.withPageLength().buffer());
    original.setEnclosureID(4);
    original.setConnectorName("CN0");
    original.determineSlotIDMethod();
    original.makeEnclosureKey();

    SES2EnclosureDevice copy(original);
    EXPECT_EQ(copy.getChildCount(), 0u);
    EXPECT_EQ(copy.getSESElement(0), nullptr);
    EXPECT_TRUE(copy.isSESDataValid());
    EXPECT_TRUE(copy.isAdditionalStatusPageValid());
    EXPECT_EQ(copy.getDeviceElementStatusPage().length, 0u);
    EXPECT_EQ(copy.getConfigurationPage(), original.getConfigurationPage());
    EXPECT_EQ(copy.getPage0E(), original.getPage0E());
    EXPECT_EQ(copy.getNumberOfElementTypesSupported(), 0u);
    EXPECT_EQ(copy.getEnclosureID(), 4u);
    EXPECT_EQ(copy.getEnclosureKey(), "5000000000000001");
    EXPECT_EQ(copy.getConnectorName(), "");
    EXPECT_TRUE(copy.isSlotIDMethodKnown());
    EXPECT_EQ(copy.getSESDeviceID(), 12u);
    EXPECT_EQ(copy.getDeviceID(), 12u);
}

}  // namespace
