// Deletes one logical drive of an array: checks again that the drive may
// go, takes it out of the controller's configuration (its caching pair,
// partition tables and boot entries handled by the drive's own deletion),
// lays the array's remaining logical drives out without the gap it leaves,
// releases the array's spares when no remaining drive can use them, and
// restores the controller's defaults once its last logical drive is gone.
// The deletion is recorded in the controller's configuration history: the
// recorded copy re-creates the drive with the same geometry and puts its
// partition tables back (Undo), and deletes it again (Redo).
//
// ResetDefaults performs the controller's parameter, advanced parameter,
// spare mode and array accelerator writes with the defaults their
// capabilities mark; creation calls it for a controller's first logical
// drive, deletion after its last.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "operations/config/module/ConfigCommand.h"
#include "schema/logical/LogicalDrive.h"

#include <cstdint>
#include <string>

namespace Operations {

class WriteDeleteLogicalDrive : public Schema::VisitorLogicalDrive,
                                public Core::DeviceOperation,
                                public Core::CapabilityPublisher,
                                public ConfigMod::Command {
public:
    using Core::DeviceOperation::visit;
    WriteDeleteLogicalDrive() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~WriteDeleteLogicalDrive() override = default;

    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    // No arguments are described.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    // Re-creates the deleted drive on its array with the recorded geometry
    // and visibility, then puts back the boot signature and the partition
    // table headers the deletion invalidated. False, with nothing changed,
    // when the controller or array is not found or the creation fails;
    // once the drive is re-created a failed restore is logged and noted,
    // not answered false.
    bool Undo() override;
    // Deletes the drive the last Undo re-created, without a new record.
    bool Redo() override;
    // "Undo Delete: " and the controller's unique identifier.
    std::string ToString() override;
    // What the last Undo left undone on the volume: a failed restore of
    // the partition tables.
    Notes notes() const override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // The parameter writes first (their result is the answer), then, when
    // `clearSpares` is set on a controller with predictive spare rebuild,
    // the spares of its RAID 0 drives cleared and the controller
    // re-enumerated; then the spare mode and the accelerator, whose
    // outcomes are not looked at. An operation the device does not offer
    // is skipped.
    static Core::OperationReturn ResetDefaults(Common::shared_ptr<Core::Device> device, bool clearSpares);

private:
    // The undo record of a deletion of `drive`, read before anything is
    // changed.
    void record(const Core::Device& storage, const Core::Device& array, Schema::LogicalDrive& drive);
    // The array's spares are released when every remaining logical drive
    // is RAID 0 (and predictive spare rebuild is off).
    static void releaseUselessSpares(Core::Device& arrayDevice, unsigned short deleted, bool predictive);

    std::string m_controllerId;
    uint32_t m_logicalDriveNumber = 0;
    std::string m_arrayId;
    std::string m_volumeVisible;
    std::string m_raidLevel;
    std::string m_stripeSize;
    std::string m_sectors;
    std::string m_useableBlocks;
    std::string m_arrayAccelerator;
    bool m_bHadMBR = false;
    // The partition table headers the deletion invalidates.
    Schema::LogicalDrive::SpoiledGPT m_gpt;
    Notes m_notes;
};

} // namespace Operations
