#include "common/text/IString.h"

#include <cctype>
#include <stdexcept>

namespace Common {

namespace {

int folded(unsigned char c) { return std::tolower(c); }

// A null needle is the empty text.
std::size_t lengthOf(const char* text) { return text != nullptr ? std::char_traits<char>::length(text) : 0; }

} // namespace

int memicmp(const void* a, const void* b, std::size_t n)
{
    const unsigned char* x = static_cast<const unsigned char*>(a);
    const unsigned char* y = static_cast<const unsigned char*>(b);
    for (std::size_t i = 0; i < n; ++i) {
        int difference = folded(x[i]) - folded(y[i]);
        if (difference != 0)
            return difference;
    }
    return 0;
}

int stricmp(const char* a, const char* b)
{
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
    for (;; ++x, ++y) {
        int difference = folded(*x) - folded(*y);
        if (difference != 0 || *x == 0)
            return difference;
    }
}

istring& istring::operator=(const std::string& text)
{
    std::string::operator=(text);
    return *this;
}

istring& istring::operator=(const char* text)
{
    std::string::operator=(text != nullptr ? text : "");
    return *this;
}

istring& istring::operator=(char c)
{
    std::string::operator=(c);
    return *this;
}

istring& istring::operator+=(const std::string& text)
{
    append(text);
    return *this;
}

istring& istring::operator+=(const char* text)
{
    if (text != nullptr)
        append(text);
    return *this;
}

istring& istring::operator+=(char c)
{
    push_back(c);
    return *this;
}

istring::size_type istring::find(const char* needle, size_type start, size_type length) const
{
    if (length > size())
        return npos;
    for (size_type p = start; p <= size() - length; ++p) {
        if (memicmp(data() + p, needle, length) == 0)
            return p;
    }
    return npos;
}

istring::size_type istring::find(const char* needle, size_type start) const
{
    return find(needle, start, lengthOf(needle));
}

istring::size_type istring::find(const std::string& needle, size_type start) const
{
    return find(needle.data(), start, needle.size());
}

istring::size_type istring::find(char c, size_type start) const { return find(&c, start, 1); }

istring::size_type istring::rfind(const char* needle, size_type start, size_type length) const
{
    if (length > size())
        return npos;
    if (start == npos || start >= size())
        start = empty() ? 0 : size() - 1;
    if (start + length > size())
        start = size() - length;
    for (size_type p = start + 1; p-- > 0;) {
        if (memicmp(data() + p, needle, length) == 0)
            return p;
    }
    return npos;
}

istring::size_type istring::rfind(const char* needle, size_type start) const
{
    return rfind(needle, start, lengthOf(needle));
}

istring::size_type istring::rfind(const std::string& needle, size_type start) const
{
    return rfind(needle.data(), start, needle.size());
}

istring::size_type istring::rfind(char c, size_type start) const { return rfind(&c, start, 1); }

istring& istring::replace(size_type position, size_type count, const std::string& text)
{
    std::string::replace(position, count, text);
    return *this;
}

istring& istring::replace(size_type position, size_type count, const char* text)
{
    std::string::replace(position, count, text != nullptr ? text : "");
    return *this;
}

istring istring::substr(size_type position, size_type count) const
{
    if (position > size())
        throw std::out_of_range("basic_string::substr");
    return istring(std::string::substr(position, count));
}

namespace {

bool equalFolded(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && memicmp(a.data(), b.data(), a.size()) == 0;
}

bool equalFolded(const std::string& a, const char* b)
{
    std::size_t length = lengthOf(b);
    return a.size() == length && memicmp(a.data(), b, length) == 0;
}

const char* text(const char* t) { return t != nullptr ? t : ""; }

} // namespace

bool operator==(const istring& a, const istring& b) { return equalFolded(a, b); }
bool operator==(const istring& a, const std::string& b) { return equalFolded(a, b); }
bool operator==(const std::string& a, const istring& b) { return equalFolded(a, b); }
bool operator==(const istring& a, const char* b) { return equalFolded(a, b); }
bool operator==(const char* a, const istring& b) { return equalFolded(b, a); }
bool operator!=(const istring& a, const istring& b) { return !(a == b); }
bool operator!=(const istring& a, const std::string& b) { return !(a == b); }
bool operator!=(const std::string& a, const istring& b) { return !(a == b); }
bool operator!=(const istring& a, const char* b) { return !(a == b); }
bool operator!=(const char* a, const istring& b) { return !(a == b); }

bool operator<(const istring& a, const istring& b) { return stricmp(a.c_str(), b.c_str()) < 0; }
bool operator<(const istring& a, const std::string& b) { return stricmp(a.c_str(), b.c_str()) < 0; }
bool operator<(const std::string& a, const istring& b) { return stricmp(a.c_str(), b.c_str()) < 0; }
bool operator<(const istring& a, const char* b) { return stricmp(a.c_str(), text(b)) < 0; }
bool operator<(const char* a, const istring& b) { return stricmp(text(a), b.c_str()) < 0; }

istring IStringDetail::concatenate(const std::string& a, const std::string& b)
{
    istring joined(a);
    joined.append(b);
    return joined;
}

} // namespace Common
