// How a drive firmware download sent through a drive's SCSI pass-through
// judges a chunk the pass-through carried but answered in error (its SRB
// and SCSI statuses and its sense kept in the command): a drive that is
// not ready, or a request status that asks for a retry, may take the same
// chunk again; any other answer refuses it. The SAS and the SATA download
// loops share this one judgement, and the refusal of a download
// parameter.
#pragma once

#include "RaidLib/types/Ret.h"

#include <cstdint>

class SCSICommand;

// The pass-through's code for a command it carried whose statuses report
// a failure.
constexpr int32_t PassThroughAnsweredInError = -10;

enum class FirmwareChunkAnswer {
    Refused,    // the drive did not take the chunk
    NotReady,   // CHECK CONDITION with NOT READY: send the chunk again
    RetryAsked, // the request status asks for a retry: send the chunk again
};

// A CHECK CONDITION with a sense key above RECOVERED ERROR is judged by its
// key alone; otherwise the request status decides.
FirmwareChunkAnswer judgeFirmwareChunkAnswer(const SCSICommand& command);

// A download parameter refused before any chunk is sent: -2 with `value`
// (held at the largest 32-bit value) and the "Bad Parameter" line.
Ret refusedDownloadParameter(const char* source, int line, const char* text, unsigned long value);
