// Clears the whole configuration of an array controller: every logical
// drive and every array. The controller's defaults are restored first (the
// spare mode before them while predictive spare rebuild is on); then one
// Clear Controller Configuration request takes everything away where the
// controller supports it, after each healthy data drive's boot sector and
// partition table headers are invalidated, and otherwise the logical drives
// are deleted one by one with their caching partners. The controller's
// parameter block is written back last without boot volumes (and with
// predictive spare rebuild off where the controller has it).
//
// A logical drive in use stops the clearing before anything is changed,
// unless "ATTR_NAME_CLEAR_CONFIGURATION_FORCED" is present (its value is
// not read). The first failing step is the answer and ends the work;
// changes of the steps before it stay.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

class BMICDevice;

namespace Operations {

class WriteClearConfiguration : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    WriteClearConfiguration() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~WriteClearConfiguration() override = default;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    // Offered on a configured controller that is not in HBA mode.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // The clearing of `controller` through `transport`.
    Core::OperationReturn visit(Core::Device& controller, BMICDevice& transport);
};

} // namespace Operations
