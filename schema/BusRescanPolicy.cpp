/*
 * Keeps one process-wide flag, atomic so threads can read and change it without a lock.
 */
#include "schema/BusRescanPolicy.h"

#include <atomic>

namespace Operations {

namespace {
std::atomic<bool> busScanAllowed{true};
}

bool WriteBusRescanType::isBusScanAllowed()
{
    return busScanAllowed.load();
}

void WriteBusRescanType::setBusScanAllowed(bool allowed)
{
    busScanAllowed.store(allowed);
}

} // namespace Operations
