// Joining the two halves of a split mirror on the simulated controller: the
// filter's reasons, the capability's partners, the join records of RAID 0
// halves and of a two-way mirror with a RAID 0 half, the survivors the
// arguments choose, the expose rewrite, the pairing by 64-bit data offsets,
// and the refusals that send nothing.
#include "operations/config/arrays/mirrors/WriteJoinArray.h"
#include "tests/operations/config/arrays/mirrors/SplitRig.h"
#include "simulator/bmic/Underrun.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace SplitTest;

// Arrays and logical drives are both named by this one attribute, so an argument list may hold it
// several times: {Id, "LD-0"} beside {Id, "AR-1"} names a survivor and a partner array.
constexpr const char* Id = "ATTR_NAME_UNIQUE_ID";
constexpr const char* Expose = "ATTR_NAME_EXPOSE_JOIN_VOLUME";
constexpr const char* Data = "ATTR_VALUE_ARRAY_TYPE_DATA";

// Holds the two arrays under test and switches the global offline mask on for its lifetime. The
// destructor sets the mask to false rather than to its earlier value, so two rigs must not
// overlap: the end of one would switch the mask off for the other. Set-up goes in the order half,
// member, senses, since a member needs its array.
struct JoinRig : SplitRig {
    JoinRig() { Mask::m_EnableOfflineSupport = true; }
    ~JoinRig() { Mask::m_EnableOfflineSupport = false; }

