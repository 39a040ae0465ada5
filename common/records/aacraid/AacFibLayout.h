// The FIB: the request block the aacraid driver passes to the adapter and
// returns answered in place, 512 bytes (sent with FSACTL_SENDFIB) or 2048
// (a large FIB, FSACTL_SEND_LARGE_FIB). A 32-byte little-endian header is
// followed by the command data. One table of the header by name, and the
// FIB command codes the senders use.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace StructureLayouts {
namespace AacLayout {

namespace Fib {
inline constexpr StructureLayout::Member Members[] = {
    {"XferState", 0, 4, "DWORD"},
    {"Command", 4, 2, "WORD"},
    {"StructType", 6, 1, "BYTE"},
    {"Flags", 7, 1, "BYTE"},
    {"Size", 8, 2, "WORD"},
    {"SenderSize", 10, 2, "WORD"},
    {"SenderFibAddress", 12, 4, "DWORD"},
    {"ReceiverFibAddress", 16, 4, "DWORD"},
    {"SenderData", 20, 4, "DWORD"},
    {"reserved1", 24, 8, "RESERVED []"},
    {"Data", 32, 480, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 512 bytes");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

// The header before the command data, and the size of a large FIB.
constexpr uint32_t HeaderSize = at("Data");
constexpr uint32_t LargeRecordSize = 2048;

static_assert(at("Command") == 4 && at("StructType") == 6 && at("Flags") == 7 && at("Size") == 8 &&
                  at("SenderSize") == 10 && at("SenderData") == 20 && HeaderSize == 32,
              "the FIB header places");
} // namespace Fib

// The FIB commands, each once by name and code: the senders use them and
// the trace names them. The list makes the constants below and the trace's
// table of names (AAC_FIB_COMMANDS(X) expands X(name, code) for each).
// RequestPowerBackupInfo reads the power-backup information, and reads or
// sets the PBSI settings.
#define AAC_FIB_COMMANDS(X) \
    X(TestCommandResponse, 1) \
    X(TestAdapterCommand, 2) \
    X(LastTestCommand, 100) \
    X(ReinitHostNormCommandQueue, 101) \
    X(ReinitHostHighCommandQueue, 102) \
    X(ReinitHostHighRespQueue, 103) \
    X(ReinitHostNormRespQueue, 104) \
    X(ReinitAdapNormCommandQueue, 105) \
    X(ReinitAdapHighCommandQueue, 107) \
    X(ReinitAdapHighRespQueue, 108) \
    X(ReinitAdapNormRespQueue, 109) \
    X(InterfaceShutdown, 110) \
    X(DmaCommandFib, 120) \
    X(StartProfile, 121) \
    X(TermProfile, 122) \
    X(SpeedTest, 123) \
    X(TakeABreakPt, 124) \
    X(RequestPerfData, 125) \
    X(SetInterruptDefTimer, 126) \
    X(SetInterruptDefCount, 127) \
    X(GetInterruptDefStatus, 128) \
    X(LastCommCommand, 129) \
    X(NuFileSystem, 300) \
    X(UFS, 301) \
    X(HostFileSystem, 302) \
    X(LastFileSystemCommand, 303) \
    X(ContainerCommand, 500) \
    X(ContainerCommand64, 501) \
    X(RawIo, 502) \
    X(ClusterCommand, 550) \
    X(ScsiPortCommand, 600) \
    X(ScsiPortCommandU64, 601) \
    X(SataPortCommandU64, 602) \
    X(SasSmpPassThrough, 603) \
    X(SasRequestPhyInfo, 612) \
    X(AifRequest, 700) \
    X(CheckRevision, 701) \
    X(FsaHostShutdown, 702) \
    X(RequestAdapterInfo, 703) \
    X(IsAdapterPaused, 704) \
    X(SendHostTime, 705) \
    X(RequestSupplementAdapterInfo, 706) \
    X(RequestSupplementAdapterInfoExt, 707) \
    X(RequestConnectorMap, 708) \
    X(LastMiscCommand, 709) \
    X(OnLineDiagnostic, 800) \
    X(FduAdapterTest, 801) \
    X(RequestCompatibilityId, 802) \
    X(AdapterEnvironmentInfo, 803) \
    X(NvsramEventLog, 900) \
    X(ResetNvsramEventLogPointers, 901) \
    X(EnableEventLog, 902) \
    X(DisableEventLog, 903) \
    X(EncryptedKeyTransportFIB, 904) \
    X(GetMfgPcbaSN, 906) \
    X(GenFIBExecuteWithLargeTransfer, 907) \
    X(AtaPassThruFIB, 908) \
    X(SasExpanderRequest, 910) \
    X(InternalLogInfoRequest, 911) \
    X(InternalLogDataRequest, 912) \
    X(BackupUnitOperation, 913) \
    X(EqualizerInfoRequest, 914) \
    X(HardwareDiagnosticRequest, 915) \
    X(RequestPowerBackupInfo, 916) \
    X(HardwareLogRequest, 918) \
    X(PciSerdesRequest, 919)

namespace FibCommand {
#define AAC_FIB_COMMAND_CONSTANT(name, code) constexpr uint16_t name = code;
AAC_FIB_COMMANDS(AAC_FIB_COMMAND_CONSTANT)
#undef AAC_FIB_COMMAND_CONSTANT
} // namespace FibCommand

} // namespace AacLayout
} // namespace StructureLayouts
