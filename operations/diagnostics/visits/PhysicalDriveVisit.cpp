// The diagnostic data of a physical drive behind an array controller: its
// identify section, its wear gauge when it is a solid-state drive, its
// monitoring statistics since the factory and since the last reset, its
// serial SCSI error log, and outside the VORN TALONIX firmware family its
// mode pages and identification pages.
//
// A statistics or error-log read that the controller answers with CHECK
// CONDITION, ILLEGAL REQUEST, "medium not present" (ASC 3Ah, ASCQ 0) still
// carries the data the controller last cached: it is decoded and marked
// with the section's "_CACHED" variation.
#include "operations/diagnostics/module/DiagnosticDataVocabulary.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/decoders/sensing/SenseDecoding.h"
#include "operations/diagnostics/decoders/sensing/SenseEnrichment.h"
#include "common/records/ScsiStatusAndSenseKeys.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/drives/PhysicalDriveVocabulary.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/bmic/BmicSenseRecords.h"

namespace Operations {

namespace {

namespace Dc = Interface::DiagnosticMod::AttributeComposite;
namespace Ctl = Interface::StorageMod::ArrayController;
namespace Pd = Interface::StorageMod::PhysicalDrive;
using CompositePtr = ReadDeviceDiagnosticInfo::CompositePtr;
using ErrorLogCommand = SensePhysicalDriveCommand<GetSerialSCSIPhysicalDriveErrorLogTrait, false>;

constexpr auto& MnpStatistics = RegisteredStructures::registered("SENSE_MNP_STATISTICS");
constexpr auto& ErrorLog =
    RegisteredStructures::registered("SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG");

bool endedWithCachedData(const SCSIStatus& status)
{
    return status.bScsiStatus() == StructureLayouts::ScsiStatus::CheckCondition &&
           status.bSenseKey() == StructureLayouts::SenseKey::IllegalRequest && status.bASC() == 0x3A &&
           status.bASCQ() == 0;
}

// One statistics set: a failure leaves its error node marked `variation`;
// the data is decoded when the read succeeded (marked `variation`) or
// ended with the cached data (marked `cached`).
void addMnpStatistics(Schema::PhysicalDrive& drive, const CompositePtr& node, uint8_t set, const char* variation,
                      const char* cached)
{
    SenseMNPStatistics command(drive.physicalDriveNumber(), set);
    const bool sent = command(drive);
    if (!sent) {
        ReadDeviceDiagnosticInfo::CommandError(command, MnpStatistics.name, node, variation);
        if (!endedWithCachedData(command))
            return;
    }
    const CompositePtr structure =
        SenseDecoding::decodeInto(MnpStatistics, command.payload.bytes(), command.payload.size(), node);
    SenseEnrichment::setEntry(structure, Dc::ATTR_NAME_VARIATION, Core::AttributeValue(sent ? variation : cached));
}

// The error log: decoded when read or cached (then marked), else its
// error node.
void addErrorLog(Schema::PhysicalDrive& drive, const CompositePtr& node)
{
    ErrorLogCommand command(drive.physicalDriveNumber());
    const bool sent = command(drive);
    if (!sent && !endedWithCachedData(command)) {
        ReadDeviceDiagnosticInfo::CommandError(command, ErrorLog.name, node, nullptr);
        return;
    }
    const CompositePtr structure =
        SenseDecoding::decodeInto(ErrorLog, command.payload.bytes(), command.payload.size(), node);
    if (!sent)
        SenseEnrichment::setEntry(structure, Dc::ATTR_NAME_VARIATION,
                                  Core::AttributeValue(Dc::ATTR_VALUE_VARIATION_SERIAL_SCSI_DRIVE_LOG_CACHED));
}

// A drive whose parent has no storage system reads as outside the family.
bool inVornTalonixFamily(const Common::shared_ptr<Core::Device>& storageSystem)
{
    return storageSystem &&
           storageSystem->hasAttributeAndIs(Ctl::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                            Ctl::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VORN_TALONIX);
}

} // namespace

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::PhysicalDrive& drive)
{
    CompositePtr node;
    Core::OperationReturn result = frame(drive, Pd::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, node);
    const Common::shared_ptr<Core::Device> parent = drive.pParent();
    const Common::shared_ptr<Core::Device> storageSystem =
        parent ? storageSystemFinder(parent) : Common::shared_ptr<Core::Device>();
    const unsigned short number = drive.physicalDriveNumber();

    GetIdentifyPhysicalDrive(drive, node, number);
    if (drive.hasAttributeAndIs(Pd::ATTR_NAME_INTERFACE, Pd::ATTR_VALUE_INTERFACE_SAS_SSD) ||
        drive.hasAttributeAndIs(Pd::ATTR_NAME_INTERFACE, Pd::ATTR_VALUE_INTERFACE_SATA_SSD))
        GetWendleWearGauge(drive, node);
    addMnpStatistics(drive, node, SenseMNPStatistics::SinceFactory, Dc::ATTR_VALUE_VARIATION_MNP_SINCE_FACTORY,
                     Dc::ATTR_VALUE_VARIATION_MNP_SINCE_FACTORY_CACHED);
    addMnpStatistics(drive, node, SenseMNPStatistics::SinceReset, Dc::ATTR_VALUE_VARIATION_MNP_SINCE_RESET,
                     Dc::ATTR_VALUE_VARIATION_MNP_SINCE_RESET_CACHED);
    addErrorLog(drive, node);
    if (!inVornTalonixFamily(storageSystem)) {
        GetModeSense(drive, node);
        GetVPDPage80(drive, node);
        GetVPDPage83(drive, node);
    }
    return result;
}

} // namespace Operations
