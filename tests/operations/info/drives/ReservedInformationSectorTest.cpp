#include "operations/info/drives/RIS.h"
#include "operations/info/drives/ReadPhysicalDriveInfo.h"
#include "operations/info/drives/StoragePresPhysicalDrive.h"
#include "transport/records/bmic/physical/PhysicalDriveStatusLayout.h"
#include "tests/operations/info/drives/DriveRig.h"
#include "transport/cache/CommandCache.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace InfoTest;
namespace Field = StructureLayouts::PhysicalDriveStatusLayout;

namespace {

void putBe(std::vector<uint8_t>& bytes, std::size_t offset, std::size_t width, uint64_t value)
{
    for (std::size_t i = 0; i < width; ++i)
        bytes.at(offset + i) = static_cast<uint8_t>(value >> (8 * (width - 1 - i)));
}

// A record of `length` bytes in an image of `size` bytes, its checksum
// computed unless `checksum` is given.
struct RisImage {
    explicit RisImage(std::size_t size = 32768, uint32_t length = 30000) : bytes(size, 0), length(length)
    {
        const char tag[] = "ZKSA_RIS";
        for (std::size_t i = 0; i + 1 < sizeof tag; ++i)
            bytes.at(16 + i) = static_cast<uint8_t>(tag[i]);
        putBe(bytes, 24, 2, 100);
        putBe(bytes, 40, 4, length);
    }
    RisImage& index(uint8_t driveIndex, uint8_t box, uint8_t bay)
    {
        bytes[0] = driveIndex;
        const std::size_t entry = 21296 + 32 * driveIndex;
        if (entry + 22 < bytes.size()) {
            bytes[entry + 21] = box;
            bytes[entry + 22] = bay;
        }
        return *this;
    }
    RisImage& serial(const std::string& text)
    {
        std::memcpy(bytes.data() + 4232, text.data(), text.size());
        return *this;
    }
    std::vector<uint8_t> sealed() const
    {
        std::vector<uint8_t> out = bytes;
        const std::size_t covered = length >= 16 && length <= out.size() ? length - 16 : 0;
        putBe(out, 8, 4, crc32(0L, out.data() + 16, static_cast<uInt>(covered)));
        return out;
    }
    std::vector<uint8_t> bytes;
    uint32_t length;
};

// The drive's area at `start`, `blocks` long, holding `image` at its start.
void placeArea(DriveRig& rig, uint64_t start, uint32_t blocks, const std::vector<uint8_t>& image)
{
    Block status(2560);
    status.set(Field::DeviceFlags, 1, 3).set(Field::TotalBlocks, 4, 1000);
    status.set(Field::RisStartingLba, 8, start).set(Field::RisSize, 4, blocks);
    rig.identify(status.bytes);
    rig.disk->blockCount = start + 0x100000000ull;
    for (std::size_t at = 0; at < image.size(); at += 512)
        rig.disk->blocks[start + at / 512] =
            std::vector<uint8_t>(image.begin() + at, image.begin() + std::min(image.size(), at + 512));
}

struct Read {
    uint8_t opcode;
    uint64_t lba;
    uint32_t blocks;
};

std::vector<Read> readsOf(const DriveRig& rig)
{
    std::vector<Read> reads;
    for (const auto& exchange : rig.driveCommands()) {
        const auto& c = exchange.cdb;
        if (c[0] == 0x28)
            reads.push_back({0x28, uint64_t(c[2]) << 24 | c[3] << 16 | c[4] << 8 | c[5], uint32_t(c[7] << 8 | c[8])});
        else if (c[0] == 0x88) {
            uint64_t lba = 0;
            for (int i = 2; i < 10; ++i)
                lba = lba << 8 | c[i];
            reads.push_back({0x88, lba, uint32_t(c[10]) << 24 | c[11] << 16 | c[12] << 8 | c[13]});
        }
    }
    return reads;
}

} // namespace

