// A framework-family controller of the scripted framework module with its
// logical objects, discovered through the back end's system: four drives
// (0/0 to 0/3, unique ids UID0 to UID3; three data drives, Online, and a
// spare), an array (0/4, unique id ARR0)
// over the first three with the fourth as its spare, and logical drive 0
// (0/4/0) on the array. A test changes the script, then calls discover()
// and works on the objects built.
#pragma once

#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/logical/framework/QorArray.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "core/capabilities/Capability.h"
#include "core/module/KAVUModVocabulary.h"
#include "tests/RaidModel/Implementation/Qor/QorSystemFixture.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Scripts a small controller tree in the framework module and lets tests inspect the back-end
// objects built from it. SetUp only fills the script; no object exists until discover() builds a
// QorSystem from it, so changes to the script belong before that call. The accessors then walk
// from the first adapter down and give null for what is not there. What the objects do to the
// module afterwards is read back through performed(), while answer() and capability() decide what
// the module replies.
class FrameworkLogicalWorld : public QorSystemTest {
public:
    using Arguments = std::vector<std::pair<unsigned, std::pair<std::string, std::string>>>;
    using CapabilityPtr = Common::shared_ptr<Core::Capability>;
    // What was performed, as (device path, operation, arguments).
    struct Performed {
        std::string path;
        std::string operation;
        Arguments arguments;
        // Arguments are compared as a sequence, so the same arguments in another order, or with
        // another action number, make the calls unequal.
        bool operator==(const Performed& other) const
        {
            return path == other.path && operation == other.operation && arguments == other.arguments;
        }
        // GoogleTest finds this by argument-dependent lookup and uses it in failure messages; an
        // argument appears as action:name=value, for example 8:A=1.
        friend void PrintTo(const Performed& call, std::ostream* os)
        {
            *os << call.path << " " << call.operation << " [";
            for (const auto& argument : call.arguments)
                *os << argument.first << ":" << argument.second.first << "=" << argument.second.second << " ";
            *os << "]";
        }
    };

protected:

    // The last number in a path is the place among the parent's children, not the device's own
    // number: the array has number 0 but follows four drives, hence 0/4.
    static constexpr const char* ArrayPath = "0/4";
    static constexpr const char* LogicalPath = "0/4/0";

