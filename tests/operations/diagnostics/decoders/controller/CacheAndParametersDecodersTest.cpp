// The cache configuration status and controller parameters sections on the
// simulated controller with logical drives in the tree: reply bytes to
// entries, the extended cache-disabled map read only inside the reply,
// and the option ROM password shown only as a mask.
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/layouts/StructureProxy.h"
#include "tests/operations/diagnostics/BmicDiagnosticRig.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace DiagnosticTest;
using Operations::ReadDeviceDiagnosticInfo;
using MetaValue = std::pair<std::string, std::string>;

// The command bytes under which the simulated controller files its replies. A block stored under
// the wrong one would not reach the decoder being tested.
constexpr uint8_t CacheStatus = 0xC1;
constexpr uint8_t IdentifyController = 0x11;
constexpr uint8_t Parameters = 0x64;
// What text is expected to give for an attribute the node does not have, so a comparison with None
// checks that an entry carries no status mark.
constexpr const char* None = "<absent>";
constexpr const char* Info = "ATTR_VALUE_STATUS_INFORMATIONAL";
constexpr const char* Warning = "ATTR_VALUE_STATUS_WARNING";
constexpr const char* Critical = "ATTR_VALUE_STATUS_CRITICAL";

// One entry: its number, meta-value text and status mark.
using Entry = std::tuple<std::string, std::string, std::string>;
using Entries = std::vector<Entry>;

// Flattens a member's children into comparable tuples, checking on the way that each entry's
// meta-value goes by the given attribute name.
Entries entriesOf(const CompositePtr& member, const char* attribute)
{
    Entries entries;
    // A missing member gives one marker entry instead of an empty list. A member that is there but
    // has no entries gives an empty list, so a case that expects {} still fails if the member is
    // gone.
    if (!member)
        return {Entry("<no member>", "", "")};
    for (const CompositePtr& entry : children(member)) {
        const MetaValue meta = metaValueOf(entry);
        EXPECT_EQ(attribute, meta.first);
        entries.emplace_back(text(entry, "ATTR_NAME_VALUE"), meta.second, text(entry, "ATTR_NAME_STATUS"));
    }
    return entries;
}

// The accelerator entries of a map member, with their associations checked.
std::vector<std::pair<std::string, std::string>> acceleratorsOf(const CompositePtr& member)
{
    std::vector<std::pair<std::string, std::string>> found;
    for (const Entry& entry : entriesOf(member, "ATTR_NAME_ARRAY_ACCELERATOR")) {
        // Accelerator entries never carry a status. The marker entry for a missing member has an
        // empty status, not None, so this check fails for it as well.
        EXPECT_EQ(None, std::get<2>(entry));
        // The two known texts are shortened to keep the case tables readable. Any other text
        // passes through whole and shows up in the failure message.
        found.emplace_back(std::get<0>(entry), std::get<1>(entry) == "ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED"
                                                   ? "disabled"
                                                   : std::get<1>(entry) == "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED"
                                                         ? "enabled"
                                                         : std::get<1>(entry));
    }
    // Walks the entries a second time for their associations, which entriesOf does not return. The
    // null check is needed because a missing member has no children to ask for.
    for (const CompositePtr& entry : member ? children(member) : std::vector<CompositePtr>()) {
        // The association is a nested attribute map. It must name a logical drive with the same
        // number as the entry, so that the entry points to the drive whose state it shows.
        const AttributeMap association = mapOf(entry).find("ATTR_NAME_ASSOCIATION")->second.get<AttributeMap>();
        EXPECT_EQ("ATTR_VALUE_TYPE_LOGICAL_DRIVE", association.find("ATTR_NAME_TYPE")->second.text());
        EXPECT_EQ(text(entry, "ATTR_NAME_VALUE"), association.find("ATTR_NAME_DRIVE_NUMBER")->second.text());
    }
    return found;
}

