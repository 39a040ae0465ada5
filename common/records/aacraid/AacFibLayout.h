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

// The FIB commands: those the senders use and those the trace names.
namespace FibCommand {
constexpr uint16_t TestCommandResponse = 1;
constexpr uint16_t TestAdapterCommand = 2;
constexpr uint16_t LastTestCommand = 100;
constexpr uint16_t ReinitHostNormCommandQueue = 101;
constexpr uint16_t ReinitHostHighCommandQueue = 102;
constexpr uint16_t ReinitHostHighRespQueue = 103;
constexpr uint16_t ReinitHostNormRespQueue = 104;
constexpr uint16_t ReinitAdapNormCommandQueue = 105;
constexpr uint16_t ReinitAdapHighCommandQueue = 107;
constexpr uint16_t ReinitAdapHighRespQueue = 108;
constexpr uint16_t ReinitAdapNormRespQueue = 109;
constexpr uint16_t InterfaceShutdown = 110;
constexpr uint16_t DmaCommandFib = 120;
constexpr uint16_t StartProfile = 121;
constexpr uint16_t TermProfile = 122;
constexpr uint16_t SpeedTest = 123;
constexpr uint16_t TakeABreakPt = 124;
constexpr uint16_t RequestPerfData = 125;
constexpr uint16_t SetInterruptDefTimer = 126;
constexpr uint16_t SetInterruptDefCount = 127;
constexpr uint16_t GetInterruptDefStatus = 128;
constexpr uint16_t LastCommCommand = 129;
constexpr uint16_t NuFileSystem = 300;
constexpr uint16_t UFS = 301;
constexpr uint16_t HostFileSystem = 302;
constexpr uint16_t LastFileSystemCommand = 303;
constexpr uint16_t ContainerCommand = 500;
constexpr uint16_t ContainerCommand64 = 501;
constexpr uint16_t RawIo = 502;
constexpr uint16_t ClusterCommand = 550;
constexpr uint16_t ScsiPortCommand = 600;
constexpr uint16_t ScsiPortCommandU64 = 601;
constexpr uint16_t SataPortCommandU64 = 602;
constexpr uint16_t SasSmpPassThrough = 603;
constexpr uint16_t SasRequestPhyInfo = 612;
constexpr uint16_t AifRequest = 700;
constexpr uint16_t CheckRevision = 701;
constexpr uint16_t FsaHostShutdown = 702;
constexpr uint16_t RequestAdapterInfo = 703;
constexpr uint16_t IsAdapterPaused = 704;
constexpr uint16_t SendHostTime = 705;
constexpr uint16_t RequestSupplementAdapterInfo = 706;
constexpr uint16_t RequestSupplementAdapterInfoExt = 707;
constexpr uint16_t RequestConnectorMap = 708;
constexpr uint16_t LastMiscCommand = 709;
constexpr uint16_t OnLineDiagnostic = 800;
constexpr uint16_t FduAdapterTest = 801;
constexpr uint16_t RequestCompatibilityId = 802;
constexpr uint16_t AdapterEnvironmentInfo = 803;
constexpr uint16_t NvsramEventLog = 900;
constexpr uint16_t ResetNvsramEventLogPointers = 901;
constexpr uint16_t EnableEventLog = 902;
constexpr uint16_t DisableEventLog = 903;
constexpr uint16_t EncryptedKeyTransportFIB = 904;
constexpr uint16_t GetMfgPcbaSN = 906;
constexpr uint16_t GenFIBExecuteWithLargeTransfer = 907;
constexpr uint16_t AtaPassThruFIB = 908;
constexpr uint16_t SasExpanderRequest = 910;
constexpr uint16_t InternalLogInfoRequest = 911;
constexpr uint16_t InternalLogDataRequest = 912;
constexpr uint16_t BackupUnitOperation = 913;
constexpr uint16_t EqualizerInfoRequest = 914;
constexpr uint16_t HardwareDiagnosticRequest = 915;
// Reads the power-backup information, and reads or sets the PBSI settings.
constexpr uint16_t RequestPowerBackupInfo = 916;
constexpr uint16_t HardwareLogRequest = 918;
constexpr uint16_t PciSerdesRequest = 919;
} // namespace FibCommand

} // namespace AacLayout
} // namespace StructureLayouts
