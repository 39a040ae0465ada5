// Changes an array's data drives in one of five ways, chosen by
// "ATTR_NAME_TRANSFORMATION_TYPE": adds drives (to every parity group, or
// as whole new parity groups), takes drives out (the drives named are the
// ones that stay), moves the array onto an equal number of drives, replaces
// it by a new array on drives of another interface onto which every logical
// drive moves, or mirrors its RAID 0 logical drives onto as many drives
// again. The change is planned on the array's plan and saved to the
// controller; the controller then transforms the logical drives.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/FilterReturn.h"
#include "schema/logical/Array.h"

namespace Operations {

class WriteManageDataDrives : public Schema::VisitorArray,
                              public Core::DeviceOperation,
                              public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteManageDataDrives() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_TRANSFORMATION_TYPE" and one absolute "ATTR_NAME_UNIQUE_ID"
    // per drive; other arguments are ignored.
    Core::OperationReturn visit(Schema::Array& array) override;
    // The transformation types possible on the array now, each with the
    // drives it may use and how many; no type class when none is.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // What every change of the array's data drives asks first: a saved
    // data array without caching on a working controller whose
    // cache can carry a transformation, an array status of OK (or a spare
    // too small) and no failed, locked or too widely striped logical drive.
    static Core::FilterReturn arrayChecks(Common::shared_ptr<Core::Device> array);
};

} // namespace Operations
