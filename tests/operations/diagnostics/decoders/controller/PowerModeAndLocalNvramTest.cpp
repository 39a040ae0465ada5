// The power modes and the local NVRAM of a simulated controller: the
// pending and current modes named by their bits, the NVRAM form chosen by
// board before family, the dump laid out with its raw member (the form's
// own bytes when the learned size is larger, zeros past a short reply), and
// failed reads.
#include "operations/diagnostics/decoders/controller/LocalNvramDump.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "tests/operations/diagnostics/BmicDiagnosticRig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace DiagnosticTest;
using Operations::ReadDeviceDiagnosticInfo;

// Checks two controller reads against a simulated device: the power mode words turned into named
// bit entries, and the local NVRAM dump whose layout depends on board and firmware family. The
// tests prepare the reply or a fault on the rig, let the decoder add to an empty controller node,
// and compare the node it leaves. They also inspect the commands the rig recorded, so the number
// of sends and the buffer size are checked along with the decoded text.
constexpr uint8_t PowerMode = 0xEE;
constexpr uint8_t LocalNvramRead = 0x43;

// Renders a mode entry as "bit label=mode status", for example "2 Current Power
// Mode=ATTR_VALUE_POWER_MODE_PERFORMANT <absent>", where the last part stands for a missing
// status.
std::vector<std::string> modeEntries(const CompositePtr& member)
{
    std::vector<std::string> lines;
    for (const CompositePtr& entry : children(member)) {
        const auto meta = metaValueOf(entry);
        lines.push_back(text(entry, "ATTR_NAME_VALUE") + " " + meta.first + "=" + meta.second + " " +
                        text(entry, "ATTR_NAME_STATUS"));
    }
    return lines;
}

TEST(PowerModeDecoder, EachModeBitNamesItsModeUnderItsLabel)
{
    const std::string Pending = "Pending Power Mode=ATTR_VALUE_POWER_MODE_";
    const std::string Current = "Current Power Mode=ATTR_VALUE_POWER_MODE_";
    const struct {
        // The first reply word feeds the entries labelled pending and the second those labelled
        // current. A word of 4 has bit 2 set and gives the performant mode; 3 has bits 0 and 1 set
        // and gives two entries; 0xFFFFFFF8 sets only bits from 3 upwards, which give none.
        uint32_t operational;
        uint32_t configured;
        std::vector<std::string> pending;
        std::vector<std::string> current;
    } cases[] = {
        {0, 4, {}, {"2 " + Current + "PERFORMANT <absent>"}},
        {3, 0, {"0 " + Pending + "LOW <absent>", "1 " + Pending + "LOW_AUTOMATED <absent>"}, {}},
        {0xFFFFFFF8u, 0xFFFFFFF8u, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.operational) + "/" + std::to_string(c.configured));
        BmicDiagnosticRig rig;
        // The warning word is nonzero on purpose: its set bits must not produce entries.
        rig.bmic->setBlock(PowerMode, Reply(12).set(0, 4, c.operational).set(4, 4, c.configured).set(8, 4, 7).bytes);
        const CompositePtr node = structureNode("controller");
        ReadDeviceDiagnosticInfo::GetPowerModeData(*rig.controller, node);
        ASSERT_EQ(1u, children(node).size());
        const CompositePtr structure = children(node)[0];
        EXPECT_EQ("GET_POWER_MODE", text(structure, "ATTR_NAME_NAME"));
        EXPECT_EQ(c.pending, modeEntries(childNamed(structure, "dwPowerModeOperational")));
        EXPECT_EQ(c.current, modeEntries(childNamed(structure, "dwPowerModeConfigured")));
        EXPECT_TRUE(children(childNamed(structure, "dwWarningMap")).empty());
        const auto sent = rig.sent(PowerMode);
        // The decoder has to get by with a single command whose buffer is exactly the 12-byte
        // reply.
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(1u, sent[0].parameter);
        EXPECT_EQ(12u, sent[0].bufferSize);
    }
}

