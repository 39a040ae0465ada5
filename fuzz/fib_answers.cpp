// Firmware-API answers from outside: a simulated adapter answers the FIBs
// of the read calls below with payloads from the input (the FIB header as
// the driver leaves it), and each call decodes what came back.
#include "fsaapi/adapter/FsaAdapterQueries.h"
#include "fsaapi/adapter/FsaAlarm.h"
#include "fsaapi/adapter/FsaSpmParameters.h"
#include "fsaapi/adapterlogs/FsaAdapterLogs.h"
#include "fsaapi/ctrequests/adapter/CtAdapterSettings.h"
#include "fsaapi/entry/FsaAdapterOpen.h"
#include "fsaapi/drivesets/FsaDriveSets.h"
#include "fsaapi/fibrequests/FsaFibRequests.h"
#include "fsaapi/logical/info/FsaContainerInfoQueries.h"
#include "fsaapi/nvram/FsaNvram.h"
#include "fsaapi/spares/FsaFailoverOption.h"
#include "simulator/aac/AacFib.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/InputFibAnswer.h"
#include "fuzz/FuzzFsaAdapter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {


// The loop in the entry point gives each command listed here a handler that answers from the
// input. A read call added below whose command is not in this list gets no such handler from it.
constexpr uint16_t AnsweredCommands[] = {
    Sim::Aac::ContainerCommand,   Sim::Aac::CheckRevision,
    Sim::Aac::RequestAdapterInfo, Sim::Aac::IsAdapterPaused,
    Sim::Aac::RequestSupplementAdapterInfo, Sim::Aac::RequestSupplementAdapterInfoExt,
    Sim::Aac::RequestConnectorMap, Sim::Aac::AdapterEnvironmentInfo,
    Sim::Aac::GetMfgPcbaSN,       Sim::Aac::LargeTransfer,
    Sim::Aac::PowerBackupInfo,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    FuzzFsaAdapter adapter;
    // The first input byte is spent here, before a handler can draw on the input: 0x01 turns large
    // FIBs on, 0x02 leaves them off.
    adapter.setLargeFibs((input.u8() & 1) != 0);
    for (uint16_t command : AnsweredCommands) {
        // The handlers hold a reference to the one input, so answers take its bytes in the order
        // the FIBs arrive. Moving, adding or dropping a call below changes what the later calls
        // receive from the same input.
        adapter.adapter->setFibHandler(command, [&input](Sim::Aac::Fib& fib) { answerFibFromInput(fib, input); });
    }
    const FSA_HANDLE handle = adapter.handle();

    uint32_t word = 0;
    int flag = 0;
    FsaGetExpanderCount(handle, &word);
    FsaGetAutomaticFailover(handle, &word);
    FsaGetCopyback(handle, &word);
    FsaIsAdapterPaused(handle, &flag);
    FsaGetErrorTunableProfileID(handle, &word);
    // Static records like this one start zeroed and keep their contents from one input to the next
    // within a process.
    static FSA_HARDWARE_LOG hardwareLog;
    FsaGetHardwareLog(handle, &hardwareLog);
    static FSA_PBSI_CONFIG pbsi;
    FsaGetPbsiConfiguration(handle, &pbsi);
    static FSA_CODE_VERSION_STATUS version;
    FsaGetVersionStatus(handle, &version);
    // The size comes from an answer, so it is capped before it sizes a buffer. The cap also keeps
    // word + 1 from wrapping: 0xFFFFFFFF + 1 would be 0.
    if (FsaGetDriveErrorTableSize(handle, &word) == FSA_STS_SUCCESS && word <= 0x10000) {
        // The extra byte keeps the vector non-empty, so a size of 0 still gives one byte and a
        // real pointer.
        std::vector<unsigned char> table(word + 1);
        FsaGetDriveErrorTable2(handle, word, table.data());
    }
    static FSA_RAID6_OPTIONS raid6;
    FsaGetRaid6Options(handle, &raid6);
    static FSA_ALARM_STATE alarm;
    FsaAlarm(handle, FSA_ALARM_OP_GET_ENABLED, &alarm);
    static PERF_MODE_PARAMS spm;
    FsaGetSPMParameters(handle, &spm);
    static FSA_NVRAM_INFO nvram;
    FsaNvram(handle, FSA_NVO_GET_INFO, &nvram);
    static FSA_PCI_IDS ids;
    FsaGetPCIIds(handle, &ids);
    static TembraFeatures tembra;
    FsaGetTembraFeatures(handle, &tembra);
    static FSA_PRESERVED_CACHE_INFO preserved;
    FsaGetPreservedLogicalDriveInfo(handle, &preserved);
    // The map call below takes no length, so the buffer's room rests on the size read here.
    if (FsaGetConnectorMapSize(handle, &word) == FSA_STS_SUCCESS && word <= 0x10000) {
        std::vector<unsigned char> map(word + 1);
        FsaGetConnectorMap(handle, map.data());
    }
    static FSA_CONTAINER_INFO_EXTND info;
    FsaGetContainerInfo2(handle, 1, nullptr, &info, sizeof info);
    static std::vector<FSA_EVENT_LOG_ENTRY> entries(64);
    // The room is given in bytes, 64 times the entry size, not as a count of entries.
    FsaGetNvramEventLog(handle, entries.data(), static_cast<uint32_t>(entries.size() * sizeof(FSA_EVENT_LOG_ENTRY)));
    return 0;
}
