// The event types whose details depend on a sub-kind the firmware sends:
// logical-drive events, enclosure management, battery changes and hot-spare
// changes.
#include "fsaapi/events/AifEventDecoder.h"

namespace {

// Firmware logical-drive event kinds and the API's kinds for them.
struct ContainerEventKind {
    uint32_t firmware;
    uint32_t api;
};

constexpr ContainerEventKind ContainerEventKinds[] = {
    {1, 0},   {3, 0},   {13, 0},  {14, 0},  {15, 0},  {26, 0},  {27, 0},  {29, 0},  {30, 0},  {31, 0},
    {36, 0},  {39, 0},  {4, 1},   {5, 2},   {6, 3},   {7, 4},   {8, 5},   {10, 7},  {11, 8},  {12, 9},
    {16, 10}, {17, 11}, {18, 12}, {19, 13}, {20, 14}, {21, 15}, {22, 16}, {23, 17}, {24, 18}, {28, 32},
    {37, 34}, {38, 33}, {43, 21}, {44, 22}, {45, 23}, {46, 27}, {47, 28}, {48, 24}, {49, 25}, {50, 26},
    {62, 35}, {63, 36}, {64, 37},
};

constexpr uint32_t ContainerEventType = 7;
constexpr uint32_t EnclosureEventType = 13;
constexpr uint32_t NoSpareContainer = 0x80000000u;

// Enclosure sub-kinds 26 to 32 (29 is split by r16) and the API's values.
struct EnclosureKind {
    uint32_t firmware;
    uint32_t api;
};
constexpr EnclosureKind EnclosureKinds[] = {{26, 20}, {30, 23}, {31, 24}, {32, 25}};

} // namespace

void DecodeContainerEvent(AifEventDecoder& d)
{
    d.code = FSA_EM_CONTAINER_EVENT;
    d.address(0, d.r(4));
    const uint32_t kind = d.r(8);
    if (const ContainerEventKind* known = FindEventTableEntry(ContainerEventKinds, &ContainerEventKind::firmware, kind))
        d.word(3, known->api);
    else
        d.unrecognizedSubkind(ContainerEventType, kind);
}

void DecodeEnclosureEvent(AifEventDecoder& d)
{
    d.code = FSA_EM_ENCLOSURE_MANAGEMENT;
    d.word(0, d.r(4));
    d.word(1, d.r(8));
    const uint32_t kind = d.r(12);
    if (kind <= 19) {
        d.word(2, kind);
        d.word(3, d.serial());
        return;
    }
    if (kind >= 21 && kind <= 25) {
        // A drive's SMART report: the drive's address replaces words 0 to 12.
        d.code = FSA_EM_SMART;
        d.device(0, d.r(8));
        d.word(13, kind - 21);
        return;
    }
    if (kind == 29) {
        d.word(2, d.r(16) == 0 ? 22 : 21);
        d.word(3, d.serial());
        return;
    }
    if (const EnclosureKind* known = FindEventTableEntry(EnclosureKinds, &EnclosureKind::firmware, kind)) {
        d.word(2, known->api);
        d.word(3, d.serial());
        return;
    }
    d.unrecognizedSubkind(EnclosureEventType, kind);
}

void DecodeBatteryChange(AifEventDecoder& d)
{
    d.code = FSA_EM_BATTERY_CHANGE;
    d.word(3, d.serial());
    const uint32_t change = d.r(8);
    const uint32_t state = d.r(12);
    switch (change) {
    case 1:
        d.word(1, 2);
        d.word(2, state == 4 ? 7 : state == 0 ? 2 : 3);
        break;
    case 0:
        d.word(1, 0);
        d.word(2, state == 4 ? 6 : 1);
        break;
    case 3:
        d.word(1, 3);
        d.word(2, state == 4 ? 8 : 4);
        break;
    case 4:
        d.word(1, 1);
        d.word(2, 5);
        break;
    default:
        d.word(1, 0);
        break;
    }
    uint32_t level = 0;
    switch (state) {
    case 1: level = 2; break;
    case 3: level = 3; break;
    case 4: level = 1; break;
    default: level = 0; break;
    }
    d.word(0, level);
}

namespace {

// One "valid" flag of an enhanced battery report: the flag bit in byte A
// (bits 0-7) or B (bits 8-15), the bit it sets in details word 2, and what
// comes with it: state bits copied into word 3, or a field copied from the
// record.
struct BatteryField {
    uint32_t flag;
    uint32_t valid;
    uint8_t stateBits;
    uint8_t width;      // bytes copied, 0 for none
    uint8_t from;       // record offset
    uint8_t to;         // details offset
};

constexpr BatteryField BatteryFields[] = {
    {0x1, 0x1, 0x0F, 0, 0, 0},    {0x2, 0x2, 0, 2, 12, 24},     {0x4, 0x4, 0, 2, 14, 22},
    {0x8, 0x20, 0x10, 0, 0, 0},   {0x10, 0x40, 0, 4, 18, 26},   {0x20, 0x800, 0, 2, 16, 16},
    {0x40, 0x1000, 0x20, 0, 0, 0}, {0x80, 0x2000, 0x40, 0, 0, 0}, {0x100, 0x4000, 0, 2, 30, 44},
    {0x200, 0x8000, 0, 2, 28, 46},
};

} // namespace

void DecodeEnhancedBatteryChange(AifEventDecoder& d)
{
    d.code = FSA_EM_ENHANCED_BATTERY_CHANGE;
    d.word(0, 1);
    const uint32_t flags = d.record.u16(8);
    const uint8_t state = d.record.u8(24);
    uint32_t valid = 0;
    uint32_t states = 0;
    for (const BatteryField& field : BatteryFields) {
        if ((flags & field.flag) == 0)
            continue;
        valid |= field.valid;
        states |= state & field.stateBits;
        if (field.width != 0)
            d.copyRecord(field.from, field.to, field.width);
    }
    d.word(2, valid);
    d.word(3, states);
}

void DecodeHotSpareChange(AifEventDecoder& d)
{
    d.code = FSA_CONFIG_HOT_SPARE_CHANGE;
    const uint32_t change = d.r(8);
    const uint32_t container = d.r(12);
    if (container != NoSpareContainer)
        d.address(0, container);
    uint32_t kind = 5;
    if (change == 1)
        kind = 1;
    else if (change == 0)
        kind = container != NoSpareContainer ? 4 : 2;
    else if (change == 2)
        kind = 3;
    d.word(3, kind);
    d.device(20, d.r(4));
}
