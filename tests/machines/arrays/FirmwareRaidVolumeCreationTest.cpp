// A RAID volume of two logical drives on the firmware-API adapter of a
// large machine: the adapter makes it over its members, which leave the
// host's range of numbers, and it is listed with both members' drives; when
// the adapter refuses it once the members have left that range, the
// creation fails and each member is back at its own number with its own
// name, or, when it cannot be moved back, is named to the user with the
// number it stays at.
#include "simulator/aac/logical/AacContainerMoves.h"
#include "simulator/aac/logical/AacDeadPartitions.h"
#include "tests/machines/MachineRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using MachineRun::Outcome;
using MachineRun::runOnBuiltMachine;

constexpr uint32_t MoveRequest = 21, VolumeSetRequest = 171, StripeSetRequest = 172;
const std::string NameLine = "   Logical Device Name                      : ";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// large-16 whose firmware-API adapter holds only two RAID 1 drives, m0 on
// the first two drives and m1 on the next two.
class TwoMirrors : public testing::Test {
protected:
    void SetUp() override
    {
        UtilFreeHandleResources();
        machine = MachineRun::buildNamedMachine("large-16", sim.kernel());
        ASSERT_EQ(runOnBuiltMachine({"DELETE", "2", "LOGICALDRIVE", "ALL", "noprompt"}).exitCode, 0);
        for (const auto& made :
             std::vector<std::vector<std::string>>{{"m0", "0", "0", "0", "1"}, {"m1", "0", "2", "0", "3"}}) {
            std::vector<std::string> words = {"CREATE", "2", "LOGICALDRIVE", "NAME", made[0], "1024", "1"};
            words.insert(words.end(), made.begin() + 1, made.end());
            words.push_back("noprompt");
            ASSERT_EQ(runOnBuiltMachine(words).exitCode, 0) << made[0];
        }
    }
    void TearDown() override { UtilFreeHandleResources(); }

    Sim::AacAdapter& adapter() { return *machine.adapters.at(0); }

    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine;
};

TEST_F(TwoMirrors, ARaidVolumeIsMadeOverBothAndListedWithTheirDrives)
{
    const Outcome volume =
        runOnBuiltMachine({"CREATE", "2", "LOGICALDRIVE", "NAME", "rv", "RVOLUME", "0", "1", "noprompt"});
    ASSERT_EQ(volume.exitCode, 0) << volume.out;
    const Outcome listed = runOnBuiltMachine({"GETCONFIG", "2", "LD"});
    ASSERT_EQ(listed.exitCode, 0) << listed.out;
    EXPECT_TRUE(contains(listed.out, "Logical Device Number 0\n" + NameLine + "rv\n")) << listed.out;
    EXPECT_TRUE(contains(listed.out, "   RAID Level                               : RAID_volume\n")) << listed.out;
    EXPECT_TRUE(contains(listed.out, "   Status of Logical Device                 : Optimal\n")) << listed.out;
    // Its members are no logical drives the host is offered.
    EXPECT_FALSE(contains(listed.out, "Logical Device Number 1\n")) << listed.out;
    for (const char* segment : {"Group 0, Segment 0", "Group 0, Segment 1", "Group 1, Segment 0", "Group 1, Segment 1"})
        EXPECT_TRUE(contains(listed.out, segment)) << listed.out;
}

void refuseVolumes(Sim::AacAdapter& adapter)
{
    for (uint32_t request : {VolumeSetRequest, StripeSetRequest})
        adapter.setContainerHandler(Sim::AacVmContainerConfig, request, [](const Sim::AacContainerRequest&) {
            Sim::AacContainerAnswer refused;
            refused.ctStatus = 5;
            return refused;
        });
}

TEST_F(TwoMirrors, ARefusedVolumeLeavesItsMembersAsTheyWere)
{
    refuseVolumes(adapter());
    const Outcome volume = runOnBuiltMachine({"CREATE", "2", "LOGICALDRIVE", "RVOLUME", "0", "1", "noprompt"});
    EXPECT_EQ(volume.exitCode, 1) << volume.out;
    EXPECT_TRUE(contains(volume.out, "Command failed.")) << volume.out;
    // Both members moved away and back.
    EXPECT_EQ(Sim::containerRequestsOf(adapter(), MoveRequest).size(), 4u);

    const Outcome listed = runOnBuiltMachine({"GETCONFIG", "2", "LD"});
    ASSERT_EQ(listed.exitCode, 0) << listed.out;
    EXPECT_TRUE(contains(listed.out, "Logical Device Number 0\n" + NameLine + "m0\n")) << listed.out;
    EXPECT_TRUE(contains(listed.out, "Logical Device Number 1\n" + NameLine + "m1\n")) << listed.out;
    EXPECT_FALSE(contains(listed.out, "Logical Device Number 2\n")) << listed.out;
    EXPECT_FALSE(contains(volume.out, "given back")) << volume.out;
}

// The adapter refuses the volume and then the first member's move back to
// number 0: the failure names that member and the number it stays at; the
// second member is back and not named.
TEST_F(TwoMirrors, AMemberThatCannotBeMovedBackIsNamedWithTheFailure)
{
    refuseVolumes(adapter());
    const Sim::AacAdapter::ContainerHandler move = adapter().containerHandler(Sim::AacVmContainerConfig, MoveRequest);
    ASSERT_TRUE(move);
    adapter().setContainerHandler(Sim::AacVmContainerConfig, MoveRequest, [move](const Sim::AacContainerRequest& r) {
        if (r.parameters[1] != 0)
            return move(r);
        Sim::AacContainerAnswer taken;
        taken.ctStatus = Sim::AacMoveTargetTaken;
        return taken;
    });
    const Outcome volume = runOnBuiltMachine({"CREATE", "2", "LOGICALDRIVE", "RVOLUME", "0", "1", "noprompt"});
    EXPECT_EQ(volume.exitCode, 1) << volume.out;
    const auto moves = Sim::containerRequestsOf(adapter(), MoveRequest);
    ASSERT_EQ(moves.size(), 4u);
    const uint32_t stays = moves[0].parameters[1];
    EXPECT_GE(stays, 2u);
    const std::string named = "Logical device 0 could not be given back: it stays at number " +
                              std::to_string(stays) + ", hidden from the host.\n";
    EXPECT_TRUE(contains(volume.out, named + "There was an internal error creating the requested logical device."))
        << volume.out;
    EXPECT_FALSE(contains(volume.out, "Logical device 1 ")) << volume.out;
    EXPECT_TRUE(contains(volume.out, "Command failed.")) << volume.out;
}

} // namespace
