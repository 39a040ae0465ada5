// The array accelerator write on the simulated controller: the cache
// configuration status it writes back for each request (ratio, drives,
// flags, the battery rule, both map layouts), its refusals, its filter and
// its capability with the defaults a restoration sends.
#include "operations/config/caching/WriteManageArrayAccelerator.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/operations/config/RefusedWrites.h"
#include "tests/support/rigs/ConfigRig.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using ConfigTest::Attributes;

using Action = Core::DeviceOperation::EnAction;
// One operation argument in plain literals, so that a table row reads as action, name and value.
// perform() turns it into a real DeviceOperation argument.
struct Given {
    // A bare number that perform() casts to Action, so it must be a value of that enumeration. The
    // drive cases below show the effect on the starting set of drives 0, 1 and 2: 8 replaces the
    // set by the named drives, 4 takes the named one out, 1 adds it (no change for LD-1, which is
    // already on) and 2 leaves the set empty.
    unsigned int action;
    const char* name;
    const char* value;
};

// Starting point for the cases that are not about the battery. With no battery attributes the
// write share is handed to the read cache (the "no battery" case expects 1000 and 0), which would
// hide the effect of a ratio or drive request.
const Attributes GoodBattery = {{"ATTR_NAME_BATTERY_PACK_COUNT", "1"},
                                {"ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_OK"}};

