// Building the nodes of the diagnostic data tree by hand, for the sections
// that are not decoded from a registered layout: a STRUCTURE node named
// for its section, MEMBER_STRUCTURE and instance nodes, and MEMBER nodes
// with their type, size, name and value (and no offset).
#pragma once

#include "common/containers/Map.h"
#include "core/attributes/AttributeComposite.h"
#include "operations/diagnostics/module/DiagnosticDataVocabulary.h"

#include <string>

namespace DiagnosticNodes {

using AttributeMap = Common::map<std::string, Core::AttributeValue>;
using CompositePtr = Common::shared_ptr<Core::AttributeComposite>;

inline CompositePtr node(const char* kind, const AttributeMap& map)
{
    return CompositePtr(new Core::AttributeComposite(kind, Core::AttributeValue(map)));
}

// A STRUCTURE node named `name`, appended to `parent`.
inline CompositePtr addStructure(const CompositePtr& parent, const char* name)
{
    AttributeMap map;
    map[Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_NAME] = Core::AttributeValue(name);
    const CompositePtr structure = node(Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_STRUCTURE, map);
    parent->Receive(structure);
    return structure;
}

// A MEMBER node appended to `parent`; `size` keeps the value kind it is
// given.
inline void addMember(const CompositePtr& parent, const char* type, const Core::AttributeValue& size,
                      const Core::AttributeValue& name, const std::string& value)
{
    namespace Dc = Interface::DiagnosticMod::AttributeComposite;
    AttributeMap map;
    map[Dc::ATTR_NAME_TYPE] = Core::AttributeValue(type);
    map[Dc::ATTR_NAME_SIZE] = size;
    map[Dc::ATTR_NAME_NAME] = name;
    map[Dc::ATTR_NAME_VALUE] = Core::AttributeValue(value);
    parent->Receive(node(Dc::ATTR_NAME_MEMBER, map));
}

// A MEMBER_STRUCTURE node of `type` named `name`, appended to `parent`.
inline CompositePtr addMemberStructure(const CompositePtr& parent, const char* type, const char* name)
{
    namespace Dc = Interface::DiagnosticMod::AttributeComposite;
    AttributeMap map;
    map[Dc::ATTR_NAME_TYPE] = Core::AttributeValue(type);
    map[Dc::ATTR_NAME_NAME] = Core::AttributeValue(name);
    const CompositePtr structure = node(Dc::ATTR_NAME_MEMBER_STRUCTURE, map);
    parent->Receive(structure);
    return structure;
}

// An instance node at offset 0, appended to `parent`.
inline CompositePtr addInstance(const CompositePtr& parent)
{
    namespace Dc = Interface::DiagnosticMod::AttributeComposite;
    AttributeMap map;
    map[Dc::ATTR_NAME_OFFSET] = Core::AttributeValue(static_cast<unsigned long>(0));
    const CompositePtr instance = node(Dc::ATTR_NAME_MEMBER_STRUCTURE_INSTANCE, map);
    parent->Receive(instance);
    return instance;
}

} // namespace DiagnosticNodes
