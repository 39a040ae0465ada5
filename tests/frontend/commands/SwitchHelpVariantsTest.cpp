// The help variants of the switch, component, tuning and power commands by
// the controller families found: the command word alone prints the variant
// of the controllers present.
#include "tests/frontend/FrontendWorld.h"

#include <gtest/gtest.h>

using namespace FrontendTest;

namespace {

// Closing is expected when none of the controllers found supports the command, Both when only some
// do. Neither text contains the other, so each can be checked as absent while the other is
// present.
constexpr const char* Closing = " * Controller(s) detected do not support this operation.\n";
constexpr const char* Both = " Some controllers do not support this operation.\n";

enum Found { FirstOnly, SecondOnly, BothFamilies };

TreeBuilder controllersOf(Found found)
{
    // The captured value is kept for when the run builds its system.
    return [found](System& system) {
        if (found != SecondOnly)
            system.addChild(new TestAdapter(0, false));
        // The second family's controller is number 1 behind the first and 0 when alone, so the
        // numbering has no gap.
        if (found != FirstOnly)
            system.addChild(new TestAdapter(found == SecondOnly ? 0 : 1, true));
    };
}

} // namespace

TEST(SwitchHelpVariants, FollowTheFamiliesFound)
{
    struct Case {
        const char* word;
        Found found;
        std::vector<const char*> present;
        // Texts of the other variants, which would show that the wrong help was chosen or that two
        // were mixed.
        std::vector<const char*> absent;
    };
    // Texts that span a line break pin the layout: "failover off.\n * Controller(s)" fails if a
    // blank line slips in between. With both families UARTLOG joins the two forms, whereas SEEPROM
    // shows the form without <Path>.
    const Case cases[] = {
        {"FAILOVER", FirstOnly, {"    off : Turns automatic failover off.\n"}, {Both, Closing}},
        {"FAILOVER", SecondOnly, {"of the controller.\n\n", "failover off.\n * Controller(s)"}, {Both}},
        {"COPYBACK", BothFamilies, {Both}, {Closing}},
        {"SETALARM", SecondOnly, {"trigger alarm\n * Controller(s)"}, {Both}},
        {"SETMONITORLOGSEVERITY", FirstOnly, {"severity level\n\n Severity Level: 0. Emergency"}, {Closing}},
        {"SETMONITORLOGSEVERITY", SecondOnly, {"severity level\n Severity Level", Closing}, {}},
        {"SETSTATSDATACOLLECTION", SecondOnly, {"data collection\n\n"}, {Closing}},
        {"RESETSTATISTICSCOUNTERS", BothFamilies, {" Usage: RESETSTATISTICSCOUNTERS<Controller#> [nologs]"}, {Both}},
        {"SETPHY", SecondOnly, {" Example: SETPHY 1 MAXSASPHYLINKRATE 6\t\n", Closing}, {}},
        {"SEEPROM", SecondOnly, {" Usage: SEEPROM <Controller#> UPDATE <Path> [noprompt] [nologs]"}, {Both, Closing}},
        {"SEEPROM", BothFamilies, {" Usage: SEEPROM <Controller#> UPDATE [noprompt] [nologs]", Both}, {"<Path>"}},
        {"CPLD", BothFamilies, {" Invokes Controllers's CPLD version related commands", Both}, {"VERSION"}},
        {"CPLD", FirstOnly, {" Usage: CPLD <Controller#> VERSION [noprompt] [nologs]"}, {Both, Closing}},
        {"UARTLOG", FirstOnly, {"PERM/TEMP ON/OFF"}, {"CONSOLE", "Some controllers do not support all operations."}},
        {"UARTLOG", SecondOnly, {" Usage: UARTLOG <Controller#> CONSOLE"}, {"PERM/TEMP"}},
        {"UARTLOG", BothFamilies, {"PERM/TEMP ON/OFF", "CONSOLE", "Some controllers do not support all operations."}, {}},
        {"ERRORTUNABLE", SecondOnly, {"MEDIUM_ERROR_DURATION_SEC", Closing}, {Both}},
        {"SETPOWER", SecondOnly, {" Usage: SETPOWER <Controller#> POWERMODE <mode>", Closing}, {"stayawake"}},
        {"SETPOWER", BothFamilies, {"stayawake", Both}, {Closing}},
    };
    for (const Case& c : cases) {
        World world;
        // No controller number is given, so the command word alone asks for the help.
        RunResult run = world.run({"veldran", c.word}, controllersOf(c.found));
        // The enum appears as its number: 0 first only, 1 second only, 2 both.
        SCOPED_TRACE(std::string(c.word) + " " + std::to_string(c.found));
        // Printing the help this way does not count as success.
        EXPECT_EQ(run.exitCode, 1);
        for (const char* text : c.present)
            EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
        for (const char* text : c.absent)
            EXPECT_EQ(run.out.find(text), std::string::npos) << text << "\n" << run.out;
    }
}
