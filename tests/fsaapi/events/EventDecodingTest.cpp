/*
 * Feeds simulated adapter event records to ParseAifEventNotifyFib and checks the event code, the
 * details block and the group info that come back. The fixture sets up one logical drive whose
 * identifier is cached and one whose identifier must be asked of the simulated adapter. The tests
 * change option bits and limits on the context, decode a record and compare whole blocks word by
 * word, so a stray or missing word fails as surely as a wrong one. Further tests cover rejected
 * and short records, a second context, the address helpers used on their own and the names of the
 * codes.
 */
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/events/AifEventParsing.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/AacEventRecords.h"
#include "simulator/kernel/SimBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t Serial = 0x5E41A1;
// This pair goes into the context's m_containerUids, so it resolves without a request. The asked
// pair below exists only in the simulated adapter's model, and the two numbers must stay different
// for the request counts to mean anything.
constexpr uint32_t CachedNumber = 2, CachedUid = 0x2222;
constexpr uint32_t AskedNumber = 5, AskedUid = 0x5555;
// The subcommand by which uidQuestions() picks identifier requests out of the container requests.
constexpr uint32_t CtCidTo32BitsUid = 165;

// Expected details words by index; every word not listed must be 0.
using Words = std::vector<std::pair<size_t, uint32_t>>;
// Joins two lists without merging them. If both name the same index, the later entry wins, because
// expectedWords() assigns in list order.
Words operator+(Words a, const Words& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Three words in a row: address(0, 2, 0x2222) expects 2 in word 0, 0x2222 in word 1 and the
// adapter serial in word 2.
Words address(size_t word, uint32_t number, uint32_t uid) { return {{word, number}, {word + 1, uid}, {word + 2, Serial}}; }
// A device address: words 0 and 1 zero, bus, target, LUN, serial in word 12.
Words device(size_t word, uint32_t bus, uint32_t target, uint32_t lun)
{
    // The offsets are relative to `word`: device(5, 1, 4, 0) expects the bus 1 in word 7, the
    // target 4 in word 8, the LUN 0 in word 9 and the serial in word 17. The words in between are
    // not listed and so must be 0.
    return {{word + 2, bus}, {word + 3, target}, {word + 4, lun}, {word + 12, Serial}};
}
// Wide device handles: bus in bits 24-31, LUN in 16-23, target in 0-15.
constexpr uint32_t handle(uint32_t bus, uint32_t target, uint32_t lun) { return bus << 24 | lun << 16 | target; }

std::vector<uint32_t> allWords(const FSA_EVENT_DETAILS& details)
{
    std::vector<uint32_t> words;
    // Reads the block to its end, so that bytes a decode failed to clear show up in the comparison
    // too.
    for (size_t n = 0; n < FSA_EVENT_DETAILS::Size / 4; ++n)
        words.push_back(details.word(n));
    return words;
}
std::vector<uint32_t> expectedWords(const Words& words)
{
    std::vector<uint32_t> expected(FSA_EVENT_DETAILS::Size / 4, 0);
    // A listed index beyond the block makes at() throw, so a mistyped expectation fails the test
    // instead of writing outside the vector.
    for (const auto& [index, value] : words)
        expected.at(index) = value;
    return expected;
}

// What one call of the parser delivered. A rejected event still has a code and cleared details
// worth checking, so `accepted` stands beside them and does not replace them.
struct Decoded {
    bool accepted = false;
    uint32_t code = 0;
    FSA_EVENT_DETAILS details{};
    tag_FSA_EVENT_GROUP_INFO group{};
};

class EventDecodingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // `adapter->` reaches the library's context, while `adapter.adapter->` reaches the
        // simulated adapter behind it. Settings made here are what the decoder reads; the model
        // below is what answers requests.
        FSA_GENERAL_INFO2& info = adapter->m_generalInfo;
        info.adapterSerial[0] = Serial;
        // With this bit the device handles in the records are read in the wide packing that
        // handle() builds.
        info.fsaSupportedOptions2 |= 1u << FSA_OPT2_WIDE_HANDLES;
        // Logical drive numbers up to 7 are possible; the failover test relies on 8 being the
        // first one that is not.
        info.fsaMaxContainerNumber = 7;
        // The entry carries this adapter's serial because entries with another serial are passed
        // over in the lookup.
        adapter->m_containerUids.push_back({CachedNumber, CachedUid, Serial});
        adapter.adapter->model().containers = {{AskedNumber, AskedUid, 1000, "asked"}};
        Sim::answerContainerUids(*adapter.adapter);
    }

    // Runs the parser once with all three outputs requested. `second` is the optional second
    // context, which takes over the serial, the identifiers and the device decoding when given.
    Decoded decode(const Sim::AacEventRecord& record, FSAAPI_CONTEXT* second = nullptr)
    {
        Decoded out;
        // The outputs start as 0xEE bytes, so a word the parser forgets to clear reads 0xEEEEEEEE
        // and cannot pass for an expected 0.
        std::memset(&out.details, 0xEE, sizeof out.details);
        std::memset(&out.group, 0xEE, sizeof out.group);
        out.accepted = ParseAifEventNotifyFib(adapter.context.get(), second, record.data(), record.size(), &out.code,
                                              &out.details, &out.group);
        return out;
    }
    // Counts the identifier requests that reached the simulated adapter since its request list was
    // last cleared. A lookup served from the cache leaves the count unchanged.
    size_t uidQuestions() const
    {
        size_t count = 0;
        for (const auto& request : adapter.adapter->containerRequests())
            count += request.subcommand == CtCidTo32BitsUid;
        return count;
    }

    // Declared before the adapter because the adapter is built from its kernel; members are
    // destroyed in reverse order, so the kernel also outlives the adapter.
    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
};

