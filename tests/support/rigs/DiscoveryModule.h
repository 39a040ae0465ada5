// The storage module as the tests register it: once per test process, with
// this layer's discoveries, the policy writes of the root, and a stand-in
// for the controller information read that publishes on every controller
// "ATTR_NAME_STATUS" OK and then whatever attributes a test sets (the
// controller's mode, its support flags, another status), so the discoveries
// that read them see a controller in that state.
#pragma once

#include "core/devicemodel/OperationList.h"
#include "operations/discovery/module/StorageModule.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace DiscoveryTest {

// Registers the module once; every test that re-enumerates calls it.
void registerModule();

// The creators handed in beside this layer's own.
Interface::StorageMod::OperationCreatorList handedInCreators();

// What the stand-in read publishes on every controller; tests set and
// clear it (ControllerState restores it).
std::map<std::string, std::string>& controllerAttributes();

// The level ("ATTR_NAME_RAID") a stand-in for the logical-drive
// information read publishes on the logical drive of each number.
std::map<unsigned short, std::string>& logicalDriveLevels();

// An internal port as a controller reports it: its short name and its
// connection number.
struct PortSpec {
    unsigned short number = 0;
    std::string name;
    unsigned char connection = 0;
};
// The internal ports the next controller made by a fixture reports to port
// discovery.
std::vector<PortSpec>& portsToHandOver();
// The subsystem-information answer that reports `ports`.
std::vector<uint8_t> portSubsystemAnswer(const std::vector<PortSpec>& ports);

// The port name ("ATTR_NAME_PORT") a stand-in for the physical-drive
// information read publishes on the drive of each number.
std::map<unsigned short, std::string>& drivePorts();

// Enables an operation on device types by name, as a front end does, for
// the life of the object; the types' lists are restored afterwards.
class OperationEnabled {
public:
    OperationEnabled(const std::string& operation, std::vector<std::string> types);
    ~OperationEnabled();

private:
    std::vector<std::pair<std::string, Core::OperationList>> m_saved;
};

class ControllerState {
public:
    explicit ControllerState(std::map<std::string, std::string> attributes)
    {
        controllerAttributes() = std::move(attributes);
    }
    ~ControllerState() { controllerAttributes().clear(); }
};

} // namespace DiscoveryTest
