// The capability of the advanced controller-parameter write: the three
// performance profiles, each with the six parameters it presets, then the
// four parameters outside the profiles. Built from the controller's
// published attributes alone.
#include "operations/config/controller/WriteManageAdvancedControllerParameters.h"

#include "operations/config/controller/AdvancedParameterArguments.h"
#include "operations/config/module/ConfigModuleVocabulary.h"
#include "operations/info/policy/PolicyCapability.h"
#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "schema/controllers/ArrayControllerVocabulary.h"

#include <iterator>

namespace Operations {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;
namespace Cfg = Interface::ConfigMod::ArrayController;
using PolicyCapability::addInstance;
using PolicyCapability::closedStringClass;

const char* const QueueDepths[] = {Ctl::ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC, Ctl::ATTR_VALUE_QUEUE_DEPTH_32,
                                   Ctl::ATTR_VALUE_QUEUE_DEPTH_16,        Ctl::ATTR_VALUE_QUEUE_DEPTH_8,
                                   Ctl::ATTR_VALUE_QUEUE_DEPTH_4,         Ctl::ATTR_VALUE_QUEUE_DEPTH_2};
const char* const Latencies[] = {Ctl::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_DEFAULT,
                                 Ctl::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_LOW_250,
                                 Ctl::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_100,
                                 Ctl::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_50,
                                 Ctl::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_AGGRESSIVE_30,
                                 Ctl::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_AGGRESSIVE_10};

// A parameter outside the profiles: two values, the first current when the
// controller's attribute is that value.
struct TwoValueClass {
    const char* name;
    const char* first;
    bool firstIsDefault;
    const char* second;
};

constexpr TwoValueClass Raid1WriteBuffering = {Ctl::ATTR_NAME_RAID1_WRITE_BUFFERING,
                                               Cfg::ATTR_VALUE_RAID1_WRITE_BUFFERING_TRUE, false,
                                               Cfg::ATTR_VALUE_RAID1_WRITE_BUFFERING_FALSE};
constexpr TwoValueClass InconsistencyNotification = {
    Ctl::ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION,
    Cfg::ATTR_VALUE_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION_TRUE, false,
    Cfg::ATTR_VALUE_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION_FALSE};
constexpr TwoValueClass FailSmartDrives = {Ctl::ATTR_NAME_FAIL_DRIVES_WITH_SMART_ERRORS,
                                           Ctl::ATTR_VALUE_FAIL_DRIVES_WITH_SMART_ERRORS_ENABLED, false,
                                           Ctl::ATTR_VALUE_FAIL_DRIVES_WITH_SMART_ERRORS_DISABLED};
constexpr TwoValueClass RequestCoalescing = {Ctl::ATTR_NAME_FIRMWARE_REQUEST_COALESCING,
                                             Cfg::ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_TRUE, true,
                                             Cfg::ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_FALSE};

Common::shared_ptr<Core::Capability> twoValueClass(const TwoValueClass& c, bool firstCurrent)
{
    Common::shared_ptr<Core::Capability> node = closedStringClass(c.name);
    addInstance(*node, c.first, c.firstIsDefault, firstCurrent);
    addInstance(*node, c.second, !c.firstIsDefault, !firstCurrent);
    return node;
}

// A class whose listed values are current when they equal `current`.
Common::shared_ptr<Core::Capability> listedClass(const char* name, const char* const* values, std::size_t count,
                                                 const std::string& current)
{
    Common::shared_ptr<Core::Capability> node = closedStringClass(name);
    for (std::size_t i = 0; i < count; ++i)
        addInstance(*node, values[i], i == 0, current == values[i]);
    return node;
}

std::string defaultMnpDelay() { return std::to_string(ReadArrayControllerInfo::MNP_DEFAULT); }

} // namespace

Common::shared_ptr<Core::Capability> WriteManageAdvancedControllerParameters::createProfileCapability(
    const Core::AttributeValue& value, bool isDefault, bool isCurrent, bool dpoPresent, bool dpoOn, bool elevatorOn,
    bool irpPresent, bool irpOn, bool queueDepthPresent, const std::string& queueDepth, bool mnpPresent,
    const std::string& mnpDelay, bool flsSupported, const std::string& latency)
{
    Common::shared_ptr<Core::Capability> profile(new CapabilityInstance(value, isDefault, isCurrent));
    if (dpoPresent) {
        Common::shared_ptr<Core::Capability> dpo = closedStringClass(Ctl::ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION);
        addInstance(*dpo, Ctl::ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED, false, dpoOn);
        addInstance(*dpo, Ctl::ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_DISABLED, true, !dpoOn);
        profile->Subscribe(dpo);
    }
    Common::shared_ptr<Core::Capability> elevator = closedStringClass(Ctl::ATTR_NAME_ELEVATOR_SORT);
    addInstance(*elevator, Ctl::ATTR_VALUE_ELEVATOR_SORT_ENABLED, true, elevatorOn);
    addInstance(*elevator, Ctl::ATTR_VALUE_ELEVATOR_SORT_DISABLED, false, !elevatorOn);
    profile->Subscribe(elevator);
    if (irpPresent) {
        Common::shared_ptr<Core::Capability> irp = closedStringClass(Ctl::ATTR_NAME_INCONSISTENCY_REPAIR_POLICY);
        addInstance(*irp, Ctl::ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_ENABLED, false, irpOn);
        addInstance(*irp, Ctl::ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_DISABLED, true, !irpOn);
        profile->Subscribe(irp);
    }
    if (queueDepthPresent)
        profile->Subscribe(listedClass(Ctl::ATTR_NAME_QUEUE_DEPTH, QueueDepths, std::size(QueueDepths), queueDepth));
    if (mnpPresent) {
        Common::shared_ptr<Core::Capability> mnp(
            new CapabilityClass(Ctl::ATTR_NAME_MNP_DELAY, "ATTR_VALUE_INSTANCE_TYPE_TIME",
                                "ATTR_VALUE_CARDINALITY_SINGLE", "ATTR_VALUE_ACTION_ABSOLUTE",
                                "ATTR_VALUE_INSTANCE_RANGE_OPEN"));
        mnp->Receive(Core::Attribute("ATTR_NAME_MAXIMUM_VALUE", std::to_string(AdvancedParameters::MaximumMnpDelay)));
        mnp->Receive(Core::Attribute("ATTR_NAME_MINIMUM_VALUE", std::string("0")));
        const std::string standard = defaultMnpDelay();
        if (mnpDelay == standard) {
            addInstance(*mnp, standard, true, true);
        } else {
            addInstance(*mnp, mnpDelay, false, true);
            addInstance(*mnp, standard, true, false);
        }
        profile->Subscribe(mnp);
    }
    if (flsSupported)
        profile->Subscribe(listedClass(Ctl::ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING, Latencies,
                                       std::size(Latencies), latency));
    return profile;
}

