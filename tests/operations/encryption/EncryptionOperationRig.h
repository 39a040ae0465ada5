// A controller ready for the encryption operations: the simulated
// controller's encryption engine with a password for each role, and the
// attributes the controller information read publishes for a controller
// that supports encryption and has its crypto-officer password set. A
// case changes what it needs, performs the operation's visit and reads
// the sets the engine was sent.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/FilterReturn.h"
#include "tests/schema/EncryptionRig.h"

#include <string>
#include <utility>
#include <vector>

namespace EncryptionOperationTest {

using Attributes = std::vector<std::pair<std::string, std::string>>;

constexpr const char* Status = "ATTR_NAME_STATUS";
constexpr const char* FailureReason = "ATTR_NAME_OPERATION_FAILURE_REASON";
constexpr const char* ArgumentName = "ATTR_NAME_ARGUMENT_NAME";
constexpr const char* TimeoutFailure = "ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT";
constexpr const char* PrivilegeReason = "ATTR_VALUE_UNAVAILABLE_REASON_INSUFFICIENT_PRIVILEGE";

struct OperationRig : EncryptionTest::EncryptionRig {
    OperationRig()
    {
        says({{"ATTR_NAME_ENCRYPTION_SUPPORTED", "ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE"},
              {"ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET",
               "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE"},
              {"ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_USER_PASSWORD_SET_TRUE"}});
    }

    void says(const Attributes& attributes)
    {
        for (const auto& attribute : attributes)
            controller->Receive(Core::Attribute(attribute.first, attribute.second));
    }
    void drops(const std::string& name) { controller->Clear(name); }

    // A logical drive below the controller (through an array), with its
    // attributes.
    Common::shared_ptr<Core::Device> logicalDrive(unsigned short number, const Attributes& attributes)
    {
        if (!array)
            array = SchemaTest::attach(controller->getDevicePtr(), SchemaTest::array(0, SchemaTest::mapOf(16, {0, 1})))
                        ->getDevicePtr();
        const auto drive = SchemaTest::attach(array, SchemaTest::logicalDrive(number))->getDevicePtr();
        for (const auto& attribute : attributes)
            drive->Receive(Core::Attribute(attribute.first, attribute.second));
        return drive;
    }

    // The sets of the engine, every sub-command.
    size_t setCount() const { return engine->sets().size(); }

    Common::shared_ptr<Core::Device> array;
};

// Sets each argument with the absolute action, as front ends do.
inline void setArguments(Core::DeviceOperation& operation, const Attributes& arguments)
{
    operation.ClearArgumentList();
    for (const auto& argument : arguments)
        operation.SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_ABSOLUTE,
                                                              Core::Attribute(argument.first, argument.second)));
}

// The reason of a filter's answer, "available" when it is.
inline std::string reasonOf(const Core::FilterReturn& result)
{
    return result ? std::string("available") : result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON");
}

} // namespace EncryptionOperationTest
