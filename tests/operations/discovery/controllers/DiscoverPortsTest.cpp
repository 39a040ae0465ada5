/*
 * Checks the ports that DiscoverPorts creates below a controller from three answers: 0x11, 0x66
 * for the subsystem information and 0x64 for the parameters. Subsystem writes names, modes and
 * cable data at their byte offsets, and PortRig loads the blocks into a simulated controller, sets
 * controller attributes and runs the discovery. Answers and attributes must be in place before
 * discover is called, because they decide what is read and published. Tables of cases compare the
 * resulting attributes, with a marker text standing for an absent one.
 */
#include "operations/discovery/controllers/DiscoverPorts.h"
#include "schema/controllers/Port.h"
#include "tests/support/rigs/ControllerProfile.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using InfoTest::Block;
using Operations::DiscoverPorts;
// Lets a table of expected values also demand that an attribute is missing, since valueOf returns
// this text in that case.
constexpr const char* Absent = "<absent>";
using Attributes = std::map<std::string, std::string>;

// The subsystem information answer, by port.
struct Subsystem : Block {
    // The two port counts are single bytes next to each other, internal first. Whatever a test
    // does not set stays as Block created it.
    Subsystem(uint8_t internal, uint8_t external) : Block(2048)
    {
        set(492, 1, internal).set(493, 1, external);
    }
    // Entries are 12 bytes long with the name at byte 8. The external table starts right after
    // eight internal entries (496 + 12 * 8 = 592), so an internal k must stay below 8. External
    // port 1 has its name at 592 + 12 + 8 = 612.
    Subsystem& shortName(bool external, unsigned k, const std::string& name)
    {
        text((external ? 592 : 496) + 12 * k + 8, name);
        return *this;
    }
    // Long names are 8 bytes each with nothing between them, and the external ones follow eight
    // internal ones (1584 + 64 = 1648). A longer text would run into the next name.
    Subsystem& longName(bool external, unsigned k, const std::string& name)
    {
        text((external ? 1648 : 1584) + 8 * k, name);
        return *this;
    }
    // Fills one 32-byte entry: the SAS address in bytes 0 to 7, then connection, mode and support.
    // The external table again follows eight internal entries (708 + 256 = 964).
    Subsystem& additional(bool external, unsigned k, uint64_t sas, uint8_t connection, uint8_t mode,
                          uint8_t support)
    {
        const std::size_t at = (external ? 964 : 708) + 32 * k;
        // The address is written byte by byte with the highest one first. For 0x500605B00DEADBE0
        // the first shift is 56 and stores 0x50, the last is 0 and stores 0xE0.
        for (int i = 0; i < 8; ++i)
            set(at + i, 1, (sas >> (8 * (7 - i))) & 0xFF);
        set(at + 8, 1, connection).set(at + 9, 1, mode).set(at + 10, 1, support);
        return *this;
    }
    // There is no location parameter because an internal and an external port with the same k
    // share one 40-byte entry. The part number has room for 16 characters, the revision for 2 and
    // the serial number for 16 before the next field begins.
    Subsystem& cable(unsigned k, uint32_t state, const std::string& part, const std::string& revision,
                     const std::string& serial, uint16_t length)
    {
        const std::size_t at = 1260 + 40 * k;
        set(at, 4, state).text(at + 4, part).text(at + 20, revision).text(at + 22, serial).set(at + 38, 2, length);
        return *this;
    }
};

// One controller with its simulated environment. A test can call answer and discover repeatedly on
// the same rig to see how existing ports are treated.
struct PortRig {
    PortRig() : tree(sim.kernel()) {}
    // Replaces the three answers as a whole, so a later call leaves nothing of the earlier ones.
    void answer(const Subsystem& subsystem, const Block& parameters = Block(512))
    {
        tree.rig.controller->setBlock(0x11, Block(512).bytes);
        tree.rig.controller->setBlock(0x66, subsystem.bytes);
        tree.rig.controller->setBlock(0x64, parameters.bytes);
    }
    // Sets an attribute the discovery reads from the controller, such as support for long names or
    // mixed mode, so it has to come before discover.
    void controllerSays(const std::string& name, const std::string& value)
    {
        tree.controller->Receive(Core::Attribute(name, value));
    }
    Core::OperationReturn discover()
    {
        // A new object for every run, so whatever survives between two runs is held by the tree.
        DiscoverPorts discovery;
        return discovery.visit(*tree.controller);
    }
    // The ports below the controller, in child order.
    std::vector<Common::shared_ptr<Core::Device>> ports() const
    {
        std::vector<Common::shared_ptr<Core::Device>> found;
        for (auto it = tree.controller->beginChild(); it != tree.controller->endChild(); ++it)
            if (*it && (*it)->hasAttributeAndIs("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PORT"))
                found.push_back(*it);
        return found;
    }
    // Must stay declared before tree: members are constructed in declaration order and tree is
    // built from sim's kernel.
    Sim::Environment sim;
    InfoTest::ControllerTree tree;
};

