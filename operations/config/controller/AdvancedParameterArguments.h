// The arguments of the advanced controller-parameter write and the fields of
// the controller parameter block they change, as data: each argument with
// its listed values, the field and how a value is encoded there.
#pragma once

#include "core/attributes/AttributeSource.h"
#include "transport/records/bmic/controller/ControllerParametersLayout.h"
#include "transport/records/bmic/monitor/DelayBlockLayouts.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace AdvancedParameters {

// The controller parameter block's fields, from its layout.
namespace Field {
constexpr std::size_t ControllerConfigurationFlags = StructureLayouts::ControllerParametersLayout::field("bControllerConfigurationFlags").offset;
constexpr std::size_t QueueDepth = StructureLayouts::ControllerParametersLayout::field("wQueueDepth").offset;
constexpr std::size_t ElevatorState = StructureLayouts::ControllerParametersLayout::field("bElevatorState").offset;
constexpr std::size_t DriveConfigurationFlags = StructureLayouts::ControllerParametersLayout::field("bDriveConfigurationFlags").offset;
constexpr std::size_t ElevatorLatencySetting = StructureLayouts::ControllerParametersLayout::field("wElevatorLatencySetting").offset;
} // namespace Field

// The MNP delay block: the delay in minutes in its first word.
constexpr std::size_t MnpDelayBlockSize = StructureLayouts::MnpDelayLayout::RecordSize;
constexpr std::size_t MnpDelayField = StructureLayouts::MnpDelayLayout::field("wDelay").offset;
constexpr unsigned MaximumMnpDelay = 1440;

enum class Encoding {
    BitSetForFirst,   // the mask set for the first value, cleared for the second
    BitClearForFirst, // the mask cleared for the first value, set for the second
    ByteZeroForFirst, // the byte 0 for the first value, 1 for the second
    WordFromTable,    // the 16-bit word of the value's code
};

struct ValueCode {
    const char* value;
    uint16_t code;
};

struct Argument {
    const char* name;
    Encoding encoding;
    std::size_t offset;
    uint8_t mask;
    const ValueCode* values; // the listed values, in capability order
    std::size_t valueCount;
};

// Arguments 1 to 8, in the order the write applies them.
const Argument* blockArguments();
std::size_t blockArgumentCount();
// The latency setting, applied only on controllers with the flexible
// latency scheduler.
const Argument& latencyArgument();

// The listed value `text` of `argument`, or null.
const ValueCode* listedValue(const Argument& argument, const std::string& text);

// True when `controller` offers the write's argument `name`: a feature
// that not every controller has is offered only where the controller
// publishes its support or its current value (the latency setting with the
// flexible latency scheduler, RAID 1 write buffering and the surface
// analysis notification where the firmware lets them be configured, the
// degraded performance optimization, inconsistency repair policy, queue
// depth and MNP delay where the controller reports them); every other
// argument on every controller. The capability lists, and the write takes,
// the offered arguments only.
bool offeredBy(const Core::AttributeSource& controller, const std::string& name);

// The MNP delay from a plain decimal text (digits only): true with the
// delay clamped to 1440 minutes, false for any other text.
bool mnpDelayFrom(const std::string& text, uint16_t& minutes);

} // namespace AdvancedParameters
