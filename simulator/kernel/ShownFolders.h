// Folders of a simulated kernel's tree that are kept outside its root (a
// simulated machine's /var/log kept from run to run, which the root's
// /var/log links to): the path a user is told for a file there.
#pragma once

#include <string>

namespace Sim {

class Kernel;

// Names the folder at kernel path `path` of `kernel`'s tree by `shown`:
// Platform::shownPath gives a file below it as the same file below
// `shown`.
void showFolderAs(const Kernel& kernel, const std::string& path, const std::string& shown);

// `placed` (a full path) with a shown folder's path in place of the tree's
// folder it is below; `placed` itself when it is below none.
std::string shownPlacedPath(const std::string& placed);

} // namespace Sim
