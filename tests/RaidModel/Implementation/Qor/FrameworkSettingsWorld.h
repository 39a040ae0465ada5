// One framework-family controller discovered from the scripted framework
// module, for the tests of what the back end's objects write to it: the
// controller's attributes, drives, arrays and logical drives as a test
// scripts them, and the calls the module recorded since discovery.
#pragma once

#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "tests/RaidModel/Implementation/Qor/QorSystemFixture.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class FrameworkSettingsWorld : public QorSystemTest {
public:
    using Arguments = std::vector<std::pair<std::string, std::string>>;

protected:
    Sim::ScriptedController& script()
    {
        if (module().controllers.empty())
            addFrameworkController();
        return module().controllers.back();
    }
    // Discovers the scripted controller (again); the module's calls start
    // empty afterwards.
    QorAdapter* discover()
    {
        script();
        system.reset();
        system.reset(new QorSystem());
        Ret ret(0);
        system->buildChildren(nullptr, ret);
        module().calls.clear();
        return system->getQorAdapter(0);
    }
    // The (name, value) arguments of the one call recorded.
    Arguments onlyCall(const std::string& operation)
    {
        EXPECT_EQ(1u, module().calls.size());
        if (module().calls.size() != 1)
            return {};
        EXPECT_EQ(operation, module().calls[0].operation);
        return argumentsOf(module().calls[0]);
    }
    // The writes recorded, reads left out.
    static std::vector<Sim::ScriptedCall> writes()
    {
        std::vector<Sim::ScriptedCall> out;
        for (const auto& call : module().calls) {
            if (call.operation.compare(0, 16, "OPERATION_WRITE_") == 0)
                out.push_back(call);
        }
        return out;
    }
    // Scripts `count` drives "D0", "D1", ... as the controller's first
    // children.
    void scriptDrives(unsigned short count)
    {
        for (unsigned short i = 0; i < count; ++i) {
            Sim::ScriptedDevice drive;
            drive.type = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
            drive.number = i;
            drive.attributes = {{"ATTR_NAME_UNIQUE_ID", "D" + std::to_string(i)},
                                {"ATTR_NAME_DEVICE_NUMBER", std::to_string(i)}};
            script().children.push_back(drive);
        }
    }
    static Arguments argumentsOf(const Sim::ScriptedCall& call)
    {
        Arguments arguments;
        for (const auto& argument : call.arguments) {
            EXPECT_EQ(8u, argument.first) << argument.second.first;
            arguments.push_back(argument.second);
        }
        return arguments;
    }

    std::unique_ptr<QorSystem> system;
};
