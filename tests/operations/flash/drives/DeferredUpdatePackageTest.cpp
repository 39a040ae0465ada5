// The deferred drive-firmware package: packages byte for byte against
// fixtures built here field by field (records, texts, CRCs), the images its
// records cannot describe, and the dump of packages, read-backs and cut
// packages.
#include "operations/flash/drives/Fendrel.h"
#include "platform/Kernel.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

using Operations::Fendrel;
using Bytes = std::vector<uint8_t>;

void le16(Bytes& b, std::size_t at, uint32_t v)
{
    b.at(at) = static_cast<uint8_t>(v);
    b.at(at + 1) = static_cast<uint8_t>(v >> 8);
}
void le32(Bytes& b, std::size_t at, uint32_t v)
{
    le16(b, at, v);
    le16(b, at + 2, v >> 16);
}
void text(Bytes& b, std::size_t at, std::size_t width, const std::string& value, uint8_t fill = ' ')
{
    for (std::size_t i = 0; i < width; ++i)
        b.at(at + i) = i < value.size() ? static_cast<uint8_t>(value[i]) : fill;
}
uint32_t crc(const Bytes& b, std::size_t at, std::size_t length)
{
    return length == 0 ? 0 : static_cast<uint32_t>(crc32(0L, b.data() + at, static_cast<uInt>(length)));
}

struct Record {
    char tag;
    uint8_t timeout;
    uint16_t flags;
    uint32_t parameterFlags;
    uint32_t dataOffset, dataLength;
    uint16_t repeatCount, repeatDelay;
    Bytes cdb; // for C records: command byte, then parameters
};

Record requestSense() { return {'S', 60, 1, 0, 0, 0, 0, 0, {0x03, 0, 0, 0, 0, 0}}; }
Record writeBuffer(uint8_t mode, uint32_t offset, uint32_t length, uint32_t flags = 0x04)
{
    return {'S', 60, 0, flags, offset, length, 0, 0,
            {0x3B, mode, 0, static_cast<uint8_t>(offset >> 16), static_cast<uint8_t>(offset >> 8),
             static_cast<uint8_t>(offset), static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 8),
             static_cast<uint8_t>(length), 0}};
}

// The package the builder must make for a device without attributes.
Bytes fixture(const std::vector<Record>& records, const Bytes& image, uint32_t flags)
{
    const std::size_t n = records.size();
    Bytes p(204 + 40 * n + image.size(), 0);
    le32(p, 0, 0x436C4272);
    le32(p, 4, 48);
    le32(p, 12, 48);
    le32(p, 16, 44);
    le32(p, 24, 92);
    le32(p, 28, static_cast<uint32_t>(112 + 40 * n));
    le32(p, 36, image.empty() ? 0 : static_cast<uint32_t>(204 + 40 * n));
    le32(p, 40, static_cast<uint32_t>(image.size()));
    // Status: the request date and time from the seam's clock.
    le32(p, 48, 44);
    le32(p, 56, 1);
    const std::time_t now = Platform::current().wallClock();
    std::tm local = {};
    localtime_r(&now, &local);
    le32(p, 60, static_cast<uint32_t>((local.tm_year + 1900) * 65536 + (local.tm_mon + 1) * 256 + local.tm_mday));
    le32(p, 64, static_cast<uint32_t>(local.tm_hour * 65536 + local.tm_min * 256 + local.tm_sec));
    // Request: no device texts, the same (empty) version on both sides.
    le32(p, 92, 112);
    le32(p, 96, flags);
    text(p, 100, 32, "KAVUAPI 8.4.12.5");
    text(p, 132, 4, "");
    text(p, 136, 4, "");
    text(p, 140, 4, "");
    text(p, 144, 8, "");
    text(p, 168, 4, "");
    text(p, 172, 20, std::string(16, ' '), 0);
    le32(p, 192, 112);
    le32(p, 196, static_cast<uint32_t>(n));
    le32(p, 200, 40);
    for (std::size_t i = 0; i < n; ++i) {
        const Record& r = records[i];
        const std::size_t at = 204 + 40 * i;
        p[at] = static_cast<uint8_t>(r.tag);
        p[at + 1] = r.timeout;
        le16(p, at + 2, r.flags);
        le32(p, at + 4, r.parameterFlags);
        le32(p, at + 8, r.dataOffset);
        le32(p, at + 12, r.dataLength);
        le16(p, at + 16, r.repeatCount);
        le16(p, at + 18, r.repeatDelay);
        p[at + 23] = static_cast<uint8_t>(r.cdb.size());
        std::copy(r.cdb.begin(), r.cdb.end(), p.begin() + static_cast<std::ptrdiff_t>(at + 24));
    }
    std::copy(image.begin(), image.end(), p.begin() + static_cast<std::ptrdiff_t>(204 + 40 * n));
    le32(p, 20, crc(p, 48, 44));
    le32(p, 32, crc(p, 92, 112 + 40 * n));
    le32(p, 44, image.empty() ? 0 : crc(p, 204 + 40 * n, image.size()));
    le32(p, 8, crc(p, 12, 36));
    return p;
}

