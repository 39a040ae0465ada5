// Sequence of elements kept under their 0-based positions. Appending keeps
// the earlier elements in place, so references to them stay valid.
#pragma once

#include <cstddef>
#include <deque>
#include <iterator>
#include <memory>

namespace Common {

template <class T> class vector;

// Position in a vector; dereference yields the element at that index.
template <class T, class Ref, class Ptr, class Owner>
class VectorIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using reference = Ref;
    using pointer = Ptr;

    VectorIterator() = default;
    VectorIterator(Owner* owner, std::size_t index) : m_owner(owner), m_index(index) {}
    template <class R, class P, class O>
    VectorIterator(const VectorIterator<T, R, P, O>& other) : m_owner(other.m_owner), m_index(other.m_index) {}

    Ref operator*() const { return (*m_owner)[m_index]; }
    Ptr operator->() const { return std::addressof(**this); }
    Ref operator[](difference_type n) const { return (*m_owner)[m_index + n]; }

    VectorIterator& operator++() { ++m_index; return *this; }
    VectorIterator operator++(int) { VectorIterator old = *this; ++m_index; return old; }
    VectorIterator& operator--() { --m_index; return *this; }
    VectorIterator operator--(int) { VectorIterator old = *this; --m_index; return old; }
    VectorIterator& operator+=(difference_type n) { m_index += n; return *this; }
    VectorIterator& operator-=(difference_type n) { m_index -= n; return *this; }
    VectorIterator operator+(difference_type n) const { return VectorIterator(m_owner, m_index + n); }
    VectorIterator operator-(difference_type n) const { return VectorIterator(m_owner, m_index - n); }
    difference_type operator-(const VectorIterator& other) const
    {
        return static_cast<difference_type>(m_index) - static_cast<difference_type>(other.m_index);
    }

    bool operator==(const VectorIterator& other) const { return m_owner == other.m_owner && m_index == other.m_index; }
    bool operator!=(const VectorIterator& other) const { return !(*this == other); }
    bool operator<(const VectorIterator& other) const { return m_index < other.m_index; }
    bool operator>(const VectorIterator& other) const { return other < *this; }
    bool operator<=(const VectorIterator& other) const { return !(other < *this); }
    bool operator>=(const VectorIterator& other) const { return !(*this < other); }

    std::size_t index() const { return m_index; }

private:
    template <class U, class R, class P, class O> friend class VectorIterator;
    Owner* m_owner = nullptr;
    std::size_t m_index = 0;
};

template <class T>
class vector {
public:
    using value_type = T;
    using size_type = std::size_t;
    using reference = T&;
    using const_reference = const T&;
    using iterator = VectorIterator<T, T&, T*, vector>;
    using const_iterator = VectorIterator<T, const T&, const T*, const vector>;

    // Stores a copy under the index equal to the former size.
    void push_back(const T& value) { m_items.push_back(value); }
    void pop_back() { m_items.pop_back(); }

    T& operator[](size_type index) { return m_items[index]; }
    const T& operator[](size_type index) const { return m_items[index]; }
    // Throws std::out_of_range for an index at or beyond the size.
    T& at(size_type index) { return m_items.at(index); }
    const T& at(size_type index) const { return m_items.at(index); }
    T& front() { return m_items.front(); }
    const T& front() const { return m_items.front(); }
    T& back() { return m_items.back(); }
    const T& back() const { return m_items.back(); }

    size_type size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    void clear() { m_items.clear(); }

    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, m_items.size()); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_items.size()); }

    friend void swap(vector& a, vector& b) { a.m_items.swap(b.m_items); }
    friend bool operator==(const vector& a, const vector& b) { return a.m_items == b.m_items; }
    friend bool operator!=(const vector& a, const vector& b) { return a.m_items != b.m_items; }

private:
    std::deque<T> m_items;
};

} // namespace Common
