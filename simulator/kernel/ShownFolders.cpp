#include "simulator/kernel/ShownFolders.h"

#include "simulator/kernel/SimKernel.h"

#include <mutex>
#include <utility>
#include <vector>

namespace Sim {

namespace {

struct ShownFolders {
    std::mutex mutex;
    // The folder's full path under its kernel's root (unique to that
    // root), and its shown path.
    std::vector<std::pair<std::string, std::string>> folders;
};

ShownFolders& shownFolders()
{
    static ShownFolders kept;
    return kept;
}

std::string withoutEndSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

void showFolderAs(const Kernel& kernel, const std::string& path, const std::string& shown)
{
    ShownFolders& kept = shownFolders();
    std::lock_guard<std::mutex> lock(kept.mutex);
    kept.folders.emplace_back(withoutEndSlash(kernel.root() + (!path.empty() && path[0] == '/' ? "" : "/") + path), withoutEndSlash(shown));
}

std::string shownPlacedPath(const std::string& placed)
{
    ShownFolders& kept = shownFolders();
    std::lock_guard<std::mutex> lock(kept.mutex);
    for (const auto& folder : kept.folders) {
        const std::string& inside = folder.first;
        if (placed.compare(0, inside.size(), inside) != 0)
            continue;
        // The folder itself or something below it, not a sibling whose
        // name starts with the folder's ("/var/logs").
        if (placed.size() == inside.size() || placed[inside.size()] == '/')
            return folder.second + placed.substr(inside.size());
    }
    return placed;
}

} // namespace Sim
