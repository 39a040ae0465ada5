#include "common/text/Conversion.h"
#include "platform/Kernel.h"
#include "platform/DeviceTables.h"
#include "transport/devices/StorageVolumeDiscovery.h"

#include <string>
#include <vector>
#include <sys/types.h>

namespace Interface {
namespace SysMod {
namespace Discovery {

Common::map<std::string, std::string> s_PartitionMountMap;
bool s_PartitionMountsKnown = false;

namespace {

// A field of a mount table with the table's escapes undone (\040 a
// blank, \011 a tab, \012 a line end, \134 and \\ a backslash).
std::string decodedField(const std::string& field)
{
    static const struct {
        const char* escape;
        char character;
    } escapes[] = {{"\\040", ' '}, {"\\011", '\t'}, {"\\012", '\n'}, {"\\134", '\\'}, {"\\\\", '\\'}};
    std::string decoded;
    for (std::size_t at = 0; at < field.size();) {
        bool escaped = false;
        for (const auto& e : escapes) {
            const std::size_t length = std::char_traits<char>::length(e.escape);
            if (field.compare(at, length, e.escape) == 0) {
                decoded += e.character;
                at += length;
                escaped = true;
                break;
            }
        }
        if (!escaped)
            decoded += field[at++];
    }
    return decoded;
}

// The device and the mount point of a line of a mount table (fields
// parted by blanks and tabs); false for an empty line or a comment.
bool mountOf(const std::string& line, std::string& device, std::string& mountPoint)
{
    static const char* const blanks = " \t";
    std::size_t at = line.find_first_not_of(blanks);
    if (at == std::string::npos || line[at] == '#')
        return false;
    std::string fields[2];
    for (std::string& field : fields) {
        if (at == std::string::npos)
            break;
        const std::size_t end = line.find_first_of(blanks, at);
        field = decodedField(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? end : line.find_first_not_of(blanks, end);
    }
    device = fields[0];
    mountPoint = fields[1];
    return true;
}

// False when the table cannot be opened.
bool addMountTable(const std::string& path, bool swapOnly)
{
    // Read through the kernel seam.
    std::vector<std::string> lines;
    if (!Platform::kernelTextLines(path, lines))
        return false;
    for (const std::string& line : lines) {
        std::string device, mountPoint;
        if (!mountOf(line, device, mountPoint))
            continue;
        mountPoint = Common::Trim(mountPoint);
        if (swapOnly && mountPoint != "swap")
            continue;
        auto found = s_PartitionMountMap.find(device);
        if (found == s_PartitionMountMap.end())
            s_PartitionMountMap[device] = mountPoint;
        else
            found->second += "," + mountPoint;
    }
    return true;
}

} // namespace

void RefreshPartitionMountMap()
{
    s_PartitionMountMap.clear();
    // What is mounted: /etc/mtab, or where there is none to read, the
    // kernel's own list of this process's mounts. With neither (no /proc,
    // or another pid namespace's) no mount is known, which is not "none
    // mounted". /etc/fstab says what may be mounted, not what is; a
    // system without one is ordinary.
    s_PartitionMountsKnown = addMountTable(Platform::path("/etc/mtab"), false) ||
                             addMountTable(Platform::path("/proc/self/mounts"), false);
    addMountTable(Platform::path("/etc/fstab"), true);
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
