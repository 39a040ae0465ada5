// The advanced parameters of the mixed machine's framework-family
// controller through the commands that set them: a parameter the
// controller reports is taken and shown by the next listing; one it does
// not support (the latency scheduler, the inconsistency notification) is
// refused as not supported, sends no parameter block and changes nothing.
// Given the latency scheduler, the controller takes the latency too.
#include "simulator/kernel/SimBytes.h"
#include "simulator/machines/assembly/SimulatedMachine.h"
#include "tests/machines/MachineRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr uint8_t IdentifyController = 0x11;
constexpr uint8_t SetControllerParameters = 0x63;
// dwEvenMoreControllerFlags of the identify data, and its bit that reports
// the flexible latency scheduler.
constexpr std::size_t EvenMoreFlags = 268;
constexpr uint32_t LatencyScheduler = 1u << 30;
constexpr const char* NotSupported = "The function specified is not supported for this controller.\n";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::size_t parameterBlocksSent(const Sim::BmicController& controller)
{
    std::size_t sent = 0;
    for (const auto& request : controller.requests())
        sent += request.opcode == SetControllerParameters ? 1 : 0;
    return sent;
}

void offerLatencyScheduler(Sim::BmicController& controller)
{
    std::vector<uint8_t> identify = controller.blockOf(IdentifyController);
    ASSERT_GE(identify.size(), EvenMoreFlags + 4);
    Sim::putLe32(identify.data(), EvenMoreFlags, Sim::le32At(identify.data(), EvenMoreFlags) | LatencyScheduler);
    controller.setBlock(IdentifyController, identify);
}

TEST(FrameworkAdvancedParameters, ASettingIsTakenWhereTheControllerSupportsItAndRefusedWhereNot)
{
    struct Case {
        const char* what;
        bool latencyScheduler;
        std::vector<std::string> words;
        bool taken;
        const char* shown; // in GETCONFIG 1 AD afterwards, when taken
    };
    const Case cases[] = {
        {"a queue depth", false, {"SETCONTROLLERPARAM", "1", "QUEUEDEPTH", "8"}, true,
         "   Queue Depth                              : 8\n"},
        {"the inconsistency repair policy", false, {"CONSISTENCYCHECK", "1", "INCONSISTENCYREPAIRPOLICY", "enable"},
         true, "   Inconsistency Repair Policy              : Enabled\n"},
        {"a latency without the latency scheduler", false, {"SETCONTROLLERPARAM", "1", "LATENCY", "3"}, false, ""},
        {"the inconsistency notification the firmware does not let be set", false,
         {"CONSISTENCYCHECK", "1", "EVENTNOTIFY", "enable"}, false, ""},
        {"a latency with the latency scheduler", true, {"SETCONTROLLERPARAM", "1", "LATENCY", "3"}, true,
         "   Latency                                  : High\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UtilFreeHandleResources();
        Sim::Environment sim;
        const Sim::Machines::BuiltMachine machine = MachineRun::buildNamedMachine("mixed", sim.kernel());
        Sim::BmicController& controller = *machine.frameworkControllers.at(0);
        if (c.latencyScheduler)
            offerLatencyScheduler(controller);
        const uint64_t before = Sim::Machines::changesTaken(machine);
        const MachineRun::Outcome run = MachineRun::runOnBuiltMachine(c.words);
        const std::string listed = MachineRun::runOnBuiltMachine({"GETCONFIG", "1", "AD"}).out;
        if (c.taken) {
            EXPECT_EQ(0, run.exitCode) << run.out;
            EXPECT_EQ(1u, parameterBlocksSent(controller));
            EXPECT_TRUE(contains(listed, c.shown)) << listed;
        } else {
            EXPECT_EQ(1, run.exitCode) << run.out;
            EXPECT_TRUE(contains(run.out, NotSupported)) << run.out;
            EXPECT_EQ(0u, parameterBlocksSent(controller));
            EXPECT_EQ(before, Sim::Machines::changesTaken(machine));
        }
        UtilFreeHandleResources();
    }
}

} // namespace
