// A dedicated spare saved by SAVECONFIG comes back by PLAYCONFIG on the
// logical drive (firmware-API adapter) or array (framework family) made
// from the one it protected, whatever numbers the controller gives what it
// makes, or, where the logical drives were already there, on the one that
// stands for it; a spare whose logical drive has no counterpart is left
// out and the playback goes on.
#include "platform/Kernel.h"
#include "tests/machines/MachineRun.h"
#include "tests/support/WholeFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using TestSupport::readWholeFile;
using TestSupport::writeWholeFile;

// The sections of a GETCONFIG listing that begin with `heading` (up to the
// next such heading), by the text after it on the heading's line.
std::map<std::string, std::string> sectionsOf(const std::string& listing, const std::string& heading)
{
    std::map<std::string, std::string> sections;
    std::size_t at = listing.find(heading);
    while (at != std::string::npos) {
        const std::size_t next = listing.find(heading, at + heading.size());
        const std::string section = listing.substr(at, next == std::string::npos ? std::string::npos : next - at);
        sections[section.substr(heading.size(), section.find('\n') - heading.size())] = section;
        at = next;
    }
    return sections;
}

// The logical drives that list `spare` as their dedicated spare, by name.
std::vector<std::string> protectedBy(const std::string& listing, const std::string& spare)
{
    std::vector<std::string> names;
    for (const auto& entry : sectionsOf(listing, "Logical Device Number ")) {
        const std::string& section = entry.second;
        if (section.find("   Dedicated Hot-Spare                      : " + spare + "\n") == std::string::npos)
            continue;
        const std::string key = "   Logical Device Name                      : ";
        const std::size_t name = section.find(key);
        names.push_back(name == std::string::npos ? "?" : section.substr(name + key.size(),
                                                                         section.find('\n', name) - name - key.size()));
    }
    return names;
}

class DedicatedSpareRoundTrip : public testing::Test {
protected:
    void TearDown() override
    {
        UtilFreeHandleResources();
        machine = Sim::Machines::BuiltMachine();
        sim.reset();
    }
    // A fresh machine `name` in a root of its own.
    void build(const std::string& name)
    {
        UtilFreeHandleResources();
        machine = Sim::Machines::BuiltMachine();
        sim.reset();
        sim = std::make_unique<Sim::Environment>();
        machine = MachineRun::buildNamedMachine(name, sim->kernel());
        folder = Platform::path("/var/log/");
    }
    MachineRun::Outcome run(std::vector<std::string> words)
    {
        words.push_back("noprompt");
        return MachineRun::runOnBuiltMachine(words);
    }
    MachineRun::Outcome play(const std::vector<std::string>& options = {})
    {
        std::vector<std::string> words{"PLAYCONFIG", folder + "saved.xml", folder + "play.log"};
        words.insert(words.end(), options.begin(), options.end());
        return MachineRun::runOnBuiltMachine(words);
    }
    // On the firmware-API adapter of "firmware-cage", without its logical
    // drives: logical drives L0 .. L<count - 1>, mirrors of drives 0 and 1,
    // 2 and 3, 4 and 5 in turn, those numbered `deleted` deleted again,
    // drive 7 the dedicated spare of logical drive `spareOf`; then the
    // configuration saved.
    void savedWithSpare(unsigned count, const std::vector<unsigned>& deleted, unsigned spareOf)
    {
        build("firmware-cage");
        ASSERT_EQ(0, run({"DELETE", "1", "LOGICALDRIVE", "ALL"}).exitCode);
        for (unsigned i = 0; i < count; ++i)
            ASSERT_EQ(0, run({"CREATE", "1", "LOGICALDRIVE", "NAME", "L" + std::to_string(i), "100", "1", "0",
                              std::to_string(i % 3 * 2), "0", std::to_string(i % 3 * 2 + 1)})
                             .exitCode)
                << i;
        for (unsigned number : deleted)
            ASSERT_EQ(0, run({"DELETE", "1", "LOGICALDRIVE", std::to_string(number)}).exitCode) << number;
        const MachineRun::Outcome spare =
            run({"SETSTATE", "1", "DEVICE", "0", "7", "HSP", "LOGICALDRIVE", std::to_string(spareOf)});
        ASSERT_EQ(0, spare.exitCode) << spare.out;
        ASSERT_EQ(0, run({"SAVECONFIG", folder + "saved.xml", folder + "save.log"}).exitCode);
    }
    // The same, then every logical drive deleted.
    void savedThenBlank(unsigned count, const std::vector<unsigned>& deleted, unsigned spareOf)
    {
        savedWithSpare(count, deleted, spareOf);
        ASSERT_EQ(0, run({"DELETE", "1", "LOGICALDRIVE", "ALL"}).exitCode);
        ASSERT_TRUE(protectedBy(run({"GETCONFIG", "1", "LD"}).out, "0,7").empty());
    }

    std::unique_ptr<Sim::Environment> sim;
    Sim::Machines::BuiltMachine machine;
    std::string folder;
};

