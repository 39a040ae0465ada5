// The aacraid device-node check: the adapter's SCSI host from sysfs (or the
// older procfs layout), the driver's major number from /proc/devices, and
// the node made, replaced or removed to match. The driver registers only a
// character major (no class, no device), so nothing but /proc/devices
// numbers the node: without it a node already there is used as it is.
#include "fsaapi/os/adapter/FauxDeviceNode.h"

#include "fsaapi/os/adapter/FauxAdapterName.h"
#include "fsaapi/context/FauxCommContext.h"
#include "fsaapi/os/services/FauxTextFile.h"
#include "common/streams/UnansweredDeviceList.h"
#include "platform/Kernel.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int MaxSysfsHosts = 128;
constexpr int MaxProcHosts = 16;

// The first entry of `directory` whose name contains `text`; false when
// there is none, `unreadable` set when the directory cannot be read.
bool findEntry(const std::string& directory, const char* text, std::string& name, bool* unreadable = nullptr)
{
    std::vector<std::string> names;
    if (!faux_ReadFolderEntries(directory, names)) {
        if (unreadable != nullptr)
            *unreadable = true;
        return false;
    }
    for (const std::string& entry : names)
        if (entry.find(text) != std::string::npos) {
            name = entry;
            return true;
        }
    return false;
}

bool fileExists(const std::string& path)
{
    struct stat info;
    return Platform::current().stat(path, info) == 0;
}

// The adapter number N of the node path (the digits after the prefix).
bool adapterNumber(const char* path, int& number)
{
    const char* slash = std::strrchr(path, '/');
    const char* name = slash != nullptr ? slash + 1 : path;
    if (faux_IsAdapterNameValid(name) == 0)
        return false;
    char prefix[4];
    number = std::atoi(name + std::strlen(FsaUxGetDeviceNamePrefix(prefix)));
    return true;
}

enum class HostLookup { Found, Missing, Stop };

// The SCSI host numbers below MaxSysfsHosts that sysfs lists, ascending
// (one read of the folder instead of a test of every possible name); every
// number of the range when the folder cannot be read.
std::vector<int> sysfsHosts()
{
    std::vector<int> hosts;
    std::vector<std::string> names;
    if (!faux_ReadFolderEntries(Platform::path("/sys/class/scsi_host"), names)) {
        for (int i = 0; i < MaxSysfsHosts; ++i)
            hosts.push_back(i);
        return hosts;
    }
    for (const std::string& entry : names) {
        const char* name = entry.c_str();
        if (std::strncmp(name, "host", 4) != 0 || name[4] == '\0' || std::strlen(name) > 8)
            continue;
        int value = 0;
        bool digits = true;
        for (const char* c = name + 4; *c != '\0' && digits; ++c) {
            digits = *c >= '0' && *c <= '9';
            value = value * 10 + (*c - '0');
        }
        if (digits && value < MaxSysfsHosts)
            hosts.push_back(value);
    }
    std::sort(hosts.begin(), hosts.end());
    return hosts;
}

HostLookup hostFromSysfs(const std::string& driver, int number, int& host)
{
    int matches = 0;
    for (const int i : sysfsHosts()) {
        const std::string file = Platform::path("/sys/class/scsi_host/host" + std::to_string(i) + "/proc_name");
        if (!fileExists(file))
            continue;
        std::string line;
        if (!faux_ReadFirstLine(file, 80, line)) {
            std::fputs("\nfaux_CheckDeviceNode() - return #1\n", stdout);
            return HostLookup::Stop;
        }
        if (line.compare(0, driver.size(), driver) == 0 && matches++ == number) {
            host = i;
            return HostLookup::Found;
        }
    }
    return HostLookup::Missing;
}

HostLookup hostFromProcfs(int number, int& host, bool& unreadable)
{
    std::string entry;
    if (!findEntry(Platform::path("/proc/scsi"), "aacraid", entry, &unreadable))
        return HostLookup::Stop;
    const std::string base = Platform::path("/proc/scsi/" + entry + "/");
    for (int i = 0; i < MaxProcHosts; ++i) {
        if (!fileExists(base + std::to_string(i)))
            continue;
        if (!fileExists(base + std::to_string(i + number)))
            return HostLookup::Missing;
        host = i + number;
        return HostLookup::Found;
    }
    return HostLookup::Stop;
}

// The major number of the last /proc/devices line naming "aac", or -1;
// `unreadable` set when there is no /proc/devices to read.
int aacMajor(bool& unreadable)
{
    std::string text;
    unreadable = !faux_ReadTextFile(Platform::path("/proc/devices"), 65536, text);
    if (unreadable)
        return -1;
    int major = -1;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        if (line.find("aac") != std::string::npos) {
            char* after = nullptr;
            const long value = std::strtol(line.c_str(), &after, 10);
            if (after != line.c_str() && value >= 0 && value < 4096)
                major = static_cast<int>(value);
        }
        start = end + 1;
    }
    return major;
}

} // namespace

void faux_CheckDeviceNode(const char* path, FAUX_COMM_CONTEXT* communication)
{
    int number = 0;
    if (path == nullptr || !adapterNumber(path, number))
        return;
    Platform::Kernel& kernel = Platform::current();

    int host = -1;
    std::string driver;
    HostLookup lookup = HostLookup::Stop;
    bool procUnreadable = false;
    if (findEntry(Platform::path("/sys/bus/pci/drivers"), "aacraid", driver)) {
        lookup = hostFromSysfs(driver, number, host);
        if (lookup == HostLookup::Stop)
            return;
    } else {
        lookup = hostFromProcfs(number, host, procUnreadable);
        if (lookup == HostLookup::Stop && !procUnreadable)
            return;
    }
    if (lookup == HostLookup::Missing) {
        kernel.unlink(path);
        return;
    }
    if (lookup == HostLookup::Found && communication != nullptr)
        communication->scsiHostNumber = host;

    bool devicesUnreadable = false;
    const int listed = aacMajor(devicesUnreadable);
    struct stat info;
    if (listed < 0) {
        // An adapter the driver has, whose node is not there and whose
        // number nothing without /proc tells, cannot be reached: it is
        // named so, not left out of the listing unsaid.
        if (devicesUnreadable && lookup == HostLookup::Found && kernel.lstat(path, info) != 0 && errno == ENOENT)
            Common::noteUnansweredDevice(Platform::unrooted(path) + " (no /proc/devices)");
        return;
    }
    const unsigned major = static_cast<unsigned>(listed);
    if (kernel.lstat(path, info) == 0) {
        if (S_ISCHR(info.st_mode) && ::major(info.st_rdev) == major)
            return;
        if (kernel.unlink(path) != 0)
            return;
    } else if (errno != ENOENT) {
        return;
    }
    kernel.mknod(path, S_IFCHR, makedev(major, static_cast<unsigned>(number)));
}

bool CheckForBelvarDriver(const char* listPath, const char* modelText, const char* vendorText)
{
    std::string text;
    if (listPath == nullptr || !faux_ReadTextFile(listPath, 1 << 20, text) || text.empty())
        return false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        if (line.find(modelText) != std::string::npos && line.find(vendorText) != std::string::npos)
            return true;
        start = end + 1;
    }
    return false;
}
