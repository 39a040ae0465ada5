// Decoding of an expanded event record: its code names a class (the top
// 16 bits) and a subtype; the class data follow the subtype's own layout.
#include "fsaapi/events/AifEventParsing.h"

#include "fsaapi/ctrequests/adapter/CtAdapterRequests.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/events/EventDetailFills.h"

namespace {

// Classes by the top 16 bits of the expanded code.
struct ExpandedClass {
    uint32_t top;
    uint32_t eventClass;
};
constexpr ExpandedClass ExpandedClasses[] = {
    {0x0, FSA_EXPANDED_CLASS_FIRMWARE},     {0x1, FSA_EXPANDED_CLASS_DEVICE},
    {0x2, FSA_EXPANDED_CLASS_LOGICALDRIVE}, {0x3, FSA_EXPANDED_CLASS_CLUSTER},
    {0x4, FSA_EXPANDED_CLASS_ENCLOSURE},    {0x7000, FSA_EXPANDED_CLASS_GENERIC},
};

uint32_t expandedClass(uint32_t code)
{
    const ExpandedClass* entry = FindEventTableEntry(ExpandedClasses, &ExpandedClass::top, code >> 16);
    return entry != nullptr ? entry->eventClass : FSA_EXPANDED_CLASS_NONE;
}

// Subtypes by the expanded code; codes not listed have subtype 0.
struct ExpandedSubtype {
    uint32_t code;
    uint32_t subtype;
};
constexpr ExpandedSubtype ExpandedSubtypes[] = {
    {0x0, 1},      {0x2, 3},       {0x3, 4},       {0x10000, 1},   {0x10001, 2},   {0x10002, 3},
    {0x10003, 4},  {0x10004, 5},   {0x10005, 6},   {0x10008, 7},   {0x10009, 8},   {0x1000A, 9},
    {0x1000B, 10}, {0x1000C, 11},  {0x1000D, 12},  {0x1000E, 13},  {0x1000F, 14},  {0x10010, 15},
    {0x10011, 16}, {0x10012, 17},  {0x20000, 1},   {0x20001, 2},   {0x20002, 3},   {0x20003, 4},
    {0x20004, 5},  {0x20005, 6},   {0x20006, 7},   {0x20007, 8},   {0x30000, 1},   {0x70000000, 1},
};

uint32_t expandedSubtype(uint32_t code)
{
    const ExpandedSubtype* entry = FindEventTableEntry(ExpandedSubtypes, &ExpandedSubtype::code, code);
    return entry != nullptr ? entry->subtype : 0;
}

constexpr uint32_t DeviceClassTop = 0x1;
constexpr uint32_t FirmwareStatusMarker = 0x6424; // high half of e16 when its low half is a status
constexpr uint32_t NoFirmwareStatus = 3;
// Logical-drive numbers searched for a unique identifier, at most.
constexpr uint32_t MaxContainersSearched = 4096;

class ExpandedDecoder {
public:
    ExpandedDecoder(FSAAPI_CONTEXT* context, uint32_t serial, const void* record, size_t size, FSA_EXPANDED_EVENT_INFO& info)
        : context_(context), serial_(serial), e_(record, size), out_(&info, sizeof info)
    {
    }

    void decode()
    {
        const uint32_t code = e_.u32(0);
        const uint32_t severity = e_.u32(4);
        out_.u32(0, severity >= 1 && severity <= 4 ? severity : 0);
        out_.u32(4, expandedClass(code));
        out_.u32(8, expandedSubtype(code));
        classData(code);
    }

private:
    uint32_t e(size_t offset) const { return e_.u32(offset); }
    uint8_t byte(size_t offset) const { return e_.u8(offset); }
    void copy(size_t from, size_t to, size_t width)
    {
        unsigned char buffer[FSA_EVENT_DETAILS::Size];
        if (width > sizeof buffer)
            FsaThrow(FSA_STS_FAILURE);
        e_.copy(from, buffer, width);
        out_.copy(to, buffer, width);
    }
    // The device of bytes e8, e9, e10 (bus, target, LUN) at info byte 12.
    void deviceFill() { FillScsiDevice(out_, 12, serial_, byte(8), byte(9), byte(10)); }
    void addressFill(size_t at, uint32_t number) { FillContainerAddress(out_, at, context_, number); }

