// The undo record of a logical-drive deletion, through the controller's
// history on the simulated controller: the undo re-creates the drive on
// its array with the recorded geometry and visibility and puts its boot
// signature and partition table headers back (or says that it could not),
// the redo deletes the drive the undo made, and both find their devices
// afresh in the framework's tree.
#include "core/operations/OperationContext.h"
#include "operations/config/logical/WriteDeleteLogicalDrive.h"
#include "operations/config/plans/WriteUndo.h"
#include "operations/discovery/rediscovery/WriteStorageReenumerate.h"
#include "tests/operations/config/DeletionRig.h"

#include <gtest/gtest.h>

namespace {

using ConfigTest::DeletionRig;

struct UndoRig : DeletionRig {
    UndoRig()
    {
        replayable();
        data = array("1");
        keep = volume(data, 0, {});
        doomed = volume(data, 1, {{"ATTR_NAME_IS_VOLUME_HIDDEN", "ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE"},
                                  {"ATTR_NAME_STRIPE_SIZE", "64"},
                                  {"ATTR_NAME_USEABLE_BLOCKS", "500000"}});
        data->RefreshOperations();
        doomed->RefreshOperations();
    }
    // Deletes the drive as a front end does, then reads the array again.
    void deleteAndReread()
    {
        const auto operation = doomed->getOperation("OPERATION_WRITE_DELETE_LOGICAL_DRIVE");
        ASSERT_TRUE(operation);
        ASSERT_TRUE(doomed->perform(operation));
        data->Reenumerate(Operations::LogicalReenumeratePredicate());
        bmic->clearRequests();
    }
    std::vector<Sim::BmicController::Request> writesOf(uint16_t number) const
    {
        std::vector<Sim::BmicController::Request> found;
        for (const auto& request : sent(0x51))
            if (request.driveIndex == number)
                found.push_back(request);
        return found;
    }
    Common::shared_ptr<Core::Device> driveInTree(unsigned short number) const
    {
        for (auto it = data->beginChild(); it != data->endChild(); ++it)
            if ((*it)->getValueFor("ATTR_NAME_DRIVE_NUMBER") == std::to_string(number))
                return *it;
        return Common::shared_ptr<Core::Device>();
    }

    Common::shared_ptr<Schema::Array> data;
    Common::shared_ptr<Schema::LogicalDrive> keep;
    Common::shared_ptr<Schema::LogicalDrive> doomed;
};

TEST(DeletionUndo, UndoRecreatesTheDriveWithItsTablesAndRedoDeletesItAgain)
{
    UndoRig rig;
    rig.deleteAndReread();
    ASSERT_FALSE(rig.driveInTree(1));
    ASSERT_EQ(1, ConfigMod::CommandManager.GetUndoSize(rig.key));

    ConfigMod::Command::Notes notes;
    ASSERT_TRUE(ConfigMod::CommandManager.Undo(rig.key, notes));
    EXPECT_TRUE(notes.empty());
    const auto created = rig.writesOf(1);
    ASSERT_EQ(1u, created.size());
    const std::vector<uint8_t>& record = created[0].dataOut;
    EXPECT_EQ(3, record[10]);          // assigned drives
    EXPECT_EQ(64, record[50]);         // stripe size
    EXPECT_EQ(0x02, record[73] & 0x02); // hidden
    EXPECT_EQ(0x55AAu, rig.bootSignature(1));
    EXPECT_EQ("EFI PART", rig.gptSignature(1, 1));
    EXPECT_EQ("EFI PART", rig.gptSignature(1, 63));
    EXPECT_EQ(0, ConfigMod::CommandManager.GetUndoSize(rig.key));
    EXPECT_EQ(1, ConfigMod::CommandManager.GetRedoSize(rig.key));
    ASSERT_TRUE(rig.driveInTree(1));

    rig.bmic->clearRequests();
    ASSERT_TRUE(ConfigMod::CommandManager.Redo(rig.key));
    const auto deleted = rig.writesOf(1);
    ASSERT_EQ(1u, deleted.size());
    EXPECT_EQ(0, deleted[0].dataOut[10]);
    // The redo recorded nothing of its own: the entry moved back.
    EXPECT_EQ(1, ConfigMod::CommandManager.GetUndoSize(rig.key));
    EXPECT_EQ(0, ConfigMod::CommandManager.GetRedoSize(rig.key));
}

// Once the drive is re-created the undo succeeds even when its tables
// could not be put back: a false answer would leave the record to create
// the drive a second time. The failure is in the undo's result.
TEST(DeletionUndo, ATableThatCannotBePutBackIsReportedNotAnsweredFalse)
{
    UndoRig rig;
    rig.deleteAndReread();
    rig.disks[1]->blocks[1] = std::vector<uint8_t>(512, 0); // overwritten since
    const Core::OperationReturn result = Operations::WriteUndo().visit(*rig.controller);
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_VALUE_PARTITION_TABLE_RESTORED_FALSE", result.getValueFor("ATTR_NAME_PARTITION_TABLE_RESTORED"));
    EXPECT_EQ(1, ConfigMod::CommandManager.GetRedoSize(rig.key));
    EXPECT_EQ(1u, rig.writesOf(1).size());
}

TEST(DeletionUndo, UndoAndRedoWithoutTheirDevicesChangeNothing)
{
    {
        UndoRig rig;
        rig.deleteAndReread();
        rig.set(*rig.data, {{"ATTR_NAME_UNIQUE_ID", "ANOTHER-ARRAY"}});
        EXPECT_FALSE(ConfigMod::CommandManager.Undo(rig.key));
        EXPECT_TRUE(rig.sent(0x51).empty());
        EXPECT_EQ(1, ConfigMod::CommandManager.GetUndoSize(rig.key));
    }
    {
        UndoRig rig;
        rig.deleteAndReread();
        ASSERT_TRUE(ConfigMod::CommandManager.Undo(rig.key));
        rig.bmic->clearRequests();
        // The re-created drive left the tree again: nothing to delete.
        rig.data->RemoveLogicalDriveNumber(1);
        rig.data->Reenumerate(Operations::LogicalReenumeratePredicate());
        EXPECT_FALSE(ConfigMod::CommandManager.Redo(rig.key));
        EXPECT_TRUE(rig.sent(0x51).empty());
    }
}

} // namespace
