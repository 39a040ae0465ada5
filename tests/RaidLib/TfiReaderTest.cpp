// Target flash image files written by the test's own builder, whole and in
// chunk sets, read back with every header field and image; damaged files,
// missing chunks and wrong lengths leave the reader invalid.
#include "RaidLib/TfiReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct ImageSpec {
    uint32_t type;
    uint32_t rule;
    std::vector<unsigned char> bytes;
};

// Lays out a package: header, directory and images, with its byte sum.
class PackageBuilder {
public:
    std::vector<ImageSpec> images;
    uint32_t totalChunks = 0;
    uint32_t extraBytes = 0;  // bytes after the package in the file

    std::vector<unsigned char> bytes() const
    {
        std::vector<unsigned char> package(TfiReader::HeaderSize, 0);
        std::memcpy(package.data(), TfiReader::Signature, TfiReader::SignatureCompared);
        put(package, 72, 7);            // build
        put(package, 92, totalChunks);
        put(package, 96, 3);            // header revision
        std::memcpy(&package[100], "VENDOR01", 8);
        std::memcpy(&package[108], "DEVICE-123456789", 16);
        std::memcpy(&package[124], "0102", 4);
        std::memcpy(&package[132], "0100", 4);
        put(package, 268, 2);           // directory revision
        put(package, 272, static_cast<uint32_t>(images.size()));
        uint32_t offset = 0;
        for (size_t i = 0; i < images.size(); ++i) {
            const size_t entry = 404 + 184 * i;
            put(package, entry, 10 + static_cast<uint32_t>(i));
            put(package, entry + 4, images[i].type);
            put(package, entry + 8, offset);
            put(package, entry + 12, static_cast<uint32_t>(images[i].bytes.size()));
            put(package, entry + 52, images[i].rule);
            package.insert(package.end(), images[i].bytes.begin(), images[i].bytes.end());
            offset += static_cast<uint32_t>(images[i].bytes.size());
        }
        put(package, 84, static_cast<uint32_t>(package.size()));
        seal(package);
        return package;
    }

    // Stores a checksum that equals the byte sum of the whole package, its
    // own bytes included, choosing the antidote so that one exists.
    static void seal(std::vector<unsigned char>& package)
    {
        for (uint32_t antidote = 0;; ++antidote) {
            put(package, 76, 0);
            put(package, 80, antidote);
            uint32_t sum = 0;
            for (unsigned char byte : package)
                sum = (sum + byte) & 0xffff;
            for (uint32_t own = 0; own <= 510; ++own) {
                const uint32_t checksum = (sum + own) & 0xffff;
                if ((checksum & 0xff) + (checksum >> 8) == own) {
                    put(package, 76, checksum);
                    return;
                }
            }
        }
    }

    static uint32_t field(const unsigned char* at, size_t offset)
    {
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | at[offset + i];
        return value;
    }

    static void put(std::vector<unsigned char>& at, size_t offset, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            at[offset + i] = static_cast<unsigned char>(value >> (8 * i));
    }
};

class TfiFiles : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return ::testing::TempDir() + name; }
    void write(const std::string& name, const std::vector<unsigned char>& bytes)
    {
        FILE* file = std::fopen(path(name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        written.push_back(path(name));
    }
    // Splits the package's image bytes over `chunks` files named from
    // img01.bin, each starting with the package's header.
    void writeChunks(const std::vector<unsigned char>& package, int chunks)
    {
        const std::vector<unsigned char> header(package.begin(),
                                                package.begin() + TfiReader::HeaderSize);
        const size_t body = package.size() - TfiReader::HeaderSize;
        size_t at = TfiReader::HeaderSize;
        for (int k = 1; k <= chunks; ++k) {
            const size_t part = k == chunks ? package.size() - at : body / chunks;
            std::vector<unsigned char> file = header;
            file.insert(file.end(), package.begin() + at, package.begin() + at + part);
            at += part;
            char name[24];
            std::snprintf(name, sizeof(name), "img%02d.bin", k);
            write(name, file);
        }
    }
    void TearDown() override
    {
        for (const std::string& name : written)
            std::remove(name.c_str());
    }

    std::vector<std::string> written;
};

std::vector<unsigned char> pattern(size_t size, unsigned seed)
{
    std::vector<unsigned char> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + seed);
    return bytes;
}

