/*
 * Checks how expanded events, records of type 23, are turned into a severity, a class, a subtype
 * and class-specific data. Records are filled with bytes that count upwards, so a copied range
 * reveals its source offset, and each case then overwrites the fields it cares about. ExpectedInfo
 * builds the complete expected block, which is compared byte for byte with the decoded one. A
 * separate test limits how many requests a search by identifier may cause.
 */
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/events/AifEventParsing.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/AacEventRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr uint32_t Serial = 0x5E41A1;
// Number 5 is left out of the identifier cache, so resolving it takes a request to the simulated
// adapter.
constexpr uint32_t AskedNumber = 5, AskedUid = 0x5555;
constexpr size_t E = 4; // the expanded record's offset in the event record

// The expanded info a decode should give, built field by field.
class ExpectedInfo {
public:
    // Starts from an all-zero block and sets the three leading words. Whatever a case does not add
    // afterwards is thereby required to be 0 in the decoded event.
    ExpectedInfo(uint32_t severity, uint32_t eventClass, uint32_t subtype) : bytes_(FSA_EVENT_DETAILS::Size, 0)
    {
        u32(0, severity).u32(4, eventClass).u32(8, subtype);
    }
    ExpectedInfo& u8(size_t at, uint8_t value)
    {
        bytes_.at(at) = value;
        return *this;
    }
    ExpectedInfo& u32(size_t at, uint32_t value)
    {
        // Writes the lowest byte first, as the block stores its words: 0x0F0E0D0C becomes 0C 0D 0E
        // 0F.
        for (size_t i = 0; i < 4; ++i)
            bytes_.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
        return *this;
    }
    // Expanded-record bytes [from, from + width) at `at`.
    ExpectedInfo& copied(const Sim::AacEventRecord& record, size_t from, size_t at, size_t width)
    {
        // `from` counts from the start of the expanded record, hence the added E. copied(r, 8, 12,
        // 12) takes bytes 12 to 23 of the whole event record. Ranges outside either block make
        // at() throw.
        for (size_t i = 0; i < width; ++i)
            bytes_.at(at + i) = record.bytes().at(E + from + i);
        return *this;
    }
    ExpectedInfo& scsi(size_t at, uint32_t bus, uint32_t target, uint32_t lun)
    {
        // The serial follows 40 bytes after the bus, so scsi(12, …) puts it at byte 52. The gap
        // between LUN and serial stays 0.
        return u32(at, bus).u32(at + 4, target).u32(at + 8, lun).u32(at + 40, Serial);
    }
    ExpectedInfo& address(size_t at, uint32_t number, uint32_t uid)
    {
        return u32(at, number).u32(at + 4, uid).u32(at + 8, Serial);
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// An expanded event of `code` and `severity` whose other bytes count up from
// e8, so that every copied range shows where it came from.
Sim::AacEventRecord expanded(uint32_t code, uint32_t severity = 2)
{
    Sim::AacEventRecord record(23);
    // Byte e of the expanded record holds the value e. A drive read from bytes 8, 9 and 10 is
    // therefore bus 8, target 9, LUN 10, and an untouched word at 12 reads 0x0F0E0D0C.
    for (size_t e = 8; e < 116; ++e)
        record.u8(E + e, static_cast<uint8_t>(e));
    // The code and the severity take the first eight bytes, which the counting loop leaves out.
    record.u32(E + 0, code).u32(E + 4, severity);
    return record;
}

class EventExpandedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        adapter->m_generalInfo.adapterSerial[0] = Serial;
        // Logical drives 0 to 4 are in the identifier cache; 5 is asked of the adapter.
        for (uint32_t n = 0; n < AskedNumber; ++n)
            adapter->m_containerUids.push_back({n, 0x100 + n, Serial});
        adapter.adapter->model().containers = {{AskedNumber, AskedUid, 1000, "asked"}};
        // Numbers 0 to 5 exist. This limit is what ends a search for an identifier that no logical
        // drive has.
        adapter.adapter->model().containerLimit = AskedNumber + 1;
        Sim::answerContainerUids(*adapter.adapter);
    }

