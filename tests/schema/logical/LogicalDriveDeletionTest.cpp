// Deletion of logical drives on the simulated controller: the order of the
// controller commands, caching pairs, partition tables of the volumes,
// boot entries, failures and the bus rescan.
#include "core/module/KAVUModVocabulary.h"
#include "schema/logical/ArrayVocabulary.h"
#include "schema/controllers/BusRescanPolicy.h"
#include "schema/logical/LogicalDriveConfigVocabulary.h"
#include "schema/logical/LogicalDriveDeletion.h"
#include "schema/logical/LogicalDriveVocabulary.h"
#include "tests/schema/VolumeRig.h"
#include "simulator/bmic/Underrun.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace SchemaTest;
using Schema::LogicalDrive;

namespace {

namespace Config = Interface::StorageMod::LogicalDriveConfig;
namespace Ld = Interface::StorageMod::LogicalDrive;
namespace Status = Interface::KAVUMod::OperationReturn;
// The block that holds the backup partition table on the volumes built here. The same constant
// lays the table out and checks it later, so both stay in step.
constexpr uint64_t Backup = 63;

class DeletionTest : public ::testing::Test {
protected:
    DeletionTest() : volumes(sim.kernel())
    {
        // The filler 0x5A shows that the rest of a configuration is sent back as it was read,
        // while byte 10 starts at 4 so that its change to 0 can be seen.
        std::vector<uint8_t> config(1024, 0x5A);
        config[10] = 4;
        config[11] = 0;
        sensedConfig = config;
    }
    // The switches are set through the class and outlive a test, so they are put back to true here
    // even when a test fails halfway.
    ~DeletionTest() override { Operations::BusRescanSwitches::set(true, true); }

    Common::shared_ptr<Schema::Array> addArray(unsigned short number, bool cache = false)
    {
        // The array number also serves as the number of its data drive, so arrays with different
        // numbers do not share a drive.
        auto added = attach(DevicePtr(volumes.ac), array(number, mapOf(16, {number})));
        if (cache)
            added->Receive(Core::Attribute(Config::ATTR_NAME_ARRAY_TYPE, Config::ATTR_VALUE_ARRAY_TYPE_CACHE));
        return added;
    }

    // A configured drive with a partitioned volume; the controller answers
    // its configuration unless `configKnown` is false.
    Common::shared_ptr<LogicalDrive> addDrive(const DevicePtr& parent, unsigned short number, unsigned offset,
                                              bool configKnown = true)
    {
        // This call also creates the entry in volumes.volumes that the partitioning below uses, so
        // it has to come first.
        auto drive = volumes.logicalDriveWithVolume(parent, number);
        // The offset decides the order of deletion, so the tests choose it per drive.
        drive->Receive(Core::Attribute(Config::ATTR_NAME_DATA_OFFSET, std::to_string(offset)));
        drive->Receive(Core::Attribute(Ld::ATTR_NAME_STATUS, Ld::ATTR_VALUE_STATUS_OK));
        VolumeRig::partition(*volumes.volumes[number], Backup);
        // Without this block the controller refuses to answer the configuration, and deleting the
        // drive fails at its first command.
        if (configKnown)
            volumes.rig.controller->setBlock(0x50, 0, number, sensedConfig);
        return drive;
    }

    // Links the two drives from both sides: each gets its role and the number of its partner. The
    // deletion finds the partner through these numbers, so both drives need their drive number
    // beforehand.
    static void pair(const Common::shared_ptr<LogicalDrive>& primary, const Common::shared_ptr<LogicalDrive>& cache)
    {
        primary->Receive(Core::Attribute(Config::ATTR_NAME_CACHING_ASSOCIATION,
                                         Config::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN));
        primary->Receive(Core::Attribute(Config::ATTR_NAME_CACHE_LUN, cache->getValueFor(Ld::ATTR_NAME_DRIVE_NUMBER)));
        cache->Receive(Core::Attribute(Config::ATTR_NAME_CACHING_ASSOCIATION,
                                       Config::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN));
        cache->Receive(Core::Attribute(Config::ATTR_NAME_PRIMARY_LUN, primary->getValueFor(Ld::ATTR_NAME_DRIVE_NUMBER)));
    }

