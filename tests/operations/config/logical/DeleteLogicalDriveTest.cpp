// The logical-drive deletion on the simulated controller: what it sends and
// what it changes in the tree, the refusals it makes itself, the spares it
// releases, the restoration of the controller's defaults after the last
// drive (and after a controller's first creation), and the undo record
// whose undo re-creates the drive with its partition tables and whose
// redo deletes it again.
#include "core/capabilities/Capability.h"
#include "operations/config/logical/WriteDeleteLogicalDrive.h"
#include "operations/config/controller/WriteManageAdvancedControllerParameters.h"
#include "operations/config/controller/WriteManageControllerParameters.h"
#include "operations/config/arrays/spares/WriteSetSpareMode.h"
#include "operations/config/plans/WriteUndo.h"
#include "tests/operations/config/DeletionRig.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using ConfigTest::Attributes;
using ConfigTest::DeletionRig;

// Status text of a completed operation, compared where a test needs the exact status instead of
// the result's conversion to bool.
constexpr const char* Success = "ATTR_VALUE_STATUS_SUCCESS";

// Runs the deletion on the drive and hands back the whole result, so a caller can test it as a
// bool or read single attributes such as the status or the sense key.
Core::OperationReturn deleteDrive(const Common::shared_ptr<Schema::LogicalDrive>& drive, const Attributes& arguments = {})
{
    return ConfigTest::performOn<Operations::WriteDeleteLogicalDrive>(*drive, arguments);
}

// The assigned-drive count of each configuration written, by number.
std::vector<std::pair<uint16_t, uint16_t>> deletions(const DeletionRig& rig)
{
    // Pairs keep the order of sending. The count is little-endian in bytes 10 and 11: 3 and 0 read
    // as 3, and a deletion shows up as the drive's number with a count of 0.
    std::vector<std::pair<uint16_t, uint16_t>> found;
    for (const auto& request : rig.sent(0x51))
        found.emplace_back(request.driveIndex, static_cast<uint16_t>(request.dataOut[10] | (request.dataOut[11] << 8)));
    return found;
}

TEST(DeleteLogicalDrive, TheLastDeletableDriveGoesWithItsPartitionTablesAndLeavesAnUndoRecord)
{
    // Drive 0 stays behind, so the controller still has a drive after the deletion and the
    // restoration of defaults must not start.
    DeletionRig rig;
    auto array = rig.array("1");
    rig.volume(array, 0, {});
    auto doomed = rig.volume(array, 1, {});

    const Core::OperationReturn result = deleteDrive(doomed);
    ASSERT_EQ(Success, result.getValueFor("ATTR_NAME_STATUS"));
    // Exactly one configuration may be written: number 1 with no assigned drives. A second write,
    // or one aimed at drive 0, would make the vectors differ.
    EXPECT_EQ((std::vector<std::pair<uint16_t, uint16_t>>{{1, 0}}), deletions(rig));
    EXPECT_FALSE(array->logicalDriveMap().isSet(1));
    EXPECT_TRUE(array->logicalDriveMap().isSet(0));
    // The deletion overwrites the 0x55AA boot signature, so an old partition table is not
    // recognised if the same blocks are used again.
    EXPECT_EQ(0xDEADu, rig.bootSignature(1));
    // GPT keeps a primary header at block 1 and a backup at the end of the disk. Both lose their
    // "EFI PART" signature, since a surviving backup could bring the table back.
    EXPECT_EQ("DEADDEAD", rig.gptSignature(1, 1));
    EXPECT_EQ("DEADDEAD", rig.gptSignature(1, 63));
    // Not the controller's last drive: no default is restored.
    EXPECT_TRUE(rig.sent(0x63).empty());
    // The history is kept per controller key in the shared command manager, so the count is asked
    // for this rig's key.
    EXPECT_EQ(1, ConfigMod::CommandManager.GetUndoSize(rig.key));
    EXPECT_EQ("Undo Delete: " + rig.key, ConfigMod::CommandManager.GetUndoComment(rig.key));
}

