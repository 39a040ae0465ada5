#include "tests/operations/discovery/DiscoveryModule.h"

#include "core/DeviceOperation.h"
#include "operations/info/WriteAllowedControllerDiscovery.h"
#include "schema/ArrayController.h"

namespace DiscoveryTest {

namespace {

class StandInControllerRead : public Core::DeviceOperation, public Schema::VisitorArrayController {
public:
    StandInControllerRead() : Core::DeviceOperation(15) {}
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

} // namespace

std::map<std::string, std::string>& controllerAttributes()
{
    static std::map<std::string, std::string> attributes;
    return attributes;
}

Interface::StorageMod::OperationCreatorList handedInCreators()
{
    Interface::StorageMod::OperationCreatorList creators;
    creators.push_back(Interface::StorageMod::creatorOf<Operations::WriteAllowedControllerDiscovery>());
    creators.push_back(Interface::StorageMod::creatorOf<StandInControllerRead>());
    return creators;
}

void registerModule() { Interface::StorageMod::InitializeModule(handedInCreators()); }

} // namespace DiscoveryTest
