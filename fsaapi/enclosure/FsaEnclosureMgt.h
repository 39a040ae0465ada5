// Enclosure management: the public call through which callers count the
// enclosure processors behind an adapter and read their information, read
// enclosure and slot status, switch alarms and identify lights, and pass
// SCSI diagnostic pages and buffers to and from an enclosure. Every request
// is one enclosure command with a subcommand in a container-command FIB of
// VM command VM_EnclosureMgt.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/fib/FsaControlCodes.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstddef>
#include <cstdint>


// Enclosure commands.
enum : uint32_t {
    EM_NULL = 0,
    EM_GET_EMP_COUNT = 1,
    EM_ENCLOSURE_OP = 2,
    EM_SLOT_OP = 3,
    EM_FAN_OP = 4,
    EM_POWER_OP = 5,
    EM_TEMPERATURE_OP = 6,
    EM_GET_EMP_INFO = 7,
    EM_SET_EMPUPD_MODE = 8,
    EM_GET_SLOT_INFO = 9,
    EM_SCSI = 100,
    EM_CMD_END = 101,
};

// Enclosure subcommands the API itself names (the trace table names all).
enum : uint32_t {
    EM_SUB_NULL = 0,
    EM_SUB_ENCL_ALARM_ON = 0x100,
    EM_SUB_ENCL_ALARM_OFF = 0x101,
    EM_SUB_ENCL_GET_MONITOR_INTERVAL = 0x120,
    EM_SUB_ENCL_CONFIG_INFO = 0x240,
    EM_SUB_ENCL_ALL_STATUS = 0x280,
    EM_SUB_ENCL_IDENTIFY = 0x285,
    EM_SUB_ENCL_IDENTIFY_OFF = 0x286,
    EM_SUB_SLOT_IDENTIFY = 0x402,
    EM_SUB_SLOT_UNIDENTIFY = 0x403,
    EM_SUB_SLOT_STATUS = 0x482,
    EM_SUB_SLOT_ALL_STATUS = 0x483,
    EM_SUB_SCSI_SEND_DIAGNOSTIC = 0x2000,
    EM_SUB_SCSI_TEST_UNIT_READY = 0x2001,
    EM_SUB_SCSI_RECEIVE_DIAGNOSTIC = 0x2002,
    EM_SUB_SCSI_INQUIRY = 0x4000,
    EM_SUB_SCSI_READ_BUFFER = 0x4001,
    EM_SUB_SCSI_REQUEST_SENSE = 0x4002,
    EM_SUB_SCSI_WRITE_BUFFER = 0x8000,
    EM_SUB_SCSI_UPLOAD_FIRMWARE = 0x8001,
    EM_SUB_CMD_END = 0x8002,
};

// Data directions the call sets in the record, by subcommand class.
enum : uint32_t {
    FSA_EM_DIR_NONE = 0,
    FSA_EM_DIR_CONFIG_READ = 0x40,
    FSA_EM_DIR_STATUS_READ = 0x80,
    FSA_EM_DIR_SCSI_READ = 0x4000,
    FSA_EM_DIR_SCSI_WRITE = 0x8000,
};

constexpr uint32_t FSA_EM_STATUS_READ_LENGTH = 908;  // status reads into the data area
constexpr uint32_t FSA_EM_CONFIG_READ_LENGTH = 168;  // the configuration record
constexpr uint32_t FSA_EM_MAX_TRANSFER = 1984;       // one FIB's worth of data
constexpr uint32_t FSA_EM_CONFIG_SERIAL_OFFSET = 72; // adapter serial in the configuration record

// The caller's request and answer record (952 bytes, cleared before use).
struct FSA_ENCLOSURE_MGT {
    uint32_t command;
    uint32_t subcommand;
    uint32_t parameter[5]; // [0] enclosure processor, [1] slot or SCSI page code
    uint32_t dataLength;   // bytes through the caller's buffer (SCSI transfers)
    uint32_t dataDirection;
    // The answer data; for transfers through a caller buffer its first
    // 8 bytes hold the pointer to that buffer (FsaEnclosureSetBuffer).
    uint8_t dataArea[916];
};
static_assert(sizeof(FSA_ENCLOSURE_MGT) == 952, "enclosure record is 952 bytes");
static_assert(offsetof(FSA_ENCLOSURE_MGT, dataArea) == 36, "data area follows the nine words");

// The caller buffer of a SCSI transfer, kept in the record's data area.
void FsaEnclosureSetBuffer(FSA_ENCLOSURE_MGT* request, void* buffer);
void* FsaEnclosureBuffer(const FSA_ENCLOSURE_MGT* request);

// Sends `request` to its enclosure processor and fills the record's answer
// fields on success.
FSA_STATUS FsaEnclosureMgt(FSA_HANDLE handle, FSA_ENCLOSURE_MGT* request);
