// Small node classes for the object-model tests: a node that answers to a
// chosen class name (and to the names of the real bases above it), and
// records what it is told; and the smallest concrete root.
#pragma once

#include "RaidModel/Interface/tree/RaidObject.h"
#include "RaidModel/Interface/system/System.h"

#include <string>
#include <vector>

// Answers to its own name, to every name in `alsoAnswers`, then as a
// RaidObject. Its element name is its class name.
class NamedNode : public RaidObject {
public:
    explicit NamedNode(std::string name, std::vector<std::string> alsoAnswers = {})
        : name_(std::move(name)), alsoAnswers_(std::move(alsoAnswers))
    {
    }
    ~NamedNode() override
    {
        if (destroyed != nullptr)
            destroyed->push_back(this);
    }

    bool isInstanceOf(const char* asked) const override
    {
        if (asked != nullptr) {
            if (name_ == asked)
                return true;
            for (const std::string& also : alsoAnswers_)
                if (also == asked)
                    return true;
        }
        return RaidObject::isInstanceOf(asked);
    }
    const char* typeName() const override { return name_.c_str(); }
    const char* serializedName() const override { return name_.c_str(); }
    void descendantAdded(RaidObject* node) override { added.push_back(node); }
    void descendantRemoved(RaidObject* node) override { removed.push_back(node); }

    NamedNode& at(unsigned long controller, unsigned long logicalDrive = Addr::Unset)
    {
        address.setAdapterID(controller);
        address.setLogicalDriveID(logicalDrive);
        return *this;
    }

    std::vector<RaidObject*> added;
    std::vector<RaidObject*> removed;
    std::vector<const RaidObject*>* destroyed = nullptr;

private:
    std::string name_;
    std::vector<std::string> alsoAnswers_;
};

// The smallest concrete root: discovery is the back end's.
class TestSystem : public System {
public:
    TestSystem() : System(static_cast<EnumNexlorType>(9)) {}
    void buildChildren(Nexlor*, Ret& result) override { result = Ret(0); }
    using System::buildChildren;
    unsigned long getControllerCount(Nexlor* library, Ret& result) override
    {
        return System::getControllerCount(library, result);
    }
};
