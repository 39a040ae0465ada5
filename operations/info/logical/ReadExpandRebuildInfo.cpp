#include "operations/info/logical/ReadExpandRebuildInfo.h"

#include "common/text/Conversion.h"
#include "operations/info/logical/LogicalDriveProgress.h"
#include "operations/discovery/module/AttributeWriting.h"
#include "operations/info/ReplyBytes.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "core/attributes/AttributeNumber.h"

namespace Operations {

namespace {

using Core::numberOf;

using namespace AttributeWriting;
namespace Progress = LogicalDriveProgress;

class ReadExpandRebuildInfoFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        const bool ready = device && device->hasAttribute("ATTR_NAME_STATUS") &&
                           device->hasAttribute("ATTR_NAME_BLOCKS_PER_DRIVE") &&
                           device->hasAttribute("ATTR_NAME_USEABLE_BLOCKS") &&
                           (device->hasAttribute("ATTR_NAME_BLOCKS_LEFT_TO_EXPAND") ||
                            device->hasAttribute("ATTR_NAME_BLOCKS_LEFT_TO_REBUILD"));
        if (!ready)
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
        return result;
    }
};

constexpr const char* ProgressAttributes[] = {
    "ATTR_NAME_BLOCKS_LEFT_TO_EXPAND",    "ATTR_NAME_BLOCKS_LEFT_TO_REBUILD",
    "ATTR_NAME_EXPAND_PERCENT_COMPLETE",  "ATTR_NAME_REBUILD_PERCENT_COMPLETE",
    "ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE",
};

void publishInto(Core::OperationReturn& result, const char* name, const Core::AttributeValue& value)
{
    Core::AttributePublisher::Publish(result, Core::Attribute(name, value), false);
}

// Publishes on the drive, then into the return.
void both(Core::Device& drive, Core::OperationReturn& result, const char* name, const Core::AttributeValue& value)
{
    publish(drive, name, value);
    publishInto(result, name, value);
}

} // namespace

Common::shared_ptr<Core::Filter> ReadExpandRebuildInfo::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new ReadExpandRebuildInfoFilter());
}

Core::OperationReturn ReadExpandRebuildInfo::visit(Schema::LogicalDrive& drive)
{
    for (const char* name : ProgressAttributes)
        remove(drive, name);
    Core::OperationReturn result;
    SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> sense(drive.logicalDriveNumber());
    sense.PassThrough(true);
    if (!DeviceCommandReturn::executeCommand(sense, static_cast<BMICDevice&>(drive), result))
        return result;
    // The same status rules as the logical-drive read, the controller's
    // lack of SSD caching support included.
    const std::string base = Schema::LogicalDrive::volumeStatus(sense.payload);
    publish(drive, "ATTR_NAME_STATUS", Progress::statusOf(drive, sense.payload));

    const Common::WireBytes answer = replyBytes(sense.payload);
    const unsigned long long left = Progress::blocksLeft(answer);
    const Core::AttributeValue leftValue(std::to_string(left));
    double percent = 0;
    if (base == "ATTR_VALUE_STATUS_RECOVERING") {
        if (!Progress::percentDone(numberOf(drive, "ATTR_NAME_BLOCKS_PER_DRIVE"), left, percent))
            return result;
        const unsigned long long replacing =
            Progress::replacementDrives(answer, drive.maxPhysicalUnits()).count();
        const auto drives = Conversion::toNumber<unsigned short>(drive.getValueFor("ATTR_NAME_DRIVES_FOR_FAULT_TOLERANCE"));
        double tolerance = 0;
        if (Progress::faultTolerancePercent(percent, drives, replacing, tolerance))
            both(drive, result, "ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE", Core::AttributeValue(tolerance));
        publish(drive, "ATTR_NAME_REBUILD_PERCENT_COMPLETE", Core::AttributeValue(percent));
        publish(drive, "ATTR_NAME_BLOCKS_LEFT_TO_REBUILD", leftValue);
        publishInto(result, "ATTR_NAME_REBUILD_PERCENT_COMPLETE", Core::AttributeValue(percent));
        publishInto(result, "ATTR_NAME_BLOCKS_LEFT_TO_REBUILD", leftValue);
    } else if (base == "ATTR_VALUE_STATUS_READY_FOR_RECOVERY") {
        both(drive, result, "ATTR_NAME_REBUILD_PERCENT_COMPLETE", Core::AttributeValue(0.0));
    } else if (base == "ATTR_VALUE_STATUS_EXPANDING" || base == "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING" ||
               base == "ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION") {
        if (!Progress::percentDone(numberOf(drive, "ATTR_NAME_USEABLE_BLOCKS"), left, percent))
            return result;
        publish(drive, "ATTR_NAME_EXPAND_PERCENT_COMPLETE", Core::AttributeValue(percent));
        publish(drive, "ATTR_NAME_BLOCKS_LEFT_TO_EXPAND", leftValue);
        publishInto(result, "ATTR_NAME_EXPAND_PERCENT_COMPLETE", Core::AttributeValue(percent));
        publishInto(result, "ATTR_NAME_BLOCKS_LEFT_TO_EXPAND", leftValue);
    } else if (base == "ATTR_VALUE_STATUS_QUEUED_FOR_EXPANSION") {
        both(drive, result, "ATTR_NAME_EXPAND_PERCENT_COMPLETE", Core::AttributeValue(0.0));
    }
    return result;
}

} // namespace Operations
