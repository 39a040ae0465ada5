// SAVECONFIG and PLAYCONFIG on the simulated machines through the entry:
// a saved file holds the header and the library's user configuration, it
// reads back on the same machine without a change, a failed save keeps the
// previous file, and the file and log arguments follow their rule.
#include "RaidModel/Implementation/Qor/system/QorLib.h"
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "frontend/entry/ProgramEntry.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "platform/Kernel.h"
#include "simulator/machines/description/MachineCatalog.h"
#include "tests/support/FreshCommandCache.h"
#include "tests/support/FreshFrameworkTree.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/LeftBeside.h"
#include "tests/support/WholeFile.h"
#include "simulator/machines/assembly/SimulatedMachine.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using TestSupport::readWholeFile;
using TestSupport::writeWholeFile;

// The elements of a written tree in order, each with its attributes.
using Element = std::pair<std::string, std::map<std::string, std::string>>;

std::vector<Element> elementsOf(const std::string& xml)
{
    static const std::regex tag(R"re(<([A-Za-z]+)((?:\s+[A-Za-z0-9_]+="[^"]*")*)\s*/?>)re");
    static const std::regex attribute(R"re(([A-Za-z0-9_]+)="([^"]*)")re");
    std::vector<Element> elements;
    for (auto t = std::sregex_iterator(xml.begin(), xml.end(), tag); t != std::sregex_iterator(); ++t) {
        Element element{(*t)[1].str(), {}};
        const std::string attributes = (*t)[2].str();
        for (auto a = std::sregex_iterator(attributes.begin(), attributes.end(), attribute);
             a != std::sregex_iterator(); ++a)
            element.second[(*a)[1].str()] = (*a)[2].str();
        elements.push_back(element);
    }
    return elements;
}

// The tree read from a file holds the model's own classes, the live one
// the back end's (their type names and the back end's own attributes
// differ): the same elements in the same order, and each attribute read
// from the file with the live tree's value. Empty when they match.
std::string mismatch(const std::string& parsed, const std::string& live)
{
    const std::vector<Element> read = elementsOf(parsed);
    const std::vector<Element> current = elementsOf(live);
    for (std::size_t i = 0; i < read.size() || i < current.size(); ++i) {
        if (i >= read.size() || i >= current.size())
            return "element count " + std::to_string(read.size()) + " against " + std::to_string(current.size());
        if (read[i].first != current[i].first)
            return "element " + std::to_string(i) + ": " + read[i].first + " against " + current[i].first;
        for (const auto& [name, value] : read[i].second) {
            auto found = current[i].second.find(name);
            if (name != "typeName" && (found == current[i].second.end() || found->second != value))
                return read[i].first + " " + std::to_string(i) + " " + name + "=" + value;
        }
    }
    return read.empty() ? "no elements" : "";
}

// The same number of controllers, arrays and logical drives, with the same
// numbers.
bool sameObjects(const std::string& parsed, const std::string& live)
{
    auto objects = [](const std::string& xml) {
        std::vector<std::string> found;
        for (const Element& element : elementsOf(xml)) {
            if (element.first != "Controller" && element.first != "Array" && element.first != "LogicalDrive")
                continue;
            std::string key = element.first;
            for (const char* id : {"controllerID", "arrayID", "logicalDriveID"}) {
                auto value = element.second.find(id);
                key += value == element.second.end() ? std::string(" -") : " " + value->second;
            }
            found.push_back(key);
        }
        return found;
    };
    const std::vector<std::string> read = objects(parsed);
    return !read.empty() && read == objects(live);
}

// The back end's System whose playback only compares the configuration
// read from the file with the one read from the controllers (the back
// end's own playback refuses to apply over logical drives that exist);
// this one answers 0 when the two match.
struct Comparison {
    bool made = false;
    std::string mismatch; // every attribute
    bool sameObjects = false; // the controllers, arrays and logical drives
};
Comparison lastComparison;

class ComparingSystem : public QorSystem {
public:
    Ret compareConfig(Nexlor*, SystemInterface& parsed, SystemInterface& live, char*, EnumForceOption,
                      bool) override
    {
        const std::string read = parsed.writeTreeXml(true);
        const std::string current = live.writeTreeXml(true);
        lastComparison = {true, mismatch(read, current), sameObjects(read, current)};
        return Ret(lastComparison.sameObjects ? 0 : -1);
    }
};

class ComparingLibrary : public QorLib {
public:
    SystemInterface* newSystem() override { return new ComparingSystem(); }
};

// One simulated machine that several program runs share.
class SavedConfigurationRig : public testing::Test {
protected:
    void SetUp() override
    {
        UtilFreeHandleResources();
        Sim::Machines::MachineSpec spec;
        std::string error;
        ASSERT_TRUE(Sim::Machines::describeMachine("mixed", spec, error)) << error;
        machine = Sim::Machines::buildMachine(spec, sim.kernel());
        logs = Platform::path("/var/log/");
    }
    void TearDown() override { UtilFreeHandleResources(); }

    int run(std::vector<std::string> words, bool comparingLibrary = false)
    {
        words.insert(words.begin(), "veldran");
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(&word[0]);
        argv.push_back(nullptr);
        TestSupport::freshCommandCache();
        TestSupport::freshFrameworkTree();
        testing::internal::CaptureStdout();
        const int exitCode =
            Frontend::runProgram(static_cast<int>(words.size()), argv.data(), [comparingLibrary] {
                return std::unique_ptr<NexlorPlugin>(comparingLibrary ? new ComparingLibrary() : new QorLib());
            });
        std::fflush(stdout);
        out = testing::internal::GetCapturedStdout();
        UtilFreeHandleResources();
        return exitCode;
    }
    bool said(const std::string& text) const { return out.find(text) != std::string::npos; }

    // The library's part of a saved file.
    static std::string systemPart(const std::string& file)
    {
        const std::size_t start = file.find("<System");
        return start == std::string::npos ? std::string() : file.substr(start);
    }

    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine;
    std::string logs;
    std::string out;
};

TEST_F(SavedConfigurationRig, SavesTheHeaderAndTheUserConfigurationAndLogsTheOutcome)
{
    ASSERT_EQ(0, run({"SAVECONFIG", logs + "cfg.xml", logs + "cfg.log"})) << out;
    EXPECT_TRUE(said("Command completed successfully."));
    const std::string saved = readWholeFile(logs + "cfg.xml");
    EXPECT_EQ(0u, saved.find("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<!-- "));
    for (const char* block : {"User configurable Controller settings", "User configurable HardDrive settings",
                              "User configurable Logical settings"})
        EXPECT_NE(std::string::npos, saved.find(block)) << block;
    const std::string system = systemPart(saved);
    ASSERT_FALSE(system.empty());
    EXPECT_NE(std::string::npos, system.find("<Controller")) << system.substr(0, 400);
    EXPECT_EQ(TestSupport::leftBeside(logs + "cfg.xml"), std::vector<std::string>{})
        << "the temporary file is moved over the save";
    const std::string log = readWholeFile(logs + "cfg.log");
    EXPECT_NE(std::string::npos, log.find("   Configuration XML has been created. Return Code : 0\n")) << log;
}

TEST_F(SavedConfigurationRig, AFileSavedReadsBackOnTheSameMachineWithoutAChange)
{
    ASSERT_EQ(0, run({"SAVECONFIG", logs + "first.xml", logs + "save.log"})) << out;
    lastComparison = {};
    ASSERT_EQ(0, run({"PLAYCONFIG", logs + "first.xml", logs + "play.log"}, true)) << out;
    ASSERT_TRUE(lastComparison.made);
    EXPECT_TRUE(said("Command completed successfully. No reboot required.")) << out;
    const std::string log = readWholeFile(logs + "play.log");
    EXPECT_NE(std::string::npos,
              log.find("   New configuration has been successfully applied based on input XML. No Reboot "
                       "required. Return Code : 0\n"))
        << log;
    // The back end's own playback does not apply a configuration over the
    // logical drives that exist: -1, reported as a failure, and the
    // controllers keep theirs.
    EXPECT_EQ(1, run({"PLAYCONFIG", logs + "first.xml", logs + "play.log"}));
    EXPECT_TRUE(said("Problem in applying new configuration . Return Code : 1"));
    ASSERT_EQ(0, run({"SAVECONFIG", logs + "second.xml", logs + "save.log"})) << out;
    EXPECT_EQ(systemPart(readWholeFile(logs + "first.xml")), systemPart(readWholeFile(logs + "second.xml")));
}

// Every attribute of the saved file reads back with the live value: the
// framework controller's plain enclosure channel, the firmware adapter's
// dedicated spare with one record on the drive and one on its logical
// drive, and each logical drive's size.
TEST_F(SavedConfigurationRig, EveryAttributeOfASavedFileReadsBack)
{
    ASSERT_EQ(0, run({"SAVECONFIG", logs + "first.xml", logs + "save.log"})) << out;
    lastComparison = {};
    run({"PLAYCONFIG", logs + "first.xml", logs + "play.log"}, true);
    ASSERT_TRUE(lastComparison.made);
    EXPECT_EQ("", lastComparison.mismatch);
}

TEST_F(SavedConfigurationRig, PlayRefusesAFileItCannotUse)
{
    struct Case {
        const char* name;
        std::string content; // none: the file is not made
        bool made;
        const char* message;
    };
    const Case cases[] = {
        {"missing.xml", "", false, "Cannot open input XML file"},
        {"empty.xml", "", true, "Empty Input XML"},
        {"other.xml", "<?xml version=\"1.0\"?>\n<Other/>\n", true, "Problem in applying new configuration "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = logs + c.name;
        if (c.made)
            writeWholeFile(path, c.content);
        EXPECT_EQ(1, run({"PLAYCONFIG", path})) << out;
        EXPECT_TRUE(said(c.message)) << out;
        EXPECT_TRUE(said("Command failed."));
    }
}

TEST_F(SavedConfigurationRig, AFailedSaveKeepsThePreviousFile)
{
    sim->addDirectory("/var/log/kept");
    const std::string path = logs + "kept/kept.xml";
    writeWholeFile(path, "previous save\n");
    // Its folder takes no new file, so the new file cannot be written;
    // the old one stays as it was.
    sim->refuseNewFiles("/var/log/kept", EACCES);
    EXPECT_EQ(1, run({"SAVECONFIG", path, logs + "kept.log"})) << out;
    sim->refuseNewFiles("/var/log/kept", 0);
    EXPECT_TRUE(said("Unable to create XML file"));
    EXPECT_EQ("previous save\n", readWholeFile(path));
}

// Runs in a scratch folder of its own: the rule reads the dots of a whole
// path, so the folder case names its folder from there, with no dot.
TEST_F(SavedConfigurationRig, FileArgumentsFollowTheRule)
{
    TestSupport::ScratchDir here;
    struct Back {
        std::string to;
        ~Back()
        {
            if (!to.empty() && ::chdir(to.c_str()) != 0)
                ADD_FAILURE() << "cannot go back to " << to;
        }
    } back;
    char* was = ::getcwd(nullptr, 0);
    ASSERT_NE(was, nullptr);
    back.to = was;
    std::free(was);
    ASSERT_EQ(0, ::chdir(here.path().c_str()));
    const std::string folder = "made";
    struct Case {
        std::vector<std::string> words;
        const char* message; // nullptr: none of the rule's messages
        std::string xml;     // the file saved
    };
    const Case cases[] = {
        {{"SAVECONFIG"}, "Input XML file name argument is missing, Using the default.", logs + "saveconfig.xml"},
        {{"SAVECONFIG", "cfg.xml", "cfg.log"}, "Input XML file path is not specified, Using the default.",
         logs + "cfg.xml"},
        {{"SAVECONFIG", folder + "/", logs + "a.log"}, "Input XML file name is not specified, Using the default.",
         folder + "/saveconfig.xml"},
        {{"SAVECONFIG", "./cfg.xml", logs + "a.log"}, "Invalid input XML file name, Using the default.",
         logs + "saveconfig.xml"},
        {{"SAVECONFIG", "plain", logs + "a.log"}, "Invalid input XML file name and path, Using the default",
         logs + "saveconfig.xml"},
        {{"SAVECONFIG", logs + "no/such/dir/x.xml", logs + "a.log"}, nullptr, logs + "saveconfig.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.size() > 1 ? c.words[1] : c.words[0]);
        std::remove(c.xml.c_str());
        EXPECT_EQ(0, run(c.words)) << out;
        if (c.message != nullptr) {
            EXPECT_TRUE(said(c.message)) << out;
        }
        EXPECT_TRUE(said("The Input XML Configuration file is  : " + c.xml)) << out;
        // A folder that cannot be made falls back without a message.
        EXPECT_FALSE(said("could not be opened for writing")) << out;
        EXPECT_FALSE(systemPart(readWholeFile(c.xml)).empty());
    }
    EXPECT_EQ(1, run({"SAVECONFIG", logs + "x.xml", logs + "x.log", "extra"}));
}

TEST_F(SavedConfigurationRig, PlayArgumentsFollowTheirGrammar)
{
    struct Case {
        std::vector<std::string> words;
        const char* message;
    };
    const Case refused[] = {
        {{"PLAYCONFIG", "cfg.txt"}, "Invalid input XML file name."},
        {{"PLAYCONFIG", "cfg.xml", "FORCE"}, "Invalid arguments."},
        {{"PLAYCONFIG", "cfg.xml", "FORCE", "SOME"}, "Invalid arguments."},
        {{"PLAYCONFIG", "cfg.xml", "other"}, "Invalid arguments."},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.words.back());
        EXPECT_EQ(1, run(c.words)) << out;
        EXPECT_TRUE(said(c.message)) << out;
    }
    // Accepted in any order: the log lands in the log folder.
    ASSERT_EQ(0, run({"SAVECONFIG", logs + "cfg.xml", logs + "s.log"}));
    EXPECT_EQ(0, run({"PLAYCONFIG", logs + "cfg.xml", "slotid", "force", "logicalsize", "my.log"}, true)) << out;
    EXPECT_TRUE(said("Log file path is not specified, Using the default."));
    EXPECT_TRUE(said("The log file is  : " + logs + "my.log"));
}

} // namespace

namespace {

// True when python's XML parser reads the file at `path` whole.
bool wellFormed(const std::string& path)
{
    const std::string command =
        "python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' '" + path + "'";
    return std::system(command.c_str()) == 0;
}

} // namespace

TEST_F(SavedConfigurationRig, TheDocumentsOfGetXmlAndOfASaveAreWellFormedXml)
{
    ASSERT_EQ(0, run({"GETXML"})) << out.substr(0, 400);
    const std::size_t start = out.find("<System");
    const std::size_t end = out.rfind("</System>");
    ASSERT_NE(std::string::npos, start);
    ASSERT_NE(std::string::npos, end);
    EXPECT_NE(std::string::npos, out.find("<LogicalDrive", start));
    writeWholeFile(logs + "getxml.xml", out.substr(start, end + 9 - start));
    EXPECT_TRUE(wellFormed(logs + "getxml.xml"));
    ASSERT_EQ(0, run({"SAVECONFIG", logs + "saved.xml", logs + "saved.log"})) << out;
    EXPECT_TRUE(wellFormed(logs + "saved.xml"));
}

namespace {

// The machine "mixed", or only its firmware-API adapter; `blank` takes
// the arrays, logical drives and spares away.
Sim::Machines::MachineSpec mixedMachine(bool firmwareOnly, bool blank)
{
    Sim::Machines::MachineSpec spec;
    std::string error;
    EXPECT_TRUE(Sim::Machines::describeMachine("mixed", spec, error)) << error;
    if (firmwareOnly) {
        std::vector<Sim::Machines::ControllerSpec> kept;
        for (const Sim::Machines::ControllerSpec& controller : spec.controllers)
            if (controller.family == Sim::Machines::ControllerFamily::FirmwareApi && !controller.hbaMode)
                kept.push_back(controller);
        spec.controllers = kept;
        spec.nvmeDrives.clear();
    }
    if (blank)
        for (Sim::Machines::ControllerSpec& controller : spec.controllers)
            controller.arrays.clear();
    return spec;
}

std::size_t logicalDrivesIn(const std::string& xml)
{
    std::size_t count = 0;
    for (std::size_t at = xml.find("<LogicalDrive "); at != std::string::npos; at = xml.find("<LogicalDrive ", at + 1))
        ++count;
    return count;
}

} // namespace

// A machine of its own, in a root of its own, for the playback onto a
// blank machine; the rig's machine stays as it is.
class PlaybackOntoBlankRig : public SavedConfigurationRig {
protected:
    // Saves the configuration of `full`, once `commands` have run on it
    // (each with "noprompt"), into the blank machine's root and builds the
    // blank machine there.
    void saveThenBlank(const Sim::Machines::MachineSpec& full, const Sim::Machines::MachineSpec& blank,
                       const std::vector<std::vector<std::string>>& commands = {})
    {
        {
            Sim::Environment first;
            Sim::Machines::BuiltMachine built = Sim::Machines::buildMachine(full, first.kernel());
            const std::string folder = Platform::path("/var/log/");
            for (std::vector<std::string> command : commands) {
                command.push_back("noprompt");
                ASSERT_EQ(0, run(command)) << command[0] << " " << out;
            }
            ASSERT_EQ(0, run({"SAVECONFIG", folder + "saved.xml", folder + "save.log"})) << out;
            savedText = readWholeFile(folder + "saved.xml");
            built = Sim::Machines::BuiltMachine();
        }
        second = std::make_unique<Sim::Environment>();
        blankMachine = Sim::Machines::buildMachine(blank, second->kernel());
        folder = Platform::path("/var/log/");
        writeWholeFile(folder + "saved.xml", savedText);
    }
    void TearDown() override
    {
        UtilFreeHandleResources();
        blankMachine = Sim::Machines::BuiltMachine();
        second.reset();
        SavedConfigurationRig::TearDown();
    }
    // Plays the saved configuration of "mixed" (its controllers in the
    // reverse order when `reversed`) onto the blank machine and saves it
    // again.
    void playedAndSavedAgain(bool reversed);
    using Command = std::vector<std::string>;
    // A configuration made by commands on a machine, saved, played onto
    // the machine once `blanking` has run on it and saved again.
    struct RoundTrip {
        const char* what;
        const char* machine;
        std::vector<Command> commands;  // after the first controller's logical drives are deleted
        std::vector<Command> blanking;  // of the machine played onto
        std::vector<const char*> saved; // patterns the first save holds
        const char* line;               // once in the playback log
        std::pair<std::string, std::string> edit = {}; // of the saved file before it is played
    };
    // The playback succeeds without an error line, logs `line` once, and
    // the second save is the first.
    void playsBackAsSaved(const RoundTrip& c);
    std::string savedText;
    std::unique_ptr<Sim::Environment> second;
    Sim::Machines::BuiltMachine blankMachine;
    std::string folder;
};

TEST_F(PlaybackOntoBlankRig, TheFirmwareAdaptersConfigurationIsAppliedWithoutReboot)
{
    saveThenBlank(mixedMachine(true, false), mixedMachine(true, true));
    ASSERT_EQ(2u, logicalDrivesIn(savedText));

    EXPECT_EQ(0, run({"PLAYCONFIG", folder + "saved.xml", folder + "play.log"})) << out;
    EXPECT_TRUE(said("Command completed successfully. No reboot required.")) << out;
    const std::string log = readWholeFile(folder + "play.log");
    for (const char* line : {"Controller 0   Logical Drive 0   Logical drive has been applied successfully. \n",
                             "Controller 0   Logical Drive 1   Logical drive has been applied successfully. \n",
                             "Controller 0   Physical Drive 5   Dedicated hot spare has been created successfully.\n",
                             "   New configuration has been successfully applied based on input XML. No Reboot "
                             "required. Return Code : 0\n"})
        EXPECT_NE(std::string::npos, log.find(line)) << line << log;
    ASSERT_EQ(0, run({"SAVECONFIG", folder + "again.xml", folder + "save.log"})) << out;
    EXPECT_EQ(2u, logicalDrivesIn(readWholeFile(folder + "again.xml")));

    // Played again, the logical drives are there already.
    EXPECT_EQ(1, run({"PLAYCONFIG", folder + "saved.xml", folder + "play.log"})) << out;
    EXPECT_NE(std::string::npos,
              readWholeFile(folder + "play.log").find("Could not apply the new configuration. There are one or more logical "
                                                 "existing in the Controller 0.\n"));
}

// The blank machine's playback: both families' controllers get their
// settings, logical drives and spares back, and no reboot is needed.
// Played again, the logical drives are there already: without a force
// option the first controller stops the playback, under FORCE ALL every
// controller is passed over and the playback ends as a problem.
TEST_F(PlaybackOntoBlankRig, BothFamiliesPlayBackOntoTheBlankMachine)
{
    saveThenBlank(mixedMachine(false, false), mixedMachine(false, true));
    ASSERT_EQ(5u, logicalDrivesIn(savedText));

    // The framework-family controller's first logical drive restores the
    // controller's defaults: the saved rebuild priority, POST prompt
    // time-out and consistency check are set again after the creations.
    EXPECT_EQ(0, run({"PLAYCONFIG", folder + "saved.xml", folder + "play.log"})) << out;
    EXPECT_TRUE(said("Command completed successfully. No reboot required.")) << out;
    const std::string log = readWholeFile(folder + "play.log");
    for (const char* line : {"Controller 0   Logical Drive 0   Logical drive created successfully. \n",
                             "Controller 0   Logical Drive 1   Logical drive created successfully. \n",
                             "Controller 0   Logical Drive 2   Logical drive created successfully. \n",
                             "Controller 0   RebuildPriority Value  has been applied successfully.\n",
                             "Controller 0   PostPromptTimeout  has been applied successfully.\n",
                             "Controller 0   ConsistencyCheckMode Value  has been applied successfully.\n",
                             "Controller 1   Logical Drive 0   Logical drive has been applied successfully. \n",
                             "Controller 1   Logical Drive 1   Logical drive has been applied successfully. \n",
                             "Controller 1   Physical Drive 5   Dedicated hot spare has been created successfully.\n",
                             "Controller 2   Controller Functional Mode is same as in the input XML.\n",
                             "   New configuration has been successfully applied based on input XML. No Reboot "
                             "required. Return Code : 0\n"})
        EXPECT_NE(std::string::npos, log.find(line)) << line << log;
    EXPECT_TRUE(std::regex_search(log, std::regex("Controller 0  Array 0  Physical Drive [0-9]+   Dedicated hot "
                                                  "spare has been created successfully\\.\n")))
        << log;
    EXPECT_EQ(std::string::npos, log.find("apply action failed")) << log;
    EXPECT_EQ(std::string::npos, log.find("Error in")) << log;

    EXPECT_EQ(1, run({"PLAYCONFIG", folder + "saved.xml", folder + "again.log"})) << out;
    const std::string again = readWholeFile(folder + "again.log");
    EXPECT_NE(std::string::npos, again.find("There are one or more logical existing in the Controller 0.\n")) << again;
    EXPECT_EQ(std::string::npos, again.find("Controller 1   ")) << again;

    EXPECT_EQ(1, run({"PLAYCONFIG", folder + "saved.xml", folder + "forced.log", "FORCE", "ALL"})) << out;
    const std::string forced = readWholeFile(folder + "forced.log");
    for (const char* line : {"There are one or more logical existing in the Controller 0.\n",
                             "There are one or more logical existing in the Controller 1.\n",
                             "Problem in applying new configuration . Return Code : 1\n"})
        EXPECT_NE(std::string::npos, forced.find(line)) << line << forced;
    EXPECT_EQ(std::string::npos, forced.find("created successfully")) << forced;
}

namespace {

// What differs between two written trees of the same elements, one line
// per attribute: "Element controller/number name: before -> after" (a
// volume identifier only as "changed"). A tree of other elements gives
// one line saying so.
std::vector<std::string> differences(const std::string& before, const std::string& after)
{
    const std::vector<Element> a = elementsOf(before);
    const std::vector<Element> b = elementsOf(after);
    if (a.size() != b.size())
        return {"element count " + std::to_string(a.size()) + " against " + std::to_string(b.size())};
    std::vector<std::string> found;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].first != b[i].first)
            return {"element " + std::to_string(i) + ": " + a[i].first + " against " + b[i].first};
        auto value = [](const Element& e, const std::string& name) {
            auto at = e.second.find(name);
            return at == e.second.end() ? std::string("(none)") : at->second;
        };
        std::string number = "-";
        for (const char* id : {"deviceID", "logicalDriveID", "arrayID"})
            if (a[i].second.count(id) != 0) {
                number = value(a[i], id);
                break;
            }
        const std::string where = a[i].first + " " + value(a[i], "controllerID") + "/" + number + " ";
        std::map<std::string, std::string> names = a[i].second;
        names.insert(b[i].second.begin(), b[i].second.end());
        for (const auto& entry : names) {
            const std::string& name = entry.first;
            const std::string was = value(a[i], name), now = value(b[i], name);
            if (was == now)
                continue;
            found.push_back(where + name + (name == "volumeUniqueID" ? ": changed" : ": " + was + " -> " + now));
        }
    }
    return found;
}

} // namespace

