// POSIX access lists on the real files of a test's scratch folder, in the
// form the kernel keeps them in the "system.posix_acl_access" attribute.
#pragma once

#include <sys/xattr.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

constexpr const char* AccessListAttribute = "system.posix_acl_access";
// The id of an entry that names no user or group (the owner's, say).
constexpr uint32_t NoId = 0xffffffffu;
// Entry tags.
constexpr uint32_t OwnerEntry = 0x01, UserEntry = 0x02, GroupEntry = 0x04, MaskEntry = 0x10, OthersEntry = 0x20;

// A list of entries, each its tag, permissions (4 read, 2 write, 1 run)
// and id, in the kernel's order (by tag, then id).
inline std::string accessList(const std::vector<std::array<uint32_t, 3>>& entries)
{
    std::string list;
    auto put = [&list](uint32_t value, int bytes) {
        for (int b = 0; b < bytes; ++b)
            list += static_cast<char>((value >> (8 * b)) & 0xff);
    };
    put(2, 4); // the version
    for (const auto& entry : entries) {
        put(entry[0], 2);
        put(entry[1], 2);
        put(entry[2], 4);
    }
    return list;
}

// The list of nobody (65534) denied a file its group (65534) may read.
inline std::string listDenyingNobody()
{
    return accessList({{OwnerEntry, 6, NoId}, {UserEntry, 0, 65534}, {GroupEntry, 4, NoId}, {MaskEntry, 4, NoId},
                       {OthersEntry, 0, NoId}});
}

// The list of the file at `path`; empty when it has none.
inline std::string accessListOf(const std::string& path)
{
    char list[256];
    const ssize_t got = ::getxattr(path.c_str(), AccessListAttribute, list, sizeof list);
    return got < 0 ? std::string() : std::string(list, static_cast<std::size_t>(got));
}

// Gives the file at `path` `list`: false (errno set) on a file system
// without lists.
inline bool setAccessList(const std::string& path, const std::string& list)
{
    return ::setxattr(path.c_str(), AccessListAttribute, list.data(), list.size(), 0) == 0;
}

} // namespace TestSupport
