// Decoding a raw buffer by layout name into nodes of the diagnostic data
// tree, and finding a decoded member again by its name.
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"

#include "common/containers/Map.h"
#include "common/streams/DebugLogger.h"
#include "operations/diagnostics/module/DiagnosticDataVocabulary.h"
#include "operations/diagnostics/layouts/StructureProxy.h"
#include "operations/diagnostics/decoders/sensing/SenseEnrichment.h"

namespace Operations {

namespace {

namespace Dc = Interface::DiagnosticMod::AttributeComposite;
using AttributeMap = Common::map<std::string, Core::AttributeValue>;
using CompositePtr = ReadDeviceDiagnosticInfo::CompositePtr;
using SenseEnrichment::mapOf;
using SenseEnrichment::node;

// The class of the decoders' debug lines.
constexpr int DecodingLogMask = 2;

AttributeMap memberMap(const std::string& type, unsigned long size, unsigned long offset, const char* name)
{
    AttributeMap map;
    map[Dc::ATTR_NAME_TYPE] = Core::AttributeValue(type);
    map[Dc::ATTR_NAME_SIZE] = Core::AttributeValue(size);
    map[Dc::ATTR_NAME_OFFSET] = Core::AttributeValue(offset);
    map[Dc::ATTR_NAME_NAME] = Core::AttributeValue(name);
    return map;
}

} // namespace

void ReadDeviceDiagnosticInfo::ProcessStructure(char const* structureName, unsigned char* buffer,
                                                unsigned long length, CompositePtr parent)
{
    if (!parent)
        return;
    if (buffer == nullptr)
        length = 0;
    StructureProxy proxy(structureName, buffer, length);
    AttributeMap parentMap = mapOf(*parent);
    parentMap[Dc::ATTR_NAME_SIZE] = Core::AttributeValue(proxy.getStructureSize());
    parent->second = Core::AttributeValue(parentMap);

    for (char const* member : proxy.memberNameList()) {
        std::string type;
        unsigned long size = 0, offset = 0;
        bool nested = false;
        proxy.MemberInfo(member, type, size, offset, nested);
        if (nested) {
            const CompositePtr structure = node(Dc::ATTR_NAME_MEMBER_STRUCTURE, memberMap(type, size, offset, member));
            parent->Receive(structure);
            const std::string element = StructureProxy::elementName(type);
            const unsigned long elementSize = StructureProxy(element.c_str()).getStructureSize();
            const unsigned long count = elementSize == 0 ? 0 : size / elementSize;
            for (unsigned long i = 0; i < count; ++i) {
                AttributeMap instanceMap;
                instanceMap[Dc::ATTR_NAME_OFFSET] = Core::AttributeValue(i * elementSize);
                const CompositePtr instance = node(Dc::ATTR_NAME_MEMBER_STRUCTURE_INSTANCE, instanceMap);
                structure->Receive(instance);
                // The element's bytes as far as the buffer holds them.
                const unsigned long start = offset + i * elementSize;
                unsigned char* at = start <= length ? buffer + start : nullptr;
                ProcessStructure(element.c_str(), at, at == nullptr ? 0 : length - start, instance);
            }
            continue;
        }
        if (type == "RESERVED" || type == "RESERVED []")
            continue;
        AttributeMap map = memberMap(type, size, offset, member);
        if (proxy.holds(member))
            map[Dc::ATTR_NAME_VALUE] = Core::AttributeValue(proxy.read(member));
        parent->Receive(node(Dc::ATTR_NAME_MEMBER, map));
    }
}

CompositePtr ReadDeviceDiagnosticInfo::findComposite(CompositePtr parent, const StructureLayout::Member& member)
{
    if (parent) {
        for (auto child = parent->beginChild(); child != parent->endChild(); ++child) {
            if (!*child)
                continue;
            const AttributeMap map = mapOf(**child);
            const auto entry = map.find(Dc::ATTR_NAME_NAME);
            if (entry != map.end() && entry->second.text() == member.name)
                return *child;
        }
    }
    const std::string name(member.name);
    Common::DebugLogger::Log(DecodingLogMask, "The decoded structure has no member %s: nothing is added to it",
                             name.c_str());
    return CompositePtr();
}

} // namespace Operations
