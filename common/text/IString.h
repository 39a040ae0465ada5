// A text string whose comparisons and searches ignore letter case.
//
// Case folding is the C library's tolower of each byte; there is no
// multi-byte or locale-specific handling.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

namespace Common {

// Compares n bytes after tolower: 0 when all are equal, non-zero otherwise.
int memicmp(const void* a, const void* b, std::size_t n);

// Three-way comparison of two zero-terminated texts after tolower, byte by
// byte: negative when a orders first, 0 when equal, positive when b orders
// first; a proper prefix orders first.
int stricmp(const char* a, const char* b);

class istring : public std::string {
public:
    istring() = default;
    istring(char c) : std::string(1, c) {}
    istring(const std::string& text) : std::string(text) {}
    // A null pointer gives the empty text.
    istring(const char* text) : std::string(text != nullptr ? text : "") {}
    istring(const char* text, size_type length) : std::string(text, length) {}
    // The substring of the text from start, at most length characters;
    // throws std::out_of_range when start is beyond the text.
    istring(const char* text, size_type start, size_type length)
        : std::string(std::string(text != nullptr ? text : ""), start, length) {}
    istring(const istring&) = default;

    istring& operator=(const istring&) = default;
    istring& operator=(const std::string& text);
    // A null pointer gives the empty text.
    istring& operator=(const char* text);
    // The whole content becomes the character.
    istring& operator=(char c);

    istring& operator+=(const std::string& text);
    istring& operator+=(const char* text);
    istring& operator+=(char c);

    // The lowest position at or after start where the needle matches, or
    // npos (also when the needle is longer than the content).
    size_type find(const char* needle, size_type start, size_type length) const;
    size_type find(const char* needle, size_type start = 0) const;
    size_type find(const std::string& needle, size_type start = 0) const;
    size_type find(char c, size_type start = 0) const;

    // The highest position at or before start (npos or beyond the end: the
    // last position) where the needle fits and matches, or npos.
    size_type rfind(const char* needle, size_type start, size_type length) const;
    size_type rfind(const char* needle, size_type start = npos) const;
    size_type rfind(const std::string& needle, size_type start = npos) const;
    size_type rfind(char c, size_type start = npos) const;

    istring& replace(size_type position, size_type count, const std::string& text);
    istring& replace(size_type position, size_type count, const char* text);

    // Throws std::out_of_range("basic_string::substr") for a position
    // beyond the size.
    istring substr(size_type position = 0, size_type count = npos) const;

    friend void swap(istring& a, istring& b) noexcept { a.std::string::swap(b); }
};

// Equal when the lengths are equal and no byte differs after tolower.
bool operator==(const istring& a, const istring& b);
bool operator==(const istring& a, const std::string& b);
bool operator==(const std::string& a, const istring& b);
bool operator==(const istring& a, const char* b);
bool operator==(const char* a, const istring& b);
bool operator!=(const istring& a, const istring& b);
bool operator!=(const istring& a, const std::string& b);
bool operator!=(const std::string& a, const istring& b);
bool operator!=(const istring& a, const char* b);
bool operator!=(const char* a, const istring& b);

// Ordered by stricmp.
bool operator<(const istring& a, const istring& b);
bool operator<(const istring& a, const std::string& b);
bool operator<(const std::string& a, const istring& b);
bool operator<(const istring& a, const char* b);
bool operator<(const char* a, const istring& b);

namespace IStringDetail {

template <class T>
using Bare = std::remove_cv_t<std::remove_reference_t<T>>;

template <class T>
constexpr bool isIString = std::is_same<Bare<T>, istring>::value;

template <class T>
constexpr bool isText = isIString<T> || std::is_same<Bare<T>, std::string>::value ||
                        std::is_convertible<T, const char*>::value;

inline const std::string& textOf(const std::string& text) { return text; }
// A null pointer is the empty text.
inline std::string textOf(const char* text) { return text != nullptr ? text : ""; }

istring concatenate(const std::string& a, const std::string& b);

} // namespace IStringDetail

// istring + string, string + istring, istring + istring, text pointer +
// istring, istring + text pointer: the concatenation as an istring.
template <class A, class B,
          class = std::enable_if_t<(IStringDetail::isIString<A> || IStringDetail::isIString<B>) &&
                                   IStringDetail::isText<A> && IStringDetail::isText<B>>>
istring operator+(A&& a, B&& b)
{
    return IStringDetail::concatenate(IStringDetail::textOf(a), IStringDetail::textOf(b));
}

} // namespace Common
