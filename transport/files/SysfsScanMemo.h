// What one scan of the kernel's device folders found out about them, kept
// while the scan runs: each folder's listing and each path's own status, so
// that a scan lists a folder and asks a path's status once however many of
// its searches pass there, and resolves the links of a path it found in a
// listing only where the path is a link. Only paths under /sys are kept (a scan may make
// device nodes under /dev). A scan opens a memo on its thread for its run; a
// memo opened inside an open one serves with it, and what was kept goes as
// the outermost closes. Without an open memo nothing is kept.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace Core {
namespace SysMod {

class SysfsScanMemo {
public:
    SysfsScanMemo();
    ~SysfsScanMemo();
    SysfsScanMemo(const SysfsScanMemo&) = delete;
    SysfsScanMemo& operator=(const SysfsScanMemo&) = delete;

    // A path's own status (links not followed) as lstat gave it.
    struct Status {
        bool valid = false;
        uint32_t error = 0; // errno when not valid
        struct stat info;
    };
    // A folder's listing: its own status and error as the listing left
    // them, and the paths of its entries in directory order.
    struct Listing {
        Status status;
        std::vector<std::string> entries;
    };

    // What the open memo kept of `path`; null when no memo is open, the
    // path is not kept or lies outside /sys.
    static const Status* statusOf(const std::string& path);
    static const Listing* listingOf(const std::string& path);
    // True when the open memo knows `path` to be canonical (absolute, with
    // no link, "." or ".." in it): a canonical name the scan resolved, or
    // an entry of a listing (a canonical folder's path and a name) whose
    // own status says it is no link.
    static bool knownCanonical(const std::string& path);
    static void keepCanonical(const std::string& path);
    // Kept by the open memo when the path lies under /sys; nothing else.
    static void keepStatus(const std::string& path, const Status& status);
    static void keepListing(const std::string& path, Listing&& listing);

private:
    static SysfsScanMemo* keeping(const std::string& path);

    SysfsScanMemo* m_outer;
    std::map<std::string, Status, std::less<>> m_statuses;
    std::map<std::string, Listing, std::less<>> m_listings;
    std::set<std::string, std::less<>> m_canonical; // resolved names
    std::set<std::string, std::less<>> m_entries;   // listed entries
};

} // namespace SysMod
} // namespace Core
