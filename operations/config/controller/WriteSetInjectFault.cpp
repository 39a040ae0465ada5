#include "operations/config/controller/WriteSetInjectFault.h"

#include "common/text/Conversion.h"
#include "core/filters/Filter.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/records/bmic/controller/InjectFaultLayout.h"
#include "common/bytes/WireBytes.h"

#include <cstdint>
#include <vector>

namespace Operations {

namespace {

constexpr const char* TimeToFirst = "ATTR_NAME_INJECT_FAULT_TIME_TO_FIRST_ERROR";
constexpr const char* TimeBetween = "ATTR_NAME_INJECT_FAULT_TIME_BETWEEN_ERRORS";
constexpr const char* FaultType = "ATTR_NAME_INJECT_FAULT_TYPE";
constexpr const char* InfiniteLoop = "ATTR_VALUE_INJECT_FAULT_TYPE_INFINITE_LOOP";
constexpr const char* Lockup = "ATTR_VALUE_INJECT_FAULT_TYPE_LOCKUP";

// The INJECT_FAULT record: the times and the failure type lead, every
// other field is zero.
namespace Layout = StructureLayouts::InjectFaultLayout;
constexpr std::size_t RecordSize = Layout::RecordSize;
constexpr std::size_t TimeToFirstFault = Layout::at("dwTimeToFirstFault");
constexpr std::size_t TimeBetweenFaults = Layout::at("dwTimeBetweenFaults");
constexpr std::size_t FailureTypes = Layout::at("dwFailureTypes");
constexpr uint32_t LoopFailure = 1;
constexpr uint32_t LockupFailure = 2;
constexpr unsigned int DefaultTimeToFirst = 1;
constexpr unsigned int DefaultTimeBetween = 0;

class WriteSetInjectFaultFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device>) const override { return Core::FilterReturn(); }
};

Common::shared_ptr<Core::Capability> timeClass(const char* name, unsigned int minimum)
{
    Common::shared_ptr<Core::Capability> time(new CapabilityClass(
        name, "ATTR_VALUE_INSTANCE_TYPE_BLOCK", "ATTR_VALUE_CARDINALITY_SINGLE", "ATTR_VALUE_ACTION_ABSOLUTE",
        "ATTR_VALUE_INSTANCE_RANGE_OPEN"));
    time->Receive(Core::Attribute("ATTR_NAME_MINIMUM_VALUE", Core::AttributeValue(minimum)));
    time->Receive(Core::Attribute("ATTR_NAME_DEFAULT_VALUE", Core::AttributeValue(minimum)));
    PolicyCapability::addInstance(*time, Core::AttributeValue(minimum), false, false);
    return time;
}

} // namespace

std::string WriteSetInjectFault::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_INJECT_FAULT;
}

Common::shared_ptr<Core::Filter> WriteSetInjectFault::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetInjectFaultFilter>());
}

Common::shared_ptr<Core::Capability> WriteSetInjectFault::getCapabilityPtr(Common::shared_ptr<Core::Device>)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(timeClass(TimeToFirst, DefaultTimeToFirst));
    root->Subscribe(timeClass(TimeBetween, DefaultTimeBetween));
    Common::shared_ptr<Core::Capability> type = PolicyCapability::closedStringClass(FaultType);
    PolicyCapability::addInstance(*type, InfiniteLoop, false, false);
    PolicyCapability::addInstance(*type, Lockup, true, false);
    root->Subscribe(type);
    return root;
}

Core::OperationReturn WriteSetInjectFault::visit(Schema::ArrayController& controller)
{
    std::vector<unsigned char> request(RecordSize, 0);
    Common::WireBytes record(request.data(), request.size());
    record.setLe32(TimeToFirstFault, hasArgument(TimeToFirst) ? Conversion::toNumber<unsigned int>(getArgValue(TimeToFirst))
                                                              : DefaultTimeToFirst);
    record.setLe32(TimeBetweenFaults, hasArgument(TimeBetween)
                                          ? Conversion::toNumber<unsigned int>(getArgValue(TimeBetween))
                                          : DefaultTimeBetween);
    record.setLe32(FailureTypes,
                   hasArgument(FaultType) && getArgValue(FaultType) == InfiniteLoop ? LoopFailure : LockupFailure);
    SetControllerCommand<InjectFaultTrait> inject(request.data(), request.size());
    Core::OperationReturn sent;
    DeviceCommandReturn::executeCommand(inject, controller, sent);
    // The controller may stop answering once the fault is in: the outcome
    // of the command is not the operation's.
    return Core::OperationReturn();
}

} // namespace Operations
