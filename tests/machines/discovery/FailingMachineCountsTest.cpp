// The counts the "failing" machine shows: the failed drives of its
// firmware-API adapter without the placeholder the back end keeps for the
// rejected members, and the controllers it found, each of which LIST
// lists and GETCONFIG names by its number, the one that times out shown
// as inaccessible.
#include "tests/machines/MachineRun.h"
#include "simulator/machines/description/MachineCatalog.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using MachineRun::Outcome;

Sim::Machines::MachineSpec machineNamed(const char* name)
{
    Sim::Machines::MachineSpec spec;
    std::string error;
    EXPECT_TRUE(Sim::Machines::describeMachine(name, spec, error)) << error;
    return spec;
}

// The value of the first "   Label   : value" line of `out`, or "(none)".
std::string valueOf(const std::string& out, const std::string& label)
{
    const std::regex line(" *" + label + " *: (.*)");
    std::istringstream lines(out);
    for (std::string text; std::getline(lines, text);) {
        std::smatch m;
        if (std::regex_match(text, m, line))
            return m[1];
    }
    return "(none)";
}

// The numbers of the controllers LIST lists, and the status of each.
std::vector<std::pair<int, std::string>> listed(const std::string& out)
{
    std::vector<std::pair<int, std::string>> found;
    const std::regex line(" *Controller ([0-9]+): *: ([^,]*),.*");
    std::istringstream lines(out);
    for (std::string text; std::getline(lines, text);) {
        std::smatch m;
        if (std::regex_match(text, m, line))
            found.emplace_back(std::stoi(m[1]), m[2]);
    }
    return found;
}

unsigned failedDrives(const Sim::Machines::ControllerSpec& controller)
{
    unsigned failed = 0;
    for (const Sim::Machines::DriveSpec& d : controller.drives)
        failed += d.state == Sim::Machines::DriveState::Failed ? 1 : 0;
    return failed;
}

} // namespace

TEST(FailingMachineCounts, DefunctDrivesAreTheFailedDrivesOfEachRaidController)
{
    const Sim::Machines::MachineSpec spec = machineNamed("failing");
    // The array controller (1) with one failed drive, the adapter (3)
    // with both members of its mirror failed.
    struct Case {
        const char* number;
        std::size_t controller;
    } cases[] = {{"1", 0}, {"3", 1}};
    for (const Case& c : cases) {
        const Outcome run = MachineRun::runEntry(spec, {"GETCONFIG", c.number, "AD"});
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_EQ(valueOf(run.out, "Defunct Disk Drive Count"), std::to_string(failedDrives(spec.controllers[c.controller])))
            << "controller " << c.number << "\n" << run.out;
    }
    const Sim::Machines::MachineSpec healthy = machineNamed("mixed");
    for (const char* number : {"1", "2"})
        EXPECT_EQ(valueOf(MachineRun::runEntry(healthy, {"GETCONFIG", number, "AD"}).out, "Defunct Disk Drive Count"),
                  "0")
            << number;
}

TEST(FailingMachineCounts, EveryControllerFoundIsListedAndNamedByItsNumber)
{
    const Sim::Machines::MachineSpec spec = machineNamed("failing");
    const Outcome list = MachineRun::runEntry(spec, {"LIST"});
    EXPECT_EQ(list.exitCode, 0) << list.out;
    ASSERT_EQ(0u, list.out.rfind("Controllers Found: " + std::to_string(spec.controllers.size()) + "\n", 0))
        << list.out;
    const std::vector<std::pair<int, std::string>> controllers = listed(list.out);
    ASSERT_EQ(controllers.size(), spec.controllers.size()) << list.out;
    for (std::size_t i = 0; i < controllers.size(); ++i)
        EXPECT_EQ(controllers[i].first, static_cast<int>(i) + 1) << list.out;
    // The firmware-API adapter that times out is the last one found.
    EXPECT_EQ(controllers.back().second, "Inaccessible") << list.out;

    const std::string last = std::to_string(controllers.size());
    const Outcome config = MachineRun::runEntry(spec, {"GETCONFIG", last, "AL"});
    EXPECT_EQ(config.out.find("Invalid controller number."), std::string::npos) << config.out;
    EXPECT_EQ(valueOf(config.out, "Controller Status"), "Inaccessible") << config.out;
    EXPECT_EQ(0u, config.out.rfind("Controllers Found: " + last + "\n", 0)) << config.out;

    // One past the last is no controller.
    const Outcome past = MachineRun::runEntry(spec, {"GETCONFIG", std::to_string(controllers.size() + 1), "AL"});
    EXPECT_NE(past.out.find("Invalid controller number."), std::string::npos) << past.out;
}