PackageBuilder threeImages()
{
    PackageBuilder builder;
    builder.images = {{0x1012, 0, pattern(600, 1)},
                      {0x1011, 1, pattern(3000, 2)},
                      {0x1010, 0x7fffffff, pattern(20000, 3)}};
    return builder;
}

void expectWholePackage(const TfiReader& reader, const PackageBuilder& builder)
{
    ASSERT_TRUE(reader.isChecksumValid());
    EXPECT_STREQ(reader.getHeaderSignature(), "Morvane Target Flash Image");
    EXPECT_EQ(reader.getHeaderBuild(), 7u);
    EXPECT_EQ(reader.getHeaderAntidote(), PackageBuilder::field(reader.getImage(), 80));
    EXPECT_EQ(reader.getHeaderRevision(), 3u);
    EXPECT_EQ(reader.getHeaderFileLen(), 6292u + 600 + 3000 + 20000);
    EXPECT_EQ(reader.getHeaderChecksum(), PackageBuilder::field(reader.getImage(), 76));
    EXPECT_EQ(reader.getHeaderChunkNum(), 0u);
    EXPECT_EQ(reader.getDirectoryHeaderRevision(), 2u);
    EXPECT_EQ(reader.getImageCount(), 3u);
    EXPECT_EQ(std::string(reader.getVendorID(), 8), "VENDOR01");
    EXPECT_EQ(std::string(reader.getDeviceID(), 16), "DEVICE-123456789");
    EXPECT_EQ(std::string(reader.getDeviceVersion(), 4), "0102");
    EXPECT_EQ(std::string(reader.getMinDeviceVersionToUpgradeFrom(), 4), "0100");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reader.getImageRevision(i), 10u + i);
        EXPECT_EQ(reader.getImageType(i), builder.images[i].type);
        EXPECT_EQ(reader.getImageRule(i), builder.images[i].rule);
        ASSERT_EQ(reader.getImageLength(i), builder.images[i].bytes.size());
        ASSERT_NE(reader.getImage(i), nullptr);
        EXPECT_EQ(std::memcmp(reader.getImage(i), builder.images[i].bytes.data(),
                              builder.images[i].bytes.size()),
                  0);
    }
    EXPECT_EQ(reader.getImage(0), reader.getImage() + TfiReader::HeaderSize);
    EXPECT_EQ(reader.getImage(3), nullptr);
    EXPECT_EQ(reader.getImageIndex(0x1011), 1);
    EXPECT_EQ(reader.getImageIndex(0x2000), TfiReader::NoImage);
    TfiReader::Directory directory = reader.getTfiDirectory();
    EXPECT_EQ(directory[4], 3);  // the image count
}

TEST_F(TfiFiles, SingleFileIsReadWithEveryField)
{
    PackageBuilder builder = threeImages();
    write("single.tfi", builder.bytes());
    TfiReader reader(path("single.tfi").c_str());
    expectWholePackage(reader, builder);
}

TEST_F(TfiFiles, TwelveChunksAreReadInOrder)
{
    PackageBuilder builder = threeImages();
    builder.totalChunks = 12;
    writeChunks(builder.bytes(), 12);
    TfiReader reader(path("img01.bin").c_str());
    expectWholePackage(reader, builder);
    EXPECT_EQ(reader.getHeaderTotalChunks(), 12u);
}

TEST_F(TfiFiles, ChunkNamesFollowTheChunkNumber)
{
    EXPECT_EQ(TfiReader::chunkName("fw01.tfi", 1), "fw01.tfi");
    EXPECT_EQ(TfiReader::chunkName("fw01.tfi", 9), "fw09.tfi");
    EXPECT_EQ(TfiReader::chunkName("fw01.tfi", 11), "fw11.tfi");
    EXPECT_EQ(TfiReader::chunkName("fw01.tfi", 123), "fw12.tfi");
    const std::string longPath = "/a/directory/name/well/past/thirty-two/characters/img01.bin";
    EXPECT_EQ(TfiReader::chunkName(longPath, 10),
              "/a/directory/name/well/past/thirty-two/characters/img10.bin");
    EXPECT_EQ(TfiReader::chunkName("nodot", 2), "");
    EXPECT_EQ(TfiReader::chunkName("1.bin", 10), "");
}

