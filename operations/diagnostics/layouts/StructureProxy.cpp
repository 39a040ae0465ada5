#include "operations/diagnostics/layouts/StructureProxy.h"

#include "operations/diagnostics/layouts/TypeProxy.h"
#include "common/bytes/WireBytes.h"

#include <vector>

using Common::WireBytes;

namespace {

// The proxy of the type, or a temporary byte-array proxy.
Common::shared_ptr<TypeProxy> proxyFor(const char* type)
{
    Common::shared_ptr<TypeProxy> proxy = TypeProxyFactory().find(type);
    if (!proxy)
        proxy = Common::shared_ptr<TypeProxy>(new HexTypeProxy());
    return proxy;
}

} // namespace

std::string StructureProxy::elementName(const std::string& type)
{
    static const std::string Array = " []";
    if (type.size() >= Array.size() && type.compare(type.size() - Array.size(), Array.size(), Array) == 0)
        return type.substr(0, type.size() - Array.size());
    return type;
}

StructureProxy::StructureProxy(char const* structureName, const StructureRegistry& registry)
    : StructureProxy(structureName, nullptr, 0, registry)
{
}

StructureProxy::StructureProxy(char const* structureName, unsigned char* buffer, unsigned long length,
                               const StructureRegistry& registry)
    : m_registry(&registry), m_structure(registry.findStructure(structureName)), m_buffer(buffer),
      m_length(buffer == nullptr ? 0 : length)
{
}

unsigned long StructureProxy::getStructureSize() const
{
    return m_structure == StructureRegistry::None ? 0 : m_registry->structureAt(m_structure).size;
}

Common::list<char const*> StructureProxy::memberNameList() const
{
    Common::list<char const*> names;
    if (m_structure == StructureRegistry::None)
        return names;
    for (unsigned long i = 0; i < m_registry->memberCount(); ++i)
        if (m_registry->memberAt(i).structure == m_structure)
            names.push_back(m_registry->memberAt(i).name);
    return names;
}

void StructureProxy::MemberInfo(char const* member, std::string& type, unsigned long& size, unsigned long& offset,
                                bool& isStructure) const
{
    const MemberInstance* record = m_registry->findMember(m_structure, member);
    if (record == nullptr)
        return;
    const bool served = static_cast<bool>(TypeProxyFactory().find(record->type));
    const std::string element = elementName(record->type);
    isStructure = m_registry->findStructure(element.c_str()) != StructureRegistry::None;
    type = served || isStructure ? std::string(record->type) : std::string("[unknown]");
    size = record->size;
    offset = record->offset;
}

bool StructureProxy::inside(const MemberInstance& member) const
{
    return Common::WireBytes(m_buffer, m_length).has(member.offset, member.size);
}

bool StructureProxy::holds(char const* member) const
{
    const MemberInstance* record = m_registry->findMember(m_structure, member);
    return record != nullptr && inside(*record);
}

std::string StructureProxy::read(char const* member) const
{
    std::string text;
    const MemberInstance* record = m_registry->findMember(m_structure, member);
    if (record == nullptr || !inside(*record))
        return text;
    if (record->secret)
        return SecretMask;
    std::vector<unsigned char> bytes(record->size);
    Common::WireBytes(m_buffer, m_length).copyOut(record->offset, bytes.data(), bytes.size());
    proxyFor(record->type)->Read(bytes.data(), record->size, text);
    return text;
}

void StructureProxy::Write(char const* member, std::string const& text)
{
    const MemberInstance* record = m_registry->findMember(m_structure, member);
    if (record == nullptr || !inside(*record))
        return;
    Common::WireBytes area(m_buffer, m_length);
    std::vector<unsigned char> bytes(record->size);
    area.copyOut(record->offset, bytes.data(), bytes.size());
    proxyFor(record->type)->Write(bytes.data(), record->size, text);
    area.copyIn(record->offset, bytes.data(), bytes.size());
}