Common::shared_ptr<Core::Capability> WriteManageAdvancedControllerParameters::getCapabilityPtr(
    Common::shared_ptr<Core::Device> device)
{
    const auto is = [&](const char* name, const char* value) { return device && device->hasAttributeAndIs(name, value); };
    const auto text = [&](const char* name) { return device ? device->getValueFor(name) : std::string(); };
    // A parameter the controller does not offer has no class.
    const auto offered = [&](const char* name) { return device && AdvancedParameters::offeredBy(*device, name); };

    const bool dpoPresent = offered(Ctl::ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION);
    const bool dpoOn = is(Ctl::ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION,
                          Ctl::ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED);
    const bool elevatorOn = is(Ctl::ATTR_NAME_ELEVATOR_SORT, Ctl::ATTR_VALUE_ELEVATOR_SORT_ENABLED);
    const bool irpPresent = offered(Ctl::ATTR_NAME_INCONSISTENCY_REPAIR_POLICY);
    const bool irpOn = is(Ctl::ATTR_NAME_INCONSISTENCY_REPAIR_POLICY, Ctl::ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_ENABLED);
    const bool queueDepthPresent = offered(Ctl::ATTR_NAME_QUEUE_DEPTH);
    const std::string queueDepth = text(Ctl::ATTR_NAME_QUEUE_DEPTH);
    const bool mnpPresent = offered(Ctl::ATTR_NAME_MNP_DELAY);
    const std::string mnpDelay = text(Ctl::ATTR_NAME_MNP_DELAY);
    const bool fls = offered(Ctl::ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING);
    const std::string latency = fls ? text(Ctl::ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING) : std::string();
    const bool vod = is(Ctl::ATTR_NAME_VOD_SUPPORTED, Ctl::ATTR_VALUE_VOD_SUPPORTED_TRUE);
    const std::string standardMnp = defaultMnpDelay();

    const bool defaultCurrent = !(dpoPresent && dpoOn) && elevatorOn && !(irpPresent && irpOn) &&
                                (queueDepth == Ctl::ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC || !queueDepthPresent) &&
                                (mnpDelay == standardMnp || !mnpPresent) &&
                                (latency == Ctl::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_DEFAULT || !fls);
    const bool vodCurrent = (dpoOn || !dpoPresent) && !elevatorOn && (irpOn || !irpPresent) &&
                            (queueDepth == Ctl::ATTR_VALUE_QUEUE_DEPTH_16 || !queueDepthPresent) &&
                            (mnpDelay == "0" || !mnpPresent) &&
                            (latency == Ctl::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_50 || !fls) && vod;

    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> profiles = closedStringClass(Cfg::ATTR_NAME_PERFORMANCE_PROFILE);
    profiles->Subscribe(createProfileCapability(Cfg::ATTR_VALUE_PERFORMANCE_PROFILE_DEFAULT, true, defaultCurrent,
                                                dpoPresent, false, true, irpPresent, false, queueDepthPresent,
                                                Ctl::ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC, mnpPresent, standardMnp, fls,
                                                Ctl::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_DEFAULT));
    if (vod)
        profiles->Subscribe(createProfileCapability(Cfg::ATTR_VALUE_PERFORMANCE_PROFILE_VOD, false, vodCurrent,
                                                    dpoPresent, true, false, irpPresent, true, queueDepthPresent,
                                                    Ctl::ATTR_VALUE_QUEUE_DEPTH_16, mnpPresent, "0", fls,
                                                    Ctl::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_50));
    profiles->Subscribe(createProfileCapability(Cfg::ATTR_VALUE_PERFORMANCE_PROFILE_CUSTOM, false,
                                                !defaultCurrent && !vodCurrent, dpoPresent, dpoOn, elevatorOn,
                                                irpPresent, irpOn, queueDepthPresent, queueDepth, mnpPresent, mnpDelay,
                                                fls, latency));
    root->Subscribe(profiles);

    if (offered(Raid1WriteBuffering.name))
        root->Subscribe(twoValueClass(Raid1WriteBuffering, is(Raid1WriteBuffering.name, Raid1WriteBuffering.first)));
    if (offered(InconsistencyNotification.name))
        root->Subscribe(twoValueClass(InconsistencyNotification,
                                      is(InconsistencyNotification.name, InconsistencyNotification.first)));
    root->Subscribe(twoValueClass(FailSmartDrives, is(FailSmartDrives.name, FailSmartDrives.first)));
    root->Subscribe(twoValueClass(RequestCoalescing, is(RequestCoalescing.name, RequestCoalescing.first)));
    return root;
}

} // namespace Operations
