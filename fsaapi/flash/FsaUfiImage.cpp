#include "fsaapi/flash/FsaUfiImage.h"

#include "fsaapi/flash/FsaFlash.h"

#include <cstring>

const char UFI_SIGNATURE[UFI_SIGNATURE_SIZE + 1] = "Morvane User Flash Image";

namespace {

const char DIRECTORY_TITLE[] = "*** MORVANE FLASH DIRECTORY ***"; // 31 characters and the NUL
constexpr size_t DIRECTORY_TITLE_SIZE = sizeof DIRECTORY_TITLE;
static_assert(DIRECTORY_TITLE_SIZE == 32, "title and NUL are 32 bytes");

// Offsets from the start of the directory title.
constexpr size_t DIRECTORY_MASK = 136;
constexpr size_t DIRECTORY_ENTRIES = 184;
constexpr size_t DIRECTORY_ENTRY_SIZE = 96;
constexpr size_t ENTRY_LOCATION = 8;
constexpr uint32_t DIRECTORY_ENTRY_COUNT = 32;
constexpr uint64_t OEM_KIND_MASK = 0xF000;
constexpr uint64_t OEM_KIND = 0x5000;
constexpr uint64_t OEM_ID_OFFSET = 156;

} // namespace

FSA_UFI_IMAGE_HEADER FsaUfiImageHeaderAt(const FsaByteReader& in, size_t offset)
{
    FSA_UFI_IMAGE_HEADER header;
    header.kind = in.u32(offset);
    header.offset = in.u32(offset + 4);
    header.length = in.u32(offset + 8);
    header.checksum = in.u32(offset + 12);
    header.unused = in.u32(offset + 16);
    return header;
}

uint16_t calcChecksum(const uint8_t* bytes, size_t count)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += bytes[i];
    return static_cast<uint16_t>(sum);
}

const uint8_t* locateFlashDirectory(const uint8_t* bytes, size_t length)
{
    if (bytes == nullptr || length < DIRECTORY_TITLE_SIZE)
        return nullptr;
    const uint8_t* const last = bytes + (length - DIRECTORY_TITLE_SIZE);
    for (const uint8_t* at = bytes; at <= last;) {
        const void* found = std::memchr(at, DIRECTORY_TITLE[0], static_cast<size_t>(last - at) + 1);
        if (found == nullptr)
            return nullptr;
        at = static_cast<const uint8_t*>(found);
        if (std::memcmp(at, DIRECTORY_TITLE, DIRECTORY_TITLE_SIZE) == 0)
            return at;
        ++at;
    }
    return nullptr;
}

uint32_t GetOemId(const FsaByteReader& image, size_t directory, size_t dataStart)
{
    const uint64_t mask = image.u64(directory + DIRECTORY_MASK);
    for (uint32_t i = 0; i < DIRECTORY_ENTRY_COUNT; ++i) {
        if (((mask >> i) & 1u) == 0)
            continue;
        const size_t entry = directory + DIRECTORY_ENTRIES + DIRECTORY_ENTRY_SIZE * i;
        if ((image.u64(entry) & OEM_KIND_MASK) != OEM_KIND)
            continue;
        const uint64_t location = image.u64(entry + ENTRY_LOCATION);
        if (location > image.size())
            FsaThrow(FSA_STS_UFI_INVALID);
        return image.u8(dataStart + static_cast<size_t>(location) + OEM_ID_OFFSET);
    }
    return UFI_OEM_ANY;
}

bool FsaUfiChecksumsMatch(const uint8_t* image, uint32_t totalSize, uint32_t stored,
                          const FSA_UFI_IMAGE_HEADER* images, uint32_t imageCount)
{
    if (calcChecksum(image, totalSize) != stored)
        return false;
    for (uint32_t i = 0; i < imageCount; ++i) {
        const FSA_UFI_IMAGE_HEADER& header = images[i];
        if (header.offset > totalSize || header.length > totalSize - header.offset)
            return false;
        if (calcChecksum(image + header.offset, header.length) != header.checksum)
            return false;
    }
    return true;
}
