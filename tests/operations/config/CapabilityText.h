// A capability tree as lines of text, one per class: the argument name,
// its minimum and maximum when it has them, then each instance's value
// with "(d)" when default and "(c)" when current, so that a whole tree is
// compared with one expected list.
#pragma once

#include "core/capabilities/Capability.h"

#include <string>
#include <vector>

namespace ConfigTest {

// A class's instances, each as " value" with "(d)" and "(c)" behind.
inline std::string instancesText(const Core::Capability& node, const std::string& name)
{
    std::string text;
    for (auto i = node.beginChild(); i != node.endChild(); ++i) {
        text += " " + (*i)->getValueFor(name);
        if ((*i)->hasAttribute("ATTR_NAME_DEFAULT_VALUE"))
            text += "(d)";
        if ((*i)->hasAttribute("ATTR_NAME_CURRENT_VALUE"))
            text += "(c)";
    }
    return text;
}

inline std::vector<std::string> capabilityLines(const Core::Capability& root)
{
    std::vector<std::string> lines;
    for (auto c = root.beginChild(); c != root.endChild(); ++c) {
        const std::string name = (*c)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME");
        std::string line = name;
        if ((*c)->hasAttribute("ATTR_NAME_MINIMUM_VALUE") || (*c)->hasAttribute("ATTR_NAME_MAXIMUM_VALUE"))
            line += " [" + (*c)->getValueFor("ATTR_NAME_MINIMUM_VALUE") + ".." +
                    (*c)->getValueFor("ATTR_NAME_MAXIMUM_VALUE") + "]";
        lines.push_back(line + ":" + instancesText(**c, name));
    }
    return lines;
}

} // namespace ConfigTest
