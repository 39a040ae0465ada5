/*
 * Holds one atomic count for the process; the acquire load pairs with the increment's release, so
 * threads need no lock.
 */
#include "transport/cache/CommandWriteCount.h"

#include <atomic>

namespace Core {
namespace SysMod {
namespace {

std::atomic<uint64_t> g_commandWrites{0};

} // namespace

uint64_t commandWritesSent() { return g_commandWrites.load(std::memory_order_acquire); }

void noteCommandWrite() { g_commandWrites.fetch_add(1, std::memory_order_acq_rel); }

} // namespace SysMod
} // namespace Core
