// Sets the size of a controller's split read cache (disabled, 64 MB or
// 128 MB). The setting is not sent to the controller: it is the first byte
// of the platform variable "ZVHRRAC", which on UEFI systems is the data
// area of the EFI variable "RaidConfig". The rest of that data area is
// kept as it is.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteSetSplitReadCache : public Schema::VisitorArrayController,
                               public Core::DeviceOperation,
                               public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetSplitReadCache() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Writes the byte of "ATTR_NAME_ZVHRAC"'s value; without it, or with an
    // unlisted value, the variable is left alone.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The three sizes, 64 MB the default and the stored one current.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    // Offered on controllers with a split cache while offline support is
    // on, where the platform holds the variable.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
