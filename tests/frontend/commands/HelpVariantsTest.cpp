// The help variants of the task, settings and performance commands by the
// controller families present: a command word alone prints the variant of
// the controllers found.
#include "tests/frontend/FrontendWorld.h"
#include "tests/frontend/TextChecks.h"

#include <gtest/gtest.h>

using namespace FrontendTest;

namespace {

// Checks the help that task, settings and performance command words print when given no arguments,
// for one controller family or both. The test walks a table; for each row families() supplies a
// builder that fills the system with the adapters asked for, and the captured output is searched
// for required and forbidden texts.
TreeBuilder families(bool first, bool second)
{
    // Both flags are copied into the builder, which runs only after this call has returned.
    return [first, second](System& system) {
        // Counts added adapters only: a second-family adapter gets id 0 when alone and id 1 behind
        // a first-family one.
        unsigned long id = 0;
        if (first)
            system.addChild(new TestAdapter(id++, false));
        if (second)
            system.addChild(new TestAdapter(id++, true));
    };
}

constexpr const char* ClosingNote = " * Controller(s) detected do not support this operation.\n";
constexpr const char* BothNote = " Some controllers do not support this operation.\n";

} // namespace

TEST(HelpVariants, FollowTheFamiliesFound)
{
    struct Case {
        const char* word;
        bool first, second;
        // Texts the output must contain; unlike the two flags above, this does not describe
        // controllers.
        std::vector<const char*> present;
        std::vector<const char*> absent;
    };
    // Rows for the same word pin what sets its variants apart: R1SEQDETTHR must appear for
    // SETCUSTOMMODE with both families and be missing with the first alone. SETBIOSPARAMS expects
    // BothNote with just one first-family adapter, so that note does not imply two controllers.
    const Case cases[] = {
        {"SETCONTROLLERPARAM", true, false, {ClosingNote, "RAID1WRITEBUFFERING <Enable | Disable>"}, {BothNote}},
        {"SETCONTROLLERPARAM", false, true, {"QUEUEDEPTH <QDepth>"}, {ClosingNote, BothNote, "RAID1WRITEBUFFERING"}},
        {"SETCONTROLLERPARAM", true, true, {BothNote, "RAID1WRITEBUFFERING"}, {ClosingNote}},
        {"GETPERFORM", false, true, {ClosingNote}, {BothNote}},
        {"GETPERFORM", true, true, {BothNote}, {ClosingNote}},
        {"SETCUSTOMMODE", true, true, {"R1SEQDETTHR (RAID1_SEQUENTIAL_DETECTION_THRESHOLD)."}, {ClosingNote}},
        {"SETCUSTOMMODE", true, false, {"IOLIMSATASSD (IO_LIMIT_SATA_SSD)."}, {"R1SEQDETTHR", ClosingNote}},
        {"SETBIOSPARAMS", false, true, {"POSTPROMPTTIMEOUT <timeout>"}, {"RUNTIMEBIOS", BothNote}},
        {"SETBIOSPARAMS", true, false, {"RUNTIMEBIOS", BothNote}, {"POSTPROMPTTIMEOUT"}},
        {"SETCONTROLLERMODE", false, true, {"5  - Mixed"}, {"0  - RAID: Expose RAW"}},
        {"SETCONNECTORMODE", true, false, {"1 - HBA mode", "2 - RAID: Hide RAW"}, {"0 - RAID: Expose RAW", "3 - Mixed"}},
        {"TASK", true, false, {"[<password>][noprompt]"}, {"PATTERN <ErasePattern>"}},
        {"TASK", false, true, {"Physical Tasks : secureerase", "PATTERN <ErasePattern>"}, {"LOGICALDRIVE"}},
        {"SETPRIORITY", false, true, {"REBUILD <New Priority>", "MEDIUMHIGH"}, {"[Task ID#]  :"}},
        {"CONSISTENCYCHECK", true, false, {" Example: CONSISTENCYCHECK 1 period 30\n"}, {"PARALLELCOUNT"}},
        {"CONSISTENCYCHECK", false, true, {"PARALLELCOUNT"}, {"Period <Days>"}},
    };
    for (const Case& c : cases) {
        World world;
        RunResult run = world.run({"veldran", c.word}, families(c.first, c.second));
        // Placed ahead of the checks so that a failure names its row, such as "TASK second".
        SCOPED_TRACE(std::string(c.word) + (c.first ? " first" : "") + (c.second ? " second" : ""));
        EXPECT_EQ(run.exitCode, 1);
        // These are non-fatal checks, so one missing text does not hide the remaining texts or
        // rows.
        for (const char* text : c.present)
            EXPECT_TRUE(has(run.out, text)) << text << "\n" << run.out;
        for (const char* text : c.absent)
            EXPECT_FALSE(has(run.out, text)) << text << "\n" << run.out;
    }
}
