#include "operations/info/logical/ReadLogicalDriveInfo.h"

#include "core/operations/OperationContext.h"
#include "operations/discovery/senses/KeptControllerSense.h"
#include "operations/discovery/module/AttributeWriting.h"
#include "operations/info/ReplyBytes.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/records/bmic/physical/EraseStateLayout.h"
#include "transport/records/bmic/SmallUnitCounts.h"

namespace Operations {

namespace {

using Common::WireBytes;
using namespace AttributeWriting;

// Removed at the start of every top-down visit.
constexpr const char* RemovedFirst[] = {
    "ATTR_NAME_STATE",        "ATTR_NAME_ERASE_STATUS",     "ATTR_NAME_ERASE_PATTERN",
    "ATTR_NAME_ERASE_PERCENT_COMPLETE", "ATTR_NAME_BACKUP_TIMESTAMP", "ATTR_NAME_BOOT_TARGET",
};

// ERASE_STATE: the byte offset of the per-logical-drive table of 16-bit
// entries (one per supported logical unit).
constexpr std::size_t OffsetToLogicalDriveEraseState = StructureLayouts::EraseStateLayout::at("wOffsetToLogicalDriveEraseState");
using StructureLayouts::SmallLogicalUnits;

constexpr const char* EraseStatusTexts[8] = {
    "ATTR_VALUE_ERASE_STATUS_ERASING",  "ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE",
    "ATTR_VALUE_ERASE_STATUS_ERASING",  "ATTR_VALUE_ERASE_STATUS_COMPLETED",
    "ATTR_VALUE_ERASE_STATUS_FAILED",   "ATTR_VALUE_ERASE_STATUS_ABORTED",
    "ATTR_VALUE_ERASE_STATUS_ERASING",  "ATTR_VALUE_ERASE_STATUS_ERASING",
};
constexpr const char* ErasePatternTexts[8] = {
    "ATTR_VALUE_ERASE_PATTERN_1",           "ATTR_VALUE_ERASE_PATTERN_2",
    "ATTR_VALUE_ERASE_PATTERN_3",           "ATTR_VALUE_ERASE_PATTERN_4",
    "ATTR_VALUE_ERASE_RESTRICTED_SANITIZE", "ATTR_VALUE_ERASE_UNRESTRICTED_SANITIZE",
    "ATTR_VALUE_ERASE_UNMAP",               "ATTR_VALUE_ERASE_PATTERN_2",
};

} // namespace

Core::OperationReturn ReadLogicalDriveInfo::visit(Schema::LogicalDrive& drive)
{
    Core::OperationReturn result;
    BMICDevice& transport = drive;
    const Common::shared_ptr<Core::OperationContext> context = getOperationContext();
    // The discovery and the top-down read of this run sensed the drive
    // already.
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(drive.getDevicePtr());
    const EnumerationSenses senses(*this, controller.get());
    if (context && context->isBottomUpReenumerateContext()) {
        publishLogicalDriveType(drive, senses);
    } else {
        for (const char* name : RemovedFirst)
            remove(drive, name);
        const uint16_t number = drive.logicalDriveNumber();
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> configSense(number);
        if (senses.execute<SenseLogicalDriveConfigurationTrait>(configSense, transport, number, result)) {
            publishGeneralInfo(drive, configSense.payload);
            publishSizeInfo(drive, configSense.payload);
            publishAcceleratorInfo(drive, configSense.payload, senses);
            publishStripeInfo(drive, configSense.payload);
        }
        SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> statusSense(number);
        if (senses.execute<SenseLogicalDriveStatusTrait>(statusSense, transport, number, result)) {
            publishStatusInfo(drive, statusSense.payload);
            publishSpareInfo(drive, statusSense.payload);
        }
        if (result && drive.hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS")) {
            SenseControllerCommand<SenseDriveEraseProgressTrait> eraseSense;
            if (eraseSense(transport))
                publishEraseState(drive, replyBytes(eraseSense.payload));
        }
        if (result) {
            SenseControllerCommand<SenseSurfaceStatusTrait> surfaceSense;
            if (senseOncePerRun<SenseSurfaceStatusTrait>(senses, surfaceSense, transport))
                publishSurfaceInfo(drive, surfaceSense.payload);
        }
    }
    if (result)
        publishBootTarget(drive, controller.get());
    return result;
}

void ReadLogicalDriveInfo::publishEraseState(Schema::LogicalDrive& drive, const Common::WireBytes& eraseState)
{
    // Only controllers of more than 32 logical units place the table; an
    // entry is read only from inside the answer.
    const unsigned units = drive.maxLogicalUnits();
    const unsigned number = drive.logicalDriveNumber();
    if (units <= SmallLogicalUnits || number >= units)
        return;
    const std::size_t table = eraseState.le32(OffsetToLogicalDriveEraseState);
    const std::size_t at = table + 2 * static_cast<std::size_t>(number);
    if (table == 0 || at < table || !eraseState.has(at, 2))
        return;
    const unsigned entry = eraseState.le16(at);
    const unsigned status = entry & 0x07;
    publish(drive, "ATTR_NAME_ERASE_STATUS", EraseStatusTexts[status]);
    if (status != 1 && status != 2)
        return;
    publish(drive, "ATTR_NAME_ERASE_PATTERN", ErasePatternTexts[(entry >> 5) & 0x07]);
    publish(drive, "ATTR_NAME_ERASE_PERCENT_COMPLETE", std::to_string((entry >> 8) & 0x7F));
}

void ReadLogicalDriveInfo::publishBootTarget(Schema::LogicalDrive& drive, const Core::Device* controller)
{
    if (!controller || !controller->hasAttribute("ATTR_NAME_BOOT_VOLUME_PRIMARY"))
        return;
    // A drive without an identifier is nobody's boot volume, even beside
    // a controller without a secondary boot volume.
    const std::string id = drive.getValueFor("ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER");
    if (id.empty())
        return;
    if (id == controller->getValueFor("ATTR_NAME_BOOT_VOLUME_PRIMARY") ||
        id == controller->getValueFor("ATTR_NAME_BOOT_VOLUME_SECONDARY"))
        publish(drive, "ATTR_NAME_BOOT_TARGET", "ATTR_VALUE_BOOT_TARGET_TRUE");
}

} // namespace Operations
