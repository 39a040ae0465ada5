// Takes named data drives out of an array: the array's plan keeps the
// other data drives (and the spares) and every logical drive is written
// again over them. At least one data drive must stay: a logical drive over
// no drive would be deleted by the controller.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/Array.h"

#include <string>

namespace Operations {

class WriteDeleteArrayDrive : public Schema::VisitorArray,
                              public Core::DeviceOperation,
                              public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteDeleteArrayDrive() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // One absolute "ATTR_NAME_UNIQUE_ID" per drive to take out.
    Core::OperationReturn visit(Schema::Array& array) override;
    // The array's data drives, those reporting no blocks preselected, of
    // which all but one may be chosen.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
