// A capability tree as lines of text, two spaces per level: a class as
// "NAME open|closed" with its length bounds ("max=16 min=8"), an instance
// as "= value" with "*" for the default and "!" for the current one, each
// followed by its own children. A test compares the lines it cares about.
#pragma once

#include "core/capabilities/Capability.h"

#include <string>
#include <vector>

namespace EncryptionCapabilityTest {

inline void shapeOf(const Common::shared_ptr<Core::Capability>& node, const std::string& argument, int depth,
                    std::vector<std::string>& lines)
{
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    if (node->hasAttribute("ATTR_NAME_ATTRIBUTE_NAME")) {
        const std::string name = node->getValueFor("ATTR_NAME_ATTRIBUTE_NAME");
        std::string line = indent + name +
                           (node->hasAttributeAndIs("ATTR_NAME_INSTANCE_RANGE", "ATTR_VALUE_INSTANCE_RANGE_OPEN") ? " open"
                                                                                                                 : " closed");
        if (node->hasAttribute("ATTR_NAME_MAXIMUM_VALUE"))
            line += " max=" + node->getValueFor("ATTR_NAME_MAXIMUM_VALUE");
        if (node->hasAttribute("ATTR_NAME_MINIMUM_VALUE"))
            line += " min=" + node->getValueFor("ATTR_NAME_MINIMUM_VALUE");
        lines.push_back(line);
        for (auto it = node->beginChild(); it != node->endChild(); ++it)
            shapeOf(*it, name, depth + 1, lines);
        return;
    }
    std::string line = indent + "= " + node->getValueFor(argument);
    if (node->hasAttributeAndIs("ATTR_NAME_DEFAULT_VALUE", "ATTR_VALUE_DEFAULT_VALUE_TRUE"))
        line += " *";
    if (node->hasAttributeAndIs("ATTR_NAME_CURRENT_VALUE", "ATTR_VALUE_CURRENT_VALUE_TRUE"))
        line += " !";
    lines.push_back(line);
    for (auto it = node->beginChild(); it != node->endChild(); ++it)
        shapeOf(*it, argument, depth + 1, lines);
}

inline std::vector<std::string> shapeOf(const Common::shared_ptr<Core::Capability>& root)
{
    std::vector<std::string> lines;
    for (auto it = root->beginChild(); it != root->endChild(); ++it)
        shapeOf(*it, std::string(), 0, lines);
    return lines;
}

} // namespace EncryptionCapabilityTest
