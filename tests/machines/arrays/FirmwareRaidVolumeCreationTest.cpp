// A RAID volume of two logical drives on the firmware-API adapter of a
// large machine, refused by the adapter once its members have left the
// host's range of numbers: the creation fails, and each member is back at
// its own number with its own name.
#include "simulator/aac/logical/AacDeadPartitions.h"
#include "tests/machines/MachineRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using MachineRun::Outcome;
using MachineRun::runOnBuiltMachine;

constexpr uint32_t MoveRequest = 21, VolumeSetRequest = 171, StripeSetRequest = 172;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(FirmwareRaidVolumeCreation, ARefusedVolumeLeavesItsMembersAsTheyWere)
{
    UtilFreeHandleResources();
    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine = MachineRun::buildNamedMachine("large-16", sim.kernel());
    Sim::AacAdapter& adapter = *machine.adapters.at(0);
    ASSERT_EQ(runOnBuiltMachine({"DELETE", "2", "LOGICALDRIVE", "ALL", "noprompt"}).exitCode, 0);
    for (const auto& made : std::vector<std::vector<std::string>>{{"m0", "0", "0", "0", "1"}, {"m1", "0", "2", "0", "3"}}) {
        std::vector<std::string> words = {"CREATE", "2", "LOGICALDRIVE", "NAME", made[0], "1024", "1"};
        words.insert(words.end(), made.begin() + 1, made.end());
        words.push_back("noprompt");
        ASSERT_EQ(runOnBuiltMachine(words).exitCode, 0) << made[0];
    }
    for (uint32_t request : {VolumeSetRequest, StripeSetRequest})
        adapter.setContainerHandler(Sim::AacVmContainerConfig, request, [](const Sim::AacContainerRequest&) {
            Sim::AacContainerAnswer refused;
            refused.ctStatus = 5;
            return refused;
        });
    const Outcome volume = runOnBuiltMachine({"CREATE", "2", "LOGICALDRIVE", "RVOLUME", "0", "1", "noprompt"});
    EXPECT_EQ(volume.exitCode, 1) << volume.out;
    EXPECT_TRUE(contains(volume.out, "Command failed.")) << volume.out;
    // Both members moved away and back.
    EXPECT_EQ(Sim::containerRequestsOf(adapter, MoveRequest).size(), 4u);

    const Outcome listed = runOnBuiltMachine({"GETCONFIG", "2", "LD"});
    ASSERT_EQ(listed.exitCode, 0) << listed.out;
    const std::string name = "   Logical Device Name                      : ";
    EXPECT_TRUE(contains(listed.out, "Logical Device Number 0\n" + name + "m0\n")) << listed.out;
    EXPECT_TRUE(contains(listed.out, "Logical Device Number 1\n" + name + "m1\n")) << listed.out;
    EXPECT_FALSE(contains(listed.out, "Logical Device Number 2\n")) << listed.out;
    UtilFreeHandleResources();
}

} // namespace