namespace {

// `file` with its controllers in the reverse order.
std::string reversedControllers(const std::string& file)
{
    std::vector<std::string> controllers;
    const std::size_t first = file.find("<Controller ");
    std::size_t end = first;
    for (std::size_t at = first; at != std::string::npos; at = file.find("<Controller ", end)) {
        end = file.find("</Controller>", at) + std::string("</Controller>").size();
        controllers.insert(controllers.begin(), file.substr(at, end - at));
    }
    std::string reversed = file.substr(0, first);
    for (std::size_t i = 0; i < controllers.size(); ++i)
        reversed += (i == 0 ? "" : "\n") + controllers[i];
    return reversed + file.substr(end);
}

std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

} // namespace

// The configuration of both families saved, played back onto the same
// machine without its logical drives and spares, and saved again gives the
// same text (settings, drives with their spare roles, arrays, logical
// drives with their sizes, places, names, levels and stripes) but for what
// a new configuration cannot carry over: the rebuild onto drive 5 that was
// under way (the framework controller's new logical drives start with
// every member online), and the identifiers the controller gives the
// logical drives it makes. The firmware adapter keeps 10 MB of each drive
// it makes, as the room playback asks for. Each controller's lines are
// written once.
void PlaybackOntoBlankRig::playedAndSavedAgain(bool reversed)
{
    saveThenBlank(mixedMachine(false, false), mixedMachine(false, true));
    for (const auto& model : blankMachine.creationModels)
        model->keptBlocks = 20480;
    ASSERT_FALSE(blankMachine.creationModels.empty());
    ASSERT_EQ(3u, countOf(savedText, "</Controller>"));
    if (reversed)
        writeWholeFile(folder + "saved.xml", reversedControllers(savedText));
    ASSERT_EQ(0, run({"PLAYCONFIG", folder + "saved.xml", folder + "play.log"}))
        << out << readWholeFile(folder + "play.log");
    const std::string log = readWholeFile(folder + "play.log");
    for (const char* line : {"Controller 0   Logical Drive 0   Logical drive created successfully. \n",
                             "Controller 0   Logical Drive 2   Logical drive created successfully. \n",
                             "Controller 0   RebuildPriority Value  has been applied successfully.\n",
                             "Controller 0  Array 0  Physical Drive 8   Dedicated hot spare has been created successfully.\n",
                             "Controller 1   Logical Drive 1   Logical drive has been applied successfully. \n",
                             "Controller 1   Physical Drive 5   Dedicated hot spare has been created successfully.\n",
                             "Controller 2   Controller Functional Mode is same as in the input XML.\n"})
        EXPECT_EQ(1u, countOf(log, line)) << line << log;
    ASSERT_EQ(0, run({"SAVECONFIG", folder + "again.xml", folder + "save.log"})) << out;
    const std::string before = systemPart(savedText);
    ASSERT_EQ(5u, logicalDrivesIn(before));
    EXPECT_EQ((std::vector<std::string>{
                  "HardDrive 0/5 state: 20 -> 1",
                  "LogicalDrive 0/0 volumeUniqueID: changed",
                  "LogicalDrive 0/1 brisnelLDStatus: Recovering -> Ok",
                  "LogicalDrive 0/1 volumeUniqueID: changed",
                  "LogicalDrive 0/2 brisnelLDStatus: Interim Recovery -> Ok",
                  "LogicalDrive 0/2 volumeUniqueID: changed",
                  "Array 0/1 transformingStatus: True -> Not Applicable",
              }),
              differences(before, systemPart(readWholeFile(folder + "again.xml"))));
}

