// How the parameters of a controller event are written out: per event
// class and subclass, the labelled items of its detail text, as data.
#pragma once

#include <cstddef>
#include <cstdint>

namespace KVXSDL_PRIVATE {

// Which of the record's five parameters an item shows.
enum class EventParameter : unsigned char { Data1, Data2, Data3, Data4, Data5 };

// How an item's value is written. Every hexadecimal form is upper case,
// zero-padded to its width and without a prefix.
enum class EventParameterForm : unsigned char {
    Text,                  // the label alone, no value
    Hex2,                  // bits 7..0, two digits
    Hex2High,              // bits 15..8, two digits
    Hex4,                  // bits 15..0, four digits
    Hex8,                  // all 32 bits, eight digits
    Hex8LowNibble,         // (x AND 0x0F) as a signed 32-bit number, eight digits
    Hex8LowBytePlusOne,    // ((x AND 0xFF) + 1) as a signed 32-bit number, eight digits
    Hex8Address,           // eight digits of x, ":", eight digits of the next parameter
    Flag,                  // "1" when bit 0 is set, else "0"
    DecimalPlusNine,       // x + 9 (32-bit unsigned) in decimal
    Hex2LogicalDriveState, // two digits, "): " and the logical-drive status text of bits 7..0
    Hex2SpareState,        // two digits, "): " and the spare-status text of bits 7..0
};

struct EventParameterItem {
    const char* label;
    EventParameterForm form;
    EventParameter parameter;
};

constexpr std::size_t MaxEventParameterItems = 7;

struct EventParameterRow {
    uint16_t eventClass;
    uint16_t eventSubclass;
    // A "." after the last item.
    bool finalStop;
    std::size_t itemCount;
    EventParameterItem items[MaxEventParameterItems];
};

// The row of the class and subclass, or null when the event's parameters
// are not written out.
const EventParameterRow* FindEventParameterRow(uint16_t eventClass, uint16_t eventSubclass);

// The items of a logical drive's state change (class 5, subclass 0,
// detail code 0).
const EventParameterRow& LogicalDriveStateChangeRow();

} // namespace KVXSDL_PRIVATE
