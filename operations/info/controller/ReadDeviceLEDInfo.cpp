#include "operations/info/controller/ReadDeviceLEDInfo.h"

#include "core/attributes/AttributePublisher.h"
#include "core/operations/OperationReturn.h"
#include "operations/info/ReplyBytes.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/records/bmic/physical/MaintenanceOperationLayout.h"

#include <string>

namespace Operations {

namespace {

// The maintenance record: durations first, then one flag byte per physical
// drive number for controllers of up to 128 drives, and where the longer
// list of larger controllers starts.
namespace Maintenance = StructureLayouts::MaintenanceOperationLayout;
constexpr std::size_t DurationOffset = Maintenance::at("dwDuration");
constexpr std::size_t ElapsedOffset = Maintenance::at("dwElapsed");
constexpr std::size_t FlagsOffset = Maintenance::at("pbMaintenanceFlags");
constexpr std::size_t ExtendedFlagsOffsetField = Maintenance::at("wOffsetToExtendedMaintenanceFlags");
constexpr unsigned short SmallControllerDrives = 128;

void publishInto(Core::OperationReturn& result, const char* name, unsigned value)
{
    Core::AttributePublisher::Publish(result, Core::Attribute(name, std::to_string(value)), false);
}

// Flag bytes that are not 0 among `count` from `start`; the reader gives 0
// for bytes past the end of the answer.
unsigned identifyingDevices(const Common::WireBytes& answer, std::size_t start, std::size_t count)
{
    unsigned identifying = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (answer.u8(start + i) != 0)
            ++identifying;
    return identifying;
}

} // namespace

Core::OperationReturn ReadDeviceLEDInfo::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    SenseControllerCommand<SenseMaintenanceTrait> sense;
    sense.NoCache(true);
    sense.PassThrough(true);
    if (!DeviceCommandReturn::executeCommand(sense, controller, result))
        return result;

    const Common::WireBytes answer = replyBytes(sense.payload);
    const unsigned short drives = controller.maxPhysicalUnits();
    const std::size_t start = drives <= SmallControllerDrives ? FlagsOffset : answer.le16(ExtendedFlagsOffsetField);
    const unsigned duration = answer.le32(DurationOffset);
    publishInto(result, "ATTR_NAME_IDENTIFY_ORIGINAL_DURATION", duration);
    if (duration != 0)
        publishInto(result, "ATTR_NAME_IDENTIFY_ELAPSED_DURATION", answer.le32(ElapsedOffset));
    publishInto(result, "ATTR_NAME_NUM_DEVICES_IDENTIFYING", identifyingDevices(answer, start, drives));
    return result;
}

} // namespace Operations