    // Array `number` over the data drives `data`, named "AR-<number>".
    Common::shared_ptr<Schema::Array> half(unsigned short number, std::initializer_list<unsigned> data,
                                           std::initializer_list<unsigned> logical)
    {
        // The last argument gives the array its type, here a data array; the identifier is added
        // afterwards because the tests name arrays by it in their arguments.
        auto made = mirrored(number, data, logical, Data);
        set(*made, {{Id, "AR-" + std::to_string(number)}});
        return made;
    }
    // Logical drive `number`, named "LD-<number>", signed `signature` with
    // its other half signed `other`.
    Common::shared_ptr<Schema::LogicalDrive> member(const Common::shared_ptr<Schema::Array>& array, unsigned short number,
                                                    const char* raid, const std::string& signature,
                                                    const std::string& other, const Attributes& more = {})
    {
        // Two logical drives are halves of one mirror when their signatures cross: 11 with other
        // 22 on one side, 22 with other 11 on the other. The attributes in `more` are set last, so
        // they can add to these or replace them.
        auto made = ld(array, number, raid,
                       {{Id, "LD-" + std::to_string(number)},
                        {"ATTR_NAME_SIGNATURE", signature},
                        {"ATTR_NAME_SIGNATURE_OTHER", other}});
        set(*made, more);
        // Kept by number so that a test can change one logical drive after the arrays are built. A
        // second call with the same number replaces the entry.
        lds[number] = made;
        return made;
    }
    // What the controller senses for logical drive `number`: data drives
    // `map` with fault tolerance `mode`, hidden or not.
    static std::vector<uint8_t> record(uint8_t mode, uint16_t map, bool hidden = false)
    {
        // Starts from the rig's sensed block, so bytes not set below keep the values that block
        // has for `mode`.
        std::vector<uint8_t> block = sensedBlock(mode);
        // The drive map is little-endian, one bit for each drive: 0x00F0 puts 0xF0 in byte 98 and
        // 0 in byte 99, which means drives 4 to 7.
        block[98] = static_cast<uint8_t>(map);
        block[99] = static_cast<uint8_t>(map >> 8);
        unsigned drives = 0;
        // Clearing the lowest set bit in each round makes the loop run once per drive in the map:
        // 0xF0, 0xE0, 0xC0, 0x80, then 0 gives four. An empty map gives zero.
        for (uint16_t bits = map; bits != 0; bits &= static_cast<uint16_t>(bits - 1))
            ++drives;
        block[10] = static_cast<uint8_t>(drives);
        // Half the drives for mode 2, so map 0x03 gives 1 here; the other modes leave 0.
        block[14] = static_cast<uint8_t>(mode == 2 ? drives / 2 : 0);
        // Bit 0x02 of byte 73 marks a hidden volume. It is set or cleared alone so that the other
        // bits of the byte stay as sensed.
        block[73] = static_cast<uint8_t>(hidden ? block[73] | 0x02 : block[73] & ~0x02);
        return block;
    }
    void senses(unsigned short number, const std::vector<uint8_t>& block)
    {
        // The block must be in place before the sense command below, which reads it back. That
        // command also lands in the request log, so a test that compares requests clears the log
        // after its last call of this method.
        bmic->setBlock(0x50, 0, number, block);
        // As discovery reads it, so that the controller knows the drive.
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(number);
        EXPECT_TRUE(sense(*controller));
    }
    // Two RAID 0 halves of four drives each: array 0 (logical drive 0,
    // drives 0 to 3) and array 1 (logical drive 1, drives 4 to 7).
    void raid0Halves(bool hidden = false)
    {
        // The visited array is the one the join is performed on, and the other array is named in
        // the arguments.
        visited = half(0, {0, 1, 2, 3}, {0});
        member(visited, 0, "ATTR_VALUE_RAID_0", "11", "22");
        other = half(1, {4, 5, 6, 7}, {1});
        member(other, 1, "ATTR_VALUE_RAID_0", "22", "11");
        // Map 0x0F is drives 0 to 3 and 0xF0 is drives 4 to 7. The maps must not overlap, because
        // the join record is expected to hold both together as 0xFF. `hidden` applies to logical
        // drive 1 alone, the survivor when no argument names one.
        senses(0, record(0, 0x0F));
        senses(1, record(0, 0xF0, hidden));
        // Drops the two sense commands of the set-up; the tests compare the whole list of opcodes
        // and would otherwise find them at its head.
        bmic->clearRequests();
    }
    // Three pairs, logical drives 0, 2 and 4 of array 0 with 1, 3 and 5 of
    // array 1, at data offsets 0, 1000 and 2000; array 1 holds only the
    // first `theirs`.
    void threePairs(const char* secondSignature = "32", unsigned short theirs = 3)
    {
        // The three logical drives of an array share one physical drive, drive 0 here and drive 1
        // in the other array, and differ by data offset.
        visited = half(0, {0}, {0, 2, 4});
        other = theirs == 3 ? half(1, {1}, {1, 3, 5}) : half(1, {1}, {1, 3});
        // What the other array's drives are signed with. The visited drives expect 12, 32 and 52,
        // so the default matches in all three pairs, while a `secondSignature` of "99" breaks the
        // pair at offset 1000 and leaves the first and third intact.
        const char* signatures[] = {"12", secondSignature, "52"};
        for (unsigned short pair = 0; pair < 3; ++pair) {
            const std::string offset = std::to_string(1000 * pair);
            const std::string mine = std::to_string(10 * (2 * pair + 1)); // 10, 30, 50
            // The expected signature of the other half is the drive's own plus 2: pair 1 is
            // logical drive 2, signed 30 and expecting 32.
            member(visited, 2 * pair, "ATTR_VALUE_RAID_0", mine, std::to_string(10 * (2 * pair + 1) + 2),
                   {{"ATTR_NAME_DATA_OFFSET", offset}});
            senses(2 * pair, record(0, 0x01));
            // With `theirs` at 2, pair 2 gets its visited half, logical drive 4, and no logical
            // drive 5, so the arrays differ in length.
            if (pair >= theirs)
                continue;
            // Signed from the table and pointing back at the visited drive's signature, so a
            // changed table entry spoils the match in one direction only.
            member(other, 2 * pair + 1, "ATTR_VALUE_RAID_0", signatures[pair], mine,
                   {{"ATTR_NAME_DATA_OFFSET", offset}});
            senses(2 * pair + 1, record(0, 0x02));
        }
        // Needed for the same reason as in raid0Halves: up to six sense commands were sent while
        // building the pairs.
        bmic->clearRequests();
    }
    Core::OperationReturn join(const Attributes& arguments)
    {
        // Through the device, as a framework client performs it.
        return ConfigTest::performOn<Operations::WriteJoinArray>(*visited, arguments);
    }
    // Applies the filter to the visited array without performing the join. An empty string means
    // that the array is accepted.
    std::string reason()
    {
        Operations::WriteJoinArray write;
        return ConfigTest::reasonOf(write.pFilterImpl()->applyImpl(visited->getDevicePtr()));
    }
    // Both attributes are set, support and enablement. Cases that leave this out expect a RAID 1
    // half to be refused.
    void nway()
    {
        says({{"ATTR_NAME_NWAY_MIRRORING_SUPPORTED", "ATTR_VALUE_NWAY_MIRRORING_SUPPORTED_TRUE"},
              {"ATTR_NAME_NWAY_MIRRORING_ENABLED", "ATTR_VALUE_NWAY_MIRRORING_ENABLED_TRUE"}});
    }

