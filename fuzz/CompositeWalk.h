// Reads every name and text of an attribute tree, as a report or a log
// writes them, and answers their total length.
#pragma once

#include "common/containers/Map.h"
#include "core/attributes/AttributeComposite.h"

#include <cstddef>
#include <string>

inline std::size_t walkComposite(const Common::shared_ptr<Core::AttributeComposite>& node)
{
    std::size_t length = node->first.size();
    const auto map = node->second.get<Common::map<std::string, Core::AttributeValue>>();
    for (auto it = map.begin(); it != map.end(); ++it)
        length += it->first.size() + it->second.text().size();
    for (auto child = node->beginChild(); child != node->endChild(); ++child)
        length += walkComposite(*child);
    return length;
}