struct TypeCase {
    const char* name;
    Sim::AacEventRecord record;
    uint32_t code;
    Words words;
};

// One row for each kind of record. The words given to a record follow its type word, and the
// expected words describe the complete details block.
TEST_F(EventDecodingTest, FirmwareTypesGiveTheirCodeAndDetails)
{
    // Bus 1, target 4, LUN 0 packs to 0x01000004, and device(…, 1, 4, 0) is the same drive
    // unpacked.
    const uint32_t drive = handle(1, 4, 0);
    // Word 0 of an unrecognized event tells what was unknown. It is 1 for an unknown type, as in
    // 1, 206 for type 206, and 2 for a known type with an unknown kind, as in 2, 7, 2 for type 7
    // with kind 2.
    const uint32_t unrecognized = FSA_EM_UNRECOGNIZED_FW_EVENT;
    // Several rows pin how values are cut or joined. Type 29 tests only the low half of its second
    // word, so 0x10000 counts as zero and gives 31, while 1 gives 30. Update 25 joins the
    // half-words at bytes 4 and 8 to 0x22221111. The connection mode keeps three bytes, turning
    // 0x44332211 into 0x332211. The drive cache row puts different drives in its words and its
    // group, and the group's one must win. A hot spare record with 0x80000000 in its third word
    // names no logical drive, which leaves words 0 to 2 zero.
    const std::vector<TypeCase> cases = {
        {"configuration change", Sim::AacEventRecord(3).words({9, 9}), FSA_EM_CONFIG_CHANGE, {}},
        {"logical drive change, cached identifier", Sim::AacEventRecord(4).words({CachedNumber}), FSA_EM_CONTAINER_CHANGE,
         address(0, CachedNumber, CachedUid)},
        {"logical drive added, identifier asked", Sim::AacEventRecord(15).words({AskedNumber}), FSA_EM_CONTAINER_ADD,
         address(0, AskedNumber, AskedUid)},
        {"disk failure", Sim::AacEventRecord(5).words({drive}), FSA_EM_DISK_FAILURE, device(0, 1, 4, 0)},
        {"logical drive event kind 28", Sim::AacEventRecord(7).words({CachedNumber, 28}), FSA_EM_CONTAINER_EVENT,
         address(0, CachedNumber, CachedUid) + Words{{3, 32}}},
        {"logical drive event kind 1", Sim::AacEventRecord(7).words({CachedNumber, 1}), FSA_EM_CONTAINER_EVENT,
         address(0, CachedNumber, CachedUid)},
        {"logical drive event of unknown kind", Sim::AacEventRecord(7).words({CachedNumber, 2}), unrecognized,
         {{0, 2}, {1, 7}, {2, 2}}},
        {"type 12", Sim::AacEventRecord(12).words({CachedNumber}), FSA_EM_CONTAINER_EVENT,
         address(0, CachedNumber, CachedUid) + Words{{3, 19}}},
        {"type 29, zero half-word", Sim::AacEventRecord(29).words({CachedNumber, 0x10000}), FSA_EM_CONTAINER_EVENT,
         address(0, CachedNumber, CachedUid) + Words{{3, 31}}},
        {"type 29, non-zero half-word", Sim::AacEventRecord(29).words({CachedNumber, 1}), FSA_EM_CONTAINER_EVENT,
         address(0, CachedNumber, CachedUid) + Words{{3, 30}}},
        {"enclosure SMART report", Sim::AacEventRecord(13).words({9, drive, 22}), FSA_EM_SMART,
         device(0, 1, 4, 0) + Words{{13, 1}}},
        {"enclosure kind below 20", Sim::AacEventRecord(13).words({9, 8, 5}), FSA_EM_ENCLOSURE_MANAGEMENT,
         {{0, 9}, {1, 8}, {2, 5}, {3, Serial}}},
        {"enclosure kind 29, r16 zero", Sim::AacEventRecord(13).words({9, 8, 29, 0}), FSA_EM_ENCLOSURE_MANAGEMENT,
         {{0, 9}, {1, 8}, {2, 22}, {3, Serial}}},
        {"enclosure kind 29, r16 set", Sim::AacEventRecord(13).words({9, 8, 29, 1}), FSA_EM_ENCLOSURE_MANAGEMENT,
         {{0, 9}, {1, 8}, {2, 21}, {3, Serial}}},
        {"enclosure kind 31", Sim::AacEventRecord(13).words({9, 8, 31}), FSA_EM_ENCLOSURE_MANAGEMENT,
         {{0, 9}, {1, 8}, {2, 24}, {3, Serial}}},
        {"enclosure kind 20 is unknown", Sim::AacEventRecord(13).words({9, 8, 20}), unrecognized,
         {{0, 2}, {1, 13}, {2, 20}}},
        {"battery 1 with state 4", Sim::AacEventRecord(14).words({0, 1, 4}), FSA_EM_BATTERY_CHANGE,
         {{0, 1}, {1, 2}, {2, 7}, {3, Serial}}},
        {"battery 0 with state 1", Sim::AacEventRecord(14).words({0, 0, 1}), FSA_EM_BATTERY_CHANGE,
         {{0, 2}, {1, 0}, {2, 1}, {3, Serial}}},
        {"battery of unknown change", Sim::AacEventRecord(14).words({0, 9, 3}), FSA_EM_BATTERY_CHANGE,
         {{0, 3}, {3, Serial}}},
        {"cluster state 1", Sim::AacEventRecord(19).words({1}), FSA_EM_CLUSTER, {{0, 2}}},
        {"cluster state 9", Sim::AacEventRecord(19).words({9}), FSA_EM_CLUSTER, {{0, 100}}},
        {"logical drive SCSI event 41", Sim::AacEventRecord(21).words({CachedNumber, 41, drive}),
         FSA_EM_CONTAINER_SCSI_EVENT, address(0, CachedNumber, CachedUid) + device(3, 1, 4, 0)},
        {"logical drive SCSI event of unknown kind", Sim::AacEventRecord(21).words({CachedNumber, 40, drive}), unrecognized,
         Words{{0, 2}, {1, 21}, {2, 40}} + device(3, 1, 4, 0)},
        {"general update 25", Sim::AacEventRecord(25).u16(4, 0x1111).u16(8, 0x2222).u16(10, 0x3333),
         FSA_EM_GENERAL_UPDATE_EVENT, {{0, 3}, {1, 1}, {2, 0x22221111}, {3, 0x3333}}},
        {"general update 28", Sim::AacEventRecord(28).words({6, 7}), FSA_EM_GENERAL_UPDATE_EVENT,
         {{0, 4}, {1, 6}, {2, 7}}},
        {"verify 40", Sim::AacEventRecord(40).words({1, 2, 3, 4, 5}), FSA_EM_TEMBRA_VERIFY,
         {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"verify 41", Sim::AacEventRecord(41).words({1, 2, 3}), FSA_EM_TEMBRA_VERIFY, {{1, 1}, {2, 2}}},
        {"backup manager", Sim::AacEventRecord(42).words({6, 7, 8}), FSA_EM_QBK310_BU_MGR_EVENT, {{0, 6}, {1, 7}}},
        {"firmware update", Sim::AacEventRecord(44).words({6, 7}), FSA_EM_FW_UPDATE, {{0, 6}}},
        {"drive cache change names its drive in r124", Sim::AacEventRecord(47).words({drive}).group(0, handle(0, 2, 0)),
         FSA_EM_DISK_CACHE_WC_CHANGE, device(0, 0, 2, 0)},
        {"memory state 2", Sim::AacEventRecord(49).words({2}), FSA_CONTROLLER_DDR_STATE_CHANGE, {{0, 1}}},
        {"memory state 7", Sim::AacEventRecord(49).words({7}), FSA_CONTROLLER_DDR_STATE_CHANGE, {{0, 2}}},
        {"hot spare removed, no logical drive", Sim::AacEventRecord(55).words({drive, 0, 0x80000000}),
         FSA_CONFIG_HOT_SPARE_CHANGE, Words{{3, 2}} + device(5, 1, 4, 0)},
        {"dedicated spare removed", Sim::AacEventRecord(55).words({drive, 0, CachedNumber}), FSA_CONFIG_HOT_SPARE_CHANGE,
         address(0, CachedNumber, CachedUid) + Words{{3, 4}} + device(5, 1, 4, 0)},
        {"hot spare of unknown change", Sim::AacEventRecord(55).words({drive, 7, 0x80000000}),
         FSA_CONFIG_HOT_SPARE_CHANGE, Words{{3, 5}} + device(5, 1, 4, 0)},
        {"connection mode bytes", Sim::AacEventRecord(60).words({0x44332211}), FSA_EM_HBA_CONN_MODE_CHANGE,
         {{0, 0x332211}}},
        {"raw drive removed", Sim::AacEventRecord(203).group(0, drive), FSA_RAW_DRIVE_REMOVE, device(0, 1, 4, 0)},
        {"type 206", Sim::AacEventRecord(206).words({5}), unrecognized, {{0, 1}, {1, 206}}},
        {"type 2, a gap in the table", Sim::AacEventRecord(2), unrecognized, {{0, 1}, {1, 2}}},
        {"type 0xFFFFFFFF", Sim::AacEventRecord(0xFFFFFFFF), unrecognized, {{0, 1}, {1, 0xFFFFFFFF}}},
    };
    for (const TypeCase& c : cases) {
        // Names the row in a failure message. The checks are EXPECT and not ASSERT, so one failing
        // row does not hide the rows after it.
        SCOPED_TRACE(c.name);
        const Decoded d = decode(c.record);
        EXPECT_TRUE(d.accepted);
        EXPECT_EQ(d.code, c.code);
        EXPECT_EQ(allWords(d.details), expectedWords(c.words));
        // Some rows carry a group record, yet no group may be reported: the fixture leaves bit 29
        // of fsaSupportedOptions4 clear.
        EXPECT_EQ(d.group.groupKind, FSA_EVENT_GROUP_NONE);
    }
}

// The first record sets every field with its flags, the second sets few flags while data lies in
// the rest. Together they show that a field is taken over because its flag is set and not because
// it holds something.
TEST_F(EventDecodingTest, EnhancedBatteryCollectsValidFlagsAndFields)
{
    Sim::AacEventRecord all(22);
    // Bytes 8 and 9 say what is valid, and byte 24 holds state bits.
    all.u8(8, 0xFF).u8(9, 0x03).u8(24, 0xFF);
    // Each field has its own digit pattern, so the expected words show which field landed in which
    // half.
    all.u16(12, 0xAAAA).u16(14, 0xBBBB).u16(16, 0xCCCC).u32(18, 0x44332211).u16(28, 0xDDDD).u16(30, 0xEEEE);
    Decoded d = decode(all);
    EXPECT_EQ(d.code, FSA_EM_ENHANCED_BATTERY_CHANGE);
    // Fields are packed without regard to word borders. The 32-bit value 0x44332211 from byte 18
    // is split: its low half 0x2211 sits above 0xAAAA in word 6 and its high half 0x4433 is the
    // low half of word 7. Word 5 has only its upper half filled, and word 11 takes 0xDDDD from
    // byte 28 as its upper and 0xEEEE from byte 30 as its lower half.
    EXPECT_EQ(allWords(d.details), expectedWords({{0, 1},
                                                  {2, 0xF867},
                                                  {3, 0x7F},
                                                  {4, 0xCCCC},
                                                  {5, 0xBBBB0000},
                                                  {6, 0x2211AAAA},
                                                  {7, 0x4433},
                                                  {11, 0xDDDDEEEE}}));

    // Only the flags given count: state bits and fields of the others stay out.
    Sim::AacEventRecord some(22);
    some.u8(8, 0x01).u8(24, 0xFF).u16(12, 0xAAAA).u16(30, 0xEEEE);
    d = decode(some);
    // The values at bytes 12 and 30 are present in the record, but words 6 and 11 stay 0. The
    // state byte is 0xFF as before, yet word 3 shrinks from 0x7F to 0xF.
    EXPECT_EQ(allWords(d.details), expectedWords({{0, 1}, {2, 0x1}, {3, 0xF}}));
}

TEST_F(EventDecodingTest, AdapterTextIsCopiedWhole)
{
    Sim::AacEventRecord record(1);
    // The text fills the details block to its last byte, so there is no room for a terminating
    // zero. The x characters after the message reveal a copy that stops early.
    std::string text(FSA_EVENT_DETAILS::Size, 'x');
    text.replace(0, 12, "Battery low!");
    // The text starts at byte 4, straight after the type word.
    for (size_t i = 0; i < text.size(); ++i)
        record.u8(4 + i, static_cast<uint8_t>(text[i]));
    const Decoded d = decode(record);
    EXPECT_EQ(d.code, FSA_EM_ADAPTER_TEXT);
    // The string is built with an explicit length because the block need not end in a zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d.details.bytes), sizeof d.details.bytes), text);
}

// A rejected event returns false but still reports its code. Its details are cleared, no group is
// reported and the adapter is not asked for an identifier.
TEST_F(EventDecodingTest, FailoverChangeOfAnImpossibleDriveIsRejected)
{
    Decoded d = decode(Sim::AacEventRecord(11).words({CachedNumber}).group(255, 0));
    EXPECT_TRUE(d.accepted);
    EXPECT_EQ(d.code, FSA_EM_FAILOVER_CHANGE);
    EXPECT_EQ(allWords(d.details), expectedWords(address(0, CachedNumber, CachedUid)));

    // Bit 29 is also the one that lets group records through, so the missing group further down is
    // due to the rejection and not to a switched-off feature.
    adapter->m_generalInfo.fsaSupportedOptions4 |= 1u << 29;
    // Empties the request list so that the count below belongs to the rejected record alone.
    adapter.adapter->clearRequests();
    // Number 8 is one above the fixture's maximum of 7.
    d = decode(Sim::AacEventRecord(11).words({8}).group(255, 0));
    EXPECT_FALSE(d.accepted);
    EXPECT_EQ(d.code, FSA_EM_FAILOVER_CHANGE);
    EXPECT_EQ(allWords(d.details), expectedWords({}));
    EXPECT_EQ(d.group.groupKind, FSA_EVENT_GROUP_NONE);
    EXPECT_EQ(uidQuestions(), 0u);

    // An adapter without logical drives has no possible number.
    adapter->m_generalInfo.fsaMaxContainerNumber = 0xFFFFFFFF;
    // 0xFFFFFFFF is one below 0 in 32-bit arithmetic, so the number of logical drives comes out as
    // 0 and even number 0 is refused.
    EXPECT_FALSE(decode(Sim::AacEventRecord(11).words({0})).accepted);
}

// The same type 3 record is decoded throughout; only the option bit and the group record change.
TEST_F(EventDecodingTest, GroupOnlyOnAdaptersThatGroupEvents)
{
    const Sim::AacEventRecord system = Sim::AacEventRecord(3).group(255, 0);
    EXPECT_EQ(decode(system).group.groupKind, FSA_EVENT_GROUP_NONE);

    // From here on group records are evaluated; the decode before shows that the same record
    // yields no group without this bit.
    adapter->m_generalInfo.fsaSupportedOptions4 |= 1u << 29;
    struct GroupCase {
        uint32_t kind, object, expected;
        Words objectWords; // words of the group record after the kind
    };
    // Kinds without an object still get the value 7, which must not turn up in the output. The
    // physical drive uses handle(1, 3, 2), which is 0x01020003, so bus, target and LUN are told
    // apart.
    const std::vector<GroupCase> cases = {
        {0, 7, FSA_EVENT_GROUP_NONE, {}},
        {1, 0xABCD, FSA_EVENT_GROUP_ADAPTER, {{0, 0xABCD}}},
        {2, handle(1, 3, 2), FSA_EVENT_GROUP_PHYSICALDRIVE, device(0, 1, 3, 2)},
        {3, CachedNumber, FSA_EVENT_GROUP_LOGICALDRIVE, address(0, CachedNumber, CachedUid)},
        {255, 7, FSA_EVENT_GROUP_SYSTEM, {}},
        {6, 7, FSA_EVENT_GROUP_UNRECOGNISED, {}},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.kind);
        const Decoded d = decode(Sim::AacEventRecord(3).group(c.kind, c.object));
        EXPECT_EQ(d.group.groupKind, c.expected);
        // Covers the object and the reserved area behind it as 14 words. Since decode() filled the
        // group with 0xEE, zeros here prove that the unused part was cleared.
        std::vector<uint32_t> expected(14, 0);
        for (const auto& [index, value] : c.objectWords)
            expected.at(index) = value;
        std::vector<uint32_t> got(14);
        // Copies on past `object` into `reserved`, which works only while the two lie next to each
        // other and together fit into the 14 words.
        std::memcpy(got.data(), &d.group.object, sizeof d.group.object + sizeof d.group.reserved);
        EXPECT_EQ(got, expected);
    }
}

