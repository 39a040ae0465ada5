// The outcome of a command sent through FsaSendScsiCommand, judged as every
// pass-through of the program is judged: the request status (an SRB
// status, or the one the drive's generic node stands for), the drive's
// SCSI status and the bytes moved make one outcome. A read that succeeded
// hands on the bytes that arrived; its reader decodes only those.
#pragma once

#include <cstdint>

struct FsaScsiOutcome {
    bool succeeded = false;
    uint32_t delivered = 0; // bytes of the data buffer that arrived
};

// `direction` is the pass-through's (FSA_SCSI_NO_DATA, _DATA_IN, _DATA_OUT);
// `asked` the data buffer's length.
FsaScsiOutcome FsaJudgeScsiOutcome(uint32_t direction, uint32_t requestStatus, uint32_t scsiStatus,
                                   uint32_t transferred, uint32_t asked);
