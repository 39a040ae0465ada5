// Decoded diagnostic structures for the report tests, built as the
// diagnostic-data read builds them (a kind, a descriptor map, children),
// and an outline of the report nodes made from them.
#pragma once

#include "common/containers/Map.h"
#include "common/containers/Pair.h"
#include "core/attributes/AttributeComposite.h"
#include "core/attributes/AttributeValue.h"
#include "diaglib/report/Property.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace DiagLibTest {

using Composite = Common::shared_ptr<Core::AttributeComposite>;
using Descriptor = Common::map<std::string, Core::AttributeValue>;
using Entry = std::pair<std::string, Core::AttributeValue>;

inline Composite decoded(const std::string& kind, std::initializer_list<Entry> entries,
                         std::initializer_list<Composite> children = {})
{
    Descriptor descriptor;
    for (const Entry& entry : entries)
        descriptor[entry.first] = entry.second;
    Composite node(new Core::AttributeComposite(kind, Core::AttributeValue(descriptor)));
    for (const Composite& child : children)
        node->Receive(child);
    return node;
}

inline Composite withChildren(const Composite& node, const std::vector<Composite>& children)
{
    for (const Composite& child : children)
        node->Receive(child);
    return node;
}

inline Composite section(const std::string& name, std::initializer_list<Composite> children = {})
{
    return decoded("ATTR_NAME_STRUCTURE", {{"ATTR_NAME_NAME", name}}, children);
}

inline Composite member(const std::string& name, const std::string& value,
                        std::initializer_list<Composite> children = {})
{
    return decoded("ATTR_NAME_MEMBER", {{"ATTR_NAME_NAME", name}, {"ATTR_NAME_VALUE", value}}, children);
}

// A decoded meaning: the meaning's name and its value.
inline Core::AttributeValue meaning(const std::string& name, const std::string& value)
{
    return Core::AttributeValue(Common::pair<std::string, Core::AttributeValue>(name, Core::AttributeValue(value)));
}

inline Core::AttributeValue criteria(std::initializer_list<std::pair<std::string, std::string>> entries)
{
    Descriptor map;
    for (const auto& entry : entries)
        map[entry.first] = Core::AttributeValue(entry.second);
    return Core::AttributeValue(map);
}

// "Name(id)" for each node, its children in braces: the shape of a report
// subtree with the one attribute that tells its nodes apart.
inline std::string outline(const KVXSDL_PRIVATE::PropertyPtr& node, const std::string& key = "id")
{
    std::string text = node->name() + "(" + node->getAttribute(key) + ")";
    if (node->beginChild() == node->endChild())
        return text;
    text += "{";
    for (auto it = node->beginChild(); it != node->endChild(); ++it)
        text += (it == node->beginChild() ? "" : " ") + outline(*it, key);
    return text + "}";
}

// The children of a node, by position.
inline std::vector<KVXSDL_PRIVATE::PropertyPtr> childrenOf(const KVXSDL_PRIVATE::PropertyPtr& node)
{
    return std::vector<KVXSDL_PRIVATE::PropertyPtr>(node->beginChild(), node->endChild());
}

} // namespace DiagLibTest
