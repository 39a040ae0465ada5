// Decoding of the controller's event log out of a RIS data area.
//
// The controller keeps its recent events as a ring of 128 fixed-size
// big-endian records inside its RIS data area. DecodeDataArea reads the
// controller serial number from the area and walks the ring from the
// oldest record to the newest; DecodeEvent turns one record into its time
// stamp, class, subclass, summary and detail texts. The class, subclass
// and summary texts come from the event text tables (EventTextTables.h),
// which are empty until _InitializeMaps has run.
#pragma once

#include "common/containers/List.h"

#include <cstddef>
#include <cstdint>
#include <string>

// One controller event record as it stands in the ring: 44 bytes, every
// number big-endian (read the fields through ConvertBigEndianToValue).
struct velkor_event_log {
    uint16_t eventClass;
    uint16_t eventSubclass;
    uint16_t eventDetail;
    uint16_t reserved1;
    uint32_t data1;
    uint32_t data2;
    uint32_t data3;
    uint32_t data4;
    uint32_t data5;
    // Bits 31..16 year, 15..8 month, 7..0 day of the month.
    uint32_t date;
    // Seconds since midnight; 86,400 or more: no time stamp.
    uint32_t time;
    unsigned char reserved2[8];
};
static_assert(sizeof(velkor_event_log) == 44, "an event record is 44 bytes");

namespace KVXSDL_PRIVATE {

// Where the event log lies in a RIS data area.
struct RisEventLayout {
    static constexpr std::size_t SerialNumberOffset = 0x1060;
    static constexpr std::size_t SerialNumberLength = 16;
    static constexpr std::size_t EventCountOffset = 0x2020;
    static constexpr std::size_t StartSlotOffset = 0x2022;
    static constexpr std::size_t RingOffset = 0x2024;
    static constexpr std::size_t RingSlots = 128;
    static constexpr std::size_t RecordSize = sizeof(velkor_event_log);
    // One past the last byte of the ring (0x3623): an area shorter than
    // this holds no complete ring and gives no events.
    static constexpr std::size_t MinimumAreaSize = RingOffset + RingSlots * RecordSize;
};
static_assert(RisEventLayout::MinimumAreaSize == 13860, "the ring ends at byte 0x3623");

// One decoded event.
struct SingleLogEvent {
    int32_t index = 0; // position in decoding order, 0 for the oldest
    std::string timestamp;
    std::string classText;
    std::string subclassText;
    std::string summary;
    std::string detail;
};

// Appends the area's events, oldest first and numbered from 0, to
// `events` (what the list held stays in front of them) and sets
// `serialNumber` to the controller serial number without leading and
// trailing blanks and NUL bytes. Only the `size` bytes at `area` are read:
// the serial number is taken only when its 16 bytes lie inside the area
// (else it is set empty), and an area shorter than MinimumAreaSize gives
// no events. True when the area holds the whole ring and its events were
// decoded; false for a null or short area.
bool DecodeDataArea(const unsigned char* area, const unsigned long& size, Common::list<SingleLogEvent>& events,
                    std::string& serialNumber);

// Decodes one record; every out-argument is overwritten (empty where the
// record has no such text).
void DecodeEvent(const velkor_event_log& record, std::string& timestamp, std::string& classText,
                 std::string& subclassText, std::string& summary, std::string& detail);

// The text of a logical-drive status code ("Unknown" above 15).
std::string DecodeLDStatus(const unsigned char& status);

// The texts of the set spare-status bits 0 to 5 run together; 0 gives
// "No spare configured".
std::string DecodeSpareStatus(const unsigned char& status);

} // namespace KVXSDL_PRIVATE