    void classData(uint32_t code)
    {
        switch (code) {
        case 0x0:
            copy(8, 12, 12);
            copy(20, 28, 96);
            return;
        case 0x2:
            out_.u32(12, OneBasedBelow(e(8), 4));
            out_.u32(16, OneBasedBelow(e(12), 11));
            return;
        case 0x3:
            out_.u32(12, e(8));
            return;
        case 0x10000:
            copy(12, 56, 104);
            deviceFill();
            return;
        case 0x10001:
        case 0x10009:
            out_.u8(12, byte(8));
            out_.u8(13, byte(9));
            return;
        case 0x10002:
            out_.u32(56, byte(11));
            deviceFill();
            return;
        case 0x10003:
        case 0x1000A:
        case 0x10010:
        case 0x10011:
            deviceFill();
            return;
        case 0x10004:
            out_.u32(56, OneBasedBelow(byte(11), 3));
            out_.u32(60, e(12));
            out_.u32(64, e(16));
            deviceFill();
            return;
        case 0x10005: {
            const uint32_t value = e(12);
            out_.u32(56, value >= 1 && value <= 4 ? value : 0);
            deviceFill();
            return;
        }
        case 0x10008:
            out_.u32(56, e(12));
            out_.u32(60, e(16));
            deviceFill();
            return;
        case 0x1000B:
            out_.u8(12, byte(8));
            out_.u32(16, e(12));
            return;
        case 0x1000C:
            copy(11, 56, 3);
            deviceFill();
            return;
        case 0x1000D:
            deviceFill();
            copy(11, 56, 44);
            return;
        case 0x1000E:
            deviceFill();
            copy(11, 56, 12);
            return;
        case 0x1000F:
            out_.u32(24, OneBasedBelow(byte(11), 3));
            out_.u32(28, e(12));
            out_.u32(32, e(16));
            addressFill(12, e_.u16(8));
            return;
        case 0x10012:
            deviceFill();
            out_.u32(56, e(12));
            return;
        case 0x20000:
        case 0x30000:
            copy(12, 24, 104);
            addressFill(12, e(8));
            return;
        case 0x20001: {
            out_.u32(24, e(12));
            addressFill(12, e(8));
            const uint32_t status = e(16);
            out_.u32(28, status >> 16 == FirmwareStatusMarker ? (status & 0xFFFF) : NoFirmwareStatus);
            return;
        }
        case 0x20002:
            out_.u32(12, e(8));
            return;
        case 0x20003:
            logicalDriveOfDevice();
            return;
        case 0x20004: {
            deviceFill();
            const uint32_t value = e(12);
            out_.u32(56, value == 1 || value == 2 ? value : 0);
            return;
        }
        case 0x20005:
            out_.u32(24, e(20));
            addressFill(12, e(8));
            out_.u32(28, 0x3);
            return;
        case 0x20006:
            addressFill(12, e(8));
            out_.u32(24, e(12));
            return;
        case 0x20007:
            addressFill(12, e(8));
            out_.u32(24, e(12));
            out_.u32(28, e(16));
            out_.u32(32, e(20));
            return;
        case 0x70000000:
            copy(8, 12, 108);
            return;
        default:
            // Other device codes keep the code itself; other codes carry no data.
            if (code >> 16 == DeviceClassTop)
                out_.u32(12, code);
            return;
        }
    }

    // A device event of a logical drive: the device at byte 16, and the
    // logical drive whose unique identifier e16 is at byte 60.
    void logicalDriveOfDevice()
    {
        FillScsiDevice(out_, 16, serial_, byte(12), byte(13), byte(14));
        const uint32_t kind = e(8);
        out_.u32(12, kind >= 1 && kind <= 3 ? kind : 0);
        const uint32_t uid = e(16);
        if (uid == 0 || context_ == nullptr)
            return;
        out_.u32(72, 1);
        uint32_t count = CT_GetContainerCount(context_, nullptr, nullptr, nullptr, nullptr, 0);
        if (count > MaxContainersSearched)
            count = MaxContainersSearched;
        for (uint32_t number = 0; number < count; ++number) {
            tag_FSA_CONTAINER address{};
            PopulateContainerContents(&address, context_, number);
            if (address.uniqueId == uid) {
                out_.copy(60, &address, sizeof address);
                return;
            }
        }
    }

    FSAAPI_CONTEXT* context_;
    uint32_t serial_;
    FsaByteReader e_;
    FsaByteWriter out_;
};

} // namespace

void ParseAifExpandedEventNotifyFib(FSAAPI_CONTEXT* context, uint32_t adapterSerial, const void* record,
                                    size_t recordSize, FSA_EXPANDED_EVENT_INFO* info)
{
    if (info == nullptr)
        return;
    FSA_EXPANDED_EVENT_INFO decoded{};
    ExpandedDecoder(context, adapterSerial, record, recordSize, decoded).decode();
    *info = decoded;
}