TEST_F(DedicatedSpareRoundTrip, AFirmwareSpareComesBackOnTheLogicalDriveMadeFromItsOwn)
{
    struct Case {
        unsigned count;
        std::vector<unsigned> deleted;
        unsigned spareOf;
        const char* name; // of the logical drive protected
    } const cases[] = {
        {3, {1}, 2, "L2"},     // played back as logical drive 1
        {8, {2}, 4, "L4"},     // played back as 3, while the new 4 is L5
        {3, {}, 1, "L1"},      // no gap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        savedThenBlank(c.count, c.deleted, c.spareOf);
        const MachineRun::Outcome played = play();
        EXPECT_EQ(0, played.exitCode) << played.out;
        const std::string log = readWholeFile(folder + "play.log");
        EXPECT_NE(std::string::npos,
                  log.find("Controller 0   Physical Drive 7   Dedicated hot spare has been created successfully.\n"))
            << log;
        EXPECT_EQ(std::vector<std::string>{c.name}, protectedBy(run({"GETCONFIG", "1", "LD"}).out, "0,7"));
    }
}

// The saved logical drive the spare protects is not made (a member the
// adapter holds as a spare by now, passed over under either force
// option): the spare has no logical drive to go to and is left out, not
// given to the logical drive the controller numbered as the saved one,
// and the playback goes on to the end, as a problem.
TEST_F(DedicatedSpareRoundTrip, ASpareWhoseLogicalDriveWasNotMadeIsLeftOut)
{
    for (const char* force : {"LOGICALSIZE", "ALL"}) {
        SCOPED_TRACE(force);
        // L0 and L2 saved, L2 played back as logical drive 1.
        savedThenBlank(3, {1}, 2);
        // Drive 5, a member of L2, a spare of the adapter's.
        const MachineRun::Outcome spare = run({"SETSTATE", "1", "DEVICE", "0", "5", "HSP"});
        ASSERT_EQ(0, spare.exitCode) << spare.out;

        const MachineRun::Outcome played = play({"FORCE", force});
        EXPECT_EQ(1, played.exitCode) << played.out;
        EXPECT_EQ(std::string::npos, played.out.find("Command completed successfully")) << played.out;
        const std::string log = readWholeFile(folder + "play.log");
        EXPECT_EQ(std::string::npos, log.find("Physical Drive 7")) << log;
        EXPECT_NE(std::string::npos, log.find("Logical Drive 0   Logical drive has been applied successfully. \n")) << log;
        EXPECT_NE(std::string::npos, log.find("Problem in applying new configuration")) << log;
        EXPECT_TRUE(protectedBy(run({"GETCONFIG", "1", "LD"}).out, "0,7").empty());
    }
}

// Played back onto the logical drives it was saved from (passed over under
// FORCE LOGICALSIZE or FORCE ALL), a spare the drive has lost since goes
// back to the logical drive of its saved number, with or without a gap in
// the numbers, or on the framework family to the array of its saved
// array's members; the playback goes on to the next controller and ends
// as a problem, for the logical drives that were there.
TEST_F(DedicatedSpareRoundTrip, ASpareComesBackOntoTheLogicalDrivesAlreadyThere)
{
    const std::string firmwareSpare = "Controller 0   Physical Drive 7   Dedicated hot spare has been created successfully.\n";
    for (const char* force : {"LOGICALSIZE", "ALL"}) {
        SCOPED_TRACE(force);
        struct Case {
            unsigned count;
            std::vector<unsigned> deleted;
            unsigned spareOf;
            const char* name;
        } const cases[] = {{3, {}, 1, "L1"}, {3, {1}, 2, "L2"}, {8, {2}, 4, "L4"}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            savedWithSpare(c.count, c.deleted, c.spareOf);
            ASSERT_EQ(0, run({"SETSTATE", "1", "DEVICE", "0", "7", "RDY"}).exitCode);
            const MachineRun::Outcome played = play({"FORCE", force});
            EXPECT_EQ(1, played.exitCode) << played.out;
            const std::string log = readWholeFile(folder + "play.log");
            EXPECT_NE(std::string::npos, log.find(firmwareSpare)) << log;
            EXPECT_EQ(std::string::npos, log.find("Error in")) << log;
            EXPECT_EQ(std::vector<std::string>{c.name}, protectedBy(run({"GETCONFIG", "1", "LD"}).out, "0,7"));
        }

        // "firmware-cage" as it is built, its spare drive 5 of logical
        // drive 0.
        build("firmware-cage");
        ASSERT_EQ(0, run({"SAVECONFIG", folder + "saved.xml", folder + "save.log"}).exitCode);
        ASSERT_EQ(0, run({"SETSTATE", "1", "DEVICE", "0", "5", "RDY"}).exitCode);
        ASSERT_TRUE(protectedBy(run({"GETCONFIG", "1", "LD"}).out, "0,5").empty());
        EXPECT_EQ(1, play({"FORCE", force}).exitCode);
        EXPECT_NE(std::string::npos,
                  readWholeFile(folder + "play.log")
                      .find("Controller 0   Physical Drive 5   Dedicated hot spare has been created successfully.\n"));
        EXPECT_EQ(1u, protectedBy(run({"GETCONFIG", "1", "LD"}).out, "0,5").size());

        // "mixed": the framework controller's spare, drive 8 of array 0,
        // and the firmware-API adapter's, drive 5 of logical drive 0, both
        // made ready; with a gap too, a third array made (logical drive 3)
        // and logical drive 2 deleted.
        for (const bool gap : {false, true}) {
            SCOPED_TRACE(gap ? "a gap" : "no gap");
            build("mixed");
            if (gap) {
                ASSERT_EQ(0, run({"CREATE", "1", "LOGICALDRIVE", "100", "1", "0", "6", "0", "7"}).exitCode);
                ASSERT_EQ(0, run({"DELETE", "1", "LOGICALDRIVE", "2"}).exitCode);
            }
            ASSERT_EQ(0, run({"SAVECONFIG", folder + "saved.xml", folder + "save.log"}).exitCode);
            const std::string listed = MachineRun::runOnBuiltMachine({"GETCONFIG", "1", "AR"}).out;
            for (const auto& drive : {std::make_pair("1", "8"), std::make_pair("2", "5")})
                ASSERT_EQ(0, run({"SETSTATE", drive.first, "DEVICE", "0", drive.second, "RDY"}).exitCode) << drive.first;
            ASSERT_EQ(std::string::npos,
                      MachineRun::runOnBuiltMachine({"GETCONFIG", "1", "AR"}).out.find(": Dedicated Hot-Spare ("));
            EXPECT_EQ(1, play({"FORCE", force}).exitCode);
            const std::string log = readWholeFile(folder + "play.log");
            EXPECT_NE(std::string::npos,
                      log.find("Controller 0  Array 0  Physical Drive 8   Dedicated hot spare has been created successfully.\n"))
                << log;
            EXPECT_NE(std::string::npos,
                      log.find("Controller 1   Physical Drive 5   Dedicated hot spare has been created successfully.\n"))
                << log;
            EXPECT_EQ(std::string::npos, log.find("Error in")) << log;
            EXPECT_EQ(MachineRun::runOnBuiltMachine({"GETCONFIG", "1", "AR"}).out, listed);
            EXPECT_EQ(1u, protectedBy(run({"GETCONFIG", "2", "LD"}).out, "0,5").size());
        }
    }
}

