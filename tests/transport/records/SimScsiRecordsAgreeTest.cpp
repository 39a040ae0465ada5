// The simulated SCSI targets sit below the program's record tables and
// name the statuses and sense keys they answer, the operation codes they
// take (the BMIC read and write among them), the ATA commands and SMART
// features their SATA drives answer and the WRITE BUFFER modes their
// downloads read themselves; here each is held to the program's name for
// it, so a simulated device fails a command as the program reads the
// failure, and answers the command the program sends, or the tests do not
// build.
#include "common/records/AtaCommandCodes.h"
#include "common/records/ScsiOperationCodes.h"
#include "common/records/ScsiStatusAndSenseKeys.h"
#include "simulator/bmic/BmicCdb.h"
#include "simulator/scsi/SimAtaCommands.h"
#include "simulator/scsi/SimScsiOperations.h"
#include "simulator/scsi/SimScsiStatus.h"

namespace {

namespace Records = StructureLayouts;

// CHECK CONDITION is the status that sends the program on to the sense data, so a simulated
// refusal with another value here would never have its sense key looked at. TASK SET FULL is a
// separate status and not a sense key, which is why it is held in this group.
static_assert(Sim::ScsiStatus::Good == Records::ScsiStatus::Good &&
                  Sim::ScsiStatus::CheckCondition == Records::ScsiStatus::CheckCondition &&
                  Sim::ScsiStatus::TaskSetFull == Records::ScsiStatus::TaskSetFull,
              "the simulated targets' status bytes");

// The sense key says why a command ended with CHECK CONDITION. A key that differed would still
// look like a failure, but one of another kind: a drive not ready could be taken for one with a
// bad medium. These are the keys compared here, so a target that starts to answer a further key
// needs a further comparison.
static_assert(Sim::SenseKey::NotReady == Records::SenseKey::NotReady &&
                  Sim::SenseKey::MediumError == Records::SenseKey::MediumError &&
                  Sim::SenseKey::IllegalRequest == Records::SenseKey::IllegalRequest &&
                  Sim::SenseKey::UnitAttention == Records::SenseKey::UnitAttention,
              "the simulated targets' sense keys");

// Several commands exist in forms of different CDB length, such as Read10 and Read16 or ModeSense6
// and ModeSense10, and each form has its own operation code and field positions. Each is therefore
// compared separately. ServiceActionIn16 and MaintenanceIn name only a family: the service action
// in the CDB picks the command, and equal operation codes here say nothing about that action.
static_assert(Sim::ScsiOperation::TestUnitReady == Records::ScsiOperation::TestUnitReady &&
                  Sim::ScsiOperation::RequestSense == Records::ScsiOperation::RequestSense &&
                  Sim::ScsiOperation::Inquiry == Records::ScsiOperation::Inquiry &&
                  Sim::ScsiOperation::ModeSelect6 == Records::ScsiOperation::ModeSelect6 &&
                  Sim::ScsiOperation::ModeSense6 == Records::ScsiOperation::ModeSense6 &&
                  Sim::ScsiOperation::ReceiveDiagnosticResults == Records::ScsiOperation::ReceiveDiagnosticResults &&
                  Sim::ScsiOperation::ReadCapacity10 == Records::ScsiOperation::ReadCapacity10 &&
                  Sim::ScsiOperation::Read10 == Records::ScsiOperation::Read10 &&
                  Sim::ScsiOperation::Write10 == Records::ScsiOperation::Write10 &&
                  Sim::ScsiOperation::ReadDefectData10 == Records::ScsiOperation::ReadDefectData10 &&
                  Sim::ScsiOperation::WriteBuffer == Records::ScsiOperation::WriteBuffer &&
                  Sim::ScsiOperation::ReadBuffer == Records::ScsiOperation::ReadBuffer &&
                  Sim::ScsiOperation::Sanitize == Records::ScsiOperation::Sanitize &&
                  Sim::ScsiOperation::LogSelect == Records::ScsiOperation::LogSelect &&
                  Sim::ScsiOperation::LogSense == Records::ScsiOperation::LogSense &&
                  Sim::ScsiOperation::ModeSelect10 == Records::ScsiOperation::ModeSelect10 &&
                  Sim::ScsiOperation::ModeSense10 == Records::ScsiOperation::ModeSense10 &&
                  Sim::ScsiOperation::AtaPassThrough16 == Records::ScsiOperation::AtaPassThrough16 &&
                  Sim::ScsiOperation::Read16 == Records::ScsiOperation::Read16 &&
                  Sim::ScsiOperation::Write16 == Records::ScsiOperation::Write16 &&
                  Sim::ScsiOperation::ServiceActionIn16 == Records::ScsiOperation::ServiceActionIn16 &&
                  Sim::ScsiOperation::AtaPassThrough12 == Records::ScsiOperation::AtaPassThrough12 &&
                  Sim::ScsiOperation::MaintenanceIn == Records::ScsiOperation::MaintenanceIn &&
                  Sim::ScsiOperation::ReadDefectData12 == Records::ScsiOperation::ReadDefectData12,
              "the simulated targets' operation codes");

// The program keeps the BMIC read and write among its SCSI operation codes, while the simulator
// keeps them apart with its BMIC command block, so they need an assertion of their own. They only
// open the CDB; the BMIC opcode it carries is a different number.
static_assert(Sim::BmicCdb::Read == Records::ScsiOperation::BmicRead &&
                  Sim::BmicCdb::Write == Records::ScsiOperation::BmicWrite,
              "the simulated controllers' BMIC read and write");

// Reading SMART data and asking for the SMART status are both the one command Smart, told apart by
// the feature value. Command and feature must therefore both agree: with the right command and a
// wrong feature, a simulated drive would take one request for the other.
static_assert(Sim::AtaCommand::ReadLogExt == Records::AtaCommand::ReadLogExt &&
                  Sim::AtaCommand::DownloadMicrocode == Records::AtaCommand::DownloadMicrocode &&
                  Sim::AtaCommand::Smart == Records::AtaCommand::Smart &&
                  Sim::AtaCommand::SanitizeDevice == Records::AtaCommand::SanitizeDevice &&
                  Sim::AtaCommand::IdentifyDevice == Records::AtaCommand::IdentifyDevice &&
                  Sim::AtaCommand::SecuritySetPassword == Records::AtaCommand::SecuritySetPassword &&
                  Sim::AtaCommand::SecurityDisablePassword == Records::AtaCommand::SecurityDisablePassword &&
                  Sim::AtaSmartFeature::ReadData == Records::AtaSmartFeature::ReadData &&
                  Sim::AtaSmartFeature::ReturnStatus == Records::AtaSmartFeature::ReturnStatus,
              "the simulated SATA drives' ATA commands and SMART features");

// All these downloads share the WRITE BUFFER operation code, and the mode in the CDB alone decides
// whether the image comes whole or in pieces by offset, whether it is saved, and whether it is
// activated at once or deferred. A mode mixed up here would let a simulated drive activate
// firmware that the program believes is still waiting for ActivateDeferred.
static_assert(Sim::WriteBufferMode::DownloadAndActivate == Records::WriteBufferMode::DownloadAndActivate &&
                  Sim::WriteBufferMode::DownloadSaveAndActivate == Records::WriteBufferMode::DownloadSaveAndActivate &&
                  Sim::WriteBufferMode::DownloadWithOffsetsAndActivate ==
                      Records::WriteBufferMode::DownloadWithOffsetsAndActivate &&
                  Sim::WriteBufferMode::DownloadWithOffsetsSaveAndActivate ==
                      Records::WriteBufferMode::DownloadWithOffsetsSaveAndActivate &&
                  Sim::WriteBufferMode::DownloadWithOffsetsSelectActivationSaveDefer ==
                      Records::WriteBufferMode::DownloadWithOffsetsSelectActivationSaveDefer &&
                  Sim::WriteBufferMode::DownloadWithOffsetsSaveDeferActivate ==
                      Records::WriteBufferMode::DownloadWithOffsetsSaveDeferActivate &&
                  Sim::WriteBufferMode::ActivateDeferred == Records::WriteBufferMode::ActivateDeferred,
              "the simulated drives' WRITE BUFFER modes");

} // namespace
