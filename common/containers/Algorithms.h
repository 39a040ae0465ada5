// Ordering, exchange and search helpers over iterator ranges.
#pragma once

#include <algorithm>
#include <iterator>
#include <utility>

namespace Common {

template <class T>
struct less {
    bool operator()(const T& a, const T& b) const { return a < b; }
};

// Exchanges two values through a copy (two shared pointers exchange their
// shares).
template <class T>
void swap(T& a, T& b)
{
    T held(a);
    a = b;
    b = held;
}

// The first value when it is less than the second, else the second (so
// the second when both are equal).
template <class T>
const T& min(const T& a, const T& b) { return a < b ? a : b; }
template <class T>
T& min(T& a, T& b) { return a < b ? a : b; }

template <class Iterator, class T>
Iterator find(Iterator first, Iterator last, const T& value)
{
    return std::find(first, last, value);
}

template <class Iterator, class Predicate>
Iterator find_if(Iterator first, Iterator last, Predicate predicate)
{
    return std::find_if(first, last, predicate);
}

template <class InputIterator, class OutputIterator, class Function>
OutputIterator transform(InputIterator first, InputIterator last, OutputIterator out, Function f)
{
    return std::transform(first, last, out, f);
}

// Exchange sort of the values between two list positions: passes over n,
// n - 1, ..., 2 elements from the first; each pass walks the neighbouring
// pairs (a, b) and exchanges their values whenever predicate(a, b) is false.
// Equal neighbours are exchanged too, so the sort is not stable. The
// positions stay; only the values move.
template <class Iterator, class Predicate>
void sort(Iterator first, Iterator last, Predicate predicate)
{
    std::size_t n = 0;
    for (Iterator it = first; it != last; ++it)
        ++n;
    for (std::size_t pass = n; pass >= 2; --pass) {
        Iterator a = first;
        for (std::size_t i = 0; i + 1 < pass; ++i) {
            Iterator b = a;
            ++b;
            if (!predicate(*a, *b))
                Common::swap(*a, *b);
            a = b;
        }
    }
}

} // namespace Common
