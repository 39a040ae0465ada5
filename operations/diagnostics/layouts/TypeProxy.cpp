#include "operations/diagnostics/layouts/TypeProxy.h"

#include "common/text/Conversion.h"
#include "common/bytes/WireBytes.h"

#include <cstring>
#include <vector>

using Common::WireBytes;

namespace TypeProxyDetail {

std::string numberText(const unsigned char* bytes, unsigned long size, unsigned long width)
{
    std::string text;
    const Common::WireBytes area(const_cast<unsigned char*>(bytes), size);
    const unsigned long elements = width == 0 ? 0 : area.size() / width;
    for (unsigned long i = 0; i < elements; ++i) {
        if (i != 0)
            text += ' ';
        text += "0x";
        // Most significant byte first: the last of the little-endian bytes.
        for (unsigned long b = width; b-- > 0;)
            text += Conversion::hexToString<unsigned char>(area.u8(i * width + b));
    }
    return text;
}

void parseNumbers(unsigned char* bytes, unsigned long size, unsigned long width, const std::string& text)
{
    Common::WireBytes area(bytes, size);
    const unsigned long elements = width == 0 ? 0 : area.size() / width;
    std::string rest = text;
    for (unsigned long i = 0; i < elements; ++i) {
        const std::string::size_type start = rest.find_first_not_of(' ');
        if (start == std::string::npos)
            return; // no token left: the element stays as it was
        rest.erase(0, start);
        const std::string::size_type blank = rest.find(' ');
        std::string token = rest.substr(0, blank);
        rest = blank == std::string::npos ? std::string() : rest.substr(blank);
        if (token.size() >= 2 && (token[1] == 'x' || token[1] == 'X'))
            token.erase(0, 2);
        if (token.size() % 2 != 0)
            token.insert(0, "0");
        // The pairs from the left are the element's bytes from the most
        // significant one; bytes the token does not reach read 0.
        std::vector<unsigned char> mostSignificantFirst(width, 0);
        Conversion::stringToArray<unsigned char>(token, mostSignificantFirst.data(), width);
        for (unsigned long b = 0; b < width; ++b)
            area.set8(i * width + b, mostSignificantFirst[width - 1 - b]);
    }
}

} // namespace TypeProxyDetail

void StringTypeProxy::Read(void const* bytes, unsigned long const& size, std::string& text) const
{
    text.assign(static_cast<const char*>(bytes), bytes == nullptr ? 0 : size);
}

void StringTypeProxy::Write(void const* bytes, unsigned long const& size, std::string const& text) const
{
    if (bytes == nullptr)
        return;
    char* out = static_cast<char*>(const_cast<void*>(bytes));
    unsigned long i = 0;
    for (; i < size && i < text.size() && text[i] != '\0'; ++i)
        out[i] = text[i];
    if (i < size)
        std::memset(out + i, 0, size - i);
}

void NullTypeProxy::Read(void const*, unsigned long const&, std::string& text) const
{
    text.clear();
}

void NullTypeProxy::Write(void const* bytes, unsigned long const& size, std::string const&) const
{
    if (bytes != nullptr && size != 0)
        std::memset(const_cast<void*>(bytes), 0, size);
}

Common::list<Common::shared_ptr<TypeProxy>>& TypeProxyFactory::typeProxyList()
{
    static Common::list<Common::shared_ptr<TypeProxy>> list;
    return list;
}

Common::shared_ptr<TypeProxy> TypeProxyFactory::find(std::string typeName) const
{
    for (const Common::shared_ptr<TypeProxy>& proxy : typeProxyList())
        if (proxy && proxy->name() == typeName)
            return proxy;
    return Common::shared_ptr<TypeProxy>();
}

void TypeProxyFactory::Add(Common::shared_ptr<TypeProxy> proxy)
{
    if (!proxy || find(proxy->name()))
        return;
    typeProxyList().push_back(proxy);
}