TEST(ReservedInformationSector, ValidityChecks)
{
    struct Case {
        const char* name;
        std::function<void(RisImage&)> change;
        bool valid;
    };
    const Case cases[] = {
        {"sound record", [](RisImage&) {}, true},
        {"range word 9", [](RisImage& r) { putBe(r.bytes, 24, 2, 9); }, true},
        {"range word 259", [](RisImage& r) { putBe(r.bytes, 24, 2, 259); }, true},
        {"range word 8", [](RisImage& r) { putBe(r.bytes, 24, 2, 8); }, false},
        {"range word 260", [](RisImage& r) { putBe(r.bytes, 24, 2, 260); }, false},
        {"signature", [](RisImage& r) { r.bytes[23] = 'X'; }, false},
        {"length 16, checksum of nothing", [](RisImage& r) { r.length = 16; putBe(r.bytes, 40, 4, 16); }, true},
        {"length 15", [](RisImage& r) { r.length = 15; putBe(r.bytes, 40, 4, 15); }, false},
        {"length past the data", [](RisImage& r) { r.length = 40000; putBe(r.bytes, 40, 4, 40000); }, false},
    };
    for (const Case& c : cases) {
        DriveRig rig;
        RisImage image;
        c.change(image);
        std::vector<uint8_t> sealed = image.sealed();
        placeArea(rig, 0x1000, 64, sealed);
        RIS ris(rig.drive.get());
        EXPECT_EQ(c.valid, ris.IsValidRIS()) << c.name;
    }
    // A wrong checksum.
    DriveRig rig;
    std::vector<uint8_t> sealed = RisImage().sealed();
    sealed[9] ^= 1;
    placeArea(rig, 0x1000, 64, sealed);
    EXPECT_FALSE(RIS(rig.drive.get()).IsValidRIS());
}

TEST(ReservedInformationSector, ReadsInChunksAndOnlyAsFarAsTheRecord)
{
    struct Case {
        const char* name;
        uint64_t start;
        uint32_t blocks;
        std::size_t imageBytes;
        uint32_t length;
        std::vector<Read> reads;
    };
    const Case cases[] = {
        {"24 blocks in three reads", 0x200, 24, 24 * 512, 4096, {{0x28, 0x200, 8}, {0x28, 0x208, 8}, {0x28, 0x210, 8}}},
        {"10 blocks one by one", 0x300, 10, 10 * 512, 4096, {}},
        {"past 32 bits", 0x100000000ull, 8, 4096, 4096, {{0x88, 0x100000000ull, 8}}},
        {"starting at the last 32-bit block", 0xFFFFFFFFull, 16, 8192, 8192,
         {{0x28, 0xFFFFFFFFull, 8}, {0x88, 0x100000007ull, 8}}},
    };
    for (const Case& c : cases) {
        DriveRig rig;
        RisImage image(c.imageBytes, c.length);
        placeArea(rig, c.start, c.blocks, image.sealed());
        rig.disk->clearExchanges();
        RIS ris(rig.drive.get());
        EXPECT_TRUE(ris.IsValidRIS()) << c.name;
        const std::vector<Read> reads = readsOf(rig);
        if (c.blocks == 10) {
            ASSERT_EQ(10u, reads.size()) << c.name;
            for (uint32_t i = 0; i < 10; ++i)
                EXPECT_TRUE(reads[i].opcode == 0x28 && reads[i].lba == c.start + i && reads[i].blocks == 1);
            continue;
        }
        ASSERT_EQ(c.reads.size(), reads.size()) << c.name;
        for (std::size_t i = 0; i < reads.size(); ++i) {
            EXPECT_EQ(c.reads[i].opcode, reads[i].opcode) << c.name << " " << i;
            EXPECT_EQ(c.reads[i].lba, reads[i].lba) << c.name << " " << i;
            EXPECT_EQ(c.reads[i].blocks, reads[i].blocks) << c.name << " " << i;
        }
    }
    // An area of 2^32 - 8 blocks: sized in 64 bits and read only through the
    // drive table (eight 4096-byte reads for a record of 30000 bytes).
    DriveRig rig;
    placeArea(rig, 0x10, 0xFFFFFFF8u, RisImage().index(3, 2, 9).sealed());
    rig.disk->clearExchanges();
    RIS ris(rig.drive.get());
    EXPECT_TRUE(ris.IsValidRIS());
    EXPECT_EQ(8u, readsOf(rig).size());
    EXPECT_EQ(32768u, ris.data().size());
    EXPECT_EQ(2, ris.GetBoxIndex());
    EXPECT_EQ(9, ris.GetBayInBox());
}

