#include "simulator/aac/services/AacFlashImage.h"

#include "simulator/kernel/SimBytes.h"

#include <cstring>
#include <stdexcept>

namespace Sim {

namespace {

const char Signature[] = "Morvane User Flash Image";
const char DirectoryTitle[] = "*** MORVANE FLASH DIRECTORY ***";
constexpr size_t DirectorySize = 184 + 96 * 32;
constexpr size_t DirectoryRegion = DirectorySize + 32; // the OEM bytes follow the entries
constexpr size_t OemIdOffset = 156;

enum : size_t {
    Reserved = 24,
    Checksum = 32,
    Id1Low = 40,
    Id1High = 44,
    Id2Low = 48,
    Id2High = 52,
    TotalSize = 56,
    PartNumber = 60,
    PartCount = 64,
    ImageCount = 68,
    Build = 72,
};

void setWord64(std::vector<unsigned char>& bytes, size_t offset, uint64_t value)
{
    AacFlashSetWord(bytes, offset, static_cast<uint32_t>(value));
    AacFlashSetWord(bytes, offset + 4, static_cast<uint32_t>(value >> 32));
}

uint32_t byteSum(const std::vector<unsigned char>& bytes, size_t offset, size_t length)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < length && offset + i < bytes.size(); ++i)
        sum += bytes[offset + i];
    return sum & 0xFFFF;
}

size_t headerRegion(const std::vector<unsigned char>& image)
{
    return AacUfiHeaderSize + AacUfiImageHeaderSize * AacFlashWord(image, ImageCount);
}

} // namespace

uint32_t AacFlashWord(const std::vector<unsigned char>& bytes, size_t offset)
{
    if (offset + 4 > bytes.size())
        throw std::out_of_range("flash image word");
    return le32At(bytes.data(), offset);
}

void AacFlashSetWord(std::vector<unsigned char>& bytes, size_t offset, uint32_t value)
{
    if (offset + 4 > bytes.size())
        throw std::out_of_range("flash image word");
    putLe32(bytes.data(), offset, value);
}

std::vector<unsigned char> AacFlashImage(const AacFlashImageRecipe& recipe)
{
    const size_t dataStart = AacUfiHeaderSize + AacUfiImageHeaderSize * recipe.images.size();
    size_t total = dataStart + (recipe.directory ? DirectoryRegion : 0);
    for (const auto& image : recipe.images)
        total += image.bytes.size();
    std::vector<unsigned char> out(total, 0);
    std::memcpy(out.data(), Signature, 24);
    AacFlashSetWord(out, Id1Low, recipe.identity1 & 0xFFFF);
    AacFlashSetWord(out, Id1High, recipe.identity1 >> 16);
    AacFlashSetWord(out, Id2Low, recipe.identity2 & 0xFFFF);
    AacFlashSetWord(out, Id2High, recipe.identity2 >> 16);
    AacFlashSetWord(out, TotalSize, static_cast<uint32_t>(total));
    AacFlashSetWord(out, PartNumber, 1);
    AacFlashSetWord(out, PartCount, 1);
    AacFlashSetWord(out, ImageCount, static_cast<uint32_t>(recipe.images.size()));
    AacFlashSetWord(out, Build, recipe.build);

    size_t at = dataStart;
    if (recipe.directory) {
        std::memcpy(out.data() + at, DirectoryTitle, sizeof DirectoryTitle);
        uint64_t mask = 0;
        for (size_t i = 0; i < recipe.entries.size() && i < 32; ++i) {
            mask |= uint64_t{1} << i;
            const size_t entry = at + 184 + 96 * i;
            setWord64(out, entry, recipe.entries[i].kind);
            const size_t oemByte = at + DirectorySize + i;
            setWord64(out, entry + 8, oemByte - dataStart - OemIdOffset);
            out[oemByte] = recipe.entries[i].oemId;
        }
        setWord64(out, at + 136, mask);
        at += DirectoryRegion;
    }
    for (size_t i = 0; i < recipe.images.size(); ++i) {
        const auto& image = recipe.images[i];
        const size_t header = AacUfiHeaderSize + AacUfiImageHeaderSize * i;
        AacFlashSetWord(out, header, image.kind);
        AacFlashSetWord(out, header + 4, static_cast<uint32_t>(at));
        AacFlashSetWord(out, header + 8, static_cast<uint32_t>(image.bytes.size()));
        if (!image.bytes.empty())
            std::memcpy(out.data() + at, image.bytes.data(), image.bytes.size());
        at += image.bytes.size();
    }
    AacFlashImageSeal(out);
    return out;
}

size_t AacFlashImageOffset(const std::vector<unsigned char>& image, size_t index)
{
    return AacFlashWord(image, AacUfiHeaderSize + AacUfiImageHeaderSize * index + 4);
}

void AacFlashImageSeal(std::vector<unsigned char>& image, bool imageChecksums)
{
    const uint32_t count = imageChecksums ? AacFlashWord(image, ImageCount) : 0;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t header = AacUfiHeaderSize + AacUfiImageHeaderSize * i;
        if (header + AacUfiImageHeaderSize > image.size())
            break;
        AacFlashSetWord(image, header + 12, byteSum(image, AacFlashWord(image, header + 4), AacFlashWord(image, header + 8)));
    }
    // The whole-image sum includes the checksum field itself: with the
    // field at 256 * h, the sum of the other bytes must be 255 * h, which
    // the reserved bytes make up.
    AacFlashSetWord(image, Checksum, 0);
    std::memset(image.data() + Reserved, 0, 8);
    const uint32_t rest = byteSum(image, 0, image.size());
    uint32_t pad = 0;
    while (((rest + pad) & 0xFFFF) % 255 != 0 || ((rest + pad) & 0xFFFF) / 255 > 255)
        ++pad;
    for (size_t i = 0; i < 8 && pad > 0; ++i) {
        const uint32_t part = pad > 255 ? 255 : pad;
        image[Reserved + i] = static_cast<unsigned char>(part);
        pad -= part;
    }
    AacFlashSetWord(image, Checksum, 256 * (byteSum(image, 0, image.size()) / 255));
}

std::vector<std::string> AacFlashImageParts(std::vector<unsigned char>& image, uint32_t parts)
{
    AacFlashSetWord(image, PartCount, parts);
    AacFlashImageSeal(image);
    const size_t region = headerRegion(image);
    const size_t data = image.size() - region;
    std::vector<std::string> files;
    size_t at = region;
    for (uint32_t part = 1; part <= parts; ++part) {
        const size_t share = part == parts ? image.size() - at : data / parts;
        std::vector<unsigned char> head(image.begin(), image.begin() + static_cast<long>(region));
        AacFlashSetWord(head, PartNumber, part);
        std::string file(head.begin(), head.end());
        file.append(image.begin() + static_cast<long>(at), image.begin() + static_cast<long>(at + share));
        files.push_back(file);
        at += share;
    }
    return files;
}

} // namespace Sim
