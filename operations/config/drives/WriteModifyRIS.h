// Changes the monitoring-and-performance statistics the controller keeps
// for a physical drive in the drive's reserved information sectors: resets
// them, erases their data, or sets or clears the drive's predictive-failure
// count in both statistics sets (since the factory, since the last reset).
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/drives/PhysicalDrive.h"

#include <cstdint>
#include <string>

namespace Operations {

class WriteModifyRIS : public Schema::VisitorPhysicalDrive,
                       public Core::DeviceOperation,
                       public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteModifyRIS() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Runs the action "ATTR_NAME_MODIFY_RIS_OPTIONS" names; without it, or
    // with another value, nothing is sent.
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    // The four actions, clearing the predictive failure the default.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    // Offered on every physical drive.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    uint16_t GetDriveIndex(Schema::PhysicalDrive& drive) const;
    void OperationResetMNP(Schema::PhysicalDrive& drive, Core::OperationReturn& result) const;
    void OperationEraseMNP(Schema::PhysicalDrive& drive, Core::OperationReturn& result) const;
    // Set 0, then set 1 while the result is still successful: read the
    // record (twice, the second read deciding), write it back with the
    // count 0 (clear) or 1, then read once more with the write's
    // sub-command, whatever the write gave.
    void OperationModifySmartTrip(Schema::PhysicalDrive& drive, Core::OperationReturn& result, bool clear) const;
};

} // namespace Operations
