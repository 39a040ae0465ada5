// Doubly linked list that keeps its values in insertion order.
//
// Iterators stay valid until their element is removed; the size is counted
// by walking the elements. A list that was never used owns no memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <iterator>
#include <list>
#include <utility>

namespace Common {

template <class T> class list;

// Position in a list: increment moves to the next element, decrement to
// the previous one, dereference yields the element.
template <class T, class Ref, class Ptr>
class ListIterator {
    using Base = typename std::list<T>::const_iterator;

public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using reference = Ref;
    using pointer = Ptr;

    ListIterator() = default;
    // A position of a modifiable list can be read as a constant position.
    template <class R, class P>
    ListIterator(const ListIterator<T, R, P>& other) : m_it(other.m_it) {}

    // The element belongs to a modifiable list; constness lives in Ref.
    Ref operator*() const { return const_cast<Ref>(*m_it); }
    Ptr operator->() const { return std::addressof(**this); }

    ListIterator& operator++() { ++m_it; return *this; }
    ListIterator operator++(int) { ListIterator old = *this; ++m_it; return old; }
    ListIterator& operator--() { --m_it; return *this; }
    ListIterator operator--(int) { ListIterator old = *this; --m_it; return old; }

    template <class R, class P>
    bool operator==(const ListIterator<T, R, P>& other) const { return m_it == other.m_it; }
    template <class R, class P>
    bool operator!=(const ListIterator<T, R, P>& other) const { return m_it != other.m_it; }

private:
    template <class U, class R, class P> friend class ListIterator;
    friend class list<T>;
    explicit ListIterator(Base it) : m_it(it) {}
    Base m_it;
};

template <class T>
class list {
public:
    using value_type = T;
    using size_type = std::size_t;
    using reference = T&;
    using const_reference = const T&;
    using iterator = ListIterator<T, T&, T*>;
    using const_iterator = ListIterator<T, const T&, const T*>;

    list() = default;
    list(const list&) = default;
    list& operator=(const list& other)
    {
        if (this != &other)
            m_items = other.m_items;
        return *this;
    }
    list(list&&) = default;
    list& operator=(list&&) = default;
    ~list() = default;

    iterator begin() { return iterator(m_items.cbegin()); }
    iterator end() { return iterator(m_items.cend()); }
    const_iterator begin() const { return const_iterator(m_items.cbegin()); }
    const_iterator end() const { return const_iterator(m_items.cend()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // Counted by walking the elements.
    size_type size() const { return static_cast<size_type>(std::distance(m_items.begin(), m_items.end())); }
    bool empty() const { return m_items.empty(); }

    T& front() { return m_items.front(); }
    const T& front() const { return m_items.front(); }
    T& back() { return m_items.back(); }
    const T& back() const { return m_items.back(); }

    void push_back(const T& value) { m_items.push_back(value); }
    void push_back(T&& value) { m_items.push_back(std::move(value)); }
    void push_front(const T& value) { m_items.push_front(value); }
    void push_front(T&& value) { m_items.push_front(std::move(value)); }
    void pop_back() { m_items.pop_back(); }
    void pop_front() { m_items.pop_front(); }

    // Links a new element before the position; the result is its position.
    iterator insert(const_iterator position, const T& value)
    {
        return iterator(m_items.insert(position.m_it, value));
    }
    iterator insert(const_iterator position, T&& value)
    {
        return iterator(m_items.insert(position.m_it, std::move(value)));
    }

    // Removes the element at the position; the result is the next position.
    iterator erase(const_iterator position) { return iterator(m_items.erase(position.m_it)); }
    iterator erase(const_iterator first, const_iterator last)
    {
        return iterator(m_items.erase(first.m_it, last.m_it));
    }

    // Removes every element equal to the value.
    void remove(const T& value) { m_items.remove(value); }
    void clear() { m_items.clear(); }

    void swap(list& other) { m_items.swap(other.m_items); }
    friend void swap(list& a, list& b) { a.swap(b); }

private:
    std::list<T> m_items;
};

// Same size and equal elements in order.
template <class T>
auto operator==(const list<T>& a, const list<T>& b) -> decltype(std::declval<const T&>() == std::declval<const T&>(), true)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}
template <class T>
auto operator!=(const list<T>& a, const list<T>& b) -> decltype(a == b)
{
    return !(a == b);
}

} // namespace Common
