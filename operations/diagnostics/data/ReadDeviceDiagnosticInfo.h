// Reads a device's diagnostic data from the hardware and returns it as one
// tree of attribute composites under "ATTR_NAME_DIAGNOSTIC_DATA": the
// device node (its type and its unique-id association), then one STRUCTURE
// node per structure the visit reads, holding the structure's decoded
// MEMBER and MEMBER_STRUCTURE nodes, or the ERROR nodes of the command
// that failed to read it. A visit never fails as a whole.
//
// The first construction in a process registers the twelve type proxies
// that decoding formats members with; they stay for the life of the
// process.
#pragma once

#include "common/text/CompoundList.h"
#include "common/containers/SharedPtr.h"
#include "common/records/StructureLayout.h"
#include "core/attributes/AttributeComposite.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/Array.h"
#include "schema/controllers/ArrayController.h"
#include "schema/enclosures/DriveCage.h"
#include "schema/enclosures/Expander.h"
#include "schema/controllers/ExternalArrayController.h"
#include "schema/controllers/HostBusAdapter.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/drives/NonBrisnelPhysicalDrive.h"
#include "schema/drives/PhysicalDrive.h"
#include "schema/enclosures/SEP.h"
#include "schema/enclosures/StorageEnclosure.h"
#include "schema/drives/TapeDrive.h"
#include "transport/commands/CommandTransports.h"
#include "transport/commands/SCSIStatus.h"

#include <string>

