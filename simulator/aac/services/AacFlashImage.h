// User flash image files for the tests: an assembled image built from a
// few images and an optional flash directory, its checksums made to match,
// and its split into part files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Sim {

struct AacFlashImageRecipe {
    uint32_t identity1 = 0x00A10005;
    uint32_t identity2 = 0x00B20006;
    uint32_t build = 5000;
    struct Image {
        uint32_t kind = 1;
        std::vector<unsigned char> bytes;
    };
    std::vector<Image> images;
    // Directory entries (entry i present for each one given), each with
    // its kind word and the OEM byte its location points at.
    struct DirectoryEntry {
        uint64_t kind = 0;
        uint8_t oemId = 0;
    };
    bool directory = false;
    std::vector<DirectoryEntry> entries;
};

// Offsets in an assembled image.
constexpr size_t AacUfiHeaderSize = 76;
constexpr size_t AacUfiImageHeaderSize = 20;
// The directory's first entry location word, from the directory title.
constexpr size_t AacUfiFirstEntryLocation = 192;

// The assembled image: the part header (part 1 of 1), the image headers,
// the directory (when asked for) and the images' bytes, checksums sealed.
std::vector<unsigned char> AacFlashImage(const AacFlashImageRecipe& recipe);

// Where image `index` lies in an assembled image.
size_t AacFlashImageOffset(const std::vector<unsigned char>& image, size_t index);

// Makes the image checksums (of images lying inside the image) and the
// whole-image checksum match the bytes again, after a test changed them;
// only the whole-image checksum without `imageChecksums`.
void AacFlashImageSeal(std::vector<unsigned char>& image, bool imageChecksums = true);

// The part files of `image` split into `parts` (its part count rewritten
// and sealed first): part 1 holds the headers and the first share of the
// data, every later part its own header region (its part number in it)
// and its share.
std::vector<std::string> AacFlashImageParts(std::vector<unsigned char>& image, uint32_t parts);

// Little-endian words in a byte vector.
uint32_t AacFlashWord(const std::vector<unsigned char>& bytes, size_t offset);
void AacFlashSetWord(std::vector<unsigned char>& bytes, size_t offset, uint32_t value);

} // namespace Sim