Bytes imageOf(std::size_t size)
{
    Bytes image(size);
    for (std::size_t i = 0; i < size; ++i)
        image[i] = static_cast<uint8_t>(i * 13 + i / 256);
    return image;
}

TEST(DeferredUpdatePackage, IsBuiltFieldByField)
{
    struct Case {
        const char* name;
        int mode;
        bool flashOption;
        std::size_t size;
        std::vector<Record> records;
    } const cases[] = {
        {"mode 7, three chunks", 7, false, 70000,
         {requestSense(), writeBuffer(7, 0, 0x8000), writeBuffer(7, 0x8000, 0x8000), writeBuffer(7, 0x10000, 4464)}},
        {"mode 5, one record whatever the chunk", 5, false, 70000, {requestSense(), writeBuffer(5, 0, 70000)}},
        {"mode 13, then activation", 13, false, 40000,
         {requestSense(), writeBuffer(13, 0, 0x8000), writeBuffer(13, 0x8000, 7232), writeBuffer(15, 0, 0)}},
        {"mode 14 with the flash option", 14, true, 100,
         {requestSense(), writeBuffer(14, 0, 100), writeBuffer(15, 0, 0, 0x64)}},
        {"no image", 7, false, 0, {requestSense()}},
    };
    Sim::Environment sim;
    sim.kernel().advanceClock(3723ull * 1000000); // 01:02:03 past the virtual clock's start
    for (const Case& c : cases) {
        const Bytes image = imageOf(c.size);
        Fendrel package;
        ASSERT_TRUE(package.build(Common::shared_ptr<Core::Device>(), c.size ? image.data() : nullptr, c.size, c.mode,
                                  c.flashOption, 0x8000))
            << c.name;
        const Bytes built(package.get(), package.get() + package.size());
        EXPECT_EQ(fixture(c.records, image, c.flashOption ? 0x14 : 0x04), built) << c.name;
    }
    // Without an image: 244 bytes, no data area.
    Fendrel empty;
    ASSERT_TRUE(empty.build(Common::shared_ptr<Core::Device>(), nullptr, 0, 7, false, 0x8000));
    EXPECT_EQ(244u, empty.size());
}

TEST(DeferredUpdatePackage, TheHeaderCrcCoversBytes12To47)
{
    Sim::Environment sim;
    const Bytes image = imageOf(1000);
    Fendrel package;
    ASSERT_TRUE(package.build(Common::shared_ptr<Core::Device>(), image.data(), image.size(), 7, false, 0x8000));
    const Bytes built(package.get(), package.get() + package.size());
    EXPECT_EQ(crc(built, 12, 36), uint32_t(built[8] | built[9] << 8 | built[10] << 16 | uint32_t(built[11]) << 24));
    Bytes changed = built;
    changed[40] ^= 1;
    EXPECT_NE(crc(built, 12, 36), crc(changed, 12, 36));
}

TEST(DeferredUpdatePackage, RefusesWhatItsRecordsCannotDescribe)
{
    using Limit = Fendrel::Limit;
    struct Case {
        uint64_t size;
        int mode;
        uint64_t chunk;
        Limit limit;
    } const cases[] = {
        {1000, 7, 0, Limit::ChunkSize},            // the loop would never end
        {1000, 5, 0, Limit::None},                 // one record, the chunk unused
        {0, 7, 0, Limit::None},                    // nothing to cut
        {0x1000000, 5, 0x8000, Limit::ImageSize},  // a length past 24 bits
        {0xFFFFFF, 10, 0x8000, Limit::None},
        {0x1000000, 7, 0x8000, Limit::None},       // last offset 0xFF8000
        {0x1000001, 7, 0x8000, Limit::ImageSize},  // an offset past 24 bits
        {1000, 7, 0x1000000, Limit::ChunkSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " mode " + std::to_string(c.mode) + " chunk " + std::to_string(c.chunk));
        EXPECT_EQ(c.limit, Fendrel::undescribable(c.size, c.mode, c.chunk));
    }
    // The builder fails and holds no package.
    Sim::Environment sim;
    const Bytes image = imageOf(1000);
    Fendrel package;
    EXPECT_FALSE(package.build(Common::shared_ptr<Core::Device>(), image.data(), image.size(), 7, false, 0));
    EXPECT_EQ(0u, package.size());
    EXPECT_EQ(nullptr, package.get());
}