// When a second context is passed, its serial, its identifier cache and its handle packing are
// used in place of those of the first.
TEST_F(EventDecodingTest, SecondContextAnswersSerialIdentifiersAndDevices)
{
    constexpr uint32_t OtherSerial = 0x777;
    FSAAPI_CONTEXT other;
    other.m_generalInfo.adapterSerial[0] = OtherSerial;
    // The same number 2 is cached in both contexts, as 0x2222 in the first and 0x9999 here, so the
    // identifier in the result shows which cache answered. The entry has to carry the serial of
    // its own context.
    other.m_containerUids.push_back({CachedNumber, 0x9999, OtherSerial});
    // The first context narrows its handles; the second one's wide packing decodes the device.
    adapter->m_generalInfo.fsaSupportedOptions2 = 0;
    other.m_generalInfo.fsaSupportedOptions2 |= 1u << FSA_OPT2_WIDE_HANDLES;

    Decoded d = decode(Sim::AacEventRecord(4).words({CachedNumber}), &other);
    EXPECT_EQ(allWords(d.details), expectedWords({{0, CachedNumber}, {1, 0x9999}, {2, OtherSerial}}));
    d = decode(Sim::AacEventRecord(5).words({handle(1, 4, 0)}), &other);
    EXPECT_EQ(allWords(d.details), expectedWords({{2, 1}, {3, 4}, {4, 0}, {12, OtherSerial}}));
    d = decode(Sim::AacEventRecord(14).words({0, 4}), &other);
    // A battery event has no address; here the serial alone sits in word 3 and must come from the
    // second context as well.
    EXPECT_EQ(d.details.word(3), OtherSerial);
}

