// A machine's own saved file edited into a shape that is still well-formed
// text but that the readers would play as another configuration (a member
// that names nothing or whose element's name is damaged, a drive's record
// damaged or moved out of its drive, a member or logical drive given
// twice, an attribute given twice) is refused by PLAYCONFIG before
// anything is made, on controllers of both families and under FORCE ALL
// too; the file itself still plays whole.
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

// A controller of the saved file: the number the commands name it by (one
// more than its controllerID) and the text its element begins with.
struct SavedController {
    const char* family;
    std::string number;
    std::string start;
    bool framework;
};

SavedController controllerOf(const char* family, unsigned id, bool framework)
{
    return {family, std::to_string(id + 1), "controllerID=\"" + std::to_string(id) + "\" controllerType", framework};
}

// The line of `text` holding the first `mark` after `after`: its first byte
// and its length with the line end.
struct Line {
    std::size_t at = std::string::npos;
    std::size_t size = 0;
};

Line lineOf(const std::string& text, std::size_t after, const std::string& mark)
{
    const std::size_t found = text.find(mark, after);
    if (after == std::string::npos || found == std::string::npos) {
        ADD_FAILURE() << mark;
        return {};
    }
    Line line;
    line.at = text.rfind('\n', found) + 1;
    line.size = text.find('\n', found) + 1 - line.at;
    return line;
}

// The first member of the first logical drive (or array) of controller `c`.
Line firstMember(const std::string& text, const SavedController& c, const char* owner)
{
    return lineOf(text, text.find(owner, text.find(c.start)), "<Chunk ");
}

// `text` with `from` given as `to` in `line`.
std::string inLine(std::string text, const Line& line, const std::string& from, const std::string& to)
{
    const std::size_t found = text.find(from, line.at);
    if (line.at == std::string::npos || found == std::string::npos || found >= line.at + line.size) {
        ADD_FAILURE() << from;
        return text;
    }
    return text.replace(found, from.size(), to);
}

// `text` with the attribute `name` of `line` left out.
std::string withoutAttribute(const std::string& text, const Line& line, const std::string& name)
{
    const std::string element = text.substr(line.at, line.size);
    const std::size_t from = element.find(" " + name + "=\"");
    if (from == std::string::npos)
        return text;
    const std::size_t to = element.find('"', from + name.size() + 3) + 1;
    return inLine(text, line, element.substr(from, to - from), "");
}

// The shapes, each an edit of the saved file at controller `c`.
struct Shape {
    const char* what;
    std::function<std::string(const std::string&, const SavedController&)> edit;
};

// A member of an array on a framework-family controller (its logical
// drives stand on arrays), of a logical drive on a firmware-API one.
const char* memberOwner(const SavedController& c) { return c.framework ? "<Array " : "<LogicalDrive "; }

const std::vector<Shape>& shapes()
{
    static const std::vector<Shape> all = {
        {"a member that names nothing",
         [](const std::string& t, const SavedController& c) {
             std::string edited = t;
             for (const char* name : {"channelID", "deviceID", "logicalDriveID"})
                 edited = withoutAttribute(edited, firstMember(edited, c, memberOwner(c)), name);
             return edited;
         }},
        {"a member element's name damaged",
         [](const std::string& t, const SavedController& c) {
             return inLine(t, firstMember(t, c, memberOwner(c)), "<Chunk ", "<Chunx ");
         }},
        {"a member element's name in lower case",
         [](const std::string& t, const SavedController& c) {
             return inLine(t, firstMember(t, c, memberOwner(c)), "<Chunk ", "<chunk ");
         }},
        {"a drive's record element's name damaged",
         [](const std::string& t, const SavedController& c) {
             return inLine(t, lineOf(t, t.find(c.start), "<Chunk "), "<Chunk ", "<Chunx ");
         }},
        {"a drive's record before its drive",
         [](const std::string& t, const SavedController& c) {
             const Line drive = lineOf(t, t.find(c.start), "<HardDrive ");
             const Line record = lineOf(t, drive.at, "<Chunk ");
             std::string edited = t;
             edited.erase(record.at, record.size);
             return edited.insert(drive.at, t.substr(record.at, record.size));
         }},
        {"a logical drive's member given twice",
         [](const std::string& t, const SavedController& c) {
             const Line member = firstMember(t, c, "<LogicalDrive ");
             return std::string(t).insert(member.at, t.substr(member.at, member.size));
         }},
        {"a logical drive given twice",
         [](const std::string& t, const SavedController& c) {
             const Line first = lineOf(t, t.find(c.start), "<LogicalDrive ");
             const Line last = lineOf(t, first.at, "</LogicalDrive>");
             const std::size_t end = last.at + last.size;
             return std::string(t).insert(end, t.substr(first.at, end - first.at));
         }},
        {"an attribute given twice",
         [](const std::string& t, const SavedController& c) {
             const Line drive = lineOf(t, t.find(c.start), "<LogicalDrive ");
             return inLine(t, drive, " raidLevel=\"", " raidLevel=\"0\" raidLevel=\"");
         }},
    };
    return all;
}

