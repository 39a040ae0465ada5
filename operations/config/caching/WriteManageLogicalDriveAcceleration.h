// Switches all logical drives of an SSD array together between the
// controller cache and the I/O bypass path (never on an array with
// SSD-cached logical drives: the filter refuses it). Going to the bypass
// path switches the controller cache off for the array's drives and sets
// the I/O-bypass flag (bit 3 of byte 26) in each drive's configuration;
// coming back clears the flag and switches the cache on or off as asked.
#pragma once

#include "common/containers/List.h"
#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/Array.h"

#include <string>

namespace Operations {

class WriteManageLogicalDriveAcceleration : public Schema::VisitorArray,
                                            public Core::DeviceOperation,
                                            public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteManageLogicalDriveAcceleration() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~WriteManageLogicalDriveAcceleration() override = default;

    // "ATTR_NAME_ACCELERATION_MODE" (absent: the other mode) and, going
    // back to the cache, "ATTR_NAME_ARRAY_ACCELERATOR".
    Core::OperationReturn visit(Schema::Array& array) override;
    // The mode the array is not in; coming back from the bypass path, also
    // whether the cache is switched on (unless the controller has no board).
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> array) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // Switches the controller cache on (`enable`) or off for the listed
    // logical drives; every other drive of the controller keeps what its
    // "ATTR_NAME_ARRAY_ACCELERATOR" shows. One sense and one set of the
    // cache configuration status; a number outside the controller's map is
    // ignored. A failed command, or a map whose place lies outside the
    // status, is the result, and then nothing is written.
    static Core::OperationReturn UpdateControllerCacheState(Common::shared_ptr<Core::Device> controller, bool enable,
                                                           const Common::list<unsigned short>& logicalDrives);
};

} // namespace Operations