// Calls the address helpers directly, without an event record, and counts requests to tell a cache
// hit from a question.
TEST_F(EventDecodingTest, AddressFillPrefersTheCacheAndAsksOtherwise)
{
    // An entry of another adapter or with identifier 0 does not count.
    adapter->m_containerUids.push_back({AskedNumber, 0, Serial});
    adapter->m_containerUids.push_back({AskedNumber, 0x1234, Serial + 1});
    tag_FSA_CONTAINER a{};
    PopulateContainerContents(&a, adapter.context.get(), CachedNumber);
    // Must be 0 at this point, so that the single request counted next can only come from the
    // uncached number.
    EXPECT_EQ(uidQuestions(), 0u);
    EXPECT_EQ(a.uniqueId, CachedUid);
    PopulateContainerContents(&a, adapter.context.get(), AskedNumber);
    // Both cached entries for number 5 are passed over, one for its identifier 0 and one for its
    // foreign serial, which leaves exactly one question to the adapter.
    EXPECT_EQ(uidQuestions(), 1u);
    EXPECT_EQ(a.containerNumber, AskedNumber);
    EXPECT_EQ(a.uniqueId, AskedUid);
    EXPECT_EQ(a.adapterSerial, Serial);
    // No record, no context: nothing happens.
    PopulateContainerContents(nullptr, adapter.context.get(), AskedNumber);
    PopulateContainerContents(&a, nullptr, CachedNumber);
    // Had the call without a context written anything, the number would now be 2.
    EXPECT_EQ(a.containerNumber, AskedNumber);
    PopulateScsiContents(nullptr, Serial, 1, 2, 3);
}

