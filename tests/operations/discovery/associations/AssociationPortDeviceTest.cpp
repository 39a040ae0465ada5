/*
 * Enumerates a simulated controller and checks which drives end up linked to which port. A test
 * fills the port tables and the profile first, then builds the controller and enumerates. Two
 * helpers read the finished links back, one from the port side and one from the drive side, so a
 * link missing on either side shows. Without mixed mode the port name given for a drive decides;
 * with it the drive's connector bytes do.
 */
#include "tests/operations/discovery/ArrayFixture.h"
#include "tests/support/rigs/DiscoveryModule.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace DiscoveryTest;
using Units = std::vector<unsigned>;
namespace Field = Sim::BmicField::PhysicalDevice;

const char* const PortType = "ATTR_VALUE_TYPE_PORT";
const char* const PortDevice = "ASSOCIATION_PORT_DEVICE";

// Lays the connector bytes over an otherwise default status reply. The list must fit between the
// connector field's offset and the end of the reply, as the copy goes by the list's length.
std::vector<uint8_t> connectorStatus(std::vector<uint8_t> connector)
{
    std::vector<uint8_t> status = Sim::BmicControllerProfile::physicalDeviceStatus();
    std::copy(connector.begin(), connector.end(), status.begin() + Field::ConnectorInfo);
    return status;
}

class PortMachine : public ControllerFixture {
public:
    // Empties both port tables when a test ends, so entries assigned through these accessors do
    // not remain for a later test.
    ~PortMachine()
    {
        portsToHandOver().clear();
        drivePorts().clear();
    }
    std::map<std::string, Units> drivesByPort() const
    {
        std::map<std::string, Units> ports;
        for (const auto& port : DiscoveryMachine::children(controller(), PortType)) {
            Units drives = associated(port, PortDevice);
            std::sort(drives.begin(), drives.end());
            ports[port->getValueFor("ATTR_NAME_PORT_NAME")] = drives;
        }
        return ports;
    }
    // A drive without the association still gets an entry, an empty one, so a test can tell "no
    // port" from "no such drive", for which at() throws.
    std::map<unsigned, std::vector<std::string>> portsByDrive() const
    {
        std::map<unsigned, std::vector<std::string>> drives;
        for (const auto& drive : machine.all(PhysicalDriveType)) {
            std::vector<std::string> names;
            if (const auto association = drive->getAssociation(PortDevice))
                for (auto it = association->beginDevice(); it != association->endDevice(); ++it)
                    names.push_back((*it)->getValueFor("ATTR_NAME_PORT_NAME"));
            drives[std::stoul(drive->getValueFor("ATTR_NAME_DEVICE_NUMBER"))] = names;
        }
        return drives;
    }
};

class PortAssociation : public ::testing::Test, public PortMachine {};

TEST_F(PortAssociation, WithoutMixedModeDrivesJoinThePortTheyNameExactly)
{
    Sim::BmicControllerProfile profile;
    profile.drivesPresent = {0, 1, 2, 3};
    portsToHandOver() = {{0, "1I", 1}, {1, "2I", 2}};
    // Drive 2 differs from port 1I in letter case alone and drive 3 names no port, so both must
    // stay unlinked.
    drivePorts() = {{0, "1I"}, {1, "2I"}, {2, "1i"}};
    controllerWith(profile);
    machine.reenumerate();
    // The second pass must leave the lists as they were: {0}, not {0, 0}.
    machine.reenumerate();

    EXPECT_EQ((std::map<std::string, Units>{{"1I", {0}}, {"2I", {1}}}), drivesByPort());
    const auto back = portsByDrive();
    EXPECT_EQ((std::vector<std::string>{"1I"}), back.at(0));
    EXPECT_EQ((std::vector<std::string>{"2I"}), back.at(1));
    EXPECT_TRUE(back.at(2).empty());
    EXPECT_TRUE(back.at(3).empty());
}

// In mixed mode connector bytes 1 to 4 name the connection; byte 0 does
// not count. The whole 16-bit drive index is identified: drive 260 is not
// drive 4.
TEST_F(PortAssociation, InMixedModeTheConnectorBytesDecide)
{
    ControllerState state(std::map<std::string, std::string>{
        {"ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE"}});
    Sim::BmicControllerProfile profile;
    profile.maxPhysicalUnits = 512;
    profile.drivesPresent = {0, 1, 4, 260, 5};
    // Bytes 1 to 4 hold both 2 and 0, so drive 0 joins 1I (connection 2) and also 3I (connection
    // 0).
    profile.physicalDevices[0] = connectorStatus({9, 0, 0, 2, 0});
    // The 2 stands in byte 0 and no port has connection 7, so drive 1 joins nothing, although its
    // table entry names 1I.
    profile.physicalDevices[1] = connectorStatus({2, 7, 7, 7, 7});
    profile.physicalDevices[4] = connectorStatus({0, 3, 3, 3, 3});
    profile.physicalDevices[260] = connectorStatus({0, 2, 9, 9, 9});
    portsToHandOver() = {{0, "1I", 2}, {1, "2I", 3}, {2, "3I", 0}};
    drivePorts() = {{0, "2I"}, {1, "1I"}, {4, "1I"}, {260, "3I"}, {5, "1I"}};
    SimController& sim = controllerWith(profile);
    machine.reenumerate();

    EXPECT_EQ((std::map<std::string, Units>{{"1I", {0, 260}}, {"2I", {4}}, {"3I", {0}}}), drivesByPort());
    // Drive 5 did not answer the identify: it joins no port.
    EXPECT_TRUE(portsByDrive().at(5).empty());
    const auto high = sim.indexesOf(Sim::BmicOpcode::IdentifyPhysicalDevice);
    EXPECT_NE(high.end(), std::find(high.begin(), high.end(), 0x0100));
}

} // namespace
