// The list behind the ordered map and set: entries in ascending Compare
// order of their keys, looked up by a linear walk that compares keys for
// equality, with a one-entry cache of a key and its entry (or of a key
// found absent).
#pragma once

#include <cstddef>
#include <optional>
#include <utility>

#include "common/Algorithms.h"
#include "common/List.h"

namespace Common {

// KeyOf::key(entry) gives the key of an entry.
template <class K, class Entry, class KeyOf, class Compare>
class SortedList {
    using Entries = list<Entry>;

public:
    using size_type = std::size_t;
    using iterator = typename Entries::iterator;
    using const_iterator = typename Entries::const_iterator;

    SortedList() = default;
    // Entry by entry, in order; a copy starts with an empty cache.
    SortedList(const SortedList& other) : m_entries(other.m_entries), m_compare(other.m_compare) {}
    SortedList& operator=(const SortedList& other)
    {
        if (this != &other) {
            m_entries = other.m_entries;
            m_compare = other.m_compare;
            clearCache();
        }
        return *this;
    }
    SortedList(SortedList&& other) noexcept : m_entries(std::move(other.m_entries)), m_compare(other.m_compare)
    {
        other.clearCache();
    }
    SortedList& operator=(SortedList&& other) noexcept
    {
        if (this != &other) {
            m_entries = std::move(other.m_entries);
            m_compare = other.m_compare;
            clearCache();
            other.clearCache();
        }
        return *this;
    }
    ~SortedList() = default;

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    size_type size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }

    // The entry of the key, or end; the cache stays as it was.
    iterator find(const K& key)
    {
        if (m_cache && m_cache->key == key)
            return m_cache->node;
        iterator it = begin();
        while (it != end() && !(KeyOf::key(*it) == key))
            ++it;
        return it;
    }

    // The same, then the cache holds the key and the answer.
    const_iterator find(const K& key) const
    {
        iterator found = const_cast<SortedList*>(this)->find(key);
        m_cache.emplace(CacheEntry{key, found});
        return found;
    }

    // Links a new entry before the first entry whose key is not less than
    // its key; the cache then holds the new entry.
    iterator add(const Entry& entry)
    {
        const K& key = KeyOf::key(entry);
        iterator position = begin();
        while (position != end() && m_compare(KeyOf::key(*position), key))
            ++position;
        iterator added = m_entries.insert(position, entry);
        m_cache.emplace(CacheEntry{key, added});
        return added;
    }

    iterator erase(const_iterator position)
    {
        clearCache();
        return m_entries.erase(position);
    }
    size_type erase(const K& key)
    {
        iterator found = find(key);
        if (found == end())
            return 0;
        erase(found);
        return 1;
    }
    void clear()
    {
        clearCache();
        m_entries.clear();
    }

    void swap(SortedList& other)
    {
        m_entries.swap(other.m_entries);
        Common::swap(m_compare, other.m_compare);
        clearCache();
        other.clearCache();
    }

private:
    struct CacheEntry {
        K key;
        iterator node;
    };

    void clearCache() const { m_cache.reset(); }

    Entries m_entries;
    Compare m_compare;
    mutable std::optional<CacheEntry> m_cache;
};

} // namespace Common
