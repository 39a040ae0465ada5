// Raw SCSI commands to a device behind the adapter: through the device's
// SCSI generic node when the OS has one, else as a raw request through the
// adapter's driver.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

class FSAAPI_CONTEXT;

enum : uint32_t {
    FSA_SCSI_NO_DATA = 0,
    FSA_SCSI_DATA_IN = 1,
    FSA_SCSI_DATA_OUT = 2,
};

constexpr uint32_t FSA_SCSI_MAX_CDB = 16;

struct FSA_SCSI_COMMAND {
    const FSA_STORAGE_DEVICE* device;
    uint32_t cdbLength;
    const unsigned char* cdb;
    uint32_t* transferred;
    void* data;
    uint32_t dataLength;
    uint32_t direction;
    int senseWanted;
    uint32_t* senseLength;
    unsigned char* senseBuffer;
    uint32_t senseBufferSize;
    uint32_t* scsiStatus;
    // The adapter's SRB status (common/records/aacraid/AacSrbStatus.h): the
    // raw request reports it, and a command sent through the SCSI generic
    // node is given the one its host, driver and SCSI status stand for.
    uint32_t* requestStatus;
};

FSA_STATUS faos_SendScsiCommand(FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE* device, uint32_t cdbLength,
                                const unsigned char* cdb, uint32_t* transferred, void* data, uint32_t dataLength,
                                uint32_t direction, int senseWanted, uint32_t* senseLength, unsigned char* senseBuffer,
                                uint32_t senseBufferSize, uint32_t* scsiStatus, uint32_t* requestStatus);

// The Linux form; raises its failures.
FSA_STATUS faux_SendScsiCommand(FSAAPI_CONTEXT* context, const FSA_SCSI_COMMAND& command);
