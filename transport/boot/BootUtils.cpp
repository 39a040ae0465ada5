#include "transport/boot/BootRecords.h"

#include "transport/boot/PlatformVariables.h"

#include "common/bytes/WireBytes.h"

#include <algorithm>
#include <cstring>

namespace Core {
namespace SysMod {

namespace {

constexpr const char* ControllerOrderVariable = "ZVHORD";

// The subsystem identity (as stored) of the controller that the firmware
// lists with the two places behind it exchanged: when it stands second
// before a reordering, the new second and third places are swapped.
constexpr unsigned char ExchangedPairMarker[4] = {0x5D, 0x3A, 0x0E, 0x91};

unsigned char* image() { return reinterpret_cast<unsigned char*>(BootUtils::m_records); }

void storeId(unsigned char (&bytes)[4], unsigned int id)
{
    Common::WireBytes(bytes, sizeof bytes).setBe32(0, id);
}

unsigned int storedId(const unsigned char (&bytes)[4])
{
    return Common::ByteReader(bytes, sizeof bytes).be32(0);
}

int placesInUse() { return std::max(0, BootUtils::m_recordsLength) / static_cast<int>(sizeof(BootUtils::ControllerOrderRecord)); }

bool matches(const BootUtils::ControllerOrderRecord& record, unsigned char slot, unsigned int id)
{
    return record.slot == slot && storedId(record.subsystemId) == id;
}

// The image as it stood, put back when the platform refuses a change.
struct Snapshot {
    Snapshot()
    {
        std::memcpy(records, BootUtils::m_records, sizeof records);
        length = BootUtils::m_recordsLength;
        valid = BootUtils::m_bRecordsValid;
    }
    void restore() const
    {
        std::memcpy(BootUtils::m_records, records, sizeof records);
        BootUtils::m_recordsLength = length;
        BootUtils::m_bRecordsValid = valid;
    }
    BootUtils::ControllerOrderRecord records[BootUtils::RecordCount];
    int length;
    bool valid;
};

} // namespace

static_assert(sizeof(BootUtils::ControllerOrderRecord) == 8, "a controller order place is 8 bytes");

BootUtils::ControllerOrderRecord BootUtils::m_records[BootUtils::RecordCount] = {};
int BootUtils::m_recordsLength = BootUtils::ImageLength;
bool BootUtils::m_bRecordsValid = false;

void BootUtils::ResetRecords()
{
    std::memset(m_records, 0, sizeof m_records);
    m_recordsLength = ImageLength;
    m_bRecordsValid = false;
}

void BootUtils::UpdateRecords()
{
    if (m_bRecordsValid)
        return;
    m_recordsLength = ImageLength;
    // A record the platform cannot give is no record: without this, the
    // 256 zero bytes of the cache would count as 32 places in use and name
    // a controller in slot 0 with subsystem 0 the boot controller.
    if (!Interface::SysMod::System::ReadLegacyEV(ControllerOrderVariable, image(), m_recordsLength)) {
        std::memset(m_records, 0, sizeof m_records);
        m_recordsLength = 0;
    }
    m_bRecordsValid = true;
    m_recordsLength = std::max(0, std::min(m_recordsLength, ImageLength));
}

int BootUtils::GetIndexInBootRecord(unsigned char slot, unsigned int subsystemId)
{
    UpdateRecords();
    for (int place = 0; place < placesInUse(); ++place) {
        if (matches(m_records[place], slot, subsystemId))
            return place;
    }
    return -1;
}

bool BootUtils::IsBootController(unsigned char slot, unsigned int subsystemId)
{
    UpdateRecords();
    return placesInUse() > 0 && matches(m_records[0], slot, subsystemId);
}

bool BootUtils::SetBootController(unsigned char slot, unsigned int subsystemId)
{
    const int place = GetIndexInBootRecord(slot, subsystemId);
    if (place < 0)
        return false;
    if (place > 0) {
        const Snapshot before;
        FixupBootRecords(static_cast<unsigned char>(place));
        if (!WriteRecords()) {
            before.restore();
            return false;
        }
    }
    return IsBootController(slot, subsystemId);
}

unsigned int BootUtils::GetBootControlerPciID(std::string& text)
{
    UpdateRecords();
    const unsigned int id = storedId(m_records[0].subsystemId);
    text = std::to_string(static_cast<int>(id));
    return id;
}

unsigned short BootUtils::AddControllerToBootRecords(unsigned int subsystemId, unsigned char slot,
                                                     unsigned char pciBus, unsigned char pciFunction)
{
    const int used = std::max(0, std::min(m_recordsLength, ImageLength));
    const bool empty = std::all_of(image(), image() + used, [](unsigned char b) { return b == 0; });
    const Snapshot before;
    int place = 0;
    if (used < ImageLength) {
        place = used / static_cast<int>(sizeof(ControllerOrderRecord));
        m_recordsLength = used + static_cast<int>(sizeof(ControllerOrderRecord));
    } else if (empty) {
        m_recordsLength = static_cast<int>(sizeof(ControllerOrderRecord));
    } else {
        return NoPlace;
    }
    ControllerOrderRecord& record = m_records[place];
    storeId(record.subsystemId, subsystemId);
    record.slot = slot;
    record.pciBus = pciBus;
    record.pciFunction = pciFunction;
    record.flag = 1;
    if (!WriteRecords()) {
        before.restore();
        return NoPlace;
    }
    return static_cast<unsigned short>(place);
}

bool BootUtils::WriteRecords()
{
    m_bRecordsValid = false;
    const bool written =
        Interface::SysMod::System::WriteLegacyEV(ControllerOrderVariable, image(), m_recordsLength);
    UpdateRecords();
    return written;
}

void BootUtils::DeleteLastRecord()
{
    if (placesInUse() <= 0)
        return;
    const Snapshot before;
    std::memset(&m_records[placesInUse() - 1], 0, sizeof(ControllerOrderRecord));
    if (!WriteRecords())
        before.restore();
}

void BootUtils::FixupBootRecords(unsigned char index)
{
    if (index >= RecordCount)
        return;
    unsigned char second[4];
    std::memcpy(second, m_records[1].subsystemId, sizeof second);
    ControllerOrderRecord reordered[RecordCount] = {};
    reordered[0] = m_records[index];
    int next = 1;
    for (int place = 0; place < RecordCount; ++place) {
        if (place != index)
            reordered[next++] = m_records[place];
    }
    if (std::memcmp(second, ExchangedPairMarker, sizeof second) == 0)
        std::swap(reordered[1], reordered[2]);
    std::memcpy(m_records, reordered, sizeof reordered);
}

} // namespace SysMod
} // namespace Core
