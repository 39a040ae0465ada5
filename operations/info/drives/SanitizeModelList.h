// The drive models known to sanitize correctly although they do not
// describe their own sanitize abilities: model words without the vendor
// word, compared exactly.
#pragma once

#include <string>

namespace Operations {
namespace SanitizeModelList {

bool contains(const std::string& model);

} // namespace SanitizeModelList
} // namespace Operations