    Common::shared_ptr<Schema::Array> visited;
    Common::shared_ptr<Schema::Array> other;
    std::map<unsigned short, Common::shared_ptr<Schema::LogicalDrive>> lds;
};

// The join record of `sensed`: the drives of both halves in `map`, the
// fault tolerance `mode`, joining with logical drive `ended`.
std::vector<uint8_t> joined(std::vector<uint8_t> sensed, uint16_t map, uint8_t drives, uint8_t mode, uint16_t ended)
{
    // The survivor's record is taken by value and changed only in the fields below, so the rest of
    // the expected record must equal what was sensed. Byte 14 is among the bytes left alone: it
    // stays 0 for a RAID 0 survivor, and a test that expects another value sets it itself.
    sensed[98] = static_cast<uint8_t>(map);
    sensed[99] = static_cast<uint8_t>(map >> 8);
    // Drive count and fault tolerance are 16-bit little-endian fields at 10 and 12, so their high
    // bytes are written as zero too.
    sensed[10] = drives;
    sensed[11] = 0;
    sensed[12] = mode;
    sensed[13] = 0;
    sensed[56] = 0x02;
    Sim::putLe32(sensed.data(), 58, 0);
    // Names the logical drive that disappears into the survivor. The survivor itself is not in
    // this field; it is the drive index the command is sent to.
    Sim::putLe16(sensed.data(), 232, ended);
    return sensed;
}

// Checks a refusal in three ways: its status, an empty request log and no published array number.
// The log check means something only if the set-up cleared the log and sent nothing afterwards;
// calls of half, member and set alone leave it empty in these tests.
void expectNothingSent(const JoinRig& rig, const Core::OperationReturn& result, const char* status,
                       const std::string& name)
{
    EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), status) << name;
    EXPECT_TRUE(rig.bmic->requests().empty()) << name;
    EXPECT_FALSE(result.hasAttribute("ATTR_NAME_ARRAY_NUMBER")) << name;
}

