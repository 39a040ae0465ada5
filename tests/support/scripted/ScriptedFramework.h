// A scripted framework module over the real device framework core and the
// real schema device classes, for tests of the code above the framework.
//
// It declares the (device type, operation) pairs a test names, with one
// scripted operation per name, so that a front end enabling pairs by their
// real type and operation names lists these operations:
//   - "OPERATION_DISCOVER_ARRAY_CONTROLLERS" on the root discovers the
//     controllers of `controllers` (array-controller devices with the
//     attributes given), only those the allowed-controller list admits;
//   - the discoveries of physical drives, arrays and ports (on controllers)
//     and of logical drives (on arrays) attach the scripted children of that
//     type, as devices of the real schema classes with the attributes given;
//   - every association operation gives its device the associations
//     scripted for it (by the paths of the devices they list);
//   - every read operation publishes the device's scripted attributes again;
//   - "OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY" on the root records the
//     mask type and controller names it is given, as the real one does;
//   - every other write operation records the device, its name and its
//     arguments and answers the status and reason scripted for its name;
//     a scripted unavailable reason withholds it on every device;
//   - an operation with a scripted capability answers that tree.
//
// A device's path names it in the script: "0" is the first controller,
// "0/2" its third child, "0/2/1" that child's second child.
//
// Header only: the shared simulated-machine library links no framework
// code. The module is process-wide, as the framework's registry is: a test
// calls `ScriptedFramework::instance().reset()` and then sets its script.
// Declaring must come before any real module declares the same operation
// names (the registry keeps the first creator of a name).
#pragma once

