// A value pair that can render itself as text (its text is empty).
#pragma once

#include <type_traits>
#include <utility>

#include "common/containers/Convertible.h"

namespace Common {

template <class A, class B>
class pair : public Convertible {
public:
    using first_type = A;
    using second_type = B;

    pair() : first(), second() {}
    pair(const A& a, const B& b) : first(a), second(b) {}
    template <class U, class V>
    pair(const pair<U, V>& other) : first(other.first), second(other.second) {}
    template <class U, class V>
    pair(const std::pair<U, V>& other) : first(other.first), second(other.second) {}

    friend void swap(pair& a, pair& b)
    {
        using std::swap;
        swap(a.first, b.first);
        swap(a.second, b.second);
    }

    A first;
    B second;
};

template <class A, class B>
pair<A, B> make_pair(const A& a, const B& b) { return pair<A, B>(a, b); }

// The first values, then the second ones.
template <class A, class B>
auto operator==(const pair<A, B>& x, const pair<A, B>& y)
    -> decltype(x.first == y.first && x.second == y.second)
{
    return x.first == y.first && x.second == y.second;
}
template <class A, class B>
auto operator!=(const pair<A, B>& x, const pair<A, B>& y) -> decltype(!(x == y))
{
    return !(x == y);
}
template <class A, class B>
auto operator<(const pair<A, B>& x, const pair<A, B>& y)
    -> decltype(x.first < y.first || (!(y.first < x.first) && x.second < y.second))
{
    return x.first < y.first || (!(y.first < x.first) && x.second < y.second);
}

} // namespace Common
