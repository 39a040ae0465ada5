// One framework-family controller discovered from the scripted framework
// module, for the tests of what the back end's objects write to it: the
// controller's attributes, drives, arrays and logical drives as a test
// scripts them, and the calls the module recorded since discovery.
#pragma once

#include "RaidModel/Implementation/Qor/QorAdapter.h"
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