TEST_F(PlaybackOntoBlankRig, BothFamiliesSaveTheSameAfterPlayback)
{
    playedAndSavedAgain(false);
}

// The same with the controllers in the file in the reverse order: each is
// played once, by its number (a creation on the firmware-API adapter finds
// the framework controller again, which must not be given its arrays
// twice).
TEST_F(PlaybackOntoBlankRig, ControllersInAnotherOrderPlayBackTheSame)
{
    playedAndSavedAgain(true);
}

void PlaybackOntoBlankRig::playsBackAsSaved(const RoundTrip& c)
{
    SCOPED_TRACE(c.what);
    Sim::Machines::MachineSpec spec;
    std::string error;
    ASSERT_TRUE(Sim::Machines::describeMachine(c.machine, spec, error)) << error;
    std::vector<Command> commands{{"DELETE", "1", "LOGICALDRIVE", "ALL"}};
    commands.insert(commands.end(), c.commands.begin(), c.commands.end());
    saveThenBlank(spec, spec, commands);
    for (const char* pattern : c.saved)
        ASSERT_TRUE(std::regex_search(savedText, std::regex(pattern))) << pattern;
    for (Command command : c.blanking) {
        command.push_back("noprompt");
        ASSERT_EQ(0, run(command)) << out;
    }
    if (!c.edit.first.empty()) {
        std::string edited = savedText;
        const std::size_t at = edited.find(c.edit.first);
        ASSERT_NE(std::string::npos, at);
        writeWholeFile(folder + "saved.xml", edited.replace(at, c.edit.first.size(), c.edit.second));
    }

    ASSERT_EQ(0, run({"PLAYCONFIG", folder + "saved.xml", folder + "play.log"}))
        << out << readWholeFile(folder + "play.log");
    const std::string log = readWholeFile(folder + "play.log");
    EXPECT_EQ(1u, countOf(log, c.line)) << log;
    EXPECT_EQ(std::string::npos, log.find("Error in")) << log;
    ASSERT_EQ(0, run({"SAVECONFIG", folder + "again.xml", folder + "save.log"})) << out;
    EXPECT_EQ(std::vector<std::string>{},
              differences(systemPart(savedText), systemPart(readWholeFile(folder + "again.xml"))));
    UtilFreeHandleResources();
    blankMachine = Sim::Machines::BuiltMachine();
    second.reset();
}

