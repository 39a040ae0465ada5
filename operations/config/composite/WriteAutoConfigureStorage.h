// Configures all of a controller's storage in one call: first its
// unassigned drives become arrays (the unassigned-drive configuration),
// then every array's free space is filled with logical drives (the
// unused-space configuration, array by array in tree order), the
// controller re-read after each. One RAID level serves both steps; when
// unassigned drives are still left after the first, the second takes the
// logical-drive creation's default level instead.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteAutoConfigureStorage : public Schema::VisitorArrayController,
                                  public Core::DeviceOperation,
                                  public Core::CapabilityPublisher {
public:
    WriteAutoConfigureStorage() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_RAID" for both steps; "ATTR_NAME_ASSIGN_SPARE" for the
    // first ("ATTR_VALUE_ASSIGN_SPARE_FALSE" when absent).
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Core::Device& controller) override;
    // The unassigned-drive configuration's capability when the controller
    // offers it, else the unused-space capability of the first array with
    // data drives that offers that, else empty.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