    void SetUp() override
    {
        QorSystemTest::SetUp();
        Sim::ScriptedController& controller = module().addController("ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1");
        controller.attributes["ATTR_NAME_SERIAL_NUMBER"] = "PX1";
        for (unsigned short i = 0; i < 4; ++i) {
            Sim::ScriptedDevice drive;
            drive.type = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
            drive.number = i;
            // Drives 0, 1 and 2 become data drives and drive 3 the spare, which must agree with
            // the associations of the array below.
            drive.attributes = {{"ATTR_NAME_UNIQUE_ID", "UID" + std::to_string(i)},
                                {"ATTR_NAME_TOTAL_BLOCKS", "1000000"},
                                {"ATTR_NAME_MARKETING_BLOCKS", "1000000"},
                                {"ATTR_NAME_BLOCK_SIZE", "512"},
                                {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"},
                                {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                                {"ATTR_NAME_DRIVE_TYPE", i < 3 ? "ATTR_VALUE_DRIVE_TYPE_DATA"
                                                               : "ATTR_VALUE_DRIVE_TYPE_SPARE"}};
            controller.children.push_back(drive);
        }
        Sim::ScriptedDevice logical;
        logical.type = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
        logical.number = 0;
        // 204800 blocks of 512 bytes make a logical drive of 100 MiB.
        logical.attributes = {{"ATTR_NAME_DRIVE_NUMBER", "0"},
                              {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                              {"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"},
                              {"ATTR_NAME_STRIPE_SIZE", "512"},
                              {"ATTR_NAME_USEABLE_BLOCKS", "204800"},
                              {"ATTR_NAME_BLOCK_SIZE", "512"},
                              {"ATTR_NAME_UNIQUE_ID", "LD0"},
                              {"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "VOL0"}};
        Sim::ScriptedDevice array;
        array.type = "ATTR_VALUE_TYPE_ARRAY";
        array.number = 0;
        array.attributes = {{"ATTR_NAME_ARRAY_NUMBER", "0"},
                            {"ATTR_NAME_UNIQUE_ID", "ARR0"},
                            {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"},
                            {"ATTR_NAME_SPARE_REBUILD_MODE", "ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED"}};
        // Associations name drives by path, so putting another child before the drives would shift
        // these paths as well as ArrayPath and LogicalPath.
        array.associations["ASSOCIATION_DATA_DRIVE"] = {"0/0", "0/1", "0/2"};
        array.associations["ASSOCIATION_SPARE_DRIVE"] = {"0/3"};
        // push_back stores a copy, so the logical drive has to be in the array before the array
        // goes into the controller.
        array.children.push_back(logical);
        controller.children.push_back(array);
    }

    // The path must name a scripted device, because the pointer found is dereferenced unchecked.
    Sim::ScriptedDevice& scripted(const std::string& path) { return *module().scripted(path); }

    // Discovers the controller and its objects; the calls made so far are
    // forgotten.
    void discover()
    {
        // A repeated discovery replaces the earlier system, so object pointers fetched before it
        // must be fetched again.
        system.reset(new QorSystem());
        Ret ret(0);
        system->buildChildren(nullptr, ret);
        // Discovery itself calls the module; without this, performed() would list those calls
        // ahead of the ones a test provokes.
        module().calls.clear();
    }
    // Needs discover() first, as system is null until then.
    QorAdapter* adapter() const { return system->getQorAdapter(0); }
    QorBasicLogicalDrive* logicalDrive(unsigned long index = 0) const
    {
        // Null when there is no adapter, no drive at the index, or an object of another class.
        return adapter() != nullptr ? dynamic_cast<QorBasicLogicalDrive*>(adapter()->getLogicalDrive(index)) : nullptr;
    }
    QorArray* array(unsigned long index = 0) const
    {
        // Arrays hang below the controller in the order built.
        RaidObjectList found;
        if (adapter() != nullptr)
            adapter()->getChildren(found, "QorArray", false, true);
        // The cast is unchecked because the list was filtered by the class name; an index past the
        // end gives null, which arrayWithId() relies on to stop.
        return index < found.size() ? static_cast<QorArray*>(found[index]) : nullptr;
    }
    QorHardDrive* hardDrive(unsigned long index) const
    {
        return adapter() != nullptr ? dynamic_cast<QorHardDrive*>(adapter()->getHardDrive(index)) : nullptr;
    }
    QorHardDrive* driveWithId(const std::string& id) const
    {
        // Indexes are tried from 0 until the first null, so the search also ends at a drive that
        // is not a QorHardDrive.
        for (unsigned long i = 0; hardDrive(i) != nullptr; ++i) {
            if (hardDrive(i)->getUniqueId() == id)
                return hardDrive(i);
        }
        return nullptr;
    }
    QorArray* arrayWithId(const std::string& id) const
    {
        for (unsigned long i = 0; array(i) != nullptr; ++i) {
            if (array(i)->getUniqueId() == id)
                return array(i);
        }
        return nullptr;
    }
    // The device path of a performed call.
    std::string pathOf(const Sim::ScriptedCall& call) const
    {
        // A recorded call holds the device's text form, so the module's device table is searched
        // for the device with that text; if none matches, the text itself is returned.
        for (const auto& entry : module().devices) {
            if (entry.first->toString() == call.device)
                return entry.second;
        }
        return call.device;
    }
    std::vector<Performed> performed() const
    {
        // Keeps the order in which the calls were made, so a test can compare the whole sequence.
        std::vector<Performed> out;
        for (const Sim::ScriptedCall& call : module().calls)
            out.push_back({pathOf(call), call.operation, call.arguments});
        return out;
    }
    // Sets only the status text; the other fields of the answer keep their defaults.
    static Sim::ScriptedAnswer status(const char* text)
    {
        Sim::ScriptedAnswer answer;
        answer.status = text;
        return answer;
    }
    // Sets only the reason for unavailability, leaving the status at its default.
    static Sim::ScriptedAnswer withheld(const char* reason)
    {
        Sim::ScriptedAnswer answer;
        answer.unavailableReason = reason;
        return answer;
    }
    // An answer for the operation on one device.
    void answer(const std::string& path, const std::string& operation, const Sim::ScriptedAnswer& value)
    {
        // The key is path and operation together, so a second answer for the same pair replaces
        // the first, while other devices are unaffected.
        module().deviceAnswers[{path, operation}] = value;
    }
    // Builds one element of Arguments for comparison with performed(): arg("A", "1") gives {8,
    // {"A", "1"}}.
    static std::pair<unsigned, std::pair<std::string, std::string>> arg(const std::string& name,
                                                                       const std::string& value, unsigned action = 8)
    {
        return {action, {name, value}};
    }

    // A capability class for `attribute` below `holder` with a value node
    // per value (those named in `defaults` marked as the default) and the
    // limits given; the class is returned.
    static CapabilityPtr addClass(const CapabilityPtr& holder, const std::string& attribute,
                                  const std::vector<std::string>& values,
                                  const std::vector<std::pair<std::string, std::string>>& limits = {},
                                  const std::vector<std::string>& defaults = {})
    {
        namespace Names = Interface::KAVUMod::Capability;
        CapabilityPtr node(new CapabilityClass(attribute, Names::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                               Names::ATTR_VALUE_CARDINALITY_MULTIPLE,
                                               Names::ATTR_VALUE_ACTION_ABSOLUTE,
                                               Names::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
        for (const auto& limit : limits)
            node->Receive(Core::Attribute(limit.first, limit.second));
        holder->Subscribe(node);
        for (const std::string& value : values) {
            // Defaults are matched by exact text. Several values may be marked, and a default
            // missing from values adds no node.
            const bool isDefault = std::find(defaults.begin(), defaults.end(), value) != defaults.end();
            node->Subscribe(CapabilityPtr(new CapabilityInstance(value, isDefault, false)));
        }
        return node;
    }
    // The value node `value` of a class made by addClass.
    static CapabilityPtr valueNode(const CapabilityPtr& node, const std::string& attribute, const std::string& value)
    {
        for (auto it = node->beginChild(); it != node->endChild(); ++it) {
            if ((*it)->getValueFor(attribute) == value)
                return *it;
        }
        // An empty pointer means that no child holds the value.
        return CapabilityPtr();
    }
    // Scripts `operation` to answer the tree `build` makes.
    void capability(const std::string& operation, std::function<void(const CapabilityPtr& root)> build)
    {
        // The builder is captured by copy and runs on each query, giving a fresh tree each time.
        // The device is ignored, so every device gets the same tree, and anything the builder
        // captures by reference must still exist when the query comes.
        module().capabilities[operation] = [build](Common::shared_ptr<Core::Device>) {
            CapabilityPtr root(new Core::Capability());
            build(root);
            return root;
        };
    }

    // Remains set through the base's TearDown and is deleted with the fixture, before the base
    // class's members.
    std::unique_ptr<QorSystem> system;
};