TEST_F(TfiFiles, MissingOrMismeasuredChunksMakeThePackageInvalid)
{
    PackageBuilder builder = threeImages();
    builder.totalChunks = 12;
    const std::vector<unsigned char> package = builder.bytes();
    writeChunks(package, 12);
    std::remove(path("img07.bin").c_str());
    TfiReader missing(path("img01.bin").c_str());
    EXPECT_FALSE(missing.isChecksumValid());
    EXPECT_EQ(missing.getImage(), nullptr);

    for (int extra : {-1, 1}) {
        SCOPED_TRACE(extra);
        writeChunks(package, 12);
        std::vector<unsigned char> last = package;
        last.resize(package.size() + extra);
        std::vector<unsigned char> file(package.begin(), package.begin() + TfiReader::HeaderSize);
        const size_t body = package.size() - TfiReader::HeaderSize;
        const size_t lastStart = TfiReader::HeaderSize + 11 * (body / 12);
        file.insert(file.end(), package.begin() + lastStart, package.end());
        if (extra < 0)
            file.pop_back();
        else
            file.push_back(0);
        write("img12.bin", file);
        TfiReader reader(path("img01.bin").c_str());
        EXPECT_FALSE(reader.isChecksumValid());
        EXPECT_EQ(reader.getImage(0), nullptr);
    }
}

TEST_F(TfiFiles, DamagedFilesAreInvalid)
{
    const std::vector<unsigned char> good = threeImages().bytes();
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"short", std::vector<unsigned char>(good.begin(), good.begin() + 6295)});
    for (size_t at : {0ul, 25ul, 26ul}) {
        std::vector<unsigned char> bytes = good;
        bytes[at] ^= 0x20;
        cases.push_back({"signature", bytes});
    }
    std::vector<unsigned char> changed = good;
    changed[good.size() - 1] ^= 1;
    cases.push_back({"a byte changed", changed});
    std::vector<unsigned char> upper = good;
    upper[78] = 1;  // checksum with a non-zero upper half
    cases.push_back({"checksum upper half", upper});
    std::vector<unsigned char> truncated(good.begin(), good.end() - 1);
    cases.push_back({"shorter than its length", truncated});
    std::vector<unsigned char> huge = good;
    PackageBuilder::put(huge, 84, 0xfffffff0);
    cases.push_back({"length past the file", huge});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("damaged.tfi", c.bytes);
        TfiReader reader(path("damaged.tfi").c_str());
        EXPECT_FALSE(reader.isChecksumValid());
        EXPECT_EQ(reader.getImage(), nullptr);
    }
    TfiReader absent(path("absent.tfi").c_str());
    EXPECT_FALSE(absent.isChecksumValid());
    TfiReader none(nullptr);
    EXPECT_FALSE(none.isChecksumValid());
}

TEST_F(TfiFiles, BytesAfterThePackageAreIgnored)
{
    std::vector<unsigned char> bytes = threeImages().bytes();
    bytes.resize(bytes.size() + 2000, 0xaa);
    write("long.tfi", bytes);
    TfiReader reader(path("long.tfi").c_str());
    EXPECT_TRUE(reader.isChecksumValid());
}

TEST_F(TfiFiles, ImageOutsideThePackageIsNotHandedOut)
{
    PackageBuilder builder = threeImages();
    std::vector<unsigned char> bytes = builder.bytes();
    // Entry 2 claims more bytes than the package holds; the sum is fixed up.
    PackageBuilder::put(bytes, 404 + 2 * 184 + 12, 30000);
    PackageBuilder::seal(bytes);
    write("overrun.tfi", bytes);
    TfiReader reader(path("overrun.tfi").c_str());
    ASSERT_TRUE(reader.isChecksumValid());
    EXPECT_NE(reader.getImage(1), nullptr);
    EXPECT_EQ(reader.getImage(2), nullptr);
}

}  // namespace
