// The simulated SCSI targets sit below the program's record tables and
// name the statuses and sense keys they answer themselves; here each is
// held to the program's name for it, so a simulated device fails a
// command as the program reads the failure or the tests do not build.
#include "common/records/ScsiStatusAndSenseKeys.h"
#include "simulator/scsi/SimScsiStatus.h"

namespace {

namespace Records = StructureLayouts;

static_assert(Sim::ScsiStatus::Good == Records::ScsiStatus::Good &&
                  Sim::ScsiStatus::CheckCondition == Records::ScsiStatus::CheckCondition &&
                  Sim::ScsiStatus::TaskSetFull == Records::ScsiStatus::TaskSetFull,
              "the simulated targets' status bytes");

static_assert(Sim::SenseKey::NotReady == Records::SenseKey::NotReady &&
                  Sim::SenseKey::MediumError == Records::SenseKey::MediumError &&
                  Sim::SenseKey::IllegalRequest == Records::SenseKey::IllegalRequest &&
                  Sim::SenseKey::UnitAttention == Records::SenseKey::UnitAttention,
              "the simulated targets' sense keys");

} // namespace
