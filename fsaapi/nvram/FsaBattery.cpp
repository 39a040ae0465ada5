/*
 * Reads the adapter's battery into one record whose valid mask tells which fields were reported.
 * FsaBattery wraps NvramReadBattery, which asks for the basic answer first and, if a bit in it
 * says so, for the extended answer. Exactly one of the two answers is mapped, by mapBasic or
 * mapExtended, into a local record that is copied out at the end. The level, 1 or 2, sets both how
 * many bytes of the caller's record are touched and whether the level 2 values are filled.
 */
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/devicerequest/ScsiSendFib.h"
#include "fsaapi/nvram/NvramBatteryRead.h"
#include "fsaapi/nvram/NvramScsiMethod.h"

#include <cstring>

namespace {

// The part of the record that belongs to level 1. A level 1 caller may own only these 40 bytes, so
// neither the clearing nor the copy may go past them.
constexpr uint32_t LEVEL1_SIZE = 40;
constexpr uint32_t BASIC_ANSWER_SIZE = 24;
constexpr uint32_t EXTENDED_ANSWER_SIZE = 56;
constexpr uint32_t DATE_ANSWER_SIZE = 4;
// A date also marks the recondition state as reported, so both bits are set together.
constexpr uint32_t VALID_DATES = FSA_BATT_VALID_DATES | FSA_BATT_VALID_RECONDITION;

// Mask bits of the basic answer (its u16 at 22).
enum : uint32_t {
    BASIC_PRESENT = 0x1,
    BASIC_FLAG_8 = 0x2,
    BASIC_RECONDITION = 0x4,
    BASIC_NEXT_DATE = 0x8,
    BASIC_LAST_DATE = 0x10,
    BASIC_TEMPERATURE = 0x20,
    BASIC_VOLTAGE = 0x40,
    BASIC_CURRENT = 0x80,
    BASIC_DESIGN = 0x100,
    BASIC_FULL = 0x200,
    BASIC_REMAINING = 0x400,
    BASIC_MARK_1 = 0x800,
    BASIC_MARK_2 = 0x1000,
    BASIC_HAS_EXTENDED = 0x2000,
};
constexpr uint32_t BASIC_MASK_OFFSET = 22;

// Mask bits of the extended answer (its u32 at 0).
enum : uint32_t {
    EXT_VALID = 0x1,
    EXT_REMAINING = 0x2,
    EXT_FULL = 0x4,
    EXT_DESIGN = 0x8,
    EXT_CURRENT = 0x10,
    EXT_DATES = 0x20,
    EXT_EXTRA = 0x80,
    EXT_MARKS = 0x100,
    EXT_SECOND_MARKS = 0x200,
    EXT_TEMPERATURE = 0x800,
    EXT_STATE_20 = 0x1000,
    EXT_STATE_40 = 0x2000,
    EXT_VOLTAGE = 0x4000,
    EXT_VALUE_GROUP = 0x8000,
    EXT_FURTHER = 0x10000,
    EXT_CHARGE_KNOWN = 0x20000,
};
constexpr uint32_t EXT_STATE_OFFSET = 28;
// Selects the lowest four and the highest four state bits, which are taken over as they are.
// Others have rules of their own: from a state of 0x8000021F, 0x8000000F passes here, 0x200 is
// added separately, and 0x10 needs EXT_DATES as well.
constexpr uint32_t EXT_STATE_COPIED = 0xF000000Fu;

// Sends battery control `command` with `length` bytes of `data`.
FSA_STATUS batteryRequest(FSAAPI_CONTEXT* context, uint32_t command, unsigned char* data, uint32_t length)
{
    // One buffer serves as request and answer. Clearing it sends zeros and makes bytes the answer
    // does not fill read as 0, not as old stack contents.
    std::memset(data, 0, length);
    return SCSI_sendfib(context, 0, command, data, length, 0);
}

// Each mask bit guards its own value: when it is clear, the field stays 0 and its valid bit is not
// raised. The context is needed because one date is not in this answer and takes another request.
void mapBasic(FSAAPI_CONTEXT* context, uint32_t level, const FsaByteReader& in, FSA_BATTERY_INFO& record)
{
    const uint32_t mask = in.u16(BASIC_MASK_OFFSET);
    auto has = [mask](uint32_t bit) { return (mask & bit) != 0; };
    if (has(BASIC_PRESENT)) {
        record.valid |= FSA_BATT_VALID_PRESENT;
        // The valid bit says that the byte was reported, the state flag what it held. A reported
        // zero therefore differs from no report.
        if (in.u8(0) != 0)
            record.stateFlags |= 0x1;
    }
    if (has(BASIC_FLAG_8) && in.u8(1) != 0)
        record.stateFlags |= 0x8;
    if (has(BASIC_RECONDITION)) {
        record.valid |= FSA_BATT_VALID_RECONDITION;
        if (in.u8(2) != 0)
            record.stateFlags |= 0x10;
    }
    if (has(BASIC_NEXT_DATE)) {
        unsigned char date[DATE_ANSWER_SIZE];
        // A failure of this extra request is not passed on: the date is left alone and the
        // remaining values are still mapped.
        if (batteryRequest(context, BATTERY_CTL_NEXT_RECONDITION, date, sizeof date) == FSA_STS_SUCCESS) {
            record.nextRecondition = FsaByteReader(date, sizeof date).u32(0);
            record.valid |= VALID_DATES;
        }
    }
    if (has(BASIC_LAST_DATE)) {
        record.lastRecondition = in.u32(4);
        record.valid |= VALID_DATES;
    }
    if (has(BASIC_TEMPERATURE)) {
        record.temperature = in.u16(8);
        record.valid |= FSA_BATT_VALID_TEMPERATURE;
    }
    if (level == 2 && has(BASIC_VOLTAGE)) {
        record.voltage = in.u16(10);
        record.valid |= FSA_BATT_VALID_VOLTAGE;
    }
    if (has(BASIC_CURRENT)) {
        // The word is read as signed, so 0xFF9C is -100 and not 65436.
        record.current = static_cast<int16_t>(in.u16(12));
        record.valid |= FSA_BATT_VALID_CURRENT;
    }
    if (has(BASIC_DESIGN)) {
        record.designCapacity = in.u16(14);
        record.valid |= FSA_BATT_VALID_DESIGN;
    }
    if (has(BASIC_FULL)) {
        record.fullChargeCapacity = in.u16(16);
        record.valid |= FSA_BATT_VALID_FULL_CHARGE;
    }
    if (has(BASIC_REMAINING)) {
        record.remainingCapacity = in.u16(18);
        record.valid |= FSA_BATT_VALID_REMAINING;
    }
    // The two marks have separate mask bits but share one valid bit; a mark that was not reported
    // stays 0.
    if (has(BASIC_MARK_1)) {
        record.reconditionMarks[0] = in.u8(20);
        record.valid |= FSA_BATT_VALID_MARKS;
    }
    if (has(BASIC_MARK_2)) {
        record.reconditionMarks[1] = in.u8(21);
        record.valid |= FSA_BATT_VALID_MARKS;
    }
}

// Maps the extended answer in two stages. Values are first taken over as their mask bits allow,
// then the charge test at the end may withdraw some of them, so that test has to stay last.
void mapExtended(uint32_t level, const FsaByteReader& in, FSA_BATTERY_INFO& record)
{
    const uint32_t mask = in.u32(0);
    // An answer not marked valid leaves the record all zero. NvramReadBattery still reports
    // success, and the empty valid mask tells the caller that nothing was read.
    if ((mask & EXT_VALID) == 0)
        return;
    auto has = [mask](uint32_t bit) { return (mask & bit) != 0; };
    const uint32_t state = in.u32(EXT_STATE_OFFSET);
    auto stateHas = [state](uint32_t bit) { return (state & bit) != 0; };
    // Copies one 16-bit value and raises its valid bit together, so that neither happens without
    // the other.
    auto take16 = [&](uint32_t bit, uint32_t offset, uint16_t& field, uint32_t valid) {
        if (has(bit)) {
            field = in.u16(offset);
            record.valid |= valid;
        }
    };
    take16(EXT_EXTRA, 4, record.extraValue, FSA_BATT_VALID_EXTRA);
    take16(EXT_REMAINING, 6, record.remainingCapacity, FSA_BATT_VALID_REMAINING);
    take16(EXT_FULL, 8, record.fullChargeCapacity, FSA_BATT_VALID_FULL_CHARGE);
    take16(EXT_DESIGN, 10, record.designCapacity, FSA_BATT_VALID_DESIGN);
    if (has(EXT_CURRENT)) {
        record.current = static_cast<int16_t>(in.u16(12));
        record.valid |= FSA_BATT_VALID_CURRENT;
    }
    // Unlike the basic answer, this one brings both dates under a single bit, and no further
    // request is needed.
    if (has(EXT_DATES)) {
        record.nextRecondition = in.u32(16);
        record.lastRecondition = in.u32(20);
        record.valid |= VALID_DATES;
        if (stateHas(0x10))
            record.stateFlags |= 0x10;
    }
    take16(EXT_TEMPERATURE, 24, record.temperature, FSA_BATT_VALID_TEMPERATURE);
    record.stateFlags |= state & EXT_STATE_COPIED;
    if (stateHas(0x200))
        record.stateFlags |= 0x200;
    if (has(EXT_MARKS)) {
        in.copy(32, record.reconditionMarks, 2);
        record.valid |= FSA_BATT_VALID_MARKS;
    }
    if (has(EXT_SECOND_MARKS)) {
        in.copy(34, record.secondMarks, 2);
        record.valid |= FSA_BATT_VALID_SECOND_MARKS;
    }
    if (has(EXT_STATE_20)) {
        record.valid |= FSA_BATT_VALID_STATE_20;
        if (stateHas(0x20))
            record.stateFlags |= 0x20;
    }
    if (level == 2) {
        if (has(EXT_VALUE_GROUP)) {
            record.valueGroupFirst = in.u16(36);
            // The four words lie at 40, 42, 44 and 46. The voltage at 38 sits between them and the
            // group's first value at 36, and the further values run from 48 to 55, the end of the
            // 56-byte answer.
            for (uint32_t i = 0; i < 4; ++i)
                record.valueGroup[i] = in.u16(40 + 2 * i);
            record.valid |= FSA_BATT_VALID_VALUE_GROUP_FIRST | FSA_BATT_VALID_VALUE_GROUP;
        }
        take16(EXT_VOLTAGE, 38, record.voltage, FSA_BATT_VALID_VOLTAGE);
        if (has(EXT_FURTHER)) {
            for (uint32_t i = 0; i < 4; ++i)
                record.furtherValues[i] = in.u16(48 + 2 * i);
            record.valid |= FSA_BATT_VALID_FURTHER_VALUES;
        }
        if (has(EXT_STATE_40)) {
            record.valid |= FSA_BATT_VALID_STATE_40;
            if (stateHas(0x40))
                record.stateFlags |= 0x40;
        }
    }
    // If this bit is clear, the charge state was not reported and everything taken above stands.
    if (has(EXT_CHARGE_KNOWN)) {
        record.valid |= FSA_BATT_VALID_CHARGE_KNOWN;
        if (stateHas(0x80)) {
            record.stateFlags |= 0x80;
        } else {
            // Without a known charge the capacities mean nothing.
            record.stateFlags &= ~(0x800u | 0x20u);
            // Only the valid bits are withdrawn; the numbers stay in the record, so a reader has
            // to go by the mask.
            record.valid &= ~(FSA_BATT_VALID_REMAINING | FSA_BATT_VALID_FULL_CHARGE | FSA_BATT_VALID_DESIGN);
            if (level == 2) {
                record.valid &= ~(FSA_BATT_VALID_VALUE_GROUP_FIRST | FSA_BATT_VALID_VALUE_GROUP |
                                  FSA_BATT_VALID_VOLTAGE | FSA_BATT_VALID_FURTHER_VALUES);
                record.stateFlags &= ~0x40u;
            }
        }
    }
}

} // namespace