namespace Operations {

class ReadDeviceDiagnosticInfo : public Schema::VisitorArray,
                                 public Schema::VisitorArrayController,
                                 public Schema::VisitorExternalArrayController,
                                 public Schema::VisitorDriveCage,
                                 public Schema::VisitorExpander,
                                 public Schema::VisitorHostBusAdapter,
                                 public Schema::VisitorLogicalDrive,
                                 public Schema::VisitorPhysicalDrive,
                                 public Schema::VisitorNonBrisnelPhysicalDrive,
                                 public Schema::VisitorSEP,
                                 public Schema::VisitorStorageEnclosure,
                                 public Schema::VisitorTapeDrive,
                                 public Core::DeviceOperation,
                                 public Core::AttributeCompositePublisher {
public:
    using Core::DeviceOperation::visit;
    using CompositePtr = Common::shared_ptr<Core::AttributeComposite>;

    ReadDeviceDiagnosticInfo();
    ~ReadDeviceDiagnosticInfo() override = default;

    // An array has no structures of its own: its device node alone.
    Core::OperationReturn visit(Schema::Array& array) override;
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Schema::ExternalArrayController& controller) override;
    Core::OperationReturn visit(Schema::DriveCage& cage) override;
    Core::OperationReturn visit(Schema::Expander& expander) override;
    Core::OperationReturn visit(Schema::HostBusAdapter& adapter) override;
    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    Core::OperationReturn visit(Schema::NonBrisnelPhysicalDrive& drive) override;
    Core::OperationReturn visit(Schema::SEP& sep) override;
    Core::OperationReturn visit(Schema::StorageEnclosure& enclosure) override;
    Core::OperationReturn visit(Schema::TapeDrive& drive) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_READ; }

    // Decodes the `length` bytes at `buffer` as the registered structure of
    // that name into `parent`: sets its "ATTR_NAME_SIZE" to the declared
    // size and appends one MEMBER node per member that is not reserved (a
    // MEMBER_STRUCTURE node with one decoded instance per element for a
    // nested structure). A member that does not lie wholly inside the
    // buffer keeps its node without a value.
    static void ProcessStructure(char const* structureName, unsigned char* buffer, unsigned long length,
                                 CompositePtr parent);
    // The first child of `parent` that decodes `member` (its
    // "ATTR_NAME_NAME" is the member's name), or an empty pointer, with a
    // debug log line, when `parent` has none: what a decoder adds to a
    // member the tree lacks goes nowhere. The member is a constant of its
    // layout's table (RegisteredStructures.h), so its name is checked when
    // the code is compiled.
    static CompositePtr findComposite(CompositePtr parent, const StructureLayout::Member& member);

    // Records a failed command in place of the structure it should have
    // read: a STRUCTURE node named `structureName` (with `variation` when
    // not null), appended to `parent`, holding the ERROR nodes of the
    // record's status fields.
    template <class Record>
    static void CommandError(Record& record, char const* structureName, CompositePtr parent, char const* variation)
    {
        commandError(static_cast<const SCSIStatus&>(record), structureName, parent, variation);
    }

    // Controller sections read with one BMIC command each, following the
    // sense-decoder flow (SenseDecoding.h): the subsystem parameters
    // ("SUBSYSTEM_PARAMETERS", with the adapter's firmware and option ROM
    // revisions as meta-values) and the monitoring-and-performance status
    // ("MNP_STATUS").
    static void GetSenseSubsystemInformation(BMICDevice& device, CompositePtr parent);
    static void GetSenseMNPStatus(BMICDevice& device, CompositePtr parent);
    // The controller's cache configuration status ("CACHE_CONFIG_STATUS"),
    // with the array accelerator state of each logical drive below the
    // controller that `device` is; its parameters ("CONTROLLER_PARAMETERS"),
    // whose texts follow the configured logical-drive count of its identify
    // reply and `controller`'s rapid-rebuild support; its maintenance flags
    // ("MAINTENANCE_OPERATION"); its expansion ability
    // ("SENSE_EXPANSION_ABILITY", the logical drives reported being those
    // whose numbers `logicalDrives` lists); its erase progress
    // ("ERASE_STATE").
    static void GetSenseControllerCacheConfigStatus(BMICDevice& device, CompositePtr parent);
    static void GetSenseControllerParameters(Core::Device& controller, BMICDevice& device, CompositePtr parent);
    static void GetSenseMaintenance(BMICDevice& device, CompositePtr parent);
    static void GetSenseExpansionAbility(BMICDevice& device, CompositePtr parent,
                                         Common::CompoundList& logicalDrives);
    static void GetSenseEraseProgress(BMICDevice& device, CompositePtr parent);
    // The controller's surface analysis state ("SURFACE_STATUS"), its
    // per-drive arrays tied to the logical and physical drives below it,
    // and its power modes ("GET_POWER_MODE").
    static void GetSenseSurfaceStatus(BMICDevice& device, CompositePtr parent);
    static void GetPowerModeData(BMICDevice& device, CompositePtr parent);
    // The identify reply of the device the controller behind `device`
    // knows by `deviceIndex` ("PHYSICAL_DRIVE_STATUS"), with its stamp,
    // failure reason, flags, interface, speed and per-PHY entries.
    static void GetIdentifyPhysicalDrive(BMICDevice& device, CompositePtr parent, unsigned short const& deviceIndex);
    // The bus parameters of the drive-cage location at `target` and `bus`
    // ("SENSE_BUS_PARAMETERS"), with the connection flags (read as the
    // controller's SAS support says), the SEP and expander devices, the
    // failure maps, the zoned bays, the fan and power-supply modules and,
    // on controllers of more than 128 physical units, the extended drive
    // maps.
    static void GetSenseBusParameters(BMICDevice& device, CompositePtr parent, unsigned char const& target,
                                      unsigned char const& bus);

    // The SCSI pages a device answers, each read with one command and added
    // to `parent` as one STRUCTURE node (or the command's error node): the
    // unit serial number ("VPD_PAGE_80"), the identification descriptors
    // ("VPD_PAGE_83"), every current mode page ("MODE_SENSE_10").
    static void GetVPDPage80(SCSIDevice& device, CompositePtr parent);
    static void GetVPDPage83(SCSIDevice& device, CompositePtr parent);
    static void GetModeSense(SCSIDevice& device, CompositePtr parent);
    // An enclosure's subcomponent firmware versions ("SUBCOMPONENT_VERSIONS"),
    // from the enclosure processor's manufacturing buffer, or from its
    // configuration and element descriptor pages.
    static void GetEnclosureSubcomponentVersions(SCSIDevice& device, CompositePtr parent);
    static void GetEnclosureSubcomponentVersions2(SCSIDevice& device, CompositePtr parent);
    // Sections copied from attributes the device already carries, without a
    // command: a solid-state drive's wear gauge ("WENDLE_WEAR_GAUGE") and an
    // array controller's total board power ("TOTAL_BOARD_POWER").
    static void GetWendleWearGauge(Core::Device& drive, CompositePtr parent);
    static void GetTotalBoardPowerData(Core::Device& controller, CompositePtr parent);

protected:
    // The visit frame: the result, with the device node of `type` published
    // in it as "ATTR_NAME_DIAGNOSTIC_DATA"; `node` receives the node.
    static Core::OperationReturn frame(Core::Device& device, char const* type, CompositePtr& node);

private:
    static void commandError(const SCSIStatus& status, char const* structureName, CompositePtr parent,
                             char const* variation);
};

} // namespace Operations
