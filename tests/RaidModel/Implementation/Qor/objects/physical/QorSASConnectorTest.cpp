/*
 * Builds SAS connectors from two kinds of source and checks what they report. The record tests
 * fill raw firmware structures byte by byte and pass them with a set of per-lane bit masks, while
 * the framework tests pass a device carrying named port attributes. One record test also builds
 * lanes from the same masks and links a lane to its connector and its phy, so both levels are read
 * from shared bits. The framework tests need a simulator environment alive before their first
 * device is made.
 */
#include "RaidModel/Implementation/Qor/objects/physical/QorSASConnector.h"
#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorSASLaneInfo.h"
#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorSASPhy.h"
#include "core/attributes/Attribute.h"
#include "schema/controllers/Port.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace QorTest {
namespace {

// Lays out the entry as these tests use it: index in byte 0, type in byte 1, name from byte 4. At
// most eight name bytes are copied over zeroed memory, so a shorter name ends in zeros while an
// eight-character one has no terminator inside its field.
FSA_CONNECTOR_INFO_STRUCT connectorEntry(uint8_t index, uint8_t type, const std::vector<uint8_t>& name)
{
    FSA_CONNECTOR_INFO_STRUCT entry;
    std::memset(&entry, 0, sizeof entry);
    entry.bytes[0] = index;
    entry.bytes[1] = type;
    std::memcpy(entry.bytes + 4, name.data(), name.size() < 8 ? name.size() : 8);
    return entry;
}

// Drops the terminating zero, so "Connect8" gives exactly eight bytes and fills the name field.
std::vector<uint8_t> text(const char* name) { return std::vector<uint8_t>(name, name + std::strlen(name)); }

TEST(QorSASConnectorRecords, NamesOfTheConnectorEntry)
{
    const struct {
        std::vector<uint8_t> name;
        // Trailing spaces are expected to be trimmed, and a byte outside ASCII such as 0x85 to
        // turn into a question mark.
        const char* shown;
    } cases[] = {
        {text("P1"), "P1"},
        {text("Connect8"), "Connect8"}, // eight characters, no terminator
        {text("PORT0   "), "PORT0"},
        {{'A', 0x85, 'B'}, "A?B"},
    };
    const CONNECTOR_OSTQUIN_INFO_STRUCT values{};
    for (const auto& c : cases) {
        const FSA_CONNECTOR_INFO_STRUCT entry = connectorEntry(3, 7, c.name);
        QorSASConnector connector(&entry, &values);
        EXPECT_STREQ(connector.getConnectorName(), c.shown);
        EXPECT_EQ(connector.getConnectorID(), 3u);
        EXPECT_EQ(connector.getConnectorType(), 7u);
        // The entry carries no phy number, and the connector then answers 2147483647, the largest
        // signed 32-bit value, rather than 0, which could be a real phy.
        EXPECT_EQ(connector.getPhyID(), 2147483647u);
    }
}

TEST(QorSASConnectorRecords, ModeBitsOfTheFirstFourLanesAndOfEachLane)
{
    CONNECTOR_OSTQUIN_INFO_STRUCT values{};
    values.raidCapable = 0x00;
    // Bit n belongs to lane n. Lanes 0 to 3 and lane 5 are HBA capable here, and lane 4 is not.
    values.hbaCapable = 0x0F | (1u << 5);
    // This mask is inverted: a set bit means the lane is not in HBA mode. Lane 2 has its bit set
    // and reports mode 0, lane 5 has it clear and reports mode 1.
    values.notHbaMode = 0x0F;
    values.changingMode = 1u << 5; // a bit above 3: the connector does not see it
    const FSA_CONNECTOR_INFO_STRUCT entry = connectorEntry(0, 1, text("C0"));
    QorSASConnector connector(&entry, &values);
    EXPECT_TRUE(connector.isHBACapable());
    EXPECT_FALSE(connector.isRAIDCapable());
    EXPECT_EQ(connector.getFunctionalMode(), 0);
    EXPECT_FALSE(connector.isTransitMode());

    FSA_DEV_INFO_STRUCT laneEntry;
    std::memset(&laneEntry, 0, sizeof laneEntry);
    // Channel and device share one 32-bit word, with the channel in the top byte: 2 shifted by 24
    // plus 10 reads back as channel 2, device 10.
    const uint32_t word = (2u << 24) | 10u;
    std::memcpy(laneEntry.bytes, &word, 4);
    laneEntry.bytes[4] = 0;
    laneEntry.bytes[5] = 2;
    laneEntry.bytes[6] = 6;
    // The eight raw bytes come back as sixteen uppercase hex digits, with leading zeros kept: 0x0C
    // becomes "0C".
    const uint8_t address[8] = {0x50, 0x00, 0x0C, 0xCA, 0xFE, 0x00, 0x12, 0x3B};
    std::memcpy(laneEntry.bytes + 8, address, 8);
    // Allocated on the heap because it becomes a child of the connector and goes away with
    // deleteAllChildren at the end. The lane called fifth is never added as a child and can live
    // on the stack.
    auto* lane = new QorSASLaneInfo(&laneEntry, &values);
    EXPECT_EQ(lane->getChannelID(), 2u);
    EXPECT_EQ(lane->getDeviceID(), 10u);
    EXPECT_EQ(lane->getLaneID(), 2u);
    EXPECT_EQ(lane->getPhyID(), 6u);
    EXPECT_STREQ(lane->getSASaddress(), "50000CCAFE00123B");
    EXPECT_TRUE(lane->isLaneHBACapable());
    EXPECT_FALSE(lane->isLaneRAIDCapable());
    EXPECT_EQ(lane->getLaneFunctionalMode(), 0u);
    EXPECT_FALSE(lane->isLaneTransitMode());

    // Changing just the lane number moves every mask lookup to bit 5, which is set for HBA capable
    // and for changing mode, so this lane is in transit while the connector is not.
    laneEntry.bytes[5] = 5;
    QorSASLaneInfo fifth(&laneEntry, &values);
    EXPECT_TRUE(fifth.isLaneTransitMode());
    EXPECT_TRUE(fifth.isLaneHBACapable());
    EXPECT_EQ(fifth.getLaneFunctionalMode(), 1u);

    // The controller links each lane into its connector and to its phy.
    FSA_SAS_PHY_INFO phyRecord{};
    // The same number as the lane's phy ID, read from byte 6 of its own entry.
    phyRecord.bytes[20] = 6;
    QorSASPhy phy(&phyRecord);
    // The lane vector behind getSASLaneInfo and the child list are filled by separate calls. An
    // index past the last lane, 1 here, gives a null pointer.
    connector.updateQorSASLaneInfoVector(lane);
    connector.addChild(lane);
    lane->updateSASPhyInfo(&phy);
    EXPECT_EQ(connector.getSASLaneInfo(0), lane);
    EXPECT_EQ(connector.getSASLaneInfo(1), nullptr);
    EXPECT_EQ(lane->getSASPhy(), &phy);
    EXPECT_TRUE(lane->isInstanceOf("SASLaneInfo"));
    EXPECT_STREQ(lane->serializedName(), "SASLaneInfo");
    connector.deleteAllChildren();
}

// Feeds the attributes to the device one at a time before a connector sees it, so the connector is
// built from a complete port. An empty list gives a port with none of these attributes.
Common::shared_ptr<Core::Device> port(const std::vector<std::pair<std::string, std::string>>& attributes)
{
    Common::shared_ptr<Core::Device> device(new Schema::Port("controller", 1));
    for (const auto& [name, value] : attributes)
        device->Receive(Core::Attribute(name, value));
    return device;
}

TEST(QorSASConnectorFramework, PortModesAndNumbers)
{
    // Declared first so that it outlives the connectors and devices below, since locals are
    // destroyed in reverse order.
    Sim::Environment sim;
    QorSASConnector connector(port({{"ATTR_NAME_PORT_CONNECTION_NUMBER", "2.7"},
                                    {"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_HBA"},
                                    {"ATTR_NAME_PENDING_PORT_MODE", "ATTR_VALUE_PENDING_PORT_MODE_BRISNEL"},
                                    {"ATTR_NAME_PORT_NAME", "CN1"},
                                    {"ATTR_NAME_SAS_ADDRESS", "50000D1E00A1B2C3"},
                                    {"ATTR_NAME_PORT_MODE_CHANGED", "ATTR_VALUE_PORT_MODE_CHANGED_TRUE"}}));
    // The connector number is the part before the dot: "2.7" gives 2, and a plain "3" further down
    // gives 3.
    EXPECT_EQ(connector.getConnectorID(), 2u);
    EXPECT_EQ(connector.getFunctionalMode(), 1);
    EXPECT_EQ(connector.getPendingFunctionalMode(), 2);
    // Current mode 1 and pending mode 2 differ, so the port is in transit. The mixed port below
    // has the same mode on both sides and is not.
    EXPECT_TRUE(connector.isTransitMode());
    EXPECT_FALSE(connector.isHBACapable());
    EXPECT_TRUE(connector.isRAIDCapable());
    EXPECT_STREQ(connector.getConnectorName(), "CN1");
    EXPECT_STREQ(connector.getSASaddress(), "50000D1E00A1B2C3");
    EXPECT_TRUE(connector.isConnectorModeChanged());
    EXPECT_EQ(connector.getLaneCount(), 0u);
    EXPECT_TRUE(connector.getDevice().get() != nullptr);

    QorSASConnector mixed(port({{"ATTR_NAME_PORT_CONNECTION_NUMBER", "3"},
                                {"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_MIXED"},
                                {"ATTR_NAME_PENDING_PORT_MODE", "ATTR_VALUE_PENDING_PORT_MODE_MIXED"},
                                {"ATTR_NAME_PORT_LOCATION", "ATTR_VALUE_PORT_LOCATION_INTERNAL"}}));
    EXPECT_EQ(mixed.getConnectorLocation(), "Internal");
    EXPECT_EQ(mixed.getConnectorID(), 3u);
    EXPECT_EQ(mixed.getFunctionalMode(), 3);
    EXPECT_FALSE(mixed.isTransitMode());
    EXPECT_TRUE(mixed.isHBACapable());

    // Without attributes the number falls back to 0 and the name to an empty string, not a null
    // pointer.
    QorSASConnector bare(port({}));
    EXPECT_EQ(bare.getConnectorID(), 0u);
    EXPECT_STREQ(bare.getConnectorName(), "");
}

TEST(QorSASConnectorFramework, LongNamesAndAddressesAreCutToTheirFields)
{
    Sim::Environment sim;
    const std::string longName(45, 'N');
    const std::string longAddress(40, 'A');
    QorSASConnector connector(port({{"ATTR_NAME_PORT_NAME", longName}, {"ATTR_NAME_SAS_ADDRESS", longAddress}}));
    // Of 45 characters 31 are kept, followed by the terminator. The 40-character address is cut at
    // the same length.
    EXPECT_EQ(std::string(connector.getConnectorName()), longName.substr(0, 31));
    EXPECT_EQ(std::string(connector.getSASaddress()), longAddress.substr(0, 31));
}

} // namespace
} // namespace QorTest
