#include "operations/config/erase/EraseRequest.h"

#include "core/module/KAVUModVocabulary.h"
#include "core/operations/OperationFailure.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/drives/PhysicalDrive.h"
#include "transport/bmic/BMICDevice.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/records/bmic/physical/EraseStateLayout.h"
#include "common/bytes/WireBytes.h"
#include "transport/records/bmic/SmallUnitCounts.h"

#include <vector>

namespace Operations {
namespace EraseRequest {

namespace {

namespace Status = Interface::KAVUMod::OperationReturn;

// The erase-state buffer's fields giving where each array starts.
constexpr std::size_t PhysicalArrayOffsetField = StructureLayouts::EraseStateLayout::at("wOffsetToPhysicalDriveEraseState");
constexpr std::size_t LogicalArrayOffsetField = StructureLayouts::EraseStateLayout::at("wOffsetToLogicalDriveEraseState");
constexpr std::size_t ArrayOffsetFieldBytes = StructureLayouts::EraseStateLayout::field("wOffsetToPhysicalDriveEraseState").size;
using StructureLayouts::SmallPhysicalUnits;
using StructureLayouts::SmallLogicalUnits;

// The array of `target` in `buffer`: its offset and word count; false
// when the controller has none or it does not lie inside the buffer.
bool arrayOf(const Common::WireBytes& buffer, const BMICDevice& transport, Target target, std::size_t& offset,
             std::size_t& words)
{
    const bool physical = target == Target::PhysicalDrive;
    const unsigned short units = physical ? transport.maxPhysicalUnits() : transport.maxLogicalUnits();
    if (units <= (physical ? SmallPhysicalUnits : SmallLogicalUnits))
        return false;
    const std::size_t field = physical ? PhysicalArrayOffsetField : LogicalArrayOffsetField;
    if (!buffer.has(field, ArrayOffsetFieldBytes))
        return false;
    offset = buffer.le32(field);
    words = units;
    return buffer.has(offset, words * 2);
}

} // namespace

bool addressable(const BMICDevice& transport, Target target, unsigned short number)
{
    const bool physical = target == Target::PhysicalDrive;
    const unsigned short units = physical ? transport.maxPhysicalUnits() : transport.maxLogicalUnits();
    return units > (physical ? SmallPhysicalUnits : SmallLogicalUnits) && number < units;
}

void send(BMICDevice& transport, Target target, unsigned short number, uint16_t word, Core::OperationReturn& result)
{
    if (!result)
        return;
    if (!addressable(transport, target, number)) {
        result = Core::failure();
        return;
    }
    SenseControllerCommand<SenseDriveEraseProgressTrait> sense;
    sense.NoCache(true);
    if (!WholeRecord::sense(sense, transport, result))
        return;
    std::vector<unsigned char> copy(sense.payload.bytes(), sense.payload.bytes() + sense.payload.size());
    Common::WireBytes buffer(copy.data(), copy.size());
    std::size_t physicalOffset = 0, physicalWords = 0, logicalOffset = 0, logicalWords = 0;
    const bool physical = arrayOf(buffer, transport, Target::PhysicalDrive, physicalOffset, physicalWords);
    const bool logical = arrayOf(buffer, transport, Target::LogicalDrive, logicalOffset, logicalWords);
    if (!(target == Target::PhysicalDrive ? physical : logical)) {
        result = Core::failure();
        return;
    }
    for (std::size_t n = 0; physical && n < physicalWords; ++n)
        buffer.setLe16(physicalOffset + n * 2, 0);
    for (std::size_t n = 0; logical && n < logicalWords; ++n)
        buffer.setLe16(logicalOffset + n * 2, 0);
    const std::size_t arrayOffset = target == Target::PhysicalDrive ? physicalOffset : logicalOffset;
    buffer.setLe16(arrayOffset + static_cast<std::size_t>(number) * 2, word);
    SetControllerCommand<EraseDriveTrait> erase(copy.data(), copy.size());
    DeviceCommandReturn::executeCommand(erase, transport, result);
}

void sendFor(Core::Device& device, BMICDevice& transport, uint16_t word, Core::OperationReturn& result)
{
    if (device.hasAttributeAndIs("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE")) {
        auto* drive = dynamic_cast<Schema::LogicalDrive*>(&device);
        if (drive == nullptr) {
            result = Core::failure();
            return;
        }
        send(transport, Target::LogicalDrive, drive->logicalDriveNumber(), word, result);
        return;
    }
    auto* drive = dynamic_cast<Schema::PhysicalDrive*>(&device);
    if (drive == nullptr) {
        result = Core::failure();
        return;
    }
    send(transport, Target::PhysicalDrive, drive->physicalDriveNumber(), word, result);
}

} // namespace EraseRequest
} // namespace Operations
