/*
 * Finds a drive's reserved area through an identify command, reads it in chunks and checks the
 * record by signature, range word, length and CRC-32. Both constructors do all of this through
 * Initialize, so a finished object already holds its bytes. The getters decode those bytes at
 * fixed offsets without asking whether the record is valid, so callers test IsValidRIS first.
 */
#include "operations/info/drives/RIS.h"

#include "operations/info/drives/ConfigurationAreaReader.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/drives/PhysicalDrive.h"
#include "transport/records/bmic/physical/PhysicalDriveStatusLayout.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "common/bytes/WireBytes.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

using Common::WireBytes;
namespace Field = StructureLayouts::PhysicalDriveStatusLayout;

// Eight characters plus the terminating NUL. The comparison takes eight bytes, so the record need
// not hold a NUL after them.
constexpr const char Signature[] = "ZKSA_RIS";
// Both bounds are inclusive and apply to the 16-bit word at offset 24.
constexpr unsigned LowestRange = 9;
constexpr unsigned HighestRange = 259;

// WireBytes takes a non-const pointer, hence the cast; the functions here only read through it.
Common::WireBytes view(const std::vector<unsigned char>& bytes)
{
    return Common::WireBytes(const_cast<unsigned char*>(bytes.data()), bytes.size());
}

} // namespace

RIS::RIS(Schema::PhysicalDrive* drive) : m_drive(drive)
{
    // With a null drive the device pointer stays empty, and Initialize returns before sending a
    // command.
    if (m_drive != nullptr)
        m_device = m_drive->getDevicePtr();
    Initialize();
}

// The cast gives null for an empty pointer or for a device of another type, which Initialize turns
// into an invalid record.
RIS::RIS(Common::shared_ptr<Core::Device> device)
    : m_device(device), m_drive(dynamic_cast<Schema::PhysicalDrive*>(device.get()))
{
    Initialize();
}

RIS::~RIS() = default;

// Clears the old result before anything can fail, so a repeated call whose identify fails ends
// invalid and without bytes.
void RIS::Initialize()
{
    m_valid = false;
    m_data.clear();
    m_driveIndex = 0;
    if (m_drive == nullptr)
        return;
    SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true> identify(m_drive->physicalDriveNumber());
    Core::OperationReturn ignored;
    m_identified = DeviceCommandReturn::executeCommand(identify, *m_drive, ignored);
    m_identify = identify.payload;
    if (!m_identified)
        return;
    // The result is not needed here: after a failed chunk the validity check still judges the
    // bytes that are held.
    ReadRIS();
    m_valid = IsValidRIS();
}

uint64_t RIS::getDataLocation(const Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& identify)
{
    const Common::WireBytes reply(const_cast<unsigned char*>(identify.bytes()), identify.size());
    // An area of zero blocks gives location 0, whatever the start field contains.
    return reply.le32(Field::RisSize) != 0 ? reply.le64(Field::RisStartingLba) : 0;
}

uint32_t RIS::getDataSize(const Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& identify)
{
    const Common::WireBytes reply(const_cast<unsigned char*>(identify.bytes()), identify.size());
    return reply.le32(Field::RisSize);
}

bool RIS::ReadRIS()
{
    m_data.clear();
    m_driveIndex = 0;
    if (m_drive == nullptr)
        return false;
    const uint64_t start = getDataLocation(m_identify);
    const uint64_t blocks = getDataSize(m_identify);
    // An empty area is a success with no bytes; the validity check then rejects it for lacking a
    // header.
    if (blocks == 0)
        return true;
    // The area may be far larger than the record: read the first chunk,
    // then only as far as the record's length (at least through the drive
    // table), never past the area. A length beyond the ceiling marks an
    // invalid record: nothing more is read.
    const ConfigurationAreaReader area(*m_drive, start, blocks);
    const uint64_t areaBytes = area.areaBytes();
    const std::size_t chunkBytes = area.chunkBytes();
    uint64_t wanted = chunkBytes;
    bool allRead = true;
    for (uint64_t offset = 0; offset < wanted && offset < areaBytes; offset += chunkBytes) {
        // The buffer grows by a whole zero-filled chunk before the read, and its address is taken
        // only afterwards because resizing may move it.
        m_data.resize(static_cast<std::size_t>(offset) + chunkBytes, 0);
        if (!area.readChunk(offset, m_data.data() + offset)) {
            allRead = false;
            break;
        }
        // The length word ends at byte 44, so a shorter first chunk cannot supply it and reading
        // stops after that chunk.
        if (offset == 0 && m_data.size() >= HeaderBytes) {
            const uint64_t length = view(m_data).be32(RecordLengthOffset);
            // A length of 5000 is raised to the table end, 21296 + 32 * 256 = 29488. With
            // 4096-byte chunks and a large enough area, eight chunks are then read, 32768 bytes in
            // all.
            if (length <= MaxRecordBytes)
                wanted = std::min<uint64_t>(areaBytes, std::max<uint64_t>(length, DriveTableEnd));
        }
    }
    m_driveIndex = m_data.empty() ? 0 : m_data[0];
    return allRead;
}

bool RIS::IsValidRIS() const
{
    // The checks are ordered so that this one covers the signature, range and length fields read
    // after it.
    if (m_data.size() < HeaderBytes)
        return false;
    if (std::memcmp(m_data.data() + SignatureOffset, Signature, 8) != 0)
        return false;
    const Common::WireBytes bytes = view(m_data);
    const unsigned range = bytes.be16(RangeWordOffset);
    if (range < LowestRange || range > HighestRange)
        return false;
    const uint32_t length = bytes.be32(RecordLengthOffset);
    // The lower bound keeps the subtraction below from wrapping; the upper bounds keep the
    // checksum inside the bytes held.
    if (length < SignatureOffset || length > MaxRecordBytes || length > m_data.size())
        return false;
    // Covers everything from the signature to the record's end. The first 16 bytes, with the
    // stored checksum and the drive index, are outside it: a length of 5000 checks 4984 bytes.
    const uLong checksum =
        crc32(0L, m_data.data() + SignatureOffset, static_cast<uInt>(length - SignatureOffset));
    return checksum == bytes.be32(ChecksumOffset);
}

// The index is one byte, so it cannot leave the 256-entry table: 255 gives 21296 + 8160 = 29456,
// the start of the last entry.
std::size_t RIS::entryOffset() const { return DriveTableOffset + DriveTableEntryBytes * m_driveIndex; }

int RIS::GetDriveIndex() const { return m_driveIndex; }

int RIS::GetBoxIndex() const { return view(m_data).u8(entryOffset() + 21); }

int RIS::GetBayInBox() const { return view(m_data).u8(entryOffset() + 22); }

std::string RIS::GetDeviceID() const
{
    const Common::WireBytes bytes = view(m_data);
    // A record that ends before the entry's first 20 bytes gives an empty string.
    if (!bytes.has(entryOffset(), 20))
        return std::string();
    return std::string(reinterpret_cast<const char*>(m_data.data() + entryOffset()), 20);
}

std::string RIS::GetCtrlSerialNumber() const
{
    std::string serial;
    for (std::size_t i = 0; i < ControllerSerialNumberLength; ++i) {
        const std::size_t at = ControllerSerialNumberOffset + i;
        // Stops at the first NUL or at the end of the bytes held, so the text has at most 16
        // characters.
        if (at >= m_data.size() || m_data[at] == 0)
            break;
        serial.push_back(static_cast<char>(m_data[at]));
    }
    return serial;
}
