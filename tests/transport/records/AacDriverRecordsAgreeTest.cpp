// The simulated aacraid driver sits below the layer of the program's record
// tables and spells the places it reads and answers by name of its own;
// here, where both are reached, every one of them is held to the one
// table of the driver interface, so the simulator answers with the true
// layout or the tests do not build.
#include "common/records/aacraid/AacFibLayout.h"
#include "common/records/aacraid/AacIoctlNumbers.h"
#include "common/records/aacraid/AacRawSrbLayout.h"
#include "common/records/aacraid/AacRevisionLayout.h"
#include "simulator/aac/AacAifChannels.h"
#include "simulator/aac/AacDiskNodes.h"
#include "simulator/aac/AacFib.h"
#include "simulator/aac/AacRawSrbRecord.h"
#include "simulator/aac/jobs/AacJobService.h"
#include "simulator/aac/physical/AacDedicatedFibAta.h"
#include "simulator/aac/physical/AacDedicatedFibSas.h"
#include "simulator/aac/physical/AacSasPhyCounters.h"
#include "simulator/aac/services/AacDedicatedFibLog.h"
#include "simulator/aac/services/AacHardwareServices.h"
#include "simulator/aac/services/AacNvram.h"

namespace {

namespace Layout = StructureLayouts::AacLayout;

// The check runs at compile time, so this file holds no test to run. The names differ on the two
// sides, for instance OpenChannel against OpenGetAdapterFib, so pair them by meaning when adding
// one. If a pair drifted apart, the program would issue one number while the simulator waited for
// another. The message names the whole group, not the pair that differs.
static_assert(Sim::Aac::SendFib == Layout::SendFib && Sim::Aac::SendRawSrb == Layout::SendRawSrb &&
                  Sim::Aac::MiniportRevCheck == Layout::MiniportRevCheck && Sim::Aac::GetPciInfo == Layout::GetPciInfo &&
                  Sim::Aac::SendLargeFib == Layout::SendLargeFib &&
                  Sim::AacAifChannels::OpenChannel == Layout::OpenGetAdapterFib &&
                  Sim::AacAifChannels::GetNext == Layout::GetNextAdapterFib &&
                  Sim::AacAifChannels::CloseChannel == Layout::CloseGetAdapterFib &&
                  Sim::AacQueryDisk == Layout::QueryDisk && Sim::AacDeleteDisk == Layout::DeleteDisk,
              "the simulated driver's ioctl numbers");

// at() yields the offset of a field from its name and must be usable in a constant expression. The
// text is the field's name in the table, which may differ from the simulator's constant: CommandAt
// stands against "Command". Two record sizes are checked, since the simulator handles an ordinary
// and a large FIB.
static_assert(Sim::Aac::FibSize == Layout::Fib::RecordSize && Sim::Aac::LargeFibSize == Layout::Fib::LargeRecordSize &&
                  Sim::Aac::HeaderSize == Layout::Fib::HeaderSize && Sim::Aac::CommandAt == Layout::Fib::at("Command") &&
                  Sim::Aac::SizeAt == Layout::Fib::at("Size") && Sim::Aac::SenderSizeAt == Layout::Fib::at("SenderSize"),
              "the simulated driver's FIB header");

// AifRequest appears twice because Sim::Aac and AacJobService each declare their own constant;
// tying both to one table entry also keeps them equal to each other. LargeTransfer is the short
// form of GenFIBExecuteWithLargeTransfer. A command code added to Sim::Aac is not covered until a
// line for it is added here.
static_assert(Sim::Aac::ContainerCommand == Layout::FibCommand::ContainerCommand &&
                  Sim::Aac::AifRequest == Layout::FibCommand::AifRequest &&
                  Sim::AacJobService::AifRequest == Layout::FibCommand::AifRequest &&
                  Sim::Aac::CheckRevision == Layout::FibCommand::CheckRevision &&
                  Sim::Aac::RequestAdapterInfo == Layout::FibCommand::RequestAdapterInfo &&
                  Sim::Aac::IsAdapterPaused == Layout::FibCommand::IsAdapterPaused &&
                  Sim::Aac::RequestSupplementAdapterInfo == Layout::FibCommand::RequestSupplementAdapterInfo &&
                  Sim::Aac::RequestSupplementAdapterInfoExt == Layout::FibCommand::RequestSupplementAdapterInfoExt &&
                  Sim::Aac::RequestConnectorMap == Layout::FibCommand::RequestConnectorMap &&
                  Sim::Aac::AdapterEnvironmentInfo == Layout::FibCommand::AdapterEnvironmentInfo &&
                  Sim::Aac::GetMfgPcbaSN == Layout::FibCommand::GetMfgPcbaSN &&
                  Sim::Aac::LargeTransfer == Layout::FibCommand::GenFIBExecuteWithLargeTransfer &&
                  Sim::Aac::PowerBackupInfo == Layout::FibCommand::RequestPowerBackupInfo,
              "the simulated adapter's FIB commands");

// These codes are declared by the classes that answer them, not in Sim::Aac. PbsiCommand is held
// to RequestPowerBackupInfo, the same entry as PowerBackupInfo in the group above, so the two
// simulator constants can't diverge. The ATA code is named RequestCode in its class, and the
// expander code simply Command.
static_assert(Sim::AacNvram::FileSystemCommand == Layout::FibCommand::NuFileSystem &&
                  Sim::AacNvram::EventLogCommand == Layout::FibCommand::NvsramEventLog &&
                  Sim::AacNvram::ResetLogCommand == Layout::FibCommand::ResetNvsramEventLogPointers &&
                  Sim::AacSasPhyCounters::SasRequestPhyInfo == Layout::FibCommand::SasRequestPhyInfo &&
                  Sim::AacSasExpanders::Command == Layout::FibCommand::SasExpanderRequest &&
                  Sim::AacInternalLog::InfoCommand == Layout::FibCommand::InternalLogInfoRequest &&
                  Sim::AacInternalLog::DataCommand == Layout::FibCommand::InternalLogDataRequest &&
                  Sim::AacHardwareServices::BackupUnitCommand == Layout::FibCommand::BackupUnitOperation &&
                  Sim::AacHardwareServices::DiagnosticCommand == Layout::FibCommand::HardwareDiagnosticRequest &&
                  Sim::AacHardwareServices::PbsiCommand == Layout::FibCommand::RequestPowerBackupInfo &&
                  Sim::AacHardwareServices::HardwareLogCommand == Layout::FibCommand::HardwareLogRequest &&
                  Sim::AacHardwareServices::SerdesCommand == Layout::FibCommand::PciSerdesRequest &&
                  Sim::AacAtaDrive::RequestCode == Layout::FibCommand::AtaPassThruFIB,
              "the simulated adapter's dedicated FIB commands");

// Two kinds of value are compared: offsets, looked up with at(), and plain constants for the room
// of the CDB, the two record sizes and the data direction flags. The Sg fields follow the SRB's
// own fields; were their offsets wrong, the simulator would take the data address or length from
// the wrong bytes while the rest of the request still looked right.
static_assert(Sim::Aac::Srb::Function == Layout::Srb::at("Function") && Sim::Aac::Srb::Channel == Layout::Srb::at("Channel") &&
                  Sim::Aac::Srb::Id == Layout::Srb::at("Id") && Sim::Aac::Srb::Lun == Layout::Srb::at("Lun") &&
                  Sim::Aac::Srb::Timeout == Layout::Srb::at("Timeout") && Sim::Aac::Srb::Flags == Layout::Srb::at("Flags") &&
                  Sim::Aac::Srb::Count == Layout::Srb::at("Count") && Sim::Aac::Srb::CdbSize == Layout::Srb::at("CdbSize") &&
                  Sim::Aac::Srb::Cdb == Layout::Srb::at("Cdb") && Sim::Aac::Srb::CdbRoom == Layout::Srb::CdbRoom &&
                  Sim::Aac::Srb::SgCount == Layout::Srb::at("SgCount") &&
                  Sim::Aac::Srb::SgAddressLow == Layout::Srb::at("SgAddressLow") &&
                  Sim::Aac::Srb::SgAddressHigh == Layout::Srb::at("SgAddressHigh") &&
                  Sim::Aac::Srb::SgLength == Layout::Srb::at("SgLength") &&
                  Sim::Aac::Srb::SizeWithData == Layout::Srb::SizeWithData &&
                  Sim::Aac::Srb::SizeWithoutData == Layout::Srb::SizeWithoutData &&
                  Sim::Aac::Srb::FlagDataIn == Layout::Srb::FlagDataIn && Sim::Aac::Srb::FlagDataOut == Layout::Srb::FlagDataOut,
              "the simulated driver's SRB");

// Three different statuses sit in this reply: Status, SrbStatus and ScsiStatus. Mixing up their
// offsets would still compile elsewhere and only make one kind of failure look like another, so
// each is pinned separately. SenseRoom is the space for sense data in the record, whereas
// SenseSize is the place of the field that tells how much of it is used.
static_assert(Sim::Aac::SrbReply::Status == Layout::SrbReply::at("Status") &&
                  Sim::Aac::SrbReply::SrbStatus == Layout::SrbReply::at("SrbStatus") &&
                  Sim::Aac::SrbReply::ScsiStatus == Layout::SrbReply::at("ScsiStatus") &&
                  Sim::Aac::SrbReply::DataTransferLength == Layout::SrbReply::at("DataTransferLength") &&
                  Sim::Aac::SrbReply::SenseSize == Layout::SrbReply::at("SenseSize") &&
                  Sim::Aac::SrbReply::Sense == Layout::SrbReply::at("Sense") &&
                  Sim::Aac::SrbReply::SenseRoom == Layout::SrbReply::SenseRoom &&
                  Sim::Aac::SrbReply::Size == Layout::SrbReply::RecordSize,
              "the simulated driver's reply");

// The simulator's Version is the field the table calls "Dash", so the two names are meant to
// differ and the offset is what has to agree. Size is compared with the whole record, which also
// catches a field added to the table behind the ones listed here.
static_assert(Sim::Aac::Revision::Compatibility == Layout::Revision::at("Compatibility") &&
                  Sim::Aac::Revision::Version == Layout::Revision::at("Dash") &&
                  Sim::Aac::Revision::Build == Layout::Revision::at("Build") &&
                  Sim::Aac::Revision::Size == Layout::Revision::RecordSize,
              "the simulated driver's revision record");

} // namespace
