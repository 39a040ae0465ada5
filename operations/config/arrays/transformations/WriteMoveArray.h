// Moves an array with all of its logical drives onto another set of the
// controller's physical drives: the caller names the whole new set of
// data drives, as many as the array has now (its own drives may be named
// again, the others must be unassigned and hold the space the logical
// drives use). The logical drives keep their numbers, levels, sizes and
// offsets; the array's plan writes each one again over the new drives,
// without spares.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/Array.h"

#include <string>

namespace Operations {

class WriteMoveArray : public Schema::VisitorArray, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteMoveArray() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // One absolute "ATTR_NAME_UNIQUE_ID" per drive of the new set.
    Core::OperationReturn visit(Schema::Array& array) override;
    // The array's own drives (default and current) and the unassigned
    // drives of its interface and shingled-recording support that are
    // large enough, exactly as many as the array has; no class, and a
    // reason, when no unassigned drive qualifies.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // The first block past the end of the array's last logical drive (by
    // data offset), which each drive of the array must hold; 0 without
    // logical drives.
    static unsigned long long minimumDriveSize(const Common::shared_ptr<Core::Device>& array);
};

} // namespace Operations
