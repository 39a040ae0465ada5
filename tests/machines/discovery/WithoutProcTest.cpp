// The machines on a kernel without /proc (none mounted, or a container's
// /proc of another pid namespace): the sysfs walk resolves its names
// without the process's descriptor links, so the listings are those of a
// run with /proc, and the event log is written all the same.
#include "tests/machines/MachineRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct ProcRun {
    MachineRun::Outcome outcome;
    std::string eventLog;
};

// `words` on the named machine built afresh, with /proc or without it,
// after `change` to its kernel.
ProcRun runOn(const std::string& machineName, const std::vector<std::string>& words, bool withProc,
              const std::function<void(Sim::Kernel&)>& change = {})
{
    UtilFreeHandleResources();
    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine = MachineRun::buildNamedMachine(machineName, sim.kernel());
    if (!withProc)
        sim->unmountProc();
    if (change)
        change(sim.kernel());
    ProcRun run;
    run.outcome = MachineRun::runOnBuiltMachine(words);
    if (sim->exists("/var/log/QelmEvt.log"))
        run.eventLog = sim->readFile("/var/log/QelmEvt.log");
    UtilFreeHandleResources();
    return run;
}

TEST(WithoutProc, ListsWhatARunWithProcLists)
{
    struct Case {
        const char* machine;
        std::vector<std::string> words;
    };
    // The array controllers' drives and volumes come from the sysfs walk;
    // the firmware-API adapters from theirs and their control nodes.
    const Case cases[] = {
        {"mixed", {"LIST"}},         {"mixed", {"LIST", "1"}},         {"mixed", {"LIST", "2"}},
        {"mixed", {"LIST", "3"}},    {"firmware-cage", {"LIST"}},      {"firmware-cage", {"LIST", "1"}},
        {"large-8", {"LIST"}},       {"large-8", {"LIST", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine + (" " + c.words.back()));
        const ProcRun with = runOn(c.machine, c.words, true);
        const ProcRun without = runOn(c.machine, c.words, false);
        ASSERT_EQ(with.outcome.exitCode, 0) << with.outcome.out;
        if (c.words.size() > 1) {
            EXPECT_NE(with.outcome.out.find("Physical "), std::string::npos) << with.outcome.out;
        }
        EXPECT_EQ(without.outcome.exitCode, with.outcome.exitCode);
        EXPECT_EQ(without.outcome.out, with.outcome.out);
    }
}

// A framework controller the aacraid driver serves is reached through a
// control node checked against the driver's number, which only
// /proc/devices gives: without it the controller is named as unreached
// (in a process of its own, as the names are the process's), not left out
// unsaid.
TEST(WithoutProc, NamesTheControllerOnlyProcDevicesLeadsTo)
{
    const ProcRun with = runOn("framework-aac", {"LIST"}, true);
    ASSERT_NE(with.outcome.out.find("Controller 1:"), std::string::npos) << with.outcome.out;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const ProcRun without = runOn("framework-aac", {"LIST"}, false);
            std::fflush(stderr);
            ::_exit(without.outcome.out.find("Controllers Found: 0") != std::string::npos ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "Device /dev/aac0 \\(no /proc/devices\\) did not answer\\.");
}

// A firmware-API adapter whose node is not made yet: without /proc nothing
// gives the node's number (the driver makes no class device in sysfs), so
// the adapter is named as unreached (in a process of its own, as the names
// are the process's), not left out unsaid. With the node there the listing
// is that of a run with /proc (ListsWhatARunWithProcLists).
TEST(WithoutProc, NamesTheFirmwareAdapterWhoseNodeIsNotMade)
{
    const auto noNode = [](Sim::Kernel& kernel) { kernel.removePath("/dev/aac0"); };
    const ProcRun with = runOn("firmware-cage", {"LIST"}, true, noNode);
    ASSERT_EQ(with.outcome.exitCode, 0) << with.outcome.out;
    ASSERT_NE(with.outcome.out.find("Controller 1:"), std::string::npos) << with.outcome.out;

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const ProcRun without = runOn("firmware-cage", {"LIST"}, false, noNode);
            std::fflush(stderr);
            ::_exit(without.outcome.out.find("Controllers Found: 0") != std::string::npos ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "Device /dev/aac0 \\(no /proc/devices\\) did not answer\\.");
}

TEST(WithoutProc, WritesTheEventLog)
{
    const ProcRun with = runOn("mixed", {"LIST"}, true);
    const ProcRun without = runOn("mixed", {"LIST"}, false);
    EXPECT_EQ(without.outcome.out.find("Could not open log file"), std::string::npos) << without.outcome.out;
    ASSERT_FALSE(with.eventLog.empty());
    EXPECT_EQ(without.eventLog, with.eventLog);

    // A log already there is added to, its counter counted on (the command
    // line and the outcome are an entry each).
    UtilFreeHandleResources();
    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine = MachineRun::buildNamedMachine("mixed", sim.kernel());
    sim->unmountProc();
    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(MachineRun::runOnBuiltMachine({"LIST"}).exitCode, 0);
    const std::string log = sim->readFile("/var/log/QelmEvt.log");
    EXPECT_EQ(log.compare(0, 2, "3\n"), 0) << log;
    UtilFreeHandleResources();
}

} // namespace
