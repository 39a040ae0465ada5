#include "operations/discovery/EnumerationSenses.h"

#include "common/Map.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "transport/CommandWriteCount.h"
#include "transport/DeviceIterators.h"

#include <map>
#include <mutex>

namespace Operations {
namespace {

// The kept answers of one controller by key: a controller with many logical
// drives keeps thousands, each looked up once by every later walk, so the
// lookup is a tree search and not a walk over the keys. An answer is
// shared, not copied, with whoever recalls it.
using KeptAnswers = std::map<uint32_t, std::shared_ptr<const std::string>>;

// What a run keeps of one controller: its sense answers, and the physical-
// device reports of its adapters by adapter handle.
struct KeptOfController {
    KeptAnswers answers;
    std::map<std::string, std::shared_ptr<const PhysicalDeviceIterator::Listing>> devices;
};

// The answers of the run in progress. Holding its context keeps the
// context's address from being taken by the next run's.
struct RunSenses {
    Common::shared_ptr<Core::OperationContext> run;
    uint64_t writesSent = 0;
    Common::map<std::string, KeptOfController> byController;
};

std::mutex g_lock;

RunSenses& runSenses()
{
    static RunSenses* senses = new RunSenses();
    return *senses;
}

// What is kept of `controller`, or null when `run` is not the run it was
// kept for; what was kept before a write is dropped first.
KeptOfController* keptOf(RunSenses& senses, const Core::OperationContext* run, const std::string& controller)
{
    if (senses.run.get() != run)
        return nullptr;
    const uint64_t writes = Core::SysMod::commandWritesSent();
    if (senses.writesSent != writes) {
        senses.byController.clear();
        senses.writesSent = writes;
    }
    return &senses.byController[controller];
}

} // namespace

EnumerationSenses::EnumerationSenses(const Core::DeviceOperation& operation, const Core::Device* controller)
{
    const Common::shared_ptr<Core::OperationContext> run = operation.getOperationContext();
    if (!run || run.get() == Core::Device::DefaultOperationContext.get() || !run->isReenumerateContext() ||
        controller == nullptr)
        return;
    m_run = run;
    m_controller = controller->toString();
    std::lock_guard<std::mutex> hold(g_lock);
    RunSenses& senses = runSenses();
    if (senses.run.get() != run.get()) {
        senses.run = run;
        senses.byController.clear();
        senses.writesSent = Core::SysMod::commandWritesSent();
    }
}

std::shared_ptr<const std::string> EnumerationSenses::kept(uint32_t key) const
{
    if (!m_run)
        return nullptr;
    std::lock_guard<std::mutex> hold(g_lock);
    const KeptOfController* controller = keptOf(runSenses(), m_run.get(), m_controller);
    if (controller == nullptr)
        return nullptr;
    const auto found = controller->answers.find(key);
    return found == controller->answers.end() ? nullptr : found->second;
}

bool EnumerationSenses::recall(uint32_t key, std::string& answer) const
{
    const std::shared_ptr<const std::string> found = kept(key);
    if (!found)
        return false;
    answer = *found;
    return true;
}

void EnumerationSenses::remember(uint32_t key, const unsigned char* bytes, std::size_t size) const
{
    if (!m_run || bytes == nullptr)
        return;
    std::lock_guard<std::mutex> hold(g_lock);
    KeptOfController* controller = keptOf(runSenses(), m_run.get(), m_controller);
    if (controller != nullptr)
        controller->answers[key] = std::make_shared<const std::string>(reinterpret_cast<const char*>(bytes), size);
}

PhysicalDeviceIterator EnumerationSenses::physicalDevices(ConcreteSCSIDevice& adapter) const
{
    if (!m_run)
        return PhysicalDeviceIterator(adapter);
    const std::string& handle = adapter.handle();
    {
        std::lock_guard<std::mutex> hold(g_lock);
        KeptOfController* controller = keptOf(runSenses(), m_run.get(), m_controller);
        if (controller != nullptr) {
            const auto found = controller->devices.find(handle);
            if (found != controller->devices.end())
                return PhysicalDeviceIterator(found->second);
        }
    }
    PhysicalDeviceIterator devices(adapter);
    std::lock_guard<std::mutex> hold(g_lock);
    KeptOfController* controller = keptOf(runSenses(), m_run.get(), m_controller);
    if (controller != nullptr)
        controller->devices[handle] = devices.reported();
    return devices;
}

} // namespace Operations
