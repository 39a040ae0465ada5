// GETCONFIG through the real entry on controllers of both families and one
// in HBA mode, each section word against its golden listing.
#include "tests/frontend/ListingWorlds.h"
#include "tests/support/KeptOutput.h"

#include "tests/support/SourcePath.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace FrontendTest;

namespace {

// A golden file that cannot be opened gives an empty string, not an error; the comparison fails
// all the same, because the actual text ends in an exit line.
std::string golden(const std::string& name)
{
    std::ifstream in(TestSupport::sourceFolderOf(__FILE__) / "golden" / (name + ".txt"));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Listing {
    const char* family;
    TreeBuilder builder;
    std::vector<std::string> sections;
};

} // namespace

TEST(GetConfigListing, EverySectionMatchesItsGoldenListing)
{
    const Listing listings[] = {
        {"first", buildFirstFamilyController, {"", "AD", "LD", "LD 2", "LD 5", "PD", "MC", "CN", "AR"}},
        {"second", buildSecondFamilyController, {"", "AD", "LD", "AR", "AR 0", "AR 7", "PD", "MC", "CN"}},
        {"hba", buildHbaModeController, {"", "LD", "AR", "PD"}},
    };
    for (const Listing& listing : listings) {
        for (const std::string& section : listing.sections) {
            // A new world for each section, so that nothing an earlier run left in its world can
            // show in this listing.
            World world;
            std::vector<std::string> words = {"veldran", "GETCONFIG", "1"};
            // Splitting at blanks turns "LD 2" into the two arguments LD and 2, while the empty
            // section adds no argument.
            std::istringstream parts(section);
            for (std::string part; parts >> part;)
                words.push_back(part);
            RunResult run = world.run(words, listing.builder);
            // For the family "first", section "LD 2" reads first-LD-2.txt and the empty section
            // first.txt, without a dash.
            std::string name = std::string(listing.family) + (section.empty() ? "" : "-") + section;
            for (char& c : name)
                if (c == ' ')
                    c = '-';
            std::string expected = golden(name);
            // The exit code is part of the compared text, so a golden file fixes it too.
            std::string actual = run.out + "exit " + std::to_string(run.exitCode) + "\n";
            EXPECT_EQ(actual, expected) << TestSupport::keptWhenDifferent(name, actual, expected);
        }
    }
}

TEST(GetConfigListing, NoSectionWordAndAlListTheSame)
{
    World world;
    RunResult plain = world.run({"veldran", "GETCONFIG", "1"}, buildFirstFamilyController);
    RunResult all = world.run({"veldran", "GETCONFIG", "1", "al"}, buildFirstFamilyController);
    EXPECT_EQ(plain.out, all.out);
    EXPECT_EQ(plain.exitCode, 0);
    std::vector<std::string> log = world.eventLog();
    // Both runs write to this world's log, so its last entry is the second run's; the 26
    // characters skipped are the date's 24 and two blanks.
    EXPECT_EQ(log.back().substr(26), "Status: success, ReturnCode: 0x0");
}
