// LIST and GETVERSION on the simulated machines through the entry. LIST:
// one line per controller, one controller's arrays, logical drives and
// devices in brief (none of the first two in HBA mode), its argument rules,
// and a system without controllers. GETVERSION: each controller's versions
// by its family, one controller's alone, and its argument rules.
#include "RaidModel/Implementation/Qor/system/QorLib.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/entry/ProgramEntry.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "tests/machines/MachineRun.h"
#include "simulator/machines/description/MachineCatalog.h"
#include "simulator/machines/assembly/SimulatedMachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ProgramRun {
    int exitCode = -1;
    std::vector<std::string> lines;
    bool has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    std::size_t countStarting(const std::string& prefix) const
    {
        return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.compare(0, prefix.size(), prefix) == 0;
        }));
    }
    // The numbers that follow `prefix` on the lines starting with it, in
    // the order printed.
    std::vector<long> numbersAfter(const std::string& prefix) const
    {
        std::vector<long> numbers;
        for (const std::string& line : lines)
            if (line.compare(0, prefix.size(), prefix) == 0)
                numbers.push_back(std::strtol(line.c_str() + prefix.size(), nullptr, 10));
        return numbers;
    }
    std::size_t countHolding(const std::string& text) const
    {
        return static_cast<std::size_t>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }
};

// The entry run in this process over `spec` with `words` after the
// program's name.
ProgramRun runOn(const Sim::Machines::MachineSpec& spec, std::vector<std::string> words)
{
    const MachineRun::Outcome outcome = MachineRun::runEntry(spec, std::move(words));
    ProgramRun run;
    run.exitCode = outcome.exitCode;
    std::istringstream out(outcome.out);
    for (std::string line; std::getline(out, line);)
        run.lines.push_back(line);
    return run;
}

Sim::Machines::MachineSpec named(const char* name)
{
    Sim::Machines::MachineSpec spec;
    std::string error;
    EXPECT_TRUE(Sim::Machines::describeMachine(name, spec, error)) << error;
    return spec;
}

std::string labelled(const std::string& label, const std::string& rest)
{
    return formattedLabel(1, label) + ": " + rest;
}

} // namespace

TEST(ListCommand, ListsEachControllerOnOneLine)
{
    const ProgramRun run = runOn(named("mixed"), {"LIST"});
    EXPECT_EQ(0, run.exitCode);
    EXPECT_TRUE(run.has(labelled("Controller ID", "Status, Slot, Mode, Name, SerialNumber, WWN")));
    EXPECT_TRUE(run.has(labelled("Controller 1:", "OK, Slot 0, RAID (Expose RAW), SIMCTRL Trollan R1, PSIM0A1000, ")));
    // Each firmware-API adapter has its own world-wide name, shown in upper
    // case as it begins with 5.
    EXPECT_TRUE(run.has(labelled("Controller 2:", "OK, Slot 4, RAID (Expose RAW), RAID 8i, 5100, 5000C0DE0C000000")));
    EXPECT_TRUE(run.has(labelled("Controller 3:", "OK, Slot 5, HBA, HBA 8e, 5101, 5000C0DE0C000001")));
    EXPECT_EQ(3u, run.countStarting("   Controller ") - 1) << "the column line and three controllers";
    EXPECT_EQ(0u, run.countStarting("Array Information"));
}

TEST(ListCommand, ListsOneControllerInBrief)
{
    struct Case {
        const char* number;
        bool arrays;            // array and logical-drive sections
        std::size_t logical;    // "Logical n" lines
        std::size_t physical;   // "Physical c,d" lines
    };
    // The array controller lists its eleven drives and its enclosure; the
    // HBA-mode controller has drives only; the firmware-API adapter's
    // placeholders for missing members are not listed.
    const Case cases[] = {{"1", true, 3, 12}, {"2", true, 2, 6}, {"3", false, 0, 3}};
    const Sim::Machines::MachineSpec mixed = named("mixed");
    for (const Case& c : cases) {
        const ProgramRun run = runOn(mixed, {"LIST", c.number});
        SCOPED_TRACE(c.number);
        EXPECT_EQ(0, run.exitCode);
        EXPECT_EQ(1u, run.countStarting(formattedLabel(1, std::string("Controller ") + c.number + ":")));
        EXPECT_EQ(c.arrays, run.has("Array Information"));
        EXPECT_EQ(c.arrays, run.has("Logical Device Information"));
        EXPECT_TRUE(run.has("Physical Device Information"));
        EXPECT_EQ(c.logical, run.countStarting("   Logical ") - (c.arrays ? 1 : 0));
        EXPECT_EQ(c.physical, run.countStarting("   Physical ") - 1);
    }
    const ProgramRun adapter = runOn(mixed, {"LIST", "2"});
    // Drive 0 is a member of the RAID 5, drive 5 its array's spare.
    EXPECT_EQ(1u, adapter.countStarting(labelled("Physical 0,0", "Online (SAS, ")));
    EXPECT_EQ(1u, adapter.countStarting(labelled("Physical 0,5", "Dedicated Hot-Spare (SAS, ")));
}

