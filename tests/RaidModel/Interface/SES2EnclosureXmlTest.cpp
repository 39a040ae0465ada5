// The "SESEnclosureDevice" element: what the full tree writes, what a SAS
// channel reads back (its SES elements and their phys), and that SATA and
// SCSI channels pass it over.
#include "tests/RaidModel/Interface/DeviceFixtures.h"
#include "tests/RaidModel/Interface/SESPageBuilder.h"
#include "tests/RaidModel/Interface/XmlFixture.h"

#include "RaidModel/Interface/records/physical/SASPhy.h"
#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"
#include "RaidModel/Interface/objects/enclosures/SESElement.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

SesElementSpec sasSlot(uint8_t bay, uint64_t address)
{
    SesElementSpec spec;
    spec.descriptor = "Slot <A&B>";
    spec.sas = true;
    spec.eip = true;
    spec.bay = bay;
    spec.elementIndex = 3;
    spec.phys = {{2, address, 0x500605b000000009ull}};
    return spec;
}

// A SAS channel with an enclosure device: an enclosure element, a SAS
// slot, a parallel-SCSI slot, an alarm that is disabled and a fan.
class SESXml : public ::testing::Test {
protected:
    SESXml() : channel(controller.addSASChannel(2))
    {
        char text[] = "ENC";
        enclosure = new SES2EnclosureDevice(&controller, channel, 40, text, text, text, text,
                                            PD_STATE_READY, text);
        channel->addChild(enclosure);
        SesPages pages;
        pages.types = {{14, {{}}},
                       {1, {sasSlot(6, 0x5000c500000000c1ull), SesElementSpec(0x0201)}},
                       {6, {SesElementSpec(0x21)}},
                       {3, {SesElementSpec(0x00580201)}}};
        pages.deliverTo(*enclosure);
        enclosure->setEnclosureID(3);
        enclosure->setConnectorID(4);
    }

    FlagController controller;
    SASChannel* channel;
    SES2EnclosureDevice* enclosure;
};

TEST_F(SESXml, FullTreeWritesTheEnclosureAndItsElements)
{
    const std::string xml = fullTree(*channel);
    EXPECT_NE(xml.find("<SESEnclosureDevice typeName=\"SES2EnclosureDevice\""), std::string::npos)
        << xml;
    for (const char* attribute :
         {" sesVersionDescriptor=\"992\"", " enclosureLogicalID=\"5000000000000001\"",
          " enclosureId=\"3\"", " connectorID=\"4\"", "<SESElement typeName=\"SESDeviceSAS\"",
          " bayNumber=\"6\"", " eip=\"true\"", " descriptor=\"Slot &lt;A&amp;B&gt;\"",
          "<SASPhy "})
        EXPECT_NE(xml.find(attribute), std::string::npos) << attribute;
    // The user configuration carries no enclosure devices.
    EXPECT_EQ(userTree(controller).find("SESEnclosureDevice"), std::string::npos);
}

