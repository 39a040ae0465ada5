/*
 * Answers the time of day straight from gettimeofday, errno included.
 */
#include "platform/Kernel.h"

#include <sys/time.h>

namespace Platform {

int Kernel::timeOfDay(struct timeval& now, struct timezone& zone) { return ::gettimeofday(&now, &zone); }

} // namespace Platform
