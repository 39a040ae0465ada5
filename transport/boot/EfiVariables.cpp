// EFI variables as files of the kernel's variable file system: a file
// named by the variable and its vendor GUID holds the 32-bit attributes in
// native byte order followed by the value. The kernel marks most of these
// files immutable; a write or delete clears that flag on the file and a
// write puts it back afterwards.
#include "transport/boot/PlatformVariables.h"

#include "platform/Kernel.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <new>
#include <vector>

namespace Interface {
namespace SysMod {

namespace {

constexpr const char* VariablesFolder = "/sys/firmware/efi/efivars";

bool pathOf(const efi_var* var, std::string& path)
{
    char name[System::VariableNameRoom];
    if (!System::nameFromVar(var, name))
        return false;
    path = Platform::path(std::string(VariablesFolder) + "/" + name);
    return true;
}

bool exists(const char* absolute)
{
    struct stat info;
    return Platform::current().stat(Platform::path(absolute), info) == 0;
}

// Clears the immutable flag of the file open as `fd` for as long as it
// lives, and puts it back on destruction unless told the file is gone.
class MutableWhileHeld {
public:
    explicit MutableWhileHeld(int fd) : m_fd(fd)
    {
        if (Platform::current().ioctl(m_fd, FS_IOC_GETFLAGS, &m_flags) != 0 || (m_flags & FS_IMMUTABLE_FL) == 0)
            return;
        int open = m_flags & ~FS_IMMUTABLE_FL;
        m_cleared = Platform::current().ioctl(m_fd, FS_IOC_SETFLAGS, &open) == 0;
    }
    ~MutableWhileHeld()
    {
        if (m_cleared && !m_gone)
            Platform::current().ioctl(m_fd, FS_IOC_SETFLAGS, &m_flags);
    }
    MutableWhileHeld(const MutableWhileHeld&) = delete;
    MutableWhileHeld& operator=(const MutableWhileHeld&) = delete;
    void fileRemoved() { m_gone = true; }

private:
    int m_fd;
    int m_flags = 0;
    bool m_cleared = false;
    bool m_gone = false;
};

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    Descriptor(const std::string& path, int flags) : m_fd(Platform::current().open(path, flags)) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            Platform::current().close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }

private:
    int m_fd;
};

} // namespace

bool System::IsUEFISystemBIOS() { return exists("/proc/efi/systab") || exists("/sys/firmware/efi/systab"); }

bool System::IsUEFIVarsSupported() { return IsUEFISystemBIOS(); }

bool System::nameFromVar(const efi_var* var, char* out)
{
    if (var == nullptr || var->name == nullptr || out == nullptr)
        return false;
    const auto& g = var->guid;
    const int written = std::snprintf(out, VariableNameRoom, "%s-%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                                      var->name, g.data1, g.data2, g.data3, g.data4[0], g.data4[1], g.data4[2],
                                      g.data4[3], g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
    return written > 0 && static_cast<std::size_t>(written) < VariableNameRoom;
}

uint64_t System::readEFIVar(efi_var* var)
{
    std::string path;
    if (var == nullptr)
        return EFI_INVALID_PARAMETER;
    if (!pathOf(var, path))
        return EFI_INVALID_PARAMETER;
    Descriptor file(path, O_RDONLY);
    if (!file.isOpen())
        return EFI_NOT_FOUND;
    struct stat info;
    if (Platform::current().stat(path, info) != 0 || info.st_size < 4)
        return EFI_INVALID_PARAMETER;
    const std::size_t valueLength = static_cast<std::size_t>(info.st_size) - 4;
    if (valueLength > var->dataLength || (valueLength > 0 && var->data == nullptr))
        return EFI_INVALID_PARAMETER;
    std::vector<unsigned char> contents;
    try {
        contents.resize(valueLength + 4);
    } catch (const std::bad_alloc&) {
        return EFI_ACCESS_DENIED;
    }
    // One read of attributes and value together.
    const ssize_t got = Platform::current().read(file.fd(), contents.data(), contents.size());
    if (got != static_cast<ssize_t>(contents.size()))
        return EFI_INVALID_PARAMETER;
    std::memcpy(&var->attributes, contents.data(), 4);
    if (valueLength > 0)
        std::memcpy(var->data, contents.data() + 4, valueLength);
    var->dataLength = static_cast<uint32_t>(valueLength);
    return EFI_SUCCESS;
}

uint64_t System::writeEFIVar(const efi_var* var)
{
    std::string path;
    if (var == nullptr || (var->dataLength > 0 && var->data == nullptr) || !pathOf(var, path))
        return EFI_INVALID_PARAMETER;
    std::vector<unsigned char> contents(4 + var->dataLength);
    std::memcpy(contents.data(), &var->attributes, 4);
    if (var->dataLength > 0)
        std::memcpy(contents.data() + 4, var->data, var->dataLength);
    // The variable must exist: the file is opened, never created.
    Descriptor guard(path, O_RDONLY);
    if (!guard.isOpen())
        return EFI_INVALID_PARAMETER;
    MutableWhileHeld writable(guard.fd());
    Descriptor file(path, O_RDWR);
    if (!file.isOpen())
        return EFI_INVALID_PARAMETER;
    const ssize_t written = Platform::current().write(file.fd(), contents.data(), contents.size());
    return written == static_cast<ssize_t>(contents.size()) ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

uint64_t System::deleteEFIVar(const efi_var* var)
{
    std::string path;
    if (var == nullptr || !pathOf(var, path))
        return EFI_INVALID_PARAMETER;
    Descriptor guard(path, O_RDONLY);
    if (!guard.isOpen())
        return EFI_ACCESS_DENIED;
    MutableWhileHeld removable(guard.fd());
    if (Platform::current().unlink(path) != 0)
        return EFI_ACCESS_DENIED;
    removable.fileRemoved();
    return EFI_SUCCESS;
}

} // namespace SysMod
} // namespace Interface
