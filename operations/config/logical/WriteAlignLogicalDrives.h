// Moves the logical drives of an array so that each starts on its
// alignment boundary: the array's plan lays every drive out again from the
// array's start, each on the first boundary after the one before, and the
// configuration of every drive that moved is written. Offered only on a
// data array with unaligned logical drives and free space, on a controller
// able to transform it.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"
#include "schema/logical/Array.h"

#include <string>

namespace Operations {

// The availability test of the alignment, applied to the array.
class WriteAlignLogicalDrivesFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

class WriteAlignLogicalDrives : public Schema::VisitorArray, public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    WriteAlignLogicalDrives() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Takes no arguments; the answer is the plan's save: an aligned plan
    // that does not fit sends nothing, a failing command is the failure.
    Core::OperationReturn visit(Schema::Array& array) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
