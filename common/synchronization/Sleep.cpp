#include "common/synchronization/Sleep.h"

#include "platform/Kernel.h"

namespace Common {
namespace Synchronization {

void Sleep(unsigned int milliseconds) { Platform::sleepMilliseconds(milliseconds); }

} // namespace Synchronization
} // namespace Common