    // The controller commands as "opcode:drive", the destroy command with
    // the mode and drive of its block field.
    std::vector<std::string> commands() const
    {
        std::vector<std::string> sent;
        for (const auto& request : volumes.rig.controller->requests()) {
            char text[32];
            // The parameter carries the mode in its upper 16 bits and the drive in the lower 16:
            // 0x00030006 becomes "C0:3/6". The other commands name the drive in their drive index,
            // so 0x50 for drive 1 becomes "50:1".
            if (request.opcode == 0xC0)
                std::snprintf(text, sizeof text, "C0:%u/%u", request.parameter >> 16, request.parameter & 0xFFFF);
            else
                std::snprintf(text, sizeof text, "%02X:%u", request.opcode, request.driveIndex);
            sent.push_back(text);
        }
        return sent;
    }

    // Looks at one byte of block 0, which is 0x55 on a freshly partitioned volume.
    bool spoiled(unsigned short number) { return volumes.volumes[number]->blocks[0][510] == 0xDE; }
    // True only if both the primary table in block 1 and the backup have lost their first letter;
    // one of the two is not enough.
    bool gptSpoiled(unsigned short number)
    {
        auto& blocks = volumes.volumes[number]->blocks;
        return blocks[1][0] == 'D' && blocks[Backup][0] == 'D';
    }
    // Not the opposite of the two checks above: a volume with only some of its tables overwritten
    // is neither untouched nor fully spoiled.
    bool untouched(unsigned short number)
    {
        auto& blocks = volumes.volumes[number]->blocks;
        return blocks[0][510] == 0x55 && blocks[1][0] == 'E' && blocks[Backup][0] == 'E';
    }
    // The device may be the controller, an array or a single drive. `forced` shows in the caching
    // destroy command: the tests expect mode 2 when it is true and mode 3 when it is false.
    Core::OperationReturn deleteAt(const DevicePtr& device, bool forced = true)
    {
        return LogicalDrive::deleteLuns(*device, *volumes.ac, forced, false);
    }

