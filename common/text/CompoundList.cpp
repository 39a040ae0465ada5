#include "common/text/CompoundList.h"

#include <utility>

#include "common/containers/Algorithms.h"

const char* const COMPOUND_ATTRIBUTE_VALUE_DELIMITER = "*-*";

namespace Common {

CompoundList::CompoundList(bool allowDuplicates) : m_allowDuplicates(allowDuplicates) {}

CompoundList::CompoundList(const std::string& text, bool allowDuplicates) : m_allowDuplicates(allowDuplicates)
{
    GenerateCompoundListFor(text);
}

void CompoundList::GenerateCompoundListFor(const std::string& text)
{
    if (text.empty())
        return;
    const std::string delimiter(COMPOUND_ATTRIBUTE_VALUE_DELIMITER);
    std::string work(text);
    const bool endsWithDelimiter =
        work.size() >= delimiter.size() && work.compare(work.size() - delimiter.size(), delimiter.size(), delimiter) == 0;
    if (!endsWithDelimiter)
        work += delimiter;
    std::string::size_type position = 0;
    for (std::string::size_type found = work.find(delimiter, position); found != std::string::npos;
         found = work.find(delimiter, position)) {
        Add(work.substr(position, found - position));
        position = found + delimiter.size();
    }
    if (endsWithDelimiter)
        Add(std::string());
}

void CompoundList::Add(const std::string& item)
{
    if (!m_allowDuplicates && contains(item))
        return;
    m_items.push_back(item);
}

bool CompoundList::contains(const std::string& item) const
{
    return Common::find(m_items.begin(), m_items.end(), item) != m_items.end();
}

void CompoundList::Merge(const CompoundList& other)
{
    for (const std::string& item : other.m_items)
        Add(item);
}

void CompoundList::Merge(const std::string& text) { Merge(CompoundList(text, true)); }

void CompoundList::Remove(const CompoundList& other)
{
    for (const std::string& item : other.m_items)
        m_items.remove(item);
}

void CompoundList::Remove(const std::string& text) { Remove(CompoundList(text, false)); }

void CompoundList::Clear() { m_items.clear(); }

std::size_t CompoundList::size() const { return m_items.size(); }

CompoundList::const_iterator CompoundList::begin() const { return m_items.begin(); }

CompoundList::const_iterator CompoundList::end() const { return m_items.end(); }

std::string CompoundList::toString(const std::string& delimiter) const
{
    const std::string& joint = delimiter.empty() ? std::string(COMPOUND_ATTRIBUTE_VALUE_DELIMITER) : delimiter;
    std::string text;
    bool first = true;
    for (const std::string& item : m_items) {
        if (!first)
            text += joint;
        text += item;
        first = false;
    }
    return text;
}

bool CompoundList::operator==(const CompoundList& other) const
{
    if (size() != other.size())
        return false;
    for (const std::string& item : m_items) {
        if (!other.contains(item))
            return false;
    }
    return true;
}

void swap(CompoundList& a, CompoundList& b)
{
    a.m_items.swap(b.m_items);
    std::swap(a.m_allowDuplicates, b.m_allowDuplicates);
}

} // namespace Common