TEST(DeferredUpdatePackage, DumpsTablesOfEveryBlockAndRecord)
{
    // 16 bytes: offsets of one digit; 17: two, the second row indented.
    Bytes sixteen(17);
    for (std::size_t i = 0; i < sixteen.size(); ++i)
        sixteen[i] = static_cast<uint8_t>(0x41 + i);
    sixteen[1] = 0x01;
    EXPECT_EQ("0F 0E 0D 0C OB 0A 09 08 07 06 05 04 03 02 01 00 |   | 0123456789ABCDEF\n"
              "-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- | - | ----------------\n"
              "50 4F 4E 4D 4C 4B 4A 49 48 47 46 45 44 43 01 41 | 0 | A.CDEFGHIJKLMNOP\n",
              Fendrel::dumpBuffer(sixteen.data(), 16));
    EXPECT_EQ("0F 0E 0D 0C OB 0A 09 08 07 06 05 04 03 02 01 00 |    | 0123456789ABCDEF\n"
              "-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- | -- | ----------------\n"
              "50 4F 4E 4D 4C 4B 4A 49 48 47 46 45 44 43 01 41 | 00 | A.CDEFGHIJKLMNOP\n" +
                  std::string(45, ' ') + "51 | 10 | Q               \n",
              Fendrel::dumpBuffer(sixteen.data(), 17));
    EXPECT_EQ("", Fendrel::dumpBuffer(sixteen.data(), 0));

    Sim::Environment sim;
    const Bytes image = imageOf(100);
    Fendrel package;
    ASSERT_TRUE(package.build(Common::shared_ptr<Core::Device>(), image.data(), image.size(), 14, false, 0x8000));
    const Bytes built(package.get(), package.get() + package.size());
    const std::string whole = package.dump();
    EXPECT_EQ(0u, whole.find("Fendrel Header:\n" + Fendrel::dumpBuffer(built.data(), 48) + "\nFendrel Status:\n" +
                             Fendrel::dumpBuffer(built.data() + 48, 44) + "\nFendrel Request:\n" +
                             Fendrel::dumpBuffer(built.data() + 92, 112) + "\nFendrel Instructions:\n" +
                             "SCSI Instruction (1/3):\n" + Fendrel::dumpBuffer(built.data() + 204, 40)));
    EXPECT_NE(std::string::npos, whole.find("SCSI Instruction (3/3):\n" + Fendrel::dumpBuffer(built.data() + 284, 40)));
    EXPECT_EQ(std::string::npos, whole.find("<TRUNCATED>"));

    // The controller's read-back: the status and request blocks only.
    const std::string readBack = Fendrel::dump(built.data() + 48, 156);
    EXPECT_EQ("Fendrel Header:\nN/A\n\nFendrel Status:\n" + Fendrel::dumpBuffer(built.data() + 48, 44) +
                  "\nFendrel Request:\n" + Fendrel::dumpBuffer(built.data() + 92, 112),
              readBack);

    // Cut inside the second record, and inside the request block.
    const std::string cut = Fendrel::dump(built.data(), 204 + 40 + 20);
    EXPECT_NE(std::string::npos, cut.find("SCSI Instruction (1/3):\n"));
    EXPECT_EQ(std::string::npos, cut.find("(2/3)"));
    EXPECT_EQ("<TRUNCATED>", cut.substr(cut.size() - 11));
    const std::string shorter = Fendrel::dump(built.data(), 120);
    EXPECT_NE(std::string::npos, shorter.find("\nFendrel Request:\n" + Fendrel::dumpBuffer(built.data() + 92, 28)));
    EXPECT_EQ("<TRUNCATED>", shorter.substr(shorter.size() - 11));

    // A count no record bears out ends in the same mark.
    Bytes lying = built;
    le32(lying, 196, 100000);
    const std::string lied = Fendrel::dump(lying.data(), lying.size());
    EXPECT_EQ("<TRUNCATED>", lied.substr(lied.size() - 11));
}

} // namespace