TEST(ReservedInformationSector, TheRecordLengthHasACeiling)
{
    // Area blocks, image bytes, the record's length word; whether it is a
    // valid record and how many bytes are read for it.
    struct Case {
        const char* name;
        uint32_t blocks;
        std::size_t imageBytes;
        uint32_t length;
        bool valid;
        std::size_t bytesRead;
    };
    constexpr std::size_t Ceiling = RIS::MaxRecordBytes;
    const Case cases[] = {
        {"the largest area and length", 0xFFFFFFFFu, 512, 0xFFFFFFFFu, false, 512},
        {"one byte past the ceiling", 0xFFFFFFF8u, 4096, Ceiling + 1, false, 4096},
        {"past the drive table, within the ceiling", 0xFFFFFFF8u, 40960, 40000, true, 40960},
        {"at the ceiling", 0xFFFFFFF8u, Ceiling, Ceiling, true, Ceiling},
    };
    for (const Case& c : cases) {
        DriveRig rig;
        placeArea(rig, 0x10, c.blocks, RisImage(c.imageBytes, c.length).sealed());
        rig.disk->clearExchanges();
        RIS ris(rig.drive.get());
        EXPECT_EQ(c.valid, ris.IsValidRIS()) << c.name;
        EXPECT_EQ(c.bytesRead, ris.data().size()) << c.name;
        std::size_t blocksRead = 0;
        for (const Read& read : readsOf(rig))
            blocksRead += read.blocks;
        EXPECT_EQ(c.bytesRead / 512, blocksRead) << c.name;
    }
}

TEST(ReservedInformationSector, AccessorsAndEmptyArea)
{
    {
        DriveRig rig;
        placeArea(rig, 0x40, 64, RisImage().index(255, 7, 12).serial("CTRLSERIAL012345X").sealed());
        RIS ris(rig.drive.get());
        ASSERT_TRUE(ris.IsValidRIS());
        EXPECT_EQ(255, ris.GetDriveIndex());
        EXPECT_EQ(7, ris.GetBoxIndex());
        EXPECT_EQ(12, ris.GetBayInBox());
        EXPECT_EQ("CTRLSERIAL012345", ris.GetCtrlSerialNumber());
        EXPECT_EQ(20u, ris.GetDeviceID().size());
    }
    {
        // Drive index 255 beyond the data held: box and bay read as 0.
        DriveRig rig;
        placeArea(rig, 0x40, 24, RisImage(24 * 512, 4096).index(255, 7, 12).sealed());
        RIS ris(rig.drive.get());
        ASSERT_TRUE(ris.IsValidRIS());
        EXPECT_EQ(0, ris.GetBoxIndex());
        EXPECT_EQ(0, ris.GetBayInBox());
        EXPECT_EQ("", ris.GetCtrlSerialNumber());
    }
    {
        DriveRig rig;
        placeArea(rig, 0x40, 0, RisImage().sealed());
        rig.disk->clearExchanges();
        RIS ris(rig.drive.get());
        EXPECT_FALSE(ris.IsValidRIS());
        EXPECT_TRUE(rig.driveCommands().empty());
    }
    {
        DriveRig rig;
        placeArea(rig, 0x40, 64, RisImage().sealed());
        rig.tree.rig.controller->injectFaultFor(0x15, Sim::checkCondition(5, 0x24, 0));
        rig.disk->clearExchanges();
        EXPECT_FALSE(RIS(rig.drive.get()).IsValidRIS());
        EXPECT_TRUE(rig.driveCommands().empty());
    }
}

TEST(ReservedInformationSector, CreatingControllerAttributesAndTheCommandCache)
{
    struct Restore {
        ~Restore()
        {
            Interface::StorageMod::GlobalCapabilityMaskClass::m_PDriveControllerInfo = false;
            SetCommandCacheState(false);
            ClearModRootCache();
        }
    } restore;
    Interface::StorageMod::GlobalCapabilityMaskClass::m_PDriveControllerInfo = true;
    for (bool cached : {false, true}) {
        DriveRig rig;
        if (cached) {
            SetCommandCacheState(true);
            InsertCacheState(rig.tree.rig.handle);
            SetCacheStateForDevice(rig.tree.rig.handle, true);
        }
        placeArea(rig, 0x40, 64, RisImage().index(4, 1, 6).serial("CTRL01").sealed());
        rig.tree.rig.controller->clearRequests();
        Operations::ReadPhysicalDriveInfo read;
        read.visit(*rig.drive);
        EXPECT_EQ("CTRL01", rig.drive->getValueFor("ATTR_NAME_CREATING_CONTROLLER_SERIAL_NUMBER"));
        EXPECT_EQ("1", rig.drive->getValueFor("ATTR_NAME_CREATING_CONTROLLER_DRIVE_BOX"));
        EXPECT_EQ("6", rig.drive->getValueFor("ATTR_NAME_CREATING_CONTROLLER_DRIVE_BAY"));
        EXPECT_EQ("4", rig.drive->getValueFor("ATTR_NAME_CREATING_CONTROLLER_DRIVE_INDEX"));
        EXPECT_EQ("ATTR_VALUE_RIS_VALID_TRUE", rig.drive->getValueFor("ATTR_NAME_RIS_VALID"));
        std::size_t identifies = 0;
        for (const auto& request : rig.tree.rig.controller->requests())
            identifies += request.opcode == 0x15 ? 1 : 0;
        EXPECT_EQ(cached ? 1u : 2u, identifies) << (cached ? "cache on" : "cache off");
        SetCommandCacheState(false);
        ClearModRootCache();

        // A record that goes bad is reported so, its values left alone.
        rig.disk->blocks[0x40][16] = 'X';
        read.visit(*rig.drive);
        EXPECT_EQ("ATTR_VALUE_RIS_VALID_FALSE", rig.drive->getValueFor("ATTR_NAME_RIS_VALID"));
        EXPECT_EQ("CTRL01", rig.drive->getValueFor("ATTR_NAME_CREATING_CONTROLLER_SERIAL_NUMBER"));
    }
}