TEST(PowerModeDecoder, AFailedReadLeavesItsErrorNode)
{
    BmicDiagnosticRig rig;
    rig.bmic->injectFaultFor(PowerMode, Sim::checkCondition(5, 0x20, 0));
    const CompositePtr node = structureNode("controller");
    ReadDeviceDiagnosticInfo::GetPowerModeData(*rig.controller, node);
    ASSERT_EQ(1u, children(node).size());
    EXPECT_EQ("GET_POWER_MODE", text(children(node)[0], "ATTR_NAME_NAME"));
    // at() throws on an empty list, so a missing error child fails the test instead of reading
    // past the end.
    EXPECT_EQ("ATTR_NAME_ERROR", children(children(node)[0]).at(0)->first);
}

// Wraps the index around the table's length, which the dravikBoards call fills in, so it has to
// run before the modulo.
LocalNvram::BoardId listedBoard(std::size_t i)
{
    std::size_t count = 0;
    const LocalNvram::BoardId* boards = LocalNvram::dravikBoards(count);
    return boards[i % count];
}

TEST(LocalNvram, TheBoardListComesBeforeTheFamily)
{
    std::size_t count = 0;
    const LocalNvram::BoardId* boards = LocalNvram::dravikBoards(count);
    ASSERT_EQ(10u, count);
    // All listed boards share their low half, so the high half is what tells them apart. The
    // boards built below depend on this.
    for (std::size_t i = 1; i < count; ++i)
        EXPECT_EQ(boards[0].low, boards[i].low);

    using LocalNvram::Form;
    const LocalNvram::BoardId listed = listedBoard(3);
    // Keeps the shared low half and changes the high one, which shows that matching the low half
    // alone is not enough; swapped shows that the two halves are not interchangeable.
    const LocalNvram::BoardId unlisted{listed.low, 0};
    const LocalNvram::BoardId swapped{listed.high, listed.low};
    // The first case shows one family giving no form even for a listed board. Otherwise a listed
    // board gives Dravik, even with an empty family, and the remaining boards go by family name,
    // which is matched with its case.
    const struct {
        const char* family;
        LocalNvram::BoardId board;
        Form form;
    } cases[] = {
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VORN_TALONIX", listed, Form::None},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_DOZNER", listed, Form::Dravik},
        {"", listed, Form::Dravik},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_DOZNER", unlisted, Form::Dozner},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX", swapped, Form::Dozner},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOXTRAL", {0, 0}, Form::Dozner},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TROLLAN", {0, 0}, Form::Dozner},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MERCAN", unlisted, Form::None},
        {"", {0, 0}, Form::None},
        {"attr_value_controller_firmware_family_dozner", {0, 0}, Form::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + std::to_string(c.board.low) + "/" + std::to_string(c.board.high));
        EXPECT_EQ(c.form, LocalNvram::formFor(c.family, c.board));
    }
}

// The raw member's bytes as a vector.
std::vector<std::string> rawBytes(const CompositePtr& raw)
{
    // A byte takes four characters plus a separator, hence the step of 5: "0x01 0x5A" gives "0x01"
    // at 0 and "0x5A" at 5. A trailing separator would not change the count.
    std::vector<std::string> bytes;
    const std::string value = text(raw, "ATTR_NAME_VALUE");
    for (std::size_t i = 0; i < value.size(); i += 5)
        bytes.push_back(value.substr(i, 4));
    return bytes;
}

