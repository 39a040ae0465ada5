// Target flash image files written by the test's own builder, whole and in
// chunk sets, read back with every header field and image; damaged files,
// missing chunks and wrong lengths leave the reader invalid.
#include "RaidLib/commands/TfiReader.h"
#include "tests/RaidLib/TfiPackageBuilder.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace TfiTest;

// Gives each test its own simulated root, a way to write files under it and their removal at the
// end. A test builds a package in memory, splits or damages it as needed, writes it out and then
// opens a TfiReader on the resulting path.
class TfiFiles : public ::testing::Test {
protected:
    // Files live in this test's own simulated /tmp, so tests running side by
    // side never read each other's chunks.
    std::string path(const std::string& name) const { return sim->root() + "/tmp/" + name; }
    void write(const std::string& name, const std::vector<unsigned char>& bytes)
    {
        // Mode "wb" empties an existing file first, so a test may write the same name again with
        // shorter contents and nothing of the earlier file stays behind.
        FILE* file = std::fopen(path(name).c_str(), "wb");
        // A failed ASSERT returns from this function only: the test itself runs on, and the name
        // is not recorded for removal.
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
            // The last file takes what the division leaves over. With 23600 image bytes over 12
            // files, the first 11 get 1966 bytes each and the last gets 23600 - 21626 = 1974.
            const size_t part = k == chunks ? package.size() - at : body / chunks;
            // The repeated header is that of the joined package, so its length and checksum
            // describe all chunks together and not the file they stand in.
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
        // A path can be listed twice, or its file already be gone, when a test rewrites or removes
        // a chunk. The second removal then fails, and its result is ignored.
        for (const std::string& name : written)
            std::remove(name.c_str());
    }

    // Mutable because path() is const and would otherwise see the environment as const.
    mutable Sim::Environment sim;
    std::vector<std::string> written;
};

// Makes image bytes that show a misplaced chunk. The values repeat every 256 bytes, and 1966 is no
// multiple of 256, so two neighbouring chunks read in the wrong order give different bytes.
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
    // In the twelve-chunk split, image 0 lies within the first chunk, image 1 (image bytes 600 to
    // 3599) crosses into the second, and image 2 runs from there to the last.
    builder.images = {{0x1012, 0, pattern(600, 1)},
                      {0x1011, 1, pattern(3000, 2)},
                      {0x1010, 0x7fffffff, pattern(20000, 3)}};
    return builder;
}

void expectWholePackage(const TfiReader& reader, const PackageBuilder& builder)
{
    // Must come first: an invalid reader returns null from getImage(), and the checks below read
    // header fields through that pointer.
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
    // The identity fields have a fixed width, so the length is given here and no terminating zero
    // is relied on.
    EXPECT_EQ(std::string(reader.getVendorID(), 8), "VENDOR01");
    EXPECT_EQ(std::string(reader.getDeviceID(), 16), "DEVICE-123456789");
    EXPECT_EQ(std::string(reader.getDeviceVersion(), 4), "0102");
    EXPECT_EQ(std::string(reader.getMinDeviceVersionToUpgradeFrom(), 4), "0100");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reader.getImageRevision(i), 10u + i);
        EXPECT_EQ(reader.getImageType(i), builder.images[i].type);
        EXPECT_EQ(reader.getImageRule(i), builder.images[i].rule);
        // Length and pointer are asserted before memcmp, which would otherwise read past the image
        // or through null.
        ASSERT_EQ(reader.getImageLength(i), builder.images[i].bytes.size());
        ASSERT_NE(reader.getImage(i), nullptr);
        EXPECT_EQ(std::memcmp(reader.getImage(i), builder.images[i].bytes.data(),
                              builder.images[i].bytes.size()),
                  0);
    }
    EXPECT_EQ(reader.getImage(0), reader.getImage() + TfiReader::HeaderSize);
    // Index 3 is one past the last image and gives null.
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
    // Only the first chunk's path is passed; the reader derives the other eleven names from it.
    TfiReader reader(path("img01.bin").c_str());
    expectWholePackage(reader, builder);
    EXPECT_EQ(reader.getHeaderTotalChunks(), 12u);
}

