#include "operations/discovery/senses/EnumerationSenses.h"

#include "common/containers/Map.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/memo/DeviceSearchMemo.h"
#include "transport/cache/CommandWriteCount.h"
#include "transport/devices/DeviceIterators.h"

#include <cstring>
#include <map>
#include <mutex>
#include <optional>

namespace Operations {
namespace {

// An answer as it is kept: its size, and its bytes up to the last one that
// is not zero (the rest are zeros). A drive's identify answer, kept for
// every drive of a run, ends in hundreds of them.
struct KeptAnswer {
    std::size_t size = 0;
    std::string head;
};

// The kept answers of one controller by key: a controller with many logical
// drives keeps thousands, each looked up once by every later walk, so the
// lookup is a tree search and not a walk over the keys.
using KeptAnswers = std::map<uint32_t, KeptAnswer>;

// What a run keeps of one controller: its sense answers, and the physical-
// device reports of its adapters by adapter handle.
struct KeptOfController {
    KeptAnswers answers;
    std::map<std::string, std::shared_ptr<const PhysicalDeviceIterator::Listing>> devices;
};

// The length of `bytes` without its zero tail. Answers are kilobytes of
// mostly zeros: the tail is passed over 32 bytes at a time.
std::size_t lengthBeforeZeros(const unsigned char* bytes, std::size_t size)
{
    constexpr std::size_t Block = 32;
    std::size_t used = size;
    while (used >= Block) {
        uint64_t words[Block / sizeof(uint64_t)];
        std::memcpy(words, bytes + used - Block, Block);
        if ((words[0] | words[1] | words[2] | words[3]) != 0)
            break;
        used -= Block;
    }
    while (used > 0 && bytes[used - 1] == 0)
        --used;
    return used;
}

// The answers of the run in progress. Holding its context keeps the
// context's address from being taken by the next run's; none between runs
// (an empty shared pointer would hold a count block of its own).
struct RunSenses {
    std::optional<Common::shared_ptr<Core::OperationContext>> run;
    uint64_t writesSent = 0;
    Common::map<std::string, KeptOfController> byController;

    bool of(const Core::OperationContext* context) const { return run && run->get() == context; }
};

std::mutex g_lock;

RunSenses& runSenses()
{
    static RunSenses* senses = new RunSenses();
    return *senses;
}

// The run's answers go as it ends: nothing after it asks for them, and the
// next run would drop them first.
[[maybe_unused]] const bool runDropHandedIn = Core::dropAtPassEnd([] {
    std::lock_guard<std::mutex> hold(g_lock);
    RunSenses& senses = runSenses();
    senses.run.reset();
    senses.byController.clear();
});

// What is kept of `controller`, or null when `run` is not the run it was
// kept for; what was kept before a write is dropped first.
KeptOfController* keptOf(RunSenses& senses, const Core::OperationContext* run, const std::string& controller)
{
    if (!senses.of(run))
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
    m_controllerKey = controller->keyText();
    if (m_controllerKey.any().ptr<std::string>() == nullptr)
        m_controllerCopy = m_controllerKey.text();
    std::lock_guard<std::mutex> hold(g_lock);
    RunSenses& senses = runSenses();
    if (!senses.of(run.get())) {
        senses.run = run;
        senses.byController.clear();
        senses.writesSent = Core::SysMod::commandWritesSent();
    }
}

const std::string& EnumerationSenses::controllerText() const
{
    if (const std::string* text = m_controllerKey.any().ptr<std::string>())
        return *text;
    return m_controllerCopy;
}

bool EnumerationSenses::recallBytes(uint32_t key, Storage storage, void* context) const
{
    if (!m_run)
        return false;
    std::lock_guard<std::mutex> hold(g_lock);
    const KeptOfController* controller = keptOf(runSenses(), m_run->get(), controllerText());
    if (controller == nullptr)
        return false;
    const auto found = controller->answers.find(key);
    if (found == controller->answers.end())
        return false;
    const KeptAnswer& answer = found->second;
    unsigned char* bytes = storage(context, answer.size);
    if (answer.size != 0) {
        std::memcpy(bytes, answer.head.data(), answer.head.size());
        std::memset(bytes + answer.head.size(), 0, answer.size - answer.head.size());
    }
    return true;
}

bool EnumerationSenses::recall(uint32_t key, std::string& answer) const
{
    return recallBytes(
        key,
        [](void* context, std::size_t size) {
            auto& text = *static_cast<std::string*>(context);
            text.resize(size);
            return reinterpret_cast<unsigned char*>(&text[0]);
        },
        &answer);
}

void EnumerationSenses::remember(uint32_t key, const unsigned char* bytes, std::size_t size) const
{
    if (!m_run || bytes == nullptr)
        return;
    const std::size_t used = lengthBeforeZeros(bytes, size);
    std::lock_guard<std::mutex> hold(g_lock);
    KeptOfController* controller = keptOf(runSenses(), m_run->get(), controllerText());
    if (controller == nullptr)
        return;
    KeptAnswer& kept = controller->answers[key];
    kept.size = size;
    kept.head.assign(reinterpret_cast<const char*>(bytes), used);
}

PhysicalDeviceIterator EnumerationSenses::physicalDevices(ConcreteSCSIDevice& adapter) const
{
    if (!m_run)
        return PhysicalDeviceIterator(adapter);
    const std::string& handle = adapter.handle();
    {
        std::lock_guard<std::mutex> hold(g_lock);
        KeptOfController* controller = keptOf(runSenses(), m_run->get(), controllerText());
        if (controller != nullptr) {
            const auto found = controller->devices.find(handle);
            if (found != controller->devices.end())
                return PhysicalDeviceIterator(found->second);
        }
    }
    PhysicalDeviceIterator devices(adapter);
    std::lock_guard<std::mutex> hold(g_lock);
    KeptOfController* controller = keptOf(runSenses(), m_run->get(), controllerText());
    if (controller != nullptr)
        controller->devices[handle] = devices.reported();
    return devices;
}

} // namespace Operations