std::string valueOf(const Core::Device& device, const std::string& name)
{
    return device.hasAttribute(name) ? device.getValueFor(name) : std::string(Absent);
}

// Compares only the attributes listed, so a case may leave out those it does not care about.
void expectPort(const Core::Device& port, const Attributes& expected, const std::string& trace)
{
    for (const auto& attribute : expected)
        EXPECT_EQ(attribute.second, valueOf(port, attribute.first)) << trace << ": " << attribute.first;
}

// Identifiers count through the internal ports and on into the external ones. A long name is used
// when the controller supports it and it is not blank, then the short name, then a made-up one
// from the position, such as "2E" for the second external port. Counts of 12 and 9 are both cut to
// eight, which gives identifiers 0 to 15.
TEST(DiscoverPorts, NamesIdentifiersAndLocations)
{
    struct Case {
        const char* name;
        bool longNames;
        Subsystem subsystem;
        std::vector<std::vector<std::string>> ports; // id, name, location
    };
    const Case cases[] = {
        {"no names anywhere", false, Subsystem(2, 2),
         {{"0", "1I", "INTERNAL"}, {"1", "2I", "INTERNAL"}, {"2", "1E", "EXTERNAL"}, {"3", "2E", "EXTERNAL"}}},
        {"no internal ports", false, Subsystem(0, 2), {{"0", "1E", "EXTERNAL"}, {"1", "2E", "EXTERNAL"}}},
        {"long names first, blanks trimmed away", true,
         Subsystem(2, 1).longName(false, 0, "CN0 Port").longName(false, 1, "        ").shortName(false, 1, "2I")
             .shortName(true, 0, "X"),
         {{"0", "CN0 Port", "INTERNAL"}, {"1", "2I", "INTERNAL"}, {"2", "X", "EXTERNAL"}}},
        {"long names unused without support", false, Subsystem(1, 0).longName(false, 0, "CN0").shortName(false, 0, "1I"),
         {{"0", "1I", "INTERNAL"}}},
        {"at most eight per location", false, Subsystem(12, 9),
         {{"0", "1I", "INTERNAL"}, {"1", "2I", "INTERNAL"}, {"2", "3I", "INTERNAL"}, {"3", "4I", "INTERNAL"},
          {"4", "5I", "INTERNAL"}, {"5", "6I", "INTERNAL"}, {"6", "7I", "INTERNAL"}, {"7", "8I", "INTERNAL"},
          {"8", "1E", "EXTERNAL"}, {"9", "2E", "EXTERNAL"}, {"10", "3E", "EXTERNAL"}, {"11", "4E", "EXTERNAL"},
          {"12", "5E", "EXTERNAL"}, {"13", "6E", "EXTERNAL"}, {"14", "7E", "EXTERNAL"}, {"15", "8E", "EXTERNAL"}}},
    };
    for (const Case& c : cases) {
        PortRig rig;
        if (c.longNames)
            rig.controllerSays("ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED", "ATTR_VALUE_LONG_CONNECTOR_NAMES_SUPPORTED_TRUE");
        rig.answer(c.subsystem);
        EXPECT_TRUE(rig.discover()) << c.name;
        const auto ports = rig.ports();
        // Has to be an ASSERT, since the loop below indexes both lists with the same i.
        ASSERT_EQ(c.ports.size(), ports.size()) << c.name;
        for (std::size_t i = 0; i < ports.size(); ++i)
            expectPort(*ports[i],
                       {{"ATTR_NAME_PORT_ID", c.ports[i][0]},
                        {"ATTR_NAME_PORT_NAME", c.ports[i][1]},
                        {"ATTR_NAME_PORT_LOCATION", "ATTR_VALUE_PORT_LOCATION_" + c.ports[i][2]},
                        // Without mixed mode: the connection is the port number, no modes.
                        {"ATTR_NAME_PORT_CONNECTION_NUMBER", c.ports[i][0]},
                        {"ATTR_NAME_PORT_MODE", Absent},
                        {"ATTR_NAME_SAS_ADDRESS", "0000000000000000"}},
                       std::string(c.name) + " port " + std::to_string(i));
        // The lambda is called on the spot to collect the opcodes sent. Comparing the whole list
        // checks the order of the three requests and that no further one was made.
        EXPECT_EQ((std::vector<uint8_t>{0x11, 0x66, 0x64}), [&] {
            std::vector<uint8_t> sent;
            for (const auto& r : rig.tree.rig.controller->requests())
                sent.push_back(r.opcode);
            return sent;
        }()) << c.name;
    }
}