// A spare made by commands on a machine, saved, played onto the machine
// with its logical drives deleted and saved again: the same file. An
// array's auto-replace spare comes back in auto-replace mode, not as a
// dedicated one (the spare is made first and its array's mode set after),
// also from a file that names the mode "Roaming"; a RAID volume's
// dedicated spare comes back on the volume, which takes the number of one
// of the drives it is made of.
TEST_F(PlaybackOntoBlankRig, SparesComeBackAsSaved)
{
    const Command deleteFirst = {"DELETE", "1", "LOGICALDRIVE", "ALL"};
    const std::vector<Command> bothDeleted = {deleteFirst, {"DELETE", "2", "LOGICALDRIVE", "ALL"}};
    const std::vector<Command> autoReplace = {
        {"CREATE", "1", "LOGICALDRIVE", "102400", "5", "0", "0", "0", "1", "0", "2"},
        {"SETSTATE", "1", "DEVICE", "0", "6", "HSP", "ARRAY", "0", "SPARETYPE", "2"}};
    const std::vector<const char*> autoReplaceSaved = {
        "<Array [^>]*controllerID=\"0\" arrayID=\"0\"[^>]* spareRebuildMode=\"Auto Replace\"",
        "<HardDrive [^>]*controllerID=\"0\" channelID=\"0\" deviceID=\"6\"[^>]* state=\"4\"[^>]* spareType=\"4\""};
    const char* arraySpareLine =
        "Controller 0  Array 0  Physical Drive 6   Dedicated hot spare has been created successfully.\n";
    const RoundTrip cases[] = {
        {"an auto-replace spare", "large-8", autoReplace, bothDeleted, autoReplaceSaved, arraySpareLine},
        {"an auto-replace spare, its mode named \"Roaming\"", "large-8", autoReplace, bothDeleted, autoReplaceSaved,
         arraySpareLine, {"spareRebuildMode=\"Auto Replace\"", "spareRebuildMode=\"Roaming\""}},
        {"a RAID volume's dedicated spare",
         "firmware-cage",
         {{"CREATE", "1", "LOGICALDRIVE", "51200", "5", "0", "0", "0", "1", "0", "2"},
          {"CREATE", "1", "LOGICALDRIVE", "51200", "5", "0", "3", "0", "4", "0", "5"},
          {"CREATE", "1", "LOGICALDRIVE", "RVOLUME", "0", "1"},
          {"SETSTATE", "1", "DEVICE", "0", "6", "HSP", "LOGICALDRIVE", "0"}},
         {deleteFirst},
         {"<LogicalDrive [^>]*controllerID=\"0\" logicalDriveID=\"0\" raidLevel=\"14\"",
          "<HardDrive [^>]*controllerID=\"0\" channelID=\"0\" deviceID=\"6\"[^>]* state=\"4\"[^>]* "
          "spareType=\"2\"[^>]* assignedTo=\"0\""},
         "Controller 0   Physical Drive 6   Dedicated hot spare has been created successfully.\n"},
    };
    for (const RoundTrip& c : cases)
        playsBackAsSaved(c);
}

