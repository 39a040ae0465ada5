// MODIFY's array and logical-drive moves over a second-family controller
// built in code, with a library that writes down every call: the grammar
// of both forms, MOVE and HEAL with their checks of the listed drives,
// MOVEARRAY and NEWARRAY with the drives a new array keeps.
#include "tests/frontend/ListingWorlds.h"
#include "tests/frontend/commands/StateCommandWorld.h"

#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "tests/frontend/TextChecks.h"

#include <gtest/gtest.h>

using namespace FrontendTest;

namespace {

// Settings for moveTree. The defaults give a healthy second-family controller, and a case hands
// over a changed copy. status goes to all three arrays at once, while failedMember touches drive
// 0,2 alone, so a broken array 0 needs both set.
struct Tree {
    bool second = true;
    const char* status = "OK";
    bool failedMember = false;
};

// Controller 1: SAS drives 0,0 to 0,2 in array 0 holding logical drive 0
// (RAID 5) and logical drive 1 (RAID 0, not the last in the array); 0,3
// to 0,6 ready, 0,7 failed, 0,8 a ready SATA drive, 0,9 a small ready
// drive, 0,10 a ready SSD; array 1 of type Data holds logical drive 2 on
// drive 0,6 alone (the only logical drive there); array 2 is a cache array.
TreeBuilder moveTree(Tree t)
{
    // The settings are captured by value, so the builder can run after the argument of moveTree is
    // gone.
    return [t](System& system) {
        auto* controller = new TestAdapter(0, t.second);
        system.addChild(controller);
        auto* sas = new SASChannel(controller, 0, static_cast<EnumSpeed>(403));
        controller->addChild(sas);
        // Indexed by drive id: 1 marks the drives that hold members (0,0 to 0,2 and 0,6), 0 a
        // ready drive and 2 a failed one. The loop below reads eleven entries, so a new drive
        // needs one here too.
        const int states[] = {1, 1, t.failedMember ? 2 : 1, 0, 0, 0, 1, 2, 0, 0, 0};
        std::vector<HardDrive*> drives;
        // Drive 0,9 gets 4096 where the others get 8388608. It is ready and of the right type,
        // which leaves the space check as the one to refuse it.
        for (unsigned long id = 0; id < 11; ++id)
            drives.push_back(addDrive(controller, sas, id, id == 9 ? 4096 : 8388608, states[id]));
        // Drives 0,8 and 0,10 keep the size and the ready state of 0,3 to 0,5, so a case that
        // lists them meets the interface or the media check.
        drives[8]->setInterfaceType(CHANNEL_TYPE_SATA);
        drives[10]->setInterfaceType(CHANNEL_TYPE_SAS_SSD);
        std::vector<TestArray*> arrays;
        for (unsigned long id = 0; id < 3; ++id) {
            auto* array = new TestArray(controller, id, 6291456);
            array->totalSize = id == 0 ? 6291456 : 2097152;
            array->status = t.status;
            // Array 2 is there for the type check: a move on it and a move into it are both
            // refused with a text that asks for type Data.
            array->arrayType = id == 2 ? "cache" : "Data";
            controller->addChild(array);
            controller->addArray(array);
            arrays.push_back(array);
        }
        // Adds one logical drive with a member on each listed drive. The start is number *
        // 1048576, so logical drives 0 and 1, which share drives 0,0 to 0,2, lie at 0 and at
        // 1048576 and do not overlap.
        auto addLogical = [&](unsigned long number, TestArray* array, int level, std::vector<int> members) {
            auto* logical = new TestLogicalDrive(controller, array, number, 2, level, 1048576, 0);
            controller->addChild(logical);
            array->memberLogicalDrives.push_back(logical);
            for (size_t i = 0; i < members.size(); ++i) {
                HardDrive* drive = drives[static_cast<size_t>(members[i])];
                // The same extent is entered twice, as a segment of the drive and as a chunk of
                // the array. Start, size and member index must agree in both, or the two views of
                // the tree contradict each other.
                addSegment(drive, logical, number * 1048576, 1048576, 0, i, members.size());
                array->addChild(new Chunk(drive, array, logical, number * 1048576, 1048576, CHUNK_TYPE_LOGICAL_MEMBER,
                                          0, CHUNK_STATE_PRESENT, i, members.size()));
            }
            return logical;
        };
        addLogical(0, arrays[0], 5, {0, 1, 2});
        addLogical(1, arrays[0], 0, {0, 1, 2});
        // Logical drive 2 is marked as the last of its array. Moving it away expects the warning
        // that array 1 is deleted, whereas logical drive 1, which shares array 0, expects the one
        // about space consolidation.
        addLogical(2, arrays[1], 0, {6})->lastDriveInArray = true;
    };
}

std::vector<std::string> line(std::initializer_list<const char*> rest)
{
    return commandLine("MODIFY", rest);
}

using Case = TreeCase<Tree>;

// A case reads: words, tree, exit code, the library call expected and a piece of the text printed.
// A refused case has an empty call.
void runCases(const std::vector<Case>& cases)
{
    runTreeCases(cases, moveTree);
}

Tree firstFamily()
{
    Tree t;
    t.second = false;
    return t;
}

} // namespace