TEST(DeleteLogicalDrive, SkipUndoRecordsNothing)
{
    DeletionRig rig;
    auto array = rig.array("1");
    // Kept for the second half of the test, where it is deleted with the opposite argument.
    auto other = rig.volume(array, 0, {});
    auto doomed = rig.volume(array, 1, {});
    ASSERT_TRUE(deleteDrive(doomed, {{"ATTR_NAME_SKIP_UNDO", "ATTR_VALUE_SKIP_UNDO_TRUE"}}));
    EXPECT_EQ(0, ConfigMod::CommandManager.GetUndoSize(rig.key));
    // Any other value records the deletion.
    rig.set(*array, {{"ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE", "0"}});
    // Drive 0 has become the array's last deletable drive, which the attribute set just above
    // reflects; before that it named drive 1.
    ASSERT_TRUE(deleteDrive(other, {{"ATTR_NAME_SKIP_UNDO", "ATTR_VALUE_SKIP_UNDO_FALSE"}}));
    // One entry, not two: the first deletion left nothing behind.
    EXPECT_EQ(1, ConfigMod::CommandManager.GetUndoSize(rig.key));
}

// Refusals made before anything is sent or changed: the filter's own
// verdict (asked by the guard, for a drive it never offered) and an
// unknown cache destruction mode.
TEST(DeleteLogicalDrive, RefusesBeforeAnythingIsSent)
{
    // One refusal: attributes laid over the drive, arguments for the operation, and the status,
    // reason and argument name expected. An empty string means the result carries no such value.
    struct Case {
        const char* name;
        Attributes drive;
        Attributes arguments;
        const char* status;
        const char* reason;
        const char* argument;
    };
    // The first two rows are refused because of the drive's state and give a reason. The third has
    // an acceptable drive but a bad argument, so it names the argument and gives no reason.
    const std::vector<Case> cases = {
        {"not configured", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_CONFIGURED"}}, {}, "ATTR_VALUE_STATUS_FAILURE",
         "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_CONFIGURED", ""},
        {"caching on a controller without SSD caching",
         {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"}}, {},
         "ATTR_VALUE_STATUS_FAILURE", "ATTR_VALUE_UNAVAILABLE_REASON_HAS_UNSUPPORTED_SSD_CACHING", ""},
        {"unknown cache destruction", {}, {{"ATTR_NAME_CACHE_DESTROY_TYPE", "ATTR_VALUE_CACHE_DESTROY_TYPE_SOON"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", "", "ATTR_NAME_CACHE_DESTROY_TYPE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each row keeps requests and undo entries of one case out of the next.
        DeletionRig rig;
        auto array = rig.array("0");
        auto doomed = rig.volume(array, 0, c.drive);
        const Core::OperationReturn result = deleteDrive(doomed, c.arguments);
        EXPECT_EQ(c.status, result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(c.reason, result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
        EXPECT_EQ(c.argument, result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
        // Even reads count here: the refusal must come before any request to the controller.
        EXPECT_TRUE(rig.bmic->requests().empty());
        EXPECT_TRUE(array->logicalDriveMap().isSet(0));
        // The signature is still the valid one, so the partition tables must not be wiped until
        // the checks have passed.
        EXPECT_EQ(0x55AAu, rig.bootSignature(0));
        EXPECT_EQ(0, ConfigMod::CommandManager.GetUndoSize(rig.key));
    }
}

TEST(DeleteLogicalDrive, ARefusedDeletionPutsTheTablesAndTheMapBackAndRecordsNothing)
{
    DeletionRig rig;
    auto array = rig.array("0");
    auto doomed = rig.volume(array, 0, {});
    // Opcode 0x51 carries the deletion. It fails with sense key 5, illegal request, and additional
    // code 0x24, invalid field in the command block.
    rig.bmic->injectFaultFor(0x51, Sim::checkCondition(5, 0x24, 0));
    const Core::OperationReturn result = deleteDrive(doomed);
    EXPECT_FALSE(result);
    // The controller's sense data must reach the caller, with the key as decimal text.
    EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
    // From here on the state must equal that before the call: the number is still taken in the
    // map, the tables are readable and the history is empty. Otherwise the tree would hide a drive
    // the controller still has.
    EXPECT_TRUE(array->logicalDriveMap().isSet(0));
    EXPECT_EQ(0x55AAu, rig.bootSignature(0));
    EXPECT_EQ("EFI PART", rig.gptSignature(0, 1));
    EXPECT_EQ(0, ConfigMod::CommandManager.GetUndoSize(rig.key));
}

TEST(DeleteLogicalDrive, SparesGoOnlyWhenEveryRemainingDriveIsRaid0)
{
    struct Case {
        const char* name;
        const char* remaining; // the RAID level of the drive left, null for none
        bool predictive;
        bool released;
    };
    // The doomed drive is RAID 5 in each row, so the outcome depends on what remains. An array
    // left with no drive does not count as all RAID 0: its spares are not released here.
    const std::vector<Case> cases = {
        {"a RAID 0 drive remains", "ATTR_VALUE_RAID_0", false, true},
        {"a RAID 5 drive remains", "ATTR_VALUE_RAID_5", false, false},
        {"RAID 0 with predictive spare rebuild", "ATTR_VALUE_RAID_0", true, false},
        {"the array's last drive", nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeletionRig rig;
        if (c.predictive)
            rig.says({{"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED"}});
        auto spare = rig.drive(5, {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_SPARE"}});
        // The array is told the number of the drive to be deleted: 1 when drive 0 remains beside
        // it, otherwise 0.
        auto array = rig.array(c.remaining ? "1" : "0");
        rig.set(*array, {});
        // The spare is recorded twice, as bit 5 of a 16-byte map and as an association to the
        // device. Both are set because the release has to undo both.
        array->SpareDriveListIs(SchemaTest::mapOf(16, {5}));
        DeletionRig::associate(array->getDevicePtr(), "ASSOCIATION_SPARE_DRIVE", {SchemaTest::DevicePtr(spare)});
        Common::shared_ptr<Schema::LogicalDrive> doomed;
        if (c.remaining) {
            rig.volume(array, 0, {{"ATTR_NAME_RAID", c.remaining}});
            doomed = rig.volume(array, 1, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"}});
        } else {
            doomed = rig.volume(array, 0, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"}});
        }
        ASSERT_TRUE(deleteDrive(doomed, {{"ATTR_NAME_SKIP_UNDO", "ATTR_VALUE_SKIP_UNDO_TRUE"}}));
        // Association, map and the spare's own drive type must agree: either all three still show
        // a spare or none does.
        EXPECT_EQ(!c.released, array->hasAssociation("ASSOCIATION_SPARE_DRIVE"));
        EXPECT_EQ(c.released ? 0u : 1u, array->spareDriveList().count());
        // Releasing clears the bit but keeps the map's length. An emptied map of another size
        // would fail here.
        EXPECT_EQ(16u, array->spareDriveList().byteCount());
        EXPECT_EQ(c.released ? "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED" : "ATTR_VALUE_DRIVE_TYPE_SPARE",
                  spare->getValueFor("ATTR_NAME_DRIVE_TYPE"));
    }
}

// A stand-in for a controller write the default restoration performs: its
// capability marks one default, and it records that it ran with it.
class DefaultsWrite : public Schema::VisitorArrayController,
                      public Core::DeviceOperation,
                      public Core::CapabilityPublisher {
public:
    // The journal is held by reference and shared by the writes of a rig, so it shows their order
    // relative to each other. It must still exist whenever one of them runs.
    DefaultsWrite(std::string name, std::vector<std::string>& journal, bool fails = false)
        : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION), m_name(std::move(name)), m_journal(journal), m_fails(fails)
    {
    }
    using Core::DeviceOperation::visit;
    // The entry is made before the result is chosen, so a failing write appears in the journal
    // too. A missing default adds a suffix to the name, which breaks the comparison with the
    // expected names.
    Core::OperationReturn visit(Schema::ArrayController&) override
    {
        m_journal.push_back(m_name + (getArgValue("ATTR_NAME_SETTING") == "D" ? "" : " without its default"));
        return m_fails ? Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE") : Core::OperationReturn();
    }
    // Builds a tree of three levels: the root, the setting's class and its one value "D". The
    // caller has to find "D" there and pass it as the argument that visit checks. The device is
    // ignored.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device>) override
    {
        Common::shared_ptr<Core::Capability> root(new Core::Capability());
        Common::shared_ptr<Core::Capability> setting(
            new CapabilityClass("ATTR_NAME_SETTING", "ATTR_VALUE_INSTANCE_TYPE_STRING", "ATTR_VALUE_CARDINALITY_SINGLE",
                                "ATTR_VALUE_ACTION_ABSOLUTE", "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
        setting->Subscribe(Common::shared_ptr<Core::Capability>(new CapabilityInstance("D", true, false)));
        root->Subscribe(setting);
        return root;
    }
    // The name comes from the constructor, which lets one class pose as each of the four writes.
    std::string nameImpl() const override { return m_name; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }

private:
    std::string m_name;
    std::vector<std::string>& m_journal;
    bool m_fails;
};

// The order matters: the tests compare the journal with this list entry by entry, so it is also
// the order in which the defaults must be restored.
const std::vector<std::string> FourDefaults = {
    "OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS", "OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS",
    "OPERATION_WRITE_SET_SPARE_MODE", "OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR"};

// Registers the four writes on the controller, the one named `failing`
// failing.
void offerDefaults(DeletionRig& rig, std::vector<std::string>& journal, const std::string& failing = "")
{
    // The default empty name matches none of the four, so all of them succeed.
    for (const std::string& name : FourDefaults)
        rig.operations.add<Schema::ArrayController>(new DefaultsWrite(name, journal, name == failing));
    // The controller has to refresh its operations after the additions, before the code under test
    // looks for them.
    rig.controller->RefreshOperations();
}

TEST(DeleteLogicalDrive, TheControllersOnlyDriveRestoresTheFourDefaultsAfterTheControllerAcceptedTheDelete)
{
    DeletionRig rig;
    std::vector<std::string> journal;
    offerDefaults(rig, journal);
    auto array = rig.array("0");
    auto doomed = rig.volume(array, 0, {});
    // The read of the configuration is logged in the same journal as the writes, which fixes its
    // place among them. The answer is 1024 zero bytes.
    rig.bmic->onRead(0x50, [&](const Sim::BmicController::Request&) {
        journal.push_back("sense configuration");
        return std::vector<uint8_t>(1024, 0);
    });
    ASSERT_TRUE(deleteDrive(doomed));
    // The configuration is read once, and the four writes follow. A default restored earlier, or a
    // second read, would change the sequence.
    std::vector<std::string> expected = {"sense configuration"};
    expected.insert(expected.end(), FourDefaults.begin(), FourDefaults.end());
    EXPECT_EQ(expected, journal);
    EXPECT_EQ((std::vector<std::pair<uint16_t, uint16_t>>{{0, 0}}), deletions(rig));
}

TEST(DeleteLogicalDrive, ARefusedDeleteLeavesTheDefaultsAlone)
{
    DeletionRig rig;
    std::vector<std::string> journal;
    offerDefaults(rig, journal);
    auto array = rig.array("0");
    auto doomed = rig.volume(array, 0, {});
    // The drive is the controller's only one, so the refusal alone keeps the defaults from being
    // restored.
    rig.bmic->injectFaultFor(0x51, Sim::checkCondition(5, 0x24, 0));
    EXPECT_FALSE(deleteDrive(doomed));
    EXPECT_TRUE(journal.empty());
}

TEST(ResetDefaults, TheParameterWritesDecideTheResultTheOthersDoNot)
{
    struct Case {
        const char* failing;
        bool succeeds;
        std::vector<std::string> ran;
    };
    // A failing parameter write ends the sequence and fails the result: if the second fails, two
    // have run. A failing spare mode or accelerator write changes neither the result nor what
    // runs.
    const std::vector<Case> cases = {
        {"", true, FourDefaults},
        {"OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS", false, {FourDefaults[0]}},
        {"OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS", false, {FourDefaults[0], FourDefaults[1]}},
        {"OPERATION_WRITE_SET_SPARE_MODE", true, FourDefaults},
        {"OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR", true, FourDefaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        DeletionRig rig;
        std::vector<std::string> journal;
        offerDefaults(rig, journal, c.failing);
        // Called directly, without a deletion, so the journal holds nothing but the restoration.
        // The second argument is the flag for clearing spares.
        const Core::OperationReturn result =
            Operations::WriteDeleteLogicalDrive::ResetDefaults(rig.controller->getDevicePtr(), true);
        EXPECT_EQ(c.succeeds, static_cast<bool>(result));
        EXPECT_EQ(c.ran, journal);
    }
    // A device offering none of them is left alone.
    DeletionRig bare;
    // Offering no such write counts as success, not as an error.
    EXPECT_TRUE(Operations::WriteDeleteLogicalDrive::ResetDefaults(bare.controller->getDevicePtr(), true));
    EXPECT_TRUE(bare.bmic->requests().empty());
}

// With predictive spare rebuild the spares of the RAID 0 drives are cleared
// before the spare mode is reset.
TEST(ResetDefaults, PredictiveSpareRebuildClearsTheRaid0SparesFirst)
{
    DeletionRig rig;
    std::vector<std::string> journal;
    offerDefaults(rig, journal);
    rig.says({{"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED"}});
    auto array = rig.array("0");
    array->SpareDriveListIs(SchemaTest::mapOf(16, {5}));
    rig.volume(array, 0, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"}});
    // The configuration the simulated controller will report for drive 0, with a spare set so that
    // its removal can be seen.
    std::vector<uint8_t> config = DeletionRig::blankTemplate();
    config[10] = 3;   // assigned drives
    // Byte 114 starts the spare map, and drive 5 is its bit 5: 1 << 5 is 0x20.
    config[114] = 0x20; // drive 5 as its spare
    rig.bmic->setBlock(0x50, 0, 0, config);
    rig.bmic->onRead(0x51, nullptr);
    ASSERT_TRUE(Operations::WriteDeleteLogicalDrive::ResetDefaults(rig.controller->getDevicePtr(), true));
    EXPECT_EQ(FourDefaults, journal);
    ASSERT_EQ(1u, rig.sent(0x51).size());
    // The configuration goes back with the spare bit cleared: 0x20 was read and 0 is written.
    EXPECT_EQ(0, rig.sent(0x51)[0].dataOut[114]);
    // Without the spare-clearing flag the spares stay.
    DeletionRig again;
    again.says({{"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED"}});
    Operations::WriteDeleteLogicalDrive::ResetDefaults(again.controller->getDevicePtr(), false);
    EXPECT_TRUE(again.sent(0x51).empty());
}

TEST(ResetDefaults, AControllersFirstCreationRestoresTheDefaultsAndLaterOnesDoNot)
{
    // The number of logical drives the controller reports before the creation: with 0 the new
    // drive is its first, with 1 it is not.
    for (uint8_t configured : {0, 1}) {
        // The cast prints a number; a uint8_t would be streamed as a character.
        SCOPED_TRACE(int(configured));
        DeletionRig rig;
        rig.identify(configured);
        std::vector<std::string> journal;
        offerDefaults(rig, journal);
        auto array = rig.array("0");
        ASSERT_TRUE(rig.create(array, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"},
                                       {"ATTR_NAME_STRIPE_SIZE", "128"},
                                       {"ATTR_NAME_USEABLE_BLOCKS", "1000000"}}));
        EXPECT_EQ(configured == 0 ? FourDefaults : std::vector<std::string>(), journal);
    }
}

// The real parameter writes after the controller's last drive: the
// parameter block goes back to the defaults its capability marks.
TEST(DeleteLogicalDrive, TheLastDriveOfTheControllerWritesTheRealDefaults)
{
    DeletionRig rig;
    // The attributes and the parameter block below describe the same state, a prompt timeout of 40
    // and other values away from their defaults, so that a restoration has something to change.
    rig.says({{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "1"}, {"ATTR_NAME_POST_PROMPT_TIMEOUT", "40"},
              {"ATTR_NAME_REBUILD_PRIORITY", "ATTR_VALUE_REBUILD_PRIORITY_HIGH"}});
    std::vector<uint8_t> parameters(512, 0);
    parameters[14] = 0x76;
    parameters[120] = 40;
    // Opcode 0x64 reads the parameter block and 0x63 writes it, so these bytes are what the write
    // starts from.
    rig.bmic->setBlock(0x64, parameters);
    auto array = rig.array("0");
    rig.operations.add<Schema::ArrayController>(new Operations::WriteManageControllerParameters());
    rig.controller->RefreshOperations();
    auto doomed = rig.volume(array, 0, {});
    ASSERT_TRUE(deleteDrive(doomed));
    const std::vector<uint8_t> order = rig.opcodes();
    const auto deleted = std::find(order.begin(), order.end(), 0x51);
    ASSERT_NE(order.end(), deleted);
    // The search starts at the deletion, so a parameter write sent before it would not satisfy the
    // check.
    EXPECT_NE(order.end(), std::find(deleted, order.end(), 0x63));
    ASSERT_EQ(1u, rig.sent(0x63).size());
    // 0x76 becomes 0x40: the bits of 0x36 are cleared and bit 6 is kept, so the byte is not simply
    // zeroed.
    EXPECT_EQ(0x40, rig.sent(0x63)[0].dataOut[14]);
    // The timeout drops from the 40 set above to its default of 15.
    EXPECT_EQ(15, rig.sent(0x63)[0].dataOut[120]);
}

// A controller's first creation, with the real parameter writes offered:
// the parameter block goes to its defaults after the drive is written.
TEST(ResetDefaults, AControllersFirstCreationWritesTheRealDefaults)
{
    DeletionRig rig;
    // No logical drive is configured yet, which is what makes the creation below restore the
    // defaults.
    rig.identify(0);
    rig.says({{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "1"}, {"ATTR_NAME_POST_PROMPT_TIMEOUT", "40"}});
    std::vector<uint8_t> parameters(512, 0);
    parameters[120] = 40;
    parameters[14] = 0x76;
    rig.bmic->setBlock(0x64, parameters);
    auto array = rig.array("0");
    rig.operations.add<Schema::ArrayController>(new Operations::WriteManageControllerParameters());
    rig.operations.add<Schema::ArrayController>(new Operations::WriteManageAdvancedControllerParameters());
    rig.controller->RefreshOperations();
    ASSERT_TRUE(rig.create(array, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"},
                                   {"ATTR_NAME_STRIPE_SIZE", "128"},
                                   {"ATTR_NAME_USEABLE_BLOCKS", "1000000"}}));
    const std::vector<uint8_t> order = rig.opcodes();
    const auto created = std::find(order.begin(), order.end(), 0x51);
    ASSERT_NE(order.end(), created);
    // As with the deletion, the search begins at the configuration write, so the defaults have to
    // follow the new drive.
    ASSERT_NE(order.end(), std::find(created, order.end(), 0x63));
    const auto sets = rig.sent(0x63);
    // Two parameter writes are offered here, so the number of blocks sent is left open and the
    // first one is examined.
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(15, sets.front().dataOut[120]);
    EXPECT_EQ(0x40, sets.front().dataOut[14]);
}

} // namespace
