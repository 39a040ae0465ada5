// The layout of a user flash image (all words little-endian) and the checks
// made on an assembled image: byte-sum checksums, the flash directory and
// the OEM variant the image is meant for.
#pragma once

#include "fsaapi/base/fib/FsaBytes.h"

#include <cstddef>
#include <cstdint>

// Every part file starts with a part header followed by the image headers;
// the assembled image keeps the first part's headers, then every part's data.
constexpr uint32_t UFI_PART_HEADER_SIZE = 76;
constexpr uint32_t UFI_IMAGE_HEADER_SIZE = 20;
constexpr uint32_t UFI_MAX_IMAGES = 32;
constexpr uint32_t UFI_SIGNATURE_SIZE = 24;
extern const char UFI_SIGNATURE[UFI_SIGNATURE_SIZE + 1];

// Part header offsets.
enum : uint32_t {
    UFI_CHECKSUM = 32,
    UFI_ID1_LOW = 40,
    UFI_ID1_HIGH = 44,
    UFI_ID2_LOW = 48,
    UFI_ID2_HIGH = 52,
    UFI_TOTAL_SIZE = 56,
    UFI_PART_NUMBER = 60,
    UFI_PART_COUNT = 64,
    UFI_IMAGE_COUNT = 68,
    UFI_BUILD = 72,
};

// One image header: kind, offset in the assembled image, length in bytes,
// byte-sum checksum, and a word the flash process does not use.
struct FSA_UFI_IMAGE_HEADER {
    uint32_t kind = 0;
    uint32_t offset = 0;
    uint32_t length = 0;
    uint32_t checksum = 0;
    uint32_t unused = 0;
};

// The image header at `offset` of `in`.
FSA_UFI_IMAGE_HEADER FsaUfiImageHeaderAt(const FsaByteReader& in, size_t offset);

// The byte sum of `count` bytes, kept in 16 bits.
uint16_t calcChecksum(const uint8_t* bytes, size_t count);

// The first position of the flash directory title and its NUL in the
// `length` bytes, or null.
const uint8_t* locateFlashDirectory(const uint8_t* bytes, size_t length);

// The OEM variant an image is meant for: the byte at (location + 156) from
// `dataStart` of the first present directory entry of kind 0x5Xxx, or 255
// (no restriction) without one. Positions are offsets in `image`, whose
// reader raises 595; a location past the image raises 595 too.
uint32_t GetOemId(const FsaByteReader& image, size_t directory, size_t dataStart);
constexpr uint32_t UFI_OEM_ANY = 255;

// True when the assembled `image` (its first `totalSize` bytes) matches its
// whole-image checksum `stored`, and every image lies inside it and
// matches its own checksum.
bool FsaUfiChecksumsMatch(const uint8_t* image, uint32_t totalSize, uint32_t stored,
                          const FSA_UFI_IMAGE_HEADER* images, uint32_t imageCount);
