#include "operations/flash/module/FlashBufferArguments.h"

#include "core/module/KAVUModVocabulary.h"
#include "operations/flash/module/FlashModVocabulary.h"
#include "schema/devices/DeviceCommandReturn.h"

namespace Operations {
namespace FlashBuffer {

namespace {

namespace Names = Interface::FlashMod::ArrayController;
namespace Cap = Interface::KAVUMod::Capability;

Common::shared_ptr<Core::Capability> openClass(const char* name, const char* type, bool isDefault)
{
    Common::shared_ptr<Core::Capability> node(new CapabilityClass(
        name, type, Cap::ATTR_VALUE_CARDINALITY_SINGLE, Cap::ATTR_VALUE_ACTION_ABSOLUTE, Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN));
    node->Subscribe(Common::shared_ptr<Core::Capability>(new CapabilityInstance("", isDefault, false)));
    return node;
}

} // namespace

Common::shared_ptr<Core::Capability> numericClass(const char* name, const char* limitName, const char* limit,
                                                  const char* value, bool isDefault, bool isCurrent)
{
    Common::shared_ptr<Core::Capability> node(new CapabilityClass(name, Cap::ATTR_VALUE_INSTANCE_TYPE_NUMERIC,
                                                                  Cap::ATTR_VALUE_CARDINALITY_SINGLE,
                                                                  Cap::ATTR_VALUE_ACTION_ABSOLUTE,
                                                                  Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN));
    if (limitName != nullptr)
        node->Receive(Core::Attribute(limitName, limit));
    node->Subscribe(Common::shared_ptr<Core::Capability>(new CapabilityInstance(value, isDefault, isCurrent)));
    return node;
}

Common::shared_ptr<Core::Capability> writeBufferCapability()
{
    namespace Drive = Interface::FlashMod::PhysicalDrive;
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(numericClass(Drive::ATTR_NAME_BUFFER_ADDRESS, nullptr, nullptr, "", false, false));
    root->Subscribe(numericClass(Drive::ATTR_NAME_BUFFER_SIZE, "ATTR_NAME_MINIMUM_VALUE", "1", "", false, false));
    root->Subscribe(
        numericClass(Drive::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "ATTR_NAME_MAXIMUM_VALUE", "255", "7", true, true));
    root->Subscribe(numericClass(Drive::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, "ATTR_NAME_MAXIMUM_VALUE", "4294967295",
                                 "32768", true, true));
    return root;
}

bool present(const Core::DeviceOperation& operation, Core::OperationReturn& result)
{
    bool both = true;
    for (const char* name : {Names::ATTR_NAME_BUFFER_ADDRESS, Names::ATTR_NAME_BUFFER_SIZE}) {
        if (operation.hasArgument(name))
            continue;
        DeviceCommandReturn::ArgumentProblem(Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
                                             name, result);
        both = false;
    }
    return both;
}

Common::shared_ptr<Core::Capability> bufferCapability()
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(openClass(Names::ATTR_NAME_BUFFER_ADDRESS, Cap::ATTR_VALUE_INSTANCE_TYPE_NUMERIC, false));
    root->Subscribe(openClass(Names::ATTR_NAME_BUFFER_SIZE, Cap::ATTR_VALUE_INSTANCE_TYPE_NUMERIC, false));
    return root;
}

Common::shared_ptr<Core::Capability> firmwareFileCapability()
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(openClass(Names::ATTR_NAME_FIRMWARE_FILE_NAME, Cap::ATTR_VALUE_INSTANCE_TYPE_FILE, true));
    return root;
}

} // namespace FlashBuffer
} // namespace Operations
