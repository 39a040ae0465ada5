// Last-in first-out stack over a list. push, top and pop work at the back;
// front and pop_front reach the oldest item, for callers that take items
// out in the order they came.
#pragma once

#include <cstddef>

#include "common/containers/List.h"

namespace Common {

template <class T>
class stack {
public:
    using value_type = T;
    using size_type = std::size_t;

    void push(const T& value) { m_items.push_back(value); }
    void push_back(const T& value) { m_items.push_back(value); }

    // The newest item.
    T& top() { return m_items.back(); }
    const T& top() const { return m_items.back(); }
    void pop() { m_items.pop_back(); }

    // The oldest item.
    T& front() { return m_items.front(); }
    const T& front() const { return m_items.front(); }
    void pop_front() { m_items.pop_front(); }

    size_type size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    void clear() { m_items.clear(); }

    friend void swap(stack& a, stack& b) { swap(a.m_items, b.m_items); }

private:
    list<T> m_items;
};

} // namespace Common
