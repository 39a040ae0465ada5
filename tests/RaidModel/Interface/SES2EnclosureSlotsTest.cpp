// How an SES-2 enclosure numbers its drive slots and stamps the numbers on
// the controller's drives, which slot holds a drive, the enclosure key,
// and the lists kept clean when nodes are deleted.
#include "tests/RaidModel/Interface/DeviceFixtures.h"
#include "tests/RaidModel/Interface/SESPageBuilder.h"

#include "RaidModel/Interface/objects/physical/SASConnector.h"
#include "RaidModel/Interface/records/physical/SASPhy.h"
#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"
#include "RaidModel/Interface/objects/enclosures/SESElement.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint64_t SlotAddressBase = 0x5000c50000000010ull;

void addPhy(RaidObject* node, const char* address)
{
    node->addChild(new SASPhy(0, address, 0, 8, 0, "500605B000000001", 8, 0, {},
                              SAS_LINK_12_GBPS, {}, {}, {}, {}, 0, false, 0, {}, 0, 0, 0, 0, 0));
}

std::string hex16(uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof(text), "%016llX", static_cast<unsigned long long>(value));
    return text;
}

// A slot whose one phy has the address of drive `index`.
SesElementSpec slot(const char* descriptor, bool eip, uint8_t bay, unsigned index,
                    uint32_t status = 0x01)
{
    SesElementSpec spec;
    spec.status = status;
    spec.descriptor = descriptor;
    spec.sas = true;
    spec.eip = eip;
    spec.bay = bay;
    spec.phys = {{0, SlotAddressBase + index, 0}};
    return spec;
}

// A controller with a SAS channel and two drives, each with one phy.
class SlotWorld {
public:
    SlotWorld() : sas(controller.addSASChannel(0))
    {
        for (unsigned i = 0; i < 2; ++i) {
            drives[i] = controller.addDrive(sas, i, 1000);
            addPhy(drives[i], hex16(SlotAddressBase + i).c_str());
        }
    }
    SES2EnclosureDevice* addEnclosure(const SesPages& pages, unsigned long deviceID = 20)
    {
        char none[] = "";
        auto* enclosure = new SES2EnclosureDevice(&controller, sas, deviceID, none, none, none,
                                                  none, PD_STATE_READY, none);
        sas->addChild(enclosure);
        pages.deliverTo(*enclosure);
        return enclosure;
    }
    SES2EnclosureDevice* addEnclosure(uint8_t type, std::vector<SesElementSpec> slots)
    {
        SesPages pages;
        pages.types = {{type, std::move(slots)}};
        return addEnclosure(pages);
    }

    FlagController controller;
    SASChannel* sas;
    HardDrive* drives[2] = {};
};

class SESSlots : public ::testing::Test, public SlotWorld {};

// Which flag decided, by its order of trial; 0 none.
int methodOf(const SES2EnclosureDevice& e)
{
    const bool flags[] = {e.isSlotIDFromArrayBays(), e.isSlotIDFromDeviceBays(),
                          e.isSlotIDFromArrayDescriptors(), e.isSlotIDFromDeviceDescriptors(),
                          e.isSlotIDFromSlotAddresses()};
    for (int i = 0; i < 5; ++i)
        if (flags[i])
            return i + 1;
    return 0;
}

