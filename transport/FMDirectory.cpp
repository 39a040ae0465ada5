#include "transport/FMDirectory.h"

#include <cerrno>
#include <dirent.h>
#include <fnmatch.h>

bool FMDirectory::matches(const std::string& pattern, const std::string& name)
{
    return ::fnmatch(pattern.c_str(), name.c_str(), FNM_PATHNAME) == 0;
}

long FMDirectory::GetChildren(Common::list<FMItem>& children)
{
    children.clear();
    if (!UpdateStatInfo(true) || !isDirectory()) {
        if (statValid)
            error = ENOTDIR;
        return 0;
    }
    const std::string canonical = canonicalName();
    DIR* directory = ::opendir(path.c_str());
    if (directory == nullptr) {
        error = static_cast<uint32_t>(errno);
        return 0;
    }
    long count = 0;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(directory);
        if (entry == nullptr) {
            if (errno != 0)
                error = static_cast<uint32_t>(errno);
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        children.push_back(FMItem(canonical + "/" + name));
        ++count;
    }
    ::closedir(directory);
    return count;
}

std::string FMDirectory::FindFirstChild(const std::string& pattern, bool recursive)
{
    Common::list<FMItem> children;
    GetChildren(children);
    for (const FMItem& child : children) {
        const std::string name = child.baseName();
        if (matches(pattern, name))
            return path + "/" + name;
    }
    if (!recursive)
        return std::string();
    for (FMItem& child : children) {
        if (!child.UpdateStatInfo(false) || !child.isDirectory())
            continue;
        FMDirectory subdirectory(child.path);
        const std::string found = subdirectory.FindFirstChild(pattern, true);
        if (!found.empty())
            return found;
    }
    return std::string();
}

long FMDirectory::FindChildren(const std::string& pattern, Common::list<FMItem>& found, bool recursive,
                               bool stopAtFirst)
{
    Common::list<FMItem> children;
    GetChildren(children);
    long count = 0;
    for (FMItem& child : children) {
        if (matches(pattern, child.baseName())) {
            found.push_back(FMItem(child.path));
            ++count;
            if (stopAtFirst)
                break;
        } else if (recursive && child.UpdateStatInfo(false) && child.isDirectory()) {
            FMDirectory subdirectory(child.path);
            count += subdirectory.FindChildren(pattern, found, recursive, stopAtFirst);
        }
    }
    return count;
}
