// Heals a degraded array in one step: its failed data drives leave it,
// unassigned drives named by the caller take their places, failed spares
// are dropped, and the array's plan is saved so that the controller
// rebuilds the logical drives onto the new drives.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/Array.h"

#include <string>

namespace Operations {

class WriteHealArray : public Schema::VisitorArray, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteHealArray() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // One "ATTR_NAME_UNIQUE_ID" per failed data drive.
    Core::OperationReturn visit(Schema::Array& array) override;
    // The acceptable unassigned drives, smallest first, exactly one per
    // failed data drive; a reason on the root when healing is impossible.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // The block just past the last logical drive on each member drive.
    static unsigned long long minimumDriveSize(Common::shared_ptr<Core::Device> array);
    // The smallest non-zero total of the array's spares; no limit without.
    static unsigned long long maximumDriveSize(Common::shared_ptr<Core::Device> array);
    static bool hasGoodStatus(const std::string& status);
    // The drive's usable blocks lie inside the array's window.
    static bool hasGoodSize(Common::shared_ptr<Core::Device> drive, Common::shared_ptr<Core::Device> array);
    // No logical drive of the array reports, as the controller senses it
    // now, a state that forbids a rebuild.
    static bool CheckVolumeStatusAcceptable(Schema::Array* array);
};

} // namespace Operations
