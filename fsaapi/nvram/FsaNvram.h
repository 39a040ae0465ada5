// The adapter's battery-backed cache memory (NVRAM) and its battery: the
// NVRAM and battery state, orphaned cache buffers, battery recondition and
// replacement, the detailed battery record and the printed battery report,
// and the adapter's event log kept in NVRAM.
//
// Public calls run in the API frame: 9 for an unknown handle, 123 for a
// mode outside 0 to 6 (122 for the changing operations), 129 while paused.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"
#include "fsaapi/dumps/MscPrint.h"
#include "fsaapi/events/FsaEventRecords.h"

#include <cstddef>
#include <cstdint>

class FSAAPI_CONTEXT;

enum : FSA_STATUS {
    FSA_STS_NVRAM_FAILED = 166,
    FSA_STS_NVRAM_RECONDITION_REFUSED = 167,
    FSA_STS_NVRAM_NEW_BATTERY_FAILED = 535,
    FSA_STS_NO_BATTERY_REPLACEMENT = 601,
    FSA_STS_NO_SOFTWARE_RECONDITION = 602,
    FSA_STS_NO_BATTERY = 620,
};

// Operations of FsaNvram.
enum : uint32_t {
    FSA_NVO_GET_INFO = 0,
    FSA_NVO_DISCARD_ORPHAN_BUFFERS = 1,
    FSA_NVO_START_BATT_RECONDITION = 2,
    FSA_NVO_NEW_BATTERY = 3,
};

// The NVRAM and battery state. nvramState: 0 to 3 as the adapter reports
// it, 2 while orphaned cache buffers exist, 4 for a code the API does not
// know. batteryState: 0 unknown, 1, 2 or 3. newBatteryValue is the input
// of FSA_NVO_NEW_BATTERY (its two low bytes are sent).
struct FSA_NVRAM_INFO {
    uint32_t nvramState;
    uint32_t batteryState;
    uint32_t value3;
    uint32_t value4;
    uint32_t newBatteryValue;
};

// Valid bits of FSA_BATTERY_INFO::valid.
enum : uint32_t {
    FSA_BATT_VALID_PRESENT = 0x1,
    FSA_BATT_VALID_REMAINING = 0x2,
    FSA_BATT_VALID_FULL_CHARGE = 0x4,
    FSA_BATT_VALID_DESIGN = 0x8,
    FSA_BATT_VALID_CURRENT = 0x10,
    FSA_BATT_VALID_RECONDITION = 0x20,
    FSA_BATT_VALID_EXTRA = 0x80,
    FSA_BATT_VALID_MARKS = 0x100,
    FSA_BATT_VALID_SECOND_MARKS = 0x200,
    FSA_BATT_VALID_VALUE_GROUP_FIRST = 0x400,
    FSA_BATT_VALID_TEMPERATURE = 0x800,
    FSA_BATT_VALID_STATE_20 = 0x1000,
    FSA_BATT_VALID_STATE_40 = 0x2000,
    FSA_BATT_VALID_VALUE_GROUP = 0x4000,
    FSA_BATT_VALID_VOLTAGE = 0x8000,
    FSA_BATT_VALID_FURTHER_VALUES = 0x10000,
    FSA_BATT_VALID_CHARGE_KNOWN = 0x20000,
    FSA_BATT_VALID_DATES = 0x80000000,
};

// The battery record. Level 1 fills the first 40 bytes (through
// secondMarks), level 2 all 60; `valid` tells which fields hold data.
struct FSA_BATTERY_INFO {
    uint32_t valid;
    uint32_t reserved1;
    uint32_t stateFlags;
    uint16_t temperature;        // tenths of a kelvin
    int16_t current;             // mA
    uint16_t designCapacity;     // mAh
    uint16_t fullChargeCapacity; // mAh
    uint16_t remainingCapacity;  // mAh
    uint16_t reserved2[2];
    uint16_t extraValue;
    uint32_t nextRecondition;    // date word
    uint32_t lastRecondition;    // date word
    uint8_t reconditionMarks[2];
    uint8_t secondMarks[2];
    // level 2
    uint16_t valueGroupFirst;
    uint16_t voltage;            // mV
    uint16_t valueGroup[4];
    uint16_t furtherValues[4];
};
static_assert(sizeof(FSA_BATTERY_INFO) == 60, "battery record is 60 bytes");
static_assert(offsetof(FSA_BATTERY_INFO, valueGroupFirst) == 40, "level 1 fills 40 bytes");

// One decoded entry of the NVRAM event log. The first byte of the
// caller's buffer (entryCount of the first entry) receives the number of
// entries. The group record is held whole, so an entry is 408 bytes.
struct FSA_EVENT_LOG_ENTRY {
    uint8_t entryCount;
    uint8_t reserved1[7];
    uint32_t timeStamp;
    uint32_t reserved2;
    uint32_t eventCode;
    uint32_t reserved3;
    FSA_EVENT_DETAILS details;
    uint32_t reserved4;
    tag_FSA_EVENT_GROUP_INFO group;
};
static_assert(offsetof(FSA_EVENT_LOG_ENTRY, timeStamp) == 8, "time stamp at 8");
static_assert(offsetof(FSA_EVENT_LOG_ENTRY, eventCode) == 16, "event code at 16");
static_assert(offsetof(FSA_EVENT_LOG_ENTRY, details) == 24, "details at 24");
static_assert(offsetof(FSA_EVENT_LOG_ENTRY, group) == 348, "group at 348");
static_assert(sizeof(FSA_EVENT_LOG_ENTRY) == 408, "log entry holds its whole group record");

// Entries the back end asks for at once.
constexpr uint32_t FSA_NVRAM_EVENT_LOG_ENTRIES = 256;

// Runs NVRAM `operation` (FSA_NVO_*): 1; 7 (no record); 92 (unknown);
// 122 (changing operation on a read-only handle); 166, 167, 535, 601, 602.
FSA_STATUS FsaNvram(FSA_HANDLE handle, uint32_t operation, FSA_NVRAM_INFO* record);

// Reads the battery record at `level` 1 or 2 (else 7): 1; 620 (no
// battery); or the failure of a battery request. `unused` is not read.
FSA_STATUS FsaBattery(FSA_HANDLE handle, uint32_t level, FSA_BATTERY_INFO* record, uint32_t unused);

// Prints the battery report through `callback`.
void MSC_ShowBattery(FSAAPI_CONTEXT* context, FSA_PRINT_CALLBACK callback, void* user);

// Reads and decodes the NVRAM event log into `buffer` of `capacity` bytes:
// 1; 31 (no NVRAM event log); 37 (the log request failed); 38 (an
// unexpected answer); 5 (the buffer cannot hold the entries); 91.
FSA_STATUS FsaGetNvramEventLog(FSA_HANDLE handle, FSA_EVENT_LOG_ENTRY* buffer, uint32_t capacity);

// Empties the NVRAM event log: 1, 31, or the transport failure.
FSA_STATUS FsaResetNvramEventLog(FSA_HANDLE handle);

// Internal: the NVRAM file-system request of `requestLength` bytes sent as
// FIB NuFileSystem; up to `answerLength` bytes of the answer payload are
// copied to `answer`.
FSA_STATUS FS_SendReceiveFib(FSAAPI_CONTEXT* context, const void* request, uint32_t requestLength, void* answer,
                             uint32_t answerLength);
// Internal: tells the adapter a new battery was fitted: 1 or 535.
FSA_STATUS NVRAM_NewBattery(FSAAPI_CONTEXT* context, uint32_t value);
