// The help variants of the smaller configuration commands by the
// controller families present and the HBA mode: a command word alone
// prints the variant of the controllers found, the hidden commands too.
#include "tests/frontend/FrontendWorld.h"
#include "tests/frontend/TextChecks.h"

#include <gtest/gtest.h>

using namespace FrontendTest;

namespace {

// Runs configuration command words without arguments against made-up sets of controllers and
// checks the exit code and the help text printed. A Present value says which adapters exist,
// controllers() turns it into a builder that world.run() is given, and a table row lists the texts
// that must and must not appear. The rows are independent of each other, as each gets its own
// World.
struct Present {
    bool first = false;
    bool second = false;
    // Only modifies adapters that the other two flags add: set alone it yields no controller,
    // which is why Hba below sets first as well.
    bool hba = false; // every controller in HBA mode
};

// The builder keeps its own copy of p, since it is run after this function has returned and the
// parameter is gone.
TreeBuilder controllers(Present p)
{
    return [p](System& system) {
        // Advances only when an adapter is added, so ids have no gaps: Second gives its single
        // adapter id 0, Both gives the first family 0 and the second 1.
        unsigned long id = 0;
        for (bool second : {false, true}) {
            // Each pass tests the flag of its own family. With Second, the false pass finds
            // p.first unset and skips, and the true pass finds p.second set and goes on.
            if (second ? !p.second : !p.first)
                continue;
            auto* controller = new TestAdapter(id++, second);
            if (p.hba)
                controller->setMode(2);
            system.addChild(controller);
        }
    };
}

// Neither note's text contains the other's, so a row can demand one and forbid the other.
constexpr const char* ClosingNote = " * Controller(s) detected do not support this operation.\n";
constexpr const char* BothNote = " Some controllers do not support this operation.\n";
constexpr Present First{true, false, false};
constexpr Present Second{false, true, false};
constexpr Present Both{true, true, false};
constexpr Present Hba{true, false, true};

} // namespace

TEST(ConfigHelpVariants, FollowTheFamiliesAndModesFound)
{
    struct Case {
        const char* word;
        Present present;
        std::vector<const char*> shown;
        std::vector<const char*> absent;
    };
    // The note does not follow from the number of controllers: RESTORE expects BothNote with one
    // first-family adapter, and BOOTDEVICE with one in HBA mode. Where a text spans several lines,
    // as for BACKUP with First, the lines must also follow each other directly.
    const Case cases[] = {
        {"SPLITMIRROR", First, {ClosingNote, "RAID 1, RAID 1, RAID 1(ZDQ)"}, {BothNote}},
        {"SPLITMIRROR", Second, {"RAID 1, RAID 10, RAID 1(ZDQ) or RAID10(ZDQ)"}, {ClosingNote, BothNote}},
        {"SPLITMIRROR", Both, {BothNote}, {ClosingNote}},
        {"UNINIT", Second, {ClosingNote}, {BothNote}},
        {"UNINIT", Both, {BothNote, " Usage: UNINIT <Controller#> ALL  \n"}, {ClosingNote}},
        {"IDENTIFY", First, {" Usage: IDENTIFY <Controller#> TEMBRA [nologs]\n"}, {"TIME <BlinkTime>", "ARRAY"}},
        {"IDENTIFY", Second, {" Usage: IDENTIFY <Controller#> ARRAY <Array#> [TIME <BlinkTime>] [nologs]\n"},
         {"TEMBRA", "START"}},
        {"IDENTIFY", Both, {"    START\t  : Starts blinking the device(s) until stop command is issued.\n", "TEMBRA"}, {}},
        {"IDENTIFY", Hba, {" Identifies a physical device.\n"}, {"LOGICALDRIVE"}},
        {"SETBOOT", First, {" Mark a logical device to be the bootable device.\n"}, {"DEVICE <Channel# ID#>"}},
        {"SETBOOT", Second, {" Usage: SETBOOT <Controller#> DEVICE <Channel# ID#> TYPE <Boot Type> [nologs] \n",
                             "LOGICALDRIVE <LogicalDrive#> [TYPE <Mode>]"}, {}},
        {"SETBOOT", Hba, {" Mark a physical device to be the bootable device.\n"}, {"LOGICALDRIVE"}},
        {"SETARRAYPARAM", Both, {BothNote, "  CONSOLIDATESPACE   :"}, {}},
        {"ATAPASSWORD", Both, {BothNote, " SET:  Sets password.\n"}, {}},
        {"ATAPASSWORD", First, {" CLEAR:  Clears password.\n"}, {BothNote}},
        {"SETCONFIG", First, {" Usage: SETCONFIG <Controller#> DEFAULT [noprompt] [nologs]\n"}, {}},
        {"RESCAN", First, {" Usage: RESCAN ALL [nologs]\n"}, {}},
        {"SETNAME", Second, {" Usage: SETNAME <Controller#> LOGICALDRIVE <LogicalDrive#> <New Name> [nologs]\n"}, {}},
        {"BOOTDEVICE", Hba, {BothNote, " Example: BOOTDEVICE 1 DEVICE CLEAR \n"}, {"LOGICALDRIVE", ClosingNote}},
        {"BOOTDEVICE", Second, {ClosingNote, " Example: BOOTDEVICE 1 LOGICALDRIVE 0 \n"}, {BothNote}},
        {"BOOTDEVICE", First, {" Usage: BOOTDEVICE <Controller#> DISPLAYBOOTDEVICE \n"}, {BothNote, ClosingNote}},
        {"BACKUP", Both, {BothNote, "    File Name:  Name of the file to save the configuration to.\n"}, {ClosingNote}},
        {"BACKUP", First, {" Save the controller's current configuration to a file.\n"
                           "    File Name:  Name of the file to save the configuration to.\n"},
         {BothNote, ClosingNote}},
        {"BACKUP", Second, {ClosingNote}, {BothNote}},
        {"RESTORE", First, {BothNote, "    noprompt:  Don't prompt for confirmation.\n"}, {ClosingNote}},
        {"RESTORE", Second, {"    noprompt:  Don't prompt for confirmation.\n\n * Controller(s) detected do not support this operation.\n"}, {BothNote}},
    };
    for (const Case& c : cases) {
        World world;
        RunResult run = world.run({"veldran", c.word}, controllers(c.present));
        // Names the row in failures of the checks below, for example "IDENTIFY first hba"; it
        // lasts until the end of this pass.
        SCOPED_TRACE(std::string(c.word) + (c.present.first ? " first" : "") + (c.present.second ? " second" : "") +
                     (c.present.hba ? " hba" : ""));
        // Printing help counts as exit code 1 in every row, even where the command supports the
        // controller.
        EXPECT_EQ(run.exitCode, 1);
        for (const char* text : c.shown)
            EXPECT_TRUE(has(run.out, text)) << text << "\n" << run.out;
        // An empty list checks nothing here, so such a row says only what must be shown.
        for (const char* text : c.absent)
            EXPECT_FALSE(has(run.out, text)) << text << "\n" << run.out;
    }
}
