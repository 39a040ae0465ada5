#include "operations/flash/controller/ControllerActivity.h"

#include "common/streams/DebugLogger.h"
#include "operations/flash/module/FlashModVocabulary.h"
#include "transport/bmic/BmicCommandTemplates.h"

namespace Operations {
namespace ControllerActivity {

using Interface::FlashMod::FlashLogMask;

void pause(BMICDevice& bmic, bool disableHotplug)
{
    Common::DebugLogger::Log(FlashLogMask, "Issuing pause background activity");
    NoTransferControllerCommand<PauseBackgroundActivityTrait> command(disableHotplug ? 1 : 0);
    command(bmic);
    Common::DebugLogger::Log(FlashLogMask, "Pause background activity completed");
}

void resume(BMICDevice& bmic)
{
    Common::DebugLogger::Log(FlashLogMask, "Issuing resume background activity");
    NoTransferControllerCommand<ResumeBackgroundActivityTrait> command(0);
    command(bmic);
    Common::DebugLogger::Log(FlashLogMask, "Resume background activity completed");
}

} // namespace ControllerActivity
} // namespace Operations
