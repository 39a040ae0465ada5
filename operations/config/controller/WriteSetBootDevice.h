// Makes one kind of boot device (hard disk, CD-ROM, PXE, ...) the first of
// the platform's boot order, the ROM variable "ZVHIPL" over the BIOS's
// initial-program-load table. Runs on the root device, on platforms with
// the legacy ROM variables, while experimental operations are on.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/devicemodel/ModRoot.h"

#include <string>

namespace Operations {

class WriteSetBootDevice : public Schema::VisitorModRoot,
                           public Core::DeviceOperation,
                           public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetBootDevice() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Moves the first place of the order whose device is named by
    // "ATTR_NAME_BOOT_DEVICE_ORDER" (compared exactly) to the front.
    Core::OperationReturn visit(Schema::ModRoot& root) override;
    // The order's devices as it stands, the first current.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
