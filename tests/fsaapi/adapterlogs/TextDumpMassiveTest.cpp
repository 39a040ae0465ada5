// The large diagnostic text dump through the diagnostic entry: the
// partition table's rows and the two forms of the controller's history.
#include "fsaapi/adapterlogs/FsaAdapterLogs.h"
#include "fsaapi/ctrequests/adapter/CtLogRequests.h"
#include "tests/fsaapi/DeadPartitionWorld.h"
#include "simulator/kernel/SimBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Container status the handlers below return along with a history line or piece.
constexpr uint32_t NvLogOk = 150;

// Called with the dump's text in parts, so it appends. `user` must point to a std::string that
// lives until the dump returns.
void collect(const char* text, void* user) { *static_cast<std::string*>(user) += text; }

// Fixture on top of `DeadPartitionWorld`, which supplies the adapter and the partition set. The
// history tests replace the adapter's log handlers to choose between the two forms and their
// answers.
class TextDumpMassive : public ::testing::Test, protected DeadPartitionWorld {
protected:
    TextDumpMassive() : DeadPartitionWorld(2) {}
    std::string dump(uint32_t sections)
    {
        std::string text;
        // Expects success, so a test that wants a failing status calls `FsaDiagnostic` itself.
        const FSA_STATUS status = FsaDiagnostic(adapter.handle(), FSA_DIAG_TEXT_DUMP, &sections, collect, &text);
        EXPECT_EQ(status, FSA_STS_SUCCESS);
        return text;
    }
    // The line-numbered history: `lines` entries "L<n>\n" from start line `start`.
    void lineHistory(uint32_t lines, uint32_t start)
    {
        // In this form the size answer carries the number of lines in the status word and the line
        // to start from in the first result.
        adapter.adapter->setContainerHandler(2, CT_GET_LOG_SIZE, [=](const Sim::AacContainerRequest&) {
            Sim::AacContainerAnswer a;
            a.ctStatus = lines;
            a.result1 = start;
            return a;
        });
        adapter.adapter->setContainerHandler(2, CT_GET_NVLOG_ENTRY, [](const Sim::AacContainerRequest& request) {
            Sim::AacContainerAnswer a;
            a.ctStatus = NvLogOk;
            // The text names the line that was asked for, so the output shows the order in which
            // lines were requested.
            const std::string text = "L" + std::to_string(request.parameters[0]) + "\n";
            a.data.assign(text.begin(), text.end());
            return a;
        });
    }
};

TEST_F(TextDumpMassive, PartitionTableRowsFollowTheHeader)
{
    set.add(Sim::AacPlacedPartition(0, 1, 1, 128, 2048));
    const std::string text = dump(MSC_DUMP_PARTITIONS);
    EXPECT_EQ(text.find("Partitions:"), 0u);
    EXPECT_NE(text.find("Par  " + std::string(16, ' ') + "Sector   " + std::string(17, ' ') + "Count  Num Flags"),
              std::string::npos)
        << text;
    const size_t rule = text.find("---  ------");
    ASSERT_NE(rule, std::string::npos);
    // Skips the rest of the ruled line, so the checks below cannot match column titles.
    const std::string rows = text.substr(text.find('\n', rule) + 1);
    EXPECT_NE(rows.find("                      128                     2048   1  "), std::string::npos) << rows;
    EXPECT_NE(rows.find("  V "), std::string::npos) << "a volume's letter";
    EXPECT_NE(rows.find("(Free Space)"), std::string::npos) << rows;
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
}

TEST_F(TextDumpMassive, LineHistoryPrintsFromTheStartLineRoundTheBuffer)
{
    lineHistory(3, 1);
    const std::string text = dump(MSC_DUMP_HISTORY);
    // With three lines starting at 1, the order is 1, 2, then round to 0. The label in brackets is
    // not the line number: the labels run 00, 01 and then 01 again after the turn.
    const size_t first = text.find("[00]: L1\n[01]: L2\n[01]: L0\n");
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_NE(text.find(" ***            host time update is sent     ***\n\n"), std::string::npos);

    lineHistory(2, 0);
    const std::string once = dump(MSC_DUMP_HISTORY);
    // A start of 0 needs no turn, so each line comes once and a blank line follows.
    EXPECT_NE(once.find("[00]: L0\n[01]: L1\n\n"), std::string::npos) << once;
}

