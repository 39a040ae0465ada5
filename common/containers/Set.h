// Ordered set of unique keys, with the map's lookup rules: a binary search
// and a one-entry cache of the key inserted last (or looked up last).
#pragma once

#include <cstddef>
#include <utility>

#include "common/containers/Algorithms.h"
#include "common/containers/Pair.h"
#include "common/containers/SortedList.h"

namespace Common {

template <class K, class Compare = Common::less<K>>
class set {
    struct KeyOf {
        static const K& key(const K& entry) { return entry; }
    };
    using Keys = SortedList<K, K, KeyOf, Compare>;

public:
    using key_type = K;
    using value_type = K;
    using size_type = std::size_t;
    // Keys are not changed in place.
    using iterator = typename Keys::const_iterator;
    using const_iterator = typename Keys::const_iterator;

    const_iterator begin() const { return m_keys.begin(); }
    const_iterator end() const { return m_keys.end(); }
    size_type size() const { return m_keys.size(); }
    bool empty() const { return m_keys.empty(); }

    // The key's position, or end; remembers the key and the answer.
    const_iterator find(const K& key) const { return m_keys.find(key); }
    size_type count(const K& key) const { return find(key) == end() ? 0 : 1; }

    // (the key's position, false) when present; otherwise the key is linked
    // before the first key not less than it: (its position, true).
    pair<iterator, bool> insert(const K& key)
    {
        const std::pair<typename Keys::iterator, bool> placed =
            m_keys.findOrAdd(key, [&key]() -> const K& { return key; });
        return pair<iterator, bool>(placed.first, placed.second);
    }

    const_iterator erase(const_iterator position) { return m_keys.erase(position); }
    size_type erase(const K& key) { return m_keys.erase(key); }
    void clear() { m_keys.clear(); }

    friend void swap(set& a, set& b) { a.m_keys.swap(b.m_keys); }

private:
    Keys m_keys;
};

} // namespace Common