// The changed flag follows the published modes, not the raw bytes. In the first case 5 and 9
// differ, yet both read as unknown, so the flag is false. In the last case the current mode is
// known and the pending one is not, so it is true.
TEST(DiscoverPorts, ModesOfMixedModeControllers)
{
    struct Case {
        uint8_t connection, mode, pending, support;
        Attributes expected;
    } const cases[] = {
        {3, 5, 9, 0x07,
         {{"ATTR_NAME_PORT_CONNECTION_NUMBER", "3"},
          {"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_UNKNOWN"},
          {"ATTR_NAME_PENDING_PORT_MODE", "ATTR_VALUE_PENDING_PORT_MODE_UNKNOWN"},
          {"ATTR_NAME_PORT_MODE_SUPPORT_BITMAP", "7"},
          {"ATTR_NAME_PORT_MODE_CHANGED", "ATTR_VALUE_PORT_MODE_CHANGED_FALSE"}}},
        {1, 1, 0, 0x03,
         {{"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_HBA"},
          {"ATTR_NAME_PENDING_PORT_MODE", "ATTR_VALUE_PENDING_PORT_MODE_BRISNEL"},
          {"ATTR_NAME_PORT_MODE_CHANGED", "ATTR_VALUE_PORT_MODE_CHANGED_TRUE"}}},
        {15, 2, 2, 0,
         {{"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_MIXED"},
          {"ATTR_NAME_PENDING_PORT_MODE", "ATTR_VALUE_PENDING_PORT_MODE_MIXED"},
          {"ATTR_NAME_PORT_MODE_CHANGED", "ATTR_VALUE_PORT_MODE_CHANGED_FALSE"}}},
        // The parameters hold 16 connections: a higher one has no pending
        // mode, whatever lies behind the table.
        {16, 0, 0, 0,
         {{"ATTR_NAME_PORT_CONNECTION_NUMBER", "16"},
          {"ATTR_NAME_PENDING_PORT_MODE", "ATTR_VALUE_PENDING_PORT_MODE_UNKNOWN"},
          {"ATTR_NAME_PORT_MODE_CHANGED", "ATTR_VALUE_PORT_MODE_CHANGED_TRUE"}}},
    };
    for (const Case& c : cases) {
        PortRig rig;
        // Without this attribute the ports would have no modes and the connection would just be
        // the port number, as in the previous test.
        rig.controllerSays("ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE");
        Block parameters(512);
        // One pending mode byte per connection, from offset 207. Connection 3 is at 210 and
        // connection 15, the last, at 222; for 16 there is no byte to set.
        if (c.connection < 16)
            parameters.set(207 + c.connection, 1, c.pending);
        rig.answer(Subsystem(1, 0).additional(false, 0, 0x500605B00DEADBE0ull, c.connection, c.mode, c.support),
                   parameters);
        rig.discover();
        const auto ports = rig.ports();
        ASSERT_EQ(1u, ports.size());
        expectPort(*ports[0], c.expected, "connection " + std::to_string(c.connection));
        EXPECT_EQ("500605B00DEADBE0", valueOf(*ports[0], "ATTR_NAME_SAS_ADDRESS"));
        // The connection number is an 8-bit value.
        EXPECT_TRUE(ports[0]->getPublicValueFor("ATTR_NAME_PORT_CONNECTION_NUMBER").holds<unsigned char>());
    }
}

