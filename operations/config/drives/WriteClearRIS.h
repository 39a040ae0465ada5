// Clears the reserved information sectors of physical drives that the
// controller reports masked from the host bus adapter while still carrying
// them, with one per-drive Clear Controller Configuration request (action
// 2) each: on a controller for every such drive below it, on a drive for
// that drive.
#pragma once

#include "common/containers/List.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"
#include "schema/drives/PhysicalDrive.h"

#include <string>

namespace Operations {

class WriteClearRIS : public Schema::VisitorArrayController,
                      public Schema::VisitorPhysicalDrive,
                      public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    WriteClearRIS() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Stops at the first failed request; drives cleared before stay cleared.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // Sends the request for the drive whatever its published state.
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

// Every physical drive at or below `start`, in tree order.
Common::list<Common::shared_ptr<Core::Device>> physicalDriveFinder(Common::shared_ptr<Core::Device> start);
