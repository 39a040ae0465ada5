// Takes data drives out of an array: every parity group loses drives, or
// (RAID 50 and 60) whole parity groups go. The array's plan lays the
// logical drives out on the remaining drives and writes each changed
// configuration; the controller then transforms them.
//
// Beside it, the arithmetic of a smaller drive count that other array
// transformations share.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/Array.h"

namespace Operations {

// The fewest data drives the logical drive's level allows, with the array
// at `current` drives; 65535 for a level the arithmetic does not know.
unsigned short minimumDriveCount(Common::shared_ptr<Core::Device> logicalDrive, unsigned short& current,
                                 bool& parityGroupMode);
// The step in which the logical drive lets the data-drive count change.
unsigned short moduloDriveCount(Common::shared_ptr<Core::Device> logicalDrive, unsigned short& current,
                                bool& parityGroupMode);
// The raw blocks, summed over all drives, the array's logical drives take
// on `count` data drives. `count` must be at least every logical drive's
// minimum.
unsigned long long totalBlocksForDriveCount(Common::shared_ptr<Core::Device> array, unsigned short current,
                                            unsigned short count, bool& parityGroupMode);
// Whether every spare of the array is at least as large as the smallest
// data drive that stays (drives of `leaving` go).
bool isSpareDriveSizeOK(const Schema::Array& array, Common::shared_ptr<Core::Device> controller,
                        const PhysicalDriveMap& leaving);

class WriteShrinkArray : public Schema::VisitorArray,
                         public Core::DeviceOperation,
                         public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteShrinkArray() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_SHRINK_TYPE" and one "ATTR_NAME_UNIQUE_ID" per drive to
    // take out.
    Core::OperationReturn visit(Schema::Array& array) override;
    // The shrink types, each with the array's data drives and how many may
    // go; a reason on the root when none is possible.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