// Sizes and ratios SAVECONFIG writes come back as saved: a spanned volume
// of two or three members (each holds a part of its size, not all of it),
// one made at the largest size its drives give, a framework logical drive
// made so, RAID 6 of five and seven drives (whose members hold their share
// of the size by the adapter's own cycle of parity and data), an 8 KB
// stripe, a size saved in GB on the firmware API, and a framework
// controller's cache ratio, set from the saved percentages.
TEST_F(PlaybackOntoBlankRig, SizesAndTheCacheRatioComeBackAsSaved)
{
    const Command deleteFirst = {"DELETE", "1", "LOGICALDRIVE", "ALL"};
    const Command deleteSecond = {"DELETE", "2", "LOGICALDRIVE", "ALL"};
    const char* made = "Controller 0   Logical Drive 0   Logical drive has been applied successfully. \n";
    auto create = [](const char* controller, const char* size, const char* level, unsigned drives, unsigned first = 0) {
        Command command = {"CREATE", controller, "LOGICALDRIVE", size, level};
        for (unsigned i = first; i < first + drives; ++i)
            command.insert(command.end(), {"0", std::to_string(i)});
        return command;
    };
    const RoundTrip cases[] = {
        {"a spanned volume of two members", "firmware-cage", {create("1", "20480", "volume", 2)}, {deleteFirst},
         {"<LogicalDrive [^>]* raidLevel=\"13\" size=\"20470\""}, made},
        {"a spanned volume of three members", "firmware-cage", {create("1", "20480", "volume", 3)}, {deleteFirst},
         {"<LogicalDrive [^>]* raidLevel=\"13\" size=\"20470\""}, made},
        {"a spanned volume at the largest size", "firmware-cage", {create("1", "MAX", "volume", 2)}, {deleteFirst},
         {"<LogicalDrive [^>]* raidLevel=\"13\""}, made},
        {"a spanned volume on the adapter beside a framework controller", "mixed",
         {deleteSecond, create("2", "409600", "volume", 2, 3)}, {deleteFirst, deleteSecond},
         {"<LogicalDrive [^>]*controllerID=\"1\" logicalDriveID=\"0\" raidLevel=\"13\" size=\"409590\""},
         "Controller 1   Logical Drive 0   Logical drive has been applied successfully. \n"},
        {"RAID 6 of five drives", "firmware-cage", {create("1", "20480", "6", 5)}, {deleteFirst},
         {"<LogicalDrive [^>]* raidLevel=\"16\""}, made},
        {"RAID 6 of seven drives", "firmware-cage", {create("1", "20480", "6", 7)}, {deleteFirst},
         {"<LogicalDrive [^>]* raidLevel=\"16\""}, made},
        {"an 8 KB stripe on the firmware API", "firmware-cage",
         {{"CREATE", "1", "LOGICALDRIVE", "STRIPESIZE", "8", "20480", "5", "0", "0", "0", "1", "0", "2"}},
         {deleteFirst}, {"<LogicalDrive [^>]* raidLevel=\"5\"[^>]* stripeSize=\"8\""}, made},
        {"an 8 KB stripe on the framework", "mixed",
         {{"CREATE", "1", "LOGICALDRIVE", "STRIPESIZE", "8", "20480", "5", "0", "0", "0", "1", "0", "2"}},
         {deleteFirst, deleteSecond}, {"<LogicalDrive [^>]*controllerID=\"0\"[^>]* stripeSize=\"8\""},
         "Controller 0   Logical Drive 0   Logical drive created successfully. \n"},
        // 20 GB is 20480 MB, made and saved again as such (the adapter keeps
        // 10 MB of the 20490 asked).
        {"a size saved in GB on the firmware API", "firmware-cage", {create("1", "20490", "5", 3)}, {deleteFirst},
         {"<LogicalDrive [^>]* raidLevel=\"5\" size=\"20480\" sizeUnit=\"MB\""}, made,
         {"size=\"20480\" sizeUnit=\"MB\"", "size=\"20\" sizeUnit=\"GB\""}},
        // Saved as whole MB, the framework logical drive that filled its
        // array is made to fill it again, not up to a MB short.
        {"a framework logical drive at the largest size", "mixed", {create("1", "MAX", "5", 3)},
         {deleteFirst, deleteSecond}, {"<Array [^>]*controllerID=\"0\"[^>]* unUsedSpace=\"0\""},
         "Controller 0   Logical Drive 0   Logical drive created successfully. \n"},
        {"a framework controller's cache ratio", "mixed",
         {create("1", "20480", "5", 3), {"SETCACHE", "1", "CACHERATIO", "60", "40"}}, {deleteFirst, deleteSecond},
         {"controllerID=\"0\" [^>]* readCachePercentage=\"60\" writeCachePercentage=\"40\""},
         "Controller 0   CacheRatio Value  has been applied successfully.\n"},
    };
    for (const RoundTrip& c : cases)
        playsBackAsSaved(c);
}

