// Small readers of a decoded diagnostic node shared by the conversions: its
// kind, its descriptor (an empty one when its value holds none), the text
// of one descriptor entry, and its children as a list to index.
#pragma once

#include "common/containers/Map.h"
#include "common/containers/SharedPtr.h"
#include "core/attributes/AttributeComposite.h"
#include "core/attributes/AttributeValue.h"

#include <string>
#include <vector>

namespace KVXSDL_PRIVATE {
namespace DecodedNode {

using Ptr = Common::shared_ptr<Core::AttributeComposite>;
using Descriptor = Common::map<std::string, Core::AttributeValue>;

inline bool isKind(const Ptr& node, const char* kind) { return !node.isNull() && node->first == kind; }

inline Descriptor descriptorOf(const Ptr& node)
{
    if (node.isNull() || !node->second.holds<Descriptor>())
        return Descriptor();
    return node->second.get<Descriptor>();
}

inline std::string entryText(const Descriptor& descriptor, const char* key)
{
    const auto found = descriptor.find(key);
    return found == descriptor.end() ? std::string() : found->second.text();
}

inline std::string entryText(const Ptr& node, const char* key) { return entryText(descriptorOf(node), key); }

inline std::vector<Ptr> childrenOf(const Ptr& node)
{
    std::vector<Ptr> children;
    if (!node.isNull())
        for (auto it = node->beginChild(); it != node->endChild(); ++it)
            children.push_back(*it);
    return children;
}

inline bool hasChildren(const Ptr& node) { return !node.isNull() && node->beginChild() != node->endChild(); }

// Index and bit-position nodes belong to the tables; the generic
// conversions pass over them.
inline bool isTablePart(const Ptr& node)
{
    return isKind(node, "ATTR_NAME_INDEX") || isKind(node, "ATTR_NAME_BIT_POSITION");
}

} // namespace DecodedNode
} // namespace KVXSDL_PRIVATE
