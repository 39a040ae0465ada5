#include "RaidModel/Implementation/Qor/objects/enclosures/QorSES2EnclosureDevice.h"
#include "RaidModel/Interface/records/enclosures/ExpanderInfo.h"
#include "RaidModel/Interface/objects/enclosures/SESElement.h"
#include "tests/RaidModel/Implementation/Qor/AttachmentWorld.h"
#include "simulator/aac/physical/AacEnclosure.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace QorTest {
namespace {

constexpr uint32_t ReceivePage = (100u << 16) | 0x2002;

// A processor answering its pages through the firmware API's enclosure
// management.
class QorSES2EnclosureDeviceTest : public AttachmentWorld {
protected:
    void SetUp() override
    {
        AttachmentWorld::SetUp();
        // Made once the controller is open: from then on it answers every
        // container command, and the page reads need no other.
        service.reset(new Sim::AacEnclosureService(*adapter));
        service->model().processors.resize(1);
        // Every answer comes in pages, as a full 8192-byte read does.
        service->model().announcedTotal = 8192;
    }
    std::vector<uint32_t> pagesAsked() const
    {
        std::vector<uint32_t> pages;
        for (const Sim::AacEnclosureRequest& request : service->model().requests)
            if (request.commandWord == ReceivePage)
                pages.push_back(request.parameters[1]);
        return pages;
    }
    std::map<uint32_t, std::vector<unsigned char>>& pages() { return service->model().processors[0].diagnosticPages; }
    QorSES2EnclosureDevice* build()
    {
        auto* device = new QorSES2EnclosureDevice(controller.get(), channel, 12, 0);
        channel->addChild(device);
        return device;
    }

    std::unique_ptr<Sim::AacEnclosureService> service;
};

std::vector<unsigned char> page(uint8_t code, size_t length, unsigned char fill = 0)
{
    std::vector<unsigned char> bytes(length, fill);
    bytes[0] = code;
    bytes[2] = static_cast<unsigned char>((length - 4) >> 8);
    bytes[3] = static_cast<unsigned char>(length - 4);
    return bytes;
}

TEST_F(QorSES2EnclosureDeviceTest, PagesTheProcessorListsAreReadAndBusyPagesGiveUp)
{
    pages()[0x00] = {0x00, 0, 0, 6, 0x00, 0x01, 0x02, 0x07, 0x0A, 0x0E};
    pages()[0x01] = page(0x01, 48);
    std::memcpy(pages()[0x01].data() + 28, "SIM BACKPLANE   ", 16);
    pages()[0x02] = page(0x09, 8); // Enclosure Busy on every read
    pages()[0x07] = page(0x07, 200, 0xEE);
    pages()[0x0A] = page(0x0A, 20);
    pages()[0x0E] = page(0x0D, 12); // not the page asked for

    QorSES2EnclosureDevice* device = build();
    const std::vector<uint32_t> asked = pagesAsked();
    // Page 2 was asked six times and not a seventh; page 4 never.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), 2u), 6);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), 4u), 0);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), 0x0Eu), 1);
    EXPECT_TRUE(device->isSupportedPagesValid());
    EXPECT_TRUE(device->isConfigurationPageValid());
    EXPECT_FALSE(device->isStatusPageValid());
    EXPECT_FALSE(device->isDownloadStatusPageValid());
    EXPECT_EQ(device->getFsaEnclosureId(), 0u);
    // Each page reached its setter alone: nothing the longer descriptor
    // page left in the buffer follows the additional status page.
    const Buffer additional = device->getDeviceElementStatusPage();
    ASSERT_EQ(additional.length, 8192u);
    EXPECT_EQ(additional.getByte(0), 0x0A);
    EXPECT_EQ(additional.getByte(100), 0);
    EXPECT_TRUE(device->isInstanceOf("QorSES2EnclosureDevice"));
    EXPECT_TRUE(device->isInstanceOf("SES2EnclosureDevice"));
}

TEST_F(QorSES2EnclosureDeviceTest, AVirtualSgpioProcessorGetsNoDownloadStatusRead)
{
    pages()[0x00] = {0x00, 0, 0, 2, 0x01, 0x0E};
    pages()[0x01] = page(0x01, 48);
    std::memcpy(pages()[0x01].data() + 28, "virtual sgpio   ", 16);
    pages()[0x0E] = page(0x0E, 12);
    build();
    const std::vector<uint32_t> asked = pagesAsked();
    EXPECT_EQ(asked, (std::vector<uint32_t>{0x00, 0x01}));
}

TEST_F(QorSES2EnclosureDeviceTest, ACopyKeepsItsSourcesElementsAndTheAttachmentNamesTheEnclosure)
{
    pages()[0x00] = {0x00, 0, 0, 1, 0x00};
    QorSES2EnclosureDevice* source = build();
    source->addChild(new SESElement(5, "Fan 1", 3));
    SESSlotSASFields fields;
    fields.bayNumber = 4;
    fields.numberOfPhys = 2;
    fields.sasAddress0 = 0x5000000000000001ull;
    source->addChild(new SESArrayDeviceSAS(1, "Bay 4", fields));
    auto* expander = new _Expander_Info;
    source->addExpander(expander);

    std::unique_ptr<QorSES2EnclosureDevice> copy(new QorSES2EnclosureDevice(controller.get(), channel, *source));
    ASSERT_EQ(copy->getChildCount(), 2u);
    EXPECT_STREQ(static_cast<SESElement*>(copy->getChild(0))->getDescriptor(), "Fan 1");
    ASSERT_TRUE(copy->getChild(1)->isInstanceOf("SESArrayDeviceSAS"));
    const auto* slot = dynamic_cast<SESArrayDeviceSAS*>(copy->getChild(1));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->getBayNumber(), 4u);
    EXPECT_EQ(slot->getNumberOfPhys(), 2u);
    EXPECT_EQ(slot->getSasAddress0(), 0u);
    EXPECT_TRUE(copy->getExpanderListInfo().empty());
    EXPECT_EQ(copy->getFsaEnclosureId(), 0u);
    copy->deleteAllChildren();

    // The attachment takes the processor index and the controller phys of
    // the connectors that reach it.
    FSA_STORAGE_DEVICE_INFO info = record(7);
    info.nibbles[0] = 1;
    info.nibbleWord = 0x0000000Au; // phys 1 and 3 of connector 0; connector 1 absent
    info.nibbles[1] = 0;
    auto* attachment = new QorPhysicalDeviceAttach(channel, source, &info, nullptr);
    EXPECT_EQ(attachment->fsaEnclosureId, 0u);
    EXPECT_EQ(source->getDeviceConnectorIdVector(), (std::vector<uint32_t>{0}));
    EXPECT_EQ(source->getDeviceControllerPhyIdVector(), (std::vector<uint32_t>{1, 3}));
}

} // namespace
} // namespace QorTest