class SavedFileShapes : public testing::Test {
protected:
    void TearDown() override { leave(); }
    void leave()
    {
        UtilFreeHandleResources();
        machine = Sim::Machines::BuiltMachine();
        sim.reset();
    }
    // A fresh machine `name`, its configuration saved, then every logical
    // drive of `controllers` deleted.
    void savedThenBlank(const std::string& name, const std::vector<SavedController>& controllers)
    {
        leave();
        sim = std::make_unique<Sim::Environment>();
        machine = MachineRun::buildNamedMachine(name, sim->kernel());
        folder = Platform::path("/var/log/");
        ASSERT_EQ(0, run({"SAVECONFIG", folder + "saved.xml", folder + "save.log"}).exitCode);
        saved = readWholeFile(folder + "saved.xml");
        for (const SavedController& c : controllers)
            ASSERT_EQ(0, run({"DELETE", c.number, "LOGICALDRIVE", "ALL"}).exitCode);
        this->controllers = controllers;
    }
    MachineRun::Outcome run(std::vector<std::string> words)
    {
        words.push_back("noprompt");
        return MachineRun::runOnBuiltMachine(words);
    }
    MachineRun::Outcome play(const std::string& text, bool forced)
    {
        writeWholeFile(folder + "shape.xml", text);
        std::remove((folder + "play.log").c_str());
        std::vector<std::string> words = {"PLAYCONFIG", folder + "shape.xml", folder + "play.log"};
        if (forced)
            words.insert(words.end(), {"FORCE", "ALL"});
        return run(words);
    }
    // The logical drives controller `c` has.
    std::string logicalDrives(const SavedController& c)
    {
        return MachineRun::runOnBuiltMachine({"GETCONFIG", c.number, "LD"}).out;
    }
    // Every shape at every controller, with and without FORCE ALL: refused
    // by the reader, nothing made; then the saved file itself plays whole.
    void eachShapeIsRefused()
    {
        for (const SavedController& at : controllers) {
            for (const Shape& shape : shapes()) {
                const std::string text = shape.edit(saved, at);
                ASSERT_NE(text, saved) << shape.what;
                for (bool forced : {false, true}) {
                    SCOPED_TRACE(std::string(at.family) + ": " + shape.what + (forced ? ", FORCE ALL" : ""));
                    const MachineRun::Outcome played = play(text, forced);
                    EXPECT_EQ(1, played.exitCode) << played.out;
                    EXPECT_EQ(std::string::npos, played.out.find("Command completed successfully")) << played.out;
                    const std::string log = readWholeFile(folder + "play.log");
                    EXPECT_NE(std::string::npos, log.find("Exception Captured")) << log;
                    EXPECT_EQ(std::string::npos, log.find("created successfully")) << log;
                    for (const SavedController& c : controllers) {
                        if (logicalDrives(c).find("Logical Device Number") == std::string::npos)
                            continue;
                        ADD_FAILURE() << c.family << " has logical drives of the file";
                        // Blank again, so that the next shape is judged alone.
                        run({"DELETE", c.number, "LOGICALDRIVE", "ALL"});
                    }
                }
            }
        }
        EXPECT_EQ(0, play(saved, false).exitCode) << readWholeFile(folder + "play.log");
        for (const SavedController& c : controllers)
            EXPECT_NE(std::string::npos, logicalDrives(c).find("Logical Device Number")) << c.family;
    }

    std::unique_ptr<Sim::Environment> sim;
    Sim::Machines::BuiltMachine machine;
    std::string folder;
    std::string saved;
    std::vector<SavedController> controllers;
};

TEST_F(SavedFileShapes, OnAMachineOfEachFamilysControllerNothingIsMade)
{
    savedThenBlank("large-8", {controllerOf("framework", 0, true), controllerOf("firmware API", 1, false)});
    eachShapeIsRefused();
}

TEST_F(SavedFileShapes, OnAFrameworkControllerBehindItsDriverNothingIsMade)
{
    savedThenBlank("framework-aac", {controllerOf("framework", 0, true)});
    eachShapeIsRefused();
}

TEST_F(SavedFileShapes, OnAMixedMachineNothingIsMade)
{
    savedThenBlank("mixed", {controllerOf("framework", 0, true), controllerOf("firmware API", 1, false)});
    eachShapeIsRefused();
}

} // namespace
