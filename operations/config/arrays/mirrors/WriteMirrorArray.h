// Gives every data drive of an array whose logical drives are all RAID 0 a
// mirror partner from the unassigned drives, so that the logical drives
// become RAID 1 (one data drive) or RAID 10. "ATTR_NAME_MIRROR_TYPE" picks
// the method: the partners added to the array's plan and every logical
// drive migrated there ("ATTR_VALUE_MIRROR_TYPE_EXPAND_EXISTING"), or, for
// each logical drive, a temporary RAID 0 logical drive on the partners
// joined to it as its mirror (any other value).
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"
#include "schema/logical/Array.h"

#include <string>

namespace Operations {

// The controller can join a logical drive to a mirror (split-mirror
// support), or "ATTR_VALUE_UNAVAILABLE_REASON_JOIN_SPLIT_NOT_SUPPORTED".
class FilterReMirrorFromOfflineLDSupported : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

class WriteMirrorArray : public Schema::VisitorArray, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteMirrorArray() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_MIRROR_TYPE" and one absolute "ATTR_NAME_UNIQUE_ID" per
    // partner, one per data drive.
    Core::OperationReturn visit(Schema::Array& array) override;
    // The possible methods, the planned one preferred, and the partners
    // that may be chosen; a reason on the root when too few qualify.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // Whether the planned method can run: the array can be transformed.
    bool canPerformMethod1(Common::shared_ptr<Core::Device> array, Core::FilterReturn& result) const;
    // Whether the temporary-drive method can run: the controller joins
    // mirrors and has a logical unit left for the temporary drive.
    bool canPerformMethod2(Common::shared_ptr<Core::Device> array, Core::FilterReturn& result) const;
};

} // namespace Operations
