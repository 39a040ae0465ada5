#include "transport/boot/LegacyEVInterface.h"

#include "common/text/Conversion.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t LinkLimit = 80;
constexpr int RomOpenMode = 2;

// The record of a request for `name` with `length` value bytes, every
// other byte `fill`.
LegacyEVInterface::_EV_IOCTL_STRUCT recordFor(const std::string& name, uint32_t length, unsigned char fill)
{
    LegacyEVInterface::_EV_IOCTL_STRUCT record;
    std::memset(&record, fill, sizeof record);
    std::memset(record.name, 0, sizeof record.name);
    std::memcpy(record.name, name.data(), std::min<std::size_t>(name.size(), LegacyEVInterface::MaxName));
    record.reserved = 0;
    record.length = length;
    return record;
}

} // namespace

bool LegacyEVInterface::isSupported()
{
    if (m_library)
        return true;
    std::unique_ptr<Platform::SharedLibrary> library = Platform::current().loadSharedLibrary(LibraryPath);
    if (!library)
        return false;
    const std::string target = Platform::current().readLink(LibraryPath, LinkLimit);
    int major = 0;
    int minor = 0;
    if (std::sscanf(target.c_str(), "libqorvellintrfc64.so.%d.%d", &major, &minor) != 2)
        return false;
    void* ioctl = library->symbol("zkIoctlRequest");
    void* open = library->symbol("zkOpenRequest");
    void* close = library->symbol("zkCloseRequest");
    if (ioctl == nullptr || open == nullptr || close == nullptr)
        return false; // a library without its entry points cannot be called
    m_major = major;
    m_minor = minor;
    m_ioctlOld = major <= 2 ? reinterpret_cast<IoctlRequestOld>(ioctl) : nullptr;
    m_ioctl = major <= 2 ? nullptr : reinterpret_cast<IoctlRequest>(ioctl);
    m_open = reinterpret_cast<OpenRequest>(open);
    m_close = reinterpret_cast<CloseRequest>(close);
    m_library = std::move(library);
    return true;
}

void LegacyEVInterface::close()
{
    m_ioctlOld = nullptr;
    m_ioctl = nullptr;
    m_open = nullptr;
    m_close = nullptr;
    m_library.reset();
}

int LegacyEVInterface::LegacyEVIOCTL(int handle, int request, _EV_IOCTL_STRUCT* record)
{
    if (m_ioctlOld != nullptr)
        return m_ioctlOld(handle, request, record, record);
    if (m_ioctl != nullptr)
        return m_ioctl(handle, request, record, record != nullptr ? static_cast<int>(sizeof *record) : 0);
    return -1;
}

int LegacyEVInterface::openRom()
{
    if (m_open == nullptr)
        return -1;
    return m_open(Platform::path(RomDevice).c_str(), RomOpenMode);
}

int LegacyEVInterface::closeRom(int handle) { return m_close != nullptr ? m_close(handle) : -1; }

std::pair<bool, int> LegacyEVInterface::ReadEV(const std::string& name, unsigned char* data, int& length)
{
    if (data == nullptr || name.size() > MaxName)
        return {false, 0};
    const int handle = openRom();
    if (handle == -1)
        return {false, 0};
    if (length <= 0 || length > static_cast<int>(MaxValue))
        length = static_cast<int>(MaxValue);
    const uint32_t wanted = static_cast<uint32_t>(length);

    _EV_IOCTL_STRUCT first = recordFor(name, wanted, 0x00);
    if (LegacyEVIOCTL(handle, ReadRequest, &first) != 0)
        return {false, closeRom(handle)};
    uint32_t valueLength = wanted;
    if (first.length != wanted) {
        valueLength = std::min<uint32_t>(first.length, MaxValue);
    } else {
        // The library left the length as asked: the bytes it filled are
        // those on which a zero-filled and an FF-filled read agree.
        _EV_IOCTL_STRUCT second = recordFor(name, wanted, 0xFF);
        if (LegacyEVIOCTL(handle, ReadRequest, &second) == 0) {
            uint32_t agreed = 0;
            while (agreed < MaxValue && first.value[agreed] == second.value[agreed])
                ++agreed;
            valueLength = agreed;
        }
    }
    std::memcpy(data, first.value, valueLength);
    length = static_cast<int>(valueLength);
    return {true, closeRom(handle)};
}

bool LegacyEVInterface::WriteEVToHardware(const std::string& name, const unsigned char* data, int& length)
{
    if (name.size() > MaxName || length < 0 || (data == nullptr && length > 0))
        return false;
    const int handle = openRom();
    if (handle == -1)
        return false;
    length = std::min(length, static_cast<int>(MaxValue));
    _EV_IOCTL_STRUCT record = recordFor(name, static_cast<uint32_t>(length), 0x00);
    std::memset(record.value, 0, sizeof record.value);
    if (length > 0)
        std::memcpy(record.value, data, static_cast<std::size_t>(length));
    const bool written = LegacyEVIOCTL(handle, WriteRequest, &record) == 0;
    closeRom(handle);
    return written;
}

bool LegacyEVInterface::WriteEV(const std::string& name, unsigned char* data, int& length)
{
    unsigned char current[MaxValue];
    int probe = 1;
    if (!ReadEV(name, current, probe).first)
        return false;
    if (data == nullptr || length < 0)
        return false;
    // The text is the first `length` bytes, up to a NUL.
    const char* text = reinterpret_cast<const char*>(data);
    const std::size_t textLength =
        std::find(text, text + length, '\0') - text;
    if (textLength < 2 || text[0] != '0' || text[1] != 'x')
        return WriteEVToHardware(name, data, length);
    std::vector<unsigned char> bytes;
    for (std::size_t i = 2; i + 1 < textLength && bytes.size() < MaxValue; i += 2) {
        unsigned int value = 0;
        if (Conversion::xtoi(std::string(text + i, 2), value) != 0)
            break; // decoding ends at the first character that is no digit
        bytes.push_back(static_cast<unsigned char>(value));
    }
    int count = std::min(length, static_cast<int>(bytes.size()));
    return WriteEVToHardware(name, bytes.data(), count);
}
