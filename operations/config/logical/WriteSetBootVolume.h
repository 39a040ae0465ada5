// Chooses the primary and secondary boot volumes an array controller
// offers the host: logical drives, remote volumes, or in HBA mixed mode
// drives exposed to the host, each named by its 16-byte identifier written
// as 32 hexadecimal digits (all zeros: none). The controller keeps both in
// its parameter block, which is read whole, patched and written back whole.
//
// Two argument forms: "ATTR_NAME_UNIQUE_ID" with
// "ATTR_NAME_BOOT_VOLUME_PRECEDENCE" (the capability's), or
// "ATTR_NAME_BOOT_VOLUME_PRIMARY" and/or "ATTR_NAME_BOOT_VOLUME_SECONDARY".
// An identifier that is not exactly 32 hexadecimal digits is refused with
// "ATTR_VALUE_STATUS_ARGUMENT_INVALID" before anything is sent.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteSetBootVolume : public Schema::VisitorArrayController,
                           public Core::DeviceOperation,
                           public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetBootVolume() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // Precedence, then location, then the eligible identifiers. Asked for a
    // device with no array controller at or above it, the current values
    // are empty.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    // The subtree of one precedence whose present identifier is `current`.
    Common::shared_ptr<Core::Capability> buildTree(Common::shared_ptr<Core::Device> device,
                                                   const std::string& current) const;
    // A device with no status, or one not in a failed-like state.
    static bool checkStatusGood(const Core::Device& device);
};

} // namespace Operations
