#include "fsaapi/adapterlogs/FsaAdapterLogs.h"
#include "fsaapi/ctrequests/adapter/CtLogRequests.h"
#include "fsaapi/dumps/MscMonitorArchive.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/AacDumpSources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// What the callback saw: each text with the length stored just before it.
struct Printed {
    int32_t length = -1; // the dump's length word; the user pointer points here
    std::vector<std::string> texts;
    std::vector<int32_t> lengths;
};

void collect(const char* text, void* user)
{
    Printed* printed = static_cast<Printed*>(user); // the length word is its first member
    printed->lengths.push_back(printed->length);
    printed->texts.emplace_back(text, static_cast<size_t>(printed->length));
}

std::vector<unsigned char> bytes(const std::string& text) { return {text.begin(), text.end()}; }

class TextDumpMonitorArchiveTest : public ::testing::Test {
protected:
    std::vector<std::string> dump(uint32_t flags = MSC_DUMP_MONITOR_ARCHIVE)
    {
        printed = Printed{};
        MSC_DumpMonitorArchive(adapter.context.get(), flags, collect, &printed);
        return printed.texts;
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    Sim::AacDumpSources dumps{*adapter.adapter};
    Printed printed;
    const std::string banner = " ***      HISTORY BUFFER FROM CONTROLLER     ***\n";
};

TEST_F(TextDumpMonitorArchiveTest, PlainLinesAreNumberedAcrossChunks)
{
    dumps->historyLog = bytes("a\r\nb" "c\nef");
    dumps->chunkLimit = 4;
    const std::vector<std::string> expected = {
        "\n\n", banner, "[01]: ", "a \n", "[02]: ", "b", "\n", // more chunks follow: b stays
        "c\n", "\n",                                          // the last chunk drops its unfinished ef
    };
    EXPECT_EQ(dump(), expected);
    for (size_t i = 0; i < printed.texts.size(); ++i)
        EXPECT_EQ(static_cast<size_t>(printed.lengths[i]), std::strlen(printed.texts[i].c_str())) << i;
    ASSERT_EQ(dumps->entryReads.size(), 2u);
    EXPECT_EQ(dumps->entryReads[1], std::make_pair(4u, 432u));
}

TEST_F(TextDumpMonitorArchiveTest, TheCallTraceMirrorsEveryPiece)
{
    sim->addFile("/var/log/fsaapi.txt", "");
    dumps->historyLog = bytes("one\ntw" "o\nthree");
    dumps->chunkLimit = 6;
    dump();
    const std::string trace = sim->readFile("/var/log/fsaapi.txt");
    for (const char* line : {"obfuscationMethod:-1", "Newline:one", "Partial:tw", "Partial/Newline:o", "Partial:thre", "Partial:e"})
        EXPECT_NE(trace.find(line), std::string::npos) << line << "\n" << trace;
}

TEST_F(TextDumpMonitorArchiveTest, LinesAreDataAndCutAtTheSegmentLimit)
{
    const std::string longLine(300, 'x');
    dumps->historyLog = bytes("%s%n%x\n" + longLine + "\nend\n");
    const std::vector<std::string> texts = dump();
    ASSERT_EQ(texts.size(), 9u);
    EXPECT_EQ(texts[3], "%s%n%x\n");
    EXPECT_EQ(texts[5], std::string(255, 'x')) << "a long line loses its line feed";
    EXPECT_EQ(texts[6], "[03]: ");
    EXPECT_EQ(texts[7], "end\n");
}

TEST_F(TextDumpMonitorArchiveTest, ScrambledChunksPassUnchanged)
{
    dumps->encoding = 2;
    std::vector<unsigned char> log(500);
    for (size_t i = 0; i < log.size(); ++i)
        log[i] = static_cast<unsigned char>('A' + i % 26);
    log[10] = '\n';
    dumps->historyLog = log;
    const std::vector<std::string> texts = dump();
    ASSERT_EQ(texts.size(), 2u) << "no banner, no line numbers";
    EXPECT_EQ(printed.lengths, (std::vector<int32_t>{432, 68}));
    EXPECT_EQ(texts[0] + texts[1], std::string(log.begin(), log.end()));
}

// A callback that leaves the stop mark in the length word gets nothing
// more, and no further chunk is read.
TEST_F(TextDumpMonitorArchiveTest, ACallbackCanStopTheDump)
{
    dumps->encoding = 2;
    dumps->historyLog.assign(2000, 'x');
    printed = Printed{};
    MSC_DumpMonitorArchive(
        adapter.context.get(), MSC_DUMP_MONITOR_ARCHIVE,
        [](const char* text, void* user) {
            collect(text, user);
            static_cast<Printed*>(user)->length = MSC_ARCHIVE_STOP;
        },
        &printed);
    EXPECT_EQ(printed.texts.size(), 1u);
    EXPECT_EQ(dumps->entryReads.size(), 1u);
}

TEST_F(TextDumpMonitorArchiveTest, NothingWithoutTheFlagAnEmptyLogOrAFailingRead)
{
    dumps->historyLog = bytes("line\n");
    EXPECT_TRUE(dump(0x7).empty());
    EXPECT_TRUE(adapter.adapter->containerRequests().empty());

    dumps->announcedLogSize = 0;
    dumps->historyLog.clear();
    EXPECT_TRUE(dump().empty());

    dumps->historyLog = bytes("line\n");
    dumps->refusedFrom = 0;
    EXPECT_EQ(dump(), (std::vector<std::string>{"\n\n", banner}));

    // A log that announces more than it delivers ends at the first empty read.
    dumps->refusedFrom = UINT32_MAX;
    dumps->announcedLogSize = 100000;
    dumps->entryReads.clear();
    dump();
    EXPECT_EQ(dumps->entryReads.size(), 2u);
}

// Through the diagnostic entry: a read the adapter refuses before the
// announced size fails the dump with the read's status, whatever was
// printed before it; the adapter's end-of-log answer ends it as a whole one.
TEST_F(TextDumpMonitorArchiveTest, ARefusedReadFailsTheDumpAndTheLogsEndEndsIt)
{
    const struct {
        const char* name;
        uint32_t refusedFrom;
        uint32_t refusal;
        FSA_STATUS status;
        size_t linesPrinted;
    } cases[] = {
        {"every read refused", 0, 152, FSA_STS_HISTORY_LOG_READ_FAILED, 0},
        {"refused after the first chunk", 430, 152, FSA_STS_HISTORY_LOG_READ_FAILED, 43},
        {"the log ends after the first chunk", 430, 151, FSA_STS_SUCCESS, 43},
        {"read whole", UINT32_MAX, 152, FSA_STS_SUCCESS, 191},
    };
    // 1,910 bytes of 10-byte lines, in chunks of 43 whole lines.
    std::string log;
    for (int line = 0; line < 191; ++line)
        log += "entry " + std::to_string(100 + line) + "\n";
    dumps->chunkLimit = 430;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dumps->historyLog = bytes(log);
        dumps->refusedFrom = c.refusedFrom;
        dumps->refusal = c.refusal;
        printed = Printed{};
        uint32_t option = 0xFFFFFFFFu;
        EXPECT_EQ(FsaDiagnostic(adapter.handle(), FSA_DIAG_MONITOR_ARCHIVE, &option, collect, &printed), c.status);
        std::string all;
        for (const std::string& text : printed.texts)
            all += text;
        size_t lines = 0;
        for (size_t at = all.find("entry "); at != std::string::npos; at = all.find("entry ", at + 1))
            ++lines;
        EXPECT_EQ(lines, c.linesPrinted);
    }
}

} // namespace