// The decoded section of `reply` on a controller of `logicalUnits`
// holding the logical drives `drives`.
CompositePtr cacheStatus(const Reply& reply, std::initializer_list<unsigned short> drives,
                         unsigned short logicalUnits = 32)
{
    // The rig is local and gone on return, while the section lives on through its shared pointer.
    // The drives and the reply must both be in place before the decoder runs, as it reads the
    // reply and lists just the drives that exist.
    BmicDiagnosticRig rig(128, logicalUnits);
    rig.logicalDrives(drives);
    rig.bmic->setBlock(CacheStatus, reply.bytes);
    const CompositePtr parent = structureNode("controller");
    ReadDeviceDiagnosticInfo::GetSenseControllerCacheConfigStatus(*rig.controller, parent);
    EXPECT_EQ(1u, children(parent).size());
    return children(parent).empty() ? structureNode("missing") : children(parent)[0];
}

using Accelerators = std::vector<std::pair<std::string, std::string>>;

TEST(CacheConfigStatusDecoder, EachExistingLogicalDriveGetsItsAcceleratorStateFromTheMaps)
{
    // Bit n of a map stands for logical drive n, and a set bit means disabled. 0x09 has bits 0 and
    // 3 set, so both drives are disabled; with 0x01, drive 3 is enabled. The base map covers
    // drives 0 to 31. In the extended map, 0x80 in byte 4 is bit 4 * 8 + 7 = 39, and 0x08 there is
    // bit 35.
    const struct {
        const char* name;
        std::initializer_list<unsigned short> drives;
        // The unit count, not the drives present, decides whether there is an extended map: 32
        // units give none even with drive 40 in the tree, and 64 units give one even with no
        // drives. Its size is in bits rounded up to whole bytes, so 33 units take 5 bytes and
        // report "40".
        unsigned short logicalUnits;
        uint32_t map;
        std::vector<uint8_t> extended; // placed at byte 300
        // Drives below 32 appear in both lists, each time with the state from that map's own
        // bytes. On 33 units drive 2 is disabled in the base map and enabled in the extended one,
        // so reading one map for both would fail.
        Accelerators base, inExtended;
        const char* extendedSize; // null: no extended member
    } cases[] = {
        {"both disabled", {0, 3}, 32, 0x09, {}, {{"0", "disabled"}, {"3", "disabled"}}, {}, nullptr},
        {"one enabled", {0, 3}, 32, 0x01, {}, {{"0", "disabled"}, {"3", "enabled"}}, {}, nullptr},
        {"no drives", {}, 32, 0xFFFFFFFF, {}, {}, {}, nullptr},
        {"drive 40 on 32 units", {40}, 32, 0xFFFFFFFF, {}, {}, {}, nullptr},
        {"33 units", {2, 35, 39}, 33, 0x04, {0x00, 0x00, 0x00, 0x00, 0x80}, {{"2", "disabled"}},
         {{"2", "enabled"}, {"35", "enabled"}, {"39", "disabled"}}, "40"},
        {"64 units", {2, 35}, 64, 0x00, {0x04, 0, 0, 0, 0x08, 0, 0, 0}, {{"2", "enabled"}},
         {{"2", "disabled"}, {"35", "disabled"}}, "64"},
        {"64 units without drives", {}, 64, 0x00, {0xFF, 0, 0, 0, 0, 0, 0, 0}, {}, {}, "64"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reply reply(512);
        // The base map is the four bytes at 0, and the two bytes at 9 hold the offset of the
        // extended map. The offset is set for the 32-unit cases too, so the absence of the member
        // there follows from the unit count.
        reply.set(0, 4, c.map).set(9, 2, 300);
        for (std::size_t i = 0; i < c.extended.size(); ++i)
            reply.set(300 + i, 1, c.extended[i]);
        const CompositePtr structure = cacheStatus(reply, c.drives, c.logicalUnits);
        // The base map member is expected whatever the unit count, and even when there are no
        // drives to list.
        EXPECT_EQ(c.base, acceleratorsOf(childNamed(structure, "dwCacheDisabledMap")));
        const CompositePtr extended = childNamed(structure, "bExtendedCacheDisabledMap");
        if (c.extendedSize == nullptr) {
            EXPECT_FALSE(extended);
            continue;
        }
        ASSERT_TRUE(extended);
        // Compares the node itself, not its name: the extended map has to be the last member of
        // the section.
        EXPECT_EQ(extended.get(), children(structure).back().get());
        EXPECT_EQ("BYTE []", text(extended, "ATTR_NAME_TYPE"));
        EXPECT_EQ(c.extendedSize, text(extended, "ATTR_NAME_SIZE"));
        // The offset shown is the one the reply names in its bytes at 9, not a fixed place in the
        // layout.
        EXPECT_EQ("300", text(extended, "ATTR_NAME_OFFSET"));
        EXPECT_EQ(c.inExtended, acceleratorsOf(extended));
    }
}

TEST(CacheConfigStatusDecoder, AnExtendedMapReachingPastTheReplyIsNotRead)
{
    // With 64 units the map takes 8 bytes, and all of them must lie inside the reply. From 504 it
    // ends exactly at 512 and is read; from 505 it would need 513 bytes and is left out. The last
    // case reads 2000 to 2007, which lies beyond 512 bytes but inside the 2048 the reply reports.
    const struct {
        const char* name;
        std::size_t replySize; // the controller's reported total length
        uint16_t offset;
        bool read;
    } cases[] = {
        {"last bytes of the reply", 512, 504, true},
        {"one byte past the end", 512, 505, false},
        {"a hostile offset", 512, 0xFFF0, false},
        {"inside a reply grown to its reported length", 2048, 2000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reply reply(c.replySize);
        // The four bytes at 16 carry the reply's total length. It is set to the block's real size
        // here, so the reported and the stored length agree in each case.
        reply.set(9, 2, c.offset).set(16, 4, c.replySize);
        // The marker bit is written just where the map is expected to be read. The offset 0xFFF0
        // lies far outside the 512-byte block, so there is no byte there to set.
        if (c.read)
            reply.set(c.offset, 1, 0x01);
        const CompositePtr structure = cacheStatus(reply, {0}, 64);
        const CompositePtr extended = childNamed(structure, "bExtendedCacheDisabledMap");
        EXPECT_EQ(c.read, static_cast<bool>(extended));
        if (extended) {
            // Eight bytes for 64 units. The marker in the first one is bit 0, which is why drive
            // 0, the one drive in the tree, comes out disabled.
            EXPECT_EQ("0x01 0x00 0x00 0x00 0x00 0x00 0x00 0x00", text(extended, "ATTR_NAME_VALUE"));
            EXPECT_EQ((Accelerators{{"0", "disabled"}}), acceleratorsOf(extended));
        }
    }
}

TEST(CacheConfigStatusDecoder, SizesAreBlocksOfTheMultiplierTheShiftFactorChooses)
{
    // A shift of 10 multiplies the size fields by 2048, so 256 becomes 524288 and 1024 becomes
    // 2097152. A shift of 0 multiplies by 2, giving 512 and 2048. A shift of 5 gives the same as
    // 0, so the byte chooses between multipliers and is not applied as a general shift.
    const struct {
        uint8_t shift;
        const char* read;
        const char* total;
        const char* available;
    } cases[] = {{10, "524288", "2097152", "1835008"}, {0, "512", "2048", "1792"}, {5, "512", "2048", "1792"}};
    for (const auto& c : cases) {
        // Converted to int because a uint8_t would be printed as a character.
        SCOPED_TRACE(int(c.shift));
        Reply reply(512);
        // Byte 217 is the shift factor; the two-byte fields at 4, 38 and 222 are the read, total
        // and available sizes. The write and non-battery-backed sizes are left at zero and must
        // still be reported, as "0".
        reply.set(217, 1, c.shift).set(4, 2, 256).set(38, 2, 1024).set(222, 2, 896);
        const CompositePtr structure = cacheStatus(reply, {});
        EXPECT_EQ(MetaValue("ATTR_NAME_CACHE_SIZE_READ", c.read), metaValueOf(childNamed(structure, "wReadCacheSize")));
        EXPECT_EQ(MetaValue("ATTR_NAME_CACHE_SIZE_WRITE", "0"), metaValueOf(childNamed(structure, "wWriteCacheSize")));
        EXPECT_EQ(MetaValue("ATTR_NAME_CACHE_SIZE_TOTAL", c.total),
                  metaValueOf(childNamed(structure, "wTotalMemorySize")));
        EXPECT_EQ(MetaValue("ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC", "0"),
                  metaValueOf(childNamed(structure, "wNonBatteryBackedMemorySize")));
        // The available size goes by the same meta name as the total size, so the member's name is
        // what tells them apart. Different inputs, 896 and 1024, keep a mix-up from passing.
        EXPECT_EQ(MetaValue("ATTR_NAME_CACHE_SIZE_TOTAL", c.available),
                  metaValueOf(childNamed(structure, "wTotalAvailableMemorySize")));
    }
}

TEST(CacheConfigStatusDecoder, BoardFlagsDisableCodeAndNvramStatus)
{
    // Each row sets the board flag, cache flags, disable code and NVRAM byte together, because the
    // meaning of the code depends on the flags.
    const struct {
        const char* name;
        uint8_t board;
        // Entries come from the bits the decoder knows, numbered by bit. 0x40000004 has bits 2 and
        // 30 set and gives entries "2" and "30". 0xBFF40000 leaves bits 0 to 2 and bit 30 clear,
        // and gives no entries although many other bits are set.
        uint32_t flags;
        // The code is explained when bit 1 or bit 2 of the flags is set, also when bit 0 is set
        // beside it, as in 0x03. With 0x01 alone, code 17 gets no text. Code 0 counts as a real
        // reason once the cache is disabled, and codes without a text of their own, such as 14 and
        // 33, come out as UNKNOWN.
        uint16_t code;
        // 0x01 and 0x80 each mean an NVRAM failure. 0x41 holds bit 6 as well as bit 0 and is
        // reported as a checksum error, so bit 6 is decided first. Zero gives neither a meta-value
        // nor a status.
        uint8_t nvram;
        MetaValue boardMeta;
        const char* boardStatus;
        Entries flagEntries;
        // The pair of "<absent>" and an empty text is what metaValueOf gives for a member without
        // a meta-value. The member itself is still in the section.
        MetaValue codeMeta;
        const char* codeStatus;
        MetaValue nvramMeta;
        const char* nvramStatus;
    } cases[] = {
        {"untested bits only", 2, 0xBFF40000u, 17, 0x41, {"ATTR_NAME_CACHE_BOARD", "ATTR_VALUE_CACHE_BOARD_DISABLED"},
         Info, {}, {"<absent>", ""}, None,
         {"ATTR_NAME_NVRAM_LOAD_STATUS", "ATTR_VALUE_NVRAM_LOAD_STATUS_CHECKSUM_ERROR"}, Warning},
        {"disabled until the next configuration", 0, 0x03, 19, 0x01,
         {"ATTR_NAME_CACHE_BOARD", "ATTR_VALUE_CACHE_BOARD_ENABLED"}, None,
         {{"0", "ATTR_VALUE_CACHE_FLAG_CONFIGURED_AND_ENABLED_FOR_AT_LEAST_ONE_LOGICAL_DRIVE", None},
          {"1", "ATTR_VALUE_CACHE_FLAG_TEMPORARILY_DISABLED", Warning}},
         {"ATTR_NAME_CACHE_DISABLE_CODE", "ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_DISABLED_UNTIL_NEXT_SET_CONFIG"},
         Warning, {"ATTR_NAME_NVRAM_LOAD_STATUS", "ATTR_VALUE_NVRAM_LOAD_STATUS_NVRAM_FAILURE"}, Critical},
        {"code 0", 0, 0x03, 0, 0x80, {"ATTR_NAME_CACHE_BOARD", "ATTR_VALUE_CACHE_BOARD_ENABLED"}, None,
         {{"0", "ATTR_VALUE_CACHE_FLAG_CONFIGURED_AND_ENABLED_FOR_AT_LEAST_ONE_LOGICAL_DRIVE", None},
          {"1", "ATTR_VALUE_CACHE_FLAG_TEMPORARILY_DISABLED", Warning}},
         {"ATTR_NAME_CACHE_DISABLE_CODE", "ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_CONFIG_SIGNATURE_MISMATCH"},
         Critical, {"ATTR_NAME_NVRAM_LOAD_STATUS", "ATTR_VALUE_NVRAM_LOAD_STATUS_NVRAM_FAILURE"}, Critical},
        {"code 10", 0, 0x02, 10, 0, {"ATTR_NAME_CACHE_BOARD", "ATTR_VALUE_CACHE_BOARD_ENABLED"}, None,
         {{"1", "ATTR_VALUE_CACHE_FLAG_TEMPORARILY_DISABLED", Warning}},
         {"ATTR_NAME_CACHE_DISABLE_CODE", "ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_PENALIZE_RAID_6_WITHOUT_ENABLER"},
         Warning, {"<absent>", ""}, None},
        {"code 14", 0, 0x04, 14, 0, {"ATTR_NAME_CACHE_BOARD", "ATTR_VALUE_CACHE_BOARD_ENABLED"}, None,
         {{"2", "ATTR_VALUE_CACHE_FLAG_PERMANENTLY_DISABLED", Warning}},
         {"ATTR_NAME_CACHE_DISABLE_CODE", "ATTR_VALUE_CACHE_DISABLE_CODE_UNKNOWN"}, Warning, {"<absent>", ""}, None},
        {"code 33", 0, 0x40000004u, 33, 0, {"ATTR_NAME_CACHE_BOARD", "ATTR_VALUE_CACHE_BOARD_ENABLED"}, None,
         {{"2", "ATTR_VALUE_CACHE_FLAG_PERMANENTLY_DISABLED", Warning},
          {"30", "ATTR_VALUE_CACHE_FLAG_DATA_LOSS_CHECK_DISABLE_CODE", Critical}},
         {"ATTR_NAME_CACHE_DISABLE_CODE", "ATTR_VALUE_CACHE_DISABLE_CODE_UNKNOWN"}, Critical, {"<absent>", ""}, None},
        {"enabled cache keeps its code to itself", 0, 0x01, 17, 0,
         {"ATTR_NAME_CACHE_BOARD", "ATTR_VALUE_CACHE_BOARD_ENABLED"}, None,
         {{"0", "ATTR_VALUE_CACHE_FLAG_CONFIGURED_AND_ENABLED_FOR_AT_LEAST_ONE_LOGICAL_DRIVE", None}},
         {"<absent>", ""}, None, {"<absent>", ""}, None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reply reply(512);
        // The values land at byte 8 (board), 32 to 35 (flags), 36 and 37 (code) and 216 (NVRAM),
        // and the rest of the reply is not set.
        reply.set(8, 1, c.board).set(32, 4, c.flags).set(36, 2, c.code).set(216, 1, c.nvram);
        const CompositePtr structure = cacheStatus(reply, {});
        const CompositePtr board = childNamed(structure, "bDisableFlag");
        EXPECT_EQ(c.boardMeta, metaValueOf(board));
        EXPECT_EQ(c.boardStatus, text(board, "ATTR_NAME_STATUS"));
        EXPECT_EQ(c.flagEntries, entriesOf(childNamed(structure, "dwCacheFlags"), "ATTR_NAME_CACHE_FLAG"));
        const CompositePtr code = childNamed(structure, "wCacheDisableCode");
        EXPECT_EQ(c.codeMeta, metaValueOf(code));
        EXPECT_EQ(c.codeStatus, text(code, "ATTR_NAME_STATUS"));
        const CompositePtr nvram = childNamed(structure, "bNVRAMLoadStatus");
        EXPECT_EQ(c.nvramMeta, metaValueOf(nvram));
        EXPECT_EQ(c.nvramStatus, text(nvram, "ATTR_NAME_STATUS"));
    }
}

// --- controller parameters

struct ParametersCase {
    // Cases fill these fields by position, as in {1, 0, false, false, {...}}, so changing their
    // order changes the meaning of each case. This one is byte 0 of the identify reply; 0xFF there
    // sends the decoder to the extended count.
    uint8_t configured = 1;
    // Counts just when the field above is 0xFF. With 0xFF and 300 there are drives; with 0xFF and
    // 0 there are none.
    uint16_t extendedCount = 0;
    bool rapidRebuild = false;
    // Makes the identify command fail while the parameters command still answers, so the section
    // is still expected, decoded as if no logical drives were configured.
    bool identifyFails = false;
    // Offset and value of single bytes to set in the parameters reply; bytes not named stay as
    // Reply creates them.
    std::vector<std::pair<std::size_t, uint8_t>> bytes;
};

// Runs the parameters decoder once on its own rig. The drive count comes from the identify reply
// alone: no logical drive is added to the tree here, unlike in cacheStatus.
CompositePtr parameters(const ParametersCase& c)
{
    BmicDiagnosticRig rig;
    // The decoder takes rapid rebuild support from an attribute of the controller and not from
    // reply bytes, so it has to be received before the decoder is called.
    if (c.rapidRebuild)
        rig.controller->Receive(
            Core::Attribute("ATTR_NAME_RAPID_REBUILD_SUPPORTED", "ATTR_VALUE_RAPID_REBUILD_SUPPORTED_TRUE"));
    rig.bmic->setBlock(IdentifyController, Reply(512).set(0, 1, c.configured).set(154, 2, c.extendedCount).bytes);
    if (c.identifyFails)
        rig.bmic->injectFaultFor(IdentifyController, Sim::checkCondition(5, 0x24, 0));
    Reply reply(512);
    for (const auto& byte : c.bytes)
        reply.set(byte.first, 1, byte.second);
    rig.bmic->setBlock(Parameters, reply.bytes);
    const CompositePtr parent = structureNode("controller");
    // The same controller is passed for both of the decoder's first two arguments.
    ReadDeviceDiagnosticInfo::GetSenseControllerParameters(*rig.controller, *rig.controller, parent);
    EXPECT_EQ(1u, children(parent).size());
    return children(parent).empty() ? structureNode("missing") : children(parent)[0];
}

// Drops the meta-value's name and keeps its text, so the tests using it do not check the name.
std::string metaText(const CompositePtr& structure, const char* member)
{
    return metaValueOf(childNamed(structure, member)).second;
}

TEST(ControllerParametersDecoder, TextsFollowTheConfiguredLogicalDriveCount)
{
    // With no logical drives, the stored bytes 10, 14 and 15 are passed over for fixed answers:
    // sorting enabled and both priorities medium. With drives, byte 10 set to 1 means sorting
    // disabled, and a priority byte of 0 is low and 0x76 high. The rows repeat the same bytes with
    // different counts, so the count alone changes the text.
    const struct {
        const char* name;
        ParametersCase in;
        const char* elevator;
        // Rapid rebuild has its own scale for byte 14: 0x40 is low, 0x48 medium, 0x4C medium high
        // and 0x50 high. Without drives the answer is rapid high, not medium. The expand priority
        // in byte 15 stays on the ordinary scale either way.
        const char* rebuild;
        const char* expand;
    } cases[] = {
        {"no logical drives", {0, 0, false, false, {{10, 1}, {14, 0}, {15, 0}}}, "ATTR_VALUE_ELEVATOR_SORT_ENABLED",
         "ATTR_VALUE_REBUILD_PRIORITY_MEDIUM", "ATTR_VALUE_EXPAND_PRIORITY_MEDIUM"},
        {"one logical drive", {1, 0, false, false, {{10, 1}, {14, 0}, {15, 0x76}}},
         "ATTR_VALUE_ELEVATOR_SORT_DISABLED", "ATTR_VALUE_REBUILD_PRIORITY_LOW", "ATTR_VALUE_EXPAND_PRIORITY_HIGH"},
        {"the extended count", {0xFF, 300, false, false, {{10, 1}, {14, 0x76}, {15, 0}}},
         "ATTR_VALUE_ELEVATOR_SORT_DISABLED", "ATTR_VALUE_REBUILD_PRIORITY_HIGH", "ATTR_VALUE_EXPAND_PRIORITY_LOW"},
        {"an extended count of 0", {0xFF, 0, false, false, {{10, 1}, {14, 0}, {15, 0}}},
         "ATTR_VALUE_ELEVATOR_SORT_ENABLED", "ATTR_VALUE_REBUILD_PRIORITY_MEDIUM", "ATTR_VALUE_EXPAND_PRIORITY_MEDIUM"},
        {"a failed identify counts none", {1, 0, false, true, {{10, 1}, {14, 0}, {15, 0}}},
         "ATTR_VALUE_ELEVATOR_SORT_ENABLED", "ATTR_VALUE_REBUILD_PRIORITY_MEDIUM", "ATTR_VALUE_EXPAND_PRIORITY_MEDIUM"},
        {"rapid rebuild without drives", {0, 0, true, false, {{14, 0}}}, "ATTR_VALUE_ELEVATOR_SORT_ENABLED",
         "ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH", "ATTR_VALUE_EXPAND_PRIORITY_MEDIUM"},
        {"rapid 0x40", {1, 0, true, false, {{14, 0x40}}}, "ATTR_VALUE_ELEVATOR_SORT_ENABLED",
         "ATTR_VALUE_REBUILD_PRIORITY_RAPID_LOW", "ATTR_VALUE_EXPAND_PRIORITY_LOW"},
        {"rapid 0x48", {1, 0, true, false, {{14, 0x48}}}, "ATTR_VALUE_ELEVATOR_SORT_ENABLED",
         "ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM", "ATTR_VALUE_EXPAND_PRIORITY_LOW"},
        {"rapid 0x4C", {1, 0, true, false, {{14, 0x4C}}}, "ATTR_VALUE_ELEVATOR_SORT_ENABLED",
         "ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM_HIGH", "ATTR_VALUE_EXPAND_PRIORITY_LOW"},
        {"rapid 0x50", {1, 0, true, false, {{14, 0x50}}}, "ATTR_VALUE_ELEVATOR_SORT_ENABLED",
         "ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH", "ATTR_VALUE_EXPAND_PRIORITY_LOW"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CompositePtr structure = parameters(c.in);
        EXPECT_EQ(c.elevator, metaText(structure, "bElevatorState"));
        EXPECT_EQ(c.rebuild, metaText(structure, "bRebuildPriority"));
        EXPECT_EQ(c.expand, metaText(structure, "bExpandPriority"));
    }
}

TEST(ControllerParametersDecoder, TransferSettingsAndPathSelection)
{
    // Mode 2 and width 0 are the plain automatic settings and carry no status. Mode 11 and width 2
    // give the same automatic text but are marked informational, so the text alone does not tell a
    // known value from one the table lacks. Path method 5 is shown as UNKNOWN instead of falling
    // back to automatic.
    const struct {
        uint8_t mode, width, path;
        const char* modeText;
        const char* modeStatus;
        const char* widthText;
        const char* widthStatus;
        const char* pathText;
    } cases[] = {
        {2, 0, 0, "ATTR_VALUE_FORCED_TRANSFER_MODE_AUTOMATIC_DETECTION", None,
         "ATTR_VALUE_FORCED_TRANSFER_WIDTH_AUTOMATIC_DETECTION", None, "ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_AUTOMATIC"},
        {11, 2, 5, "ATTR_VALUE_FORCED_TRANSFER_MODE_AUTOMATIC_DETECTION", Info,
         "ATTR_VALUE_FORCED_TRANSFER_WIDTH_AUTOMATIC_DETECTION", Info, "ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_UNKNOWN"},
        {1, 1, 4, "ATTR_VALUE_FORCED_TRANSFER_MODE_ASYNCHRONOUS", Info, "ATTR_VALUE_FORCED_TRANSFER_WIDTH_NARROW", Info,
         "ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_ACTIVE_ACTIVE_LOAD_BALANCED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        // One configured drive, so the section is decoded as on a controller in use. Mode and
        // width are neighbours at 12 and 13, and the path method is at 122.
        const CompositePtr structure = parameters({1, 0, false, false, {{12, c.mode}, {13, c.width}, {122, c.path}}});
        EXPECT_EQ(c.modeText, metaText(structure, "bForcedTransferMode"));
        EXPECT_EQ(c.modeStatus, text(childNamed(structure, "bForcedTransferMode"), "ATTR_NAME_STATUS"));
        EXPECT_EQ(c.widthText, metaText(structure, "bForcedTransferWidth"));
        EXPECT_EQ(c.widthStatus, text(childNamed(structure, "bForcedTransferWidth"), "ATTR_NAME_STATUS"));
        EXPECT_EQ(c.pathText, metaText(structure, "bDevicePathSelectionMethod"));
        // The path method has no status in any of the rows, not even when it is unknown.
        EXPECT_EQ(None, text(childNamed(structure, "bDevicePathSelectionMethod"), "ATTR_NAME_STATUS"));
    }
}

TEST(ControllerParametersDecoder, FlagBytesGiveTheirTablesEntries)
{
    // Bits 0, 2 and 3 give an entry whether set or clear, while bits 1, 4 and 5 speak up just when
    // set, so a zero byte still yields three entries. Bits 2 and 3 are inverted: clear means the
    // skipping is enabled.
    const Entries clearDriveFlags{
        {"0", "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_DRIVE_WRITE_CACHE_DISABLED", None},
        {"2", "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_EXPANSION_ENABLED", None},
        {"3", "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_REBUILD_ENABLED", None}};
    // Here a set bit means enabled, the opposite of bits 2 and 3 in the drive flags. Both bits
    // give an entry in either state.
    const Entries disabledController{
        {"2", "ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_INCONSISTENCY_REPAIR_POLICY_DISABLED", None},
        {"3", "ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_DEGRADED_PERFORMANCE_OPTIMIZATION_DISABLED", None}};
    const struct {
        const char* name;
        // The second row sets all the bits the tables do not use: 0xF3 leaves out bits 2 and 3,
        // 0xFE leaves out bit 0, and 0xC0 is bits 6 and 7. It must give the same entries as all
        // zeros. The third row sets exactly the used ones: 0x0C, 0x01 and bits 0 to 5 as 0x3F.
        uint8_t controllerFlags, slamming, driveFlags;
        Entries controller, slammingEntries, drive;
    } cases[] = {
        {"all clear", 0x00, 0x00, 0x00, disabledController,
         {{"0", "ATTR_VALUE_AUTOMATIC_DRIVE_SLAMMING_DISABLED", None}}, clearDriveFlags},
        {"untested bits", 0xF3, 0xFE, 0xC0, disabledController,
         {{"0", "ATTR_VALUE_AUTOMATIC_DRIVE_SLAMMING_DISABLED", None}}, clearDriveFlags},
        {"all tested bits set", 0x0C, 0x01, 0x3F,
         {{"2", "ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_INCONSISTENCY_REPAIR_POLICY_ENABLED", None},
          {"3", "ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED", None}},
         {{"0", "ATTR_VALUE_AUTOMATIC_DRIVE_SLAMMING_ENABLED", Warning}},
         {{"0", "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_DRIVE_WRITE_CACHE_ENABLED", Warning},
          {"1", "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_ORVIX_POST_PROMPT_DISABLED", None},
          {"2", "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_EXPANSION_DISABLED", None},
          {"3", "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_REBUILD_DISABLED", None},
          {"4", "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIPPING_READ_BUT_NEVER_WRITTEN_REGIONS", None},
          {"5", "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_DISABLE_FIRMWARE_ENABLEMENT_OF_DRIVE_WRITE_CACHE", None}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CompositePtr structure =
            parameters({1, 0, false, false, {{5, c.controllerFlags}, {121, c.slamming}, {125, c.driveFlags}}});
        EXPECT_EQ(c.controller, entriesOf(childNamed(structure, "bControllerConfigurationFlags"),
                                          "ATTR_NAME_CONTROLLER_CONFIGURATION_FLAG"));
        // Slamming has one tested bit with an entry in both states, and a warning just when it is
        // enabled.
        EXPECT_EQ(c.slammingEntries,
                  entriesOf(childNamed(structure, "bAutomaticDriveSlamming"), "ATTR_NAME_AUTOMATIC_DRIVE_SLAMMING"));
        EXPECT_EQ(c.drive,
                  entriesOf(childNamed(structure, "bDriveConfigurationFlags"), "ATTR_NAME_DRIVE_CONFIGURATION_FLAG"));
    }
}

TEST(ControllerParametersDecoder, TheOptionRomPasswordIsShownOnlyAsAMask)
{
    // Puts readable letters at bytes 136 to 139, so that a decoder copying the field would show
    // them.
    const CompositePtr structure = parameters({1, 0, false, false, {{136, 'P'}, {137, 'A'}, {138, 'S'}, {139, 'S'}}});
    const CompositePtr password = childNamed(structure, "sORVIXPassword");
    // The member has to be present: leaving the password out altogether does not satisfy this test
    // either.
    ASSERT_TRUE(password);
    // An exact match with the mask constant, so neither the letters nor a partly masked value can
    // pass.
    EXPECT_EQ(StructureProxy::SecretMask, text(password, "ATTR_NAME_VALUE"));
}

} // namespace