// Each case starts from one matching pair of RAID 0 halves and changes one aspect of it, so the
// reason returned belongs to that change. An empty reason means that the change is tolerated.
TEST(JoinArrayFilter, RefusesInOrder)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas cannot capture; what they need they reach
        // through the rig they are given.
        void (*spoil)(JoinRig&);
        const char* reason;
    } cases[] = {
        {"fits", [](JoinRig&) {}, ""},
        {"offline mask off", [](JoinRig&) { Mask::m_EnableOfflineSupport = false; },
         "ATTR_VALUE_UNAVAILABLE_REASON_ONLINE_SPLIT_MIRROR_NOT_SUPPORTED"},
        {"no split mirrors",
         [](JoinRig& rig) { rig.controller->Clear("ATTR_NAME_SPLIT_MIRROR_SUPPORTED"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_JOIN_SPLIT_NOT_SUPPORTED"},
        {"array failed",
         [](JoinRig& rig) { rig.set(*rig.visited, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK"},
        {"array initializing",
         [](JoinRig& rig) {
             rig.set(*rig.visited, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE"},
        {"spare too small passes",
         [](JoinRig& rig) {
             // The status is not a good one, yet it does not stand in the way of a join, unlike
             // the failed and initializing statuses above.
             rig.set(*rig.visited, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL"}});
         },
         ""},
        {"logical drive failed",
         [](JoinRig& rig) {
             // The array's own status is left as it was, so this reason comes from looking at the
             // logical drives one by one.
             rig.set(*rig.lds[0], {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK"},
        {"RAID 5", [](JoinRig& rig) { rig.member(rig.visited, 4, "ATTR_VALUE_RAID_5", "41", "42"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_0"},
        {"RAID 1 without n-way mirroring",
         [](JoinRig& rig) { rig.member(rig.visited, 4, "ATTR_VALUE_RAID_1", "41", "42"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_0"},
        {"RAID 1 with n-way mirroring and its RAID 0 half",
         [](JoinRig& rig) {
             rig.nway();
             // Signatures 41 and 42 cross with those of logical drive 5, and both drives sit at
             // offset 5000.
             rig.member(rig.visited, 4, "ATTR_VALUE_RAID_1", "41", "42",
                        {{"ATTR_NAME_TOTAL_BLOCKS", "2000"}, {"ATTR_NAME_DATA_OFFSET", "5000"}});
             // The partner array gets a second logical drive as well, so both arrays hold two; a
             // partner with an unequal number is not a match, as a later case shows.
             rig.member(rig.other, 5, "ATTR_VALUE_RAID_0", "42", "41", {{"ATTR_NAME_DATA_OFFSET", "5000"}});
         },
         ""},
        {"partner re-signed", [](JoinRig& rig) { rig.set(*rig.lds[1], {{"ATTR_NAME_SIGNATURE", "99"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_MATCHING_ARRAY_NOT_FOUND"},
        {"partner's drive failed",
         [](JoinRig& rig) {
             // A failed drive on the partner's side makes that array no match, whereas a failed
             // drive of the visited array has a reason of its own.
             rig.set(*rig.lds[1], {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_MATCHING_ARRAY_NOT_FOUND"},
        {"partner of another interface",
         [](JoinRig& rig) { rig.set(*rig.other, {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_MATCHING_ARRAY_NOT_FOUND"},
        {"partner with one more logical drive",
         [](JoinRig& rig) { rig.member(rig.other, 3, "ATTR_VALUE_RAID_0", "31", "32"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_MATCHING_ARRAY_NOT_FOUND"},
        {"volatile keys on one half only, encrypting",
         [](JoinRig& rig) {
             rig.says({{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"}});
             // Both halves get the same encryption state with nothing waiting or running, which
             // leaves the volatile keys set below as the one difference between them.
             for (unsigned short n : {0, 1})
                 rig.set(*rig.lds[n],
                         {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON"},
                          {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT", "0"},
                          {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT", "0"},
                          {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING", "0"},
                          {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_WAITING", "0"},
                          {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING", "0"}});
             rig.set(*rig.lds[0],
                     {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE",
                       "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_MATCHING_ARRAY_NOT_FOUND"},
    };
    for (const Case& c : cases) {
        // A fresh rig for each case also switches the offline mask on again after the case that
        // cleared it.
        JoinRig rig;
        rig.visited = rig.half(0, {0}, {0});
        rig.member(rig.visited, 0, "ATTR_VALUE_RAID_0", "11", "22");
        rig.other = rig.half(1, {1}, {1});
        rig.member(rig.other, 1, "ATTR_VALUE_RAID_0", "22", "11");
        // Runs once both arrays are complete, because the cases change logical drives 0 and 1 and
        // the other array through the rig.
        c.spoil(rig);
        EXPECT_EQ(rig.reason(), c.reason) << c.name;
    }

    // An array without logical drives has nothing to join.
    JoinRig rig;
    rig.visited = rig.half(0, {0}, {});
    EXPECT_EQ(rig.reason(), "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_NOT_SAVED");
}

TEST(JoinArrayCapability, OffersEveryMatchingArrayWithItsPairs)
{
    JoinRig rig;
    rig.visited = rig.half(0, {0}, {0});
    rig.member(rig.visited, 0, "ATTR_VALUE_RAID_0", "11", "22");
    // Four arrays whose logical drives are the other half of logical drive
    // 0: two match, one is numbered as the visited array, one is on another
    // bus.
    std::vector<Common::shared_ptr<Schema::Array>> candidates;
    // Array n holds physical drive n and logical drive n, all signed 22 against 11, so signatures
    // alone would accept all four.
    for (unsigned short n : {1, 2, 3, 4}) {
        candidates.push_back(rig.half(n, {n}, {n}));
        rig.member(candidates.back(), n, "ATTR_VALUE_RAID_0", "22", "11");
    }
    // Candidate 2 is AR-3 and candidate 3 is AR-4. Their identifiers stay unchanged, so either
    // would show up by name in the list below if it were wrongly offered.
    rig.set(*candidates[2], {{"ATTR_NAME_ARRAY_NUMBER", "0"}});
    rig.set(*candidates[3], {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA"}});

    Operations::WriteJoinArray write;
    const auto capability = write.getCapabilityPtr(rig.visited->getDevicePtr());
    // Asserted rather than expected, because the lines below dereference both children. The arrays
    // come first and the expose choice second.
    ASSERT_EQ(std::distance(capability->beginChild(), capability->endChild()), 2);
    const auto arrays = *capability->beginChild();
    // With false the helper lists all the instances; with true it gives just the first one in each
    // of these checks.
    EXPECT_EQ(instancesOf(arrays, false), (std::vector<std::string>{"AR-1", "AR-2"}));
    EXPECT_EQ(instancesOf(arrays, true), (std::vector<std::string>{"AR-1"}));
    // Each offered array names its pairs, the visited array's drive first.
    const auto first = *arrays->beginChild();
    // One pair, since each array holds a single logical drive.
    ASSERT_EQ(std::distance(first->beginChild(), first->endChild()), 1);
    EXPECT_EQ(instancesOf(*first->beginChild(), false), (std::vector<std::string>{"LD-0", "LD-1"}));
    EXPECT_EQ(instancesOf(*first->beginChild(), true), (std::vector<std::string>{"LD-0"}));
    const auto expose = *std::next(capability->beginChild());
    EXPECT_EQ(instancesOf(expose, false),
              (std::vector<std::string>{"ATTR_VALUE_EXPOSE_JOIN_VOLUME_TRUE", "ATTR_VALUE_EXPOSE_JOIN_VOLUME_FALSE"}));
    EXPECT_EQ(instancesOf(expose, true), (std::vector<std::string>{"ATTR_VALUE_EXPOSE_JOIN_VOLUME_TRUE"}));

    // Nothing matches: an empty root.
    rig.set(*rig.lds[0], {{"ATTR_NAME_SIGNATURE_OTHER", "77"}});
    // No candidate is signed 77, so there is neither an array to offer nor an expose choice, but
    // the root itself is still returned.
    const auto none = write.getCapabilityPtr(rig.visited->getDevicePtr());
    EXPECT_EQ(none->beginChild(), none->endChild());
}

TEST(JoinArray, JoinsTwoRaid0HalvesIntoTheOtherArraysDrive)
{
    JoinRig rig;
    rig.raid0Halves();
    const Core::OperationReturn result = rig.join({{Id, "AR-1"}});
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
    // The number published is that of the visited array, although the surviving logical drive 1
    // belongs to array 1.
    EXPECT_EQ(result.getValueFor("ATTR_NAME_ARRAY_NUMBER"), "0");
    // The survivor is sensed to get the record to change, the join is sent, and the drive is
    // sensed once more.
    EXPECT_EQ(rig.opcodes(), (std::vector<uint8_t>{0x50, 0x5E, 0x50}));
    const auto join = rig.sent(0x5E).at(0);
    EXPECT_EQ(join.driveIndex, 1);
    // Built from the survivor's record: maps 0x0F and 0xF0 together give 0xFF, 4 + 4 drives give
    // 8, mode 2 is the mirror, and logical drive 0 is the one that ends.
    EXPECT_EQ(join.dataOut, joined(JoinRig::record(0, 0xF0), 0xFF, 8, 2, 0));
    // The controller now senses one mirror of eight drives.
    const auto after = rig.bmic->blockOf(0x50, 0, 1);
    EXPECT_EQ(after.at(12), 2);
    EXPECT_EQ(after.at(10), 8);
}

TEST(JoinArray, JoinsATwoWayMirrorWithARaid0HalfAsAThreeWayMirror)
{
    JoinRig rig;
    // Without n-way mirroring the RAID 1 half would be refused as not RAID 0.
    rig.nway();
    rig.visited = rig.half(0, {0, 1}, {0});
    rig.member(rig.visited, 0, "ATTR_VALUE_RAID_1", "11", "22", {{"ATTR_NAME_TOTAL_BLOCKS", "2000"}});
    rig.other = rig.half(1, {2}, {1});
    rig.member(rig.other, 1, "ATTR_VALUE_RAID_0", "22", "11");
    // Mode 2 over map 0x03 is a mirror of two drives, and the RAID 0 half below adds drive 2 with
    // map 0x04.
    rig.senses(0, JoinRig::record(2, 0x03));
    rig.senses(1, JoinRig::record(0, 0x04));
    rig.bmic->clearRequests();

    const Core::OperationReturn result = rig.join({{Id, "AR-1"}});
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
    const auto join = rig.sent(0x5E).at(0);
    EXPECT_EQ(join.driveIndex, 1);
    // Maps 0x03 and 0x04 give 0x07 with three drives, and the fault tolerance becomes 6 instead of
    // the 2 used for a two-way mirror.
    std::vector<uint8_t> expected = joined(JoinRig::record(0, 0x04), 0x07, 3, 6, 0);
    // The survivor was sensed with 0 in this byte, since it was RAID 0, and `joined` keeps that;
    // the three-drive record has to carry 2.
    expected[14] = 2;
    EXPECT_EQ(join.dataOut, expected);
}

TEST(JoinArray, SurvivorsAreChosenByArgument)
{
    struct Case {
        const char* name;
        // A survivor is named by adding its logical drive to the array's identifier. The cases put
        // it once before the array and once after it.
        Attributes arguments;
        uint16_t survivor, ended;
    } cases[] = {
        {"the other array's by default", {{Id, "AR-1"}}, 1, 0},
        {"the visited array's named", {{Id, "LD-0"}, {Id, "AR-1"}}, 0, 1},
        {"the other array's named changes nothing", {{Id, "AR-1"}, {Id, "LD-1"}}, 1, 0},
    };
    for (const Case& c : cases) {
        JoinRig rig;
        rig.raid0Halves();
        const Core::OperationReturn result = rig.join(c.arguments);
        ASSERT_TRUE(result) << c.name << " " << result.getValueFor("ATTR_NAME_STATUS");
        const auto join = rig.sent(0x5E).at(0);
        EXPECT_EQ(join.driveIndex, c.survivor) << c.name;
        // The shift binds tighter than the or, so this reads the low byte at 232 and the high byte
        // at 233 as one number.
        EXPECT_EQ(join.dataOut.at(232) | join.dataOut.at(233) << 8, c.ended) << c.name;
        // The first sense must go to the survivor as well, because its record is the one changed
        // and sent back.
        EXPECT_EQ(rig.sent(0x50).at(0).driveIndex, c.survivor) << c.name;
    }
}

TEST(JoinArray, ExposesAHiddenSurvivorOnlyWhenAsked)
{
    struct Case {
        const char* name;
        // Hides logical drive 1, which survives here because no case names a survivor.
        bool hidden;
        Attributes arguments;
        bool changed;
    } cases[] = {
        {"hidden, exposed", true, {{Id, "AR-1"}, {Expose, "ATTR_VALUE_EXPOSE_JOIN_VOLUME_TRUE"}}, true},
        {"hidden, not asked", true, {{Id, "AR-1"}}, false},
        {"hidden, asked not to", true, {{Id, "AR-1"}, {Expose, "ATTR_VALUE_EXPOSE_JOIN_VOLUME_FALSE"}}, false},
        {"shown already", false, {{Id, "AR-1"}, {Expose, "ATTR_VALUE_EXPOSE_JOIN_VOLUME_TRUE"}}, false},
    };
    for (const Case& c : cases) {
        JoinRig rig;
        rig.raid0Halves(c.hidden);
        const Core::OperationReturn result = rig.join(c.arguments);
        ASSERT_TRUE(result) << c.name << " " << result.getValueFor("ATTR_NAME_STATUS");
        // 0x54 is the rewrite that exposes the volume. It is expected in one case alone, where the
        // drive is hidden and the argument asks for exposure; a drive already shown needs no
        // rewrite.
        const auto changes = rig.sent(0x54);
        ASSERT_EQ(changes.size(), c.changed ? 1u : 0u) << c.name;
        if (c.changed) {
            EXPECT_EQ(changes[0].driveIndex, 1);
            // The rewrite carries the joined record, not the one sensed before the join, with just
            // the hidden bit cleared. Sending the older record would give back the map of four
            // drives.
            std::vector<uint8_t> expected = joined(JoinRig::record(0, 0xF0, true), 0xFF, 8, 2, 0);
            expected[73] &= static_cast<uint8_t>(~0x02);
            EXPECT_EQ(changes[0].dataOut, expected);
            EXPECT_EQ(rig.bmic->blockOf(0x50, 0, 1).at(73) & 0x02, 0);
        }
    }
}

TEST(JoinArray, PairsByDataOffsetsPast32Bits)
{
    // Offsets 2^32 + 100 and 100 read alike in 32 bits.
    JoinRig rig;
    rig.visited = rig.half(0, {0}, {0, 2});
    rig.other = rig.half(1, {1}, {1, 3});
    // This is 4294967296 + 100.
    const std::string high = "4294967396";
    rig.member(rig.visited, 0, "ATTR_VALUE_RAID_0", "10", "12", {{"ATTR_NAME_DATA_OFFSET", high}});
    rig.member(rig.visited, 2, "ATTR_VALUE_RAID_0", "30", "32", {{"ATTR_NAME_DATA_OFFSET", "100"}});
    // The small offset is added first here and the large one first in the visited array. Pairing
    // in the order of adding would set logical drive 0 against 3, whose signatures do not cross.
    rig.member(rig.other, 3, "ATTR_VALUE_RAID_0", "32", "30", {{"ATTR_NAME_DATA_OFFSET", "100"}});
    rig.member(rig.other, 1, "ATTR_VALUE_RAID_0", "12", "10", {{"ATTR_NAME_DATA_OFFSET", high}});
    for (unsigned short n : {0, 1, 2, 3})
        rig.senses(n, JoinRig::record(0, n % 2 == 0 ? 0x01 : 0x02));
    rig.bmic->clearRequests();

    const Core::OperationReturn result = rig.join({{Id, "AR-1"}});
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
    const auto joins = rig.sent(0x5E);
    ASSERT_EQ(joins.size(), 2u);
    // Smallest offset first: logical drive 3 joins 2, then 1 joins 0.
    EXPECT_EQ(joins[0].driveIndex, 3);
    // The ended drives are below 256, so the low byte of the field is enough to tell them apart.
    EXPECT_EQ(joins[0].dataOut.at(232), 2);
    EXPECT_EQ(joins[1].driveIndex, 1);
    EXPECT_EQ(joins[1].dataOut.at(232), 0);
}

TEST(JoinArray, ChecksEveryPairBeforeSendingAnything)
{
    struct Case {
        const char* name;
        // Unlike the filter's cases, these build both arrays themselves, because the fault lies in
        // how the pairs are made.
        void (*shape)(JoinRig&);
        const char* reason;
    } cases[] = {
        {"signature mismatch in the second pair", [](JoinRig& rig) { rig.threePairs("99"); },
         "ATTR_VALUE_OPERATION_FAILURE_REASON_NO_SIGNATURE_MATCH"},
        {"the other array one logical drive short",
         [](JoinRig& rig) { rig.threePairs("32", 2); },
         "ATTR_VALUE_OPERATION_FAILURE_REASON_NO_SIGNATURE_MATCH"},
        {"the visited array one logical drive short",
         [](JoinRig& rig) {
             rig.threePairs();
             // Logical drive 7 at offset 3000 has no counterpart in the visited array. It is added
             // without a sensed record, so the request log stays empty.
             rig.member(rig.other, 7, "ATTR_VALUE_RAID_0", "71", "72", {{"ATTR_NAME_DATA_OFFSET", "3000"}});
         },
         "ATTR_VALUE_OPERATION_FAILURE_REASON_NO_SIGNATURE_MATCH"},
        {"a two-way mirror half without n-way mirroring",
         [](JoinRig& rig) {
             rig.threePairs();
             // The change is made to a half whose signatures match, so the refusal concerns the
             // RAID level, not the pairing.
             rig.set(*rig.lds[1], {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_1"}});
         },
         "ATTR_VALUE_OPERATION_FAILURE_REASON_FEATURE_UNSUPPORTED"},
    };
    for (const Case& c : cases) {
        JoinRig rig;
        c.shape(rig);
        const Core::OperationReturn result = rig.join({{Id, "AR-1"}});
        // In the first case pair 0 is sound and pair 1 is not. Checking and sending pair by pair
        // would already have joined the first one, so the empty log shows that the checks come
        // before any command.
        expectNothingSent(rig, result, "ATTR_VALUE_STATUS_FAILED", c.name);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"), c.reason) << c.name;
    }

    // Three matching pairs are joined in offset order.
    JoinRig rig;
    rig.threePairs();
    ASSERT_TRUE(rig.join({{Id, "AR-1"}}));
    const auto joins = rig.sent(0x5E);
    ASSERT_EQ(joins.size(), 3u);
    // Pairs 0, 1 and 2 leave logical drives 1, 3 and 5, the other array's, as survivors.
    for (std::size_t i = 0; i < joins.size(); ++i)
        EXPECT_EQ(joins[i].driveIndex, 2 * i + 1);
}

TEST(JoinArray, RefusesArgumentsTheCapabilityDoesNotOffer)
{
    struct Case {
        const char* name;
        Attributes arguments;
        // Bad arguments are reported as invalid, but naming the visited array itself is a failed
        // operation, which carries no argument name in these checks.
        const char* status;
    } cases[] = {
        {"no array named", {{Id, "LD-0"}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {"an unknown device", {{Id, "AR-1"}, {Id, "nowhere"}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {"a physical drive", {{Id, "AR-1"}, {Id, "PD-0"}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {"the array itself", {{Id, "AR-0"}}, "ATTR_VALUE_STATUS_FAILED"},
        {"an array that is no other half", {{Id, "AR-2"}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {"a survivor of a third array", {{Id, "AR-1"}, {Id, "LD-2"}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
    };
    for (const Case& c : cases) {
        JoinRig rig;
        rig.raid0Halves();
        // Array 2 signed as another half of logical drive 0, on a SATA bus.
        auto third = rig.half(2, {8}, {2});
        rig.member(third, 2, "ATTR_VALUE_RAID_0", "22", "11");
        // The interface is what keeps AR-2 from being a partner, since its signatures do cross
        // with those of logical drive 0. LD-2 is refused as a survivor because it lies outside the
        // two arrays being joined.
        rig.set(*third, {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA"}});
        const Core::OperationReturn result = rig.join(c.arguments);
        expectNothingSent(rig, result, c.status, c.name);
        if (std::string(c.status) == "ATTR_VALUE_STATUS_ARGUMENT_INVALID") {
            EXPECT_EQ(result.getValueFor("ATTR_NAME_ARGUMENT_NAME"), Id) << c.name;
        }
    }

    // An array the join is not offered on is refused with the reason.
    JoinRig rig;
    rig.raid0Halves();
    // Must come after the rig is made, whose constructor switches the mask on.
    Mask::m_EnableOfflineSupport = false;
    const Core::OperationReturn result = rig.join({{Id, "AR-1"}});
    // The status is FAILURE here, while the failed checks of the pairs report FAILED; the two are
    // different values.
    expectNothingSent(rig, result, "ATTR_VALUE_STATUS_FAILURE", "offline mask off");
    EXPECT_EQ(result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"),
              "ATTR_VALUE_UNAVAILABLE_REASON_ONLINE_SPLIT_MIRROR_NOT_SUPPORTED");
}

TEST(JoinArray, AFailedJoinIsTheResultAndEndsTheWalk)
{
    JoinRig rig;
    rig.threePairs();
    Sim::BmicController::Fault refused;
    refused.scsiStatus = 2;
    // Fixed-format sense data: the key 0x0B is in byte 2, which the result reports in decimal as
    // 11.
    refused.sense = {0x70, 0, 0x0B, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x47, 0x01};
    rig.bmic->injectFaultFor(0x5E, refused);
    const Core::OperationReturn result = rig.join({{Id, "AR-1"}});
    EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
    EXPECT_EQ(result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"), "11");
    // The array's number is published for the pair that failed.
    EXPECT_EQ(result.getValueFor("ATTR_NAME_ARRAY_NUMBER"), "0");
    // One sense and one join for the first pair. The drive is not sensed again after the failure,
    // and the pairs at offsets 1000 and 2000 are not touched.
    EXPECT_EQ(rig.opcodes(), (std::vector<uint8_t>{0x50, 0x5E}));
}

// A survivor's configuration answered in part is never sent back to join.
TEST(JoinArray, AConfigurationSensedInPartIsNotJoined)
{
    // One answer stops well inside the record and the other is a single byte short of 1024, so a
    // nearly complete record must be refused too.
    for (const uint32_t moved : {100u, 1023u}) {
        SCOPED_TRACE(std::to_string(moved) + " bytes");
        JoinRig rig;
        rig.threePairs();
        // Injected after the set-up, whose own sense commands would otherwise run into the fault.
        rig.bmic->injectFaultFor(0x50, Sim::underrun(moved));
        const Core::OperationReturn result = rig.join({{Id, "AR-1"}});
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
        EXPECT_EQ(result.getValueFor("ATTR_NAME_SCSI_COMMAND_STATUS"), "2");
        // The walk ends at the first sense: no join, no second attempt and no later pair.
        EXPECT_EQ(rig.opcodes(), (std::vector<uint8_t>{0x50}));
    }
}

} // namespace
