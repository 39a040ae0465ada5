// A property's children in their order, as the renderers walk them.
#pragma once

#include "diaglib/report/Property.h"

#include <vector>

namespace KVXSDL_PRIVATE {

using Children = std::vector<PropertyPtr>;

inline Children childrenOf(const PropertyPtr& node) { return Children(node->beginChild(), node->endChild()); }

} // namespace KVXSDL_PRIVATE
