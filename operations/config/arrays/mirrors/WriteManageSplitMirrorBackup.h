// Acts on a split-mirror set. On a primary: re-mirror the backup into the
// primary, roll the primary back to the backup (both with the join/split
// command, BMIC 5Eh, once per pair of logical drives), or activate the
// backup as an ordinary array; on an orphaned backup only its activation.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/Array.h"
#include "schema/drivemaps/DriveMap.h"

#include <string>

namespace Operations {

class WriteManageSplitMirrorBackup : public Schema::VisitorArray,
                                     public Core::DeviceOperation,
                                     public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteManageSplitMirrorBackup() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_SPLIT_MIRROR_ACTION": missing, or an action the array's
    // situation does not allow, is refused before anything is sent.
    Core::OperationReturn visit(Schema::Array& array) override;
    // The actions the array allows, re-mirror the default on a primary,
    // activation on an orphaned backup; no action without a partner.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // The backup of a primary: the first other array of the controller of
    // the same interface whose logical drives, paired in data-offset
    // order, are all OK backups that are split-mirror siblings of the
    // array's. Empty when there is none.
    static Common::shared_ptr<Core::Device> GetSyncableArray(Common::shared_ptr<Core::Device> array);
    // Sets the number of every logical drive below `device` in `map`.
    static void SetLogicalDrives(Common::shared_ptr<Core::Device> device, LogicalDriveMap& map);
};

} // namespace Operations