// RAID 6 of every member count the adapter makes one of, and RAID 60 of
// two, three and four legs on a machine with the drives for them, come
// back as saved: at their size, and each on its legs (saved with them; a
// file without them plays two).
TEST_F(PlaybackOntoBlankRig, RaidSixOfEveryCountAndTheLegsOfSixtyComeBackAsSaved)
{
    const std::vector<Command> bothDeleted = {{"DELETE", "1", "LOGICALDRIVE", "ALL"},
                                              {"DELETE", "2", "LOGICALDRIVE", "ALL"}};
    const char* made = "Controller 1   Logical Drive 0   Logical drive has been applied successfully. \n";
    struct Layout {
        std::string level;
        std::string saved; // the level as written
        unsigned legs;     // 0: none given
        unsigned members;
    };
    std::vector<Layout> layouts;
    for (unsigned members = 4; members <= 16; ++members)
        layouts.push_back({"6", "16", 0, members});
    // The simulated adapters make no RAID 50.
    for (unsigned legs = 2; legs <= 4; ++legs)
        layouts.push_back({"60", "17", legs, 4 * legs});
    for (const Layout& l : layouts) {
        // A 64 KB stripe: the cycle of 9 to 16 members holds no larger one.
        Command create = {"CREATE", "2", "LOGICALDRIVE", "STRIPESIZE", "64"};
        if (l.legs != 0)
            create.insert(create.end(), {"LEGS", std::to_string(l.legs)});
        create.insert(create.end(), {"20480", l.level});
        for (unsigned i = 0; i < l.members; ++i)
            create.insert(create.end(), {"0", std::to_string(i)});
        std::string pattern = "<LogicalDrive [^>]*controllerID=\"1\" logicalDriveID=\"0\" raidLevel=\"" + l.saved + "\"";
        if (l.legs != 0)
            pattern += "[^>]* legs=\"" + std::to_string(l.legs) + "\"";
        const std::string what = "RAID " + l.level + " of " + std::to_string(l.members) + " drives in " +
                                 std::to_string(l.legs) + " legs";
        playsBackAsSaved({what.c_str(), "large-16", {bothDeleted[1], create}, bothDeleted, {pattern.c_str()}, made});
        // A file without the legs, as older ones are, plays two.
        if (l.legs == 2)
            playsBackAsSaved({"without its legs", "large-16", {bothDeleted[1], create}, bothDeleted, {pattern.c_str()},
                              made, {" legs=\"2\"", ""}});
    }
}