// The outputs may be written only once the record has proved long enough; a caller that catches
// the error finds its old values.
TEST_F(EventDecodingTest, ShortRecordsThrowAndLeaveTheOutputsAlone)
{
    struct ShortCase {
        const char* name;
        Sim::AacEventRecord record;
    };
    // The cuts fall inside a needed field: 3 bytes are one short of the type word, and 6 bytes
    // leave half of the logical drive number of type 4.
    const std::vector<ShortCase> cases = {
        {"no type word", Sim::AacEventRecord(3).truncate(3)},
        {"adapter text cut", Sim::AacEventRecord(1).truncate(323)},
        {"container word missing", Sim::AacEventRecord(4).truncate(6)},
        {"expanded record cut", Sim::AacEventRecord(23).truncate(40)},
    };
    for (const ShortCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Values no decode would give, so that an early write is noticed.
        uint32_t code = 0xC0DE;
        FSA_EVENT_DETAILS details;
        std::memset(&details, 0xEE, sizeof details);
        // Runs the call and hands back the status of the error it raises.
        const FSA_STATUS status = FsaRaisedStatus([&] {
            ParseAifEventNotifyFib(adapter.context.get(), nullptr, c.record.data(), c.record.size(), &code, &details,
                                   nullptr);
        });
        EXPECT_EQ(status, FSA_STS_FAILURE);
        EXPECT_EQ(code, 0xC0DEu);
        EXPECT_EQ(details.bytes[0], 0xEE);
    }
    // A record of the types that need only the first words decodes from them.
    const Sim::AacEventRecord shortConfig = Sim::AacEventRecord(3).truncate(4);
    uint32_t code = 0;
    // The details and the group may both be null; the code is still delivered.
    EXPECT_TRUE(ParseAifEventNotifyFib(adapter.context.get(), nullptr, shortConfig.data(), shortConfig.size(), &code,
                                       nullptr, nullptr));
    EXPECT_EQ(code, FSA_EM_CONFIG_CHANGE);
}

