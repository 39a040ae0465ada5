// SMARTSTATS on the SATA drives of the simulated machines: the health
// line is the drive's own verdict of SMART RETURN STATUS, read from the
// registers it hands back through either controller family's pass-through.
// On the "failing" machine the array controller's drive 7 is past a
// threshold; a drive of the firmware-API adapter in HBA mode made so
// answers the same way.
#include "tests/machines/MachineRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using MachineRun::Outcome;

const std::string Passed = "SMARTHealthStatus                                               : Passed\n";
const std::string Failed = "SMARTHealthStatus                                               : Failed/Unknown\n";

Sim::Machines::MachineSpec machineNamed(const char* name)
{
    Sim::Machines::MachineSpec spec;
    std::string error;
    EXPECT_TRUE(Sim::Machines::describeMachine(name, spec, error)) << error;
    return spec;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace

TEST(SmartHealthVerdict, TheFailingMachinesDrivePastItsThreshold)
{
    const Sim::Machines::MachineSpec failing = machineNamed("failing");
    const Outcome worn = MachineRun::runEntry(failing, {"SMARTSTATS", "1", "0", "7"});
    EXPECT_EQ(0, worn.exitCode) << worn.out;
    EXPECT_TRUE(has(worn.out, Failed)) << worn.out;
    EXPECT_TRUE(has(worn.out, "  5 Reallocated_Sector_Ct         5     5 1900\n")) << worn.out;
    // Its other SATA drive keeps to its thresholds.
    const Outcome well = MachineRun::runEntry(failing, {"SMARTSTATS", "1", "0", "6"});
    EXPECT_EQ(0, well.exitCode) << well.out;
    EXPECT_TRUE(has(well.out, Passed)) << well.out;
    EXPECT_TRUE(has(well.out, "  5 Reallocated_Sector_Ct       100   100 0\n")) << well.out;
}

TEST(SmartHealthVerdict, TheFirmwareApiPathCarriesTheVerdictToo)
{
    Sim::Machines::MachineSpec mixed = machineNamed("mixed");
    const Outcome well = MachineRun::runEntry(mixed, {"SMARTSTATS", "3", "0", "2"});
    EXPECT_EQ(0, well.exitCode) << well.out;
    EXPECT_TRUE(has(well.out, Passed)) << well.out;
    mixed.controllers[2].drives[2].smartThresholdExceeded = true;
    const Outcome worn = MachineRun::runEntry(mixed, {"SMARTSTATS", "3", "0", "2"});
    EXPECT_EQ(0, worn.exitCode) << worn.out;
    EXPECT_TRUE(has(worn.out, Failed)) << worn.out;
}
