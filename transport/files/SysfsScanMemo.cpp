/*
 * Remembers statuses, listings and canonical paths below /sys while a memo object is open on the
 * current thread. The static functions find that object through a thread-local pointer; without
 * one, or for other paths, lookups miss and nothing is kept.
 */
#include "transport/files/SysfsScanMemo.h"

#include "platform/Kernel.h"

namespace Core {
namespace SysMod {

namespace {

thread_local SysfsScanMemo* t_open = nullptr;

// True when `path` names /sys or a path below it under the current root.
bool underSys(const std::string& path)
{
    const std::string& root = Platform::current().root();
    static constexpr char Sys[] = "/sys";
    constexpr std::size_t SysLength = sizeof Sys - 1;
    // With root "/r", "/r/sys" and "/r/sys/block" pass, while "/r/sysfoo" fails the separator test
    // below.
    if (path.size() < root.size() + SysLength || path.compare(0, root.size(), root) != 0 ||
        path.compare(root.size(), SysLength, Sys) != 0)
        return false;
    return path.size() == root.size() + SysLength || path[root.size() + SysLength] == '/';
}

// The value kept for `path` in one of the memo's maps, or null.
template <typename Kept>
const typename Kept::mapped_type* keptIn(const Kept& kept, const std::string& path)
{
    const auto found = kept.find(path);
    return found == kept.end() ? nullptr : &found->second;
}

} // namespace

SysfsScanMemo::SysfsScanMemo() : m_outer(t_open)
{
    // A nested object leaves the outer one in charge, so its end discards nothing; the outermost
    // must be destroyed last.
    if (m_outer == nullptr)
        t_open = this;
}

SysfsScanMemo::~SysfsScanMemo()
{
    if (m_outer == nullptr)
        t_open = nullptr;
}

SysfsScanMemo* SysfsScanMemo::keeping(const std::string& path)
{
    return t_open != nullptr && underSys(path) ? t_open : nullptr;
}

const SysfsScanMemo::Status* SysfsScanMemo::statusOf(const std::string& path)
{
    SysfsScanMemo* memo = keeping(path);
    // The pointer leads into the memo and must not be used after the memo ends.
    return memo == nullptr ? nullptr : keptIn(memo->m_statuses, path);
}

const SysfsScanMemo::Listing* SysfsScanMemo::listingOf(const std::string& path)
{
    SysfsScanMemo* memo = keeping(path);
    return memo == nullptr ? nullptr : keptIn(memo->m_listings, path);
}

void SysfsScanMemo::keepStatus(const std::string& path, const Status& status)
{
    if (SysfsScanMemo* memo = keeping(path))
        memo->m_statuses[path] = status;
}

bool SysfsScanMemo::knownCanonical(const std::string& path)
{
    SysfsScanMemo* memo = keeping(path);
    if (memo == nullptr)
        return false;
    if (memo->m_canonical.count(path) != 0)
        return true;
    const Status* status = keptIn(memo->m_statuses, path);
    // A listed entry is a canonical folder plus a name, so if its status shows no link, the path
    // is already canonical and needs no resolving.
    return status != nullptr && status->valid && !S_ISLNK(status->info.st_mode) && memo->m_entries.count(path) != 0;
}

void SysfsScanMemo::keepCanonical(const std::string& path)
{
    if (SysfsScanMemo* memo = keeping(path))
        memo->m_canonical.insert(path);
}

void SysfsScanMemo::keepListing(const std::string& path, Listing&& listing)
{
    SysfsScanMemo* memo = keeping(path);
    if (memo == nullptr)
        return;
    // Entries are recorded before the move below empties the listing.
    for (const std::string& entry : listing.entries)
        memo->m_entries.insert(entry);
    memo->m_listings[path] = std::move(listing);
}

} // namespace SysMod
} // namespace Core
