// The entries of an attribute bag: one value per name, walked in ascending
// byte order of the names.
//
// The attributes lie in one array, each with the hash of its name. A short
// bag keeps that array in name order; a longer one keeps its attributes in
// the order they came, with their positions in name order beside them and
// a hash table of their positions. So an attribute costs no node of its
// own, a short bag no second array, a lookup hashes the name once and
// compares names only where the hashes agree, and an insertion finds its
// place in name order by a binary search and moves positions (or a few
// attributes), not the attributes of a long bag.
//
// Iterators, pointers and references to attributes are valid until the
// entries next change (as those of a vector). The last attribute found is
// remembered, so a lookup of the same name again compares one name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "core/attributes/Attribute.h"

namespace Core {

class AttributeEntries {
    struct Held {
        std::size_t hash;
        Attribute attribute;
    };

public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Attribute;
        using difference_type = std::ptrdiff_t;
        using pointer = const Attribute*;
        using reference = const Attribute&;

        const_iterator() = default;

        reference operator*() const { return m_held[position(m_at)].attribute; }
        pointer operator->() const { return &m_held[position(m_at)].attribute; }
        reference operator[](difference_type n) const { return m_held[position(m_at + n)].attribute; }

        const_iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator was = *this;
            ++m_at;
            return was;
        }
        const_iterator& operator--()
        {
            --m_at;
            return *this;
        }
        const_iterator operator--(int)
        {
            const_iterator was = *this;
            --m_at;
            return was;
        }
        const_iterator& operator+=(difference_type n)
        {
            m_at += n;
            return *this;
        }
        const_iterator& operator-=(difference_type n)
        {
            m_at -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) { return a.m_at - b.m_at; }

        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_at == b.m_at; }
        friend bool operator!=(const const_iterator& a, const const_iterator& b) { return a.m_at != b.m_at; }
        friend bool operator<(const const_iterator& a, const const_iterator& b) { return a.m_at < b.m_at; }
        friend bool operator>(const const_iterator& a, const const_iterator& b) { return a.m_at > b.m_at; }
        friend bool operator<=(const const_iterator& a, const const_iterator& b) { return a.m_at <= b.m_at; }
        friend bool operator>=(const const_iterator& a, const const_iterator& b) { return a.m_at >= b.m_at; }

    private:
        friend class AttributeEntries;
        const_iterator(const Held* held, const std::uint32_t* order, std::ptrdiff_t at)
            : m_held(held), m_order(order), m_at(at)
        {
        }
        std::ptrdiff_t position(std::ptrdiff_t at) const { return m_order != nullptr ? m_order[at] : at; }

        const Held* m_held = nullptr;
        // Null for a bag kept in name order itself.
        const std::uint32_t* m_order = nullptr;
        std::ptrdiff_t m_at = 0;
    };

    AttributeEntries() = default;
    AttributeEntries(const AttributeEntries& other);
    AttributeEntries& operator=(const AttributeEntries& other);
    // The moved entries leave the other one empty.
    AttributeEntries(AttributeEntries&& other) noexcept;
    AttributeEntries& operator=(AttributeEntries&& other) noexcept;
    ~AttributeEntries() = default;

    const_iterator begin() const { return const_iterator(m_held.data(), orderOrNull(), 0); }
    const_iterator end() const
    {
        return const_iterator(m_held.data(), orderOrNull(), static_cast<std::ptrdiff_t>(m_held.size()));
    }
    std::size_t size() const { return m_held.size(); }
    bool empty() const { return m_held.empty(); }

    // The attribute of the name, or null.
    const Attribute* find(std::string_view name) const;

    // Sets the attribute: a new name is added, a present one gets the value.
    void set(const Attribute& attribute);
    // The same for an attribute handed over: its name and value are taken.
    void set(Attribute&& attribute);

    // Removes the attribute of the name: true when there was one.
    bool erase(std::string_view name);
    void clear();

private:
    static constexpr std::uint32_t None = 0xffffffffu;

    // The position of the name's attribute, or None.
    std::uint32_t positionOf(std::string_view name, std::size_t hash) const;
    // The slot in name order before which the name belongs.
    std::size_t slotFor(std::string_view name) const;
    // Gives the attribute of the name the value (true), or finds the slot
    // in name order before which the new name belongs (false).
    template <class Value>
    bool replaced(const std::string& name, std::size_t hash, Value&& value, std::size_t& slot);
    // The position of the attribute at the slot in name order.
    std::uint32_t positionAt(std::size_t slot) const
    {
        return m_order.empty() ? static_cast<std::uint32_t>(slot) : m_order[slot];
    }
    const std::uint32_t* orderOrNull() const { return m_order.empty() ? nullptr : m_order.data(); }
    // Adds a new attribute before the slot in name order.
    void insert(std::size_t slot, Held&& held);
    void placeHashed(std::uint32_t position);
    void rehash();

    std::vector<Held> m_held;
    // Positions in m_held in ascending name order; empty while m_held
    // itself is in name order (a short bag).
    std::vector<std::uint32_t> m_order;
    // Empty, or a power of two of buckets, at least twice the attributes:
    // each a position plus one (0 for an empty bucket).
    std::vector<std::uint32_t> m_table;
    mutable std::uint32_t m_last = None;
};

} // namespace Core
