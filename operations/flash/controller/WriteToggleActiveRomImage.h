// Asks a controller that keeps an active and a recovery firmware image to
// switch which of them is active (BMIC FCh, no data). Offered on a
// controller whose status passes and that does not say it lacks a
// recovery image; a refusal carries the command's status attributes.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteToggleActiveRomImageFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

class WriteToggleActiveRomImage : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    WriteToggleActiveRomImage() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
