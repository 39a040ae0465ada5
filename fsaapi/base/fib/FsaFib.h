// The firmware API's names for the FIB (the request block of 512 or 2048
// bytes the aacraid driver passes to the adapter and returns answered in
// place), its header places, commands and the driver's ioctls, all read
// from the driver interface's one table.
#pragma once

#include "fsaapi/base/fib/FsaBytes.h"
#include "common/records/aacraid/AacFibLayout.h"
#include "common/records/aacraid/AacIoctlNumbers.h"

#include <cstdint>

constexpr uint32_t FSA_FIB_SIZE = StructureLayouts::AacLayout::Fib::RecordSize;
constexpr uint32_t FSA_LARGE_FIB_SIZE = StructureLayouts::AacLayout::Fib::LargeRecordSize;
constexpr uint32_t FSA_FIB_HEADER_SIZE = StructureLayouts::AacLayout::Fib::HeaderSize;
constexpr uint32_t FSA_FIB_PAYLOAD_SIZE = FSA_FIB_SIZE - FSA_FIB_HEADER_SIZE;
constexpr uint32_t FSA_LARGE_FIB_PAYLOAD_SIZE = FSA_LARGE_FIB_SIZE - FSA_FIB_HEADER_SIZE;

struct _FIB {
    unsigned char bytes[FSA_FIB_SIZE];
};
struct _LARGE_FIB {
    unsigned char bytes[FSA_LARGE_FIB_SIZE];
};

// Header places.
constexpr uint32_t FIB_XFER_STATE = StructureLayouts::AacLayout::Fib::at("XferState");
constexpr uint32_t FIB_COMMAND = StructureLayouts::AacLayout::Fib::at("Command");
constexpr uint32_t FIB_STRUCT_TYPE = StructureLayouts::AacLayout::Fib::at("StructType");
constexpr uint32_t FIB_FLAGS = StructureLayouts::AacLayout::Fib::at("Flags");
constexpr uint32_t FIB_SIZE = StructureLayouts::AacLayout::Fib::at("Size");
constexpr uint32_t FIB_SENDER_SIZE = StructureLayouts::AacLayout::Fib::at("SenderSize");
constexpr uint32_t FIB_SENDER_DATA = StructureLayouts::AacLayout::Fib::at("SenderData");

// Transfer states: preset by request builders, and set by the send routine.
constexpr uint32_t FIB_XFER_STATE_REQUEST = 0x21;
constexpr uint32_t FIB_XFER_STATE_SEND = 0x100001;

// FIB commands the API sends.
enum : uint16_t {
    NuFileSystem = StructureLayouts::AacLayout::FibCommand::NuFileSystem,
    ContainerCommand = StructureLayouts::AacLayout::FibCommand::ContainerCommand,
    SasRequestPhyInfo = StructureLayouts::AacLayout::FibCommand::SasRequestPhyInfo,
    AifRequest = StructureLayouts::AacLayout::FibCommand::AifRequest,
    CheckRevision = StructureLayouts::AacLayout::FibCommand::CheckRevision,
    RequestAdapterInfo = StructureLayouts::AacLayout::FibCommand::RequestAdapterInfo,
    IsAdapterPaused = StructureLayouts::AacLayout::FibCommand::IsAdapterPaused,
    RequestSupplementAdapterInfo = StructureLayouts::AacLayout::FibCommand::RequestSupplementAdapterInfo,
    RequestSupplementAdapterInfoExt = StructureLayouts::AacLayout::FibCommand::RequestSupplementAdapterInfoExt,
    RequestConnectorMap = StructureLayouts::AacLayout::FibCommand::RequestConnectorMap,
    OnLineDiagnostic = StructureLayouts::AacLayout::FibCommand::OnLineDiagnostic,
    AdapterEnvironmentInfo = StructureLayouts::AacLayout::FibCommand::AdapterEnvironmentInfo,
    NvsramEventLog = StructureLayouts::AacLayout::FibCommand::NvsramEventLog,
    ResetNvsramEventLogPointers = StructureLayouts::AacLayout::FibCommand::ResetNvsramEventLogPointers,
    GetMfgPcbaSN = StructureLayouts::AacLayout::FibCommand::GetMfgPcbaSN,
    GenFIBExecuteWithLargeTransfer = StructureLayouts::AacLayout::FibCommand::GenFIBExecuteWithLargeTransfer,
    AtaPassThruFIB = StructureLayouts::AacLayout::FibCommand::AtaPassThruFIB,
    SasExpanderRequest = StructureLayouts::AacLayout::FibCommand::SasExpanderRequest,
    InternalLogInfoRequest = StructureLayouts::AacLayout::FibCommand::InternalLogInfoRequest,
    InternalLogDataRequest = StructureLayouts::AacLayout::FibCommand::InternalLogDataRequest,
    BackupUnitOperation = StructureLayouts::AacLayout::FibCommand::BackupUnitOperation,
    EqualizerInfoRequest = StructureLayouts::AacLayout::FibCommand::EqualizerInfoRequest,
    HardwareDiagnosticRequest = StructureLayouts::AacLayout::FibCommand::HardwareDiagnosticRequest,
    RequestPowerBackupInfo = StructureLayouts::AacLayout::FibCommand::RequestPowerBackupInfo,
    HardwareLogRequest = StructureLayouts::AacLayout::FibCommand::HardwareLogRequest,
    PciSerdesRequest = StructureLayouts::AacLayout::FibCommand::PciSerdesRequest,
};

// Driver ioctls on the adapter node.
constexpr unsigned long FSACTL_SENDFIB = StructureLayouts::AacLayout::SendFib;
constexpr unsigned long FSACTL_SEND_RAW_SRB = StructureLayouts::AacLayout::SendRawSrb;
constexpr unsigned long FSACTL_MINIPORT_REV_CHECK = StructureLayouts::AacLayout::MiniportRevCheck;
constexpr unsigned long FSACTL_GET_PCI_INFO = StructureLayouts::AacLayout::GetPciInfo;
constexpr unsigned long FSACTL_SEND_LARGE_FIB = StructureLayouts::AacLayout::SendLargeFib;

// Clears the FIB of `size` bytes and writes the request header: XferState
// 0x21, `command`, StructType 1 and `payloadSize`.
void FsaFibPrepare(void* fib, uint32_t size, uint16_t command, uint16_t payloadSize);

// The payload of a FIB of `size` bytes, for building a request.
inline FsaByteWriter FsaFibPayload(void* fib, uint32_t size)
{
    return FsaByteWriter(static_cast<unsigned char*>(fib) + FSA_FIB_HEADER_SIZE, size - FSA_FIB_HEADER_SIZE);
}
// The payload of an answered FIB, for reading the answer.
inline FsaByteReader FsaFibAnswer(const void* fib, uint32_t size)
{
    return FsaByteReader(static_cast<const unsigned char*>(fib) + FSA_FIB_HEADER_SIZE, size - FSA_FIB_HEADER_SIZE);
}
