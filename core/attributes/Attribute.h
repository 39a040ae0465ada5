// An attribute: a name and its value.
#pragma once

#include <string>

#include "common/containers/Pair.h"
#include "core/attributes/AttributeValue.h"

namespace Core {

using Attribute = Common::pair<std::string, AttributeValue>;

} // namespace Core