// The framework-family controller of "mixed" saved with its arrays
// numbered the other way round (array A, of drives 0 and 1, saved as array
// 1, and its spare, drive 8, with it): the controller makes A first, as
// array 0, and the spare comes back on A, not on the array the controller
// numbers 1.
TEST_F(DedicatedSpareRoundTrip, AFrameworkSpareComesBackOnTheArrayMadeOfItsArraysMembers)
{
    build("mixed");
    ASSERT_EQ(0, run({"SAVECONFIG", folder + "saved.xml", folder + "save.log"}).exitCode);
    std::string text = readWholeFile(folder + "saved.xml");
    const std::size_t start = text.find("controllerID=\"0\"");
    const std::size_t end = text.find("</Controller>", start);
    ASSERT_NE(std::string::npos, end);
    std::string controller = text.substr(start, end - start);
    for (const auto& swap : {std::make_pair("arrayID=\"0\"", "arrayID=\"x\""),
                             std::make_pair("arrayID=\"1\"", "arrayID=\"0\""),
                             std::make_pair("arrayID=\"x\"", "arrayID=\"1\"")})
        for (std::size_t at = controller.find(swap.first); at != std::string::npos; at = controller.find(swap.first, at))
            controller.replace(at, std::string(swap.first).size(), swap.second);
    const std::size_t spare = controller.find("assignedTo=\"0\"");
    ASSERT_NE(std::string::npos, spare);
    controller.replace(spare, 14, "assignedTo=\"1\"");
    writeWholeFile(folder + "saved.xml", text.substr(0, start) + controller + text.substr(end));
    for (const char* number : {"1", "2"})
        ASSERT_EQ(0, run({"DELETE", number, "LOGICALDRIVE", "ALL"}).exitCode);

    const MachineRun::Outcome played = play();
    EXPECT_EQ(0, played.exitCode) << played.out;
    EXPECT_NE(std::string::npos, readWholeFile(folder + "play.log")
                                     .find("Controller 0  Array 1  Physical Drive 8   Dedicated hot spare has been "
                                           "created successfully.\n"));
    const std::map<std::string, std::string> arrays =
        sectionsOf(MachineRun::runOnBuiltMachine({"GETCONFIG", "1", "AR"}).out, "Array Number ");
    ASSERT_EQ(2u, arrays.count("0") + arrays.count("1"));
    EXPECT_NE(std::string::npos, arrays.at("0").find("   Device 1  "));
    EXPECT_NE(std::string::npos, arrays.at("0").find(": Dedicated Hot-Spare ("));
    EXPECT_EQ(std::string::npos, arrays.at("1").find(": Dedicated Hot-Spare ("));
}

} // namespace
