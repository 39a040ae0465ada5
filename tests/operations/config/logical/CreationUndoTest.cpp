// The history record of a logical-drive creation on the simulated
// controller: its undo deletes the drive it names, its redo creates it
// again with the recorded arguments and then names the number the new
// creation chose, neither adds a record of its own, and new drives the
// operating system already shows join the tree when the creation is asked
// to add them.
#include "operations/config/logical/WriteDeleteLogicalDrive.h"
#include "operations/config/plans/WriteUndo.h"
#include "operations/discovery/rediscovery/WriteStorageReenumerate.h"
#include "tests/operations/config/DeletionRig.h"

#include <gtest/gtest.h>

namespace {

using ConfigTest::Attributes;
using ConfigTest::DeletionRig;

const Attributes Raid5 = {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"},
                          {"ATTR_NAME_STRIPE_SIZE", "64"},
                          {"ATTR_NAME_USEABLE_BLOCKS", "1000000"}};

struct HistoryRig : DeletionRig {
    HistoryRig()
    {
        replayable();
        data = array("1");
        volume(data, 0, {});
        data->RefreshOperations();
    }
    // What a front end's re-enumeration does after a change: the array's
    // drives as its map says.
    void reread(unsigned short number, bool present)
    {
        if (present)
            data->AddLogicalDriveNumber(number);
        else
            data->RemoveLogicalDriveNumber(number);
        data->Reenumerate(Operations::LogicalReenumeratePredicate());
    }
    Core::OperationReturn createByName(const Attributes& arguments)
    {
        const auto operation = data->getOperation("OPERATION_WRITE_CREATE_LOGICAL_DRIVE");
        if (!operation)
            return Core::OperationReturn("not offered");
        ConfigTest::setArguments(*operation, arguments);
        return data->perform(operation);
    }
    std::vector<uint16_t> setNumbers(uint16_t assigned) const
    {
        std::vector<uint16_t> found;
        for (const auto& request : sent(0x51))
            if ((request.dataOut[10] | (request.dataOut[11] << 8)) == assigned)
                found.push_back(request.driveIndex);
        return found;
    }

