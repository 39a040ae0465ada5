// PLAYCONFIG's checks that need no controller's answer, on "mixed" with
// every logical drive deleted: a saved controller without a live
// controller of its own fails as unequal controller counts do, and a file
// that fails a check on a later controller is refused before anything is
// sent to an earlier one. FORCE ALL passes both over and plays the rest.
#include "platform/Kernel.h"
#include "tests/machines/MachineRun.h"
#include "tests/support/WholeFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TestSupport::readWholeFile;
using TestSupport::writeWholeFile;

const char* const Problem = "Problem in applying new configuration . Return Code : 1";

class PlaybackChecks : public testing::Test {
protected:
    void SetUp() override
    {
        UtilFreeHandleResources();
        sim = std::make_unique<Sim::Environment>();
        machine = MachineRun::buildNamedMachine("mixed", sim->kernel());
        folder = Platform::path("/var/log/");
        ASSERT_EQ(0, run({"SAVECONFIG", folder + "saved.xml", folder + "save.log"}).exitCode);
        saved = readWholeFile(folder + "saved.xml");
    }
    void TearDown() override
    {
        UtilFreeHandleResources();
        machine = Sim::Machines::BuiltMachine();
        sim.reset();
    }
    MachineRun::Outcome run(std::vector<std::string> words)
    {
        words.push_back("noprompt");
        return MachineRun::runOnBuiltMachine(words);
    }
    // Both array controllers without logical drives again.
    void blank()
    {
        for (const char* controller : {"1", "2"}) {
            if (hasLogicalDrives(controller)) {
                ASSERT_EQ(0, run({"DELETE", controller, "LOGICALDRIVE", "ALL"}).exitCode) << controller;
            }
        }
    }
    bool hasLogicalDrives(const std::string& controller)
    {
        return MachineRun::runOnBuiltMachine({"GETCONFIG", controller, "LD"}).out.find("Logical Device Number") !=
               std::string::npos;
    }
    // Plays `text` onto the blank controllers with `force`: a failure, its
    // log holding `line`, and logical drives made on the controllers
    // `made` alone. With none made, the log holds `line` and the outcome
    // alone: no step was taken.
    void played(const std::string& text, const std::vector<std::string>& force, const std::string& line,
                const std::set<std::string>& made)
    {
        blank();
        writeWholeFile(folder + "shape.xml", text);
        std::remove((folder + "play.log").c_str());
        std::vector<std::string> words = {"PLAYCONFIG", folder + "shape.xml", folder + "play.log"};
        words.insert(words.end(), force.begin(), force.end());
        const MachineRun::Outcome outcome = run(words);
        EXPECT_EQ(1, outcome.exitCode) << outcome.out;
        EXPECT_EQ(std::string::npos, outcome.out.find("Command completed successfully")) << outcome.out;
        const std::string log = readWholeFile(folder + "play.log");
        if (made.empty()) {
            EXPECT_EQ(withoutStamps(log), line + "\n" + Problem + "\n") << log;
        } else {
            EXPECT_NE(std::string::npos, log.find(line)) << log;
            EXPECT_NE(std::string::npos, log.find(Problem)) << log;
        }
        for (const char* controller : {"1", "2"})
            EXPECT_EQ(made.count(controller) != 0, hasLogicalDrives(controller)) << "controller " << controller << "\n" << log;
    }
    // The log's lines without their time stamps (26 characters and three
    // blanks).
    static std::string withoutStamps(const std::string& log)
    {
        std::istringstream lines(log);
        std::string out;
        for (std::string line; std::getline(lines, line);)
            out += (line.size() > 29 ? line.substr(29) : line) + "\n";
        return out;
    }

    std::unique_ptr<Sim::Environment> sim;
    Sim::Machines::BuiltMachine machine;
    std::string folder;
    std::string saved;
};

// The span of the saved controller numbered `number`, from its start tag
// to its end tag.
std::pair<std::size_t, std::size_t> controllerSpan(const std::string& text, const std::string& number)
{
    const std::size_t start = text.find("<Controller typeName=\"QorAdapter\" nexlorType=\"9\" controllerID=\"" + number + "\"");
    EXPECT_NE(std::string::npos, start) << number;
    return {start, text.find("</Controller>", start)};
}

