// Reading the diagnostic data tree in tests: a node's attribute map, its
// attribute texts and its children, and the process-wide set-up decoding
// needs (the layouts registered by the command module's start, the type
// proxies by the first construction of the operation).
#pragma once

#include "common/containers/Map.h"
#include "core/attributes/AttributeComposite.h"
#include "operations/diagnostics/module/CommandModule.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"

#include <string>
#include <vector>

namespace DiagnosticTest {

using AttributeMap = Common::map<std::string, Core::AttributeValue>;
using CompositePtr = Common::shared_ptr<Core::AttributeComposite>;

inline AttributeMap mapOf(const CompositePtr& node)
{
    return node->second.get<AttributeMap>();
}

// The text of one attribute; "<absent>" when the node lacks it.
inline std::string text(const CompositePtr& node, const char* name)
{
    const AttributeMap map = mapOf(node);
    const auto entry = map.find(name);
    return entry == map.end() ? std::string("<absent>") : entry->second.text();
}

inline std::vector<std::string> keys(const CompositePtr& node)
{
    std::vector<std::string> names;
    const AttributeMap map = mapOf(node);
    for (auto it = map.begin(); it != map.end(); ++it)
        names.push_back(it->first);
    return names;
}

inline std::vector<CompositePtr> children(const CompositePtr& node)
{
    std::vector<CompositePtr> nodes;
    for (auto child = node->beginChild(); child != node->endChild(); ++child)
        nodes.push_back(*child);
    return nodes;
}

// The "ATTR_NAME_NAME" texts of the children, in order.
inline std::vector<std::string> childNames(const CompositePtr& node)
{
    std::vector<std::string> names;
    for (const CompositePtr& child : children(node))
        names.push_back(text(child, "ATTR_NAME_NAME"));
    return names;
}

// The first child named `name` in "ATTR_NAME_NAME"; null when none.
inline CompositePtr childNamed(const CompositePtr& node, const std::string& name)
{
    for (const CompositePtr& child : children(node))
        if (child->second.holds<AttributeMap>() && text(child, "ATTR_NAME_NAME") == name)
            return child;
    return CompositePtr();
}

inline CompositePtr structureNode(const char* name)
{
    AttributeMap map;
    map["ATTR_NAME_NAME"] = Core::AttributeValue(name);
    return CompositePtr(new Core::AttributeComposite("ATTR_NAME_STRUCTURE", Core::AttributeValue(map)));
}

// The layouts and the proxies, as the program has them before it decodes.
inline void startDecoding()
{
    Interface::CommandMod::InitializeModule(false);
    Operations::ReadDeviceDiagnosticInfo operation;
}

} // namespace DiagnosticTest