    // Has to stay ahead of the volumes, which are built on its kernel.
    Sim::Environment sim;
    VolumeRig volumes;
    std::vector<uint8_t> sensedConfig;
};

TEST_F(DeletionTest, ControllerWithoutCacheArrayDeletesHighestOffsetFirstAcrossArrays)
{
    auto a0 = addArray(0);
    auto a1 = addArray(1);
    addDrive(a0, 0, 0);
    addDrive(a0, 1, 5000);
    addDrive(a1, 2, 2000);
    addDrive(a1, 3, 2000);
    ASSERT_TRUE(deleteAt(volumes.ac));
    // By offset: drive 1 at 5000, then 3 and 2, which tie at 2000 with the higher number going
    // first, then 0. Arrays play no part in this order. Each drive has its configuration read (50)
    // and written back (51) before the next one starts.
    EXPECT_EQ((std::vector<std::string>{"50:1", "51:1", "50:3", "51:3", "50:2", "51:2", "50:0", "51:0"}), commands());
    const auto last = volumes.rig.controller->requests().back();
    ASSERT_EQ(1024u, last.dataOut.size());
    // Byte 10 was 4 when read and is 0 when written, while the filler in byte 12 comes back
    // unchanged.
    EXPECT_EQ(0, last.dataOut[10]);
    EXPECT_EQ(0x5A, last.dataOut[12]);
    for (unsigned short n : {0, 1, 2, 3})
        EXPECT_TRUE(spoiled(n) && gptSpoiled(n)) << n;
    // Four drives are deleted but the bus is rescanned once, after the last of them.
    EXPECT_EQ(1u, volumes.rig.ciss->registrations());
}

TEST_F(DeletionTest, PrimaryLunsGoInTheOrderOfTheirCacheLunsEachAfterItsCacheLun)
{
    auto data = addArray(0);
    auto cache = addArray(1, true);
    auto p0 = addDrive(data, 0, 9000);
    auto p1 = addDrive(data, 1, 100);
    addDrive(data, 2, 5000);
    auto c5 = addDrive(cache, 5, 100);
    auto c6 = addDrive(cache, 6, 200);
    // Crossed on purpose: the primary with the high offset 9000 gets cache LUN 6 and the one at
    // 100 gets cache LUN 5, and drive 2 has no cache LUN.
    pair(p0, c6);
    pair(p1, c5);
    ASSERT_TRUE(deleteAt(data, false));
    // Cache LUN 6 at offset 200 goes before 5 at 100, and each is followed by its primary. Drive 2
    // comes last although its offset 5000 is above the 100 of drive 1: drives without a cache LUN
    // wait until the pairs are done.
    EXPECT_EQ((std::vector<std::string>{"C0:3/6", "50:6", "51:6", "C0:3/5", "50:5", "51:5", "50:0", "51:0", "50:1",
                                        "51:1", "50:2", "51:2"}),
              commands());
    EXPECT_TRUE(spoiled(0) && spoiled(1) && spoiled(2));
    EXPECT_TRUE(untouched(5) && untouched(6)) << "cache LUNs keep their blocks";
}

TEST_F(DeletionTest, CacheLunsOutOfOrderRefuseBeforeAnyCommand)
{
    auto data = addArray(0);
    auto other = addArray(2);
    auto cache = addArray(1, true);
    auto p0 = addDrive(data, 0, 100);
    auto elsewhere = addDrive(other, 3, 100);
    // Cache LUN 5 lies at offset 100, below LUN 6 at 200. LUN 6 belongs to a drive in another
    // array that is not being deleted, so LUN 5 cannot go first.
    pair(p0, addDrive(cache, 5, 100));
    pair(elsewhere, addDrive(cache, 6, 200)); // the last drive of the cache array
    const Core::OperationReturn result = deleteAt(data);
    // The refusal carries an explicit failure status, since no command was sent that could have
    // supplied one.
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, result.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(untouched(0));
    // Nothing was deleted, so there is no rescan either.
    EXPECT_EQ(0u, volumes.rig.ciss->registrations());
}

TEST_F(DeletionTest, ControllerWithCacheArrayDeletesCacheLunsFirstThenEachDataArray)
{
    auto data0 = addArray(0);
    auto data1 = addArray(2);
    auto cache = addArray(1, true);
    auto p0 = addDrive(data0, 0, 100);
    addDrive(data0, 1, 900);
    addDrive(data1, 3, 100);
    pair(p0, addDrive(cache, 5, 100));
    ASSERT_TRUE(deleteAt(volumes.ac));
    // The pair is undone and cache LUN 5 deleted before the data drives. After that the highest
    // offset goes first within each array only: drive 1 at 900 and 0 at 100 in the first array,
    // then drive 3 in the second.
    EXPECT_EQ((std::vector<std::string>{"C0:2/5", "50:5", "51:5", "50:1", "51:1", "50:0", "51:0", "50:3", "51:3"}),
              commands());
}

TEST_F(DeletionTest, AFailedNestedDeletionIsTheResultAndStopsTheRest)
{
    auto data = addArray(0);
    auto cache = addArray(1, true);
    addDrive(data, 0, 100);
    addDrive(cache, 5, 100);
    // Set for no particular opcode, so it meets the first command sent, the configuration read of
    // drive 5. That drive is not paired, so no caching destroy comes before it.
    volumes.rig.controller->injectFault(Sim::checkCondition(0x05, 0x24, 0x00));
    const Core::OperationReturn result = deleteAt(volumes.ac);
    EXPECT_FALSE(result);
    EXPECT_EQ((std::vector<std::string>{"50:5"}), commands());
    // The data array comes after the cache array and is not reached once that one has failed.
    EXPECT_TRUE(untouched(0));
}

TEST_F(DeletionTest, ARefusedDeletionPutsBackThePartitionTablesAndLeavesTheRest)
{
    auto a0 = addArray(0);
    addDrive(a0, 0, 300);
    addDrive(a0, 1, 200, false); // its configuration cannot be read: deletion refused
    addDrive(a0, 2, 100);
    // Copies, not references: the comparison at the end must be against the blocks as they were
    // before the deletion touched them.
    const std::vector<uint8_t> mbr = volumes.volumes[1]->blocks[0];
    const std::vector<uint8_t> gpt = volumes.volumes[1]->blocks[1];
    const std::vector<uint8_t> backup = volumes.volumes[1]->blocks[Backup];
    const Core::OperationReturn result = deleteAt(a0);
    EXPECT_FALSE(result);
    EXPECT_NE("", result.getValueFor(Status::ATTR_NAME_STATUS));
    // Offsets 300, 200 and 100 give the order 0, 1, 2. Drive 0 is gone, drive 1 stops at its
    // configuration read, and drive 2 gets no command.
    EXPECT_EQ((std::vector<std::string>{"50:0", "51:0", "50:1"}), commands());
    EXPECT_EQ(mbr, volumes.volumes[1]->blocks[0]);
    EXPECT_EQ(gpt, volumes.volumes[1]->blocks[1]);
    EXPECT_EQ(backup, volumes.volumes[1]->blocks[Backup]);
    EXPECT_TRUE(untouched(2));
    // The rescan takes place in spite of the failure, because drive 0 was already deleted by then.
    EXPECT_EQ(1u, volumes.rig.ciss->registrations());
}

// A configuration the controller answers in part is not written back: the
// deletion fails with the under-run and the volume's partition tables are
// put back, as when the configuration cannot be read.
TEST_F(DeletionTest, AConfigurationSensedInPartIsNotWrittenBack)
{
    // Each cut on a drive of its own array: 100 bytes, all but the last.
    const std::pair<unsigned short, uint32_t> cuts[] = {{0, 100u}, {1, 1023u}};
    for (const auto& [number, moved] : cuts) {
        SCOPED_TRACE(std::to_string(moved) + " bytes");
        // Both rounds use the same controller, so the requests and the fault of the first round
        // are cleared; otherwise the command list below would contain both drives.
        volumes.rig.controller->clearRequests();
        volumes.rig.controller->clearFaults();
        auto a0 = addArray(number);
        addDrive(a0, number, 100);
        const std::vector<uint8_t> mbr = volumes.volumes[number]->blocks[0];
        // Bound to opcode 0x50, so that only the configuration read is cut short. 1023 is one byte
        // less than the full 1024 and must fail just as 100 does.
        volumes.rig.controller->injectFaultFor(0x50, Sim::underrun(moved));
        const Core::OperationReturn result = deleteAt(a0);
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, result.getValueFor(Status::ATTR_NAME_STATUS));
        EXPECT_EQ("2", result.getValueFor(Status::ATTR_NAME_SCSI_COMMAND_STATUS));
        // The read appears without the matching 51, so the partial block was not written.
        EXPECT_EQ((std::vector<std::string>{"50:" + std::to_string(number)}), commands());
        EXPECT_EQ(mbr, volumes.volumes[number]->blocks[0]);
    }
}

