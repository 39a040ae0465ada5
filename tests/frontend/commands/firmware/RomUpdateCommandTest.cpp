// ROMUPDATE and RESET through the entry over controllers built in code,
// with image files in a temporary folder: the image names, the selection,
// the downlevel check, the per-controller lines and event-log entries, and
// the outcome over every attempted update.
#include "frontend/commands/firmware/RomUpdate.h"
#include "tests/frontend/commands/ChangeCommandWorld.h"
#include "tests/frontend/TextChecks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

using namespace FrontendTest;

namespace {

// The image files are real files below the simulated kernel's root folder, while the flashes
// themselves are only noted in the shared ChangeRecord, from which the tests read which controller
// was given which file.
class RomUpdateCommand : public testing::Test {
protected:
    void SetUp() override
    {
        // The record is shared by the tests, so flashes, resets and scripted results of an earlier
        // one must be dropped.
        ChangeRecord::current().clear();
        images = world.kernel().root() + "/images";
        ::mkdir(images.c_str(), 0775);
    }
    ChangeRecord& record() { return ChangeRecord::current(); }

    // The content is a mere placeholder: these tests depend on the file's name and on its
    // existence.
    void image(const std::string& name)
    {
        std::ofstream(images + "/" + name) << "image";
    }

    RunResult update(std::vector<std::string> args, const TreeBuilder& builder)
    {
        std::vector<std::string> words = {"veldran", "ROMUPDATE"};
        words.insert(words.end(), args.begin(), args.end());
        // Added to each line built here, so a test of a line without arguments has to call
        // world.run itself.
        words.push_back("noprompt");
        return world.run(words, builder);
    }

    std::vector<std::string> updateEntries()
    {
        std::vector<std::string> found;
        // Keeps only the per-controller entries and cuts off what precedes "Update: BIOS", so that
        // a whole entry can be compared as text.
        for (const std::string& line : world.eventLog())
            if (line.find("Update: BIOS") != std::string::npos)
                found.push_back(line.substr(line.find("Update: BIOS")));
        return found;
    }

    World world;
    std::string images;
};

// Controllers 1 and 2 of the first family and 3 of the second.
TreeBuilder threeControllers(const std::function<void(System&)>& change = {})
{
    // The capture copies `change`, which matters because the builder is used after the reference
    // to a temporary has ended.
    return [=](System& system) {
        // The second argument counts from 0 while the command line counts from 1, so controller 3
        // appears as 2 in the record.
        addChangeController(system, 0, false, 1);
        addChangeController(system, 1, false, 1);
        addChangeController(system, 2, true, 1);
        // An empty function must not be called, hence the check. It runs last, so `change` finds
        // all three controllers in place.
        if (change)
            change(system);
    };
}

} // namespace

// Follows the search for an image: a name without its ending gets "01.ufi" added, so "/fw" finds
// "/fw01.ufi". The name is tried as typed, then in upper and in lower case.
TEST_F(RomUpdateCommand, ImageNames)
{
    image("fw01.ufi");
    RunResult completed = update({"1", images + "/fw"}, threeControllers());
    EXPECT_EQ(completed.exitCode, 0) << completed.out;
    EXPECT_EQ(record().flashed, (std::vector<std::string>{"0:" + images + "/fw01.ufi"}));
    EXPECT_TRUE(contains(completed.out, "Updating controller 1 firmware...Succeeded\n"
                                        "A new software image has been applied to controller 1.\n"
                                        "You must restart the system for firmware updates to take effect.\n"));

    // The record keeps growing until it is cleared, and the comparisons expect a single flash.
    record().clear();
    update({"1", images + "/fw01.ufi"}, threeControllers());
    EXPECT_EQ(record().flashed, (std::vector<std::string>{"0:" + images + "/fw01.ufi"})) << "used unchanged";

    // The base part of the name in upper case, then in lower case.
    record().clear();
    image("ABC01.ufi");
    // Only the last part of the path changes case: "abc" becomes "ABC", while the folder and
    // "01.ufi" stay as they are.
    update({"1", images + "/abc"}, threeControllers());
    EXPECT_EQ(record().flashed, (std::vector<std::string>{"0:" + images + "/ABC01.ufi"}));
    record().clear();
    image("xyz01.ufi");
    // Neither XyZ01.ufi nor XYZ01.ufi exists, so the lower-case name is the one left to find. This
    // relies on a file system that tells case apart.
    update({"1", images + "/XyZ"}, threeControllers());
    EXPECT_EQ(record().flashed, (std::vector<std::string>{"0:" + images + "/xyz01.ufi"}));

    record().clear();
    RunResult missing = update({"1", images + "/none"}, threeControllers());
    EXPECT_EQ(missing.exitCode, 2);
    // The message gives the name as typed with its ending, not one of the case variants.
    EXPECT_TRUE(contains(missing.out, images + "/none01.ufi does not exist.\n"));

    // The second family takes a .bin file by its whole path.
    image("fw.bin");
    image("fw.img");
    RunResult bin = update({"3", images + "/fw.bin"}, threeControllers());
    EXPECT_EQ(bin.exitCode, 0) << bin.out;
    EXPECT_EQ(record().flashed, (std::vector<std::string>{"2:" + images + "/fw.bin"}));
    RunResult other = update({"3", images + "/fw.img"}, threeControllers());
    EXPECT_EQ(other.exitCode, 2);
    EXPECT_TRUE(contains(other.out, ".bin extension not found in the input provided."));
    // The record was not cleared after the accepted .bin file, so a count still at 1 means that
    // the refused one flashed nothing.
    EXPECT_EQ(record().flashed.size(), 1u);
}