TEST_F(TfiFiles, ChunkNamesFollowTheChunkNumber)
{
    EXPECT_EQ(TfiReader::chunkName("fw01.tfi", 1), "fw01.tfi");
    EXPECT_EQ(TfiReader::chunkName("fw01.tfi", 9), "fw09.tfi");
    EXPECT_EQ(TfiReader::chunkName("fw01.tfi", 11), "fw11.tfi");
    // The number replaces the two characters before the dot, and of a longer number only the first
    // two digits are kept: 123 gives 12.
    EXPECT_EQ(TfiReader::chunkName("fw01.tfi", 123), "fw12.tfi");
    const std::string longPath = "/a/directory/name/well/past/thirty-two/characters/img01.bin";
    EXPECT_EQ(TfiReader::chunkName(longPath, 10),
              "/a/directory/name/well/past/thirty-two/characters/img10.bin");
    // An empty name is the answer when there is no dot to count back from, or, as in "1.bin",
    // fewer than two characters before it.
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
        // Writes all twelve files anew, which brings back img07.bin and undoes the previous
        // round's change to img12.bin.
        writeChunks(package, 12);
        std::vector<unsigned char> last = package;
        last.resize(package.size() + extra);
        std::vector<unsigned char> file(package.begin(), package.begin() + TfiReader::HeaderSize);
        const size_t body = package.size() - TfiReader::HeaderSize;
        // Start of the last chunk's share, by the same division as in writeChunks: 6292 + 11 *
        // 1966 = 27918.
        const size_t lastStart = TfiReader::HeaderSize + 11 * (body / 12);
        file.insert(file.end(), package.begin() + lastStart, package.end());
        if (extra < 0)
            file.pop_back();
        else
            file.push_back(0);
        write("img12.bin", file);
        // The header still claims 29892 bytes while the chunks add up to 29891 or 29893. Here a
        // single surplus byte is enough for refusal, unlike bytes trailing a single file.
        TfiReader reader(path("img01.bin").c_str());
        EXPECT_FALSE(reader.isChecksumValid());
        EXPECT_EQ(reader.getImage(0), nullptr);
    }
}

// Chunk names hold two digits, so chunk 100 and later name files already
// read: a header claiming more than 99 chunks is refused before any chunk
// is opened, where the walk over the 99 files would otherwise go on for as
// many chunks as the header claims.
TEST_F(TfiFiles, ChunkCountsBeyondTheNamesAreRefused)
{
    struct Case {
        uint32_t chunks;
        bool valid;
    };
    for (const Case& c : {Case{99, true}, Case{100, false}, Case{0xffffffff, false}}) {
        SCOPED_TRACE(c.chunks);
        // Without images the package is the bare header of 6292 bytes.
        PackageBuilder builder;
        builder.totalChunks = c.chunks;
        // Four zero bytes in the first chunk, none in the 98 others.
        std::vector<unsigned char> package = builder.bytes();
        ASSERT_EQ(package.size(), TfiReader::HeaderSize);
        package.resize(TfiReader::HeaderSize + 4, 0);
        // The length at offset 84 becomes 6296, and it has to be set before seal() so that the
        // checksum matches the changed header.
        PackageBuilder::put(package, 84, static_cast<uint32_t>(package.size()));
        PackageBuilder::seal(package);
        write("img01.bin", package);
        // Taken after sealing, so all 99 files carry the same final header.
        const std::vector<unsigned char> header(package.begin(), package.begin() + TfiReader::HeaderSize);
        for (int k = 2; k <= 99; ++k) {
            char name[24];
            std::snprintf(name, sizeof(name), "img%02d.bin", k);
            write(name, header);
        }
        // All 99 files exist in each case, and by the naming rule chunk 100 would lead back to
        // img10.bin, so a refusal here does not come from a file that cannot be found.
        TfiReader reader(path("img01.bin").c_str());
        EXPECT_EQ(reader.isChecksumValid(), c.valid);
        if (c.valid)
            EXPECT_EQ(reader.failure(), "");
        else
            EXPECT_EQ(reader.failure(), "The package claims " + std::to_string(c.chunks) +
                                            " chunk files; a package has at most 99.");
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
    // The full header and three image bytes, far below the 29892 bytes the header claims.
    cases.push_back({"short", std::vector<unsigned char>(good.begin(), good.begin() + 6295)});
    // The signature has 26 characters, so these are its first, its last and the zero after it.
    // Flipping 0x20 turns M into m, e into E and the zero into a blank.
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
    // So close to the top of 32 bits that adding 16 to it in that width would wrap to 0.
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
    // A null path is accepted and gives an invalid reader, as an absent file does.
    TfiReader none(nullptr);
    EXPECT_FALSE(none.isChecksumValid());
}

TEST_F(TfiFiles, BytesAfterThePackageAreIgnored)
{
    std::vector<unsigned char> bytes = threeImages().bytes();
    // The header's length stays 29892 in a file of 31892 bytes. Only the bytes within that length
    // have to match the checksum.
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
    // The changed length is entry 2's, at 404 + 2 * 184 + 12 = 784. That image starts at 9892, so
    // 30000 bytes would end at 39892, past the package's 29892. The package stays valid and only
    // this image is withheld.
    PackageBuilder::seal(bytes);
    write("overrun.tfi", bytes);
    TfiReader reader(path("overrun.tfi").c_str());
    ASSERT_TRUE(reader.isChecksumValid());
    EXPECT_NE(reader.getImage(1), nullptr);
    EXPECT_EQ(reader.getImage(2), nullptr);
}

}  // namespace
