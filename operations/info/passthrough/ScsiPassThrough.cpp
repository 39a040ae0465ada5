#include "operations/info/passthrough/ScsiPassThrough.h"

#include "common/containers/RememberedCast.h"
#include "core/devicemodel/Device.h"
#include "core/filters/FilterReturn.h"
#include "operations/info/passthrough/PassThroughArguments.h"
#include "operations/info/passthrough/PrivateRequestSense.h"
#include "transport/scsi/ScsiCommand.h"

namespace Operations {

using namespace PassThroughArguments;
using Interface::SysMod::Command::SCSIRequest;

namespace {

constexpr const char* CommandArgument = "ATTR_NAME_SCSI_COMMAND";
constexpr const char* RequestArgument = "ATTR_NAME_SCSI_REQUEST";

class SCSICommandFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        // The cast is asked for every device of a registration pass: one
        // remembered per class.
        if (!device || Common::rememberedCast<SCSIDevice>(device.get()) == nullptr)
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_SCSI_DEVICE";
        return result;
    }
};

// Carries a caller's bare request for one run: every send takes the
// caller's request as it stands (its direction, time-out, CDB, buffers);
// the caller's record itself is never written.
class PrivateSCSICommand : public ScsiCommand {
public:
    explicit PrivateSCSICommand(const SCSIRequest& caller) : m_caller(caller) {}
    bool sendCommand(SCSIDevice& device) override
    {
        unsigned char* own = Request().sense;
        const uint32_t ownRoom = Request().senseLength;
        Request() = m_caller;
        const uint32_t asked = Interface::SysMod::Command::movesData(m_caller.transfer) ? m_caller.dataLength : 0;
        const bool sent = sendRequest(device);
        keepSenseForEvaluation(Request(), m_caller, own, ownRoom);
        return sent && endedWell(Request(), asked);
    }

private:
    const SCSIRequest& m_caller;
};

} // namespace

Common::shared_ptr<Core::Filter> ReadSCSICommand::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new SCSICommandFilter());
}

Common::shared_ptr<Core::Filter> WriteSCSICommand::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new SCSICommandFilter());
}

Core::OperationReturn ReadSCSICommand::visit(Core::Device& device)
{
    SCSIDevice* transport = dynamic_cast<SCSIDevice*>(&device);
    if (transport == nullptr)
        return returnWithStatus("ATTR_VALUE_STATUS_NOT_SUPPORTED");
    Core::OperationReturn result;
    runCommandForm<ScsiCommand>(*this, CommandArgument, *transport, result);
    return result;
}

Core::OperationReturn WriteSCSICommand::visit(Core::Device& device)
{
    SCSIDevice* transport = dynamic_cast<SCSIDevice*>(&device);
    if (transport == nullptr)
        return returnWithStatus("ATTR_VALUE_STATUS_NOT_SUPPORTED");
    Core::OperationReturn result;
    if (hasArgument(RequestArgument)) {
        if (const SCSIRequest* request = requiredRecord<SCSIRequest>(*this, RequestArgument, result)) {
            PrivateSCSICommand command(*request);
            DeviceCommandReturn::executeCommand(command, *transport, result);
        }
        return result;
    }
    runCommandForm<ScsiCommand>(*this, CommandArgument, *transport, result);
    return result;
}

} // namespace Operations
