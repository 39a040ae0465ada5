/*
 * Answers the open, get-next and close requests for an adapter's event channels from one shared
 * state, which the installed ioctl handlers and the class's own methods reach under its mutex.
 * queue() copies an AIF into each open channel's queue, a get takes the oldest out, and close or
 * drop removes a channel with whatever it still holds. These changes signal one condition
 * variable, which wakes waiting gets and callers of waitUntilTaken().
 */
#include "simulator/aac/AacAifChannels.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>

namespace Sim {

using Aac::Bytes;
using Aac::Fib;

// The handlers hold this by shared pointer too, so it outlives the AacAifChannels object for as
// long as the adapter keeps them.
struct AacAifChannels::State {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::map<uint32_t, std::deque<std::vector<unsigned char>>> queues;
    std::vector<uint32_t> order;
    uint32_t nextId = 0x5100;
    uint32_t opened = 0;
    int refusal = 0;
    int refusals = 0;

    int open(void* argument, int& error)
    {
        if (argument == nullptr) {
            error = EFAULT;
            return -1;
        }
        std::lock_guard<std::mutex> lock(mutex);
        if (refusals > 0) {
            --refusals;
            error = refusal;
            return -1;
        }
        const uint32_t id = nextId++;
        queues[id];
        order.push_back(id);
        ++opened;
        std::memcpy(argument, &id, sizeof id);
        return 0;
    }

    int next(void* argument, int& error)
    {
        if (argument == nullptr) {
            error = EFAULT;
            return -1;
        }
        // The 16-byte request holds the channel id at 0, the wait flag at 4 and the caller's
        // buffer address at 8.
        Bytes record(static_cast<unsigned char*>(argument), 16);
        const uint32_t id = record.u32(0);
        unsigned char* target = reinterpret_cast<unsigned char*>(static_cast<uintptr_t>(record.u64(8)));
        std::unique_lock<std::mutex> lock(mutex);
        auto queue = queues.find(id);
        if (queue == queues.end()) {
            error = EINVAL;
            return -1;
        }
        if (queue->second.empty()) {
            // A caller that asks not to block (a wait flag of 0) is answered
            // at once: a wait of real time here made what it read depend on
            // how fast the machine ran.
            if (record.u32(4) != 0) {
                // The wait releases the mutex, so a close or drop may erase this queue meanwhile;
                // the old iterator can't be trusted and the id is looked up again.
                changed.wait_for(lock, std::chrono::milliseconds(2), [&] {
                    auto again = queues.find(id);
                    return again == queues.end() || !again->second.empty();
                });
                queue = queues.find(id);
                if (queue == queues.end()) {
                    error = EINVAL;
                    return -1;
                }
            }
            if (queue->second.empty()) {
                error = EAGAIN;
                return -1;
            }
        }
        // Tested before the AIF is taken, so a null buffer leaves it queued for the next get.
        if (target == nullptr) {
            error = EFAULT;
            return -1;
        }
        const std::vector<unsigned char>& fib = queue->second.front();
        // The caller's buffer must hold FibSize bytes: a shorter AIF is zero-filled to that
        // length, a longer one cut.
        std::memset(target, 0, FibSize);
        std::memcpy(target, fib.data(), std::min(fib.size(), FibSize));
        queue->second.pop_front();
        changed.notify_all();
        return 0;
    }

    int close(void* argument, int& error)
    {
        // The argument is the id itself, not a pointer to it as in open().
        const uint32_t id = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(argument));
        std::lock_guard<std::mutex> lock(mutex);
        if (queues.erase(id) == 0) {
            error = EINVAL;
            return -1;
        }
        order.erase(std::remove(order.begin(), order.end(), id), order.end());
        changed.notify_all();
        return 0;
    }
};

AacAifChannels::AacAifChannels(AacAdapter& adapter) : state_(std::make_shared<State>())
{
    std::shared_ptr<State> state = state_;
    adapter.setIoctlHandler(OpenChannel, [state](void* argument, int& error) { return state->open(argument, error); });
    adapter.setIoctlHandler(GetNext, [state](void* argument, int& error) { return state->next(argument, error); });
    adapter.setIoctlHandler(CloseChannel, [state](void* argument, int& error) { return state->close(argument, error); });
}

std::vector<unsigned char> AacAifChannels::aif(uint32_t command, const std::vector<unsigned char>& record)
{
    std::vector<unsigned char> fib(FibSize, 0);
    Bytes bytes(fib);
    // Cuts the record to what fits after the 40-byte head; a 12-byte record gives a header size of
    // 52.
    const size_t size = std::min(record.size(), FibSize - 40);
    bytes.u16(8, static_cast<uint16_t>(40 + size));
    bytes.u16(10, FibSize);
    bytes.u32(32, command);
    if (size != 0)
        std::memcpy(fib.data() + 40, record.data(), size);
    return fib;
}

// With no channel open the AIF is lost, since a channel opened later starts empty.
void AacAifChannels::queue(const std::vector<unsigned char>& fib)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    for (auto& entry : state_->queues)
        entry.second.push_back(fib);
    state_->changed.notify_all();
}

std::vector<uint32_t> AacAifChannels::openChannels() const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->order;
}

uint32_t AacAifChannels::openedCount() const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->opened;
}

size_t AacAifChannels::pending(uint32_t id) const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    auto queue = state_->queues.find(id);
    return queue == state_->queues.end() ? 0 : queue->second.size();
}

// A get waiting on the channel wakes and answers EINVAL; an unknown id changes nothing.
void AacAifChannels::drop(uint32_t id)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->queues.erase(id);
    auto& order = state_->order;
    order.erase(std::remove(order.begin(), order.end(), id), order.end());
    state_->changed.notify_all();
}

// Replaces an earlier setting, so a count of 0 ends the refusals.
void AacAifChannels::refuseOpens(int error, int count)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->refusal = error;
    state_->refusals = count;
}

// Returns false when the limit passes first. With no channel open it returns true at once, so
// closing the last channel with AIFs left also satisfies it.
bool AacAifChannels::waitUntilTaken(std::chrono::milliseconds limit) const
{
    std::unique_lock<std::mutex> lock(state_->mutex);
    return state_->changed.wait_for(lock, limit, [&] {
        for (const auto& entry : state_->queues)
            if (!entry.second.empty())
                return false;
        return true;
    });
}

} // namespace Sim