// The largest machine on both families: 256 drives on each controller, in
// 32 arrays of 64 logical drives. A controller of more than 128 drives keeps
// its drive maps in their extended form; its listing still holds every
// drive, array and logical drive.
TEST(ListCommand, TheLargestMachineListsEveryDriveArrayAndLogicalDriveOnBothFamilies)
{
    struct Family {
        const char* controller;
        std::size_t arrays; // the firmware-API family's model has no arrays
    };
    const Sim::Machines::MachineSpec large = named("large-256");
    for (const Family family : {Family{"1", 32}, Family{"2", 0}}) {
        SCOPED_TRACE(std::string("controller ") + family.controller);
        const ProgramRun brief = runOn(large, {"LIST", family.controller});
        EXPECT_EQ(0, brief.exitCode);
        EXPECT_EQ(1u, brief.countHolding(": OK, Slot "));
        EXPECT_EQ(family.arrays, brief.countStarting("   Array ") - 1) << "the column line and the arrays";
        EXPECT_EQ(64u, brief.countStarting("   Logical ") - 1) << "the column line and the logical drives";
        EXPECT_EQ(256u, brief.countHolding(", Hard drive) "));

        const ProgramRun full = runOn(large, {"GETCONFIG", family.controller, "AL"});
        EXPECT_EQ(0, full.exitCode);
        EXPECT_EQ(1u, full.countHolding("Controller Status                        : OK"));
        EXPECT_EQ(64u, full.countStarting("Logical Device Number "));
        EXPECT_EQ(0u, full.countHolding("No physical drives attached"));
        // In ascending order, though a sorted set of more than 16 objects
        // of equal sort keys once came out shuffled.
        const std::vector<long> logical = full.numbersAfter("Logical Device Number ");
        EXPECT_TRUE(std::is_sorted(logical.begin(), logical.end())) << logical.front();
        std::vector<long> devices;
        for (const std::string& line : brief.lines)
            if (line.find(", Hard drive) ") != std::string::npos && line.compare(0, 12, "   Physical ") == 0) {
                const char* at = line.c_str() + 12;
                char* comma = nullptr;
                const long channel = std::strtol(at, &comma, 10);
                devices.push_back(channel * 1000 + std::strtol(comma + 1, nullptr, 10));
            }
        EXPECT_EQ(256u, devices.size());
        EXPECT_TRUE(std::is_sorted(devices.begin(), devices.end())) << devices.front();
    }
}

TEST(ListCommand, RefusesBadWordsAndNamesAMissingController)
{
    struct Case {
        std::vector<std::string> words;
        int exitCode;
        bool invalidNumber;
    };
    const Case cases[] = {
        {{"LIST", "9"}, 2, true},
        {{"LIST", "x"}, 3, false},
        {{"LIST", "1", "2"}, 3, false},
    };
    const Sim::Machines::MachineSpec mixed = named("mixed");
    for (const Case& c : cases) {
        const ProgramRun run = runOn(mixed, c.words);
        SCOPED_TRACE(c.words.back());
        EXPECT_EQ(c.exitCode, run.exitCode);
        EXPECT_EQ(c.invalidNumber, run.has("Invalid controller number."));
        EXPECT_EQ(0u, run.countStarting("Controller Information"));
    }
}

TEST(ListCommand, PrintsNothingWithoutControllers)
{
    const ProgramRun run = runOn(Sim::Machines::MachineSpec(), {"LIST"});
    EXPECT_EQ(0, run.exitCode);
    EXPECT_EQ(0u, run.countStarting("Controller Information"));
    EXPECT_EQ(0u, run.countStarting("   Controller "));
}

TEST(GetVersionCommand, PrintsEachControllersVersionsByItsFamily)
{
    const ProgramRun run = runOn(named("mixed"), {"GETVERSION"});
    EXPECT_EQ(0, run.exitCode);
    for (const char* heading : {"Controller #1", "Controller #2", "Controller #3"})
        EXPECT_TRUE(run.has(heading)) << heading;
    EXPECT_EQ(3u, run.countStarting("=============="));
    EXPECT_EQ(3u, run.countStarting("Firmware "));
    EXPECT_EQ(3u, run.countStarting("Driver "));
    // BIOS and boot flash belong to the firmware-API adapters alone.
    EXPECT_EQ(2u, run.countStarting("BIOS "));
    EXPECT_EQ(2u, run.countStarting("Boot Flash "));
    EXPECT_TRUE(run.has(formattedLabel(0, "BIOS", 40) + ": 5.2-0 (4000)"));
    EXPECT_TRUE(run.has(formattedLabel(0, "Boot Flash", 40) + ": 5.2-0 (4099)"));

    const ProgramRun one = runOn(named("mixed"), {"GETVERSION", "2"});
    EXPECT_EQ(0, one.exitCode);
    EXPECT_TRUE(one.has("Controller #2"));
    EXPECT_EQ(1u, one.countStarting("Controller #"));
}

TEST(GetVersionCommand, RefusesBadWordsAndAMissingController)
{
    struct Case {
        std::vector<std::string> words;
        int exitCode;
    };
    const Case cases[] = {
        {{"GETVERSION", "9"}, 6},
        {{"GETVERSION", "x"}, 3},
        {{"GETVERSION", "1", "2"}, 3},
    };
    const Sim::Machines::MachineSpec mixed = named("mixed");
    for (const Case& c : cases) {
        const ProgramRun run = runOn(mixed, c.words);
        EXPECT_EQ(c.exitCode, run.exitCode) << c.words.back();
        EXPECT_EQ(0u, run.countStarting("Controller #")) << c.words.back();
    }
}

TEST(GetXmlCommand, TakesAtMostOneWord)
{
    const ProgramRun run = runOn(named("mixed"), {"GETXML", "tabular", "more"});
    EXPECT_EQ(3, run.exitCode);
    EXPECT_EQ(0u, run.countStarting("<"));
}