TEST(LocalNvram, TheDumpShowsTheFormsOwnBytes)
{
    const struct {
        const char* name;
        LocalNvram::Form form;
        unsigned cached;     // learned size for opcode 43h (0: none)
        std::size_t answered;
        std::size_t size;
        // The buffer follows the learned size when there is one, while the dump keeps to the form:
        // with 4096 learned, 4096 bytes are requested and 1024 shown.
        uint32_t buffer;
        const char* layout;
    } cases[] = {
        {"dravik", LocalNvram::Form::Dravik, 0, 1024, 1024, 1024, "DRAVIK_LOCAL_NVRAM"},
        {"dravik, 4096 learned", LocalNvram::Form::Dravik, 4096, 4096, 1024, 4096, "DRAVIK_LOCAL_NVRAM"},
        {"dozner", LocalNvram::Form::Dozner, 0, 8192, 8192, 8192, "DOZNER_LOCAL_NVRAM"},
        // Only the bytes the controller returned are shown.
        {"dozner, short reply", LocalNvram::Form::Dozner, 0, 100, 100, 8192, "DOZNER_LOCAL_NVRAM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BmicDiagnosticRig rig;
        // Has to be stored before addDump runs, since that is where the request's size is chosen.
        if (c.cached != 0)
            rig.controller->WriteSizeToCacheFor(LocalNvramRead, c.cached);
        std::vector<uint8_t> block(c.answered, 0x5A);
        // A first byte unlike the rest reveals a dump that does not start at the beginning of the
        // reply.
        block[0] = 0x01;
        rig.bmic->setBlock(LocalNvramRead, block);
        const CompositePtr node = structureNode("controller");
        LocalNvram::addDump(c.form, *rig.controller, node);
        ASSERT_EQ(1u, children(node).size());
        const CompositePtr structure = children(node)[0];
        EXPECT_EQ(c.layout, text(structure, "ATTR_NAME_NAME"));
        // The raw member must come last, after the members of the form's layout.
        const CompositePtr raw = children(structure).back();
        EXPECT_EQ("bNVRAMRawHexDump", text(raw, "ATTR_NAME_NAME"));
        EXPECT_EQ("BYTE []", text(raw, "ATTR_NAME_TYPE"));
        EXPECT_EQ(std::to_string(c.size), text(raw, "ATTR_NAME_SIZE"));
        EXPECT_EQ("0", text(raw, "ATTR_NAME_OFFSET"));
        const std::vector<std::string> bytes = rawBytes(raw);
        // Fatal, so that the element accesses below stay inside the vector.
        ASSERT_EQ(c.size, bytes.size());
        EXPECT_EQ("0x01", bytes[0]);
        // Looks at the last byte that is both returned and shown: index 1023 for 4096 answered
        // bytes in the 1024-byte form, 99 for the short reply.
        EXPECT_EQ("0x5A", bytes[std::min(c.answered, c.size) - 1]);
        if (c.answered < c.size) {
            EXPECT_EQ("0x00", bytes[c.answered]);
        }
        const auto sent = rig.sent(LocalNvramRead);
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(c.buffer, sent[0].bufferSize);
    }
}

// Both calls share one parent node. The first leaves a named structure without the raw member; the
// second, with no form, must change neither the child count nor the number of commands.
TEST(LocalNvram, AFailedReadLeavesOnlyItsErrorNodeAndNoFormReadsNothing)
{
    BmicDiagnosticRig rig;
    rig.bmic->injectFaultFor(LocalNvramRead, Sim::checkCondition(5, 0x20, 0));
    const CompositePtr node = structureNode("controller");
    LocalNvram::addDump(LocalNvram::Form::Dravik, *rig.controller, node);
    ASSERT_EQ(1u, children(node).size());
    EXPECT_EQ("DRAVIK_LOCAL_NVRAM", text(children(node)[0], "ATTR_NAME_NAME"));
    EXPECT_FALSE(childNamed(children(node)[0], "bNVRAMRawHexDump"));
    LocalNvram::addDump(LocalNvram::Form::None, *rig.controller, node);
    EXPECT_EQ(1u, children(node).size());
    // The failed send is recorded too, so a count of 1 means that it was not retried and that the
    // call without a form sent nothing.
    EXPECT_EQ(1u, rig.sent(LocalNvramRead).size());
}

} // namespace
