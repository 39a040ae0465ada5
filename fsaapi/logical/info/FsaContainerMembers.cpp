#include "fsaapi/logical/info/FsaContainerMembers.h"

#include <cstddef>
#include <cstring>

namespace {

enum : uint32_t {
    MEMBER_KIND_WORD = 0,
    MEMBER_BUS = 8,
    MEMBER_TARGET = 12,
    MEMBER_LUN = 16,
    MEMBER_SERIAL = 48,
    MEMBER_START = offsetof(FSA_PARTITION, memberStart),
    MEMBER_SIZE = offsetof(FSA_PARTITION, memberSize),
};

uint32_t entriesIn(uint32_t infoSize)
{
    if (infoSize < FSA_CONTAINER_INFO_EXTND_HEAD_SIZE)
        return 0;
    return (infoSize - FSA_CONTAINER_INFO_EXTND_HEAD_SIZE) / FSA_CONTAINER_MEMBER_SIZE;
}

} // namespace

FsaContainerMemberWriter::FsaContainerMemberWriter(FSA_CONTAINER_INFO_EXTND* info, uint32_t infoSize)
    : bytes_(info, info == nullptr ? 0 : infoSize), capacity_(info == nullptr ? 0 : entriesIn(infoSize))
{
}

void FsaContainerMemberWriter::fill(uint32_t count, uint8_t byte)
{
    const uint32_t n = count < capacity_ ? count : capacity_;
    for (uint32_t i = 0; i < n; ++i) {
        unsigned char entry[FSA_CONTAINER_MEMBER_SIZE];
        std::memset(entry, byte, sizeof entry);
        bytes_.copy(FsaContainerMemberOffset(i), entry, sizeof entry);
    }
}

void FsaContainerMemberWriter::setDrive(uint32_t index, uint32_t kind, uint32_t bus, uint32_t target, uint32_t lun,
                                        uint32_t serial)
{
    if (!fits(index))
        return;
    const size_t at = FsaContainerMemberOffset(index);
    bytes_.u32(at + MEMBER_KIND_WORD, kind);
    bytes_.u32(at + MEMBER_BUS, bus);
    bytes_.u32(at + MEMBER_TARGET, target);
    bytes_.u32(at + MEMBER_LUN, lun);
    bytes_.u32(at + MEMBER_SERIAL, serial);
}

void FsaContainerMemberWriter::setDevice(uint32_t index, const FSA_STORAGE_DEVICE& device)
{
    if (fits(index))
        bytes_.copy(FsaContainerMemberOffset(index), &device, sizeof device);
}

void FsaContainerMemberWriter::setContainer(uint32_t index, const tag_FSA_CONTAINER& container)
{
    if (fits(index))
        bytes_.copy(FsaContainerMemberOffset(index), &container, sizeof container);
}

void FsaContainerMemberWriter::setExtent(uint32_t index, uint64_t start, uint64_t size)
{
    if (!fits(index))
        return;
    const size_t at = FsaContainerMemberOffset(index);
    bytes_.u64(at + MEMBER_START, start);
    bytes_.u64(at + MEMBER_SIZE, size);
}
