// Test doubles of the device tree: small device classes built the way every
// concrete device class is (composite, clone template, per-class operation
// list, typed visitor dispatch), an operation whose kind, pass mask, filter
// and action a test chooses, and a capture of the debug log.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/containers/CloneableInherit.h"
#include "common/streams/DebugLogger.h"
#include "common/streams/OutputStreamToBuffer.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceAssociation.h"
#include "core/devicemodel/DeviceComposite.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "core/module/KAVUModule.h"
#include "core/operations/OperationContext.h"
#include "core/devicemodel/OperationRegistry.h"
#include "core/devicemodel/TypedVisit.h"
#include "core/module/VocabularyText.h"

namespace TreeStubs {

namespace Names {
VOCABULARY_TEXT(ATTR_NAME_NUMBER)
VOCABULARY_TEXT(ATTR_VALUE_TYPE_STUB_CONTROLLER)
VOCABULARY_TEXT(ATTR_VALUE_TYPE_STUB_DRIVE)
} // namespace Names

struct ControllerKind {
    static constexpr const char* type = Names::ATTR_VALUE_TYPE_STUB_CONTROLLER;
    static constexpr const char* prefix = "SC:";
};
struct DriveKind {
    static constexpr const char* type = Names::ATTR_VALUE_TYPE_STUB_DRIVE;
    static constexpr const char* prefix = "SD:";
};

template <class Kind>
class StubDevice;

// The typed visitor interface of one stub class.
template <class Kind>
class VisitorStub {
public:
    virtual Core::OperationReturn visit(StubDevice<Kind>& device) = 0;
};

// A device identified by its class and number; its identifier is the class
// prefix and the number.
template <class Kind>
class StubDevice : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>,
                                                   StubDevice<Kind>>,
                   public DeviceOperationRegistry<StubDevice<Kind>> {
public:
    explicit StubDevice(unsigned int number) : m_number(number)
    {
        this->Receive(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE, Kind::type));
        this->Receive(Core::Attribute(Names::ATTR_NAME_NUMBER, std::to_string(number)));
    }
    StubDevice(const StubDevice& other)
        : Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, StubDevice<Kind>>(other),
          DeviceOperationRegistry<StubDevice<Kind>>(), m_number(other.m_number)
    {
    }

    std::string toStringImpl() const override { return Kind::prefix + std::to_string(m_number); }
    bool operator==(const Core::Device& other) const override
    {
        const StubDevice* same = dynamic_cast<const StubDevice*>(&other);
        return same != nullptr && same->m_number == m_number;
    }
    Core::OperationReturn performImpl(Core::VisitorDevice& visitor) override
    {
        return Core::TypedVisit<VisitorStub<Kind>>(visitor, *this);
    }
    void UpdateWith(Common::shared_ptr<Core::Device> newer) override
    {
        updatedWith.push_back(newer.get());
    }

    unsigned int number() const { return m_number; }
    std::vector<const Core::Device*> updatedWith;

private:
    unsigned int m_number;
};

using Controller = StubDevice<ControllerKind>;
using Drive = StubDevice<DriveKind>;

// A class that keeps the base identity: it compares equal to every device.
class PlainDevice : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>,
                                                    PlainDevice> {
public:
    std::string toStringImpl() const override { return "PLAIN"; }
    Core::OperationReturn performImpl(Core::VisitorDevice&) override
    {
        return Core::OperationReturn(Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
    }
};

template <class T>
Common::shared_ptr<Core::Device> make(unsigned int number)
{
    return Common::shared_ptr<Core::Device>(new T(number));
}

// An operation for any device class: it counts its runs, notes the pass
// context and argument count of each run, and does what `action` says.
// While `withheldReason` is set its filter withholds it with that reason,
// on `withheldOn` only when that is set.
class StubOperation : public Core::DeviceOperation {
public:
    using Action = std::function<Core::OperationReturn(Core::Device&, StubOperation&)>;

    StubOperation(const std::string& name, EnOperationType type, unsigned int modifier, Action action = Action())
        : DeviceOperation(modifier), m_name(name), m_type(type), m_action(action)
    {
    }
    std::string nameImpl() const override { return m_name; }
    EnOperationType eTypeImpl() const override { return m_type; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    Core::OperationReturn visit(Core::Device& device) override
    {
        ++performed;
        Common::shared_ptr<Core::OperationContext> context = getOperationContext();
        contexts.push_back(context ? context->reenumerateContext() : 0u);
        sourceIds.push_back(context ? context->getContextItemValue(
                                          Core::OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID)
                                    : std::string());
        argumentCounts.push_back(static_cast<unsigned int>(std::distance(beginArgument(), endArgument())));
        visitedIds.push_back(device.toString());
        return m_action ? m_action(device, *this) : Core::OperationReturn();
    }

    int performed = 0;
    mutable int filterApplications = 0;
    std::vector<unsigned int> contexts;
    std::vector<std::string> sourceIds;
    std::vector<unsigned int> argumentCounts;
    std::vector<std::string> visitedIds;
    std::string withheldReason;
    std::string withheldOn;

private:
    std::string m_name;
    EnOperationType m_type;
    Action m_action;
};

class StubFilter : public Core::Filter {
public:
    explicit StubFilter(const StubOperation& operation) : m_operation(operation) {}
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        ++m_operation.filterApplications;
        Core::FilterReturn answer;
        if (!m_operation.withheldReason.empty() &&
            (m_operation.withheldOn.empty() || (device && device->toString() == m_operation.withheldOn))) {
            answer = m_operation.withheldReason.c_str();
            answer.Comment("stub comment");
        }
        return answer;
    }

private:
    const StubOperation& m_operation;
};

inline Common::shared_ptr<Core::Filter> StubOperation::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new StubFilter(*this));
}

