// The drive list that the SSD cache pool requests and the physical-device
// operation send: a small header and up to 256 device handles.
#pragma once

#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/base/FsaStatus.h"

#include <array>
#include <cstdint>

constexpr uint32_t CT_DRIVE_LIST_SIZE = 1032;
constexpr uint32_t CT_DRIVE_LIST_CAPACITY = 256;
enum : uint32_t {
    DRIVE_LIST_VERSION = 0,   // u8
    DRIVE_LIST_OPERATION = 1, // u8
    DRIVE_LIST_COUNT = 4,     // u32; all ones: every device
    DRIVE_LIST_HANDLES = 8,   // u32 each
};
constexpr uint32_t CT_DRIVE_LIST_ALL = 0xFFFFFFFFu;

struct CtDriveList {
    std::array<unsigned char, CT_DRIVE_LIST_SIZE> bytes{};
    FsaByteWriter writer() { return FsaByteWriter(bytes.data(), bytes.size()); }
    FsaByteReader reader() const { return FsaByteReader(bytes.data(), bytes.size()); }
};

// A zeroed list holding `count` handles of `handles`; false (and nothing
// filled) when they do not fit or are missing.
inline bool CtFillDriveList(CtDriveList& list, const uint32_t* handles, uint32_t count)
{
    if (count > CT_DRIVE_LIST_CAPACITY || (count != 0 && handles == nullptr))
        return false;
    FsaByteWriter out = list.writer();
    out.u32(DRIVE_LIST_COUNT, count);
    for (uint32_t i = 0; i < count; ++i)
        out.u32(DRIVE_LIST_HANDLES + 4 * i, handles[i]);
    return true;
}
