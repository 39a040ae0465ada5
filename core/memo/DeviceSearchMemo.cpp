#include "core/memo/DeviceSearchMemo.h"

#include "core/capabilities/Capability.h"
#include "core/memo/DeviceTreeRevision.h"
#include "core/module/KAVUModVocabulary.h"

namespace Core {

namespace {

thread_local DeviceSearchMemo* t_current = nullptr;

// Enough for the searches of one pass over a large controller; a pass that
// asks more starts again from empty.
constexpr std::size_t MaximumAnswers = 4096;

// The records kept for one operation and lock: the few reasons it is
// withheld for in one tree.
constexpr std::size_t MostReasonsPerOperation = 4;

using Interface::KAVUMod::UnavailableOperationReason::ATTR_NAME_OPERATION_NAME;

// The record holds the answer's attributes, in their order, and the
// operation's name, whose value is `name`, and nothing else. A value is the
// same when it is the very value the answer holds (values are shared
// between their copies, and the reasons of filters are kept texts), so no
// text is compared; an answer with a name of its own is never the same.
bool recordOf(const AttributeSource& record, const void* name, const FilterReturn& answer)
{
    auto held = record.beginAttribute();
    auto given = answer.beginAttribute();
    bool named = false;
    for (; held != record.endAttribute(); ++held) {
        const bool atGiven = given != answer.endAttribute();
        const void* value = held->second.any().content();
        if (!named && value == name) {
            if (atGiven && given->first == held->first)
                return false;
            named = true;
            continue;
        }
        if (!atGiven || value != given->second.any().content() || held->first != given->first)
            return false;
        ++given;
    }
    return named && given == answer.endAttribute();
}

} // namespace

DeviceSearchMemo::DeviceSearchMemo() : m_outer(t_current), m_serving(t_current == nullptr)
{
    if (m_serving) {
        openDeviceTreeWatch();
        t_current = this;
    }
    m_revision = deviceTreeRevision();
}

DeviceSearchMemo::~DeviceSearchMemo()
{
    if (m_serving) {
        t_current = m_outer;
        // The answers go before the watch ends.
        m_answers.clear();
        m_capabilities.clear();
        m_filterAnswers.clear();
        m_reasons.clear();
        closeDeviceTreeWatch();
        endOfMemo();
    }
}

DeviceSearchMemo* DeviceSearchMemo::current()
{
    return t_current;
}

void DeviceSearchMemo::forgetIfChanged()
{
    const unsigned long long now = deviceTreeRevision();
    if (now == m_revision)
        return;
    m_revision = now;
    // The held devices may go with the answers; whatever their going does
    // finds the memo already empty.
    std::map<Key, Answer, KeyLess> dropped;
    dropped.swap(m_answers);
    std::map<Key, KeptCapability> droppedCapabilities;
    droppedCapabilities.swap(m_capabilities);
    std::map<std::pair<const Device*, const void*>, KeptAnswer> droppedAnswers;
    droppedAnswers.swap(m_filterAnswers);
}

DeviceSearchMemo::Matches DeviceSearchMemo::lookup(const Common::shared_ptr<Device>& start, std::string_view criteria)
{
    forgetIfChanged();
    const auto found = m_answers.find(KeyView(start.get(), criteria));
    return found == m_answers.end() ? Matches(nullptr) : found->second.found;
}

DeviceSearchMemo::Matches DeviceSearchMemo::store(const Common::shared_ptr<Device>& start, std::string_view criteria,
                                                  DeviceList&& found)
{
    forgetIfChanged();
    std::map<Key, Answer, KeyLess> dropped;
    if (m_answers.size() >= MaximumAnswers)
        dropped.swap(m_answers);
    Answer& kept = m_answers[Key(start.get(), std::string(criteria))];
    kept.start = start;
    kept.found = Matches(new DeviceList(std::move(found)));
    return kept.found;
}

Common::shared_ptr<Capability> DeviceSearchMemo::lookupCapability(const Common::shared_ptr<Device>& start,
                                                                  const std::string& name)
{
    forgetIfChanged();
    const auto found = m_capabilities.find(Key(start.get(), name));
    return found == m_capabilities.end() ? Common::shared_ptr<Capability>() : found->second.capability;
}

void DeviceSearchMemo::storeCapability(const Common::shared_ptr<Device>& start, const std::string& name,
                                       const Common::shared_ptr<Capability>& capability)
{
    forgetIfChanged();
    std::map<Key, KeptCapability> dropped;
    if (m_capabilities.size() >= MaximumAnswers)
        dropped.swap(m_capabilities);
    m_capabilities[Key(start.get(), name)] = KeptCapability{start, capability};
}

const FilterReturn* DeviceSearchMemo::lookupAnswer(const Common::shared_ptr<Device>& device, const void* kind)
{
    forgetIfChanged();
    const auto found = m_filterAnswers.find(std::make_pair(device.get(), kind));
    return found == m_filterAnswers.end() ? nullptr : &found->second.answer;
}

void DeviceSearchMemo::storeAnswer(const Common::shared_ptr<Device>& device, const void* kind,
                                   const FilterReturn& answer)
{
    forgetIfChanged();
    std::map<std::pair<const Device*, const void*>, KeptAnswer> dropped;
    if (m_filterAnswers.size() >= MaximumAnswers)
        dropped.swap(m_filterAnswers);
    const auto placed = m_filterAnswers.emplace(std::make_pair(device.get(), kind), KeptAnswer{device, answer});
    if (!placed.second)
        placed.first->second = KeptAnswer{device, answer};
}

} // namespace Core

namespace Core {

Common::shared_ptr<AttributeSource> DeviceSearchMemo::sharedReason(const Lock& lock, const void* operation,
                                                                   const std::string& name,
                                                                   const FilterReturn& answer) const
{
    const auto found = m_reasons.find(ReasonKey(lock.get(), operation));
    if (found == m_reasons.end() || found->second.name != name)
        return Common::shared_ptr<AttributeSource>();
    for (const KeptReason& kept : found->second.records) {
        if (recordOf(*kept.record, kept.name, answer))
            return kept.record;
    }
    return Common::shared_ptr<AttributeSource>();
}

void DeviceSearchMemo::keepReason(const Lock& lock, const void* operation, const std::string& name,
                                  const Common::shared_ptr<AttributeSource>& record)
{
    const AttributeValue* named = record ? record->heldValue(ATTR_NAME_OPERATION_NAME) : nullptr;
    if (!lock || named == nullptr || named->text() != name)
        return;
    if (m_reasonCount >= MaximumAnswers) {
        m_reasons.clear();
        m_reasonCount = 0;
    }
    KeptReasons& kept = m_reasons[ReasonKey(lock.get(), operation)];
    if (!kept.lock) {
        kept.lock = lock;
        kept.name = name;
    }
    if (kept.name != name || kept.records.size() >= MostReasonsPerOperation)
        return;
    kept.records.push_back(KeptReason{record, named->any().content()});
    ++m_reasonCount;
}

} // namespace Core
