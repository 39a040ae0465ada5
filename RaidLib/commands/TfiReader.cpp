#include "RaidLib/commands/TfiReader.h"

#include "common/bytes/WireBytes.h"
#include "platform/KernelStreams.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr size_t EntrySize = 184;
constexpr size_t EntriesOffset = 404;
constexpr size_t ChunkBlock = 1000;

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

File openForReading(const std::string& path)
{
    return File(Platform::openStream(path.c_str(), "rb"), &std::fclose);
}

// The size of an open file in bytes; -1 when it cannot be told.
long long sizeOf(FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    const long long size = std::ftell(file);
    if (std::fseek(file, 0, SEEK_SET) != 0)
        return -1;
    return size;
}

bool readExactly(FILE* file, unsigned char* target, size_t count)
{
    return std::fread(target, 1, count, file) == count;
}

}  // namespace

TfiReader::TfiReader(const char* path)
{
    valid = path != nullptr && read(path);
    if (!valid)
        image.reset();
}

TfiReader::~TfiReader() = default;

uint32_t TfiReader::field(size_t offset) const
{
    const Common::WireBytes bytes(const_cast<unsigned char*>(header.data()), HeaderSize);
    return bytes.le32(offset);
}

uint32_t TfiReader::entryField(int i, size_t offset) const
{
    if (i < 0 || static_cast<size_t>(i) >= MaxImages)
        return 0;
    return field(EntriesOffset + static_cast<size_t>(i) * EntrySize + offset);
}

uint32_t TfiReader::getImageRevision(int i) const { return entryField(i, 0); }
uint32_t TfiReader::getImageType(int i) const { return entryField(i, 4); }
uint32_t TfiReader::getImageLength(int i) const { return entryField(i, 12); }
uint32_t TfiReader::getImageRule(int i) const { return entryField(i, 52); }

const unsigned char* TfiReader::getImage() const { return valid ? image.get() : nullptr; }

const unsigned char* TfiReader::getImage(int i) const
{
    if (!valid || i < 0 || static_cast<uint64_t>(i) >= std::min<uint64_t>(getImageCount(), MaxImages))
        return nullptr;
    const uint64_t start = HeaderSize + uint64_t{entryField(i, 8)};
    const uint64_t end = start + getImageLength(i);
    if (end > getHeaderFileLen())
        return nullptr;
    return image.get() + start;
}

long TfiReader::getImageIndex(unsigned long type) const
{
    const uint64_t count = std::min<uint64_t>(getImageCount(), MaxImages);
    for (uint64_t i = 0; i < count; ++i)
        if (getImageType(static_cast<int>(i)) == type)
            return static_cast<long>(i);
    return NoImage;
}

TfiReader::Directory TfiReader::getTfiDirectory() const
{
    Directory directory;
    std::memcpy(directory.data(), header.data() + DirectoryOffset, DirectorySize);
    return directory;
}

std::string TfiReader::chunkName(const std::string& path, uint32_t number)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return std::string();
    std::string digits = std::to_string(number);
    // Numbers of three digits or more give their first two.
    const size_t width = number < 10 ? 1 : 2;
    digits = digits.substr(0, width);
    if (dot < width)
        return std::string();
    std::string name = path;
    name.replace(dot - width, width, digits);
    return name;
}

bool TfiReader::read(const char* path)
{
    File file = openForReading(path);
    if (!file)
        return false;
    const long long size = sizeOf(file.get());
    if (size < static_cast<long long>(HeaderReadSize) ||
        !readExactly(file.get(), header.data(), HeaderReadSize))
        return false;
    if (std::memcmp(header.data(), Signature, SignatureCompared) != 0)
        return false;
    const uint64_t length = getHeaderFileLen();
    const uint32_t chunks = getHeaderTotalChunks();
    if (chunks <= 1) {
        // The header's length is believed only as far as the file holds it.
        if (static_cast<uint64_t>(size) < length)
            return false;
        image.reset(new unsigned char[length]);
        if (std::fseek(file.get(), 0, SEEK_SET) != 0 || !readExactly(file.get(), image.get(), length))
            return false;
    } else {
        file.reset();
        if (length < HeaderSize || !readChunks(path, chunks))
            return false;
    }
    uint32_t sum = 0;
    for (uint64_t i = 0; i < length; ++i)
        sum = (sum + image[i]) & 0xffff;
    return getHeaderChecksum() == sum;
}

bool TfiReader::readChunks(const std::string& path, uint32_t chunks)
{
    const uint64_t length = getHeaderFileLen();
    if (chunks > MaxChunks) {
        reason = "The package claims " + std::to_string(chunks) + " chunk files; a package has at most " +
                 std::to_string(MaxChunks) + ".";
        return false;
    }
    // Every chunk must exist, and their parts must add up to the header's
    // length, before anything of that length is allocated.
    std::vector<std::string> names;
    uint64_t parts = 0;
    for (uint32_t k = 1; k <= chunks; ++k) {
        std::string name = chunkName(path, k);
        if (name.empty())
            return false;
        File chunk = openForReading(name);
        if (!chunk)
            return false;
        const long long size = sizeOf(chunk.get());
        if (size < static_cast<long long>(HeaderSize))
            return false;
        parts += static_cast<uint64_t>(size) - HeaderSize;
        if (parts > length - HeaderSize)
            return false;
        names.push_back(std::move(name));
    }
    if (HeaderSize + parts != length)
        return false;
    image.reset(new unsigned char[length]);
    std::memcpy(image.get(), header.data(), HeaderSize);
    uint64_t at = HeaderSize;
    for (const std::string& name : names) {
        File chunk = openForReading(name);
        unsigned char skipped[HeaderSize];
        if (!chunk || !readExactly(chunk.get(), skipped, HeaderSize))
            return false;
        for (;;) {
            const size_t room = static_cast<size_t>(std::min<uint64_t>(ChunkBlock, length - at));
            unsigned char block[ChunkBlock];
            const size_t got = std::fread(block, 1, ChunkBlock, chunk.get());
            if (got == 0)
                break;
            // The file grew since it was measured.
            if (got > room)
                return false;
            std::memcpy(image.get() + at, block, got);
            at += got;
        }
    }
    return at == length;
}
