// A capability tree as lines of text, one per class: the argument name,
// its minimum and maximum when it has them, then each instance's value
// with "(d)" when default and "(c)" when current, so that a whole tree is
// compared with one expected list.
#pragma once

#include "core/Capability.h"

#include <string>
#include <vector>

namespace ConfigTest {

inline std::vector<std::string> capabilityLines(const Core::Capability& root)
{
    std::vector<std::string> lines;
    for (auto c = root.beginChild(); c != root.endChild(); ++c) {
        const std::string name = (*c)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME");
        std::string line = name;
        if ((*c)->hasAttribute("ATTR_NAME_MINIMUM_VALUE") || (*c)->hasAttribute("ATTR_NAME_MAXIMUM_VALUE"))
            line += " [" + (*c)->getValueFor("ATTR_NAME_MINIMUM_VALUE") + ".." +
                    (*c)->getValueFor("ATTR_NAME_MAXIMUM_VALUE") + "]";
        line += ":";
        for (auto i = (*c)->beginChild(); i != (*c)->endChild(); ++i) {
            line += " " + (*i)->getValueFor(name);
            if ((*i)->hasAttribute("ATTR_NAME_DEFAULT_VALUE"))
                line += "(d)";
            if ((*i)->hasAttribute("ATTR_NAME_CURRENT_VALUE"))
                line += "(c)";
        }
        lines.push_back(line);
    }
    return lines;
}

} // namespace ConfigTest
