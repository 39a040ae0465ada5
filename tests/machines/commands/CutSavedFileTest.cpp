// A saved configuration cut short or damaged, or naming what it does not
// hold, is refused by PLAYCONFIG before anything is made: the machine
// keeps no logical drive of it, and the run does not say success.
#include "platform/Kernel.h"
#include "tests/machines/MachineRun.h"
#include "tests/support/WholeFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using TestSupport::readWholeFile;
using TestSupport::writeWholeFile;

// Saves a good configuration, empties the controllers, then plays back altered copies of the saved
// text and expects a refusal each time. savedThenBlank() must run first: it builds the machine and
// fills the folder, the saved text and the controller list that refused() reads. Each test then
// runs a table of shapes, functions that turn the saved text into one bad file, and hands every
// result to refused(). The cases of a test share one machine, which works because a refused file
// leaves the controllers as empty as it found them.
class CutSavedFile : public testing::Test {
protected:
    void TearDown() override
    {
        // Handles are released while the machine they were opened on still stands, and the machine
        // goes before the environment whose kernel it was built on.
        UtilFreeHandleResources();
        machine = Sim::Machines::BuiltMachine();
        sim.reset();
    }
    // A fresh machine `name`, its configuration saved, then every logical
    // drive of the controllers numbered `controllers` deleted.
    void savedThenBlank(const std::string& name, const std::vector<std::string>& controllers)
    {
        UtilFreeHandleResources();
        machine = Sim::Machines::BuiltMachine();
        sim.reset();
        sim = std::make_unique<Sim::Environment>();
        machine = MachineRun::buildNamedMachine(name, sim->kernel());
        folder = Platform::path("/var/log/");
        ASSERT_EQ(0, run({"SAVECONFIG", folder + "saved.xml", folder + "save.log"}).exitCode);
        // Read before the deletions below, so the text still describes the logical drives.
        saved = readWholeFile(folder + "saved.xml");
        // With the controllers emptied, a logical drive listed after a playback can only have come
        // from that playback.
        for (const std::string& controller : controllers)
            ASSERT_EQ(0, run({"DELETE", controller, "LOGICALDRIVE", "ALL"}).exitCode);
        // The parameter hides the member of the same name, hence the this.
        this->controllers = controllers;
    }
    MachineRun::Outcome run(std::vector<std::string> words)
    {
        words.push_back("noprompt");
        return MachineRun::runOnBuiltMachine(words);
    }
    // Plays `text` as the saved file: refused, and nothing made.
    void refused(const std::string& text)
    {
        // A file of its own, so saved.xml stays as SAVECONFIG wrote it.
        writeWholeFile(folder + "shape.xml", text);
        const MachineRun::Outcome played = run({"PLAYCONFIG", folder + "shape.xml", folder + "play.log"});
        EXPECT_EQ(1, played.exitCode) << played.out;
        EXPECT_EQ(std::string::npos, played.out.find("Command completed successfully")) << played.out;
        // The reader refused the file: the playback never began.
        const std::string log = readWholeFile(folder + "play.log");
        // The log has to hold the refusal itself; without this check a playback that stopped for
        // want of anything to do could pass too.
        EXPECT_NE(std::string::npos, log.find("Exception Captured")) << log;
        EXPECT_EQ(std::string::npos, log.find("created successfully")) << log;
        // Removed so that the next case cannot match text this one left behind.
        std::remove((folder + "play.log").c_str());
        for (const std::string& controller : controllers)
            EXPECT_EQ(std::string::npos,
                      MachineRun::runOnBuiltMachine({"GETCONFIG", controller, "LD"}).out.find("Logical Device Number"))
                << controller;
    }

    // Declared before the machine, so that it is also destroyed after it.
    std::unique_ptr<Sim::Environment> sim;
    Sim::Machines::BuiltMachine machine;
    std::string folder;
    std::string saved;
    std::vector<std::string> controllers;
};

