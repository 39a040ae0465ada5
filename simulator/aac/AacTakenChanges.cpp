#include "simulator/aac/AacTakenChanges.h"

#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/AacCtStatus.h"
#include "simulator/aac/physical/AacDriveLogs.h"
#include "simulator/aac/physical/AacSasPhyCounters.h"
#include "simulator/aac/services/AacHardwareServices.h"
#include "simulator/aac/services/AacNvram.h"

namespace Sim {

namespace {

// Where a FIB's answer says it was taken.
enum class Answer {
    // A container command: VM status 0 and the CT status given.
    CtStatus,
    // The answer's first word is the status given (device controls, the
    // VM commands whose first word is their status, other FIBs).
    FirstWord,
    // A set of dynamic properties: status 0 and no detail code.
    PropertiesTaken,
    // A job request: not refused, and the job status given.
    JobStatus,
    // The second word is the status given (the error-tuning profiles).
    SecondWord,
    // The fourth word is the status given (a SerDes setting).
    FourthWord,
};

constexpr uint32_t Any = 0xFFFFFFFFu;
constexpr uint32_t PerformanceSet = 29;
constexpr uint32_t TargetDeviceControl = 80;
constexpr uint32_t FlashNewCode = 82;
constexpr uint32_t FlashEndWrite = 0x12066;
constexpr uint32_t NewBatteryNotice = 0xF0000;
constexpr uint32_t ErrorTuningSet = 32;
constexpr uint32_t SasNvsramAccess = 23;
constexpr uint16_t PhyInfo = AacSasPhyCounters::SasRequestPhyInfo;
constexpr uint32_t PhyCountersCleared = AacSasPhyCounters::Clear;
constexpr uint32_t PhyCountersReadAndCleared = AacSasPhyCounters::ResetAfterRead;
// An enclosure processor's requests, by command word: its alarm and
// identify light on and off, a slot's identify light on and off, an SES
// page sent (a control page, a string of an image) and a buffer written.
constexpr uint32_t EnclosureAlarmOn = (2u << 16) | 0x100, EnclosureAlarmOff = (2u << 16) | 0x101;
constexpr uint32_t EnclosureIdentifyOn = (2u << 16) | 0x285, EnclosureIdentifyOff = (2u << 16) | 0x286;
constexpr uint32_t SlotIdentifyOn = (3u << 16) | 0x402, SlotIdentifyOff = (3u << 16) | 0x403;
constexpr uint32_t SesPageSent = (100u << 16) | 0x2000, SesBufferWritten = (100u << 16) | 0x8000;

struct TakenChange {
    uint16_t fib;
    uint32_t command;    // VM command, job code, another FIB's first word (Any: every one)
    uint32_t subcommand; // container subcommand or command word, device control command, another FIB's second word
    uint32_t operation;  // a device control's operation, a container command's first parameter (Any: every one)
    Answer answer;
    uint32_t taken;      // the status of a request taken
};

// The changes, by the request that asks for each and the status of the
// answer that took it.
constexpr TakenChange TakenChanges[] = {
    // Logical drives made (the current and 64-bit creation requests: the
    // simulated firmware builds nothing it is asked for in the older form
    // or by the QORIO request), deleted, renumbered, their spaces and
    // partition entries cleared, volume and stripe sets made over them.
    {Aac::ContainerCommand, AacVmContainerConfig, 179, Any, Answer::CtStatus, 112},
    {Aac::ContainerCommand, AacVmContainerConfig, 221, Any, Answer::CtStatus, 112},
    {Aac::ContainerCommand, AacVmContainerConfig, 17, Any, Answer::CtStatus, 59},
    {Aac::ContainerCommand, AacVmContainerConfig, 21, Any, Answer::CtStatus, 64},
    {Aac::ContainerCommand, AacVmContainerConfig, 59, Any, Answer::CtStatus, 153},
    {Aac::ContainerCommand, AacVmContainerConfig, 59, Any, Answer::CtStatus, 159},
    {Aac::ContainerCommand, AacVmContainerConfig, 14, Any, Answer::CtStatus, 0},
    {Aac::ContainerCommand, AacVmContainerConfig, 209, Any, Answer::CtStatus, AacCtStatus::Ok},
    {Aac::ContainerCommand, AacVmContainerConfig, 171, Any, Answer::CtStatus, 7},
    {Aac::ContainerCommand, AacVmContainerConfig, 172, Any, Answer::CtStatus, 322},
    // Their names, caches, user flags, mirrors and states.
    {Aac::ContainerCommand, AacVmContainerConfig, 131, Any, Answer::CtStatus, AacCtStatus::Ok},
    {Aac::ContainerCommand, AacVmContainerConfig, 111, Any, Answer::CtStatus, 264},
    {Aac::ContainerCommand, AacVmContainerConfig, 132, Any, Answer::CtStatus, AacCtStatus::Ok},
    {Aac::ContainerCommand, AacVmContainerConfig, 106, Any, Answer::CtStatus, 236},
    {Aac::ContainerCommand, AacVmContainerConfig, 24, Any, Answer::CtStatus, 89},
    {Aac::ContainerCommand, AacVmContainerConfig, 25, Any, Answer::CtStatus, 0},
    {Aac::ContainerCommand, AacVmContainerConfig, 30, Any, Answer::CtStatus, 134},
    {Aac::ContainerCommand, AacVmContainerConfig, 31, Any, Answer::CtStatus, 134},
    {Aac::ContainerCommand, AacVmContainerConfig, 49, Any, Answer::CtStatus, 13},
    {Aac::ContainerCommand, AacVmContainerConfig, 50, Any, Answer::CtStatus, 11},
    {Aac::ContainerCommand, AacVmContainerConfig, 51, Any, Answer::CtStatus, 141},
    {Aac::ContainerCommand, AacVmContainerConfig, 52, Any, Answer::CtStatus, 141},
    {Aac::ContainerCommand, AacVmContainerConfig, 72, Any, Answer::CtStatus, 190},
    {Aac::ContainerCommand, AacVmContainerConfig, 133, Any, Answer::CtStatus, 308},
    {Aac::ContainerCommand, AacVmContainerConfig, 134, Any, Answer::CtStatus, 309},
    // A drive's boot record written (its metadata erased).
    {Aac::ContainerCommand, AacVmContainerConfig, 6, Any, Answer::CtStatus, AacCtStatus::Ok},
    // Hot spares assigned and taken away.
    {Aac::ContainerCommand, AacVmContainerConfig, 41, Any, Answer::CtStatus, 82},
    {Aac::ContainerCommand, AacVmContainerConfig, 42, Any, Answer::CtStatus, 82},
    // Tasks: builds, checks and verifies started, migrations, the
    // background verify and its delay.
    {Aac::ContainerCommand, AacVmContainerConfig, 61, Any, Answer::CtStatus, 163},
    {Aac::ContainerCommand, AacVmContainerConfig, 67, Any, Answer::CtStatus, 163},
    {Aac::ContainerCommand, AacVmContainerConfig, 141, Any, Answer::CtStatus, 163},
    {Aac::ContainerCommand, AacVmContainerConfig, 142, Any, Answer::CtStatus, 163},
    {Aac::ContainerCommand, AacVmContainerConfig, 109, Any, Answer::CtStatus, 253},
    {Aac::ContainerCommand, AacVmContainerConfig, 252, Any, Answer::CtStatus, 253},
    {Aac::ContainerCommand, AacVmContainerConfig, 173, Any, Answer::CtStatus, AacCtStatus::Ok},
    {Aac::ContainerCommand, AacVmContainerConfig, 205, Any, Answer::CtStatus, 0},
    // Adapter settings: automatic failover, the dynamic properties (power,
    // performance mode, controller-wide switches) and a performance mode's
    // parameters.
    {Aac::ContainerCommand, AacVmContainerConfig, 168, Any, Answer::CtStatus, AacCtStatus::Ok},
    {Aac::ContainerCommand, AacVmSetDynAdapProps, Any, Any, Answer::PropertiesTaken, 0},
    {Aac::ContainerCommand, PerformanceSet, Any, Any, Answer::FirstWord, 0},
    // The adapter's settings of the drives' caches, the statistics and the
    // preserved cache started again, the SAS settings in its NVSRAM
    // cleared, the error-tuning profiles, the PBSI and SerDes settings.
    {Aac::ContainerCommand, AacVmContainerConfig, 238, Any, Answer::CtStatus, AacCtStatus::Ok},
    {Aac::ContainerCommand, AacVmContainerConfig, 244, 2, Answer::CtStatus, AacCtStatus::Ok},
    {Aac::ContainerCommand, AacVmContainerConfig, 258, Any, Answer::CtStatus, AacCtStatus::Ok},
    {Aac::ContainerCommand, SasNvsramAccess, 10, Any, Answer::CtStatus, 0},
    {Aac::ContainerCommand, ErrorTuningSet, Any, Any, Answer::SecondWord, 0},
    {Aac::PowerBackupInfo, 1, Any, Any, Answer::FirstWord, 0},
    {AacHardwareServices::SerdesCommand, Any, 2, Any, Answer::FourthWord, 0},
    // The drives: protected, released and initialised by list, their
    // JBODs made and taken apart, their SSD-cache pool and its settings,
    // the power settings of a logical drive, the segments deleted.
    {Aac::ContainerCommand, AacVmContainerConfig, 251, Any, Answer::CtStatus, AacCtStatus::Ok},
    {Aac::ContainerCommand, AacVmContainerConfig, 242, Any, Answer::CtStatus, 403},
    {Aac::ContainerCommand, AacVmContainerConfig, 243, Any, Answer::CtStatus, 405},
    {Aac::ContainerCommand, AacVmContainerConfig, 254, 1, Answer::CtStatus, AacCtStatus::Ok},
    {Aac::ContainerCommand, AacVmContainerConfig, 254, 2, Answer::CtStatus, AacCtStatus::Ok},
    {Aac::ContainerCommand, AacVmContainerConfig, 254, 3, Answer::CtStatus, AacCtStatus::Ok},
    {Aac::ContainerCommand, AacVmContainerConfig, 254, 4, Answer::CtStatus, AacCtStatus::Ok},
    {Aac::ContainerCommand, AacVmContainerConfig, 254, 8, Answer::CtStatus, AacCtStatus::Ok},
    {Aac::ContainerCommand, AacVmContainerConfig, 254, 9, Answer::CtStatus, AacCtStatus::Ok},
    {Aac::ContainerCommand, AacVmContainerConfig, 254, 10, Answer::CtStatus, AacCtStatus::Ok},
    {Aac::ContainerCommand, AacVmContainerConfig, 246, 2, Answer::CtStatus, AacCtStatus::Ok},
    {Aac::ContainerCommand, AacVmContainerConfig, 250, Any, Answer::CtStatus, AacCtStatus::Ok},
    // Logical drives deleted as a list (every one of it), forced online,
    // a snapshot taken away.
    {Aac::ContainerCommand, AacVmContainerConfig, 264, Any, Answer::CtStatus, 59},
    {Aac::ContainerCommand, AacVmContainerConfig, 224, Any, Answer::CtStatus, 287},
    {Aac::ContainerCommand, AacVmContainerConfig, 105, Any, Answer::CtStatus, 234},
    // An enclosure processor's lights and alarm, the pages and buffers
    // it took.
    {Aac::ContainerCommand, AacVmEnclosureMgt, EnclosureAlarmOn, Any, Answer::FirstWord, 0},
    {Aac::ContainerCommand, AacVmEnclosureMgt, EnclosureAlarmOff, Any, Answer::FirstWord, 0},
    {Aac::ContainerCommand, AacVmEnclosureMgt, EnclosureIdentifyOn, Any, Answer::FirstWord, 0},
    {Aac::ContainerCommand, AacVmEnclosureMgt, EnclosureIdentifyOff, Any, Answer::FirstWord, 0},
    {Aac::ContainerCommand, AacVmEnclosureMgt, SlotIdentifyOn, Any, Answer::FirstWord, 0},
    {Aac::ContainerCommand, AacVmEnclosureMgt, SlotIdentifyOff, Any, Answer::FirstWord, 0},
    {Aac::ContainerCommand, AacVmEnclosureMgt, SesPageSent, Any, Answer::FirstWord, 0},
    {Aac::ContainerCommand, AacVmEnclosureMgt, SesBufferWritten, Any, Answer::FirstWord, 0},
    // A drive taken down or enabled again, an image written whole into
    // the flash, a new battery made known.
    {Aac::ContainerCommand, AacVmIoctl, TargetDeviceControl, Any, Answer::FirstWord, 0},
    {Aac::ContainerCommand, AacVmIoctl, FlashNewCode, FlashEndWrite, Answer::FirstWord, 0},
    {Aac::ContainerCommand, AacVmIoctl, NewBatteryNotice, Any, Answer::FirstWord, 0},
    // A SAS phy's counters cleared, alone or after they were read.
    {PhyInfo, Any, Any, PhyCountersCleared, Answer::FirstWord, 0},
    {PhyInfo, Any, Any, PhyCountersReadAndCleared, Answer::FirstWord, 0},
    {PhyInfo, Any, Any, PhyCountersCleared | PhyCountersReadAndCleared, Answer::FirstWord, 0},
    // A job stopped, suspended, resumed, moved on or finished.
    {Aac::AifRequest, 104, Any, Any, Answer::JobStatus, 1},
    {Aac::AifRequest, 105, Any, Any, Answer::JobStatus, 1},
    {Aac::AifRequest, 106, Any, Any, Answer::JobStatus, 1},
    {Aac::AifRequest, 109, Any, Any, Answer::JobStatus, 1},
    {Aac::AifRequest, 110, Any, Any, Answer::JobStatus, 1},
    // The drive error table and the dead-drive log cleared.
    {Aac::ContainerCommand, AacDriveLogs::VmDriveLogs, 1, Any, Answer::CtStatus, AacCtStatus::Ok},
    {Aac::ContainerCommand, AacDriveLogs::VmDriveLogs, 5, Any, Answer::CtStatus, AacCtStatus::Ok},
    // The event log cleared.
    {AacNvram::ResetLogCommand, Any, Any, Any, Answer::FirstWord, 0},
};

bool matches(uint32_t wanted, uint32_t asked) { return wanted == Any || wanted == asked; }

// The payload's word at `offset`; a word the FIB does not reach reads as
// Any, which no status is.
uint32_t word(const Aac::Bytes& payload, size_t offset)
{
    return offset + 4 <= payload.size() ? payload.u32(offset) : Any;
}

bool answeredAs(Answer answer, uint32_t taken, const Aac::Bytes& payload)
{
    switch (answer) {
    case Answer::CtStatus:
        return word(payload, 0) == 0 && word(payload, 8) == taken;
    case Answer::FirstWord:
        return word(payload, 0) == taken;
    case Answer::PropertiesTaken:
        return word(payload, 0) == 0 && word(payload, 40) == 0;
    case Answer::JobStatus:
        return word(payload, 0) == 0 && word(payload, 4) == taken;
    case Answer::SecondWord:
        return word(payload, 4) == taken;
    case Answer::FourthWord:
        return word(payload, 12) == taken;
    }
    return false;
}

} // namespace

AacAskedRequest askedRequest(const Aac::Fib& fib)
{
    const Aac::Bytes payload = fib.payload();
    AacAskedRequest asked;
    asked.fib = fib.command();
    if (asked.fib == Aac::ContainerCommand) {
        asked.command = word(payload, 0);
        // A device control names its command at 16, and its control block
        // (from 20) its operation in its third word; another container
        // command its first parameter at 8.
        const bool control = asked.command == AacVmIoctl;
        asked.subcommand = word(payload, control ? 16 : 4);
        asked.operation = word(payload, control ? 28 : 8);
    } else {
        // A job request's code, and another FIB's first two words (the
        // PBSI request's subcommand, the SerDes request's direction) and
        // its word at 16 (the phy request's options).
        asked.command = word(payload, 0);
        asked.subcommand = word(payload, 4);
        asked.operation = word(payload, 16);
    }
    return asked;
}

bool tookChange(const AacAskedRequest& asked, const Aac::Fib& answered)
{
    const Aac::Bytes payload = answered.payload();
    for (const TakenChange& change : TakenChanges)
        if (change.fib == asked.fib && matches(change.command, asked.command) &&
            matches(change.subcommand, asked.subcommand) && matches(change.operation, asked.operation) &&
            answeredAs(change.answer, change.taken, payload))
            return true;
    return false;
}

} // namespace Sim