TEST_F(TextDumpMassive, PiecewiseHistoryNumbersCompleteLinesAndDropAnUnfinishedLast)
{
    // This option bit selects the piecewise form. Without it the line-numbered requests of the
    // test above are used.
    adapter->m_generalInfo.fsaSupportedOptions |= 1u << 16;
    // Pieces "one\r\ntwo\nt" and "hree\nunfin": a line split across
    // pieces is joined, the last piece's unfinished line dropped.
    const std::string log = "one\r\ntwo\nthree\nunfin";
    adapter.adapter->setContainerHandler(2, CT_GET_LOG_SIZE, [&](const Sim::AacContainerRequest&) {
        Sim::AacContainerAnswer a;
        // Here the size is in bytes, 20 for this log, not a number of lines.
        a.ctStatus = static_cast<uint32_t>(log.size());
        return a;
    });
    adapter.adapter->setContainerHandler(2, CT_GET_NVLOG_ENTRY, [&](const Sim::AacContainerRequest& request) {
        // Pieces of at most 10 bytes from the asked offset.
        Sim::AacContainerAnswer a;
        a.ctStatus = NvLogOk;
        // Parameter 1 is a byte offset: 0 gives the first ten bytes and 10 the other ten. An
        // offset of 20 would give an empty piece, while a larger one would make `substr` throw.
        const std::string piece = log.substr(request.parameters[1], 10);
        a.data.assign(piece.begin(), piece.end());
        a.result2 = static_cast<uint32_t>(piece.size());
        return a;
    });
    const std::string text = dump(MSC_DUMP_HISTORY);
    // Numbering starts at 01 in this form, and the carriage return after "one" comes out as a
    // space.
    EXPECT_NE(text.find("[01]: one \n[02]: two\n[03]: three\n\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("unfin"), std::string::npos);
}

// A piece the adapter refuses before the total fails the dump with the
// read's status; its end-of-log answer ends the history as a whole one.
TEST_F(TextDumpMassive, ARefusedPieceFailsTheDumpAndTheLogsEndEndsIt)
{
    adapter->m_generalInfo.fsaSupportedOptions |= 1u << 16;
    Sim::AacAdapterModel& model = adapter.adapter->model();
    model.options |= 1u << 16;
    // The log is 8 + 500 + 1 = 509 bytes. Refusing from byte 432 cuts it inside the long line,
    // after 424 of its x characters.
    model.historyBuffer = "one\ntwo\n" + std::string(500, 'x') + "\n";
    model.historyRefusedFrom = 432; // the first piece comes
    // The two refusals differ in the status alone: 152 is reported as a failed read, while 151
    // counts as the end of the log and the dump succeeds.
    const struct {
        uint32_t refusal;
        FSA_STATUS status;
    } cases[] = {{152, FSA_STS_HISTORY_LOG_READ_FAILED}, {151, FSA_STS_SUCCESS}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        model.historyRefusal = c.refusal;
        std::string text;
        uint32_t sections = MSC_DUMP_HISTORY;
        EXPECT_EQ(FsaDiagnostic(adapter.handle(), FSA_DIAG_TEXT_DUMP, &sections, collect, &text), c.status);
        // Holds for both cases: text gathered before the refusal reaches the caller even when the
        // dump fails, including the start of the cut line.
        EXPECT_NE(text.find("[01]: one\n[02]: two\n[03]: xxx"), std::string::npos) << text;
    }
}

TEST_F(TextDumpMassive, AdapterTextIsNeverAFormat)
{
    lineHistory(1, 0);
    // Replaces the entry handler that `lineHistory` installed and keeps its size answer of one
    // line.
    adapter.adapter->setContainerHandler(2, CT_GET_NVLOG_ENTRY, [](const Sim::AacContainerRequest&) {
        Sim::AacContainerAnswer a;
        a.ctStatus = NvLogOk;
        // Passed to a printf-style function as the format, these would read arguments that do not
        // exist, and %n would write through one. The line must come out character for character.
        const std::string text = "%s%n%x\n";
        a.data.assign(text.begin(), text.end());
        return a;
    });
    EXPECT_NE(dump(MSC_DUMP_HISTORY).find("[00]: %s%n%x\n"), std::string::npos);
}

} // namespace
