// The online self-test of a disk: SEND DIAGNOSTIC to start or abort it,
// REQUEST SENSE for its progress and the self-test log page for its result.
#include "fsaapi/device/FsaScsiPassThrough.h"

#include "fsaapi/core/handles/FsaApiFrame.h"
#include "fsaapi/core/fib/FsaBytes.h"
#include "fsaapi/os/FaosScsiCommand.h"

#include "common/records/FixedSenseLayout.h"

#include <cstring>

namespace {

constexpr uint32_t SenseSize = 32;
constexpr uint32_t LogPageSize = 256;
constexpr uint32_t RequestStatusUnderrun = 18;
constexpr uint8_t SenseKeyIllegalRequest = 5;

struct Command {
    unsigned char cdb[10];
    uint32_t cdbLength;
    uint32_t dataLength;
};

bool commandFor(uint32_t type, Command& command)
{
    std::memset(&command, 0, sizeof command);
    command.cdbLength = 6;
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 6: {
        static const unsigned char selfTest[] = {0, 0x80, 0x20, 0x40, 0, 0, 0x04};
        command.cdb[0] = 0x1D;
        command.cdb[1] = selfTest[type];
        return true;
    }
    case 4:
        command.cdb[0] = 0x03;
        command.cdb[4] = SenseSize;
        command.dataLength = SenseSize;
        return true;
    case 5:
        command.cdb[0] = 0x4D;
        command.cdb[2] = 0x50;
        command.cdb[7] = 0x01;
        command.cdb[8] = 0x00;
        command.cdbLength = 10;
        command.dataLength = LogPageSize;
        return true;
    default:
        return false;
    }
}

void takeSense(DISK_DIAGNOSTIC_STATE& state, const StructureLayouts::FixedSenseLayout::FixedSense& sense)
{
    state.senseKey = sense.key;
    state.senseAsc = sense.asc;
    state.senseAscq = sense.ascq;
}

void refused(DISK_DIAGNOSTIC_STATE& state, const unsigned char* sense, uint32_t senseLength)
{
    state.diagStatus = FSA_DIAG_REFUSED;
    if (senseLength != 0)
        takeSense(state, StructureLayouts::FixedSenseLayout::decode(sense, SenseSize));
}

uint32_t selfTestResult(uint8_t code)
{
    switch (code) {
    case 0:
        return FSA_DIAG_PASSED;
    case 1:
    case 2:
        return FSA_DIAG_ABORTED;
    case 3:
        return FSA_DIAG_INCOMPLETE;
    case 4:
    case 5:
    case 6:
    case 7:
        return FSA_DIAG_FAILED;
    case 15:
        return FSA_DIAG_IN_PROGRESS;
    default:
        return FSA_DIAG_REFUSED;
    }
}

void judge(uint32_t type, uint32_t requestStatus, const unsigned char* data, const unsigned char* sense,
           uint32_t senseLength, DISK_DIAGNOSTIC_STATE& state)
{
    const bool good = requestStatus == FSA_SCSI_REQUEST_GOOD;
    const bool accepted = good || requestStatus == RequestStatusUnderrun;
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 6:
        if (good) {
            state.diagStatus = type == 1 ? FSA_DIAG_ABORTED : type == 6 ? FSA_DIAG_PASSED : FSA_DIAG_STARTED;
            return;
        }
        refused(state, sense, senseLength);
        if (type == 6 && state.senseKey == 4)
            state.diagStatus = FSA_DIAG_FAILED;
        return;
    case 4: {
        if (!accepted) {
            refused(state, sense, senseLength);
            return;
        }
        const StructureLayouts::FixedSenseLayout::FixedSense in = StructureLayouts::FixedSenseLayout::decode(data, SenseSize);
        state.diagStatus = FSA_DIAG_SENSE_ONLY;
        takeSense(state, in);
        if (state.senseKey == 0x02 && state.senseAsc == 0x04 && state.senseAscq == 0x09)
            state.diagStatus = FSA_DIAG_IN_PROGRESS;
        else if (state.senseKey == 0x0B && state.senseAsc == 0x3E && state.senseAscq == 0x03)
            state.diagStatus = FSA_DIAG_ABORTED;
        if (in.specific[0] == 0x80) {
            // The progress indication: a fraction of 65536.
            const uint32_t fraction = in.progress();
            state.progress = (fraction * 1000) >> 16;
        }
        return;
    }
    case 5: {
        const FsaByteReader in(data, LogPageSize);
        if (!accepted || in.u8(0) != 0x10 || (in.u8(10) == 0 && in.u8(11) == 0)) {
            refused(state, sense, senseLength);
            return;
        }
        state.diagStatus = selfTestResult(in.u8(8) & 0x0F);
        state.senseKey = in.u8(20) & 0x0F;
        state.senseAsc = in.u8(21);
        state.senseAscq = in.u8(22);
        return;
    }
    default:
        return;
    }
}

FsaCallNeeds diagnosticNeeds()
{
    FsaCallNeeds needs;
    needs.kind = FsaCallKind::Write;
    return needs;
}

} // namespace

FSA_STATUS FsaOnlineDiskDiagnostic(FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device, uint32_t type,
                                   DISK_DIAGNOSTIC_STATE* state)
{
    return FsaApiCall("FsaOnlineDiskDiagnostic", handle, diagnosticNeeds(), [&](FSAAPI_CONTEXT*) -> FSA_STATUS {
        if (state == nullptr || device == nullptr)
            return FSA_STS_BAD_PARAMETER;
        std::memset(state, 0, sizeof *state);
        Command command;
        if (!commandFor(type, command))
            return FSA_STS_BAD_PARAMETER;
        unsigned char data[LogPageSize] = {};
        unsigned char sense[SenseSize] = {};
        uint32_t senseLength = SenseSize, transferred = 0, scsiStatus = 0, requestStatus = 0;
        const FSA_STATUS sent = FsaSendScsiCommand(
            handle, device, command.cdbLength, command.cdb, &transferred, command.dataLength != 0 ? data : nullptr,
            command.dataLength, command.dataLength != 0 ? FSA_SCSI_DATA_IN : FSA_SCSI_NO_DATA, 1, &senseLength, sense,
            SenseSize, &scsiStatus, &requestStatus);
        if (sent != FSA_STS_SUCCESS)
            return sent;
        judge(type, requestStatus, data, sense, senseLength, *state);
        return senseLength != 0 && state->senseKey == SenseKeyIllegalRequest ? FSA_STS_NOT_SUPPORTED : FSA_STS_SUCCESS;
    });
}