inline Common::shared_ptr<StubOperation> makeOperation(const std::string& name,
                                                       Core::DeviceOperation::EnOperationType type,
                                                       unsigned int modifier,
                                                       StubOperation::Action action = StubOperation::Action())
{
    return Common::shared_ptr<StubOperation>(new StubOperation(name, type, modifier, action));
}

// Only visits drives: on any other class the device answers "not
// reachable".
class DriveOnlyOperation : public Core::DeviceOperation, public VisitorStub<DriveKind> {
public:
    DriveOnlyOperation() : DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_NONE) {}
    std::string nameImpl() const override { return "OPERATION_READ_DRIVE_ONLY"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_READ; }
    Core::OperationReturn visit(StubDevice<DriveKind>&) override
    {
        ++visits;
        return Core::OperationReturn();
    }
    using Core::DeviceOperation::visit;
    int visits = 0;
};

// Identifiers of devices, in list order.
inline std::vector<std::string> idsOf(Core::DeviceList::const_iterator begin, Core::DeviceList::const_iterator end)
{
    std::vector<std::string> ids;
    for (auto it = begin; it != end; ++it)
        ids.push_back((*it)->toString());
    return ids;
}
inline std::vector<std::string> idsOf(const Core::DeviceList& devices)
{
    return idsOf(devices.begin(), devices.end());
}
inline std::vector<std::string> childIds(const Core::Device& device)
{
    return idsOf(device.beginChild(), device.endChild());
}
// The devices of the named association; none when the device lacks it.
inline std::vector<std::string> associatedIds(const Core::Device& device, const std::string& name)
{
    Common::shared_ptr<Core::DeviceAssociation> association = device.getAssociation(name);
    if (!association)
        return std::vector<std::string>();
    return idsOf(association->beginDevice(), association->endDevice());
}

// Profiling is a process-wide switch; a test leaves it as it found it.
class ProfilingSwitch {
public:
    explicit ProfilingSwitch(bool on) : m_was(Interface::KAVUMod::m_enableProfiling)
    {
        Interface::KAVUMod::m_enableProfiling = on;
    }
    ~ProfilingSwitch() { Interface::KAVUMod::m_enableProfiling = m_was; }
    ProfilingSwitch(const ProfilingSwitch&) = delete;
    ProfilingSwitch& operator=(const ProfilingSwitch&) = delete;

private:
    bool m_was;
};

// The debug log of a test: every line with the given mask, without its
// time stamp.
class LogCapture {
public:
    explicit LogCapture(int mask = 0x7FFFFFFF) : m_buffer(new Common::OutputStreamToBuffer())
    {
        Common::DebugLogger::RegisterDebugOutputStream(mask, Common::shared_ptr<Common::OutputStream>(m_buffer));
    }
    ~LogCapture() { Common::DebugLogger::UnRegisterAllDebugOutputStreams(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines()
    {
        std::vector<std::string> result;
        const std::string text = m_buffer->buffer();
        std::string::size_type start = 0;
        while (start < text.size()) {
            std::string::size_type end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line[0] == '[') {
                const std::string::size_type close = line.find("] ");
                if (close != std::string::npos)
                    line = line.substr(close + 2);
            }
            result.push_back(line);
            start = end + 1;
        }
        return result;
    }

private:
    Common::shared_ptr<Common::OutputStreamToBuffer> m_buffer;
};

} // namespace TreeStubs