TEST_F(DeletionTest, ARefusedCachingDestroyIsReportedAndNothingIsDeleted)
{
    auto data = addArray(0);
    auto cache = addArray(1, true);
    auto p0 = addDrive(data, 0, 100);
    pair(p0, addDrive(cache, 5, 100));
    // With a paired drive the caching destroy is the first command, so the fault falls on it, and
    // neither the cache LUN nor the primary is deleted.
    volumes.rig.controller->injectFault(Sim::checkCondition(0x05, 0x24, 0x00));
    EXPECT_FALSE(deleteAt(data));
    EXPECT_EQ((std::vector<std::string>{"C0:2/5"}), commands());
    EXPECT_TRUE(untouched(0));

    Core::OperationReturn plain;
    // For a drive without a caching association the call returns false, sends nothing and leaves
    // the result a success. False therefore does not mean an error by itself; the caller has to
    // look at the result as well.
    EXPECT_FALSE(Schema::DeleteCaching(*volumes.logicalDriveWithVolume(data, 7), true, plain));
    EXPECT_TRUE(plain);
    EXPECT_EQ(1u, commands().size());
}

TEST_F(DeletionTest, APrimaryWhoseCacheLunIsGoneIsStillUnpairedAndDeleted)
{
    auto primary = addDrive(addArray(0), 0, 100);
    primary->Receive(Core::Attribute(Config::ATTR_NAME_CACHING_ASSOCIATION,
                                     Config::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN));
    // No drive 9 exists in the tree. The number in the destroy command comes from this attribute
    // of the primary, so the pair can be undone without the partner, and no 50 or 51 for drive 9
    // follows.
    primary->Receive(Core::Attribute(Config::ATTR_NAME_CACHE_LUN, "9"));
    ASSERT_TRUE(deleteAt(primary, false));
    EXPECT_EQ((std::vector<std::string>{"C0:3/9", "50:0", "51:0"}), commands());
    EXPECT_TRUE(spoiled(0));
}

TEST_F(DeletionTest, NotConfiguredDrivesAndCacheLunsKeepTheirPartitionTables)
{
    auto a0 = addArray(0);
    auto cache = addArray(1, true);
    auto down = addDrive(a0, 0, 100);
    down->Receive(Core::Attribute(Ld::ATTR_NAME_STATUS, Ld::ATTR_VALUE_STATUS_NOT_CONFIGURED));
    auto lone = addDrive(cache, 5, 100);
    // A cache LUN that names no primary. The caching destroy is sent all the same, with the
    // drive's own number 5.
    lone->Receive(Core::Attribute(Config::ATTR_NAME_CACHING_ASSOCIATION, Config::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN));
    ASSERT_TRUE(deleteAt(down));
    ASSERT_TRUE(deleteAt(lone));
    EXPECT_EQ((std::vector<std::string>{"50:0", "51:0", "C0:2/5", "50:5", "51:5"}), commands());
    // Both drives were deleted on the controller, as the 51 commands show, but their blocks were
    // left alone.
    EXPECT_TRUE(untouched(0));
    EXPECT_TRUE(untouched(5));
}

