// The array read's drive-size pass: every data drive identified through the
// array, the smallest one giving the size, reserved blocks and block size,
// the alignment the logical drives must keep, and the drives' interface.
#include "common/text/Conversion.h"
#include "operations/discovery/senses/KeptDriveIdentify.h"
#include "operations/discovery/module/AttributeWriting.h"
#include "operations/info/logical/ReadArrayInfo.h"
#include "operations/info/ReplyBytes.h"
#include "schema/search/ControllerFinders.h"
#include "schema/controllers/ControllerRecords.h"
#include "schema/drives/PhysicalDrive.h"
#include "transport/records/bmic/physical/PhysicalDriveStatusLayout.h"

#include <limits>

namespace Operations {

namespace {

using namespace AttributeWriting;
namespace Field = StructureLayouts::PhysicalDriveStatusLayout;
using Identify = Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>;

constexpr std::size_t IdentifyBytes = Field::RecordSize;

// The first drive of the map numbered `n` or above, or the map's size when
// there is none; a byte of the map without drives is passed over whole.
uint64_t nextDataDrive(const PhysicalDriveMap& map, uint64_t n)
{
    const uint64_t size = map.size();
    while (n < size) {
        if (map.byteAt(n / 8) == 0)
            n = (n | 7) + 1;
        else if (map.isSet(n))
            return n;
        else
            ++n;
    }
    return size;
}
constexpr unsigned PresentBit = 0x01;    // bDeviceFlags
constexpr unsigned ErasingBit = 0x0010;  // wExtraDeviceFlags

std::string decimal(unsigned long long value) { return std::to_string(value); }

} // namespace

Common::shared_ptr<Core::Device> ReadArrayInfo::controllerOf(Schema::Array& array)
{
    return storageArrayControllerFinder(array.getDevicePtr());
}

bool ReadArrayInfo::publishCommonDriveSize(Schema::Array& array, bool& erasing, Core::OperationReturn&,
                                           const EnumerationSenses& senses)
{
    const Common::shared_ptr<Core::Device> controller = controllerOf(array);
    const bool largeDrives =
        controller && controller->hasAttributeAndIs("ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED",
                                                    "ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE");

    unsigned long long minimum = std::numeric_limits<unsigned long long>::max();
    unsigned long long reserved = 0;
    unsigned long long blockSize = 0;
    unsigned long long alignment = 512;
    std::string interface;
    std::string smr;
    bool established = true;

    const PhysicalDriveMap& data = array.dataDriveList();
    // Each identify replaces the whole answer: one buffer serves every drive.
    Identify identify(IdentifyBytes);
    for (uint64_t n = nextDataDrive(data, 0); n < data.size() && established; n = nextDataDrive(data, n + 1)) {
        const bool identified =
            static_cast<bool>(identifyPhysicalDrive(senses, array, static_cast<unsigned short>(n), identify));
        const Common::WireBytes answer = replyBytes(identify);
        established = identified && (answer.u8(Field::DeviceFlags) & PresentBit) != 0;
        if ((answer.le16(Field::ExtraDeviceFlags) & ErasingBit) != 0)
            erasing = true;
        unsigned long long total = answer.le32(Field::TotalBlocks);
        if (largeDrives && total == 0xFFFFFFFFull)
            total = answer.le64(Field::BigTotalBlockCount);
        if (established) {
            const unsigned logical = answer.le16(Field::LogicalBlockSize);
            if (total < minimum) {
                minimum = total;
                reserved = answer.le32(Field::ReservedBlocks);
                blockSize = logical;
            }
            // The exponent is taken mod 32, as the drive read takes it, so a
            // wild value cannot overflow the shift.
            const unsigned long long physical = static_cast<unsigned long long>(logical)
                                                << (answer.u8(Field::LogicalBlocksPerPhysicalBlock) % 32);
            alignment = Conversion::LCM<unsigned long long>(physical, blockSize);
        } else {
            minimum = 0;
            reserved = 0;
            blockSize = 0;
            alignment = 512;
        }
        interface = Schema::PhysicalDrive::interfaceTypeEx(identify);
        smr = Schema::PhysicalDrive::shingledMagneticRecordingSupport(identify);
    }

    // The drive that ended the pass may not be there at all: take the
    // interface from the first data drive that is.
    if (!established) {
        for (uint64_t n = nextDataDrive(data, 0); n < data.size(); n = nextDataDrive(data, n + 1)) {
            identifyPhysicalDrive(senses, array, static_cast<unsigned short>(n), identify);
            if ((replyBytes(identify).u8(Field::DeviceFlags) & PresentBit) != 0) {
                smr = Schema::PhysicalDrive::shingledMagneticRecordingSupport(identify);
                interface = Schema::PhysicalDrive::interfaceTypeEx(identify);
                break;
            }
        }
    }

    publish(array, "ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", decimal(minimum));
    publish(array, "ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE", decimal(reserved));
    publish(array, "ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE", decimal(blockSize));
    publish(array, "ATTR_NAME_INTERFACE", interface);
    publish(array, "ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT", smr);
    publish(array, "ATTR_NAME_ALIGNMENT_SIZE", decimal(alignment));
    if (controller && controller->hasAttributeAndIs("ATTR_NAME_IO_BYPASS_SUPPORTED", "ATTR_VALUE_IO_BYPASS_SUPPORTED_TRUE"))
        publish(array, "ATTR_NAME_ACCELERATION_MODE",
                array.isAcceleratedIOMode() ? "ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH"
                                            : "ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT");
    return established;
}

} // namespace Operations
