// A framework-family controller device whose framework operations a test
// answers itself: the operations it offers by name, and what performing
// each returns (attribute trees included, which the scripted framework
// module cannot give). Everything performed is recorded with its
// arguments as texts.
#pragma once

#include "core/attributes/Attribute.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/operations/OperationReturn.h"
#include "schema/controllers/ArrayController.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace QorTest {

// Lets a test play the framework behind a controller device. The test fills answers, whose keys
// decide which operations the device offers; getOperation() hands out one StubOperation per name,
// the caller adds arguments to it, and perform() records them, clears them and returns what the
// answer yields.
class StubOperation : public Core::DeviceOperation {
public:
    explicit StubOperation(const std::string& name) : DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_NONE), m_name(name) {}

protected:
    std::string nameImpl() const override { return m_name; }
    EnOperationType eTypeImpl() const override
    {
        // The prefix is 16 characters long; a name without it, such as OPERATION_READ_X, counts as
        // a read.
        return m_name.compare(0, 16, "OPERATION_WRITE_") == 0 ? OPERATION_TYPE_WRITE : OPERATION_TYPE_READ;
    }

private:
    std::string m_name;
};

class FrameworkStubDevice : public Schema::ArrayController {
public:
    using Answer = std::function<Core::OperationReturn()>;
    // Holds the argument's name and text only; the key it is listed under in the operation is
    // dropped.
    struct Performed {
        std::string operation;
        std::vector<std::pair<std::string, std::string>> arguments;
    };

    explicit FrameworkStubDevice(const std::string& handle = "stub")
        : Schema::ArrayController(handle, false, 0, 0, "stub")
    {
    }

    // A name mapped to an empty function still counts as offered.
    bool hasOperation(const std::string& name) const override { return answers.count(name) != 0; }
    Common::shared_ptr<Core::DeviceOperation> getOperation(const std::string& name) const override
    {
        if (!hasOperation(name))
            return Common::shared_ptr<Core::DeviceOperation>();
        // The operation is made on first request and shared by later callers of the same name.
        auto& held = operations[name];
        if (!held)
            held = Common::shared_ptr<Core::DeviceOperation>(new StubOperation(name));
        return held;
    }
    Core::OperationReturn perform(Common::shared_ptr<Core::DeviceOperation> operation) override
    {
        Performed call;
        call.operation = operation->name();
        for (auto it = operation->beginArgument(); it != operation->endArgument(); ++it)
            call.arguments.emplace_back(it->second.first, it->second.second.toString());
        performed.push_back(call);
        // Since the operation object is reused, arguments left on it would show up again in the
        // next recorded call.
        operation->ClearArgumentList();
        auto it = answers.find(call.operation);
        // An unknown name or an empty function yields a default OperationReturn.
        return it != answers.end() && it->second ? it->second() : Core::OperationReturn();
    }

    std::map<std::string, Answer> answers;
    std::vector<Performed> performed;

private:
    // Mutable because the const getOperation() fills it on demand.
    mutable std::map<std::string, Common::shared_ptr<Core::DeviceOperation>> operations;
};

} // namespace QorTest
