// The configuration module's start-up as every test of this folder makes it.
// The module starts once per process and keeps what its first start was
// handed, so whichever test runs first, each starts it the same way: with a
// stand-in for the re-keying class a higher layer hands in.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "operations/config/module/ConfigModule.h"

namespace ConfigTest {

// The re-keying operation, declared on four types.
constexpr const char* Rekey = "OPERATION_WRITE_SET_ENCRYPTION_REKEY";
class StandInRekey : public Core::DeviceOperation {
public:
    StandInRekey() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    std::string nameImpl() const override { return Rekey; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
};

inline void startModule()
{
    Interface::ConfigMod::OperationCreatorList creators;
    creators.push_back(Interface::ConfigMod::creatorOf<StandInRekey>());
    Interface::ConfigMod::InitializeModule(creators);
}

} // namespace ConfigTest