TEST_F(RomUpdateCommand, ArgumentRules)
{
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    // No image file is created for these rows. A missing file would end with 2, so the codes 3 and
    // 6 show that the line is refused before the file is looked for.
    const Case cases[] = {
        {{"1"}, 3},
        {{"x", "fw"}, 3},
        {{"9", "fw"}, 6},
        {{"1", "fw", "/skip"}, 3},
        {{"1", "fw", "newversion"}, 3},
        {{"1", "fw", "newversion", "12a"}, 3},
        {{"1", "fw", "bogus"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(update(c.args, threeControllers()).exitCode, c.exitCode);
    }
    EXPECT_TRUE(record().flashed.empty());
}

TEST_F(RomUpdateCommand, DownlevelNeedsForce)
{
    image("fw01.ufi");
    // The controllers built here report build 32118, so 30000 counts as downlevel.
    RunResult refused = update({"1", images + "/fw", "newversion", "30000"}, threeControllers());
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(contains(refused.out, "Cannot flash controller 1 with downlevel firmware.  Use 'force' to override.\n"));
    EXPECT_TRUE(record().flashed.empty());
    // A refusal leaves no entry in the event log; only an attempted update does.
    EXPECT_TRUE(updateEntries().empty());

    RunResult forced = update({"1", images + "/fw", "newversion", "30000", "force"}, threeControllers());
    EXPECT_EQ(forced.exitCode, 0) << forced.out;
    EXPECT_EQ(record().flashed.size(), 1u);
    EXPECT_EQ(updateEntries(), (std::vector<std::string>{
                                   "Update: BIOS, Old version: 7.5-0 (32118), New version: 30000, Status: success, "
                                   "ReturnCode: 0x0"}));
}

TEST_F(RomUpdateCommand, AllControllersReportEveryAttempt)
{
    image("fw01.ufi");
    // Controller 2 fails; the second-family controller is left out.
    Ret failure(-5);
    failure.APIReturnCode = 12;
    // The results are handed out in the order of the flashes: controller 1 succeeds and controller
    // 2 fails. Controller 3 is skipped and uses up none.
    record().flashResults = {Ret(0), failure};
    RunResult mixed = update({"all", images + "/fw", "newversion", "40000"}, threeControllers());
    EXPECT_EQ(mixed.exitCode, 1) << mixed.out;
    EXPECT_TRUE(contains(mixed.out, "Controller 3 does not support firmware updates using ALL command."));
    EXPECT_TRUE(contains(mixed.out, "Updating controller 2 firmware...Failed\n"));
    // The failed flash is recorded too, and the failure of one controller still leaves both
    // attempted.
    EXPECT_EQ(record().flashed.size(), 2u);
    const std::vector<std::string> entries = updateEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(contains(entries[0], "Status: success"));
    EXPECT_TRUE(contains(entries[1], "Status: failure"));
    EXPECT_TRUE(contains(mixed.out, "\nCommand failed.\n"));

    // A failure the driver reports as needing a new attempt passes its
    // code through.
    record().clear();
    Ret busy(-5);
    // Same return code as the failure above, but this API code turns the exit code from 1 into 16.
    busy.APIReturnCode = 590;
    record().flashResults = {Ret(0), busy};
    EXPECT_EQ(update({"all", images + "/fw", "newversion", "40000"}, threeControllers()).exitCode, 16);

    // With the record cleared there are no scripted results left, and both flashes succeed. No
    // version is given either, so there is nothing to compare for a downlevel check.
    record().clear();
    EXPECT_EQ(update({"all", images + "/fw"}, threeControllers()).exitCode, 0);
    EXPECT_EQ(record().flashed.size(), 2u);

    // Only second-family controllers: nothing is selected.
    record().clear();
    RunResult none = update({"all", images + "/fw"}, [](System& system) { addChangeController(system, 0, true, 1); });
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_TRUE(contains(none.out, "No controllers have been selected for update.\n"));
}

// An update the library refused outright aborts the command, with the
// outcome's event-log entry beside the controller's.
TEST_F(RomUpdateCommand, AnUpdateTheLibraryRefusesAbortsTheCommand)
{
    image("fw01.ufi");
    // The return code decides the ending: -5 above gives "Command failed" and exit code 1, -1
    // gives "Command aborted" and 2.
    record().flashResults = {Ret(-1)};
    const RunResult refused = update({"1", images + "/fw"}, threeControllers());
    EXPECT_EQ(refused.exitCode, 2) << refused.out;
    EXPECT_TRUE(contains(refused.out, "Updating controller 1 firmware...Failed\n"));
    EXPECT_TRUE(contains(refused.out, "\nCommand aborted.\n")) << refused.out;
    EXPECT_FALSE(contains(refused.out, "Command failed.")) << refused.out;
    const std::vector<std::string> log = world.eventLog();
    // Has to be fatal, since back() on an empty log is undefined.
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(contains(log.back(), "Status: ")) << log.back();
    // The last entry is the one for the outcome of the whole command; the controller's own entry
    // would contain "Update: BIOS".
    EXPECT_FALSE(contains(log.back(), "Update: BIOS")) << log.back();
}

TEST_F(RomUpdateCommand, PreservedCacheAndReset)
{
    image("fw01.ufi");
    RunResult preserved = update({"1", images + "/fw"}, threeControllers([](System& system) {
        // The first child is controller 1, the one the command is then asked to flash. The cast
        // works because the builder has already added it.
        auto* controller = dynamic_cast<RecordingAdapter*>(system.getChildren().front());
        controller->setFeature(featDDRCachePreservation, 1);
        controller->setDdrCacheState(1);
    }));
    EXPECT_EQ(preserved.exitCode, 2);
    EXPECT_TRUE(contains(preserved.out, "Controller 1 cannot be flashed because the controller is in the preserved state.\n"));

    RunResult reset = world.run({"veldran", "RESET", "2"}, threeControllers());
    EXPECT_EQ(reset.exitCode, 0) << reset.out;
    // Controller 2 is recorded by its index, counted from 0.
    EXPECT_EQ(record().resets, (std::vector<unsigned long>{1}));
    RunResult second = world.run({"veldran", "RESET", "3"}, threeControllers());
    EXPECT_EQ(second.exitCode, 2);
    EXPECT_TRUE(contains(second.out, "The requested feature is not supported on this controller.\n"));
    EXPECT_EQ(world.run({"veldran", "RESET", "1", "2"}, threeControllers()).exitCode, 3);
    EXPECT_EQ(world.run({"veldran", "RESET", "7"}, threeControllers()).exitCode, 6);
    // Still the one reset from above: the unsupported controller, the surplus word and the unknown
    // number all stopped before a reset.
    EXPECT_EQ(record().resets.size(), 1u);
}

TEST_F(RomUpdateCommand, HelpNamesNeutralImages)
{
    // Goes through world.run because update() would append "noprompt" and the line would no longer
    // be without arguments. The help text depends on the family of the controllers found, so each
    // run builds just one.
    RunResult first = world.run({"veldran", "ROMUPDATE"}, [](System& system) { addChangeController(system, 0, false, 1); });
    EXPECT_EQ(first.exitCode, 1);
    EXPECT_TRUE(contains(first.out, " Example: ROMUPDATE 1 ab12cd newversion 12345 force noprompt\n"));
    EXPECT_TRUE(contains(first.out, "    Examples    : ... romupdate 1 ab12ef\n"));
    RunResult second = world.run({"veldran", "ROMUPDATE"}, [](System& system) { addChangeController(system, 0, true, 1); });
    EXPECT_TRUE(contains(second.out, " Example: ROMUPDATE /usr/home/ab12cd.bin newversion 12345 force noprompt\n"));
    RunResult reset = world.run({"veldran", "RESET"}, [](System& system) { addChangeController(system, 0, true, 1); });
    EXPECT_TRUE(contains(reset.out, "\n * Controller(s) detected do not support this operation.\n"));
}