    Common::shared_ptr<Schema::Array> data;
};

TEST(CreationUndo, UndoDeletesTheCreatedDriveAndRedoCreatesItAgain)
{
    HistoryRig rig;
    const Core::OperationReturn created = rig.createByName(Raid5);
    ASSERT_EQ("ATTR_VALUE_STATUS_SUCCESS", created.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("1", created.getValueFor("ATTR_NAME_DRIVE_NUMBER"));
    ASSERT_EQ(1, ConfigMod::CommandManager.GetUndoSize(rig.key));
    EXPECT_EQ("Create Logical Drive 1", ConfigMod::CommandManager.GetUndoComment(rig.key));
    rig.reread(1, true);
    rig.bmic->clearRequests();

    ASSERT_TRUE(ConfigMod::CommandManager.Undo(rig.key));
    EXPECT_EQ(std::vector<uint16_t>{1}, rig.setNumbers(0));
    EXPECT_EQ(0, ConfigMod::CommandManager.GetUndoSize(rig.key));
    EXPECT_EQ(1, ConfigMod::CommandManager.GetRedoSize(rig.key));
    rig.reread(1, false);
    rig.bmic->clearRequests();

    ASSERT_TRUE(ConfigMod::CommandManager.Redo(rig.key));
    EXPECT_EQ(std::vector<uint16_t>{1}, rig.setNumbers(3));
    const auto record = rig.sent(0x51).at(0).dataOut;
    EXPECT_EQ(64, record[50]); // the recorded stripe size
    EXPECT_EQ(1, ConfigMod::CommandManager.GetUndoSize(rig.key));
    EXPECT_EQ(0, ConfigMod::CommandManager.GetRedoSize(rig.key));
}

// The redo takes the lowest free number; the record then names it, and a
// later undo deletes that drive.
TEST(CreationUndo, ARedoNamesTheNumberItGotAndTheNextUndoDeletesThatOne)
{
    HistoryRig rig;
    ASSERT_TRUE(rig.createByName(Raid5));
    rig.reread(1, true);
    ASSERT_TRUE(ConfigMod::CommandManager.Undo(rig.key));
    rig.reread(1, false);
    // Drive 1 is taken by another creation in the meantime.
    rig.volume(rig.data, 1, {});
    rig.set(*rig.data, {{"ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE", "2"}});
    rig.bmic->clearRequests();
    ASSERT_TRUE(ConfigMod::CommandManager.Redo(rig.key));
    EXPECT_EQ(std::vector<uint16_t>{2}, rig.setNumbers(3));
    EXPECT_EQ("Create Logical Drive 2", ConfigMod::CommandManager.GetUndoComment(rig.key));
    rig.reread(2, true);
    rig.bmic->clearRequests();
    ASSERT_TRUE(ConfigMod::CommandManager.Undo(rig.key));
    EXPECT_EQ(std::vector<uint16_t>{2}, rig.setNumbers(0));
}

TEST(CreationUndo, SkipUndoAndAFailedCreationRecordNothing)
{
    HistoryRig rig;
    Attributes skipping = Raid5;
    skipping.push_back({"ATTR_NAME_SKIP_UNDO", "ATTR_VALUE_SKIP_UNDO_TRUE"});
    ASSERT_TRUE(rig.createByName(skipping));
    EXPECT_EQ(0, ConfigMod::CommandManager.GetUndoSize(rig.key));
    rig.bmic->injectFaultFor(0x51, Sim::checkCondition(5, 0x24, 0));
    EXPECT_FALSE(rig.createByName(Raid5));
    EXPECT_EQ(0, ConfigMod::CommandManager.GetUndoSize(rig.key));
}

// A step after the drive's record was written fails: the creation fails
// with no drive number and nothing to undo, so the drive it wrote is taken
// back rather than left on the controller unnamed.
TEST(CreationUndo, AFailureAfterTheWriteTakesTheDriveBack)
{
    const struct {
        const char* what;
        uint8_t refused;
    } cases[] = {
        {"the controller cache set-up is refused", 0xC0},
        {"the label is refused", 0x57},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HistoryRig rig;
        rig.bmic->injectFaultFor(c.refused, Sim::checkCondition(5, 0x24, 0));
        Attributes named = Raid5;
        named.push_back({"ATTR_NAME_LOGICAL_DRIVE_NAME", "kept"});
        const Core::OperationReturn result = rig.createByName(named);
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_FALSE(result.hasAttribute("ATTR_NAME_DRIVE_NUMBER"));
        EXPECT_EQ(std::vector<uint16_t>{1}, rig.setNumbers(3));
        EXPECT_EQ(std::vector<uint16_t>{1}, rig.setNumbers(0));
        EXPECT_FALSE(rig.data->logicalDriveMap().isSet(1));
        EXPECT_EQ(0, ConfigMod::CommandManager.GetUndoSize(rig.key));
    }
}

// A creation of three volumes whose third fails: the two made stay on the
// controller, the result names each with its number, and each has its own
// undo entry, the newest the last made; with undo skipped, none.
TEST(CreationUndo, ALaterVolumeThatFailsLeavesTheEarlierOnesNamedAndUndoable)
{
    const struct {
        const char* what;
        uint8_t refused;
        bool skipUndo;
    } cases[] = {
        {"the third record is refused", 0x51, false},
        {"the third label is refused", 0x57, false},
        {"the third record is refused, undo skipped", 0x51, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HistoryRig rig;
        rig.bmic->injectFaultAfter(2, c.refused, Sim::checkCondition(5, 0x24, 0), 1);
        Attributes three = Raid5;
        three.push_back({"ATTR_NAME_VOLUMES_TO_CREATE", "3"});
        three.push_back({"ATTR_NAME_LOGICAL_DRIVE_NAME", "kept"});
        if (c.skipUndo)
            three.push_back({"ATTR_NAME_SKIP_UNDO", "ATTR_VALUE_SKIP_UNDO_TRUE"});
        const Core::OperationReturn result = rig.createByName(three);
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ("2", result.getValueFor("ATTR_NAME_DRIVE_NUMBER"));
        EXPECT_EQ("1,2", result.getValueFor("ATTR_NAME_CREATED_DRIVE_NUMBERS"));
        if (c.skipUndo) {
            EXPECT_EQ(0, ConfigMod::CommandManager.GetUndoSize(rig.key));
            continue;
        }
        ASSERT_EQ(2, ConfigMod::CommandManager.GetUndoSize(rig.key));
        EXPECT_EQ("Create Logical Drive 2", ConfigMod::CommandManager.GetUndoComment(rig.key));
        // Undone newest first, each the array's last drive at its turn.
        rig.set(*rig.data, {{"ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE", "2"}});
        rig.reread(1, true);
        rig.reread(2, true);
        rig.bmic->clearRequests();
        ASSERT_TRUE(ConfigMod::CommandManager.Undo(rig.key));
        rig.set(*rig.data, {{"ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE", "1"}});
        rig.reread(2, false);
        ASSERT_TRUE(ConfigMod::CommandManager.Undo(rig.key));
        EXPECT_EQ((std::vector<uint16_t>{2, 1}), rig.setNumbers(0));
    }
}

// Without the drive in the tree the undo has nothing to delete: it answers
// false, sends nothing and the record stays.
TEST(CreationUndo, AnUndoWithoutItsDriveChangesNothing)
{
    HistoryRig rig;
    ASSERT_TRUE(rig.createByName(Raid5));
    rig.bmic->clearRequests();
    EXPECT_FALSE(ConfigMod::CommandManager.Undo(rig.key));
    EXPECT_TRUE(rig.sent(0x51).empty());
    EXPECT_EQ(1, ConfigMod::CommandManager.GetUndoSize(rig.key));
}

// An argument the creation was not given is not given to the redo either:
// a drive created without a visibility argument is not hidden by its redo.
TEST(CreationUndo, TheRedoPassesOnlyTheArgumentsTheCreationWasGiven)
{
    HistoryRig rig;
    ASSERT_TRUE(rig.createByName(Raid5));
    ASSERT_EQ(0, rig.sent(0x51).at(0).dataOut[73] & 0x02);
    rig.reread(1, true);
    ASSERT_TRUE(ConfigMod::CommandManager.Undo(rig.key));
    rig.reread(1, false);
    rig.bmic->clearRequests();
    ASSERT_TRUE(ConfigMod::CommandManager.Redo(rig.key));
    EXPECT_EQ(0, rig.sent(0x51).at(0).dataOut[73] & 0x02);
}

// The operating system shows drive 1 (its volume answers on the
// controller's logical unit of that number) once it is created: with
// "ATTR_NAME_AUTO_REENUMERATE" = "YES" it joins the tree and the array's
// map; without, the tree waits for a re-enumeration.
TEST(CreationUndo, AddVolumePutsTheDrivesTheSystemShowsIntoTheTree)
{
    for (bool add : {true, false}) {
        SCOPED_TRACE(add);
        HistoryRig rig;
        auto disk = std::make_shared<Sim::SimDisk>();
        disk->blockCount = 64;
        rig.model->attachLun(DeletionRig::lunOf(1), disk);
        Attributes arguments = Raid5;
        if (add)
            arguments.push_back({"ATTR_NAME_AUTO_REENUMERATE", "YES"});
        ASSERT_TRUE(rig.createByName(arguments));
        bool found = false;
        for (auto it = rig.data->beginChild(); it != rig.data->endChild(); ++it)
            found = found || (*it)->getValueFor("ATTR_NAME_DRIVE_NUMBER") == "1";
        EXPECT_EQ(add, found);
        EXPECT_EQ(add, rig.data->logicalDriveMap().isSet(1));
    }
}

// The undo and redo operations replay the records by name on the
// controller: the redo is offered only while something was undone.
TEST(CreationUndo, TheUndoAndRedoOperationsReplayACreation)
{
    HistoryRig rig;
    rig.operations.add<Schema::ArrayController>(new Operations::WriteUndo());
    rig.operations.add<Schema::ArrayController>(new Operations::WriteRedo());
    ASSERT_TRUE(rig.createByName(Raid5));
    rig.reread(1, true);
    const auto perform = [&](const char* name) {
        rig.controller->RefreshOperations();
        const auto operation = rig.controller->getOperation(name);
        return operation ? rig.controller->perform(operation).getValueFor("ATTR_NAME_STATUS") : std::string("not offered");
    };
    EXPECT_EQ("not offered", perform("OPERATION_WRITE_REDO"));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NO_REDOS",
              rig.controller->getUnavailableOperationReason("OPERATION_WRITE_REDO")->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", perform("OPERATION_WRITE_UNDO"));
    rig.reread(1, false);
    rig.bmic->clearRequests();
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", perform("OPERATION_WRITE_REDO"));
    EXPECT_EQ(std::vector<uint16_t>{1}, rig.setNumbers(3));
    EXPECT_EQ("not offered", perform("OPERATION_WRITE_REDO"));
}

} // namespace