#include "core/attributes/Attribute.h"
#include "core/capabilities/Capability.h"
#include "core/devicemodel/DeviceAssociation.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/devicemodel/DeviceOperationCreator.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "core/devicemodel/ModRoot.h"
#include "core/devicemodel/SchemaRegistry.h"
#include "schema/logical/Array.h"
#include "schema/controllers/ArrayController.h"
#include "schema/controllers/HostBusAdapter.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/drives/PhysicalDrive.h"
#include "schema/controllers/Port.h"

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Sim {

// A device below a controller: one of the types "ATTR_VALUE_TYPE_ARRAY",
// "ATTR_VALUE_TYPE_LOGICAL_DRIVE" (below an array),
// "ATTR_VALUE_TYPE_PHYSICAL_DRIVE" and "ATTR_VALUE_TYPE_PORT".
struct ScriptedDevice {
    virtual ~ScriptedDevice() = default;
    std::string type;
    unsigned short number = 0;
    std::map<std::string, std::string> attributes;
    std::vector<ScriptedDevice> children;
    // Association name to the paths of the devices it lists.
    std::map<std::string, std::vector<std::string>> associations;
};

struct ScriptedController : ScriptedDevice {
    // "ATTR_NAME_CONTROLLER_NAME"; the allowed-controller list compares it.
    std::string name;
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
    // Further attributes of the result (an array number, a failure reason).
    std::map<std::string, std::string> results;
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
    // Whether a pair was declared in this process: the registry keeps a
    // declaration for the life of the process.
    bool declared(const std::string& type, const std::string& operation) const
    {
        return std::find(m_declared.begin(), m_declared.end(), std::make_pair(type, operation)) != m_declared.end();
    }

    ScriptedController& addController(const std::string& name)
    {
        controllers.emplace_back();
        controllers.back().type = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
        controllers.back().name = name;
        return controllers.back();
    }

    // The scripted device at `path`, or null.
    ScriptedDevice* scripted(const std::string& path)
    {
        ScriptedDevice* device = nullptr;
        std::string::size_type start = 0;
        while (start <= path.size()) {
            std::string::size_type end = path.find('/', start);
            if (end == std::string::npos)
                end = path.size();
            std::size_t index = std::stoul(path.substr(start, end - start));
            if (device == nullptr) {
                if (index >= controllers.size())
                    return nullptr;
                device = &controllers[index];
            } else {
                if (index >= device->children.size())
                    return nullptr;
                device = &device->children[index];
            }
            start = end + 1;
        }
        return device;
    }
    // The framework device discovered for `path`, or empty.
    Common::shared_ptr<Core::Device> device(const std::string& path) const
    {
        for (const auto& entry : devices) {
            if (entry.second == path)
                return entry.first->getDevicePtr();
        }
        return Common::shared_ptr<Core::Device>();
    }

    void reset()
    {
        controllers.clear();
        capabilities.clear();
        devices.clear();
        answers.clear();
        deviceAnswers.clear();
        queuedAnswers.clear();
        calls.clear();
        maskType.clear();
        allowedNames.clear();
        discoveries = 0;
        throwOnDiscovery = false;
        recordReads = false;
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

    // The answer of `operation` on `device`: its own one, else the one for
    // the name, else success.
    ScriptedAnswer answerFor(const Core::Device* device, const std::string& operation) const
    {
        auto known = devices.find(device);
        if (known != devices.end()) {
            auto own = deviceAnswers.find({known->second, operation});
            if (own != deviceAnswers.end())
                return own->second;
        }
        auto it = answers.find(operation);
        return it != answers.end() ? it->second : ScriptedAnswer();
    }

    std::vector<ScriptedController> controllers;
    std::map<std::string, ScriptedAnswer> answers;
    // The capability tree an operation answers, by operation name.
    std::map<std::string, std::function<Common::shared_ptr<Core::Capability>(Common::shared_ptr<Core::Device>)>>
        capabilities;
    // The path of every device the module attached.
    std::map<const Core::Device*, std::string> devices;
    // Answers for one device only, by (device path, operation name); where
    // one is set it takes the place of `answers` for that device.
    std::map<std::pair<std::string, std::string>, ScriptedAnswer> deviceAnswers;
    // Answers for the next performs of an operation, by name, used up in
    // order before the other answers apply (the filter does not read them).
    std::map<std::string, std::vector<ScriptedAnswer>> queuedAnswers;
    std::vector<ScriptedCall> calls;
    std::string maskType;
    std::vector<std::string> allowedNames;
    int discoveries = 0;
    // The root's controller discovery throws (as out of memory would).
    bool throwOnDiscovery = false;
    // Read operations performed are recorded in `calls` too, with their
    // arguments.
    bool recordReads = false;

private:
    ScriptedFramework() = default;
    std::vector<std::pair<std::string, std::string>> m_declared;
};

class ScriptedOperation;

class ScriptedFilter : public Core::Filter {
public:
    explicit ScriptedFilter(const std::string& operation) : m_operation(operation) {}
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn answer;
        const ScriptedAnswer scripted = ScriptedFramework::instance().answerFor(device.get(), m_operation);
        if (!scripted.unavailableReason.empty())
            answer = scripted.unavailableReason.c_str();
        return answer;
    }

private:
    std::string m_operation;
};

class ScriptedOperation : public Core::DeviceOperation,
                          public Schema::VisitorModRoot,
                          public Schema::VisitorArrayController,
                          public Schema::VisitorArray,
                          public Schema::VisitorLogicalDrive,
                          public Schema::VisitorPhysicalDrive,
                          public Schema::VisitorPort {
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
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override
    {
        const auto& capabilities = ScriptedFramework::instance().capabilities;
        auto it = capabilities.find(m_name);
        if (it != capabilities.end() && it->second)
            return it->second(device);
        return DeviceOperation::getCapabilityPtr(device);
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
            return success();
        }
        if (m_name == "OPERATION_DISCOVER_ARRAY_CONTROLLERS") {
            ++module.discoveries;
            if (module.throwOnDiscovery)
                throw std::runtime_error("scripted controller discovery failure");
            for (std::size_t i = 0; i < module.controllers.size(); ++i) {
                if (module.admits(module.controllers[i].name))
                    attach(root, std::to_string(i));
            }
            return success();
        }
        return handle(root);
    }
    Core::OperationReturn visit(Schema::ArrayController& device) override { return handle(device); }
    Core::OperationReturn visit(Schema::Array& device) override { return handle(device); }
    Core::OperationReturn visit(Schema::LogicalDrive& device) override { return handle(device); }
    Core::OperationReturn visit(Schema::PhysicalDrive& device) override { return handle(device); }
    Core::OperationReturn visit(Schema::Port& device) override { return handle(device); }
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
    static Core::OperationReturn success()
    {
        return Core::OperationReturn(Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    }

    // The child type a discovery attaches.
    std::string discovers() const
    {
        static const std::pair<const char*, const char*> kinds[] = {
            {"OPERATION_DISCOVER_PHYSICAL_DRIVES", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"},
            {"OPERATION_DISCOVER_ARRAYS", "ATTR_VALUE_TYPE_ARRAY"},
            {"OPERATION_DISCOVER_LOGICAL_DRIVES", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"},
            {"OPERATION_DISCOVER_PORTS", "ATTR_VALUE_TYPE_PORT"},
        };
        for (const auto& kind : kinds) {
            if (m_name == kind.first)
                return kind.second;
        }
        return std::string();
    }

    // Arrays are told apart by their drive maps: each holds the drive of
    // its number, so several arrays can live below one controller.
    static PhysicalDriveMap arrayDrives(unsigned short number)
    {
        PhysicalDriveMap drives(8192 / 8);
        drives.set(number);
        return drives;
    }

    static Common::shared_ptr<Core::Device> make(const ScriptedDevice& scripted, const std::string& path)
    {
        const std::string handle = "scripted:" + path;
        Core::Device* device = nullptr;
        if (scripted.type == "ATTR_VALUE_TYPE_ARRAY_CONTROLLER")
            device = new Schema::ArrayController(handle, false, 0, 0, "SC" + path);
        else if (scripted.type == "ATTR_VALUE_TYPE_ARRAY")
            device = new Schema::Array(scripted.number, LogicalDriveMap(), arrayDrives(scripted.number),
                                       PhysicalDriveMap(), PhysicalDriveMap(),
                                       PhysicalDriveMap(), PhysicalDriveMap(),
                                       Common::list<Schema::Array::LogicalDriveDetails>(),
                                       Schema::Array::DEDICATED_SPARES, false);
        else if (scripted.type == "ATTR_VALUE_TYPE_LOGICAL_DRIVE")
            device = new Schema::LogicalDrive(scripted.number, handle);
        else if (scripted.type == "ATTR_VALUE_TYPE_PHYSICAL_DRIVE")
            device = new Schema::PhysicalDrive(handle, scripted.number, Schema::PhysicalDrive::UNASSIGNED_DRIVE);
        else if (scripted.type == "ATTR_VALUE_TYPE_PORT")
            device = new Schema::Port(handle, scripted.number);
        return Common::shared_ptr<Core::Device>(device);
    }

    static void publish(Core::Device& device, const ScriptedDevice& scripted)
    {
        if (const ScriptedController* controller = dynamic_cast<const ScriptedController*>(&scripted))
            device.Receive(Core::Attribute("ATTR_NAME_CONTROLLER_NAME", controller->name));
        for (const auto& attribute : scripted.attributes)
            device.Receive(Core::Attribute(attribute.first, attribute.second));
    }

    // Attaches the device of `path` below `parent` (or finds the equal one
    // already there, which a merge may have cleared) and gives it its
    // attributes.
    static void attach(Core::Device& parent, const std::string& path)
    {
        ScriptedFramework& module = ScriptedFramework::instance();
        const ScriptedDevice* scripted = module.scripted(path);
        if (scripted == nullptr)
            return;
        Common::shared_ptr<Core::Device> fresh = make(*scripted, path);
        if (!fresh)
            return;
        publish(*fresh, *scripted);
        Core::Device* inTree = fresh.get();
        if (!parent.receive(fresh)) {
            for (auto it = parent.beginChild(); it != parent.endChild(); ++it) {
                if (**it == *fresh)
                    inTree = it->get();
            }
        }
        publish(*inTree, *scripted);
        module.devices[inTree] = path;
    }

    Core::OperationReturn handle(Core::Device& device)
    {
        ScriptedFramework& module = ScriptedFramework::instance();
        auto known = module.devices.find(&device);
        const std::string path = known != module.devices.end() ? known->second : std::string();
        const ScriptedDevice* scripted = path.empty() ? nullptr : module.scripted(path);
        switch (eTypeImpl()) {
        case OPERATION_TYPE_DISCOVER:
            if (scripted != nullptr) {
                const std::string type = discovers();
                for (std::size_t i = 0; i < scripted->children.size(); ++i) {
                    if (!type.empty() && scripted->children[i].type == type)
                        attach(device, path + "/" + std::to_string(i));
                }
            }
            return success();
        case OPERATION_TYPE_ASSOCIATION:
            if (scripted != nullptr) {
                for (const auto& association : scripted->associations) {
                    Common::shared_ptr<Core::DeviceAssociation> links(new Core::DeviceAssociation(association.first));
                    for (const std::string& target : association.second) {
                        Common::shared_ptr<Core::Device> other = module.device(target);
                        if (other)
                            links->receive(other);
                    }
                    device.receive(links);
                }
            }
            return success();
        case OPERATION_TYPE_READ:
            if (scripted != nullptr)
                publish(device, *scripted);
            if (module.recordReads)
                record(device);
            return success();
        case OPERATION_TYPE_WRITE:
            break;
        }
        record(device);
        ScriptedAnswer answer = module.answerFor(&device, m_name);
        auto queued = module.queuedAnswers.find(m_name);
        if (queued != module.queuedAnswers.end() && !queued->second.empty()) {
            answer = queued->second.front();
            queued->second.erase(queued->second.begin());
        }
        Core::OperationReturn result(answer.status);
        for (const auto& attribute : answer.results)
            result.Receive(Core::Attribute(attribute.first, attribute.second));
        if (!answer.reason.empty())
            result.Receive(Core::Attribute(Interface::KAVUMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                           answer.reason));
        return result;
    }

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
        {"ATTR_VALUE_TYPE_PORT", &Schema::Port::sm_operations},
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