// A drive whose volume both boot entries of the controller parameters name.
class BootEntryDeletionTest : public DeletionTest {
protected:
    BootEntryDeletionTest()
    {
        // The boot entries are looked at only with this attribute: the other tests leave it out,
        // and their command lists hold no 64.
        volumes.ac->Receive(
            Core::Attribute(Config::ATTR_NAME_BOOT_VOLUME_SUPPORTED, Config::ATTR_VALUE_BOOT_VOLUME_SUPPORTED_TRUE));
        drive = addDrive(addArray(0), 0, 100);
        drive->Receive(Core::Attribute(Config::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, "600508B1001C0000000000000000ABCD"));
        std::vector<uint8_t> parameters(512, 0x77);
        // The same 16 bytes as the 32 hex digits in the attribute above. The two must match, or
        // the entries would not name this volume.
        const std::vector<uint8_t> identifier = {0x60, 0x05, 0x08, 0xB1, 0x00, 0x1C, 0, 0, 0, 0, 0, 0, 0, 0, 0xAB, 0xCD};
        // The two entries lie side by side, at bytes 156 to 171 and 172 to 187; the filler 0x77
        // around them shows whether a write goes too far.
        std::copy(identifier.begin(), identifier.end(), parameters.begin() + 156);
        std::copy(identifier.begin(), identifier.end(), parameters.begin() + 172);
        volumes.rig.controller->setBlock(0x64, parameters);
    }
    Common::shared_ptr<LogicalDrive> drive;
};

TEST_F(BootEntryDeletionTest, BootEntriesNamingTheVolumeAreClearedWithOneWrite)
{
    ASSERT_TRUE(deleteAt(drive));
    // The parameters are read once and written once for both entries, ahead of the commands for
    // the drive.
    EXPECT_EQ((std::vector<std::string>{"64:0", "63:0", "50:0", "51:0"}), commands());
    const auto written = volumes.rig.controller->requests()[1].dataOut;
    ASSERT_EQ(512u, written.size());
    // Exactly the 32 bytes of the two entries are cleared. Bytes 155 and 188, the neighbours on
    // either side, must keep the filler.
    EXPECT_EQ(std::vector<uint8_t>(32, 0), std::vector<uint8_t>(written.begin() + 156, written.begin() + 188));
    EXPECT_EQ(0x77, written[155]);
    EXPECT_EQ(0x77, written[188]);
}

// Parameters the controller refuses, or answers with part of the block
// (0 bytes moved stands for the refusal), are never written back: the boot
// entries stay and the drive is deleted all the same.
class UnsensedBootEntryTest : public BootEntryDeletionTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(UnsensedBootEntryTest, AreLeftAndTheDriveIsStillDeleted)
{
    Sim::BmicController::Fault fault = Sim::checkCondition(0x05, 0x24, 0x00);
    if (GetParam() != 0)
        fault = Sim::underrun(GetParam());
    // Hits the read of the parameters only, so the commands for the drive itself succeed.
    volumes.rig.controller->injectFaultFor(0x64, fault);
    ASSERT_TRUE(deleteAt(drive));
    // The 63 is missing: without the full block nothing is written, and the unread parameters do
    // not make the deletion fail.
    EXPECT_EQ((std::vector<std::string>{"64:0", "50:0", "51:0"}), commands());
    EXPECT_TRUE(spoiled(0) && gptSpoiled(0));
}

// 511 is one byte short of the full 512, the closest a cut answer can come to a complete one.
INSTANTIATE_TEST_SUITE_P(RefusedOrCut, UnsensedBootEntryTest, ::testing::Values(0u, 100u, 511u));

TEST_F(DeletionTest, NoRescanWhenThePolicyForbidsIt)
{
    // Both switches are turned off for this test; the fixture's destructor turns them on again.
    // The deletion itself still succeeds, and only the registration after it is left out.
    Operations::BusRescanSwitches::set(false, false);
    addDrive(addArray(0), 0, 100);
    ASSERT_TRUE(deleteAt(volumes.ac));
    EXPECT_EQ(0u, volumes.rig.ciss->registrations());
}

} // namespace