TEST_F(SESXml, SASChannelReadsTheEnclosureBack)
{
    XmlText text(fullTree(*channel));
    FlagController replay;
    auto* read = new SASChannel(&replay, text.start());
    replay.addChild(read);
    auto* device = static_cast<SES2EnclosureDevice*>(read->getSES2EnclosureDevice(0));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(replay.getSES2EnclosureDevice(0), device);
    EXPECT_EQ(device->getDeviceID(), 40u);
    EXPECT_EQ(device->getDeviceType(), DEVICE_TYPE_ENCLOSURE_SERVICES);
    EXPECT_STREQ(device->getVendor(), "VNDR");
    // Neither the pages nor the four enclosure attributes are read back.
    EXPECT_FALSE(device->isSESDataValid());
    EXPECT_EQ(device->getNumberOfElementTypesSupported(), 0u);
    EXPECT_EQ(device->getEnclosureID(), 0x7fffffffu);
    EXPECT_EQ(device->getEnclosureLogicalID(), "");

    ASSERT_EQ(device->getChildCount(), 5u);
    SESDeviceSAS* slot = device->getSESDeviceSAS(0);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->getAddr().getItemID(), 1u);
    EXPECT_EQ(slot->getStatus(), 0x01u);
    EXPECT_STREQ(slot->getDescriptor(), "Slot <A&B>");
    EXPECT_EQ(slot->getProtocolIdentifier(), SESProtocolSAS);
    EXPECT_TRUE(slot->getEip());
    EXPECT_EQ(slot->getBayNumber(), 6u);
    EXPECT_EQ(slot->getElementIndex(), 3u);
    ASSERT_EQ(slot->getSASPhyList().size(), 1u);
    SASPhy* phy = slot->getSlotPhy(0);
    EXPECT_STREQ(phy->getSASaddress(), "5000C500000000C1");
    EXPECT_EQ(phy->getAddr().getItemID(), 1u);
    EXPECT_EQ(phy->getAddr().getDeviceID(), 40u);
    EXPECT_EQ(phy->getAddr().getChannelID(), 2u);
    EXPECT_EQ(device->getSASPhyCount(), 1u);

    // A slot of another protocol comes back as a plain element of its type.
    auto* other = static_cast<SESElement*>(device->getChild(2));
    EXPECT_STREQ(other->typeName(), "SESElement");
    EXPECT_EQ(other->getType(), 1);
    EXPECT_EQ(other->getStatus(), 0x0201u);
    // The alarm keeps its state.
    EXPECT_EQ(device->getSpeakerStatus(), 2u);
    EXPECT_EQ(device->getFanSpeed(0), 6000u);

    // Everything but the enclosure attributes and the slot's class is
    // written again as it was.
    const std::string again = fullTree(*read);
    EXPECT_NE(again.find("<SESElement typeName=\"SESDeviceSAS\""), std::string::npos);
    EXPECT_NE(again.find(" status=\"2\""), std::string::npos);
}

TEST(SESXmlChannels, OnlySASChannelsReadEnclosureDevices)
{
    const char* element =
        "<SESEnclosureDevice typeName=\"SES2EnclosureDevice\" deviceID=\"3\">"
        "<SESElement typeName=\"SESElement\" elementType=\"3\" status=\"1\"/>"
        "</SESEnclosureDevice>"
        "<HardDrive typeName=\"HardDrive\" deviceID=\"4\"/>";
    for (const char* kind : {"SASChannel", "SATAChannel", "SCSIChannel"}) {
        SCOPED_TRACE(kind);
        XmlText text(std::string("<Channel typeName=\"") + kind + "\" channelID=\"1\">" + element +
                     "</Channel>");
        FlagController controller;
        Channel* channel = nullptr;
        if (std::string(kind) == "SASChannel")
            channel = new SASChannel(&controller, text.start());
        else if (std::string(kind) == "SATAChannel")
            channel = new SATAChannel(&controller, text.start());
        else
            channel = new SCSIChannel(&controller, text.start());
        controller.addChild(channel);
        const bool sas = std::string(kind) == "SASChannel";
        EXPECT_EQ(channel->getChildCount(), sas ? 2u : 1u);
        EXPECT_EQ(channel->getSES2EnclosureDevice(0) != nullptr, sas);
        ASSERT_NE(channel->getHardDrive(0), nullptr);
        EXPECT_EQ(channel->getHardDrive(0)->getAddr().getDeviceID(), 4u);
        if (sas) {
            auto* device = static_cast<SES2EnclosureDevice*>(channel->getSES2EnclosureDevice(0));
            EXPECT_EQ(device->getDeviceID(), 3u);
            EXPECT_EQ(device->getFanCount(), 1);
            EXPECT_EQ(device->getOtherSESElement(0)->getAddr().getDeviceID(), 3u);
        }
    }
}

}  // namespace

namespace {

TEST(SESXmlBroken, ElementsReadBeforeABreakGoWithTheDevice)
{
    // The phy's tag breaks off: the parser throws, and neither the slot nor
    // its phy is left behind (LeakSanitizer would report them).
    XmlText text(
        "<SESEnclosureDevice typeName=\"SES2EnclosureDevice\" deviceID=\"3\">"
        "<SESElement typeName=\"SESElement\" elementType=\"3\"/>"
        "<SESElement typeName=\"SESDeviceSAS\" elementType=\"1\">"
        "<SASPhy typeName=\"SASPhy\" phyID=\"0\"/>"
        "<SASPhy typeName=\"SASPhy\" / phyID=\"1\"/>"
        "</SESElement></SESEnclosureDevice>");
    EXPECT_THROW(SES2EnclosureDevice(nullptr, nullptr, text.start()), SimpleXmlException);
}

}  // namespace
