// Switches a controller's spare activation mode between legacy and
// predictive spare rebuild (bit 7 of the drive configuration flags of its
// parameter block) and keeps its RAID 0 logical drives in step: going
// predictive they receive their array's spares, going legacy those spares
// are taken away again.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteSetSpareMode : public Schema::VisitorArrayController,
                          public Core::DeviceOperation,
                          public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetSpareMode() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Nothing is sent when the controller's published mode is the one asked
    // for; otherwise the controller is moved to the mode asked for.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // Legacy (the default) and predictive, the published mode current.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // Senses the parameter block and, when its mode bit differs from
    // `predictive`, moves the controller to that mode: spares are taken off
    // the RAID 0 logical drives before the bit is cleared, and given to them
    // after it is set. A bit that already agrees sends nothing more.
    void FlipPredictiveSpareMode(Schema::ArrayController& controller, Core::OperationReturn& result, bool predictive);

    // For every array of the controller, writes the array's spare map
    // (`clear` false) or an empty one (`clear` true) into the configuration
    // of each of its RAID 0 logical drives whose status is not failed. A
    // logical drive whose extended maps lie outside its sensed configuration
    // is refused with a failure and nothing is sent for it; once `result`
    // holds a failure nothing further is sent.
    void AddOrClearSparesToRaid0Volumes(Schema::ArrayController& controller, Core::OperationReturn& result,
                                        bool clear);
};

} // namespace Operations
