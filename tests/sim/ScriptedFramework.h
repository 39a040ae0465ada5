// A scripted framework module over the real device framework core and the
// real schema device classes, for tests of the code above the framework.
//
// It declares the (device type, operation) pairs a test names, with one
// scripted operation per name, so that a front end enabling pairs by their
// real type and operation names lists these operations:
//   - "OPERATION_DISCOVER_ARRAY_CONTROLLERS" on the root discovers the
//     controllers of `controllers` (array-controller devices with the
//     attributes given), only those the allowed-controller list admits;
//   - "OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY" on the root records the
//     mask type and controller names it is given, as the real one does;
//   - every other write operation records the device, its name and its
//     arguments and answers the status and reason scripted for its name;
//     a scripted unavailable reason withholds it on every device;
//   - every other operation does nothing and succeeds.
//
// Header only: the shared simulated-machine library links no framework
// code. The module is process-wide, as the framework's registry is: a test
// calls `ScriptedFramework::instance().reset()` and then sets its script.
// Declaring must come before any real module declares the same operation
// names (the registry keeps the first creator of a name).
#pragma once

#include "core/Attribute.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/DeviceOperationCreator.h"
#include "core/Filter.h"
#include "core/KAVUModVocabulary.h"
#include "core/ModRoot.h"
#include "core/SchemaRegistry.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/HostBusAdapter.h"
#include "schema/LogicalDrive.h"
#include "schema/PhysicalDrive.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Sim {

struct ScriptedController {
    // "ATTR_NAME_CONTROLLER_NAME"; the allowed-controller list compares it.
    std::string name;
    std::map<std::string, std::string> attributes;
};

// One performed write operation as the module saw it.
struct ScriptedCall {
    std::string device;
    std::string operation;
    // (action, name, value) in the order set.
    std::vector<std::pair<unsigned, std::pair<std::string, std::string>>> arguments;
};

struct ScriptedAnswer {
    std::string status = "ATTR_VALUE_STATUS_SUCCESS";
    // Placed in the result as "ATTR_NAME_UNAVAILABLE_REASON" when set.
    std::string reason;
    // When set the operation is withheld with this reason.
    std::string unavailableReason;
};

class ScriptedFramework {
public:
    static ScriptedFramework& instance()
    {
        static ScriptedFramework module;
        return module;
    }

    // Registers the device types the module knows and declares `pairs`;
    // pairs of other types are left out. Once per pair and process.
    void declare(const std::vector<std::pair<std::string, std::string>>& pairs);
    // Declares a pair whose operation may be listed without being
    // registered for anything else.
    void declare(const std::string& type, const std::string& operation) { declare({{type, operation}}); }

    void reset()
    {
        controllers.clear();
        answers.clear();
        calls.clear();
        maskType.clear();
        allowedNames.clear();
        discoveries = 0;
    }

    bool admits(const std::string& name) const
    {
        bool listed = std::find(allowedNames.begin(), allowedNames.end(), name) != allowedNames.end();
        if (maskType == "ATTR_VALUE_MASK_TYPE_ENABLED")
            return listed;
        if (maskType == "ATTR_VALUE_MASK_TYPE_DISABLED")
            return !listed;
        return true;
    }

    std::vector<ScriptedController> controllers;
    std::map<std::string, ScriptedAnswer> answers;
    std::vector<ScriptedCall> calls;
    std::string maskType;
    std::vector<std::string> allowedNames;
    int discoveries = 0;

private:
    ScriptedFramework() = default;
    std::vector<std::pair<std::string, std::string>> m_declared;
};

class ScriptedOperation;

class ScriptedFilter : public Core::Filter {
public:
    explicit ScriptedFilter(const std::string& operation) : m_operation(operation) {}
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device>) const override
    {
        Core::FilterReturn answer;
        const auto& answers = ScriptedFramework::instance().answers;
        auto it = answers.find(m_operation);
        if (it != answers.end() && !it->second.unavailableReason.empty())
            answer = it->second.unavailableReason.c_str();
        return answer;
    }

private:
    std::string m_operation;
};