// Pool updates name things by logical device and drive handle. The decoder looks the first up in
// the online lists and the second in the configuration snapshot, and each lookup may fail without
// affecting the other.
TEST_F(EventDecodingTest, PoolUpdatesNameTheirLogicalDeviceAndDrive)
{
    constexpr uint32_t LogicalDevice = 0x4000, Drive = 0x01000003;
    // The configuration snapshot knows the drive; words 3 and 4 of its record come along.
    std::vector<unsigned char> record(QORIO_PHYDEV_INFO_SIZE, 0);
    Sim::putLe32(record.data(), PHYDEV_ID, Drive);
    // Bytes 12 and 16 are words 3 and 4 of the drive record. They reappear as words 3 and 4 of the
    // details.
    Sim::putLe32(record.data(), 12, 0xAAAA0003);
    Sim::putLe32(record.data(), 16, 0xBBBB0004);
    // The configuration object has to exist before a drive can be added to its list.
    adapter->m_qorIoConfig = std::make_unique<FsaQorIoAdapterConfig>(adapter.context.get());
    adapter->m_qorIoConfig->m_phyDevs.push_back(std::make_unique<FsaQorIoPhyDevInfo>(record.data()));

    // The adapter's online list holds logical device 0x4000 as logical drive 3.
    adapter->m_qorIoLists.online = {LogicalDevice};
    // The two lists belong together by position: entry 0 of `online` is device 0x4000, and entry 0
    // here is its logical drive number 3.
    adapter->m_qorIoLists.onlineList.entries = {3};

    const uint32_t none = 0xFFFFFFFF;
    Decoded d = decode(Sim::AacEventRecord(32).words({LogicalDevice, 9}));
    EXPECT_EQ(d.code, FSA_EM_GENERAL_UPDATE_EVENT);
    // Word 1 holds the record's second value in its upper half and a 1 below it, so 9 becomes
    // 0x00090001.
    EXPECT_EQ(allWords(d.details), expectedWords({{0, 5}, {1, 0x00090001}, {2, 3}}));
    d = decode(Sim::AacEventRecord(33).words({LogicalDevice + 1, Drive}));
    // Device 0x4001 is not in the online list, which gives all ones as its number, while the known
    // drive still delivers its two words.
    EXPECT_EQ(allWords(d.details), expectedWords({{0, 5}, {1, 2}, {2, none}, {3, 0xAAAA0003}, {4, 0xBBBB0004}}));
    d = decode(Sim::AacEventRecord(33).words({LogicalDevice, Drive + 1}));
    // The reverse case: the logical device is found, and the unknown drive leaves words 3 and 4 at
    // 0.
    EXPECT_EQ(allWords(d.details), expectedWords({{0, 5}, {1, 2}, {2, 3}}));
}

TEST_F(EventDecodingTest, CodesHaveTheirNames)
{
    EXPECT_STREQ(FsaEventCodeName(FSA_EM_SMART), "FSA_EM_SMART");
    // Plain numbers are used here so that the test also pins the values of the codes and not just
    // their spelling.
    EXPECT_STREQ(FsaEventCodeName(0x8000000B), "FSA_CONTAINER_CACHE_CHANGE");
    EXPECT_STREQ(FsaEventCodeName(0x1001), "FSA_CONFIG_HOT_SPARE_CHANGE");
    // A code without a name gives a null pointer, so callers must check before printing.
    EXPECT_EQ(FsaEventCodeName(0x3), nullptr);
}

} // namespace
