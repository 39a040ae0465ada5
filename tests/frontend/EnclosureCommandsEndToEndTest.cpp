// The enclosure commands through the entry and the back end on the
// simulated mixed machine, whose firmware-API adapter (controller 2) is
// given an SES-2 enclosure processor on channel 1: SLOTCONFIG reads the
// enclosure the back end built from the processor's pages; the adapter has
// no SMP pass-through, so EXPANDERLIST and SMP are refused before any
// frame.
#include "tests/frontend/MixedMachineRun.h"
#include "tests/sim/AacSes2Processor.h"

#include <gtest/gtest.h>

#include <memory>

namespace FrontendTest {
namespace {

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class EnclosureCommandsOnTheMachine : public MixedMachineRun {
protected:
    void SetUp() override
    {
        MixedMachineRun::SetUp();
        ASSERT_FALSE(machine.adapters.empty());
        enclosure = std::make_unique<Sim::AacSes2Processor>(*machine.adapters[0], 1, 0);
    }
    std::unique_ptr<Sim::AacSes2Processor> enclosure;
};

} // namespace

TEST_F(EnclosureCommandsOnTheMachine, SlotConfigShowsTheProcessorsEnclosure)
{
    RunResult slot = run({"SLOTCONFIG", "2", "0", "0"});
    EXPECT_EQ(0, slot.exitCode) << slot.out << slot.err;
    EXPECT_TRUE(has(slot.out, "\n SLOT CONFIGURATION #0:\n =======================\n\n"
                              "   Enclosure ID                   : 0\n"))
        << slot.out;
    EXPECT_TRUE(has(slot.out, "   Vendor                         : SIMVEND\n"
                              "   Model                          : SIMSES ENCLOSURE\n"
                              "   Firmware                       : 0001\n"
                              "   Enclosure Logical Identifier   : 5000C0DE0E500001\n"))
        << slot.out;
    // The mixed machine's drives are stamped with no slot of this enclosure.
    EXPECT_TRUE(has(slot.out, "\nThere is no device in slot# 0 of enclosure# 0.\n")) << slot.out;

    RunResult other = run({"SLOTCONFIG", "2", "1", "MAP"});
    EXPECT_EQ(2, other.exitCode);
    EXPECT_TRUE(has(other.out, "\nThere is no enclosure with id 1.\n")) << other.out;

    // The processor's configuration declares no slots.
    RunResult map = run({"SLOTCONFIG", "2", "0", "MAP"});
    EXPECT_EQ(2, map.exitCode) << map.out;
    EXPECT_TRUE(has(map.out, "\nVeldran could not determine the maximum number of slots from specified enclosure.\n"))
        << map.out;
}

TEST_F(EnclosureCommandsOnTheMachine, ExpanderCommandsNeedSmpPassThrough)
{
    RunResult list = run({"EXPANDERLIST", "2"});
    EXPECT_EQ(1, list.exitCode) << list.out << list.err;
    EXPECT_FALSE(has(list.out, "Expander#")) << list.out;
    RunResult smp = run({"SMP", "2", "ENCLOSURE", "1", "0", "EXPANDER", "0", "RGR"});
    EXPECT_EQ(1, smp.exitCode) << smp.out << smp.err;
    EXPECT_TRUE(has(smp.out + smp.err, "The requested action is not supported")) << smp.out << smp.err;
    RunResult drive = run({"SMP", "2", "ENCLOSURE", "0", "0", "EXPANDER", "0", "RGR"});
    EXPECT_EQ(2, drive.exitCode);
    EXPECT_TRUE(has(drive.out, "The device specified is not an enclosure device.\n\n")) << drive.out;
}

} // namespace FrontendTest