FSA_STATUS NvramReadBattery(FSAAPI_CONTEXT* context, uint32_t level, FSA_BATTERY_INFO* record)
{
    // The level is tested before the record is touched, because it decides how much of it may be
    // cleared.
    if (level != 1 && level != 2)
        return FSA_STS_BAD_PARAMETER;
    if (record == nullptr)
        return FSA_STS_BAD_PARAMETER;
    std::memset(record, 0, level == 1 ? LEVEL1_SIZE : sizeof *record);
    // Held until the function returns, so it covers the basic request and whichever further
    // request follows.
    NvramScsiMethodHold method(context);
    // The record is built aside and stored whole, so a broken answer leaves
    // the caller's record cleared rather than half filled.
    FSA_BATTERY_INFO built{};
    unsigned char basic[BASIC_ANSWER_SIZE];
    const FSA_STATUS status = batteryRequest(context, BATTERY_CTL_BASIC, basic, sizeof basic);
    // A basic command that is not supported is reported as having no battery. The same status from
    // the extended request is passed on unchanged.
    if (status == FSA_STS_NOT_SUPPORTED)
        return FSA_STS_NO_BATTERY;
    if (status != FSA_STS_SUCCESS)
        return status;
    const FsaByteReader basicIn(basic, sizeof basic);
    if ((basicIn.u16(BASIC_MASK_OFFSET) & BASIC_HAS_EXTENDED) != 0) {
        unsigned char extended[EXTENDED_ANSWER_SIZE];
        const FSA_STATUS read = batteryRequest(context, BATTERY_CTL_EXTENDED, extended, sizeof extended);
        if (read != FSA_STS_SUCCESS)
            return read;
        // The basic values are not merged in: once the extended answer is announced, only the
        // basic mask has been used.
        mapExtended(level, FsaByteReader(extended, sizeof extended), built);
    } else {
        mapBasic(context, level, basicIn, built);
    }
    std::memcpy(record, &built, level == 1 ? LEVEL1_SIZE : sizeof built);
    return FSA_STS_SUCCESS;
}

FSA_STATUS FsaBattery(FSA_HANDLE handle, uint32_t level, FSA_BATTERY_INFO* record, uint32_t unused)
{
    (void)unused; // kept for callers of the older form
    return FsaApiCall("FsaBattery", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        return NvramReadBattery(context, level, record);
    });
}