// The text up to and including the line that holds `mark`, or before it.
std::string through(const std::string& text, const std::string& mark)
{
    // The search for the line's end starts at the mark; a mark that is not found gives npos, and
    // npos + 1 wraps to 0, so the result is empty.
    return text.substr(0, text.find('\n', text.find(mark)) + 1);
}

std::string before(const std::string& text, const std::string& mark)
{
    // Searches backwards from the mark to the line break before it and keeps that break; a mark on
    // the first line leaves nothing.
    return text.substr(0, text.rfind('\n', text.find(mark)) + 1);
}

// `text` with its first `from` after `after` given as `to`.
std::string edited(std::string text, const std::string& after, const std::string& from, const std::string& to)
{
    // A missing anchor gives npos, from which nothing is found either, so both misses end in the
    // failure below.
    const std::size_t at = text.find(from, text.find(after));
    if (at == std::string::npos) {
        // An edit that matches nothing would play the good file unchanged, so the test is failed
        // here by name.
        ADD_FAILURE() << from << " after " << after;
        return text;
    }
    return text.replace(at, from.size(), to);
}

TEST_F(CutSavedFile, AFirmwareAdaptersFileCutOrDamagedMakesNothing)
{
    savedThenBlank("firmware-cage", {"1"});
    // In the spare lists the valid 0 stays beside the bad entry: "0,5" and "0,x" show that one bad
    // entry is enough for a refusal.
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> shape;
    } const cases[] = {
        {"cut after its first logical drive", [](const std::string& t) { return through(t, "</LogicalDrive>"); }},
        {"cut before its logical drives", [](const std::string& t) { return before(t, "<LogicalDrive "); }},
        {"cut before the end of the root", [](const std::string& t) { return before(t, "</System>"); }},
        {"a logical drive's name damaged",
         [](const std::string& t) { return edited(t, "<Controller", "<LogicalDrive ", "<LogicalDrivX "); }},
        {"a member of a drive the file lacks",
         [](const std::string& t) { return edited(t, "<LogicalDrive ", "deviceID=\"2\"", "deviceID=\"42\""); }},
        {"a spare of a logical drive the file lacks",
         [](const std::string& t) { return edited(t, "<Controller", "assignedTo=\"0\"", "assignedTo=\"0,5\""); }},
        {"a spare list entry that is no number",
         [](const std::string& t) { return edited(t, "<Controller", "assignedTo=\"0\"", "assignedTo=\"0,x\""); }},
        {"a size whose blocks wrap",
         [](const std::string& t) { return edited(t, "<LogicalDrive ", "size=\"614400\"", "size=\"9007199254740982\""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        refused(c.shape(saved));
    }
}

TEST_F(CutSavedFile, AFrameworkControllersFileNamingWhatItLacksMakesNothing)
{
    // Both controllers are emptied, since the saved file covers the whole machine and refused()
    // looks for logical drives on each.
    savedThenBlank("mixed", {"1", "2"});
    // Arrays name their logical drives here, so changing the reference from 2 to 1 leaves logical
    // drive 2 in the file with no array holding it.
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> shape;
    } const cases[] = {
        {"cut after its first logical drive", [](const std::string& t) { return through(t, "</LogicalDrive>"); }},
        {"an array of a logical drive the file lacks",
         [](const std::string& t) { return edited(t, "<Array ", "logicalDriveID=\"0\"", "logicalDriveID=\"7\""); }},
        {"a logical drive on no array",
         [](const std::string& t) { return edited(t, "<Array ", "logicalDriveID=\"2\"", "logicalDriveID=\"1\""); }},
        {"an array of a drive the file lacks",
         [](const std::string& t) { return edited(t, "<Array ", "deviceID=\"0\"", "deviceID=\"42\""); }},
        {"a spare of an array the file lacks",
         [](const std::string& t) { return edited(t, "<Controller", "assignedTo=\"0\"", "assignedTo=\"6\""); }},
        {"a size whose blocks wrap",
         [](const std::string& t) { return edited(t, "<LogicalDrive ", "size=\"204765\"", "size=\"9007199254740992\""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        refused(c.shape(saved));
    }
}

} // namespace