// Bit 0 of the state means connected, and without it the other bits are ignored. 0x30001 adds bits
// 16 and 17, the two firmware conditions, and 0x0D adds bits 2 and 3, the foreign cable and the
// link faults. A clear condition bit leaves its attribute absent instead of false. The family in
// the last case publishes no cable attributes even though the cable is connected.
TEST(DiscoverPorts, ManagedCables)
{
    const std::string Connected = "ATTR_VALUE_MANAGED_CABLE_CONNECTED_TRUE";
    struct Case {
        const char* family;
        uint32_t state;
        std::string serial;
        Attributes expected;
    } const cases[] = {
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOXTRAL", 0, "S1",
         {{"ATTR_NAME_MANAGED_CABLE_CONNECTED", "ATTR_VALUE_MANAGED_CABLE_CONNECTED_FALSE"},
          {"ATTR_NAME_MANAGED_CABLE_LENGTH", Absent},
          {"ATTR_NAME_MANAGED_CABLE_SERIALNO", Absent}}},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TROLLAN", 0x30001, "",
         {{"ATTR_NAME_MANAGED_CABLE_CONNECTED", Connected},
          {"ATTR_NAME_MANAGED_CABLE_FW_COMMUNICATION_ERROR", "ATTR_VALUE_MANAGED_CABLE_FW_COMMUNICATION_ERROR_TRUE"},
          {"ATTR_NAME_MANAGED_CABLE_FW_DISABLED", "ATTR_VALUE_MANAGED_CABLE_FW_DISABLED_TRUE"},
          {"ATTR_NAME_MANAGED_CABLE_NON_ZORVIK_CABLE_CONNECTED", Absent},
          {"ATTR_NAME_MANAGED_CABLE_HAS_LINK_FAULTS", Absent},
          {"ATTR_NAME_MANAGED_CABLE_LENGTH", "200"},
          {"ATTR_NAME_MANAGED_CABLE_SERIALNO", Absent},
          {"ATTR_NAME_MANAGED_CABLE_REVISION", "B"},
          {"ATTR_NAME_MANAGED_CABLE_PARTNO", "CBL-123"}}},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOXTRAL", 0x0D, " SN9 ",
         {{"ATTR_NAME_MANAGED_CABLE_NON_ZORVIK_CABLE_CONNECTED", "ATTR_VALUE_MANAGED_CABLE_NON_ZORVIK_CABLE_CONNECTED_TRUE"},
          {"ATTR_NAME_MANAGED_CABLE_HAS_LINK_FAULTS", "ATTR_VALUE_MANAGED_CABLE_HAS_LINK_FAULTS_TRUE"},
          {"ATTR_NAME_MANAGED_CABLE_SERIALNO", "SN9"}}},
        // Bits without the connected bit give nothing but FALSE.
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOXTRAL", 0x3000C, "S1",
         {{"ATTR_NAME_MANAGED_CABLE_CONNECTED", "ATTR_VALUE_MANAGED_CABLE_CONNECTED_FALSE"},
          {"ATTR_NAME_MANAGED_CABLE_HAS_LINK_FAULTS", Absent}}},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX", 0x0D, "S1",
         {{"ATTR_NAME_MANAGED_CABLE_CONNECTED", Absent}, {"ATTR_NAME_MANAGED_CABLE_SERIALNO", Absent}}},
    };
    for (const Case& c : cases) {
        // Cable entry 1 is filled as a decoy with length 9. If the external port counted on from
        // the internal one, it would read that entry and not the length of 200.
        PortRig rig;
        rig.controllerSays("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", c.family);
        // Internal port 0 and external port 0 read the same cable entry.
        rig.answer(Subsystem(1, 1).cable(0, c.state, "CBL-123", "B", c.serial, 200).cable(1, 0x01, "", "", "", 9));
        rig.discover();
        const auto ports = rig.ports();
        ASSERT_EQ(2u, ports.size());
        // Both ports must match the same expectations, which shows that they share entry 0.
        for (const auto& port : ports)
            expectPort(*port, c.expected, std::string(c.family) + " " + std::to_string(c.state));
    }
}

// The first request is decisive: when it fails, the operation fails and nothing more is sent. A
// failure of either later one leaves the operation successful but without ports.
TEST(DiscoverPorts, FailedSenses)
{
    {
        PortRig rig;
        rig.answer(Subsystem(2, 0));
        rig.tree.rig.controller->injectFaultFor(0x11, Sim::checkCondition(5, 0x20, 0));
        const Core::OperationReturn result = rig.discover();
        EXPECT_FALSE(result);
        EXPECT_TRUE(rig.ports().empty());
        EXPECT_EQ(1u, rig.tree.rig.controller->requests().size());
    }
    // With 0x64 failing, the port counts have already been read, and still no port may be created
    // from them alone.
    for (uint8_t failing : {0x66, 0x64}) {
        PortRig rig;
        rig.answer(Subsystem(2, 0));
        rig.tree.rig.controller->injectFaultFor(failing, Sim::checkCondition(5, 0x20, 0));
        // The cast makes the opcode print as a number; a uint8_t would be streamed as a character.
        EXPECT_TRUE(rig.discover()) << int(failing);
        EXPECT_TRUE(rig.ports().empty()) << int(failing);
    }
}

// The name changes from "1I" to "9I" between the passes. The node must stay the same and take the
// new name, so a port is not recognised by its name.
TEST(DiscoverPorts, RediscoveryKeepsThePortNodes)
{
    PortRig rig;
    rig.answer(Subsystem(1, 1).shortName(false, 0, "1I"));
    rig.discover();
    // Holding the first nodes keeps them alive, so a new port could not turn up at an old address
    // and pass the pointer check.
    const auto first = rig.ports();
    rig.answer(Subsystem(1, 1).shortName(false, 0, "9I"));
    rig.discover();
    const auto second = rig.ports();
    ASSERT_EQ(2u, second.size());
    EXPECT_EQ(first[0].get(), second[0].get());
    EXPECT_EQ("9I", second[0]->getValueFor("ATTR_NAME_PORT_NAME"));
}

} // namespace
