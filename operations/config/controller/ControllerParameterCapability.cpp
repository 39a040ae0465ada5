// The capability of the controller-parameter write: each setting the
// controller offers, its values or range, the controller's current value
// and the default that a default restoration sends. Built from the
// controller's published attributes alone.
#include "operations/config/controller/WriteManageControllerParameters.h"

#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/controller/FilterConfiguredController.h"
#include "operations/info/policy/PolicyCapability.h"
#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "schema/controllers/ArrayControllerVocabulary.h"

#include <string>

namespace Operations {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;
using PolicyCapability::addInstance;
using PolicyCapability::closedStringClass;
using Capability = Common::shared_ptr<Core::Capability>;

Capability openClass(const char* name, const char* type, const std::string& maximum, const std::string& minimum)
{
    Capability node(new CapabilityClass(name, type, "ATTR_VALUE_CARDINALITY_SINGLE", "ATTR_VALUE_ACTION_ABSOLUTE",
                                        "ATTR_VALUE_INSTANCE_RANGE_OPEN"));
    if (!maximum.empty())
        node->Receive(Core::Attribute("ATTR_NAME_MAXIMUM_VALUE", maximum));
    if (!minimum.empty())
        node->Receive(Core::Attribute("ATTR_NAME_MINIMUM_VALUE", minimum));
    return node;
}

// The current text, then the default, even when both are equal.
void currentThenDefault(Core::Capability& node, const std::string& current, const std::string& standard)
{
    addInstance(node, current, false, true);
    addInstance(node, standard, true, false);
}

// One instance, default and current, when both are equal; else both.
void currentOrDefault(Core::Capability& node, const std::string& current, const std::string& standard)
{
    if (current == standard)
        addInstance(node, standard, true, true);
    else
        currentThenDefault(node, current, standard);
}

// A closed class of values, each current when it equals `current`; the
// value at `standard` is the default.
Capability listedClass(const char* name, std::initializer_list<const char*> values, std::size_t standard,
                       const std::string& current)
{
    Capability node = closedStringClass(name);
    std::size_t i = 0;
    for (const char* value : values)
        addInstance(*node, value, i++ == standard, current == value);
    return node;
}

// A two-valued switch: the first value current when the controller's text
// is that value, the second whenever it is anything else.
Capability switchClass(const char* name, const char* first, const char* second, bool firstIsDefault,
                       const std::string& current)
{
    Capability node = closedStringClass(name);
    const bool firstCurrent = current == first;
    addInstance(*node, first, firstIsDefault, firstCurrent);
    addInstance(*node, second, !firstIsDefault, !firstCurrent);
    return node;
}

} // namespace