    // Decodes one record, requires the expanded event code and returns the raw details. The 0xEE
    // filling exposes bytes the parser leaves unset.
    std::vector<uint8_t> decode(const Sim::AacEventRecord& record)
    {
        uint32_t code = 0;
        FSA_EVENT_DETAILS details;
        std::memset(&details, 0xEE, sizeof details);
        EXPECT_TRUE(ParseAifEventNotifyFib(adapter.context.get(), nullptr, record.data(), record.size(), &code, &details,
                                           nullptr));
        EXPECT_EQ(code, FSA_EM_EXPANDED_EVENT);
        return std::vector<uint8_t>(details.bytes, details.bytes + sizeof details.bytes);
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
};

// The expectation is a function of the record because copied ranges have to be read from the very
// record that was decoded.
struct ExpandedCase {
    const char* name;
    Sim::AacEventRecord record;
    std::function<ExpectedInfo(const Sim::AacEventRecord&)> expected;
};

// The upper half of the code chooses the class and the lower half the subtype: 0x20001 is class 3,
// subtype 2. An unknown class such as 0x50000 gives class 0 and no data.
TEST_F(EventExpandedTest, ClassSubtypeAndClassData)
{
    // Some rows come in pairs around one condition. A logical drive status of 0x64240005 has the
    // marker in its upper half and passes on 5, while 0x12340005 lacks it and gives 3. Code
    // 0x20003 looks for the logical drive by identifier: 0x5555 finds number 5, 0xDEAD finds none
    // but still sets the word at byte 72, and identifier 0 leaves that word 0. Firmware code 2
    // accepts kinds 3 and 10 as 4 and 11, while 4 and 11 are out of range and add nothing.
    const std::vector<ExpandedCase> cases = {
        {"unlisted device code keeps the code", expanded(0x10006),
         [](const auto&) { return ExpectedInfo(2, 2, 0).u32(12, 0x10006); }},
        {"severity above 4 reads as 0", expanded(0x10006, 5),
         [](const auto&) { return ExpectedInfo(0, 2, 0).u32(12, 0x10006); }},
        {"firmware text", expanded(0x0, 4),
         [](const auto& r) { return ExpectedInfo(4, 1, 1).copied(r, 8, 12, 12).copied(r, 20, 28, 96); }},
        {"firmware code 2 maps its kinds", expanded(0x2).u32(E + 8, 3).u32(E + 12, 10),
         [](const auto&) { return ExpectedInfo(2, 1, 3).u32(12, 4).u32(16, 11); }},
        {"firmware code 2 out of range", expanded(0x2).u32(E + 8, 4).u32(E + 12, 11),
         [](const auto&) { return ExpectedInfo(2, 1, 3); }},
        {"other firmware code carries nothing", expanded(0x1),
         [](const auto&) { return ExpectedInfo(2, 1, 0); }},
        {"device text", expanded(0x10000),
         [](const auto& r) { return ExpectedInfo(2, 2, 1).copied(r, 12, 56, 104).scsi(12, 8, 9, 10); }},
        {"device code 4", expanded(0x10004).u8(E + 11, 2).u32(E + 12, 77).u32(E + 16, 88),
         [](const auto&) { return ExpectedInfo(2, 2, 5).u32(56, 3).u32(60, 77).u32(64, 88).scsi(12, 8, 9, 10); }},
        {"device code 0xD", expanded(0x1000D),
         [](const auto& r) { return ExpectedInfo(2, 2, 12).scsi(12, 8, 9, 10).copied(r, 11, 56, 44); }},
        {"device code 0xF names a logical drive", expanded(0x1000F).u32(E + 8, 0xAB0003).u8(E + 11, 0),
         [](const auto&) { return ExpectedInfo(2, 2, 14).address(12, 3, 0x103).u32(24, 1).u32(28, 0x0F0E0D0C).u32(32, 0x13121110); }},
        {"logical drive status with its marker", expanded(0x20001).u32(E + 8, 2).u32(E + 12, 9).u32(E + 16, 0x64240005),
         [](const auto&) { return ExpectedInfo(2, 3, 2).address(12, 2, 0x102).u32(24, 9).u32(28, 5); }},
        {"logical drive status without it", expanded(0x20001).u32(E + 8, 2).u32(E + 12, 9).u32(E + 16, 0x12340005),
         [](const auto&) { return ExpectedInfo(2, 3, 2).address(12, 2, 0x102).u32(24, 9).u32(28, 3); }},
        {"drive of a logical drive found by identifier", expanded(0x20003).u32(E + 8, 2).u32(E + 16, AskedUid),
         [](const auto&) { return ExpectedInfo(2, 3, 4).u32(12, 2).scsi(16, 12, 13, 14).address(60, AskedNumber, AskedUid).u32(72, 1); }},
        {"drive of an unknown logical drive", expanded(0x20003).u32(E + 8, 7).u32(E + 16, 0xDEAD),
         [](const auto&) { return ExpectedInfo(2, 3, 4).scsi(16, 12, 13, 14).u32(72, 1); }},
        {"drive without logical drive", expanded(0x20003).u32(E + 8, 1).u32(E + 16, 0),
         [](const auto&) { return ExpectedInfo(2, 3, 4).u32(12, 1).scsi(16, 12, 13, 14); }},
        {"logical drive code 5", expanded(0x20005).u32(E + 8, 1).u32(E + 20, 66),
         [](const auto&) { return ExpectedInfo(2, 3, 6).address(12, 1, 0x101).u32(24, 66).u32(28, 3); }},
        {"cluster text", expanded(0x30000).u32(E + 8, 4),
         [](const auto& r) { return ExpectedInfo(2, 4, 1).address(12, 4, 0x104).copied(r, 12, 24, 104); }},
        {"enclosure code", expanded(0x40001), [](const auto&) { return ExpectedInfo(2, 5, 0); }},
        {"generic text", expanded(0x70000000),
         [](const auto& r) { return ExpectedInfo(2, 6, 1).copied(r, 8, 12, 108); }},
        {"unknown class", expanded(0x50000), [](const auto&) { return ExpectedInfo(2, 0, 0); }},
    };
    for (const ExpandedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides are whole blocks, so data written behind the fields of a class is caught too.
        EXPECT_EQ(decode(c.record), c.expected(c.record).bytes());
    }
}

// A search for an unknown identifier has to try the logical drives one after the other. It may ask
// for their count once and for an identifier only where the cache has none.
TEST_F(EventExpandedTest, IdentifierSearchStaysWithinTheLogicalDriveCount)
{
    adapter.adapter->clearRequests();
    // No logical drive has 0xDEAD, so the search runs to its end. Finding a match earlier would
    // hide a missing limit.
    decode(expanded(0x20003).u32(E + 16, 0xDEAD));
    size_t countQuestions = 0, uidQuestions = 0;
    for (const auto& request : adapter.adapter->containerRequests()) {
        // The comparisons yield 0 or 1. Subcommand 4 asks for the number of logical drives and 165
        // for an identifier.
        countQuestions += request.subcommand == 4;
        uidQuestions += request.subcommand == 165;
    }
    EXPECT_EQ(countQuestions, 1u);
    // Only number 5 is missing from the cache.
    EXPECT_EQ(uidQuestions, 1u);
}

} // namespace
