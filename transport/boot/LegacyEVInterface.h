// The legacy ROM environment variables of a non-UEFI platform, reached
// through the platform health library when the machine has it. The
// library is loaded through the kernel seam on the first successful test
// and stays loaded until the object is destroyed. Its entry points:
// an open request (device path and mode, a handle or -1), an ioctl
// request (handle, request code and the 520-byte request record; the old
// form of library versions 2 and below takes the record twice, the new
// form the record and its length) and a close request (the handle).
#pragma once

#include "platform/Kernel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

class LegacyEVInterface {
public:
    static constexpr const char* LibraryPath = "/usr/lib64/libqorvellintrfc64.so";
    static constexpr const char* RomDevice = "/dev/bldqhealth/crom";
    static constexpr int ReadRequest = 1;
    static constexpr int WriteRequest = 2;
    static constexpr unsigned MaxValue = 256;
    static constexpr unsigned MaxName = 255;

    // The request record handed to the library: 520 bytes.
    struct _EV_IOCTL_STRUCT {
        char name[256];           // NUL-terminated
        uint32_t reserved;        // zero
        uint32_t length;          // value length in bytes, at most 256
        unsigned char value[256];
    };
    static_assert(sizeof(_EV_IOCTL_STRUCT) == 520, "the library's record is 520 bytes");

    using OpenRequest = int (*)(const char* device, int mode);
    using IoctlRequestOld = int (*)(int handle, int request, void* in, void* out);
    using IoctlRequest = int (*)(int handle, int request, void* record, int length);
    using CloseRequest = int (*)(int handle);

    LegacyEVInterface() = default;
    LegacyEVInterface(const LegacyEVInterface&) = delete;
    LegacyEVInterface& operator=(const LegacyEVInterface&) = delete;

    // Loads the library unless it is loaded: its link must name it with its
    // version ("libqorvellintrfc64.so.<major>.<minor>") and it must have
    // all three entry points. False (and nothing kept) otherwise.
    bool isSupported();
    // Unloads the library; the next test loads it again.
    void close();
    int majorVersion() const { return m_major; }
    int minorVersion() const { return m_minor; }

    // One request through the library's ioctl entry; 0 is success.
    int LegacyEVIOCTL(int handle, int request, _EV_IOCTL_STRUCT* record);
    // Reads the variable: `length` bytes are wanted (0 or above 256: 256);
    // on success `data` (room for 256 bytes) holds the value and `length`
    // its length. The second of the pair is the close request's result.
    std::pair<bool, int> ReadEV(const std::string& name, unsigned char* data, int& length);
    // Writes the variable after reading it once; text beginning with "0x"
    // is written as the bytes its hexadecimal digit pairs give.
    bool WriteEV(const std::string& name, unsigned char* data, int& length);
    // Writes `length` bytes (at most 256) of `data` to the variable.
    bool WriteEVToHardware(const std::string& name, const unsigned char* data, int& length);

private:
    int openRom();
    int closeRom(int handle);

    std::unique_ptr<Platform::SharedLibrary> m_library;
    int m_major = 3;
    int m_minor = 0;
    IoctlRequestOld m_ioctlOld = nullptr;
    IoctlRequest m_ioctl = nullptr;
    OpenRequest m_open = nullptr;
    CloseRequest m_close = nullptr;
};
