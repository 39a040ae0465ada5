// The discovery tests' view of one controller: a simulated controller built
// from a profile, the framework devices found for it, and the drive numbers
// of a drive map.
#pragma once

#include "core/devicemodel/DeviceAssociation.h"
#include "schema/logical/Array.h"
#include "tests/support/rigs/DiscoveryMachine.h"
#include "tests/support/rigs/DiscoveryModule.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace DiscoveryTest {

inline const char* const ControllerType = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
inline const char* const ArrayType = "ATTR_VALUE_TYPE_ARRAY";
inline const char* const LogicalDriveType = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
inline const char* const PhysicalDriveType = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";

inline std::vector<unsigned> drivesOf(const DriveMap& map)
{
    std::vector<unsigned> drives;
    for (uint64_t n = 0; n < map.size(); ++n)
        if (map.isSet(n))
            drives.push_back(static_cast<unsigned>(n));
    return drives;
}

// The device numbers ("ATTR_NAME_DEVICE_NUMBER") of the members of the
// device's association `name`, in its order; empty without one.
inline std::vector<unsigned> associated(const Common::shared_ptr<Core::Device>& device, const std::string& name)
{
    std::vector<unsigned> numbers;
    const Common::shared_ptr<Core::DeviceAssociation> association = device->getAssociation(name);
    if (!association)
        return numbers;
    for (auto it = association->beginDevice(); it != association->endDevice(); ++it)
        numbers.push_back(static_cast<unsigned>(std::stoul((*it)->getValueFor("ATTR_NAME_DEVICE_NUMBER"))));
    return numbers;
}

// The "ATTR_NAME_TYPE" of each member of the device's association `name`.
inline std::vector<std::string> memberTypes(const Common::shared_ptr<Core::Device>& device, const std::string& name)
{
    std::vector<std::string> types;
    if (const Common::shared_ptr<Core::DeviceAssociation> association = device->getAssociation(name))
        for (auto it = association->beginDevice(); it != association->endDevice(); ++it)
            types.push_back((*it)->getValueFor("ATTR_NAME_TYPE"));
    return types;
}

inline Sim::BmicLogicalDriveProfile logicalDrive(uint16_t number, std::vector<uint16_t> data,
                                                 std::vector<uint16_t> spares = {})
{
    Sim::BmicLogicalDriveProfile drive;
    drive.number = number;
    drive.dataDrives = std::move(data);
    drive.spareDrives = std::move(spares);
    return drive;
}

class ControllerFixture {
public:
    // One controller answering from `profile`, planted as the adapter list.
    SimController& controllerWith(const Sim::BmicControllerProfile& profile)
    {
        SimController& controller = machine.addController();
        profile.applyTo(*controller.bmic);
        if (!portsToHandOver().empty()) {
            controller.bmic->setBlock(0x66, portSubsystemAnswer(portsToHandOver()));
            controller.bmic->setBlock(0x64, std::vector<uint8_t>(512, 0));
        }
        machine.plantAdapters();
        return controller;
    }
    Common::shared_ptr<Core::Device> controller() const
    {
        const auto found = machine.all(ControllerType);
        return found.empty() ? Common::shared_ptr<Core::Device>() : found.front();
    }
    std::vector<Schema::Array*> arrays() const
    {
        std::vector<Schema::Array*> found;
        if (const auto parent = controller())
            for (const auto& device : DiscoveryMachine::children(parent, ArrayType))
                found.push_back(dynamic_cast<Schema::Array*>(device.get()));
        return found;
    }

    DiscoveryMachine machine;
};

} // namespace DiscoveryTest
