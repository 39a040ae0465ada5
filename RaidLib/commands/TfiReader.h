// The reader of a target flash image file, the package in which enclosure
// firmware is delivered: a fixed header (signature, version, device
// identification, checksum) with a directory of up to 32 images, followed
// by the images' bytes; a large package may be split into chunk files that
// each repeat the header. The reader assembles the whole package in memory,
// checks its 16-bit byte sum and hands out the header fields and each
// image's bytes.
//
// The byte sum shows that a package arrived whole, not who made it: the
// format is the enclosure's and carries no signature of origin.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TfiReader {
public:
    static constexpr const char* Signature = "Morvane Target Flash Image";
    // The signature text and its terminating zero.
    static constexpr size_t SignatureCompared = 27;
    static constexpr size_t HeaderSize = 6292;
    // The header is read with the first 4 bytes after it.
    static constexpr size_t HeaderReadSize = 6296;
    static constexpr size_t DirectoryOffset = 268;
    static constexpr size_t DirectorySize = 6024;
    static constexpr size_t MaxImages = 32;
    static constexpr long NoImage = 0x7fffffff;
    // Chunk names hold at most two digits of the chunk number, so a chunk
    // set has at most 99 distinct files; a larger count would name files
    // already read.
    static constexpr uint32_t MaxChunks = 99;

    using Directory = std::array<unsigned char, DirectorySize>;

    // Reads and checks the file and, for a chunked package, its chunk
    // files; never throws but when memory runs out.
    explicit TfiReader(const char* path);
    TfiReader(const TfiReader&) = delete;
    TfiReader& operator=(const TfiReader&) = delete;
    ~TfiReader();

    bool isChecksumValid() const { return valid; }
    // Why the package is invalid, for the reasons a file itself gives (an
    // impossible chunk count); empty otherwise.
    const std::string& failure() const { return reason; }
    // The assembled package, header first; null while invalid.
    const unsigned char* getImage() const;
    // The bytes of image `i`; null while invalid, for an entry not in use
    // or one whose bytes do not lie within the package.
    const unsigned char* getImage(int i) const;
    // The first entry in use of that type; NoImage when none.
    long getImageIndex(unsigned long type) const;
    // The fields of directory entry `i` (0 to 31); 0 beyond.
    uint32_t getImageRevision(int i) const;
    uint32_t getImageType(int i) const;
    uint32_t getImageLength(int i) const;
    uint32_t getImageRule(int i) const;

    // The 72-byte signature field.
    const char* getHeaderSignature() const { return text(0); }
    uint32_t getHeaderBuild() const { return field(72); }
    uint32_t getHeaderChecksum() const { return field(76); }
    uint32_t getHeaderAntidote() const { return field(80); }
    uint32_t getHeaderFileLen() const { return field(84); }
    uint32_t getHeaderChunkNum() const { return field(88); }
    uint32_t getHeaderTotalChunks() const { return field(92); }
    uint32_t getHeaderRevision() const { return field(96); }
    uint32_t getDirectoryHeaderRevision() const { return field(268); }
    uint32_t getImageCount() const { return field(272); }
    // Text fields of 8, 16, 8 and 8 bytes, not necessarily terminated.
    const char* getVendorID() const { return text(100); }
    const char* getDeviceID() const { return text(108); }
    const char* getDeviceVersion() const { return text(124); }
    const char* getMinDeviceVersionToUpgradeFrom() const { return text(132); }
    Directory getTfiDirectory() const;

    // The name of chunk `number` of a package named `path`: the number
    // replaces the last one (chunks 1 to 9) or two characters before the
    // last '.'; empty when the path has no '.' or too few characters
    // before it.
    static std::string chunkName(const std::string& path, uint32_t number);

private:
    uint32_t field(size_t offset) const;
    const char* text(size_t offset) const
    {
        return reinterpret_cast<const char*>(header.data() + offset);
    }
    // Entry i's field at `offset` within the entry.
    uint32_t entryField(int i, size_t offset) const;
    bool read(const char* path);
    bool readChunks(const std::string& path, uint32_t chunks);

    std::array<unsigned char, HeaderReadSize> header{};
    std::unique_ptr<unsigned char[]> image;
    bool valid = false;
    std::string reason;
};
