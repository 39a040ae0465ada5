// The controller's LUN reports and the host attribute, host mode and
// access-list reports, against a scripted target on an sg node.
#include "simulator/bmic/ControllerReportAnswers.h"
#include "simulator/scsi/ScsiTarget.h"
#include "tests/transport/ScsiTargetRig.h"
#include "transport/scsi/HostModeCommands.h"
#include "transport/scsi/LunReports.h"

#include <gtest/gtest.h>

#include <numeric>

using TransportTest::ScsiTargetRig;

namespace {

using Bytes = std::vector<uint8_t>;

// `count` bytes counting up from `first`.
Bytes counting(std::size_t count, uint8_t first)
{
    Bytes bytes(count);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

template <class List>
std::vector<Bytes> entriesOf(const List& report)
{
    std::vector<Bytes> entries;
    for (const auto& entry : report)
        entries.emplace_back(std::begin(entry.bytes), std::end(entry.bytes));
    return entries;
}

struct LunRig : ScsiTargetRig<Sim::ScriptedTarget> {
    // Answers `opcode` with a header naming `listLength` and the list bytes;
    // a second answer may name another length (a list that changed).
    void report(uint8_t opcode, uint8_t echo, Bytes list, int secondLength = -1)
    {
        auto calls = std::make_shared<int>(0);
        target->on(opcode, [=](const Sim::ScsiExchange& e) {
            Sim::ScsiAnswer answer = Sim::lunReportAnswer(list, echo, e);
            if (++*calls > 1 && secondLength >= 0 && answer.dataIn.size() >= 4)
                answer.dataIn[3] = static_cast<uint8_t>(secondLength);
            return answer;
        });
    }
};

TEST(LunReports, EntriesAreTakenInWholeUnitsOfTheFormat)
{
    struct Case {
        const char* what;
        uint8_t echo;
        Bytes list;
        int secondLength;
        std::size_t expected;
    };
    const Case cases[] = {
        {"48 bytes in the extended format: two entries", 0x01, counting(48, 1), -1, 2},
        {"a list that shrank to one entry", 0x01, counting(48, 1), 24, 1},
        {"a list length of 23 holds no entry", 0x01, counting(23, 1), -1, 0},
    };
    for (const Case& c : cases) {
        LunRig rig;
        rig.report(0xC2, c.echo, c.list, c.secondLength);
        ReportLogicalLunsEx report;
        EXPECT_TRUE(report(rig.device)) << c.what;
        const std::vector<Bytes> entries = entriesOf(report);
        ASSERT_EQ(c.expected, entries.size()) << c.what;
        for (std::size_t i = 0; i < entries.size(); ++i)
            EXPECT_EQ(Bytes(c.list.begin() + 24 * i, c.list.begin() + 24 * (i + 1)), entries[i]) << c.what;
        // Header first, then the whole list (no second read without an entry).
        const auto sent = rig.exchanges();
        ASSERT_EQ(c.expected == 0 ? 1u : 2u, sent.size()) << c.what;
        EXPECT_EQ((Bytes{0xC2, 0x01, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0}), sent[0].cdb) << c.what;
        if (sent.size() > 1) {
            EXPECT_EQ(8 + c.list.size(), Sim::allocationOf(sent[1], 6, 4)) << c.what;
        }
    }
}

TEST(LunReports, PlainAndPhysicalFormats)
{
    LunRig plain;
    plain.report(0xC2, 0x00, counting(20, 1));
    ReportLogicalLuns logical(false);
    EXPECT_TRUE(logical(plain.device));
    EXPECT_EQ((std::vector<Bytes>{counting(8, 1), counting(8, 9)}), entriesOf(logical)); // 4 bytes left over
    EXPECT_EQ(0x00, plain.exchanges().at(0).cdb[1]);

    LunRig physical;
    physical.report(0xC3, 0x02, counting(24, 7));
    ReportPhysicalLunsType2 report;
    EXPECT_TRUE(report(physical.device));
    EXPECT_EQ((std::vector<Bytes>{counting(24, 7)}), entriesOf(report));
    EXPECT_EQ(0x02, physical.exchanges().at(0).cdb[1]);
}

TEST(LunReports, RefusedAnswersLeaveTheListEmpty)
{
    struct Case {
        const char* what;
        std::function<Sim::ScsiAnswer(const Sim::ScsiExchange&)> answer;
    };
    const Case cases[] = {
        {"a controller that does not know the format",
         [](const Sim::ScsiExchange& e) { return Sim::lunReportAnswer(counting(48, 1), 0x00, e); }},
        {"a list length no controller means",
         [](const Sim::ScsiExchange&) {
             Sim::ScsiAnswer a;
             a.dataIn = {0xFF, 0xFF, 0xFF, 0xF8, 0x01, 0, 0, 0};
             return a;
         }},
        {"a header cut short",
         [](const Sim::ScsiExchange&) {
             Sim::ScsiAnswer a;
             a.dataIn = {0, 0, 0, 48, 0x01};
             return a;
         }},
        {"a failed header read",
         [](const Sim::ScsiExchange&) {
             Sim::ScsiAnswer a;
             a.status = 0x02;
             a.sense = Sim::fixedSense(0x05, 0x20, 0x00);
             return a;
         }},
    };
    for (const Case& c : cases) {
        LunRig rig;
        rig.target->on(0xC2, c.answer);
        ReportLogicalLunsEx report;
        EXPECT_FALSE(report(rig.device)) << c.what;
        EXPECT_TRUE(entriesOf(report).empty()) << c.what;
        EXPECT_EQ(1u, rig.exchanges().size()) << c.what;
    }
}

// An 86h answer: the length word, the value word and the entries.
Bytes hostModeAnswer(uint32_t length, uint32_t value, const std::vector<Bytes>& entries)
{
    Bytes bytes(8, 0);
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(length >> (24 - 8 * i));
        bytes[4 + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
    }
    for (const Bytes& entry : entries)
        bytes.insert(bytes.end(), entry.begin(), entry.end());
    return bytes;
}

Bytes modeEntry(uint8_t mode, const std::string& name)
{
    Bytes entry(20, 0);
    entry[0] = mode;
    std::copy(name.begin(), name.begin() + std::min<std::size_t>(name.size(), 16), entry.begin() + 4);
    return entry;
}

TEST(HostModes, ModesByNumberWithTheirNames)
{
    ScsiTargetRig<Sim::ScriptedTarget> rig;
    const Bytes answer = hostModeAnswer(4 + 3 * 20, 0x01020304,
                                        {modeEntry(1, "Windows"), modeEntry(2, "SIXTEEN-LETTERS!"), modeEntry(1, "Linux")});
    rig.target->on(0x86, [answer](const Sim::ScsiExchange& e) { return Sim::hostModeReportAnswer(answer, e); });
    Common::map<unsigned char, std::string> modes;
    modes[9] = "stale";
    unsigned value = 0;
    ReportHostModes report(&modes, &value);
    report.HostModeKeyIs("KEY");
    EXPECT_TRUE(report(rig.device));
    EXPECT_EQ(0x01020304u, value);
    EXPECT_EQ(2u, modes.size());
    EXPECT_EQ("Linux", modes[1]); // a repeated mode keeps its last name
    EXPECT_EQ("SIXTEEN-LETTERS!", modes[2]);
    EXPECT_EQ((Bytes{0x86, 0x18, 'K', 'E', 'Y', 0, 0, 0, 0, 0, 0x00, 0x00, 0x0A, 0x1C, 0, 0}),
              rig.exchanges().at(0).cdb);
}

TEST(HostModes, CountsBeyondTheAnswerAreCut)
{
    struct Case {
        const char* what;
        uint32_t length;
        std::size_t entriesSent;
        std::size_t expected;
    };
    const Case cases[] = {
        {"a length naming 500 entries, two sent", 4 + 500 * 20, 2, 2},
        {"a length below the value word", 3, 2, 0},
        {"a full buffer of entries", 4 + 129 * 20, 129, 129},
    };
    for (const Case& c : cases) {
        ScsiTargetRig<Sim::ScriptedTarget> rig;
        std::vector<Bytes> entries;
        for (std::size_t i = 0; i < c.entriesSent; ++i)
            entries.push_back(modeEntry(static_cast<uint8_t>(i), "m"));
        const Bytes answer = hostModeAnswer(c.length, 0, entries);
        rig.target->on(0x86, [answer](const Sim::ScsiExchange& e) { return Sim::hostModeReportAnswer(answer, e); });
        Common::map<unsigned char, std::string> modes;
        unsigned value = 0;
        ReportHostModes report(&modes, &value);
        EXPECT_TRUE(report(rig.device)) << c.what;
        EXPECT_EQ(c.expected, modes.size()) << c.what;
    }
}

TEST(HostAttributes, ReportedAndMaintained)
{
    ScsiTargetRig<Sim::ScriptedTarget> rig;
    Bytes entry(40, 0);
    entry[0] = 0x11;
    entry[1] = 0x22;
    std::iota(entry.begin() + 8, entry.end(), 0x40);
    // A length field naming 200 entries: at most 127 are taken, and only
    // those that arrived.
    const Bytes answer = hostModeAnswer(4 + 200 * 40, 7, {entry, entry});
    rig.target->on(0x86, [answer](const Sim::ScsiExchange& e) { return Sim::hostModeReportAnswer(answer, e); });
    Common::list<HOST_MODE_ATTRIBUTE> attributes;
    unsigned value = 0;
    ReportHostAttributes report(&attributes, &value);
    report.HostModeKeyIs("LONGERKEY12");
    EXPECT_TRUE(report(rig.device));
    EXPECT_EQ(7u, value);
    ASSERT_EQ(2u, attributes.size());
    const HOST_MODE_ATTRIBUTE& first = attributes.front();
    EXPECT_EQ(0x11, first.bAttribute);
    EXPECT_EQ(0x22, first.bOptions);
    EXPECT_EQ(Bytes(entry.begin() + 8, entry.begin() + 16), Bytes(std::begin(first.field1), std::end(first.field1)));
    EXPECT_EQ(Bytes(entry.begin() + 32, entry.begin() + 36), Bytes(std::begin(first.field4), std::end(first.field4)));
    EXPECT_FALSE(first.bFlag);
    EXPECT_EQ((Bytes{0x86, 0x19, 'L', 'O', 'N', 'G', 'E', 'R', 'K', 'E', 0x00, 0x00, 0x13, 0xE0, 0, 0}),
              rig.exchanges().at(0).cdb);

    attributes.front().bFlag = true;
    MaintainHostAttributes maintain(&attributes, "NAME", 0xA0B0C0D0);
    maintain.HostModeKeyIs("K1");
    EXPECT_TRUE(maintain(rig.device));
    const Sim::ScsiExchange sent = rig.exchanges().back();
    EXPECT_EQ((Bytes{0x87, 0x19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 108, 0, 0}), sent.cdb);
    ASSERT_EQ(108u, sent.dataOut.size());
    EXPECT_EQ((Bytes{'K', '1', 0, 0, 0, 0, 0, 0}), Bytes(sent.dataOut.begin() + 4, sent.dataOut.begin() + 12));
    EXPECT_EQ((Bytes{'N', 'A', 'M', 'E', 0, 0, 0, 0}), Bytes(sent.dataOut.begin() + 12, sent.dataOut.begin() + 20));
    EXPECT_EQ((Bytes{0xA0, 0xB0, 0xC0, 0xD0}), Bytes(sent.dataOut.begin() + 24, sent.dataOut.begin() + 28));
    EXPECT_EQ(0x11, sent.dataOut[28]);
    EXPECT_EQ(0x80, sent.dataOut[29]); // the flag, not the reported options
    EXPECT_EQ(0x00, sent.dataOut[69]);
    EXPECT_EQ(Bytes(entry.begin() + 8, entry.begin() + 32), Bytes(sent.dataOut.begin() + 36, sent.dataOut.begin() + 60));
    EXPECT_EQ(Bytes(4, 0), Bytes(sent.dataOut.begin() + 60, sent.dataOut.begin() + 64));
}

TEST(AccessList, EntriesAsFarAsTheAnswerHoldsThem)
{
    ScsiTargetRig<Sim::ScriptedTarget> rig;
    Bytes answer(32 + 2 * 40, 0);
    answer[1] = 0x01;
    answer[2] = 0x00;
    answer[3] = 0x50; // 80 entries named, two sent
    for (std::size_t i = 0; i < 2; ++i)
        std::iota(answer.begin() + 32 + 40 * i, answer.begin() + 48 + 40 * i, static_cast<uint8_t>(0x10 * (i + 1)));
    rig.target->on(0x86, [answer](const Sim::ScsiExchange& e) { return Sim::hostModeReportAnswer(answer, e); });
    bool enabled = false;
    Common::list<SSP1_ACLENTRY> entries;
    SSP1ReportACL report(&enabled, &entries);
    report.SSPKeyIs("");
    EXPECT_TRUE(report(rig.device));
    EXPECT_TRUE(enabled);
    ASSERT_EQ(2u, entries.size());
    const SSP1_ACLENTRY& second = entries.back();
    EXPECT_EQ(counting(8, 0x28), Bytes(std::begin(second.field1), std::end(second.field1)));
    EXPECT_EQ(counting(8, 0x20), Bytes(std::begin(second.field2), std::end(second.field2)));
    EXPECT_EQ((Bytes{0x86, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x0A, 0x08, 0, 0}), rig.exchanges().at(0).cdb);
}

} // namespace