// A status of 1000 units shared half and half, every other byte distinct.
std::vector<uint8_t> sensedStatus(uint8_t shift = 0, uint16_t extendedOffset = 0)
{
    std::vector<uint8_t> status(512);
    // 29 is odd, so the pattern repeats only after 256 bytes and neighbours differ: 3, 32, 61 and
    // so on, wrapping at 256 (byte 9 is 264, stored as 8). That makes a moved or overwritten byte
    // visible when the whole buffer is compared.
    for (std::size_t i = 0; i < status.size(); ++i)
        status[i] = static_cast<uint8_t>(i * 29 + 3);
    // Stores the low byte first: 500 is 0x01F4, so F4 comes before 01. The calls must stay below
    // the fill loop, which would overwrite their fields.
    auto le16 = [&](std::size_t at, uint16_t v) {
        status[at] = static_cast<uint8_t>(v);
        status[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    // The read share is at byte 4 and the write share at byte 6. Together they use up the 1000
    // units stored at byte 38, the total from which a percentage is worked out.
    le16(4, 500);
    le16(6, 500);
    le16(16, 512); // the status's total length
    le16(18, 0);
    // Start of the extended drive map, used by a controller with 64 logical units. It takes bytes
    // 9 and 10, directly after the disable flag at byte 8.
    le16(9, extendedOffset);
    // Cleared so that a case can state the whole flags byte it expects, such as 0x02 or 0x04,
    // without bits left from the fill.
    status[15] = 0;
    le16(38, 1000);
    // A scale that must not change the shares: the 33 percent cases with 0, 2 and 24 all expect
    // 330 and 670. With 24 the total becomes 1000 * 2^24 = 16,777,216,000, more than 32 bits can
    // hold.
    status[217] = shift;
    return status;
}

// A controller with one array and three data logical drives whose accelerator is on. Drive maps in
// the tests are counted from that start: the enabled bits are 0x07, written inverted as
// 0xFFFFFFF8.
struct AcceleratorRig : ConfigTest::ControllerRig {
    // The number of logical units decides the map layout. With the default 32 the map fits the
    // four bytes at 0; with 64 it needs eight bytes at the extended offset.
    explicit AcceleratorRig(unsigned short logicalUnits = 32) : ControllerRig(128, logicalUnits)
    {
        drive(0, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
        data = array(0, PhysicalDriveMap(16));
        // The drive number also ends the unique id, so LD-n is bit n of the written map.
        for (unsigned short n = 0; n < 3; ++n)
            logicalDrive(data, n, {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"},
                                   {"ATTR_NAME_ARRAY_ACCELERATOR", "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED"},
                                   {"ATTR_NAME_UNIQUE_ID", "LD-" + std::to_string(n)}});
    }
    Core::OperationReturn perform(const std::vector<Given>& arguments, const std::vector<uint8_t>& status)
    {
        // The status has to be in place before the visit, because the operation edits what it
        // senses through 0xC1 and sends the result back through 0xC0.
        bmic->setBlock(0xC1, status);
        Operations::WriteManageArrayAccelerator write;
        for (const Given& g : arguments)
            write.SetArgument(Core::DeviceOperation::Argument(static_cast<Action>(g.action),
                                                              Core::Attribute(g.name, std::string(g.value))));
        return write.visit(*controller);
    }
    // Gives the data of the first 0xC0 request, or an empty vector when there was none, so that a
    // size check can report the missing write. Further 0xC0 requests are not looked at here.
    std::vector<uint8_t> written() const { return sent(0xC0).empty() ? std::vector<uint8_t>() : sent(0xC0)[0].dataOut; }

    // Kept so that a test can hang further logical drives on the array or change those already
    // there.
    Common::shared_ptr<Schema::Array> data;
};

// The caller must make sure that four bytes exist from this position on, since the indexing is not
// checked.
uint32_t le32(const std::vector<uint8_t>& b, std::size_t at)
{
    // Each byte is promoted to int before it is shifted. The top one is widened to unsigned first,
    // because 0x80 or more shifted by 24 does not fit a signed 32-bit int.
    return static_cast<uint32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24));
}
uint16_t le16(const std::vector<uint8_t>& b, std::size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

// The expected status is the sensed one with only the fields of the case replaced, and all 512
// bytes are compared. A change to a byte outside those fields therefore fails as well.
TEST(ArrayAccelerator, TheStatusWrittenBackForEachRequest)
{
    struct Case {
        const char* name;
        Attributes controller;
        std::vector<Given> arguments;
        uint8_t shift;
        // Wider than the map so that -1 stays apart from 0xFFFFFFFF, the map with no drive left
        // on. In 32 bits the two have the same pattern, and "no drive left" would be taken for "as
        // read".
        int64_t disabledMap; // -1: as read
        // Looked at only when disabledMap is given. It is 1 in the cases whose map has no drive
        // left on, and 0 in the others that state a map.
        int disableFlag; // -1: as read
        // In units of the 1000 total, not in percent: 33 percent gives 330 to read and leaves 670
        // to write.
        uint16_t read;
        uint16_t write;
        uint8_t flags;
    };
    // A set bit means disabled. LD-2 alone is ~0x04 = 0xFFFFFFFB; taking LD-1 out of all three
    // leaves 0x05, inverted 0xFFFFFFFA. A ratio request names no drive, yet the map is rewritten
    // from the present drive states as 0xFFFFFFF8, while the battery and flag cases leave it as
    // read. The value "x" for waiting shows that the controller only has to report that attribute,
    // not a particular value. The same request as action 1 in place of 8 leaves the flag clear.
    const std::vector<Case> cases = {
        {"one drive in an absolute list", GoodBattery, {{8, "ATTR_NAME_UNIQUE_ID", "LD-2"}}, 0, 0xFFFFFFFB, 0, 500, 500, 0},
        {"one drive removed", GoodBattery, {{4, "ATTR_NAME_UNIQUE_ID", "LD-1"}}, 0, 0xFFFFFFFA, 0, 500, 500, 0},
        {"one drive added", GoodBattery, {{1, "ATTR_NAME_UNIQUE_ID", "LD-1"}}, 0, 0xFFFFFFF8, 0, 500, 500, 0},
        {"no drive left", GoodBattery, {{2, "ATTR_NAME_UNIQUE_ID", "LD-0"}}, 0, 0xFFFFFFFF, 1, 500, 500, 0},
        {"an unknown drive", GoodBattery, {{8, "ATTR_NAME_UNIQUE_ID", "nobody"}}, 0, 0xFFFFFFFF, 1, 500, 500, 0},
        {"read percent", GoodBattery, {{8, "ATTR_NAME_CACHE_RATIO_READ_PERCENT", "33"}}, 0, 0xFFFFFFF8, 0, 330, 670, 0},
        {"read percent, scaled", GoodBattery, {{8, "ATTR_NAME_CACHE_RATIO_READ_PERCENT", "33"}}, 2, 0xFFFFFFF8, 0, 330,
         670, 0},
        {"read percent, scaled past 32 bits", GoodBattery, {{8, "ATTR_NAME_CACHE_RATIO_READ_PERCENT", "33"}}, 24,
         0xFFFFFFF8, 0, 330, 670, 0},
        {"read all", GoodBattery, {{8, "ATTR_NAME_CACHE_RATIO_READ_PERCENT", "100"}}, 0, 0xFFFFFFF8, 0, 1000, 0, 0},
        {"ratio", GoodBattery, {{8, "ATTR_NAME_CACHE_RATIO", "ATTR_VALUE_CACHE_RATIO_25_75"}}, 0, 0xFFFFFFF8, 0, 250, 750,
         0},
        {"read none", GoodBattery, {{8, "ATTR_NAME_CACHE_RATIO_READ_PERCENT", "0"}}, 0, 0xFFFFFFF8, 0, 0, 1000, 0},
        {"both ratios: the percent wins", GoodBattery,
         {{8, "ATTR_NAME_CACHE_RATIO", "ATTR_VALUE_CACHE_RATIO_25_75"}, {8, "ATTR_NAME_CACHE_RATIO_READ_PERCENT", "50"}},
         0, 0xFFFFFFF8, 0, 500, 500, 0},
        {"nothing asked", GoodBattery, {}, 0, -1, -1, 500, 500, 0},
        {"no battery: all read cache", {}, {}, 0, -1, -1, 1000, 0, 0},
        {"no battery with the write cache allowed",
         {{"ATTR_NAME_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE", "ATTR_VALUE_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE_TRUE"}},
         {{8, "ATTR_NAME_NO_BATTERY_WRITE_CACHE", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED"}}, 0, -1, -1, 500, 500, 0x02},
        {"no-battery cache without support", GoodBattery,
         {{8, "ATTR_NAME_NO_BATTERY_WRITE_CACHE", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED"}}, 0, -1, -1, 500, 500, 0},
        {"wait for cache room", {GoodBattery[0], GoodBattery[1], {"ATTR_NAME_WAIT_FOR_CACHE_ROOM", "x"}},
         {{8, "ATTR_NAME_WAIT_FOR_CACHE_ROOM", "ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE"}}, 0, -1, -1, 500, 500, 0x04},
        {"wait for cache room, relative", {GoodBattery[0], GoodBattery[1], {"ATTR_NAME_WAIT_FOR_CACHE_ROOM", "x"}},
         {{1, "ATTR_NAME_WAIT_FOR_CACHE_ROOM", "ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE"}}, 0, -1, -1, 500, 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcceleratorRig rig;
        rig.says(c.controller);
        const std::vector<uint8_t> sensed = sensedStatus(c.shift);
        // A fatal check: when it fails the test ends here and the cases after this one do not run.
        ASSERT_TRUE(rig.perform(c.arguments, sensed));
        const std::vector<uint8_t> out = rig.written();
        ASSERT_EQ(512u, out.size());
        std::vector<uint8_t> expected = sensed;
        if (c.disabledMap >= 0) {
            // Takes the map apart low byte first: 0xFFFFFFFB becomes FB FF FF FF. The cast to 32
            // bits comes before the shift, so the upper half of the 64-bit field plays no part.
            for (int i = 0; i < 4; ++i)
                expected[i] = static_cast<uint8_t>(static_cast<uint32_t>(c.disabledMap) >> (8 * i));
            expected[8] = static_cast<uint8_t>(c.disableFlag);
        }
        expected[4] = static_cast<uint8_t>(c.read);
        expected[5] = static_cast<uint8_t>(c.read >> 8);
        expected[6] = static_cast<uint8_t>(c.write);
        expected[7] = static_cast<uint8_t>(c.write >> 8);
        expected[15] = c.flags;
        EXPECT_EQ(expected, out);
    }
}

// Fixed rules once drives are named: a caching drive is written disabled
// even when listed, a cached primary enabled even when left out.
TEST(ArrayAccelerator, CachingDrivesFollowTheirRoleWhateverTheList)
{
    AcceleratorRig rig;
    rig.says(GoodBattery);
    rig.logicalDrive(rig.data, 3, {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"},
                                               {"ATTR_NAME_UNIQUE_ID", "LD-3"}});
    rig.logicalDrive(rig.data, 4, {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"},
                                                 {"ATTR_NAME_UNIQUE_ID", "LD-4"}});
    // LD-3 is listed although it is a caching drive, and LD-4 is left out although it is a cached
    // primary, so both rules work against the list.
    ASSERT_TRUE(rig.perform({{8, "ATTR_NAME_UNIQUE_ID", "LD-0"}, {8, "ATTR_NAME_UNIQUE_ID", "LD-3"}}, sensedStatus()));
    // Drives 0 and 4 are on: 0x01 | 0x10 = 0x11, inverted 0xFFFFFFEE. Bit 3 stays set in spite of
    // the list, and bits 1 and 2 are set because those drives were not named.
    EXPECT_EQ(~uint32_t(0x01 | 0x10), le32(rig.written(), 0));
}

TEST(ArrayAccelerator, TheExtendedMapOfALargeControllerAndAMapOutsideTheStatus)
{
    {
        AcceleratorRig rig(64);
        rig.says(GoodBattery);
        ASSERT_TRUE(rig.perform({{8, "ATTR_NAME_UNIQUE_ID", "LD-1"}}, sensedStatus(0, 300)));
        const auto out = rig.written();
        // With the extended map in use the four bytes at 0 are written as zero, not left as
        // sensed.
        EXPECT_EQ(0u, le32(out, 0));
        // Eight bytes hold one bit for each of the 64 units. Only LD-1 is on, so bit 1 of the
        // first byte is clear: 0xFF without 0x02 is 0xFD.
        EXPECT_EQ(std::vector<uint8_t>({0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
                  std::vector<uint8_t>(out.begin() + 300, out.begin() + 308));
    }
    // At 508 the eight bytes would end at 516, past the 512 of the status. 100 is refused although
    // bytes 100 to 107 lie within the buffer, so fitting in is not enough for an offset to be
    // accepted.
    for (uint16_t offset : {uint16_t(0), uint16_t(100), uint16_t(508)}) {
        SCOPED_TRACE(offset);
        AcceleratorRig rig(64);
        rig.says(GoodBattery);
        EXPECT_FALSE(rig.perform({{8, "ATTR_NAME_UNIQUE_ID", "LD-1"}}, sensedStatus(0, offset)));
        EXPECT_TRUE(rig.sent(0xC0).empty());
    }
    // A small controller's stray extended offset is cleared with the map.
    AcceleratorRig small;
    small.says(GoodBattery);
    ASSERT_TRUE(small.perform({{8, "ATTR_NAME_UNIQUE_ID", "LD-1"}}, sensedStatus(0, 300)));
    EXPECT_EQ(0, le16(small.written(), 9));
}

TEST(ArrayAccelerator, ARatioIsRefusedWithSsdCachingOrASplitCache)
{
    struct Case {
        const char* name;
        bool caching;
        bool split;
        const char* reason;
    };
    // The first case has both conditions, so it also fixes their order: the reason for SSD caching
    // wins over the one for the split cache.
    for (const Case& c : std::vector<Case>{
             {"caching", true, true, "ATTR_VALUE_OPERATION_FAILURE_REASON_NOT_AVAILABLE_WITH_ZORVIKORVANE"},
             {"split cache", false, true, "ATTR_VALUE_OPERATION_FAILURE_REASON_HAS_SPLIT_CACHE"}}) {
        SCOPED_TRACE(c.name);
        AcceleratorRig rig;
        if (c.split)
            rig.says({{"ATTR_NAME_HAS_SPLITCACHE", "ATTR_VALUE_HAS_SPLITCACHE_TRUE"}});
        if (c.caching)
            rig.logicalDrive(rig.data, 3, {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN"}});
        // 50 is a valid percentage, so the refusal can only come from the state of the controller.
        const auto result = rig.perform({{8, "ATTR_NAME_CACHE_RATIO_READ_PERCENT", "50"}}, sensedStatus());
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILED", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(c.reason, result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"));
        // Not even the 0xC1 read is sent: the refusal is decided from the attributes alone.
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
}

// A read share that is not a whole percentage, or a ratio that cannot be
// read, would give sizes outside the cache: refused before anything is
// sent.
TEST(ArrayAccelerator, ARatioThatIsNotAWholePercentageIsRefusedWithNothingSent)
{
    struct Case {
        const char* argument;
        const char* value;
    };
    const char* const Percent = "ATTR_NAME_CACHE_RATIO_READ_PERCENT";
    const char* const Ratio = "ATTR_NAME_CACHE_RATIO";
    // The percentages fail for being outside 0 to 100, not a number, or not whole. The ratios fail
    // for a missing or foreign prefix, missing numbers, or parts out of range. -5_105 adds up to
    // 100 and is still refused, so checking the sum alone would not do.
    const std::vector<Case> cases = {
        {Percent, "-1"},
        {Percent, "101"},
        {Percent, "150"},
        {Percent, "half"},
        {Percent, "nan"},
        {Percent, "33.5"},
        {Percent, ""},
        {Ratio, "ATTR_VALUE_CACHE_RATIO"},
        {Ratio, "25_75"},
        {Ratio, "ATTR_VALUE_CACHE_RATIO_"},
        {Ratio, "ATTR_VALUE_CACHE_RATIO_x_y"},
        {Ratio, "ATTR_VALUE_CACHE_RATIO_25_175"},
        {Ratio, "ATTR_VALUE_CACHE_RATIO_-5_105"},
        {Ratio, "ATTR_VALUE_OTHER_RATIO_25_75"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.argument) + " " + c.value);
        AcceleratorRig rig;
        rig.says(GoodBattery);
        const auto result = rig.perform({{8, c.argument, c.value}}, sensedStatus());
        EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID", result.getValueFor("ATTR_NAME_STATUS"));
        // The result names the argument at fault, so a caller that sent several can tell which one
        // to correct.
        EXPECT_EQ(c.argument, result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
}

TEST(ArrayAccelerator, FilterReasons)
{
    struct Case {
        const char* name;
        Attributes controller;
        // Left empty when the case does not depend on the status; no 0xC1 block is set then.
        std::vector<uint8_t> status;
        std::string reason;
    };
    std::vector<uint8_t> capacitor = sensedStatus();
    // Bytes 36 and 37 decide whether a disabled cache is still offered: 26 lets the operation
    // through, 3 does not. Byte 37 would otherwise keep 52 from the fill pattern, so both are set.
    capacitor[36] = 26;
    capacitor[37] = 0;
    std::vector<uint8_t> disabled = sensedStatus();
    disabled[36] = 3;
    disabled[37] = 0;
    const Attributes board = {{"ATTR_NAME_CACHE_BOARD_PRESENT", "ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE"},
                              {"ATTR_NAME_LOGICAL_DRIVE_COUNT", "3"}};
    // Takes the base by value, so each case extends its own copy and the shared board list stays
    // as it is.
    const auto plus = [](Attributes base, const Attributes& more) {
        base.insert(base.end(), more.begin(), more.end());
        return base;
    };
    const std::vector<Case> cases = {
        {"available", board, {}, ""},
        {"no board", {{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "3"}}, {}, "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_BOARD_NOT_PRESENT"},
        {"battery removed", plus(board, {{"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_BATTERY_WAS_HOT_REMOVED"},
                                         {"ATTR_NAME_CACHE_DISABLED", "ATTR_VALUE_CACHE_DISABLED_TRUE"}}),
         {}, "ATTR_VALUE_UNAVAILABLE_REASON_BATTERY_WAS_HOT_REMOVED"},
        {"disabled for its capacitor", plus(board, {{"ATTR_NAME_CACHE_DISABLED", "ATTR_VALUE_CACHE_DISABLED_TRUE"}}),
         capacitor, ""},
        {"disabled", plus(board, {{"ATTR_NAME_CACHE_DISABLED", "ATTR_VALUE_CACHE_DISABLED_TRUE"}}), disabled,
         "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_DISABLED"},
        {"no cache operations", plus(board, {{"ATTR_NAME_CACHE_OPERATIONS_SUPPORTED", "ATTR_VALUE_CACHE_OPERATIONS_SUPPORTED_FALSE"}}),
         {}, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcceleratorRig rig;
        rig.says(c.controller);
        if (!c.status.empty())
            rig.bmic->setBlock(0xC1, c.status);
        const auto filter = Operations::WriteManageArrayAccelerator().pFilter();
        EXPECT_EQ(c.reason, ConfigTest::reasonOf(filter->applyImpl(rig.controller->getDevicePtr())));
        // Performed there anyway, no cache status is written.
        if (c.reason.empty())
            continue;
        // The filter has already run on this controller. Its requests are dropped so that the next
        // check sees only those of the performed operation.
        rig.bmic->clearRequests();
        ConfigTest::expectRefusedWithNothingWritten(
            rig, ConfigTest::performOn<Operations::WriteManageArrayAccelerator>(*rig.controller), c.reason);
    }
}

TEST(ArrayAccelerator, TheCapabilityAndTheDefaultsItHandsOn)
{
    AcceleratorRig rig;
    rig.says({{"ATTR_NAME_HAS_SPLITCACHE", "ATTR_VALUE_HAS_SPLITCACHE_FALSE"},
              {"ATTR_NAME_CACHE_BOARD_PRESENT", "ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE"},
              {"ATTR_NAME_BATTERY_PACK_COUNT", "1"},
              {"ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_OK"},
              {"ATTR_NAME_CACHE_SIZE_TOTAL", "1024"},
              {"ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC", "256"},
              {"ATTR_NAME_CACHE_RATIO", "ATTR_VALUE_CACHE_RATIO_25_75"},
              {"ATTR_NAME_DEFAULT_CACHE_RATIO", "ATTR_VALUE_CACHE_RATIO_50_50"},
              {"ATTR_NAME_WAIT_FOR_CACHE_ROOM", "ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE"}});
    rig.set(*rig.data->getDevicePtr(), {});
    // Drive 1 off, drive 2 bypassing the cache: not offered.
    auto it = rig.data->beginChild();
    // The iterator starts at drive 0, so the first step reaches drive 1 and the second drive 2.
    ++it;
    (*it)->Receive(Core::Attribute("ATTR_NAME_ARRAY_ACCELERATOR", std::string("ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED")));
    ++it;
    (*it)->Receive(Core::Attribute("ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR",
                                   std::string("ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS")));
    rig.bmic->setBlock(0xC1, sensedStatus());
    Operations::WriteManageArrayAccelerator write;
    const auto root = write.getCapabilityPtr(rig.controller->getDevicePtr());
    // The read share ends at 75: 256 of the 1024 cache size is the part outside BBBWC, and the
    // other 768 are 75 percent. The present 25 comes from 25_75 and the default 50 from 50_50.
    // LD-1 is offered without a mark because it is off, and LD-2 is missing.
    EXPECT_EQ((std::vector<std::string>{
                  "ATTR_NAME_CACHE_RATIO_READ_PERCENT [0..75]: 25(c) 50(d)",
                  "ATTR_NAME_UNIQUE_ID: LD-0(d)(c) LD-1",
                  "ATTR_NAME_WAIT_FOR_CACHE_ROOM: ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE(c) ATTR_VALUE_WAIT_FOR_CACHE_ROOM_FALSE(d)"}),
              ConfigTest::capabilityLines(*root));

    // The defaults are stored in the operation itself, so the same object has to make the visit
    // that follows.
    EXPECT_EQ(Core::DeviceOperation::DEFAULT_ARGUMENTS_COMPLETE, write.setDefaultArguments(rig.controller->getDevicePtr()));
    ASSERT_TRUE(write.visit(*rig.controller));
    const auto out = rig.sent(0xC0).at(0).dataOut;
    // Half and half, drive 0 on, drive 1 off, no waiting.
    ASSERT_EQ(512u, out.size());
    EXPECT_EQ(500, le16(out, 4));
    EXPECT_EQ(500, le16(out, 6));
    EXPECT_EQ(0u, out[15] & 0x04);
    // Only bit 0 is clear, 0xFFFFFFFE: drive 2, which the capability did not offer, is written as
    // disabled along with drive 1.
    EXPECT_EQ(~uint32_t(0x01), le32(out, 0));
}

// A present or default ratio that cannot be read offers no read share;
// the other classes stay.
TEST(ArrayAccelerator, AControllerRatioThatCannotBeReadOffersNoReadShare)
{
    for (const char* ratio : {"", "ATTR_VALUE_CACHE_RATIO", "ATTR_VALUE_CACHE_RATIO_x_y"}) {
        SCOPED_TRACE(ratio);
        AcceleratorRig rig;
        rig.says({{"ATTR_NAME_HAS_SPLITCACHE", "ATTR_VALUE_HAS_SPLITCACHE_FALSE"},
                  {"ATTR_NAME_CACHE_BOARD_PRESENT", "ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE"},
                  {"ATTR_NAME_BATTERY_PACK_COUNT", "1"},
                  {"ATTR_NAME_CACHE_SIZE_TOTAL", "1024"},
                  {"ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC", "256"},
                  {"ATTR_NAME_CACHE_RATIO", ratio},
                  {"ATTR_NAME_DEFAULT_CACHE_RATIO", "ATTR_VALUE_CACHE_RATIO_50_50"}});
        Operations::WriteManageArrayAccelerator write;
        // The comparison covers the whole capability, so the missing read share is checked too. No
        // waiting class appears because this controller does not report that attribute.
        EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_UNIQUE_ID: LD-0(d)(c) LD-1(d)(c) LD-2(d)(c)"}),
                  ConfigTest::capabilityLines(*write.getCapabilityPtr(rig.controller->getDevicePtr())));
    }
}

} // namespace
