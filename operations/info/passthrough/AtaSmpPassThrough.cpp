#include "operations/info/passthrough/AtaSmpPassThrough.h"

#include "common/containers/RememberedCast.h"
#include "core/devicemodel/Device.h"
#include "core/filters/FilterRefusal.h"
#include "core/filters/FilterReturn.h"
#include "operations/info/passthrough/PassThroughArguments.h"
#include "transport/commands/ATACommand.h"
#include "transport/commands/SMPCommand.h"

#include <algorithm>

namespace Operations {

using namespace PassThroughArguments;
using Interface::SysMod::Command::ATARequest;
using Interface::SysMod::Command::SMPRequest;

namespace {

constexpr const char* NotApplicable = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";

class SendATACommandFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        // The casts are asked for every drive of a registration pass: one
        // remembered per class.
        if (!device || Common::rememberedCast<ATADevice>(device.get()) == nullptr)
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_AN_ATA_DEVICE";
        else if (!device->hasAttributeAndIs("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE") &&
                 !device->hasAttributeAndIs("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE"))
            result = NotApplicable;
        else if (!device->hasAttributeAndIs("ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA") &&
                 !device->hasAttributeAndIs("ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA_SSD"))
            result = NotApplicable;
        return result;
    }
};

class SendSMPCommandFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        const SCSIDevice* transport = device ? Common::rememberedCast<const SCSIDevice>(device.get()) : nullptr;
        if (transport == nullptr || !transport->CanSendSMPCommand())
            result = NotApplicable;
        return result;
    }
};

// Carries a caller's ATA request for one run, its time-out included, and
// gives the whole request back after a good send.
class PrivateATACommand : public ATACommand {
public:
    explicit PrivateATACommand(ATARequest& caller) : m_caller(caller)
    {
        Request() = caller;
        SetTimeout(caller.timeout);
    }
    void PostProcessCommand() override { m_caller = Request(); }

private:
    ATARequest& m_caller;
};

void publishStatus(Core::OperationReturn& result, bool succeeded)
{
    Core::AttributePublisher::Publish(
        result, Core::Attribute("ATTR_NAME_STATUS", succeeded ? "ATTR_VALUE_STATUS_SUCCESS" : "ATTR_VALUE_STATUS_FAILURE"),
        false);
}

void publishRun(Core::OperationReturn& result, ATACommand& command, ATADevice& transport)
{
    publishStatus(result, command(transport));
    Core::AttributePublisher::Publish(result, Core::Attribute("ATTR_NAME_ATA_RESULT_REGISTERS", command.ResultRegisters()),
                                      false);
}

// The pass-throughs are reads by kind, so perform asks them no guard, yet
// they carry whatever command the caller built: a device their filter
// refuses is refused here, with its reason, before anything is sent.
bool refusedHere(const Core::Filter& filter, Core::Device& device, Core::OperationReturn& result)
{
    // A device without a parent has no entry to share: it is lent to the
    // filter for the call, never owned.
    Common::shared_ptr<Core::Device> shared = device.getDevicePtr();
    if (!shared)
        shared = Common::shared_ptr<Core::Device>(&device, [](Core::Device*) {});
    return Core::refusedByFilter(filter.applyImpl(shared), result);
}

} // namespace

Common::shared_ptr<Core::Filter> SendATACommand::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new SendATACommandFilter());
}

Common::shared_ptr<Core::Filter> SendSMPCommand::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new SendSMPCommandFilter());
}

Core::OperationReturn SendATACommand::visit(Core::Device& device)
{
    Core::OperationReturn result;
    if (refusedHere(SendATACommandFilter(), device, result))
        return result;
    ATADevice* transport = dynamic_cast<ATADevice*>(&device);
    if (transport == nullptr)
        return returnWithStatus("ATTR_VALUE_STATUS_NOT_SUPPORTED");
    if (hasArgument("ATTR_NAME_ATA_REQUEST")) {
        if (ATARequest* request = requiredRecord<ATARequest>(*this, "ATTR_NAME_ATA_REQUEST", result)) {
            PrivateATACommand command(*request);
            publishRun(result, command, *transport);
        }
        return result;
    }
    if (ATACommand* command = commandRecord<ATACommand>(*this, "ATTR_NAME_ATA_COMMAND", result))
        publishRun(result, *command, *transport);
    return result;
}

Core::OperationReturn SendSMPCommand::visit(Schema::Expander& expander)
{
    Core::OperationReturn result;
    if (refusedHere(SendSMPCommandFilter(), expander, result))
        return result;
    SCSIDevice& transport = expander;
    if (hasArgument("ATTR_NAME_SMP_REQUEST")) {
        if (SMPRequest* request = requiredRecord<SMPRequest>(*this, "ATTR_NAME_SMP_REQUEST", result)) {
            SMPCommand command;
            command.Request() = *request;
            const bool sent = command(transport);
            const SMPRequest& answered = command.Request();
            request->frameType = answered.frameType;
            request->function = answered.function;
            request->functionResult = answered.functionResult;
            request->responseByte3 = answered.responseByte3;
            // The response bytes that arrived: the caller decodes those
            // alone.
            request->responseLength = std::min(answered.responseLength, request->responseLength);
            publishStatus(result, sent);
        }
        return result;
    }
    if (SMPCommand* command = commandRecord<SMPCommand>(*this, "ATTR_NAME_SMP_COMMAND", result))
        publishStatus(result, (*command)(transport));
    return result;
}

} // namespace Operations
