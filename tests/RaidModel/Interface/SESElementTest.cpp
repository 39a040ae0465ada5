// SES elements: the audible alarm's state, slot addresses, the class test
// that ends at "SESElement", and the phys of a SAS slot.
#include "tests/RaidModel/Interface/SESPageBuilder.h"

#include "RaidModel/Interface/records/physical/SASPhy.h"
#include "RaidModel/Interface/objects/enclosures/SESElement.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(SESElementStatus, AudibleAlarmReportsItsState)
{
    struct Case {
        uint32_t bytes;  // status bytes 0 to 3, byte 0 lowest
        uint64_t state;
    };
    const Case cases[] = {
        {0x00000021, 2},  // OK, disabled
        {0x40000001, 3},  // OK, muted
        {0x02000001, 4},  // OK, tone urgency
        {0x00000001, 1},  // OK
        {0x00000003, 1},  // noncritical
        {0x00000005, 0},  // not installed
        {0x00000006, 2},  // unknown
        {0x00000000, 2},  // unsupported
        {0x00000008, 2},  // no access allowed
        {0x0000000a, 0},
        {0x40000021, 2},  // disabled comes before muted
    };
    for (const Case& c : cases) {
        SESElement alarm(c.bytes, "", SES_ELEMENT_AUDIBLE_ALARM);
        EXPECT_EQ(alarm.getStatus(), c.state) << std::hex << c.bytes;
        // Status bytes made for that state report it again.
        SESElement rebuilt(SESElement::statusWordForAlarmState(c.state), "",
                           SES_ELEMENT_AUDIBLE_ALARM);
        EXPECT_EQ(rebuilt.getStatus(), c.state);
    }
    // Other types report their status word as it is.
    SESElement fan(0x00000021, "", SES_ELEMENT_COOLING);
    EXPECT_EQ(fan.getStatus(), 0x21u);
}

TEST(SESElementStatus, SlotAddressIsStatusByteOne)
{
    SESDevice slot(0x0301, "Slot 3");
    EXPECT_EQ(slot.getSlotAddress(), 3u);
    SESDevice unknown(SESElement::UnknownStatusWord, "");
    EXPECT_EQ(unknown.getSlotAddress(), 0x7fffffffu);
}

TEST(SESElementClass, ClassTestEndsAtSESElement)
{
    SESSlotSASFields fields;
    SESElement plain(1, "", 2);
    SESDevice device(1, "");
    SESArrayDevice arrayDevice(1, "");
    SESDeviceSAS deviceSAS(1, "", fields);
    SESArrayDeviceSAS arrayDeviceSAS(1, "", fields);
    struct Case {
        const SESElement* element;
        const char* typeName;
        std::vector<const char*> answers;
        std::vector<const char*> refuses;
    };
    const Case cases[] = {
        {&plain, "SESElement", {"SESElement"}, {"SESDevice", "RaidObject", "Serializable"}},
        {&device, "SESDevice", {"SESDevice", "SESElement"}, {"SESArrayDevice", "RaidObject"}},
        {&arrayDevice, "SESArrayDevice", {"SESArrayDevice", "SESElement"}, {"SESDevice"}},
        {&deviceSAS, "SESDeviceSAS", {"SESDeviceSAS", "SESDevice", "SESElement"},
         {"SESArrayDevice", "RaidObject", "sesdevicesas"}},
        {&arrayDeviceSAS, "SESArrayDeviceSAS", {"SESArrayDeviceSAS", "SESArrayDevice", "SESElement"},
         {"SESDevice", "SESDeviceSAS", "RaidObject"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeName);
        EXPECT_STREQ(c.element->typeName(), c.typeName);
        EXPECT_STREQ(c.element->serializedName(), "SESElement");
        for (const char* name : c.answers)
            EXPECT_TRUE(c.element->isInstanceOf(name)) << name;
        for (const char* name : c.refuses)
            EXPECT_FALSE(c.element->isInstanceOf(name)) << name;
    }
    EXPECT_EQ(deviceSAS.getProtocolIdentifier(), SESProtocolSAS);
    EXPECT_EQ(device.getProtocolIdentifier(), SESProtocolNone);
    EXPECT_EQ(arrayDevice.getType(), SES_ELEMENT_ARRAY_DEVICE_SLOT);
}

TEST(SESElementPhys, PhyBelowASlotTakesTheSlotsItemAndList)
{
    StandAlone<SESArrayDeviceSAS> slot(1, "", SESSlotSASFields());
    slot.getAddr().setItemID(7);
    auto* phy = new SASPhy();
    slot.addChild(phy);
    EXPECT_EQ(phy->getAddr().getItemID(), 7u);
    ASSERT_EQ(slot.getSASPhyList().size(), 1u);
    EXPECT_EQ(slot.getSlotPhy(0), phy);
    EXPECT_EQ(slot.getSlotPhy(1), nullptr);
    slot.deleteChild(phy);
    EXPECT_TRUE(slot.getSASPhyList().empty());
}

}  // namespace
