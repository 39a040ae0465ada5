/*
 * Serialises one creation request into a flat byte buffer: a fixed header, one record per chunk,
 * then a trailer left at zero. CtBuildQorIoCreateRequest takes its total from
 * CtCreateRequestLength, and both pick the record size from the layout's sizedRecords, so the two
 * must change together. Chunk starts and lengths arrive in bytes and leave as block counts.
 */
#include "fsaapi/logical/creation/CtCreateQorIoRequest.h"

#include "fsaapi/base/fib/FsaBytes.h"

#include <cstring>

namespace {

// Header offsets.
enum : size_t {
    HDR_VERSION = 0,
    HDR_INIT_METHOD = 1,
    HDR_READ_CACHE = 2,
    HDR_WRITE_CACHE = 3,
    HDR_CREATE_FLAGS = 4,
    HDR_RAID_TYPE = 8,
    HDR_PRIORITY = 10,
    HDR_CONTAINER = 12,
    HDR_STRIPE_BLOCKS = 26,
    HDR_GROUP_COUNT = 28,
    HDR_CHUNK_COUNT = 30,
    HDR_SIZE_BLOCKS = 32,
    HDR_NAME = 40,
    HDR_NAME_LENGTH = 16,
    HDR_CACHE_OPTION = 56,
    HDR_EXT_WRITE_CACHE = 57,
    HDR_WRITE_BACK_MODE = 58,
};
constexpr uint8_t QORIO_CREATE_VERSION = 1;

} // namespace

uint32_t CtCreateDeviceHandle(const FSA_STORAGE_DEVICE& device)
{
    // Bus 1, LUN 2, target 5 gives 0x01020005. The masks keep an oversized value out of its
    // neighbour's bits.
    return ((device.bus & 0xFFu) << 24) | ((device.lun & 0xFFu) << 16) | (device.target & 0xFFFFu);
}

uint32_t CtCreateRequestLength(const CtCreateLayout& layout, uint32_t chunks)
{
    const uint64_t record = layout.sizedRecords ? QORIO_CREATE_SIZED_CHUNK_SIZE : QORIO_CREATE_CHUNK_SIZE;
    // Summed in 64 bits and capped instead of wrapped, so that a huge chunk count cannot pass for
    // a short request in the callers' size comparisons.
    const uint64_t length = QORIO_CREATE_HEADER_SIZE + QORIO_CREATE_TRAILER_SIZE + record * chunks;
    return length > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(length);
}

uint32_t CtBuildQorIoCreateRequest(unsigned char* buffer, uint32_t bufferSize, const CtCreateLayout& layout,
                                   const CtCreateRequestFields& fields, const FSA_STORAGE_DEVICE_SPACE* chunks,
                                   uint32_t count, uint32_t blockSize, uint64_t sizeBlocks)
{
    const uint32_t length = CtCreateRequestLength(layout, count);
    // The count must fit the header's 16-bit field, and blockSize is a divisor below. Nothing has
    // been written to the buffer when this raises.
    if (buffer == nullptr || length > bufferSize || count > UINT16_MAX || (count != 0 && chunks == nullptr) ||
        blockSize == 0)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    FsaByteWriter out(buffer, length, FSA_STS_BAD_PARAMETER);
    std::memset(buffer, 0, length);
    // The date goes in first: it is written as a 32-bit year, whose upper
    // half is the stripe field written below.
    CT_SetDateTimeInfo(reinterpret_cast<QORIO_CREATE_HEADER_S*>(buffer));
    out.u8(HDR_VERSION, QORIO_CREATE_VERSION);
    out.u8(HDR_INIT_METHOD, fields.initMethod);
    out.u8(HDR_READ_CACHE, fields.readCache);
    out.u8(HDR_WRITE_CACHE, fields.writeCache);
    out.u32(HDR_CREATE_FLAGS, fields.createFlags);
    out.u8(HDR_RAID_TYPE, static_cast<uint8_t>(layout.raidType));
    out.u16(HDR_PRIORITY, fields.priority);
    out.u32(HDR_CONTAINER, fields.containerNumber);
    out.u16(HDR_STRIPE_BLOCKS, fields.stripeBlocks);
    out.u16(HDR_GROUP_COUNT, fields.groupCount);
    out.u16(HDR_CHUNK_COUNT, static_cast<uint16_t>(count));
    out.u64(HDR_SIZE_BLOCKS, sizeBlocks);
    if (fields.name != nullptr)
        out.copy(HDR_NAME, fields.name, HDR_NAME_LENGTH);
    out.u8(HDR_CACHE_OPTION, fields.cacheOption);
    out.u8(HDR_EXT_WRITE_CACHE, fields.extWriteCache);
    out.u8(HDR_WRITE_BACK_MODE, fields.writeBackMode);

    const size_t record = layout.sizedRecords ? QORIO_CREATE_SIZED_CHUNK_SIZE : QORIO_CREATE_CHUNK_SIZE;
    for (uint32_t i = 0; i < count; ++i) {
        // Record 2 starts 24 bytes after the header when unsized and 40 when sized; the length at
        // offset 12 exists only in the sized form.
        const size_t at = QORIO_CREATE_HEADER_SIZE + record * i;
        out.u32(at, CtCreateDeviceHandle(chunks[i].device));
        out.u64(at + 4, chunks[i].start / blockSize);
        if (layout.sizedRecords)
            out.u64(at + 12, chunks[i].length / blockSize);
    }
    return length;
}
