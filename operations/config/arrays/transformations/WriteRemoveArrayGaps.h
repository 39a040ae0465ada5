// Packs the logical drives of an array so that the free space left between
// them becomes one free region at the array's end: the array's plan moves
// the drives behind the first gap together and the configurations of the
// drives that moved are written. Offered only on a data array with logical
// drives and gaps between them, on a controller able to transform it.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"
#include "schema/logical/Array.h"

#include <string>

namespace Operations {

// The availability test of the gap removal, applied to the array.
class WriteRemoveGapsFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

class WriteRemoveArrayGaps : public Schema::VisitorArray, public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    WriteRemoveArrayGaps() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~WriteRemoveArrayGaps() override = default;

    // Takes no arguments; the answer is the plan's save: a packed plan that
    // does not fit sends nothing, a failing command is the failure.
    Core::OperationReturn visit(Schema::Array& array) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