// Exit code 3 stands for words that do not parse or name a missing array, 6 for a controller that
// is not there and 2 for a command the controller's family does not take. Drives come as two words
// (0 3) or as one (0,3), and a drive listed twice is found in both spellings.
TEST(ModifyGrammar, ArrayAndLogicalDriveForms)
{
    Tree t;
    runCases({
        {line({"1"}), t, 3, "", "Invalid arguments."},
        {line({"1", "ARRAY", "0", "move", "0"}), t, 3, "", ""},
        {line({"9", "ARRAY", "0", "move", "0", "3", "0", "4"}), t, 6, "", ""},
        {line({"1", "ARRAY", "0", "move", "0", "3", "0", "4"}), firstFamily(), 2, "",
         "Command not supported for this controller\n"},
        {line({"1", "ARRAY", "5", "move", "0", "3", "0", "4"}), t, 3, "", "Array number 5 does not exist\n"},
        {line({"1", "ARRAY", "0", "spin", "0", "3", "0", "4"}), t, 3, "", ""},
        {line({"1", "ARRAY", "0", "move", "0", "3", "0", "3"}), t, 3, "",
         "Cannot use the same device multiple times in the request.\n"},
        {line({"1", "ARRAY", "0", "move", "0,3", "0,4", "0,3"}), t, 3, "",
         "Cannot use the same device multiple times in the request.\n"},
        {line({"1", "ARRAY", "0", "move", "0", "3", "0"}), t, 3, "", ""},
        {line({"1", "LOGICALDRIVE", "0", "moveArray", "1", "2"}), t, 3, "", ""},
        {line({"1", "LOGICALDRIVE", "0", "moveArray", "x"}), t, 3, "", ""},
        {line({"1", "LOGICALDRIVE", "0", "newArray", "0"}), t, 3, "", ""},
        {line({"1", "LOGICALDRIVE", "0", "split", "1"}), t, 3, "", ""},
        {line({"1", "LOGICALDRIVE", "0", "moveArray", "1"}), firstFamily(), 2, "",
         "Command not supported for this controller\n"},
    });
}

// In the recorded call, 2 after the array stands for MOVE and 3 for HEAL, and the last number
// turns from 0 to 1 with modifyParityGroups. MOVE wants as many drives as array 0 has members,
// three. HEAL wants one for each failed member, here one.
TEST(ModifyArray, MoveAndHeal)
{
    Tree t;
    // Both settings go together: the status makes MOVE refuse the array, and the failed drive 0,2
    // gives HEAL one member to replace.
    Tree degraded;
    degraded.status = "Degraded";
    degraded.failedMember = true;
    runCases({
        {line({"1", "ARRAY", "0", "move", "0", "3", "0", "4", "0", "5"}), t, 0, "modifyArray 0:-:-:-/0 2 0:-:0:3 0:-:0:4 0:-:0:5 0",
         "Modifying array: 0\n"},
        {line({"1", "ARRAY", "0", "move", "modifyParityGroups", "0,3", "0,4", "0,5"}), t, 0,
         "modifyArray 0:-:-:-/0 2 0:-:0:3 0:-:0:4 0:-:0:5 1", ""},
        {line({"1", "ARRAY", "0", "move", "0", "3", "0", "4"}), t, 2, "",
         "Invalid number of drives specified for array move operation\n"},
        {line({"1", "ARRAY", "0", "move", "0", "3", "0", "4", "0", "8"}), t, 2, "",
         "the physical devices specified are a mix of SAS and SATA.\n"},
        // A SAS SSD shares the SAS drives' bus: only their media differ.
        {line({"1", "ARRAY", "0", "move", "0", "3", "0", "4", "0", "10"}), t, 2, "",
         "the physical devices specified are a mix of HDDs and SSDs\n"},
        {line({"1", "ARRAY", "0", "move", "0", "3", "0", "4", "0", "9"}), t, 2, "",
         "the physical device 9 does not have sufficient space\n"},
        {line({"1", "ARRAY", "0", "move", "0", "3", "0", "4", "0", "7"}), t, 2, "", "the physical device 7 is already configured.\n"},
        {line({"1", "ARRAY", "0", "move", "0", "3", "0", "4", "0", "12"}), t, 2, "", "A selected device is not available for use.\n"},
        {line({"1", "ARRAY", "0", "expand", "0", "3", "0", "4"}), t, 2, "",
         "The requested feature is not supported on this controller.\n"},
        {line({"1", "ARRAY", "2", "move", "0", "3", "0", "4"}), t, 3, "",
         "The requested operation can be performed only on the array of type Data \n"},
        // HEAL passes an array that is not OK; MOVE does not.
        {line({"1", "ARRAY", "0", "move", "0", "3", "0", "4", "0", "5"}), degraded, 3, "",
         "The requested operation cannot be performed as the array is not OK\n"},
        {line({"1", "ARRAY", "0", "heal", "0", "3"}), degraded, 0, "modifyArray 0:-:-:-/0 3 0:-:0:3 0", ""},
        {line({"1", "ARRAY", "0", "heal", "0", "3", "0", "4"}), degraded, 2, "",
         "Invalid number of drives specified for array move operation\n"},
        {line({"1", "ARRAY", "0", "heal", "0", "8"}), degraded, 2, "",
         "the interface type of physical device 8 and the array 0 is different.\n"},
        {line({"1", "ARRAY", "0", "heal", "0", "10"}), degraded, 2, "",
         "the media type of physical device 10 and the array 0 is different.\n"},
        {line({"1", "ARRAY", "0", "heal", "0", "12"}), degraded, 2, "", "Disk 0,12 does not exist\n\n"},
    });
}

