#include "core/attributes/KeptTextAttributes.h"

#include <utility>

#include "core/attributes/KeptStateDrops.h"

namespace Core {

namespace {

constexpr std::size_t MaximumTexts = 4096;

thread_local KeptTextAttributes* t_first = nullptr;

} // namespace

// Handed in once, at start-up.
void KeptTextAttributes::dropAllOnThread()
{
    for (KeptTextAttributes* kept = t_first; kept != nullptr; kept = kept->m_nextOnThread)
        std::unordered_map<std::string_view, std::unique_ptr<Entry>>().swap(kept->m_entries);
}

KeptTextAttributes::KeptTextAttributes(const char* name) : m_name(name), m_nextOnThread(t_first)
{
    [[maybe_unused]] static const bool dropHandedIn = dropAtPassEnd(&KeptTextAttributes::dropAllOnThread);
    t_first = this;
}

KeptTextAttributes::~KeptTextAttributes()
{
    for (KeptTextAttributes** link = &t_first; *link != nullptr; link = &(*link)->m_nextOnThread) {
        if (*link == this) {
            *link = m_nextOnThread;
            break;
        }
    }
}

const Attribute& KeptTextAttributes::of(std::string_view text)
{
    const auto found = m_entries.find(text);
    if (found != m_entries.end())
        return found->second->attribute;
    if (m_entries.size() >= MaximumTexts)
        m_entries.clear();
    std::string held(text);
    std::unique_ptr<Entry> entry(new Entry{held, Attribute(m_name, AttributeValue(held))});
    const std::string_view key(entry->text);
    return m_entries.emplace(key, std::move(entry)).first->second->attribute;
}

} // namespace Core
