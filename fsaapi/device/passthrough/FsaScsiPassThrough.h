// SCSI commands sent to a drive through the public pass-through, and the
// online self-test of a disk built on it.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

// True when the command may change the drive (its data, its state or its
// settings): data going out, and every command but the known reads.
bool FsaScsiCommandMayWrite(const unsigned char* cdb, uint32_t cdbLength, uint32_t direction);

// A read call for commands that only read; a command that may write needs
// a read-write open (122 otherwise).
FSA_STATUS FsaSendScsiCommand(FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device, uint32_t cdbLength,
                              const unsigned char* cdb, uint32_t* transferred, void* data, uint32_t dataLength,
                              uint32_t direction, int senseWanted, uint32_t* senseLength, unsigned char* senseBuffer,
                              uint32_t senseBufferSize, uint32_t* scsiStatus, uint32_t* requestStatus);

struct DISK_DIAGNOSTIC_STATE {
    uint32_t diagStatus;
    uint32_t progress; // thousandths
    uint8_t senseKey;
    uint8_t senseAsc;
    uint8_t senseAscq;
    uint8_t reserved[121];
};
static_assert(sizeof(DISK_DIAGNOSTIC_STATE) == 132, "diagnostic state is 132 bytes");

enum : uint32_t {
    FSA_DIAG_NOT_COMPLETED = 0,
    FSA_DIAG_STARTED = 1,
    FSA_DIAG_REFUSED = 2,
    FSA_DIAG_IN_PROGRESS = 3,
    FSA_DIAG_SENSE_ONLY = 4,
    FSA_DIAG_PASSED = 5,
    FSA_DIAG_FAILED = 6,
    FSA_DIAG_ABORTED = 7,
    FSA_DIAG_INCOMPLETE = 8,
};

// Diagnostic types: 1 abort, 2 short, 3 extended, 6 default self-test,
// 4 progress, 5 results.
FSA_STATUS FsaOnlineDiskDiagnostic(FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device, uint32_t type,
                                   DISK_DIAGNOSTIC_STATE* state);
