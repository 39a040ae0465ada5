// The names of the FIB commands.
#include "fsaapi/base/tracing/FsaCodeNames.h"
#include "common/records/aacraid/AacFibLayout.h"

namespace {

namespace FibCommand = StructureLayouts::AacLayout::FibCommand;

constexpr FSA_CODE_NAME Names[] = {
    {FibCommand::TestCommandResponse, "TestCommandResponse"},
    {FibCommand::TestAdapterCommand, "TestAdapterCommand"},
    {FibCommand::LastTestCommand, "LastTestCommand"},
    {FibCommand::ReinitHostNormCommandQueue, "ReinitHostNormCommandQueue"},
    {FibCommand::ReinitHostHighCommandQueue, "ReinitHostHighCommandQueue"},
    {FibCommand::ReinitHostHighRespQueue, "ReinitHostHighRespQueue"},
    {FibCommand::ReinitHostNormRespQueue, "ReinitHostNormRespQueue"},
    {FibCommand::ReinitAdapNormCommandQueue, "ReinitAdapNormCommandQueue"},
    {FibCommand::ReinitAdapHighCommandQueue, "ReinitAdapHighCommandQueue"},
    {FibCommand::ReinitAdapHighRespQueue, "ReinitAdapHighRespQueue"},
    {FibCommand::ReinitAdapNormRespQueue, "ReinitAdapNormRespQueue"},
    {FibCommand::InterfaceShutdown, "InterfaceShutdown"},
    {FibCommand::DmaCommandFib, "DmaCommandFib"},
    {FibCommand::StartProfile, "StartProfile"},
    {FibCommand::TermProfile, "TermProfile"},
    {FibCommand::SpeedTest, "SpeedTest"},
    {FibCommand::TakeABreakPt, "TakeABreakPt"},
    {FibCommand::RequestPerfData, "RequestPerfData"},
    {FibCommand::SetInterruptDefTimer, "SetInterruptDefTimer"},
    {FibCommand::SetInterruptDefCount, "SetInterruptDefCount"},
    {FibCommand::GetInterruptDefStatus, "GetInterruptDefStatus"},
    {FibCommand::LastCommCommand, "LastCommCommand"},
    {FibCommand::NuFileSystem, "NuFileSystem"},
    {FibCommand::UFS, "UFS"},
    {FibCommand::HostFileSystem, "HostFileSystem"},
    {FibCommand::LastFileSystemCommand, "LastFileSystemCommand"},
    {FibCommand::ContainerCommand, "ContainerCommand"},
    {FibCommand::ContainerCommand64, "ContainerCommand64"},
    {FibCommand::RawIo, "RawIo"},
    {FibCommand::ClusterCommand, "ClusterCommand"},
    {FibCommand::ScsiPortCommand, "ScsiPortCommand"},
    {FibCommand::ScsiPortCommandU64, "ScsiPortCommandU64"},
    {FibCommand::SataPortCommandU64, "SataPortCommandU64"},
    {FibCommand::SasSmpPassThrough, "SasSmpPassThrough"},
    {FibCommand::SasRequestPhyInfo, "SasRequestPhyInfo"},
    {FibCommand::AifRequest, "AifRequest"},
    {FibCommand::CheckRevision, "CheckRevision"},
    {FibCommand::FsaHostShutdown, "FsaHostShutdown"},
    {FibCommand::RequestAdapterInfo, "RequestAdapterInfo"},
    {FibCommand::IsAdapterPaused, "IsAdapterPaused"},
    {FibCommand::SendHostTime, "SendHostTime"},
    {FibCommand::RequestSupplementAdapterInfo, "RequestSupplementAdapterInfo"},
    {FibCommand::RequestSupplementAdapterInfoExt, "RequestSupplementAdapterInfoExt"},
    {FibCommand::RequestConnectorMap, "RequestConnectorMap"},
    {FibCommand::LastMiscCommand, "LastMiscCommand"},
    {FibCommand::OnLineDiagnostic, "OnLineDiagnostic"},
    {FibCommand::FduAdapterTest, "FduAdapterTest"},
    {FibCommand::RequestCompatibilityId, "RequestCompatibilityId"},
    {FibCommand::AdapterEnvironmentInfo, "AdapterEnvironmentInfo"},
    {FibCommand::NvsramEventLog, "NvsramEventLog"},
    {FibCommand::ResetNvsramEventLogPointers, "ResetNvsramEventLogPointers"},
    {FibCommand::EnableEventLog, "EnableEventLog"},
    {FibCommand::DisableEventLog, "DisableEventLog"},
    {FibCommand::EncryptedKeyTransportFIB, "EncryptedKeyTransportFIB"},
    {FibCommand::GetMfgPcbaSN, "GetMfgPcbaSN"},
    {FibCommand::GenFIBExecuteWithLargeTransfer, "GenFIBExecuteWithLargeTransfer"},
    {FibCommand::AtaPassThruFIB, "AtaPassThruFIB"},
};

} // namespace

const char* FSA_API_XLATE_FIB_CMD(uint32_t code) { return FsaCodeName(Names, code); }