TEST(PhysicalDrivePresentation, MarketingBlocksListedAndComputed)
{
    struct Case {
        const char* total;
        const char* blockSize;
        const char* expected;
    };
    const Case cases[] = {
        {"1953525168", "4096", "2147483648"}, // from the table, whatever the block size
        {"1953525169", "512", "2147483650"},
        {"1000000000", "512", "1073741830"},
        {"15628053168", nullptr, "17179869190"},
        {"286749488", "512", "306184198"},
        {"0", "512", "10"},
        {"many", "512", "10"},
        {"1953525169", "0", "2147483650"}, // a block size of 0 counts as 512
        {nullptr, "512", ""},
        // Counts of more blocks than 64 bits hold once scaled by 1024/1000
        // per thousand: the largest count 64 bits hold, never a wrapped one.
        {"15000000000000000000", "512", "17524406870024073220"},
        {"18446744073709551615", "512", "18446744073709551610"},
        {"18446744073709551615", "65535", "18446744073709551610"},
        {"1e999", "512", "18446744073709551610"},
        {"-5", "512", "10"},
        {"nan", "512", "10"},
    };
    for (const Case& c : cases) {
        DriveRig rig;
        if (c.total)
            rig.drive->Receive(Core::Attribute("ATTR_NAME_TOTAL_BLOCKS", c.total));
        if (c.blockSize)
            rig.drive->Receive(Core::Attribute("ATTR_NAME_BLOCK_SIZE", c.blockSize));
        EXPECT_EQ(c.expected, StoragePres::PhysicalDrive::marketingBlocksFor(*rig.drive))
            << (c.total ? c.total : "none") << " " << (c.blockSize ? c.blockSize : "none");
    }
    EXPECT_EQ(33u, StoragePres::PhysicalDrive::s_MarketingBlockList.size());
}

TEST(PhysicalDrivePresentation, LocationHints)
{
    struct Case {
        const char* controllerName;
        const char* box;
        const char* bay;
        const char* hint;
    };
    const char* nacrel = "ATTR_VALUE_CONTROLLER_NAME_NACREL";
    const Case cases[] = {
        {nacrel, "0", "6", "ATTR_VALUE_LOCATION_HINT_FARTHEST_FROM_MEMORY"},
        {nacrel, "0", "7", "ATTR_VALUE_LOCATION_HINT_CLOSEST_TO_MEMORY"},
        {nacrel, "1", "6", "ATTR_VALUE_LOCATION_HINT_NONE"},
        {nacrel, "00", "6", "ATTR_VALUE_LOCATION_HINT_NONE"},
        {nacrel, "0", nullptr, "ATTR_VALUE_LOCATION_HINT_NONE"},
        {"ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1", "0", "6", "ATTR_VALUE_LOCATION_HINT_NONE"},
        {nullptr, "0", "6", "ATTR_VALUE_LOCATION_HINT_NONE"},
    };
    for (const Case& c : cases) {
        DriveRig rig;
        if (c.controllerName)
            rig.controllerSays("ATTR_NAME_CONTROLLER_NAME", c.controllerName);
        else
            rig.tree.controller->Clear("ATTR_NAME_CONTROLLER_NAME");
        if (c.box)
            rig.drive->Receive(Core::Attribute("ATTR_NAME_BOX", c.box));
        if (c.bay)
            rig.drive->Receive(Core::Attribute("ATTR_NAME_BAY", c.bay));
        EXPECT_EQ(c.hint, StoragePres::PhysicalDrive::locationHintFor(rig.tree.controller->getDevicePtr(), *rig.drive));
    }
}
