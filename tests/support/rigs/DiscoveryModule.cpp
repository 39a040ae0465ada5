#include "tests/support/rigs/DiscoveryModule.h"

#include "core/devicemodel/DeviceOperation.h"
#include "operations/discovery/module/StorageModuleTypes.h"
#include "operations/info/policy/WriteAllowedControllerDiscovery.h"
#include "operations/info/policy/WriteBusRescanType.h"
#include "operations/info/policy/WriteSetCapabilityMask.h"
#include "schema/controllers/ArrayController.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/drives/PhysicalDrive.h"

#include <algorithm>

namespace DiscoveryTest {

namespace {

class StandInControllerRead : public Core::DeviceOperation, public Schema::VisitorArrayController {
public:
    using Core::DeviceOperation::visit;
    StandInControllerRead() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_EVERY_PASS) {}
    std::string nameImpl() const override { return "OPERATION_READ_ARRAY_CONTROLLER_INFO"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_READ; }
    Core::OperationReturn visit(Schema::ArrayController& controller) override
    {
        controller.Receive(Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"));
        for (const auto& attribute : controllerAttributes())
            controller.Receive(Core::Attribute(attribute.first, attribute.second));
        return Core::OperationReturn();
    }
};

class StandInLogicalDriveRead : public Core::DeviceOperation, public Schema::VisitorLogicalDrive {
public:
    using Core::DeviceOperation::visit;
    StandInLogicalDriveRead() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_EVERY_PASS) {}
    std::string nameImpl() const override { return "OPERATION_READ_LOGICAL_DRIVE_INFO"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_READ; }
    Core::OperationReturn visit(Schema::LogicalDrive& drive) override
    {
        const auto level = logicalDriveLevels().find(drive.logicalDriveNumber());
        if (level != logicalDriveLevels().end())
            drive.Receive(Core::Attribute("ATTR_NAME_RAID", level->second));
        return Core::OperationReturn();
    }
};

class StandInPhysicalDriveRead : public Core::DeviceOperation, public Schema::VisitorPhysicalDrive {
public:
    using Core::DeviceOperation::visit;
    StandInPhysicalDriveRead() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    std::string nameImpl() const override { return "OPERATION_READ_PHYSICAL_DRIVE_INFO"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_READ; }
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override
    {
        const auto port = drivePorts().find(drive.physicalDriveNumber());
        if (port != drivePorts().end())
            drive.Receive(Core::Attribute("ATTR_NAME_PORT", port->second));
        return Core::OperationReturn();
    }
};

} // namespace

std::vector<PortSpec>& portsToHandOver()
{
    static std::vector<PortSpec> ports;
    return ports;
}

std::vector<uint8_t> portSubsystemAnswer(const std::vector<PortSpec>& ports)
{
    // Sense Subsystem Information: the internal port count, each port's
    // short name and its connection number in the additional information.
    constexpr std::size_t Size = 2048, InternalCount = 492, ShortNames = 496, Additional = 708;
    std::vector<uint8_t> answer(Size, 0);
    answer[InternalCount] = static_cast<uint8_t>(ports.size());
    for (std::size_t k = 0; k < ports.size(); ++k) {
        const std::string& name = ports[k].name;
        std::copy(name.begin(), name.end(), answer.begin() + ShortNames + 12 * k + 8);
        answer[Additional + 32 * k + 8] = ports[k].connection;
    }
    return answer;
}

std::map<unsigned short, std::string>& drivePorts()
{
    static std::map<unsigned short, std::string> ports;
    return ports;
}

std::map<unsigned short, std::string>& logicalDriveLevels()
{
    static std::map<unsigned short, std::string> levels;
    return levels;
}

std::map<std::string, std::string>& controllerAttributes()
{
    static std::map<std::string, std::string> attributes;
    return attributes;
}

Interface::StorageMod::OperationCreatorList handedInCreators()
{
    Interface::StorageMod::OperationCreatorList creators;
    creators.push_back(Interface::StorageMod::creatorOf<Operations::WriteAllowedControllerDiscovery>());
    creators.push_back(Interface::StorageMod::creatorOf<Operations::WriteBusRescanType>());
    creators.push_back(Interface::StorageMod::creatorOf<Operations::WriteSetCapabilityMask>());
    creators.push_back(Interface::StorageMod::creatorOf<StandInControllerRead>());
    creators.push_back(Interface::StorageMod::creatorOf<StandInLogicalDriveRead>());
    creators.push_back(Interface::StorageMod::creatorOf<StandInPhysicalDriveRead>());
    return creators;
}

OperationEnabled::OperationEnabled(const std::string& operation, std::vector<std::string> types)
{
    registerModule();
    for (const std::string& type : types) {
        if (Core::OperationList* list = Interface::StorageMod::operationListOfType(type))
            m_saved.emplace_back(type, *list);
        Core::Device::RegisterOperation(type, operation);
    }
}

OperationEnabled::~OperationEnabled()
{
    for (auto& saved : m_saved)
        if (Core::OperationList* list = Interface::StorageMod::operationListOfType(saved.first))
            *list = saved.second;
}

void registerModule() { Interface::StorageMod::InitializeModule(handedInCreators()); }

} // namespace DiscoveryTest
