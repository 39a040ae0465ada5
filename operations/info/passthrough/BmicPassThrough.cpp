#include "operations/info/passthrough/BmicPassThrough.h"

#include "core/devicemodel/Device.h"
#include "core/filters/FilterReturn.h"
#include "operations/info/passthrough/PassThroughArguments.h"
#include "operations/info/passthrough/PrivateRequestSense.h"
#include "transport/bmic/BmicCommand.h"

namespace Operations {

using namespace PassThroughArguments;
using Interface::SysMod::Command::BMICRequest;

namespace {

constexpr const char* CommandArgument = "ATTR_NAME_BMIC_COMMAND";
constexpr const char* RequestArgument = "ATTR_NAME_BMIC_REQUEST";

class BMICCommandFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        if (!device || dynamic_cast<BMICDevice*>(device.get()) == nullptr)
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_BMIC_DEVICE";
        return result;
    }
};

// Carries a caller's bare request for one run; every try of the retry loop
// takes the caller's request afresh, and the caller's record is never
// written.
class PrivateBMICCommand : public BmicCommand {
public:
    explicit PrivateBMICCommand(const BMICRequest& caller) : m_caller(caller) {}

protected:
    bool sendCommand(BMICDevice& device) override
    {
        unsigned char* own = m_request.sense;
        const uint32_t ownRoom = m_request.senseLength;
        m_request = m_caller;
        m_request.received = m_request.dataLength; // a path without a count: all of it
        const bool sent = device.sendBMICCommand(*this);
        keepSenseForEvaluation(m_request, m_caller, own, ownRoom);
        return sent;
    }

private:
    const BMICRequest& m_caller;
};

} // namespace

Common::shared_ptr<Core::Filter> ReadBMICCommand::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new BMICCommandFilter());
}

Common::shared_ptr<Core::Filter> WriteBMICCommand::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new BMICCommandFilter());
}

Core::OperationReturn ReadBMICCommand::visit(Core::Device& device)
{
    BMICDevice* transport = dynamic_cast<BMICDevice*>(&device);
    if (transport == nullptr)
        return returnWithStatus("ATTR_VALUE_STATUS_NOT_SUPPORTED");
    Core::OperationReturn result;
    runCommandForm<BmicCommand>(*this, CommandArgument, *transport, result);
    return result;
}

Core::OperationReturn WriteBMICCommand::visit(Core::Device& device)
{
    BMICDevice* transport = dynamic_cast<BMICDevice*>(&device);
    if (transport == nullptr)
        return returnWithStatus("ATTR_VALUE_STATUS_NOT_SUPPORTED");
    Core::OperationReturn result;
    if (hasArgument(CommandArgument)) {
        if (BmicCommand* command = requiredRecord<BmicCommand>(*this, CommandArgument, result))
            DeviceCommandReturn::executeCommand(*command, *transport, result);
        return result;
    }
    if (hasArgument(RequestArgument)) {
        if (const BMICRequest* request = requiredRecord<BMICRequest>(*this, RequestArgument, result)) {
            PrivateBMICCommand command(*request);
            DeviceCommandReturn::executeCommand(command, *transport, result);
        }
        return result;
    }
    DeviceCommandReturn::ArgumentProblem(Invalid, CommandArgument, result);
    return result;
}

} // namespace Operations
