#include "core/KeptTextAttributes.h"

#include <utility>

namespace Core {

namespace {

constexpr std::size_t MaximumTexts = 4096;

} // namespace

KeptTextAttributes::KeptTextAttributes(const char* name) : m_name(name) {}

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
