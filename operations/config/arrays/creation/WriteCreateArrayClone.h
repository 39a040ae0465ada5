// Repeats the layout of an existing array of a controller on unassigned
// drives of the same controller: a new array is made of the drives the
// caller names (as many as the source array has data drives) through the
// controller's array creation, then one logical drive is made on it for
// each logical drive of the source, with the same RAID level, size, stripe
// size, sectors per track and array-accelerator setting, through the new
// array's logical-drive creation. No data is copied.
//
// Before anything is created the source array must be one of the
// controller's and every drive named must be one its capability offers for
// that array, exactly as many as the source has data drives. A
// logical-drive creation that fails ends the cloning: what was made before
// it stays.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"
#include "transport/bmic/BMICDevice.h"

#include <string>

namespace Operations {

class WriteCreateArrayClone : public Schema::VisitorArrayController,
                              public Core::DeviceOperation,
                              public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteCreateArrayClone() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~WriteCreateArrayClone() override = default;

    // "ATTR_NAME_ARRAY_ID": the source array's unique id (the last one set
    // counts); one "ATTR_NAME_PHYSICAL_DRIVE_ID" per target drive.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The arrays that have an unassigned drive of their interface; under
    // each cloneable one the drives that can take its place, exactly its
    // data-drive count to be picked. Empty when no array is cloneable.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> controller) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // Whether at least one array of the controller has enough eligible
    // target drives.
    bool hasCloneableArray(Common::shared_ptr<Core::Device> controller);
    // Re-reads the controller and creates on the array numbered
    // `newArrayNumber` a copy of each logical drive of the array whose
    // unique id is `sourceArrayId`, while `result` stays a success.
    void cloneLogicalVolumes(Common::shared_ptr<Core::Device> controller, const std::string& newArrayNumber,
                             const std::string& sourceArrayId, Core::OperationReturn& result);

    // The unassigned physical drives below `controller` of the array's
    // interface, in search order, that can stand in for its drives: of a
    // usable status (a predictive failure only while the controller does
    // not rebuild predictively onto spares) and of a usable size that fits
    // the array's logical drives and its smallest spare.
    static Core::DeviceList eligibleTargets(const Common::shared_ptr<Core::Device>& controller,
                                            const Common::shared_ptr<Core::Device>& array);
    // The set bits of the array's data-drive map; 0 for a device that is
    // not an array.
    static unsigned dataDriveCount(const Core::Device& array);

protected:
    Core::OperationReturn visit(Core::Device& controller, const BMICDevice& transport);
};

} // namespace Operations
