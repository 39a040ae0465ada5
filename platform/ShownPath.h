// The path a message names for a file of the kernel tree: where the user
// finds the file after the run.
#pragma once

#include <string>

namespace Platform {

// The path a user is told for `placed`, a path already placed under the
// root with path(): the path itself, or, on a kernel that keeps a folder
// of its tree outside the root, where that folder's file is kept. Defined
// once per executable, beside current().
std::string shownPath(const std::string& placed);

} // namespace Platform