// `text` with every `from` in the controller numbered `number` given as
// `to`, or only the first when `firstOnly`.
std::string inController(std::string text, const std::string& number, const std::string& from, const std::string& to,
                         bool firstOnly = false)
{
    const auto span = controllerSpan(text, number);
    std::string part = text.substr(span.first, span.second - span.first);
    for (std::size_t at = part.find(from); at != std::string::npos; at = part.find(from, at + to.size())) {
        part.replace(at, from.size(), to);
        if (firstOnly)
            break;
    }
    EXPECT_NE(text.substr(span.first, span.second - span.first), part) << from;
    return text.replace(span.first, span.second - span.first, part);
}

TEST_F(PlaybackChecks, ASavedControllerWithoutALiveOneOfItsOwnFailsAsUnequalCountsDo)
{
    struct Shape {
        const char* what;
        std::function<std::string(const std::string&)> shape;
        const char* line;
        std::set<std::string> madeUnderForceAll; // controllers with logical drives under FORCE ALL
    } const shapes[] = {
        {"the adapter's elements renumbered 7",
         [](const std::string& t) { return inController(t, "1", "controllerID=\"1\"", "controllerID=\"7\""); },
         "Unmatched adapter : The adapter 7 from input XML has no adapter of its own present in the system.", {"1"}},
        // A controller without its number is refused by the reader, as a
        // setting not as written (SavedFileShapesTest).
        {"the adapter's elements numbered past 32 bits",
         [](const std::string& t) { return inController(t, "1", "controllerID=\"1\"", "controllerID=\"4294967297\""); },
         "Unmatched adapter : The adapter 4294967297 from input XML has no adapter of its own present in the system.",
         {"1"}},
        // The controller in HBA mode given the adapter's number: the
        // adapter keeps its own, and the HBA's is left without one.
        {"the next controller renumbered as the adapter",
         [](const std::string& t) { return inController(t, "2", "controllerID=\"2\"", "controllerID=\"1\""); },
         "Unmatched adapter : The adapter 1 from input XML has no adapter of its own present in the system.",
         {"1", "2"}},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.what);
        const std::string text = s.shape(saved);
        played(text, {}, s.line, {});
        played(text, {"FORCE", "LOGICALSIZE"}, s.line, {});
        played(text, {"FORCE", "ALL"}, s.line, s.madeUnderForceAll);
    }
}

TEST_F(PlaybackChecks, AFileFailingACheckOnALaterControllerChangesNothingOnTheFirst)
{
    // A drive record more on the adapter: a copy of its drive 4 as drive 6.
    auto driveMore = [](const std::string& t) {
        const auto span = controllerSpan(t, "1");
        const std::size_t start = t.find("<HardDrive typeName=\"QorHardDrive\" nexlorType=\"9\" controllerID=\"1\" "
                                         "channelID=\"0\" deviceID=\"4\"",
                                         span.first);
        const std::size_t end = t.find("</HardDrive>", start) + std::string("</HardDrive>").size();
        std::string copy = t.substr(start, end - start);
        for (std::size_t at = copy.find("deviceID=\"4\""); at != std::string::npos; at = copy.find("deviceID=\"4\"", at))
            copy.replace(at, 12, "deviceID=\"6\"");
        return std::string(t).insert(end, "\n" + copy);
    };
    // The HBA's drive 2 saved as a drive 9 it does not have.
    auto driveElsewhere = [](const std::string& t) {
        return inController(t, "2", "channelID=\"0\" deviceID=\"2\"", "channelID=\"0\" deviceID=\"9\"");
    };
    struct Shape {
        const char* what;
        std::function<std::string(const std::string&)> shape;
        const char* line;
    } const shapes[] = {
        {"the adapter with a drive more", driveMore,
         "Unequal physical drives in Controller 1    : The physical drives from input XML varies from actual "
         "physical drives present in the system. "},
        {"the third controller's drive the system lacks", driveElsewhere,
         "Controller 2   Could not find The Hard drive with device ID 9."},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.what);
        const std::string text = s.shape(saved);
        played(text, {}, s.line, {});
        played(text, {"FORCE", "LOGICALSIZE"}, s.line, {});
        played(text, {"FORCE", "ALL"}, s.line, {"1", "2"});
    }
}

} // namespace
