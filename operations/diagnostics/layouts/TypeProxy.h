// Type proxies: converters between the bytes of one member type of a
// firmware structure and the text diagnostic data shows. Numbers read as
// "0x" and upper-case hexadecimal digits, two per byte of the element,
// elements taken little-endian and separated by single blanks; text
// members as all their bytes; reserved bytes as nothing. The process keeps
// one list of registered proxies, looked up by type name.
#pragma once

#include "common/containers/List.h"
#include "common/containers/SharedPtr.h"

#include <string>

class TypeProxy {
public:
    explicit TypeProxy(const std::string& name) : m_name(name) {}
    virtual ~TypeProxy() = default;

    // Replaces `text` with the text of the `size` bytes at `bytes`.
    virtual void Read(void const* bytes, unsigned long const& size, std::string& text) const = 0;
    // Stores the value `text` describes into the `size` bytes at `bytes`.
    virtual void Write(void const* bytes, unsigned long const& size, std::string const& text) const = 0;

    const std::string& name() const { return m_name; }

private:
    std::string m_name;
};

// Only the little-endian form (true) is defined.
template <class T, bool LittleEndian>
class NumberArrayTypeProxy;
template <class T, bool LittleEndian>
class NumberTypeProxy;

namespace TypeProxyDetail {
// The text of the whole elements of width `width` in `size` bytes.
std::string numberText(const unsigned char* bytes, unsigned long size, unsigned long width);
// Parses one token per whole element and stores it little-endian.
void parseNumbers(unsigned char* bytes, unsigned long size, unsigned long width, const std::string& text);
} // namespace TypeProxyDetail

template <class T>
class NumberArrayTypeProxy<T, true> : public TypeProxy {
public:
    explicit NumberArrayTypeProxy(const std::string& name) : TypeProxy(name) {}
    ~NumberArrayTypeProxy() override = default;

    void Read(void const* bytes, unsigned long const& size, std::string& text) const override
    {
        text = TypeProxyDetail::numberText(static_cast<const unsigned char*>(bytes), size, sizeof(T));
    }
    void Write(void const* bytes, unsigned long const& size, std::string const& text) const override
    {
        TypeProxyDetail::parseNumbers(static_cast<unsigned char*>(const_cast<void*>(bytes)), size, sizeof(T), text);
    }
};

// A scalar member is an array of one element.
template <class T>
class NumberTypeProxy<T, true> : public NumberArrayTypeProxy<T, true> {
public:
    explicit NumberTypeProxy(const std::string& name) : NumberArrayTypeProxy<T, true>(name) {}
    ~NumberTypeProxy() override = default;
};

// The byte-array proxy under the name "[unknown]", for types no proxy
// serves; never registered.
class HexTypeProxy : public NumberArrayTypeProxy<unsigned char, true> {
public:
    HexTypeProxy() : NumberArrayTypeProxy<unsigned char, true>("[unknown]") {}
    ~HexTypeProxy() override = default;
};

// Text: exactly the member's bytes, zero bytes included.
class StringTypeProxy : public TypeProxy {
public:
    explicit StringTypeProxy(const std::string& name) : TypeProxy(name) {}
    ~StringTypeProxy() override = default;
    void Read(void const* bytes, unsigned long const& size, std::string& text) const override;
    // The text's characters up to its end, its first zero or the member's
    // size, then zero bytes.
    void Write(void const* bytes, unsigned long const& size, std::string const& text) const override;
};

// Reserved bytes: read as nothing, written as zeros.
class NullTypeProxy : public TypeProxy {
public:
    explicit NullTypeProxy(const std::string& name) : TypeProxy(name) {}
    ~NullTypeProxy() override = default;
    void Read(void const* bytes, unsigned long const& size, std::string& text) const override;
    void Write(void const* bytes, unsigned long const& size, std::string const& text) const override;
};

// The process's proxy list; making a factory costs nothing.
class TypeProxyFactory {
public:
    // The first proxy whose name equals the type name exactly, or empty.
    Common::shared_ptr<TypeProxy> find(std::string typeName) const;
    // Appends the proxy unless one of that name is listed already.
    void Add(Common::shared_ptr<TypeProxy> proxy);

private:
    static Common::list<Common::shared_ptr<TypeProxy>>& typeProxyList();
};

// The text a NumberTypeProxy<T, true> reads from `size` bytes (not
// elements) at `values`.
template <class T>
std::string toNumberTypeProxyWithSize(T const* values, unsigned long const& size)
{
    std::string text;
    NumberTypeProxy<T, true>("").Read(values, size, text);
    return text;
}

// The text of one value.
template <class T>
std::string toNumberTypeProxy(T const& value)
{
    return toNumberTypeProxyWithSize<T>(&value, sizeof(T));
}