class ScriptedOperation : public Core::DeviceOperation,
                          public Schema::VisitorModRoot,
                          public Schema::VisitorArrayController {
public:
    explicit ScriptedOperation(const std::string& name)
        : DeviceOperation(typeOf(name) == OPERATION_TYPE_WRITE ? 0 : 7), m_name(name)
    {
    }

    std::string nameImpl() const override { return m_name; }
    EnOperationType eTypeImpl() const override { return typeOf(m_name); }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override
    {
        return Common::shared_ptr<Core::Filter>(new ScriptedFilter(m_name));
    }

    Core::OperationReturn visit(Schema::ModRoot& root) override
    {
        ScriptedFramework& module = ScriptedFramework::instance();
        if (m_name == "OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY") {
            record(root);
            module.maskType = getArgValue("ATTR_NAME_MASK_TYPE");
            module.allowedNames.clear();
            for (auto it = beginArgument(); it != endArgument(); ++it) {
                if (it->second.first == "ATTR_NAME_CONTROLLER_NAME")
                    module.allowedNames.push_back(it->second.second.toString());
            }
            return Core::OperationReturn(Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
        }
        if (m_name == "OPERATION_DISCOVER_ARRAY_CONTROLLERS") {
            ++module.discoveries;
            for (std::size_t i = 0; i < module.controllers.size(); ++i) {
                const ScriptedController& scripted = module.controllers[i];
                if (!module.admits(scripted.name))
                    continue;
                Common::shared_ptr<Core::Device> controller(
                    new Schema::ArrayController("scripted" + std::to_string(i), false, 0, 0, "SC" + std::to_string(i)));
                controller->Receive(Core::Attribute("ATTR_NAME_CONTROLLER_NAME", scripted.name));
                for (const auto& attribute : scripted.attributes)
                    controller->Receive(Core::Attribute(attribute.first, attribute.second));
                root.receive(controller);
            }
            return Core::OperationReturn(Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
        }
        return answerFor(root);
    }
    Core::OperationReturn visit(Schema::ArrayController& controller) override { return answerFor(controller); }
    using Core::DeviceOperation::visit;

    static EnOperationType typeOf(const std::string& name)
    {
        if (name.compare(0, 16, "OPERATION_WRITE_") == 0)
            return OPERATION_TYPE_WRITE;
        if (name.compare(0, 19, "OPERATION_DISCOVER_") == 0)
            return OPERATION_TYPE_DISCOVER;
        if (name.compare(0, 22, "OPERATION_ASSOCIATION_") == 0)
            return OPERATION_TYPE_ASSOCIATION;
        return OPERATION_TYPE_READ;
    }

private:
    void record(Core::Device& device)
    {
        ScriptedCall call;
        call.device = device.toString();
        call.operation = m_name;
        for (auto it = beginArgument(); it != endArgument(); ++it)
            call.arguments.push_back({static_cast<unsigned>(it->first),
                                      {it->second.first, it->second.second.toString()}});
        ScriptedFramework::instance().calls.push_back(call);
    }

    Core::OperationReturn answerFor(Core::Device& device)
    {
        if (eTypeImpl() != OPERATION_TYPE_WRITE)
            return Core::OperationReturn(Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
        record(device);
        ScriptedAnswer answer;
        const auto& answers = ScriptedFramework::instance().answers;
        auto it = answers.find(m_name);
        if (it != answers.end())
            answer = it->second;
        Core::OperationReturn result(answer.status);
        if (!answer.reason.empty())
            result.Receive(Core::Attribute(Interface::KAVUMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                           answer.reason));
        return result;
    }

    std::string m_name;
};

class ScriptedOperationCreator : public DeviceOperationCreatorBase {
public:
    explicit ScriptedOperationCreator(const std::string& name) : m_name(name) {}
    Common::shared_ptr<Core::DeviceOperation> createOperationPtr() override
    {
        return Common::shared_ptr<Core::DeviceOperation>(new ScriptedOperation(m_name));
    }

private:
    std::string m_name;
};

inline void ScriptedFramework::declare(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    static const std::pair<const char*, Core::OperationList*> types[] = {
        {"ATTR_VALUE_TYPE_MOD_ROOT", &Schema::ModRoot::sm_operations},
        {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", &Schema::ArrayController::sm_operations},
        {"ATTR_VALUE_TYPE_ARRAY", &Schema::Array::sm_operations},
        {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", &Schema::LogicalDrive::sm_operations},
        {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", &Schema::PhysicalDrive::sm_operations},
        {"ATTR_VALUE_TYPE_HBA", &Schema::HostBusAdapter::sm_operations},
    };
    for (const auto& pair : pairs) {
        if (std::find(m_declared.begin(), m_declared.end(), pair) != m_declared.end())
            continue;
        for (const auto& type : types) {
            if (pair.first != type.first)
                continue;
            RegisterSchema(type.first, type.second);
            RegisterOperation(pair.first,
                              Common::shared_ptr<DeviceOperationCreatorBase>(new ScriptedOperationCreator(pair.second)),
                              false);
            m_declared.push_back(pair);
        }
    }
}

} // namespace Sim
