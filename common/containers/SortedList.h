// The list behind the ordered map and set: entries in ascending Compare
// order of their keys, with a one-entry cache of a key and its entry (or of
// a key found absent; a list of text keys remembers found entries only).
//
// Beside the list stands an index of its positions in the same order, so a
// lookup is a binary search: the search finds the first entry whose key is
// not less than the key, then the entries that compare equivalent to it are
// tested for equality in order. With an order whose equivalent keys are the
// equal ones (every key type here) that finds the same entry the first
// equal key along the list would be. The index holds positions only; the
// entries, their order and their addresses are the list's.
//
// A list of text keys in their natural order (the attribute bags) keeps the
// hash of each key beside its position, so that a lookup hashes the text
// once and compares texts only where the hashes agree: along the positions
// of a short list, through a hash table of them in a longer one. Keys are
// unique there, so the lookup finds the entry the binary search would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/containers/Algorithms.h"
#include "common/containers/List.h"
#include "common/containers/TextHash.h"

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
    SortedList(const SortedList& other) : m_entries(other.m_entries), m_compare(other.m_compare) { reindex(other); }
    SortedList& operator=(const SortedList& other)
    {
        if (this != &other) {
            m_entries = other.m_entries;
            m_compare = other.m_compare;
            reindex(other);
            clearCache();
        }
        return *this;
    }
    // The moved list keeps its nodes, so the moved index still points at
    // them.
    SortedList(SortedList&& other) noexcept
        : m_entries(std::move(other.m_entries)), m_compare(other.m_compare), m_index(std::move(other.m_index)),
          m_hashed(std::move(other.m_hashed))
    {
        other.m_index.clear();
        other.m_hashed.clear();
        other.clearCache();
    }
    SortedList& operator=(SortedList&& other) noexcept
    {
        if (this != &other) {
            m_entries = std::move(other.m_entries);
            m_compare = other.m_compare;
            m_index = std::move(other.m_index);
            m_hashed = std::move(other.m_hashed);
            other.m_index.clear();
            other.m_hashed.clear();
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
    size_type size() const { return m_index.size(); }
    bool empty() const { return m_index.empty(); }

    // The entry of the key, or end; the cache stays as it was.
    iterator find(const K& key)
    {
        iterator node;
        if (cached(key, node))
            return node;
        if constexpr (Hashed) {
            return hashedFind(key, hashOf(key));
        } else {
            size_type slot;
            return locate(key, slot);
        }
    }

    // The same, then the cache holds the key and the answer.
    const_iterator find(const K& key) const
    {
        iterator found = const_cast<SortedList*>(this)->find(key);
        remember(key, found);
        return found;
    }

    // For a list keyed by std::string in its natural byte order: the entry
    // whose key equals the text, found as find would find it but with no
    // key string made for the search.
    iterator findText(std::string_view key)
    {
        static_assert(std::is_same<K, std::string>::value && std::is_same<Compare, less<K>>::value,
                      "a text lookup needs std::string keys in their natural order");
        iterator node;
        if (cached(key, node))
            return node;
        return hashedFind(key, hashOf(key));
    }

    const_iterator findText(std::string_view key) const
    {
        iterator found = const_cast<SortedList*>(this)->findText(key);
        remember(key, found);
        return found;
    }

    // The entry of the key as find finds it, else a new entry made by
    // `make()` and linked as add links it, with one search for both:
    // (the position, true when the entry is new).
    template <class Make>
    std::pair<iterator, bool> findOrAdd(const K& key, Make&& make)
    {
        iterator node;
        if (cached(key, node) && node != end())
            return std::pair<iterator, bool>(node, false);
        if constexpr (Hashed) {
            const std::size_t hash = hashOf(key);
            if (!m_hashed.empty()) {
                node = hashedFind(key, hash);
                if (node != end())
                    return std::pair<iterator, bool>(node, false);
                return std::pair<iterator, bool>(linkAt(firstNotLess(key), make(), hash), true);
            }
            size_type slot;
            node = locate(key, slot);
            if (node != end())
                return std::pair<iterator, bool>(node, false);
            return std::pair<iterator, bool>(linkAt(slot, make(), hash), true);
        } else {
            size_type slot;
            node = locate(key, slot);
            if (node != end())
                return std::pair<iterator, bool>(node, false);
            return std::pair<iterator, bool>(linkAt(slot, make()), true);
        }
    }

    // Links a new entry before the first entry whose key is not less than
    // its key; the cache then holds the new entry. The key must be new (the
    // map and the set ask findOrAdd).
    iterator add(const Entry& entry) { return linkAt(firstNotLess(KeyOf::key(entry)), entry, hashOfKey(entry)); }
    iterator add(Entry&& entry)
    {
        const size_type slot = firstNotLess(KeyOf::key(entry));
        const std::size_t hash = hashOfKey(entry);
        return linkAt(slot, std::move(entry), hash);
    }

    iterator erase(const_iterator position)
    {
        clearCache();
        m_index.erase(m_index.begin() + static_cast<std::ptrdiff_t>(slotOf(position)));
        iterator next = m_entries.erase(position);
        rehash();
        return next;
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
        m_index.clear();
        m_hashed.clear();
        m_entries.clear();
    }

    void swap(SortedList& other)
    {
        m_entries.swap(other.m_entries);
        Common::swap(m_compare, other.m_compare);
        m_index.swap(other.m_index);
        m_hashed.swap(other.m_hashed);
        clearCache();
        other.clearCache();
    }

private:
    void clearCache() const { m_cacheValid = false; }

    // The cache answers for the key: a present entry is held as its
    // position alone and tested against its own key, an absent key as a
    // copy of the key.
    template <class Key>
    bool cached(const Key& key, iterator& node) const
    {
        if (!m_cacheValid)
            return false;
        iterator held = const_cast<SortedList*>(this)->end();
        if (m_cacheNode != held) {
            if (!(KeyOf::key(*m_cacheNode) == key))
                return false;
            held = m_cacheNode;
        } else if (!(*m_absentKey == key)) {
            return false;
        }
        node = held;
        return true;
    }

    // An absent key takes the room the last absent key left, so a run of
    // lookups allocates nothing once the longest key has been held.
    template <class Key>
    void remember(const Key& key, iterator node) const
    {
        const bool absent = node == const_cast<SortedList*>(this)->end();
        if constexpr (Hashed) {
            // A text found absent is found absent again through the hashes
            // for less than a copy of it would cost.
            if (absent) {
                m_cacheValid = false;
                return;
            }
        }
        m_cacheValid = true;
        m_cacheNode = node;
        if (!absent)
            return;
        if (m_absentKey)
            *m_absentKey = key;
        else
            m_absentKey.emplace(key);
    }

    // The entry equal to the key among those equivalent to it, or end; the
    // slot of the first entry whose key is not less than the key.
    iterator locate(const K& key, size_type& slot)
    {
        slot = firstNotLess(key);
        for (size_type at = slot; at < m_index.size(); ++at) {
            const K& held = KeyOf::key(*m_index[at].node);
            if (m_compare(key, held))
                break;
            if (held == key)
                return m_index[at].node;
        }
        return end();
    }

    template <class E>
    iterator linkAt(size_type slot, E&& entry, std::size_t hash = 0)
    {
        iterator added =
            m_entries.insert(slot < m_index.size() ? m_index[slot].node : end(), std::forward<E>(entry));
        // Most lists hold a handful of entries or a few dozen: start with
        // room for several rather than growing one at a time.
        if (m_index.capacity() == 0)
            m_index.reserve(FirstRoom);
        m_index.insert(m_index.begin() + static_cast<std::ptrdiff_t>(slot), Slot{added, hash});
        if constexpr (Hashed) {
            if (2 * m_index.size() > m_hashed.size())
                rehash();
            else
                placeHashed(added, hash);
        }
        m_cacheValid = true;
        m_cacheNode = added;
        return added;
    }

    static constexpr size_type FirstRoom = 8;

    // Text keys in their natural order: each position is kept with the hash
    // of its key.
    static constexpr bool Hashed = std::is_same<K, std::string>::value && std::is_same<Compare, less<K>>::value;

    template <bool WithHash, class Unused = void>
    struct SlotOf {
        SlotOf(iterator at, std::size_t) : node(at) {}
        iterator node;
        std::size_t hash() const { return 0; }
    };
    template <class Unused>
    struct SlotOf<true, Unused> {
        SlotOf(iterator at, std::size_t keyHash) : node(at), m_hash(keyHash) {}
        iterator node;
        std::size_t m_hash;
        std::size_t hash() const { return m_hash; }
    };
    using Slot = SlotOf<Hashed>;

    // The hash of a text (never zero, which marks an empty bucket).
    static std::size_t hashOf(std::string_view key) { return textHash(key); }
    template <class E>
    static std::size_t hashOfKey(const E& entry)
    {
        if constexpr (Hashed)
            return hashOf(KeyOf::key(entry));
        else
            return 0;
    }

    // The hash table of a longer list: open addressing with linear probing,
    // at most half full, rebuilt from the kept hashes whenever it grows or
    // an entry goes; none for a short list.
    static constexpr size_type HashedFrom = 24;

    struct Bucket {
        iterator node;
        std::size_t hash = 0;
    };

    void placeHashed(iterator node, std::size_t hash)
    {
        const std::size_t mask = m_hashed.size() - 1;
        std::size_t at = hash & mask;
        while (m_hashed[at].hash != 0)
            at = (at + 1) & mask;
        m_hashed[at].node = node;
        m_hashed[at].hash = hash;
    }

    void rehash()
    {
        if constexpr (Hashed) {
            m_hashed.clear();
            if (m_index.size() < HashedFrom)
                return;
            std::size_t buckets = 16;
            while (buckets < 2 * m_index.size() + 2)
                buckets *= 2;
            m_hashed.resize(buckets);
            for (const Slot& slot : m_index)
                placeHashed(slot.node, slot.hash());
        }
    }

    // The entry whose key equals the text of the hash: through the table,
    // else along the positions, comparing texts only where hashes agree.
    iterator hashedFind(std::string_view key, std::size_t hash)
    {
        if (!m_hashed.empty()) {
            const std::size_t mask = m_hashed.size() - 1;
            for (std::size_t at = hash & mask; m_hashed[at].hash != 0; at = (at + 1) & mask) {
                if (m_hashed[at].hash == hash && KeyOf::key(*m_hashed[at].node) == key)
                    return m_hashed[at].node;
            }
            return end();
        }
        for (const Slot& slot : m_index)
            if (slot.hash() == hash && KeyOf::key(*slot.node) == key)
                return slot.node;
        return end();
    }

    // The slot of the first entry whose key is not less than the key (the
    // number of entries when there is none).
    size_type firstNotLess(const K& key) const
    {
        size_type low = 0;
        size_type high = m_index.size();
        while (low < high) {
            const size_type middle = low + (high - low) / 2;
            if (m_compare(KeyOf::key(*m_index[middle].node), key))
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    }

    // The slot that holds the position: among the entries equivalent to
    // its key, else (an order that does not keep equal keys equivalent)
    // wherever it stands.
    size_type slotOf(const_iterator position) const
    {
        const K& key = KeyOf::key(*position);
        for (size_type slot = firstNotLess(key);
             slot < m_index.size() && !m_compare(key, KeyOf::key(*m_index[slot].node)); ++slot)
            if (m_index[slot].node == position)
                return slot;
        size_type slot = 0;
        while (!(m_index[slot].node == position))
            ++slot;
        return slot;
    }

    // The positions of this list, a copy of the other one, with the other's
    // hashes.
    void reindex(const SortedList& other)
    {
        m_index.clear();
        m_index.reserve(other.m_index.size());
        size_type at = 0;
        for (iterator it = begin(); it != end(); ++it, ++at)
            m_index.push_back(Slot{it, other.m_index[at].hash()});
        rehash();
    }

    Entries m_entries;
    Compare m_compare;
    // The list's positions in its order.
    std::vector<Slot> m_index;
    // Empty, or a power of two of buckets, at least twice the entries.
    std::vector<Bucket> m_hashed;
    // The last answer: its position (end for a key found absent) and, for
    // an absent one, its key.
    mutable bool m_cacheValid = false;
    mutable iterator m_cacheNode;
    mutable std::optional<K> m_absentKey;
};

} // namespace Common
