// Ordered map over a list of (key, value) pairs.
//
// Entries stand in ascending Compare order; a key is looked up by a binary
// search over them (SortedList), with a one-entry cache of the key inserted
// last (or looked up last through the constant find).
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>

#include "common/containers/Algorithms.h"
#include "common/containers/Convertible.h"
#include "common/containers/Pair.h"
#include "common/containers/SortedList.h"

namespace Common {

template <class K, class V, class Compare = Common::less<K>>
class map : public Convertible {
    struct KeyOf {
        static const K& key(const pair<K, V>& entry) { return entry.first; }
    };
    using Entries = SortedList<K, pair<K, V>, KeyOf, Compare>;

public:
    using key_type = K;
    using mapped_type = V;
    using value_type = pair<K, V>;
    using size_type = std::size_t;
    using key_compare = Compare;
    using iterator = typename Entries::iterator;
    using const_iterator = typename Entries::const_iterator;

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    size_type size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }

    // The entry of the key, or end. Leaves the cache as it was.
    iterator find(const K& key) { return m_entries.find(key); }
    // The entry of the key, or end. Remembers the key and the answer, so a
    // repeated lookup of the same key, present or absent, needs no search.
    const_iterator find(const K& key) const { return m_entries.find(key); }
    size_type count(const K& key) const { return find(key) == end() ? 0 : 1; }
    // For std::string keys: the same lookups by a text, with no key made.
    iterator findText(std::string_view key) { return m_entries.findText(key); }
    const_iterator findText(std::string_view key) const { return m_entries.findText(key); }

    // A present key gets the pair's value: (its entry, false). A new key is
    // linked before the first entry whose key is not less than it: (the new
    // entry, true).
    pair<iterator, bool> insert(const value_type& entry)
    {
        const std::pair<iterator, bool> placed =
            m_entries.findOrAdd(entry.first, [&entry]() -> const value_type& { return entry; });
        if (!placed.second)
            placed.first->second = entry.second;
        return pair<iterator, bool>(placed.first, placed.second);
    }

    // The same for a pair handed over: a new key's entry is made of it, a
    // present key's value taken from it.
    pair<iterator, bool> insert(value_type&& entry)
    {
        const std::pair<iterator, bool> placed =
            m_entries.findOrAdd(entry.first, [&entry]() -> value_type&& { return std::move(entry); });
        if (!placed.second)
            placed.first->second = std::move(entry.second);
        return pair<iterator, bool>(placed.first, placed.second);
    }

    // The value of the key, inserting a default value for a new key.
    V& operator[](const K& key)
    {
        return m_entries.findOrAdd(key, [&key]() { return value_type(key, V()); }).first->second;
    }

    iterator erase(const_iterator position) { return m_entries.erase(position); }
    size_type erase(const K& key) { return m_entries.erase(key); }
    void clear() { m_entries.clear(); }

    friend void swap(map& a, map& b) { a.m_entries.swap(b.m_entries); }

private:
    Entries m_entries;
};

// Same entries in the same order.
template <class K, class V, class C>
auto operator==(const map<K, V, C>& a, const map<K, V, C>& b)
    -> decltype(std::declval<const pair<K, V>&>() == std::declval<const pair<K, V>&>(), true)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}
template <class K, class V, class C>
auto operator!=(const map<K, V, C>& a, const map<K, V, C>& b) -> decltype(a == b)
{
    return !(a == b);
}

} // namespace Common