namespace {

// The attribute `name` of every logical drive of a written tree, in order.
std::vector<std::string> logicalDriveAttributes(const std::string& xml, const std::string& name)
{
    std::vector<std::string> values;
    for (const Element& element : elementsOf(xml))
        if (element.first == "LogicalDrive" && element.second.count(name) != 0)
            values.push_back(element.second.at(name));
    return values;
}

// The saved size of every logical drive of a written tree, in order.
std::vector<std::string> logicalDriveSizes(const std::string& xml) { return logicalDriveAttributes(xml, "size"); }

} // namespace

// A framework logical drive of a size that is no whole number of MB (a
// 200 GiB mirror, made of whole cylinders of 8160 blocks, is saved as
// 204800 MB): played back onto the blank machine and saved again, twice,
// every logical drive keeps its saved size.
TEST_F(PlaybackOntoBlankRig, ASizeOfNoWholeCylinderSurvivesEveryRoundTrip)
{
    constexpr uint64_t GiB = 2097152;
    Sim::Machines::MachineSpec full = mixedMachine(false, false);
    full.controllers[0].arrays[0].logicalDrives[0].memberBlocks = 200 * GiB / 8160 * 8160 + 8160;
    saveThenBlank(full, mixedMachine(false, true));
    for (const auto& model : blankMachine.creationModels)
        model->keptBlocks = 20480;
    const std::vector<std::string> saved = logicalDriveSizes(systemPart(savedText));
    ASSERT_EQ(5u, saved.size());
    EXPECT_EQ("204800", saved[0]);

    std::string text = savedText;
    for (int trip = 1; trip <= 2; ++trip) {
        SCOPED_TRACE(trip);
        if (trip > 1) {
            UtilFreeHandleResources();
            blankMachine = Sim::Machines::BuiltMachine();
            second.reset();
            second = std::make_unique<Sim::Environment>();
            blankMachine = Sim::Machines::buildMachine(mixedMachine(false, true), second->kernel());
            folder = Platform::path("/var/log/");
            for (const auto& model : blankMachine.creationModels)
                model->keptBlocks = 20480;
            writeWholeFile(folder + "saved.xml", text);
        }
        ASSERT_EQ(0, run({"PLAYCONFIG", folder + "saved.xml", folder + "play.log"})) << out;
        ASSERT_EQ(0, run({"SAVECONFIG", folder + "again.xml", folder + "save.log"})) << out;
        text = readWholeFile(folder + "again.xml");
        EXPECT_EQ(saved, logicalDriveSizes(systemPart(text)));
    }
}

// A framework logical drive saved with 4096-byte blocks, as its drives
// were (a file of another machine), played onto an array of 512-byte
// drives: the controller makes it in its drives' blocks, of the megabytes
// saved, not of as many 512-byte blocks as the saved size has 4096-byte
// ones. (A logical drive saved in other blocks than its own drives' is
// refused.)
TEST_F(PlaybackOntoBlankRig, ALogicalDriveSavedInOtherBlocksThanItsDrivesKeepsItsSize)
{
    saveThenBlank(mixedMachine(false, false), mixedMachine(false, true));
    const std::string size = logicalDriveSizes(systemPart(savedText)).at(0);
    std::string edited = savedText;
    const std::string saved = " blockSize=\"512\"";
    // Every block size of the framework controller, its first.
    const std::size_t end = edited.find("</Controller>");
    for (std::size_t at = edited.find(saved); at < end; at = edited.find(saved, at))
        edited.replace(at, saved.size(), " blockSize=\"4096\"");
    ASSERT_EQ("4096", logicalDriveAttributes(systemPart(edited), "blockSize").at(0));
    writeWholeFile(folder + "saved.xml", edited);

    ASSERT_EQ(0, run({"PLAYCONFIG", folder + "saved.xml", folder + "play.log"})) << out;
    EXPECT_NE(std::string::npos,
              readWholeFile(folder + "play.log").find("Controller 0   Logical Drive 0   Logical drive created successfully. \n"));
    ASSERT_EQ(0, run({"SAVECONFIG", folder + "again.xml", folder + "save.log"})) << out;
    const std::string again = systemPart(readWholeFile(folder + "again.xml"));
    EXPECT_EQ(size, logicalDriveSizes(again).at(0));
    EXPECT_EQ("512", logicalDriveAttributes(again, "blockSize").at(0));
}