// moveArray hands on the target as an array number after the slash, newArray as the list of
// drives. For RAID 5, drives 3, 4, 7 and 12 leave two usable ones and the move is refused. With 5
// in place of 12 three are left, and the call goes out without drive 7.
TEST(ModifyLogicalDrive, MoveToExistingAndNewArrays)
{
    Tree t;
    runCases({
        {line({"1", "LOGICALDRIVE", "1", "moveArray", "1"}), t, 0, "moveLogicalDriveToArray 0:1:-:- 0:-:-:-/1",
         "WARNING: Moving this logical device may cause transformation of array 0 for space consolidation.\n"},
        {line({"1", "LOGICALDRIVE", "2", "moveArray", "0"}), t, 0, "moveLogicalDriveToArray 0:2:-:- 0:-:-:-/0",
         "WARNING: Moving this logical device will automatically delete array 1 because it is the only logical"},
        {line({"1", "LOGICALDRIVE", "1", "moveArray", "7"}), t, 3, "",
         "The requested operation can be performed only on an existing array of type Data. \n"},
        {line({"1", "LOGICALDRIVE", "1", "moveArray", "2"}), t, 3, "",
         "The requested operation can be performed only on an existing array of type Data. \n"},
        {line({"1", "LOGICALDRIVE", "9", "moveArray", "1"}), t, 3, "", "Logical device 9 does not exist.\n"},
        {line({"1", "LOGICALDRIVE", "0", "newArray", "0", "3", "0", "4", "0", "5"}), t, 0,
         "moveLogicalDriveToArray 0:0:-:- 0:-:0:3 0:-:0:4 0:-:0:5", "Moving logical device: 0\n"},
        {line({"1", "LOGICALDRIVE", "0", "newArray", "0", "3", "0", "4"}), t, 2, "",
         "Cannot move logical device 0 to new array due to insufficient number of drives.\n"},
        // A RAID 5 keeps at least three drives: a failed and a missing drive
        // are left out, each named, and the move is refused.
        {line({"1", "LOGICALDRIVE", "0", "newArray", "0", "3", "0", "4", "0", "7", "0", "12"}), t, 2, "",
         "Disk 0,7 is not Ready and is left out.\n"},
        {line({"1", "LOGICALDRIVE", "0", "newArray", "0", "3", "0", "4", "0", "7", "0", "5"}), t, 0,
         "moveLogicalDriveToArray 0:0:-:- 0:-:0:3 0:-:0:4 0:-:0:5", "Disk 0,7 is not Ready and is left out.\n"},
    });
}

// A table case holds one expected text, so the request that loses two drives for different reasons
// is run here by itself to look for both lines.
TEST(ModifyLogicalDrive, NewArrayNamesEveryDeviceLeftOut)
{
    StateWorld world;
    RunResult run = world.run(line({"1", "LOGICALDRIVE", "0", "newArray", "0", "3", "0", "4", "0", "7", "0", "12"}),
                              moveTree(Tree()));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(has(run.out, "Disk 0,7 is not Ready and is left out.\n")) << run.out;
    EXPECT_TRUE(has(run.out, "Disk 0,12 does not exist and is left out.\n")) << run.out;
    // The refusal has to come before the move is announced and before the library is called.
    EXPECT_FALSE(has(run.out, "Moving logical device")) << run.out;
    EXPECT_TRUE(world.script->calls.empty());
}

TEST(ModifyArray, ControllerRefusalIsReported)
{
    StateWorld world;
    // The scripted answer is set before the run, so that the command meets it when it calls the
    // library.
    world.script->results["modifyArray"] = Ret(-5);
    RunResult run = world.run(line({"1", "ARRAY", "0", "move", "0", "3", "0", "4", "0", "5"}), moveTree(Tree()));
    // The exit code has to show the failure, whichever code it is. The count of one shows that the
    // request did reach the library and was not tried again.
    EXPECT_NE(run.exitCode, 0) << run.out;
    EXPECT_EQ(world.script->count("modifyArray"), 1u);
}
