// Framework devices whose diagnostic reads answer what a test scripts, for
// the report code above the framework: each device carries the attributes
// given and offers exactly the read operations scripted for it. Performing
// one records the device and the operation in the tree's log, publishes the
// read's attributes on the device (as the extra-information read does) and
// answers the read's status with its decoded structures as result
// attributes, in the order given.
//
// Independent of the framework's operation registry: a test binary whose
// other tests start the real modules sees the same devices. Header only:
// the shared simulated-machine library links no framework code.
#pragma once

#include "common/containers/CloneableInherit.h"
#include "common/containers/Map.h"
#include "common/containers/SharedPtr.h"
#include "core/attributes/Attribute.h"
#include "core/attributes/AttributeComposite.h"
#include "core/devicemodel/DeviceComposite.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/operations/OperationReturn.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Sim {

struct ScriptedDiagnosticRead {
    std::string status = "ATTR_VALUE_STATUS_SUCCESS";
    // Result attributes: a name and a decoded structure (or, with a null
    // structure, a plain text attribute of that name).
    std::vector<std::pair<std::string, Common::shared_ptr<Core::AttributeComposite>>> results;
    // Attributes published on the device when the read is performed.
    std::map<std::string, std::string> publishes;
    // Plain text result attributes with their values, after `results`.
    std::vector<std::pair<std::string, std::string>> texts;
};

class ScriptedDiagnosticOperation : public Core::DeviceOperation {
public:
    explicit ScriptedDiagnosticOperation(const std::string& name) : DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_NONE), m_name(name) {}
    std::string nameImpl() const override { return m_name; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_READ; }

private:
    std::string m_name;
};

class ScriptedDiagnosticDevice
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>,
                                      ScriptedDiagnosticDevice>,
      public Common::enable_shared_from_this<ScriptedDiagnosticDevice> {
public:
    using Log = std::vector<std::pair<std::string, std::string>>;

    std::string toStringImpl() const override { return getValueFor("ATTR_NAME_UNIQUE_ID"); }
    bool operator==(const Core::Device& other) const override { return this == &other; }
    // No discovery finds these devices again: a re-enumeration keeps them.
    bool isDeletable() const override { return false; }
    // The root has no parent entry to answer with: its own handle.
    Common::shared_ptr<Core::Device> getDevicePtr() const override
    {
        if (hasParent())
            return Core::DeviceComposite::getDevicePtr();
        ScriptedDiagnosticDevice* self = const_cast<ScriptedDiagnosticDevice*>(this);
        return Common::shared_ptr<Core::Device>(self->shared_from_this());
    }

    Core::OperationReturn performImpl(Core::VisitorDevice&) override
    {
        return Core::OperationReturn("ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE");
    }
    bool hasOperation(const std::string& name) const override { return reads.count(name) != 0; }
    Common::shared_ptr<Core::DeviceOperation> getOperation(const std::string& name) const override
    {
        if (!hasOperation(name))
            return Common::shared_ptr<Core::DeviceOperation>();
        return Common::shared_ptr<Core::DeviceOperation>(new ScriptedDiagnosticOperation(name));
    }
    Core::OperationReturn perform(Common::shared_ptr<Core::DeviceOperation> operation) override
    {
        const std::string name = operation->name();
        if (log)
            log->push_back({getValueFor("ATTR_NAME_UNIQUE_ID"), name});
        arguments.clear();
        for (auto it = operation->beginArgument(); it != operation->endArgument(); ++it)
            arguments[it->second.first] = it->second.second.toString();
        const auto read = reads.find(name);
        if (read == reads.end())
            return Core::OperationReturn("ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE");
        for (const auto& attribute : read->second.publishes)
            Receive(Core::Attribute(attribute.first, Core::AttributeValue(attribute.second)));
        Core::OperationReturn result(read->second.status);
        for (const auto& attribute : read->second.results) {
            if (attribute.second.isNull())
                result.Receive(Core::Attribute(attribute.first, Core::AttributeValue(std::string("text"))));
            else
                result.Receive(Core::Attribute(attribute.first, Core::AttributeValue(attribute.second)));
        }
        for (const auto& text : read->second.texts)
            result.Receive(Core::Attribute(text.first, Core::AttributeValue(text.second)));
        return result;
    }

    std::map<std::string, ScriptedDiagnosticRead> reads;
    // The arguments of the last operation performed, by name.
    std::map<std::string, std::string> arguments;
    std::shared_ptr<Log> log;
};

// Makes the devices of one tree, sharing one log of performed reads.
class ScriptedDiagnosticTree {
public:
    Common::shared_ptr<Core::Device> device(const std::map<std::string, std::string>& attributes,
                                            const std::map<std::string, ScriptedDiagnosticRead>& reads = {})
    {
        Common::shared_ptr<ScriptedDiagnosticDevice> made(new ScriptedDiagnosticDevice());
        for (const auto& attribute : attributes)
            made->Receive(Core::Attribute(attribute.first, Core::AttributeValue(attribute.second)));
        made->reads = reads;
        made->log = log;
        return made;
    }
    // The diagnostic read answering the device node of `type` with these
    // sections, as the diagnostic-data read does.
    static ScriptedDiagnosticRead diagnosticRead(const std::string& type,
                                                 const std::vector<Common::shared_ptr<Core::AttributeComposite>>& sections)
    {
        Common::map<std::string, Core::AttributeValue> descriptor;
        descriptor["ATTR_NAME_TYPE"] = Core::AttributeValue(type);
        Common::shared_ptr<Core::AttributeComposite> node(
            new Core::AttributeComposite("ATTR_NAME_DIAGNOSTIC_DATA", Core::AttributeValue(descriptor)));
        for (const auto& section : sections)
            node->Receive(section);
        ScriptedDiagnosticRead read;
        read.results.push_back({"ATTR_NAME_DIAGNOSTIC_DATA", node});
        return read;
    }

    std::shared_ptr<ScriptedDiagnosticDevice::Log> log = std::make_shared<ScriptedDiagnosticDevice::Log>();
};

} // namespace Sim
