#include "operations/config/module/ReadBMICData.h"

#include "core/filters/Filter.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/bmic/BmicCommandTemplates.h"

#include <cstdio>

namespace Operations {

namespace {

constexpr const char* BmicCommand = "ATTR_NAME_BMIC_COMMAND";
constexpr std::size_t ReplyBytes = 512;

} // namespace

std::string ReadBMICData::nameImpl() const { return "OPERATION_READ_BMIC_DATA"; }

Core::OperationReturn ReadBMICData::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    if (!hasArgument(BmicCommand)) {
        DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_MISSING", BmicCommand, result);
        return result;
    }
    SenseControllerCommand<IdentifyControllerTrait> identify;
    BMICDevice& transport = controller;
    if (!DeviceCommandReturn::executeCommand(identify, transport, result))
        return result;
    std::string text;
    text.reserve(2 * ReplyBytes);
    for (std::size_t i = 0; i < ReplyBytes; ++i) {
        char hex[3];
        const unsigned byte = i < identify.payload.size() ? identify.payload.bytes()[i] : 0;
        std::snprintf(hex, sizeof hex, "%02X", byte);
        text += hex;
    }
    Core::AttributePublisher::Publish(result, Core::Attribute("ATTR_NAME_BMIC_DATA", text), false);
    return result;
}

Common::shared_ptr<Core::Capability> ReadBMICData::getCapabilityPtr(Common::shared_ptr<Core::Device>)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> command = PolicyCapability::closedStringClass(BmicCommand);
    PolicyCapability::addInstance(*command, "ATTR_VALUE_BMIC_COMMAND_0X11_IDENTIFY_CONTROLLER", false, false);
    root->Subscribe(command);
    return root;
}

Common::shared_ptr<Core::Filter> ReadBMICData::pFilterImpl() const
{
    class ReadBMICDataFilter : public Core::Filter {
    public:
        Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device>) const override { return Core::FilterReturn(); }
    };
    return Common::shared_ptr<Core::Filter>(Common::make_shared<ReadBMICDataFilter>());
}

} // namespace Operations
