/*
 * Feeds hand-built controller answers straight to the static publish functions of
 * ReadLogicalDriveInfo and checks the attributes they leave on the devices. Most cases build a
 * fresh rig, put the attributes the function depends on (RAID level, status, stripe size,
 * controller limits) on the devices, write fields into a block by offset, and publish it through
 * reply. Those attributes must be in place before the publish call, since the functions read them
 * from the device tree. Values such as "stale" are planted beforehand to show whether a function
 * removes an attribute or leaves it alone.
 */
#include "operations/info/logical/ReadLogicalDriveInfo.h"
#include "tests/operations/info/logical/LogicalDriveRig.h"

#include <gtest/gtest.h>

#include <map>

using namespace InfoTest;
using Operations::ReadLogicalDriveInfo;

namespace {

// The text expectDrive compares with when the drive lacks the attribute.
constexpr const char* Absent = "<absent>";
using Expected = std::map<std::string, std::string>;

// Hands over the length together with the bytes, which matters for the surface answers, where a
// table offset may point past the end.
template <class Record>
Common::copy_ptr<Record> reply(const Block& block)
{
    return Common::copy_ptr<Record>(block.bytes.data(), block.bytes.size());
}

TEST(LogicalDriveSize, GeometryBlocksAndAlignment)
{
    // An alignment exponent of 3 on 512-byte blocks gives 512 x 8 = 4096, but only if the offset
    // is a nonzero multiple of those 8 blocks: 2048 is, 2050 leaves 2 over and falls back to 512.
    // The exponent 200 cannot be shifted within 64 bits and falls back as well.
    struct Case {
        const char* name;
        uint16_t blockSize;
        uint8_t alignment;
        uint32_t offset;
        uint32_t onVolume;
        bool large;
        Expected expected;
    } const cases[] = {
        {"block size 0 reads as 512", 0, 3, 2048, 5000, false,
         {{"ATTR_NAME_BLOCK_SIZE", "512"}, {"ATTR_NAME_ALIGNMENT_SIZE", "4096"}, {"ATTR_NAME_USEABLE_BLOCKS", "5000"}}},
        {"offset off the alignment grid", 512, 3, 2050, 5000, false, {{"ATTR_NAME_ALIGNMENT_SIZE", "512"}}},
        {"offset 0", 512, 3, 0, 5000, false, {{"ATTR_NAME_ALIGNMENT_SIZE", "512"}}},
        {"alignment below one block", 4096, 0, 2048, 5000, false, {{"ATTR_NAME_ALIGNMENT_SIZE", "4096"}}},
        {"an exponent beyond 64 bits", 512, 200, 2048, 5000, false, {{"ATTR_NAME_ALIGNMENT_SIZE", "512"}}},
        {"64-bit usable blocks", 512, 0, 0, 0xFFFFFFFF, false, {{"ATTR_NAME_USEABLE_BLOCKS", "6000000000"}}},
        {"64-bit blocks per drive with large drives", 512, 0, 0, 10, true,
         {{"ATTR_NAME_BLOCKS_PER_DRIVE", "5000000000"}, {"ATTR_NAME_TOTAL_BLOCKS", "15000000000"}}},
        {"32-bit blocks per drive without", 512, 0, 0, 10, false,
         {{"ATTR_NAME_BLOCKS_PER_DRIVE", "4294967295"}, {"ATTR_NAME_IS_BIG_LOGICAL_DRIVE", "ATTR_VALUE_IS_BIG_LOGICAL_DRIVE_TRUE"}}},
    };
    for (const Case& c : cases) {
        // A new rig per row keeps the large-drive attribute and published values of one row from
        // reaching the next.
        LogicalDriveRig rig;
        if (c.large)
            rig.controllerSays("ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED",
                               "ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE");
        // Three data drives, so the large row's total is 3 x 5000000000 = 15000000000 blocks.
        auto drive = rig.logicalDrive(rig.array(0, {0, 1, 2})->getDevicePtr(), 0);
        ConfigBlock config;
        // Derived from the row's name: the two rows containing "blocks per drive" get the 32-bit
        // maximum and the flag at offset 87. Renaming a row can therefore change what it tests.
        const bool big = std::string(c.name).find("blocks per drive") != std::string::npos;
        config.extent(c.offset, big ? 0xFFFFFFFF : 1000, 3).set(24, 2, c.blockSize).set(88, 1, c.alignment);
        // The 64-bit counts at 16 and 242 are filled in for every row. The usable count at 16 is
        // expected only when the 32-bit field at 74 holds 0xFFFFFFFF; otherwise 5000 must win over
        // 6000000000. The per-drive count at 242 also needs large-drive support on the controller,
        // without which 4294967295 is published as it stands.
        config.set(74, 4, c.onVolume).set(16, 8, 6000000000ull).set(242, 8, 5000000000ull).set(87, 1, big ? 1 : 0);
        config.set(30, 2, 1023).set(32, 1, 255).set(44, 1, 63);
        ReadLogicalDriveInfo::publishSizeInfo(*drive, reply<_LOGICAL_DRIVE_CONFIG>(config));
        expectDrive(*drive, c.expected, c.name);
        // The geometry is the same in each row and must not be disturbed by block size, offset or
        // the 64-bit counts.
        expectDrive(*drive, {{"ATTR_NAME_HEADS", "255"}, {"ATTR_NAME_SECTORS", "63"}, {"ATTR_NAME_CYLINDERS", "1023"}},
                    c.name);
    }
}

TEST(LogicalDriveStripe, FullStripeSizeByLevel)
{
    // With a stripe size of 128, RAID 5 on 4 drives gives (4 - 1) x 128 = 384 and RAID 6 on 5
    // gives (5 - 2) x 128 = 384. RAID 50 and 60 count a single parity group: (6 / 2 - 1) x 128 and
    // (8 / 2 - 2) x 128 are both 256. RAID 10 counts all 4 drives of the map. Too large means
    // strictly above the limit: 512 against 512 is not, 256 against 255 is, and a limit of 0
    // counts as none.
    struct Case {
        const char* raid;
        const char* groups; // nullptr: no parity group count
        unsigned dataDrives;
        const char* limit;  // nullptr: no safe full-stripe size on the controller
        Expected expected;
    } const cases[] = {
        {"ATTR_VALUE_RAID_5", nullptr, 4, nullptr,
         {{"ATTR_NAME_STRIPE_SIZE_FULL_VOLUME", "384"}, {"ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM", Absent}}},
        {"ATTR_VALUE_RAID_10", nullptr, 4, "512",
         {{"ATTR_NAME_STRIPE_SIZE_FULL_VOLUME", "512"},
          {"ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM", "ATTR_VALUE_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM_FALSE"}}},
        {"ATTR_VALUE_RAID_50", "2", 6, "255",
         {{"ATTR_NAME_STRIPE_SIZE_FULL_VOLUME", "256"},
          {"ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM", "ATTR_VALUE_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM_TRUE"}}},
        {"ATTR_VALUE_RAID_60", "2", 8, "0",
         {{"ATTR_NAME_STRIPE_SIZE_FULL_VOLUME", "256"}, {"ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM", Absent}}},
        {"ATTR_VALUE_RAID_6", nullptr, 5, nullptr, {{"ATTR_NAME_STRIPE_SIZE_FULL_VOLUME", "384"}}},
        {"ATTR_VALUE_RAID_0", nullptr, 3, nullptr, {{"ATTR_NAME_STRIPE_SIZE_FULL_VOLUME", "384"}}},
        // Without parity groups a RAID 50 has no full stripe.
        {"ATTR_VALUE_RAID_50", "0", 6, "512",
         {{"ATTR_NAME_STRIPE_SIZE_FULL_VOLUME", Absent}, {"ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM", Absent}}},
        {"ATTR_VALUE_RAID_50", nullptr, 6, nullptr, {{"ATTR_NAME_STRIPE_SIZE_FULL_VOLUME", Absent}}},
    };
    for (const Case& c : cases) {
        LogicalDriveRig rig;
        auto array = rig.array(0, {});
        // The drive count is known only at run time, so the map is filled in a loop and not from
        // an initializer list; counts must stay within its 16 positions.
        PhysicalDriveMap data(uint64_t(16));
        for (unsigned n = 0; n < c.dataDrives; ++n)
            data.set(n);
        // Replaces the empty array 0 as the parent, so the logical drive sees exactly the row's
        // data drives.
        array = SchemaTest::attach(rig.tree.controller->getDevicePtr(), SchemaTest::array(1, data));
        auto drive = rig.logicalDrive(array->getDevicePtr(), 0);
        drive->Receive(Core::Attribute("ATTR_NAME_RAID", c.raid));
        drive->Receive(Core::Attribute("ATTR_NAME_STRIPE_SIZE", "128"));
        // Planted so that the rows expecting Absent prove a removal and not merely that nothing
        // was written.
        drive->Receive(Core::Attribute("ATTR_NAME_STRIPE_SIZE_FULL_VOLUME", "stale"));
        drive->Receive(Core::Attribute("ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM", "stale"));
        if (c.groups)
            drive->Receive(Core::Attribute("ATTR_NAME_PARITY_GROUP_COUNT", c.groups));
        if (c.limit) {
            rig.controllerSays("ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE", c.limit);
            rig.controllerSays("ATTR_NAME_TRANSFORMATION_CACHE_SIZE", "4096");
        }
        // The configuration is blank: level, stripe size, group count and drive count all come
        // from the device tree.
        ReadLogicalDriveInfo::publishStripeInfo(*drive, reply<_LOGICAL_DRIVE_CONFIG>(ConfigBlock()));
        // The group count may be null, which must not be appended to a string.
        expectDrive(*drive, c.expected, std::string(c.raid) + " " + (c.groups ? c.groups : "-"));
    }
    // A caching logical drive gets no stripe.
    LogicalDriveRig rig;
    auto drive = rig.logicalDrive(rig.array(0, {0, 1})->getDevicePtr(), 0);
    drive->Receive(Core::Attribute("ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"));
    // Unlike the stale values above, this one has to survive: for a caching drive the function
    // leaves the attribute untouched.
    drive->Receive(Core::Attribute("ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM", "kept"));
    ConfigBlock caching;
    // The bit 0x04 at offset 87 is what marks the configuration as a caching drive.
    caching.set(87, 1, 0x04);
    ReadLogicalDriveInfo::publishStripeInfo(*drive, reply<_LOGICAL_DRIVE_CONFIG>(caching));
    expectDrive(*drive, {{"ATTR_NAME_STRIPE_SIZE_FULL_VOLUME", Absent}, {"ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM", "kept"}},
                "caching");
}

// A surface answer with status byte `f` for logical drive `n`: in the
// extended table for controllers of more than 32 units, else the fixed one.
Block surface(unsigned units, unsigned n, uint8_t f)
{
    Block block(8192);
    // The extended table starts where the field at 1394 says and has two bytes per drive, so drive
    // 3 is at 2000 + 6. The fixed table has one byte per drive, at 1230 + 3 for the same drive.
    if (units > 32)
        block.set(1394, 4, 2000).set(2000 + 2 * n, 2, f);
    else
        block.set(1230 + n, 1, f);
    return block;
}

TEST(LogicalDriveSurface, ParityInitializationAndSurfaceAnalysis)
{
    const std::string S = "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_";
    // The f column holds the status byte without its error bits, which the loop adds from the
    // expected error. The statuses must come out the same with those bits set.
    struct Case {
        uint8_t f;
        const char* status;
        const char* error;
    } const cases[] = {
        {0x02, "FAILED", nullptr},        {0x07, "FAILED", nullptr},         {0x05, "COMPLETED", nullptr},
        {0x84, "IN_PROGRESS", nullptr},   {0x04, "NOT_STARTED", nullptr},    {0x81, "IN_PROGRESS", nullptr},
        {0x01, "COMPLETED", "ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_BOTH_PASSES"},
        {0x80, "IN_PROGRESS", "ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_CURRENT_PASS"},
        {0x00, "IN_PROGRESS", "ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_PREVIOUS_PASS"},
    };
    // Both sides of the boundary: 32 units still use the fixed tables, 64 the extended ones.
    for (unsigned units : {32u, 64u}) {
        for (const Case& c : cases) {
            LogicalDriveRig rig(static_cast<unsigned short>(units));
            auto drive = rig.logicalDrive(rig.array(0, {0, 1, 2})->getDevicePtr(), 3);
            drive->Receive(Core::Attribute("ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"));
            // An earlier percentage, which must be replaced or dropped in every row.
            drive->Receive(Core::Attribute("ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE", "55"));
            uint8_t f = c.f;
            // Picks the error bits by the wording of the expected value: 0x30 for both passes,
            // 0x20 for the current one, 0x10 for the previous one. The last row thus sends 0x10,
            // whose bits under 0x87 are all clear, so it still publishes a percentage.
            if (c.error)
                f |= std::string(c.error).find("BOTH") != std::string::npos      ? 0x30
                     : std::string(c.error).find("CURRENT") != std::string::npos ? 0x20
                                                                                 : 0x10;
            Block answer = surface(units, 3, f);
            // Names volume 3, the drive under test, as the one being initialized, at 40 percent.
            answer.set(1390, 2, 3).set(1392, 1, 40);
            // Pass times and counts take four bytes per drive, hence + 12 for drive 3. With more
            // than 32 units their tables are found through the offsets at 1398 and 1402; otherwise
            // they sit at 270 and 398, which are 32 x 4 bytes apart.
            if (units > 32)
                answer.set(1398, 4, 3000).set(3000 + 12, 4, 77).set(1402, 4, 3400).set(3400 + 12, 4, 5);
            else
                answer.set(270 + 12, 4, 77).set(398 + 12, 4, 5);
            ReadLogicalDriveInfo::publishSurfaceInfo(*drive, reply<_SURFACE_STATUS>(answer));
            const std::string trace = std::to_string(units) + " units, f " + std::to_string(f);
            expectDrive(*drive,
                        {{"ATTR_NAME_PARITY_INITIALIZATION_STATUS", S + c.status},
                         {"ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR", c.error ? c.error : Absent},
                         {"ATTR_NAME_SURFACE_ANALYSIS_PASS_TIME", "77"},
                         {"ATTR_NAME_SURFACE_ANALYSIS_PASS_COUNT", "5"},
                         {"ATTR_NAME_SURFACE_ANALYSIS_BLOCKS_REASSIGNED", units > 32 ? Absent : "0"},
                         // Only the last row publishes a percentage; an
                         // earlier figure never stays.
                         {"ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE", (f & 0x87) == 0 ? "40" : Absent}},
                        trace);
        }
    }
}

TEST(LogicalDriveSurface, InitializationPercentageSources)
{
    // The length decides whether the table offset at 1442 is part of the answer: 1446 just covers
    // its four bytes, 1442 ends before it. With the table, drive 3 reads its own byte; without it,
    // the percentage applies only if the current volume is 3.
    struct Case {
        const char* name;
        uint32_t fixedLength;
        uint16_t currentVolume;
        const char* percentage;
    } const cases[] = {
        {"extended table", 1446, 9, "66"},
        {"the current volume", 1442, 3, "40"},
        {"another volume", 1442, 9, Absent},
    };
    for (const Case& c : cases) {
        LogicalDriveRig rig(64);
        auto drive = rig.logicalDrive(rig.array(0, {0, 1, 2})->getDevicePtr(), 3);
        drive->Receive(Core::Attribute("ATTR_NAME_RAID", "ATTR_VALUE_RAID_6"));
        Block answer = surface(64, 3, 0);
        // The table and its offset are written in all rows, so only the length can switch it off.
        // Drive 3's byte is at 4000 + 3, and 66 differs from the current volume's 40 to show which
        // source was used.
        answer.set(1430, 4, c.fixedLength).set(1442, 4, 4000).set(4003, 1, 66).set(1390, 2, c.currentVolume);
        answer.set(1392, 1, 40);
        ReadLogicalDriveInfo::publishSurfaceInfo(*drive, reply<_SURFACE_STATUS>(answer));
        expectDrive(*drive, {{"ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE", c.percentage}}, c.name);
    }
}

TEST(LogicalDriveSurface, NothingForMirrorsFailedDrivesOrTablesOutsideTheAnswer)
{
    // Mirrors and failed drives get no surface figures even though their status byte is valid. For
    // 64 units, an offset of 8191 puts drive 3's entry past the 8192-byte answer, and an offset of
    // 0 means there is no table.
    struct Case {
        const char* name;
        const char* raid;
        const char* status;
        unsigned units;
        uint32_t extendedOffset;
    } const cases[] = {
        {"RAID 1", "ATTR_VALUE_RAID_1", "ATTR_VALUE_STATUS_OK", 32, 0},
        {"triple mirror", "ATTR_VALUE_RAID_10ZDQ", "ATTR_VALUE_STATUS_OK", 32, 0},
        {"failed", "ATTR_VALUE_RAID_5", "ATTR_VALUE_STATUS_FAILED", 32, 0},
        {"extended table beyond the answer", "ATTR_VALUE_RAID_5", "ATTR_VALUE_STATUS_OK", 64, 8191},
        {"no extended table", "ATTR_VALUE_RAID_5", "ATTR_VALUE_STATUS_OK", 64, 0},
    };
    for (const Case& c : cases) {
        LogicalDriveRig rig(static_cast<unsigned short>(c.units));
        auto drive = rig.logicalDrive(rig.array(0, {0, 1, 2})->getDevicePtr(), 3);
        drive->Receive(Core::Attribute("ATTR_NAME_RAID", c.raid));
        drive->Receive(Core::Attribute("ATTR_NAME_STATUS", c.status));
        // Earlier values have to be removed, not left standing, when nothing can be published.
        drive->Receive(Core::Attribute("ATTR_NAME_PARITY_INITIALIZATION_STATUS", "stale"));
        drive->Receive(Core::Attribute("ATTR_NAME_SURFACE_ANALYSIS_PASS_COUNT", "stale"));
        Block answer(8192);
        // The 0x05 in the fixed table would read as COMPLETED. The 64-unit rows therefore also
        // show that the fixed table is no fallback for the extended one.
        answer.set(1230 + 3, 1, 0x05).set(1394, 4, c.extendedOffset);
        ReadLogicalDriveInfo::publishSurfaceInfo(*drive, reply<_SURFACE_STATUS>(answer));
        expectDrive(*drive,
                    {{"ATTR_NAME_PARITY_INITIALIZATION_STATUS", Absent},
                     {"ATTR_NAME_SURFACE_ANALYSIS_PASS_COUNT", Absent},
                     {"ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE", Absent}},
                    c.name);
    }
}

TEST(LogicalDriveRebuild, MarksTheRebuildingDriveAndTheOthersWaiting)
{
    LogicalDriveRig rig;
    // The drives hang directly below the controller, the device handed to the function to find
    // them.
    auto d1 = SchemaTest::attach(rig.tree.controller->getDevicePtr(), SchemaTest::drive(1));
    auto d2 = SchemaTest::attach(rig.tree.controller->getDevicePtr(), SchemaTest::drive(2));
    auto d3 = SchemaTest::attach(rig.tree.controller->getDevicePtr(), SchemaTest::drive(3));
    d1->Receive(Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"));
    d2->Receive(Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"));
    d3->Receive(Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"));
    // Drive 1 is the one being rebuilt, and the map lists the drives concerned. Drive 9 is in the
    // map but has no device, which must be tolerated.
    ReadLogicalDriveInfo::publishPhysDriveRebuildingInfo(rig.tree.controller->getDevicePtr(), 1,
                                                         SchemaTest::mapOf(16, {1, 2, 3, 9}));
    EXPECT_EQ("ATTR_VALUE_STATUS_REBUILDING", d1->getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_VALUE_STATUS_REBUILD_WAIT", d2->getValueFor("ATTR_NAME_STATUS"));
    // A failed drive keeps its status although the map includes it; only the working drive 2 is
    // set to waiting.
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILED", d3->getValueFor("ATTR_NAME_STATUS"));
}

} // namespace