TEST_F(SESSlots, SlotNumberingMethodsAndTheNumbersStamped)
{
    struct Case {
        const char* name;
        uint8_t type;
        std::vector<SesElementSpec> slots;
        int method;
        uint64_t first;
        uint64_t second;
    };
    const Case cases[] = {
        {"array bays", 23, {slot("", true, 3, 0), slot("", true, 4, 1)}, 1, 3, 4},
        {"device bays", 1, {slot("", true, 8, 0), slot("", true, 9, 1)}, 2, 8, 9},
        {"array descriptors", 23, {slot("Slot 01", true, 3, 0), slot("SLOT 02", false, 4, 1)}, 3,
         1, 2},
        {"all digits", 23, {slot("Slot 1 Bay 2", false, 0, 0), slot("disk #3", false, 0, 1)}, 3,
         12, 3},
        {"device descriptors", 1, {slot("Bay 7", false, 0, 0), slot("bay 8", false, 0, 1)}, 4, 7,
         8},
        {"slot addresses", 1,
         {slot("Drive", false, 0, 0, 0x0301), slot("Drive", false, 0, 1, 0x0401)}, 5, 0, 1},
        {"no method", 23, {slot("Drive A", false, 0, 0), slot("Slot 5", false, 0, 1)}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlotWorld fixture;
        SES2EnclosureDevice* enclosure = fixture.addEnclosure(c.type, c.slots);
        enclosure->setHardDriveLocationMap(5);
        EXPECT_TRUE(enclosure->isSlotIDMethodKnown());
        EXPECT_EQ(methodOf(*enclosure), c.method);
        EXPECT_EQ(fixture.drives[0]->getSlotID(), c.first);
        EXPECT_EQ(fixture.drives[1]->getSlotID(), c.second);
        EXPECT_EQ(fixture.drives[0]->getEnclosureID(), 5u);
        EXPECT_EQ(fixture.drives[1]->getEnclosureID(), 5u);
    }
}

TEST_F(SESSlots, DecisionIsMadeOnce)
{
    SES2EnclosureDevice* enclosure =
        addEnclosure(23, {slot("Slot 01", true, 3, 0), slot("Slot 02", false, 4, 1)});
    enclosure->determineSlotIDMethod();
    ASSERT_TRUE(enclosure->isSlotIDFromArrayDescriptors());
    // Without the slot that lacked EIP the bays would now decide.
    enclosure->deleteChild(enclosure->getSESArrayDeviceSAS(1));
    enclosure->determineSlotIDMethod();
    EXPECT_TRUE(enclosure->isSlotIDFromArrayDescriptors());
    EXPECT_FALSE(enclosure->isSlotIDFromArrayBays());
}

TEST_F(SESSlots, DriveOutsideTheEnclosureKeepsItsSlot)
{
    SesElementSpec empty = slot("", true, 1, 0);
    // An empty slot reports an all-zero address; so may a drive that has
    // none: they are not the same device.
    empty.phys = {{0, 0, 0}};
    SES2EnclosureDevice* enclosure = addEnclosure(23, {empty, slot("", true, 2, 1)});
    HardDrive* stranger = controller.addDrive(sas, 7, 1000);
    addPhy(stranger, "0000000000000000");
    enclosure->setHardDriveLocationMap(1);
    EXPECT_EQ(stranger->getSlotID(), UnsetId);
    EXPECT_EQ(stranger->getEnclosureID(), UnsetId);
    EXPECT_EQ(drives[0]->getSlotID(), UnsetId);
    EXPECT_EQ(drives[1]->getSlotID(), 2u);
}

TEST_F(SESSlots, SlotIndexOfADrive)
{
    SesPages pages;
    pages.types = {{1, {slot("", true, 0, 1)}}, {23, {slot("", true, 0, 9), slot("", true, 0, 0)}}};
    SES2EnclosureDevice* enclosure = addEnclosure(pages);
    EXPECT_EQ(enclosure->getArrayDeviceIndexForDrive(drives[0]), 1u);
    EXPECT_EQ(enclosure->getArrayDeviceIndexForDrive(drives[1]), 0x7fffffffu);
    EXPECT_EQ(enclosure->getDeviceIndexForDrive(drives[1]), 0u);
    EXPECT_EQ(enclosure->getDeviceIndexForDrive(drives[0]), 0x7fffffffu);
    EXPECT_EQ(enclosure->getDeviceIndexForDrive(nullptr), 0x7fffffffu);

    // Without decoded pages nothing is known.
    StandAlone<> bare;
    bare.addChild(new SESDeviceSAS(0x01, "", SESSlotSASFields()));
    addPhy(bare.getSESDeviceSAS(0), hex16(SlotAddressBase).c_str());
    EXPECT_EQ(bare.getDeviceIndexForDrive(drives[0]), 0x7fffffffu);
}

TEST_F(SESSlots, SlotIndexFollowsSlotsAndPhysJoiningAndLeaving)
{
    // Asked once, the index is kept; every node joining or leaving below
    // the enclosure device is asked about again.
    SesPages pages;
    pages.types = {{23, {slot("", true, 0, 9), slot("", true, 0, 0)}}};
    SES2EnclosureDevice* enclosure = addEnclosure(pages);
    ASSERT_EQ(enclosure->getArrayDeviceIndexForDrive(drives[0]), 1u);
    ASSERT_EQ(enclosure->getArrayDeviceIndexForDrive(drives[1]), 0x7fffffffu);

    // A third slot holding drive 0 joins: the last matching slot counts.
    auto* third = new SESArrayDeviceSAS(0x01, "", SESSlotSASFields());
    enclosure->addChild(third);
    EXPECT_EQ(enclosure->getArrayDeviceIndexForDrive(drives[0]), 1u) << "a slot without phys";
    addPhy(third, hex16(SlotAddressBase).c_str());
    EXPECT_EQ(enclosure->getArrayDeviceIndexForDrive(drives[0]), 2u) << "its phy joined below it";

    // The first slot goes: the others move up one place.
    enclosure->deleteChild(enclosure->getSESArrayDeviceSAS(0));
    EXPECT_EQ(enclosure->getArrayDeviceIndexForDrive(drives[0]), 1u);
    enclosure->deleteChild(third);
    EXPECT_EQ(enclosure->getArrayDeviceIndexForDrive(drives[0]), 0u);
    EXPECT_EQ(enclosure->getDeviceIndexForDrive(drives[0]), 0x7fffffffu);
}

TEST_F(SESSlots, EnclosureKeyJoinsProcessorsOfOneOemEnclosure)
{
    struct Case {
        const char* name;
        const char* vendor;
        uint64_t secondLogicalID;
        uint64_t wwn;
        bool sameKey;
        const char* key;
    };
    const Case cases[] = {
        {"OEM, same WWN", "OEMENCL", 0x5000000000000002ull, 0x5001438012345678ull, true,
         "5001438012345678"},
        {"OEM, same logical ID", "OEMENCL", 0x5000000000000001ull, 0, true, "5000000000000001"},
        {"OEM, WWN of zeros", "OEMENCL", 0x5000000000000002ull, 0, false, "5000000000000001"},
        {"other vendor, same WWN", "OTHER", 0x5000000000000002ull, 0x5001438012345678ull, false,
         "5000000000000001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlotWorld fixture;
        SesPages pages;
        pages.vendor = c.vendor;
        pages.product = "OEM JBOD 24";
        pages.vendorSpecific = c.wwn;
        SES2EnclosureDevice* first = fixture.addEnclosure(pages, 20);
        pages.logicalID = c.secondLogicalID;
        SES2EnclosureDevice* second = fixture.addEnclosure(pages, 21);
        if (c.vendor != std::string("OEMENCL"))
            for (SES2EnclosureDevice* device : {first, second}) {
                device->setWwn0(0x80430150);
                device->setWwn1(0x78563412);
            }
        first->makeEnclosureKey();
        second->makeEnclosureKey();
        EXPECT_EQ(first->getEnclosureKey(), c.key);
        EXPECT_EQ(first->getEnclosureKey() == second->getEnclosureKey(), c.sameKey);
    }
}

TEST_F(SESSlots, DeletedNodesLeaveEveryListThatHeldThem)
{
    SesPages pages;
    pages.types = {{3, {{}}}, {1, {slot("", true, 0, 0), slot("", true, 1, 1)}}};
    SES2EnclosureDevice* enclosure = addEnclosure(pages);
    auto* connector = new SASConnector();
    controller.addChild(connector);
    connector->addEnclosureVector(enclosure);
    connector->addHardDriveVector(drives[0]);
    enclosure->addSASConnector(connector);

    // An element and its phys.
    enclosure->deleteChild(enclosure->getSESDeviceSAS(0));
    ASSERT_NE(enclosure->getSESDevice(0), nullptr);
    EXPECT_EQ(enclosure->getSESDevice(0)->getType(), 1);
    EXPECT_STREQ(enclosure->getSESElement(1)->getDescriptor(), "");
    EXPECT_EQ(enclosure->getSESDeviceSAS(1), nullptr);
    EXPECT_EQ(enclosure->getSESElement(2), nullptr);
    EXPECT_EQ(enclosure->getSASPhyCount(), 1u);
    EXPECT_STREQ(enclosure->getSASPhy(0)->getSASaddress(), hex16(SlotAddressBase + 1).c_str());

    // A drive and the enclosure device itself.
    sas->deleteChild(drives[0]);
    sas->deleteChild(enclosure);
    EXPECT_TRUE(connector->getHardDrives().empty());
    EXPECT_TRUE(connector->getSES2EnclosureDevices().empty());
    EXPECT_EQ(controller.getSES2EnclosureDevice(0), nullptr);
    EXPECT_EQ(sas->getSES2EnclosureDevice(0), nullptr);
}

TEST_F(SESSlots, DeletedConnectorLeavesTheEnclosureDevice)
{
    SES2EnclosureDevice* enclosure = addEnclosure(1, {slot("", true, 0, 0)});
    auto* connector = new SASConnector();
    controller.addChild(connector);
    enclosure->addSASConnector(connector);
    enclosure->setConnectorIDVec(3);
    controller.deleteChild(connector);
    EXPECT_TRUE(enclosure->getSASConnectors().empty());
    EXPECT_EQ(enclosure->getConnectorIDVec(), std::vector<int32_t>{3});
}

}  // namespace
