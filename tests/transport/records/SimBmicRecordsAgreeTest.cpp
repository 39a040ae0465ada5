// The simulated BMIC controllers sit below the program's BMIC command
// table and name the commands they answer themselves; here every one of
// them is held to the code of its trait in that table, so a simulated
// controller answers the command the program sends or the tests do not
// build.
#include "simulator/bmic/BmicOpcodes.h"
#include "transport/bmic/BmicCommandTable.h"
#include "transport/records/aacraid/AacWrappedCsmiLayout.h"

namespace {

namespace Op = Sim::BmicOpcode;

// Has to stay constexpr, and the table lookup behind it too, because the assertions below evaluate
// it while compiling; a table filled at run time could not be checked this way. It takes the code
// from the trait's record, so a code changed in the table reaches these comparisons without an
// edit here.
constexpr uint8_t code(BmicTraitId id) { return bmicTraitRecord(id).code; }

// The comparisons are joined by &&, so one differing pair fails the whole group, and the message
// names the group rather than the pair. Encryption is held to the trait that sets the mode; no
// other encryption trait is compared here. An opcode added to the simulator is not picked up by
// itself: it needs its own comparison in one of these groups.
static_assert(Op::IdentifyLogicalDrive == code(BmicTraitId::IdentifyLogicalDriveTrait) &&
                  Op::IdentifyController == code(BmicTraitId::IdentifyControllerTrait) &&
                  Op::SenseLogicalDriveStatus == code(BmicTraitId::SenseLogicalDriveStatusTrait) &&
                  Op::IdentifyPhysicalDevice == code(BmicTraitId::IdentifyPhysicalDriveTrait) &&
                  Op::SetMaintenance == code(BmicTraitId::SetMaintenanceTrait) &&
                  Op::SenseMaintenance == code(BmicTraitId::SenseMaintenanceTrait) &&
                  Op::Encryption == code(BmicTraitId::SetEncryptionModeTrait) &&
                  Op::SenseDeferredUpdateStatus == code(BmicTraitId::SenseDeferredUpdateStatusTrait) &&
                  Op::WriteDeferredUpdate == code(BmicTraitId::WriteDeferredUpdateTrait) &&
                  Op::SetDeferredUpdateStatus == code(BmicTraitId::SetDeferredUpdateStatusTrait) &&
                  Op::NvramPassThrough == code(BmicTraitId::NVRAMPassThroughTrait),
              "the simulated controllers' identify, maintenance, encryption and update commands");

// Sense and set of the logical drive configuration are separate opcodes with separate traits, as
// are the current and the original configuration. Each is compared on its own, because a swapped
// pair would still compile everywhere else and make a simulated controller answer a read as if it
// were a write.
static_assert(Op::SenseLogicalDriveConfiguration == code(BmicTraitId::SenseLogicalDriveConfigurationTrait) &&
                  Op::SetLogicalDriveConfiguration == code(BmicTraitId::SetLogicalDriveConfigurationTrait) &&
                  Op::BypassVolumeState == code(BmicTraitId::BypassVolumeStateTrait) &&
                  Op::ChangeLogicalDriveConfiguration == code(BmicTraitId::ChangeLogicalDriveConfigurationTrait) &&
                  Op::SenseOriginalLogicalDriveConfiguration ==
                      code(BmicTraitId::SenseOriginalLogicalDriveConfigurationTrait) &&
                  Op::ReorderLogicalDrives == code(BmicTraitId::ReorderLogicalDriveTrait) &&
                  Op::LabelLogicalDrive == code(BmicTraitId::LabelLogicalDriveTrait) &&
                  Op::MirrorDrivePairInfo == code(BmicTraitId::MirrorDrivePairInfoTrait) &&
                  Op::JoinSplitLogicalDrive == code(BmicTraitId::JoinSplitLogicalDriveTrait),
              "the simulated controllers' logical drive commands");

// The two sides do not always share a name: CommandLine is held to the CLI pass-through trait and
// PassThroughInquiry to the special inquiry trait. When a trait is renamed, pair it again by the
// command it stands for and not by the nearest spelling.
static_assert(Op::SetSurfaceAnalysisDelay == code(BmicTraitId::SetSurfaceAnalysisDelayTrait) &&
                  Op::SetMnpDelay == code(BmicTraitId::SetMNPDelayTrait) &&
                  Op::SetControllerParameters == code(BmicTraitId::SetControllerParametersTrait) &&
                  Op::SenseControllerParameters == code(BmicTraitId::SenseControllerParametersTrait) &&
                  Op::SenseBusParameters == code(BmicTraitId::SenseBusParametersTrait) &&
                  Op::SenseSubsystemInformation == code(BmicTraitId::SenseSubsystemInformationTrait) &&
                  Op::CommandLine == code(BmicTraitId::CLIPassThroughTrait) &&
                  Op::ClearControllerConfiguration == code(BmicTraitId::ClearControllerConfigTrait) &&
                  Op::SenseSurfaceStatus == code(BmicTraitId::SenseSurfaceStatusTrait) &&
                  Op::SenseMnpStatus == code(BmicTraitId::SenseMNPStatusTrait) &&
                  Op::DebugLog == code(BmicTraitId::DebugLogParametersTrait) &&
                  Op::PassThroughInquiry == code(BmicTraitId::PassThroughSpecialInquiryTrait),
              "the simulated controllers' parameter, status and pass-through commands");

// PowerMode stands here twice because the traits that get and set the power mode must carry one
// and the same code. The opcode alone therefore cannot tell a simulated controller which of the
// two was asked for. If the table ever gave the two traits different codes, one of these
// comparisons would fail.
static_assert(Op::PauseBackgroundActivity == code(BmicTraitId::PauseBackgroundActivityTrait) &&
                  Op::ResumeBackgroundActivity == code(BmicTraitId::ResumeBackgroundActivityTrait) &&
                  Op::StartMonitoring == code(BmicTraitId::StartControllerPerformanceMonitoringTrait) &&
                  Op::SampleMonitoring == code(BmicTraitId::SamplePMSDataTrait) &&
                  Op::StopMonitoring == code(BmicTraitId::StopControllerPerformanceMonitoringTrait) &&
                  Op::SetControllerCacheConfiguration == code(BmicTraitId::SetControllerCacheConfigStatusTrait) &&
                  Op::SenseControllerCacheConfiguration ==
                      code(BmicTraitId::SenseControllerCacheConfigStatusTrait) &&
                  Op::NotifyOnEvent == code(BmicTraitId::NotifyOnEventTrait) &&
                  Op::CancelEventNotify == code(BmicTraitId::CancelEventNotifyTrait) &&
                  Op::AcceptMediaExchange == code(BmicTraitId::AcceptMediaExchangeTrait) &&
                  Op::EraseDrive == code(BmicTraitId::EraseDriveTrait) &&
                  Op::SenseDriveEraseProgress == code(BmicTraitId::SenseDriveEraseProgressTrait) &&
                  Op::PowerMode == code(BmicTraitId::GetPowerModeTrait) &&
                  Op::PowerMode == code(BmicTraitId::SetPowerModeTrait) &&
                  Op::FailPhysicalDrive == code(BmicTraitId::FailPhysicalDriveTrait),
              "the simulated controllers' background, monitoring, cache and drive commands");

// This opcode is compared with the constant of the AAC layout and not through code(), since the
// layout is where the program takes the wrapper's opcode from.
static_assert(Op::CsmiWrapper == StructureLayouts::AacLayout::WrapperOpcode,
              "the BMIC write that carries a wrapped CSMI buffer");

} // namespace
