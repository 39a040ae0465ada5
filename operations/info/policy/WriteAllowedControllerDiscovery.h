// The operation on the root device that sets which controllers the
// framework discovers, and the controller identification it answers for
// everyone. The policy itself lives with adapter discovery, which reads it.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/devicemodel/ModRoot.h"

#include <string>

namespace Operations {

class WriteAllowedControllerDiscovery : public Schema::VisitorModRoot,
                                        public Core::DeviceOperation,
                                        public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    static constexpr const char* Name = "OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY";
    static constexpr const char* MaskTypeArgument = "ATTR_NAME_MASK_TYPE";
    static constexpr const char* ControllerNameArgument = "ATTR_NAME_CONTROLLER_NAME";

    WriteAllowedControllerDiscovery() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Replaces the policy with the mask type and the absolute controller
    // names given. A missing mask type, or one that is neither ENABLED nor
    // DISABLED, is refused ("ATTR_NAME_MASK_TYPE" missing or invalid) and
    // the policy stays as it was.
    Core::OperationReturn visit(Schema::ModRoot& root) override;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override { return Name; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }

    static bool isControllerEnabled(const std::string& name);
    static std::string controllerIDTostring(const std::string& subsystemId, const std::string& pciId);
    static std::string controllerNameToFamilyString(const std::string& name);
    static bool searchStaticTableForName(const std::string& firstId, const std::string& secondId, std::string& name);
    static bool searchStaticTableForFamily(const std::string& name, std::string& family);
};

} // namespace Operations
