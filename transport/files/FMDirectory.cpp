/*
 * Lists directories and searches them by pattern. Both searches go through GetChildren, which
 * answers from the open scan memo when it can and otherwise reads the kernel through listEntries
 * and keeps the result. Recursion tests the entry's own status, so links are not descended into
 * and cannot cause a loop.
 */
#include "transport/files/FMDirectory.h"

#include "transport/files/SysfsScanMemo.h"
#include "platform/Kernel.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fnmatch.h>

bool FMDirectory::matches(const std::string& pattern, const std::string& name)
{
    // FNM_PERIOD is not given, so "*" also matches names that begin with a dot.
    return ::fnmatch(pattern.c_str(), name.c_str(), FNM_PATHNAME) == 0;
}

long FMDirectory::GetChildren(Common::list<FMItem>& children)
{
    children.clear();
    using Core::SysMod::SysfsScanMemo;
    if (const SysfsScanMemo::Listing* kept = SysfsScanMemo::listingOf(path)) {
        // The status and error are restored with the entries, so a remembered failure looks the
        // same as a fresh one.
        statValid = kept->status.valid;
        error = kept->status.error;
        statInfo = kept->status.info;
        for (const std::string& entry : kept->entries)
            children.push_back(FMItem(entry));
        return static_cast<long>(kept->entries.size());
    }
    SysfsScanMemo::Listing listing;
    listEntries(listing.entries);
    for (const std::string& entry : listing.entries)
        children.push_back(FMItem(entry));
    listing.status.valid = statValid;
    listing.status.error = error;
    listing.status.info = statInfo;
    // Counted before the move below hands the entries over to the memo.
    const long count = static_cast<long>(listing.entries.size());
    SysfsScanMemo::keepListing(path, std::move(listing));
    return count;
}

void FMDirectory::listEntries(std::vector<std::string>& entries)
{
    if (!UpdateStatInfo(true) || !isDirectory()) {
        // The path exists but is something else, a link to a directory included.
        if (statValid)
            error = ENOTDIR;
        return;
    }
    const std::string canonical = canonicalName();
    Platform::Kernel& kernel = Platform::current();
    const int directory = kernel.open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) {
        error = static_cast<uint32_t>(errno);
        return;
    }
    std::vector<std::string> names;
    // errno is saved before close, which may change it; names gathered so far are still listed.
    if (kernel.folderEntries(directory, names) != 0)
        error = static_cast<uint32_t>(errno);
    kernel.close(directory);
    for (const std::string& name : names) {
        std::string child;
        child.reserve(canonical.size() + 1 + name.size());
        child += canonical;
        child += '/';
        child += name;
        entries.push_back(std::move(child));
    }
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
    // Runs after the whole level was checked, so a match here wins over a deeper one.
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
            // Ends this directory's loop alone: a recursive search over two subdirectories with a
            // match in each still finds 2.
            if (stopAtFirst)
                break;
        } else if (recursive && child.UpdateStatInfo(false) && child.isDirectory()) {
            FMDirectory subdirectory(child.path);
            count += subdirectory.FindChildren(pattern, found, recursive, stopAtFirst);
        }
    }
    return count;
}