// A saved name comes back as the controller held it: a framework
// controller's name of 20 characters, blanks before, inside and after it,
// and on "firmware-cage" a UTF-8 name that fits the adapter's 16 bytes.
TEST_F(PlaybackOntoBlankRig, ANameComesBackAsTheControllerHeldIt)
{
    struct Case {
        const char* machine;
        const char* name;
    } const cases[] = {
        {"mixed", "  Twenty  characters"},
        {"mixed", "Twenty characters   "},
        {"firmware-cage", "Donn\xc3\xa9" "es 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sim::Machines::MachineSpec full;
        std::string error;
        ASSERT_TRUE(Sim::Machines::describeMachine(c.machine, full, error)) << error;
        ASSERT_FALSE(full.controllers[0].arrays.empty());
        full.controllers[0].arrays[0].logicalDrives[0].name = c.name;
        Sim::Machines::MachineSpec blank = full;
        for (Sim::Machines::ControllerSpec& controller : blank.controllers)
            controller.arrays.clear();
        saveThenBlank(full, blank);
        ASSERT_EQ(c.name, logicalDriveAttributes(systemPart(savedText), "name").at(0));
        ASSERT_EQ(0, run({"PLAYCONFIG", folder + "saved.xml", folder + "play.log"}))
            << out << readWholeFile(folder + "play.log");
        ASSERT_EQ(0, run({"SAVECONFIG", folder + "again.xml", folder + "save.log"})) << out;
        EXPECT_EQ(logicalDriveAttributes(systemPart(savedText), "name"),
                  logicalDriveAttributes(systemPart(readWholeFile(folder + "again.xml")), "name"));
        UtilFreeHandleResources();
        blankMachine = Sim::Machines::BuiltMachine();
        second.reset();
    }
}

// A size saved with a fraction or an exponent (a file edited, or written
// elsewhere) plays as the number it is: 614400.0 and 6.144e5 make the
// logical drive of 614400 MB that 614400 makes.
TEST_F(PlaybackOntoBlankRig, ASizeWithAFractionOrAnExponentPlaysAsItsNumber)
{
    for (const char* size : {"614400.0", "6.144e5"}) {
        SCOPED_TRACE(size);
        Sim::Machines::MachineSpec full;
        std::string error;
        ASSERT_TRUE(Sim::Machines::describeMachine("firmware-cage", full, error)) << error;
        Sim::Machines::MachineSpec blank = full;
        for (Sim::Machines::ControllerSpec& controller : blank.controllers)
            controller.arrays.clear();
        saveThenBlank(full, blank);
        const std::vector<std::string> saved = logicalDriveSizes(systemPart(savedText));
        ASSERT_EQ("614400", saved.at(0));
        std::string edited = savedText;
        const std::string whole = " size=\"614400\"";
        const std::size_t at = edited.find(whole, edited.find("<LogicalDrive "));
        ASSERT_NE(std::string::npos, at);
        edited.replace(at, whole.size(), std::string(" size=\"") + size + "\"");
        writeWholeFile(folder + "saved.xml", edited);
        ASSERT_EQ(0, run({"PLAYCONFIG", folder + "saved.xml", folder + "play.log"}))
            << out << readWholeFile(folder + "play.log");
        ASSERT_EQ(0, run({"SAVECONFIG", folder + "again.xml", folder + "save.log"})) << out;
        EXPECT_EQ(saved, logicalDriveSizes(systemPart(readWholeFile(folder + "again.xml"))));
        UtilFreeHandleResources();
        blankMachine = Sim::Machines::BuiltMachine();
        second.reset();
    }
}

namespace {

// `text` with the size of every logical drive `more` MB larger.
std::string logicalDrivesLarger(const std::string& text, unsigned long long more)
{
    static const std::regex size(R"re((<LogicalDrive [^>]*? size=")([0-9]+)")re");
    std::string out;
    auto last = text.cbegin();
    for (auto m = std::sregex_iterator(text.begin(), text.end(), size); m != std::sregex_iterator(); ++m) {
        out.append(last, (*m)[2].first);
        out += std::to_string(std::stoull((*m)[2].str()) + more);
        last = (*m)[2].second;
    }
    return out.append(last, text.cend());
}

} // namespace

// The firmware adapter's configuration saved, played onto the same adapter
// without its logical drives and spare, and saved again: the same
// controller settings, drives with their spare roles and write caches,
// logical drives with their members, names, levels, stripes and cache
// settings.
// Playback asks for each logical drive 10 MB more than its saved size, the
// room the first family's firmware keeps for itself: on firmware that keeps
// it the sizes come back as saved, on firmware that keeps nothing each
// drive is 10 MB larger.
TEST_F(PlaybackOntoBlankRig, ASavedConfigurationPlaysBackAndSavesTheSame)
{
    for (unsigned long long kept : {20480ull, 0ull}) {
        SCOPED_TRACE(kept);
        saveThenBlank(mixedMachine(true, false), mixedMachine(true, true));
        ASSERT_EQ(1u, blankMachine.creationModels.size());
        blankMachine.creationModels[0]->keptBlocks = kept;
        ASSERT_EQ(0, run({"PLAYCONFIG", folder + "saved.xml", folder + "play.log"})) << out;
        ASSERT_EQ(0, run({"SAVECONFIG", folder + "again.xml", folder + "save.log"})) << out;
        const std::string before = systemPart(savedText);
        ASSERT_EQ(2u, logicalDrivesIn(before));
        EXPECT_EQ(kept == 0 ? logicalDrivesLarger(before, 10) : before, systemPart(readWholeFile(folder + "again.xml")));
        UtilFreeHandleResources();
        blankMachine = Sim::Machines::BuiltMachine();
        second.reset();
    }
}
