#include "core/memo/DeviceTreeRevision.h"

#include <atomic>

namespace Core {

namespace {

std::atomic<unsigned long long> g_revision{0};
std::atomic<unsigned> g_watches{0};
std::atomic<unsigned long long> g_trackedShape{0};

} // namespace

unsigned long long deviceTreeRevision()
{
    return g_revision.load(std::memory_order_acquire);
}

bool deviceTreeWatched()
{
    return g_watches.load(std::memory_order_acquire) != 0;
}

void noteDeviceTreeChange()
{
    if (deviceTreeWatched())
        g_revision.fetch_add(1, std::memory_order_acq_rel);
}

void openDeviceTreeWatch()
{
    g_watches.fetch_add(1, std::memory_order_acq_rel);
    // Changes made while nobody watched were not counted.
    g_revision.fetch_add(1, std::memory_order_acq_rel);
}

void closeDeviceTreeWatch()
{
    g_watches.fetch_sub(1, std::memory_order_acq_rel);
}

unsigned long long trackedShapeRevision()
{
    return g_trackedShape.load(std::memory_order_acquire);
}

void noteTrackedShapeChange()
{
    g_trackedShape.fetch_add(1, std::memory_order_acq_rel);
}

} // namespace Core
