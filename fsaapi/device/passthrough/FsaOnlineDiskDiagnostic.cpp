// The online self-test of a disk: SEND DIAGNOSTIC to start or abort it,
// REQUEST SENSE for its progress and the self-test log page for its result.
#include "fsaapi/device/passthrough/FsaScsiPassThrough.h"

#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/device/passthrough/FsaScsiOutcome.h"
#include "fsaapi/os/scsi/FaosScsiCommand.h"

#include "common/bytes/ByteReader.h"
#include "common/records/LogPageLayouts.h"
#include "common/records/LogSenseCdbLayout.h"
#include "common/records/NormalisedSense.h"
#include "common/records/ScsiOperationCodes.h"

#include <cstring>

namespace {

constexpr uint32_t SenseSize = 32;
constexpr uint32_t LogPageSize = 256;
namespace SenseKey = StructureLayouts::SenseKey;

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
        command.cdb[0] = StructureLayouts::ScsiOperation::SendDiagnostic;
        command.cdb[1] = selfTest[type];
        return true;
    }
    case 4:
        command.cdb[0] = StructureLayouts::ScsiOperation::RequestSense;
        command.cdb[4] = SenseSize;
        command.dataLength = SenseSize;
        return true;
    case 5: {
        namespace LogSense = StructureLayouts::LogSenseCdbLayout;
        const LogSense::Cdb cdb =
            LogSense::cumulative(StructureLayouts::LogPageCodes::SelfTestResults, static_cast<uint16_t>(LogPageSize));
        static_assert(sizeof command.cdb >= LogSense::RecordSize, "the block fits the command");
        std::memcpy(command.cdb, cdb.data(), cdb.size());
        command.cdbLength = LogSense::RecordSize;
        command.dataLength = LogPageSize;
        return true;
    }
    default:
        return false;
    }
}

namespace Sense = StructureLayouts::Sense;

void takeSense(DISK_DIAGNOSTIC_STATE& state, const Sense::NormalisedSense& sense)
{
    state.senseKey = sense.key;
    state.senseAsc = sense.asc;
    state.senseAscq = sense.ascq;
}

// The sense the drive returned, read inside the bytes it returned: a field
// the sense stops short of reads 0.
void refused(DISK_DIAGNOSTIC_STATE& state, const unsigned char* sense, uint32_t senseLength)
{
    state.diagStatus = FSA_DIAG_REFUSED;
    if (senseLength != 0)
        takeSense(state, Sense::normalise(sense, senseLength < SenseSize ? senseLength : SenseSize));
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

// The self-test results page (10h): its newest result is the parameter at
// byte 4, 20 bytes long, with its time stamp, result code and sense.
constexpr size_t ResultsPageCode = 0, NewestResult = 4, ResultLength = 20;
constexpr size_t ResultCode = 8, TimeStamp = 10, ResultSenseKey = 20, ResultAsc = 21, ResultAscq = 22;

// What the command's answer says of the self-test. A command that moved
// data is judged by the bytes that arrived: an answer too short to hold
// what it is read for fails the call (no state is made of the zero fill).
FSA_STATUS judge(uint32_t type, const FsaScsiOutcome& outcome, const unsigned char* data, const unsigned char* sense,
                 uint32_t senseLength, DISK_DIAGNOSTIC_STATE& state)
{
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 6:
        if (outcome.succeeded) {
            state.diagStatus = type == 1 ? FSA_DIAG_ABORTED : type == 6 ? FSA_DIAG_PASSED : FSA_DIAG_STARTED;
            return FSA_STS_SUCCESS;
        }
        refused(state, sense, senseLength);
        if (type == 6 && state.senseKey == SenseKey::HardwareError)
            state.diagStatus = FSA_DIAG_FAILED;
        return FSA_STS_SUCCESS;
    case 4: {
        if (!outcome.succeeded) {
            refused(state, sense, senseLength);
            return FSA_STS_SUCCESS;
        }
        const Sense::NormalisedSense in = Sense::normalise(data, outcome.delivered);
        if (!in.hasKey || !in.hasAsc || !in.hasAscq)
            return FSA_STS_FAILURE;
        state.diagStatus = FSA_DIAG_SENSE_ONLY;
        takeSense(state, in);
        if (state.senseKey == SenseKey::NotReady && state.senseAsc == 0x04 && state.senseAscq == 0x09)
            state.diagStatus = FSA_DIAG_IN_PROGRESS;
        else if (state.senseKey == SenseKey::AbortedCommand && state.senseAsc == 0x3E && state.senseAscq == 0x03)
            state.diagStatus = FSA_DIAG_ABORTED;
        if (in.hasSpecific && in.specific[0] == 0x80) {
            // The progress indication: a fraction of 65536.
            const uint32_t fraction = in.progress();
            state.progress = (fraction * 1000) >> 16;
        }
        return FSA_STS_SUCCESS;
    }
    case 5: {
        const Common::ByteReader in(data, outcome.delivered);
        if (outcome.succeeded && !in.has(NewestResult, ResultLength))
            return FSA_STS_FAILURE;
        if (!outcome.succeeded || in.u8(ResultsPageCode) != 0x10 || (in.u8(TimeStamp) == 0 && in.u8(TimeStamp + 1) == 0)) {
            refused(state, sense, senseLength);
            return FSA_STS_SUCCESS;
        }
        state.diagStatus = selfTestResult(in.u8(ResultCode) & 0x0F);
        state.senseKey = in.u8(ResultSenseKey) & 0x0F;
        state.senseAsc = in.u8(ResultAsc);
        state.senseAscq = in.u8(ResultAscq);
        return FSA_STS_SUCCESS;
    }
    default:
        return FSA_STS_SUCCESS;
    }
}

} // namespace

FSA_STATUS FsaOnlineDiskDiagnostic(FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device, uint32_t type,
                                   DISK_DIAGNOSTIC_STATE* state)
{
    return FsaApiCall("FsaOnlineDiskDiagnostic", handle, FsaCallNeedsOf(FsaCallKind::Write), [&](FSAAPI_CONTEXT*) -> FSA_STATUS {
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
        const uint32_t direction = command.dataLength != 0 ? FSA_SCSI_DATA_IN : FSA_SCSI_NO_DATA;
        const FsaScsiOutcome outcome =
            FsaJudgeScsiOutcome(direction, requestStatus, scsiStatus, transferred, command.dataLength);
        const FSA_STATUS judged = judge(type, outcome, data, sense, senseLength, *state);
        if (judged != FSA_STS_SUCCESS) {
            std::memset(state, 0, sizeof *state);
            return judged;
        }
        return senseLength != 0 && state->senseKey == SenseKey::IllegalRequest ? FSA_STS_NOT_SUPPORTED
                                                                               : FSA_STS_SUCCESS;
    });
}
