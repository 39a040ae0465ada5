/*
 * Collects the devices that mounts and swap areas occupy, appending to the caller's lists. Lines
 * are split at white space first and unescaped field by field afterwards, so an escaped space
 * cannot break a name in two. mountedDevices() prefers mountinfo, whose lines carry device
 * numbers, and otherwise looks up the source node of each mount. swapAreas() reports what
 * /proc/swaps shows, while listedSwapAreas() takes its entries from /etc/fstab, in use or not.
 */
#include "platform/DeviceTables.h"

#include "platform/Kernel.h"

#include <sstream>
#include <sys/sysmacros.h>

namespace Platform {

namespace {

std::vector<std::string> fieldsOf(const std::string& line)
{
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string word; words >> word;)
        fields.push_back(word);
    return fields;
}

// A line of mountinfo: id, parent, major:minor, root, mount point,
// options, optional fields up to "-", then the type and the source.
void addMountInfoLine(const std::string& line, std::vector<MountedDevice>& mounts)
{
    const std::vector<std::string> fields = fieldsOf(line);
    // The mount point is the fifth field, so a shorter line cannot be read.
    if (fields.size() < 5)
        return;
    MountedDevice mount;
    if (!deviceNumberOf(fields[2], mount.number))
        return;
    mount.mountPoint = unescapedField(fields[4]);
    // Major 0 marks a file system with an anonymous device number, as btrfs has, so the number
    // comes from the source node instead. In "36 25 0:31 / /data rw shared:1 - btrfs /dev/sda2 rw"
    // the "-" is field 7 and the source field 9. A mount whose source is no block device, such as
    // tmpfs, is dropped.
    if (major(mount.number) == 0) {
        std::size_t at = 6;
        while (at < fields.size() && fields[at] != "-")
            ++at;
        // Without a "-" the search stops at the field count, and this bound refuses the line.
        if (at + 2 >= fields.size() || !deviceNumberOfFile(unescapedField(fields[at + 2]), false, mount.number))
            return;
    }
    mounts.push_back(mount);
}

// A line of /etc/mtab or /proc/self/mounts: source, mount point, ...
void addMountLine(const std::string& line, std::vector<MountedDevice>& mounts)
{
    const std::vector<std::string> fields = fieldsOf(line);
    MountedDevice mount;
    // The size test must come first; a field read by fieldsOf() has at least one character, so its
    // first one can be examined.
    if (fields.size() < 2 || fields[0][0] == '#' || !deviceNumberOfFile(unescapedField(fields[0]), false, mount.number))
        return;
    mount.mountPoint = unescapedField(fields[1]);
    mounts.push_back(mount);
}

} // namespace

bool mountedDevices(std::vector<MountedDevice>& mounts)
{
    std::vector<std::string> lines;
    // A readable mountinfo settles the answer even when no line yields a device; the older tables
    // are tried only when it cannot be opened.
    if (kernelTextLines(path("/proc/self/mountinfo"), lines)) {
        for (const std::string& line : lines)
            addMountInfoLine(line, mounts);
        return true;
    }
    if (!kernelTextLines(path("/etc/mtab"), lines) && !kernelTextLines(path("/proc/self/mounts"), lines))
        return false;
    for (const std::string& line : lines)
        addMountLine(line, mounts);
    return true;
}

bool swapAreas(std::vector<SwapArea>& areas)
{
    std::vector<std::string> lines;
    if (!kernelTextLines(path("/proc/swaps"), lines))
        return false;
    // "Filename Type Size Used Priority", then one line per area.
    for (std::size_t at = 1; at < lines.size(); ++at) {
        const std::vector<std::string> fields = fieldsOf(lines[at]);
        if (fields.empty())
            continue;
        SwapArea area;
        area.name = unescapedField(fields[0]);
        // A swap file gets the number of the device its file system is on. An area without a
        // number is still listed, with `numbered` false.
        area.numbered = deviceNumberOfFile(area.name, true, area.number);
        areas.push_back(area);
    }
    return true;
}

void listedSwapAreas(std::vector<SwapArea>& areas)
{
    static const struct {
        const char* tag;
        const char* folder;
    } tags[] = {{"UUID=", "/dev/disk/by-uuid/"}, {"LABEL=", "/dev/disk/by-label/"},
                {"PARTUUID=", "/dev/disk/by-partuuid/"}};
    std::vector<std::string> lines;
    // The result is ignored because an fstab that cannot be opened simply lists no areas.
    kernelTextLines(path("/etc/fstab"), lines);
    for (const std::string& line : lines) {
        const std::vector<std::string> fields = fieldsOf(line);
        if (fields.size() < 2 || fields[0][0] == '#' || unescapedField(fields[1]) != "swap")
            continue;
        SwapArea area;
        area.name = unescapedField(fields[0]);
        // "UUID=ab12" becomes "/dev/disk/by-uuid/ab12". The match is at the start only, so
        // "PARTUUID=" is not taken for "UUID=", and a replaced name begins with "/" and matches no
        // later tag.
        for (const auto& t : tags)
            if (area.name.compare(0, std::char_traits<char>::length(t.tag), t.tag) == 0)
                area.name = t.folder + area.name.substr(std::char_traits<char>::length(t.tag));
        area.numbered = deviceNumberOfFile(area.name, false, area.number);
        areas.push_back(area);
    }
}

} // namespace Platform
