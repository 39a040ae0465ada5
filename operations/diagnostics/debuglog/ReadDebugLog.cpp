/*
 * Checks the arguments, asks the controller for the size of its debug log, then collects the log
 * piece by piece into one buffer. The size and text are added to the return only after the last
 * piece has arrived whole, so a failed read never carries part of a log. The size answer steers
 * everything after it: zero ends the operation early, too large a value refuses it, and otherwise
 * it fixes the buffer and the number of requests. The filter limits the operation to the listed
 * firmware families.
 */
#include "operations/diagnostics/debuglog/ReadDebugLog.h"

#include "core/filters/Filter.h"
#include "operations/diagnostics/module/DiagnosticModuleNames.h"
#include "operations/diagnostics/debuglog/SenseDebugLogInfo.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "common/bytes/WireBytes.h"

#include <algorithm>
#include <new>
#include <vector>

namespace Operations {

namespace {

constexpr const char* LogTypeArgument = "ATTR_NAME_LOG_TYPE";
constexpr const char* CurrentState = "ATTR_VALUE_LOG_TYPE_CURRENT_STATE";
constexpr const char* LastCrashDump = "ATTR_VALUE_LOG_TYPE_LAST_CRASH_DUMP";
constexpr const char* PalShimLog = "ATTR_VALUE_LOG_TYPE_PAL_SHIM_LOG";
constexpr const char* ClearDumpArgument = "ATTR_NAME_CLEAR_CRASH_DUMP_LOG";
constexpr const char* ClearTrue = "ATTR_VALUE_CLEAR_CRASH_DUMP_LOG_TRUE";
constexpr const char* ClearFalse = "ATTR_VALUE_CLEAR_CRASH_DUMP_LOG_FALSE";

// The log is addressed by this selector in every request.
constexpr uint32_t DebugLogSelector = 1;

constexpr const char* LogFamilies[] = {
    "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX",
    "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOXTRAL",
    "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TROLLAN",
};

// A device without the family attribute counts as keeping no log. The value must equal a listed
// name exactly.
bool keepsDebugLog(const Core::Device& device)
{
    const char* family = Interface::StorageMod::ArrayController::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY;
    if (!device.hasAttribute(family))
        return false;
    const std::string value = device.getValueFor(family);
    return std::find_if(std::begin(LogFamilies), std::end(LogFamilies),
                        [&value](const char* known) { return value == known; }) != std::end(LogFamilies);
}

class ReadDebugLogFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        if (!device || !keepsDebugLog(*device))
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
        return result;
    }
};

// The arguments, an argument problem in `result` when they do not do. The
// log type and the clear choice are checked only: every request is the
// same whatever they say.
void checkArguments(const Core::DeviceOperation& operation, Core::OperationReturn& result)
{
    if (!operation.hasArgument(LogTypeArgument)) {
        DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_MISSING", LogTypeArgument, result);
        return;
    }
    const std::string type = operation.getArgValue(LogTypeArgument);
    if (type == CurrentState || type == PalShimLog)
        return;
    // Only the last crash dump needs the clear argument, matching the capability tree below. Its
    // presence is tested, not its value.
    if (type == LastCrashDump) {
        if (!operation.hasArgument(ClearDumpArgument))
            DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_MISSING", ClearDumpArgument, result);
        return;
    }
    DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_INVALID", LogTypeArgument, result);
}

// For cases where no failed command has filled in the result: a short or oversized answer, or no
// memory for the log.
void refuse(Core::OperationReturn& result)
{
    result.Receive(Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILURE"));
}

} // namespace

std::string ReadDebugLog::nameImpl() const { return Interface::DiagnosticMod::ArrayController::OPERATION_READ_DEBUG_LOG; }

Common::shared_ptr<Core::Filter> ReadDebugLog::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<ReadDebugLogFilter>());
}

// Builds the choices from the leaves up: the clear choice hangs below the last crash dump value,
// the values below the log type, and the log type below an otherwise empty root.
Common::shared_ptr<Core::Capability> ReadDebugLog::getCapabilityPtr(Common::shared_ptr<Core::Device>)
{
    Common::shared_ptr<Core::Capability> clear = PolicyCapability::closedStringClass(ClearDumpArgument);
    PolicyCapability::addInstance(*clear, ClearTrue, false, false);
    PolicyCapability::addInstance(*clear, ClearFalse, true, false);

    Common::shared_ptr<Core::Capability> type = PolicyCapability::closedStringClass(LogTypeArgument);
    PolicyCapability::addInstance(*type, CurrentState, false, false);
    // Made directly, as its pointer is needed to attach the clear choice to this one value.
    Common::shared_ptr<Core::Capability> crashDump(new CapabilityInstance(LastCrashDump, true, false));
    crashDump->Subscribe(clear);
    type->Subscribe(crashDump);
    PolicyCapability::addInstance(*type, PalShimLog, false, false);

    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(type);
    return root;
}

Core::OperationReturn ReadDebugLog::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    checkArguments(*this, result);
    // An argument problem ends the operation before any command is sent.
    if (!result)
        return result;

    unsigned char sizeBytes[4] = {};
    SenseDebugLogInfo sizeRequest(DebugLogSelector, SenseDebugLogInfo::SizeMode, 0, sizeBytes, sizeof sizeBytes);
    if (!DeviceCommandReturn::executeCommand(sizeRequest, controller, result))
        return result;
    // The array starts zeroed, so a short answer would pass for a smaller size: 00 40 alone would
    // read as 16384 whatever the two high bytes were.
    if (sizeRequest.received() < sizeof sizeBytes) { // no size without all four bytes
        refuse(result);
        return result;
    }
    const uint32_t size = Common::WireBytes(sizeBytes, sizeof sizeBytes).le32(0);
    if (size == 0) {
        result.Receive(Core::Attribute("ATTR_NAME_DEBUG_LOG_SIZE", "0"));
        return result;
    }
    // The limit itself, 33554432 bytes, is still accepted.
    if (size > MaxLogBytes) {
        refuse(result);
        return result;
    }
    // Sized in full before the first data request, so the pointers given to the requests stay
    // valid throughout. A failed allocation becomes a failed return instead of an exception
    // leaving visit.
    std::vector<unsigned char> log;
    try {
        log.assign(size, 0);
    } catch (const std::bad_alloc&) {
        refuse(result);
        return result;
    }

    // The chunk is at least 1 while offset is below size, so the loop ends and the subtraction
    // cannot wrap. A log of 40000 bytes takes 16384 at 0, 16384 at 16384 and 7232 at 32768.
    for (uint32_t offset = 0; offset < size;) {
        const uint32_t chunk = std::min(size - offset, ChunkBytes);
        SenseDebugLogInfo data(DebugLogSelector, SenseDebugLogInfo::DataMode, offset, log.data() + offset, chunk);
        if (!DeviceCommandReturn::executeCommand(data, controller, result))
            return result;
        // A chunk the controller answered in part leaves a hole in the log.
        if (data.received() < chunk) {
            refuse(result);
            return result;
        }
        offset += chunk;
    }
    result.Receive(Core::Attribute("ATTR_NAME_DEBUG_LOG_SIZE", std::to_string(size)));
    result.Receive(Core::Attribute(
        "ATTR_NAME_DEBUG_LOG_TEXT", std::string(reinterpret_cast<const char*>(log.data()), log.size())));
    return result;
}

} // namespace Operations