Common::shared_ptr<Core::Capability> WriteManageControllerParameters::getCapabilityPtr(
    Common::shared_ptr<Core::Device> device)
{
    Capability root(new Core::Capability());
    if (!device)
        return root;
    const bool configured = static_cast<bool>(FilterConfiguredController().applyImpl(device));

    Core::DeviceFinder finder(device);
    finder.AddAttribute(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
    const Common::shared_ptr<Core::Device> found = finder.find(Core::DeviceFinder::DOWN);
    const Core::Device& controller = found ? *found : *device;
    const auto text = [&](const char* name) { return controller.getValueFor(name); };
    const auto is = [&](const char* name, const char* value) { return controller.hasAttributeAndIs(name, value); };

    if (configured) {
        const auto* arrayController = dynamic_cast<const Schema::ArrayController*>(&controller);
        if (arrayController != nullptr &&
            (arrayController->getTransformationMemorySize() != 0 || arrayController->getPowerlessTransformSupport()))
            root->Subscribe(listedClass(Ctl::ATTR_NAME_EXPAND_PRIORITY,
                                        {Ctl::ATTR_VALUE_EXPAND_PRIORITY_HIGH, Ctl::ATTR_VALUE_EXPAND_PRIORITY_MEDIUM,
                                         Ctl::ATTR_VALUE_EXPAND_PRIORITY_LOW},
                                        1, text(Ctl::ATTR_NAME_EXPAND_PRIORITY)));

        const std::string rebuild = text(Ctl::ATTR_NAME_REBUILD_PRIORITY);
        if (is(Ctl::ATTR_NAME_RAPID_REBUILD_SUPPORTED, Ctl::ATTR_VALUE_RAPID_REBUILD_SUPPORTED_TRUE))
            root->Subscribe(listedClass(Ctl::ATTR_NAME_REBUILD_PRIORITY,
                                        {Ctl::ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH,
                                         Ctl::ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM_HIGH,
                                         Ctl::ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM,
                                         Ctl::ATTR_VALUE_REBUILD_PRIORITY_RAPID_LOW},
                                        0, rebuild));
        else
            root->Subscribe(listedClass(Ctl::ATTR_NAME_REBUILD_PRIORITY,
                                        {Ctl::ATTR_VALUE_REBUILD_PRIORITY_HIGH, Ctl::ATTR_VALUE_REBUILD_PRIORITY_MEDIUM,
                                         Ctl::ATTR_VALUE_REBUILD_PRIORITY_LOW},
                                        1, rebuild));

        Capability prompt = openClass(Ctl::ATTR_NAME_POST_PROMPT_TIMEOUT, "ATTR_VALUE_INSTANCE_TYPE_TIME",
                                      std::to_string(ReadArrayControllerInfo::POST_PROMPT_TIMEOUT_MAX),
                                      std::to_string(ReadArrayControllerInfo::POST_PROMPT_TIMEOUT_MIN));
        currentThenDefault(*prompt, text(Ctl::ATTR_NAME_POST_PROMPT_TIMEOUT),
                           std::to_string(ReadArrayControllerInfo::POST_PROMPT_TIMEOUT_DEFAULT));
        root->Subscribe(prompt);

        if (controller.hasAttribute(Ctl::ATTR_NAME_SURFACE_ANALYSIS_DELAY)) {
            const bool update = is(Ctl::ATTR_NAME_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE,
                                   "ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_TRUE");
            Capability delay = openClass(Ctl::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "ATTR_VALUE_INSTANCE_TYPE_TIME",
                                         std::to_string(SURFACE_DELAY_MAX), std::to_string(SURFACE_DELAY_MIN));
            currentOrDefault(*delay, text(Ctl::ATTR_NAME_SURFACE_ANALYSIS_DELAY),
                             std::to_string(update ? SURFACE_DELAY_DEFAULT_FW_UPDATE_REQUIRED : SURFACE_DELAY_DEFAULT));
            root->Subscribe(delay);
            Capability extended =
                openClass(Ctl::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, "ATTR_VALUE_INSTANCE_TYPE_TIME",
                          std::to_string(SURFACE_DELAY_MAX_EX), std::to_string(SURFACE_DELAY_MIN_EX));
            currentOrDefault(*extended, text(Ctl::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED),
                             std::to_string(update ? SURFACE_DELAY_DEFAULT_FW_UPDATE_REQUIRED_EX
                                                   : SURFACE_DELAY_DEFAULT_EX));
            root->Subscribe(extended);
        }

        if (is(Ctl::ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED, "ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_TRUE") &&
            controller.hasAttribute(Ctl::ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT) &&
            controller.hasAttribute(Ctl::ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT)) {
            Capability count = openClass(Ctl::ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT,
                                         "ATTR_VALUE_INSTANCE_TYPE_NUMERIC",
                                         text(Ctl::ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT),
                                         std::to_string(PARALLEL_SURFACE_COUNT_MIN));
            currentThenDefault(*count, text(Ctl::ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT),
                               std::to_string(PARALLEL_SURFACE_COUNT_DEFAULT));
            root->Subscribe(count);
        }

        if (controller.hasAttribute(Ctl::ATTR_NAME_DRIVE_WRITE_CACHE))
            root->Subscribe(switchClass(Ctl::ATTR_NAME_DRIVE_WRITE_CACHE, Ctl::ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED,
                                        Ctl::ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED, false,
                                        text(Ctl::ATTR_NAME_DRIVE_WRITE_CACHE)));
    }

    if (is(Ctl::ATTR_NAME_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED, Ctl::ATTR_VALUE_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED_TRUE))
        root->Subscribe(switchClass(Ctl::ATTR_NAME_RIGHT_PHYS_ENABLED, "ATTR_VALUE_RIGHT_PHYS_ENABLED_TRUE",
                                    "ATTR_VALUE_RIGHT_PHYS_ENABLED_FALSE", false,
                                    text(Ctl::ATTR_NAME_RIGHT_PHYS_ENABLED)));
    if (controller.hasAttributeAndIsTrue(Ctl::ATTR_NAME_LOOK_FOR_SPARES_DURING_LOAD_SWITCH_SUPPORTED))
        root->Subscribe(switchClass(Ctl::ATTR_NAME_LOOK_FOR_MISSING_SPARES_AT_BOOT,
                                    "ATTR_VALUE_LOOK_FOR_MISSING_SPARES_AT_BOOT_TRUE",
                                    "ATTR_VALUE_LOOK_FOR_MISSING_SPARES_AT_BOOT_FALSE", true,
                                    text(Ctl::ATTR_NAME_LOOK_FOR_MISSING_SPARES_AT_BOOT)));
    return root;
}

} // namespace Operations
