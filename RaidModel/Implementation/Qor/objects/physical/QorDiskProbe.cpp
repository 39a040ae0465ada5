#include "RaidModel/Implementation/Qor/objects/physical/QorDiskProbe.h"

#include "platform/DiskUse.h"
#include "platform/Kernel.h"
#include "common/bytes/WireBytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <vector>

namespace {

using Common::WireBytes;

constexpr size_t BootSignatureAt = 510;
constexpr size_t GptHeaderAt = 512;
constexpr size_t GptEntriesAt = 1024;
constexpr size_t GptMinimumEntrySize = 128;
constexpr uint32_t GptRevision = 0x00010000;
constexpr size_t PartitionTypeBytes[] = {450, 466, 482, 498};
constexpr uint8_t ProtectiveGptType = 0xEE;
constexpr const char* ReservedPartitionType = "E3C9E316-0B5C-4DB8-817D-F92DF00215AE";
constexpr const char* UnusedPartitionType = "00000000-0000-0000-0000-000000000000";
constexpr size_t MountPointLimit = 128;

// The partition-type GUID of the GPT entry at `offset`, its first three
// fields turned from their little-endian form.
std::string guidText(const Common::WireBytes& disk, size_t offset)
{
    const unsigned order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    char text[40];
    unsigned char b[16];
    for (unsigned i = 0; i < 16; ++i)
        b[i] = disk.u8(offset + order[i]);
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

EnumLogicalDriveHasPartition gptFlag(const Common::WireBytes& disk)
{
    const EnumLogicalDriveHasPartition unknown = static_cast<EnumLogicalDriveHasPartition>(2);
    char signature[8] = {};
    if (!disk.copyOut(GptHeaderAt, signature, sizeof signature) || std::memcmp(signature, "EFI PART", 8) != 0 ||
        disk.le32(GptHeaderAt + 8) != GptRevision)
        return unknown;
    const uint64_t count = disk.le32(GptHeaderAt + 80);
    const uint64_t entrySize = disk.le32(GptHeaderAt + 84);
    if (entrySize < GptMinimumEntrySize || count * entrySize + GptEntriesAt > QorDiskProbeSize ||
        count * entrySize + GptEntriesAt > disk.size())
        return unknown;
    for (uint64_t i = 0; i < count; ++i) {
        const std::string type = guidText(disk, GptEntriesAt + i * entrySize);
        if (type != ReservedPartitionType && type != UnusedPartitionType)
            return LD_PARTITIONED;
    }
    return LD_NO_PARTITION;
}

// Opens `device` for reading when it is a block device under /dev; -1
// otherwise.
int openBlockDevice(const std::string& device)
{
    if (device.compare(0, 5, "/dev/") != 0 || device.find("/../") != std::string::npos ||
        device.find("/./") != std::string::npos)
        return -1;
    Platform::Kernel& kernel = Platform::current();
    const int fd = kernel.open(Platform::path(device), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (kernel.fstat(fd, info) != 0 || !S_ISBLK(info.st_mode)) {
        kernel.close(fd);
        return -1;
    }
    return fd;
}

} // namespace

EnumLogicalDriveHasPartition qorPartitionFlagOfBytes(const unsigned char* bytes, size_t length)
{
    Common::WireBytes disk(const_cast<unsigned char*>(bytes), length);
    if (disk.u8(BootSignatureAt) != 0x55 || disk.u8(BootSignatureAt + 1) != 0xAA || !disk.has(BootSignatureAt, 2))
        return LD_NO_PARTITION;
    bool gpt = false;
    bool anyType = false;
    for (size_t at : PartitionTypeBytes) {
        if (disk.u8(at) == ProtectiveGptType)
            gpt = true;
        if (disk.u8(at) != 0)
            anyType = true;
    }
    if (gpt)
        return gptFlag(disk);
    return anyType ? LD_PARTITIONED : LD_NO_PARTITION;
}

EnumLogicalDriveHasPartition qorDiskPartitionFlag(const std::string& device)
{
    const int fd = openBlockDevice(device);
    if (fd < 0)
        return LD_NO_PARTITION;
    std::vector<unsigned char> bytes(QorDiskProbeSize, 0);
    size_t have = 0;
    while (have < bytes.size()) {
        const ssize_t got = Platform::current().read(fd, bytes.data() + have, bytes.size() - have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        have += static_cast<size_t>(got);
    }
    Platform::current().close(fd);
    if (have == 0)
        return LD_NO_PARTITION;
    return qorPartitionFlagOfBytes(bytes.data(), have);
}

std::string qorUnixMountPoint(const std::string& device)
{
    if (device.empty())
        return "empty";
    const Platform::DiskUse use = Platform::diskUse(device);
    switch (use.state) {
    case Platform::DiskUse::State::InUse:
        return use.where.substr(0, MountPointLimit);
    case Platform::DiskUse::State::Unused:
        return "none";
    case Platform::DiskUse::State::Unknown:
        break;
    }
    return "unknown";
}
