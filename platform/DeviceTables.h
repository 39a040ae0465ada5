// The kernel's tables of what uses block devices, each entry by device
// number: the mounted file systems and the active swap areas.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace Platform {

struct MountedDevice {
    dev_t number = 0;
    std::string mountPoint;
};

// The file systems mounted, from /proc/self/mountinfo: each by the device
// number the kernel gives it, or where that is no block device's (major 0:
// btrfs, a file system over several devices) by its source's. Where the
// kernel's table cannot be read, /etc/mtab or /proc/self/mounts, each entry
// by its source's device number (a source that names no block device is
// left out). False when no table can be read.
bool mountedDevices(std::vector<MountedDevice>& mounts);

// An active swap area: a partition or disk by its own number, a swap
// file by that of the file system it lies on; by the name the kernel lists
// alone ("/dev/sda2") where that names no file there is.
struct SwapArea {
    bool numbered = false;
    dev_t number = 0;
    std::string name;
};

// The active swap areas (/proc/swaps); false when the list cannot be read.
bool swapAreas(std::vector<SwapArea>& areas);

// The swap areas /etc/fstab lists (mount point "swap"), active or not, a
// UUID=, LABEL= or PARTUUID= source by its /dev/disk link; none where
// there is no /etc/fstab.
void listedSwapAreas(std::vector<SwapArea>& areas);

// The lines of a text file of the kernel (a full path, under the root);
// false when it cannot be opened.
bool kernelTextLines(const std::string& path, std::vector<std::string>& lines);

// A field of a kernel table with its octal escapes undone ("\040" a blank).
std::string unescapedField(const std::string& field);

// The device number a major:minor text ("8:17") gives; false for another text.
bool deviceNumberOf(const std::string& text, dev_t& number);

// The device number of the file at `source` (an absolute kernel path,
// links followed): a block device's own, or that of the file system a
// regular file lies on when `fileToo`; false otherwise.
bool deviceNumberOfFile(const std::string& source, bool fileToo, dev_t& number);

} // namespace Platform
