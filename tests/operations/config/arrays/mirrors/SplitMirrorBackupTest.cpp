// The split-mirror operations on the simulated controller: the controller
// filters, the split of a RAID 1 array (the join/split record and the
// backup's record byte for byte), the re-mirror, rollback and activation
// of a split set, their arguments, capabilities, refusals and failures.
#include "core/capabilities/Capability.h"
#include "operations/config/arrays/mirrors/WriteCreateSplitMirrorBackup.h"
#include "operations/config/arrays/mirrors/WriteManageSplitMirrorBackup.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/filters/SplitMirrorFilters.h"
#include "tests/operations/config/arrays/mirrors/SplitRig.h"
#include "tests/operations/config/SpareMapBlock.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"
#include "simulator/bmic/Underrun.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <string>
#include <vector>

namespace {

using namespace SplitTest;

// Two filters are judged against the same controller attributes and masks, once through the
// array's device and once through the controller's. Both must give the same answer at either
// level, so each case is checked twice.
TEST(SplitMirrorFilters, JudgeTheControllerAndTheMasks)
{
    struct Case {
        const char* name;
        Attributes controller;
        bool offline, scripting;
        const char* split;    // FilterSplitMirrorSupported's reason, "" available
        // Where both filters have grounds to refuse, the rollback filter reports its own missing
        // support first: "online disabled" expects the online reason from the split filter but
        // ROLLBACK_NOT_SUPPORTED here. With rollback advertised, as in "advertised but disabled",
        // the split filter's reason comes through instead.
        const char* rollback; // FilterMirrorBackupAndRollbackSupported's
    } cases[] = {
        {"advertised and online", SplitMirrorController, false, false, "", ""},
        {"online not advertised",
         {{"ATTR_NAME_SPLIT_MIRROR_SUPPORTED", "ATTR_VALUE_SPLIT_MIRROR_SUPPORTED_TRUE"},
          {"ATTR_NAME_IS_ROLLBACK_SUPPORTED", "ATTR_VALUE_IS_ROLLBACK_SUPPORTED_TRUE"}},
         false, false, "ATTR_VALUE_UNAVAILABLE_REASON_ONLINE_SPLIT_MIRROR_NOT_SUPPORTED",
         "ATTR_VALUE_UNAVAILABLE_REASON_ONLINE_SPLIT_MIRROR_NOT_SUPPORTED"},
        {"online not advertised, offline allowed",
         {{"ATTR_NAME_SPLIT_MIRROR_SUPPORTED", "ATTR_VALUE_SPLIT_MIRROR_SUPPORTED_TRUE"}}, true, false, "",
         "ATTR_VALUE_UNAVAILABLE_REASON_ROLLBACK_NOT_SUPPORTED"},
        {"advertised but disabled",
         {{"ATTR_NAME_SPLIT_MIRROR_SUPPORTED", "ATTR_VALUE_SPLIT_MIRROR_SUPPORTED_TRUE"},
          {"ATTR_NAME_SPLIT_MIRROR_ENABLED", "ATTR_VALUE_SPLIT_MIRROR_ENABLED_FALSE"},
          {"ATTR_NAME_IS_ROLLBACK_SUPPORTED", "ATTR_VALUE_IS_ROLLBACK_SUPPORTED_TRUE"}},
         true, false, "ATTR_VALUE_UNAVAILABLE_REASON_SPLIT_MIRROR_NOT_SUPPORTED",
         "ATTR_VALUE_UNAVAILABLE_REASON_SPLIT_MIRROR_NOT_SUPPORTED"},
        {"online disabled",
         {{"ATTR_NAME_SPLIT_MIRROR_SUPPORTED", "ATTR_VALUE_SPLIT_MIRROR_SUPPORTED_TRUE"},
          {"ATTR_NAME_ONLINE_SPLIT_MIRROR_SUPPORTED", "ATTR_VALUE_ONLINE_SPLIT_MIRROR_SUPPORTED_TRUE"},
          {"ATTR_NAME_ONLINE_SPLIT_MIRROR_ENABLED", "ATTR_VALUE_ONLINE_SPLIT_MIRROR_ENABLED_FALSE"}},
         false, false, "ATTR_VALUE_UNAVAILABLE_REASON_ONLINE_SPLIT_MIRROR_NOT_SUPPORTED",
         "ATTR_VALUE_UNAVAILABLE_REASON_ROLLBACK_NOT_SUPPORTED"},
        {"not advertised", {}, true, false, "ATTR_VALUE_UNAVAILABLE_REASON_JOIN_SPLIT_NOT_SUPPORTED",
         "ATTR_VALUE_UNAVAILABLE_REASON_ROLLBACK_NOT_SUPPORTED"},
        {"scripting mask", {}, false, true, "", "ATTR_VALUE_UNAVAILABLE_REASON_ROLLBACK_NOT_SUPPORTED"},
    };
    for (const Case& c : cases) {
        ConfigTest::ControllerRig rig;
        rig.says(c.controller);
        auto array = rig.array(0, PhysicalDriveMap(16));
        // The masks are static, so they outlive the rig. Both are written for every case and
        // cleared again at the end of the loop body; a mask left on would make split mirroring
        // look available to later tests in the same process.
        Mask::m_EnableOfflineSupport = c.offline;
        Mask::m_EnableKVXScriptingSplitJoin = c.scripting;
        for (const auto& device : {array->getDevicePtr(), rig.controller->getDevicePtr()}) {
            const Core::FilterReturn split = FilterSplitMirrorSupported().applyImpl(device);
            const Core::FilterReturn rollback = FilterMirrorBackupAndRollbackSupported().applyImpl(device);
            EXPECT_EQ(ConfigTest::reasonOf(split), c.split) << c.name;
            EXPECT_EQ(ConfigTest::reasonOf(rollback), c.rollback) << c.name;
            EXPECT_FALSE(rollback.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT")) << c.name;
            // An available split must carry no reason attribute at all, which a comparison with an
            // empty string would not tell apart from a reason that is present but empty.
            if (split) {
                EXPECT_FALSE(split.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON")) << c.name;
            }
        }
        Mask::m_EnableOfflineSupport = false;
        Mask::m_EnableKVXScriptingSplitJoin = false;
    }
}

// One split is followed through its five commands: read the pairs (0x5D), sense the source (0x50),
// split (0x5E), sense the new drive (0x50), write it back (0x51). Both outgoing records are
// compared whole, so a byte changed by accident fails the test as surely as a missing one.
TEST(SplitMirrorBackup, SplitsEachLogicalDriveAndMarksTheBackup)
{
    SplitRig rig;
    auto array = rig.raid1();
    unsigned int before = 0, after = 0;
    // The timestamp and the signature can change while the split runs, so each is sampled before
    // and after it, and the value found in a record may equal either sample. The argument 1 is the
    // number the new logical drive is going to get.
    Schema::LogicalDrive::GenerateBackupTimestamp(before);
    const unsigned int signatureBefore = Schema::LogicalDrive::GenerateSignature(1);
    const Core::OperationReturn result = rig.split(array, {{"ATTR_NAME_UNIQUE_ID", "PD-0"}});
    Schema::LogicalDrive::GenerateBackupTimestamp(after);
    const unsigned int signatureAfter = Schema::LogicalDrive::GenerateSignature(1);
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
    // The mirror pairs are read first, to check the named drives.
    EXPECT_EQ(rig.opcodes(), (std::vector<uint8_t>{0x5D, 0x50, 0x5E, 0x50, 0x51}));

    // The join/split record: drive 0 kept as RAID 0, the new number 1 (0
    // is in use), hidden, no spares, split, the new half's signature.
    const auto joinSplit = rig.sent(0x5E).at(0);
    EXPECT_EQ(joinSplit.driveIndex, 0);
    // Built from the sensed RAID 1 record, so that bytes not touched below must go back unchanged.
    // Byte 14, which sensedBlock sets to 1 for fault tolerance 2, is one of them: it stays 1 in
    // this record and becomes 0 in the backup's.
    std::vector<uint8_t> expected = sensedBlock(2);
    expected[10] = 1;
    expected[11] = 0;
    expected[12] = 0;
    expected[56] = 1;
    expected[73] |= 0x02;
    // The drive map takes 32 bytes from 98, with bit n standing for drive n. The RAID 1 over
    // drives 0 and 1 has 0x03 there; keeping drive 0 leaves 0x01, and the drive count at byte 10
    // falls from 2 to 1 to agree with it.
    for (std::size_t i = 98; i < 130; ++i)
        expected[i] = 0;
    expected[98] = 0x01;
    Sim::putLe16(expected.data(), 232, 1);
    // The signature is taken from the sent record, checked by itself, and then copied into the
    // expected block so that the comparison of the whole record can still be exact.
    const uint32_t signature = le32(joinSplit.dataOut, 58);
    EXPECT_TRUE(signature == signatureBefore || signature == signatureAfter);
    // The top six bits of a signature hold the logical drive number: for drive 1 the value lies
    // from 0x04000000 up to 0x07FFFFFF, and shifting it right by 26 gives 1.
    EXPECT_EQ(signature >> 26, 1u);
    Sim::putLe32(expected.data(), 58, signature);
    EXPECT_EQ(joinSplit.dataOut, expected);

    // The new drive, read past the cache, written back as a backup with the
    // split's timestamp: what the controller made of the other half.
    const auto backupSense = rig.sent(0x50).at(1);
    EXPECT_EQ(backupSense.driveIndex, 1);
    const auto written = rig.sent(0x51).at(0);
    EXPECT_EQ(written.driveIndex, 1);
    // The other half starts from a RAID 0 block and gets what the split gave it: number of drives
    // 1 and map 0x02, which is drive 1, the drive not named in the arguments.
    std::vector<uint8_t> made = sensedBlock(0);
    made[10] = 1;
    made[11] = 0;
    for (std::size_t i = 98; i < 130; ++i)
        made[i] = 0;
    made[98] = 0x02;
    made[14] = 0;
    // The halves point at each other. Offset 0 is a drive's own signature and offset 58 that of
    // its partner, so the new drive owns the signature sent at 58 of the split record and names
    // the source's own signature as its partner.
    Sim::putLe32(made.data(), 0, signature);
    Sim::putLe32(made.data(), 58, le32(sensedBlock(2), 0));
    made[73] |= 0x02;
    // The fields that drove the split, the flags at 56 and the other drive's number at 232, are
    // zero in the record written back, so the 0x51 write carries no split request of its own.
    made[56] = 0;
    Sim::putLe16(made.data(), 232, 0);
    // Bit 0x02 of byte 87 is the backup mark, and the four bytes from 89 are the time of the
    // split. The source's split record has neither change; they belong to the write that follows.
    made[87] |= 0x02;
    const uint32_t stamp = le32(written.dataOut, 89);
    EXPECT_TRUE(stamp == before || stamp == after);
    Sim::putLe32(made.data(), 89, stamp);
    // The operation stamps a record before it writes it, so the expected block goes through the
    // same stamp. Comparing with the unstamped block would fail on the bytes the stamp sets.
    EXPECT_EQ(written.dataOut, rig.stamped(array, made));
}

TEST(SplitMirrorBackup, RefusesAnUnknownDriveBeforeSendingAnything)
{
    SplitRig rig;
    auto array = rig.raid1();
    // The first drive is valid and the second is not: one good name must not carry the request
    // through. The names are resolved before the mirror pairs are read, hence no request at all,
    // not even 0x5D.
    const Core::OperationReturn result =
        rig.split(array, {{"ATTR_NAME_UNIQUE_ID", "PD-0"}, {"ATTR_NAME_UNIQUE_ID", "nowhere"}});
    EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_ARGUMENT_INVALID");
    EXPECT_EQ(result.getValueFor("ATTR_NAME_ARGUMENT_NAME"), "ATTR_NAME_UNIQUE_ID");
    EXPECT_TRUE(rig.bmic->requests().empty());
}

// The named drives must keep one drive of each mirror pair of this array,
// and every backup needs a free logical-drive number: otherwise nothing is
// written (the mirror pairs may have been read to judge the drives).
TEST(SplitMirrorBackup, RefusesASplitItCannotMakeBeforeWritingAnything)
{
    struct Case {
        const char* name;
        Attributes arguments;
        // Runs after the RAID 1 array is in place and before the split, so it can add to or take
        // from a set-up that would otherwise succeed.
        void (*spoil)(SplitRig&);
        const char* status;
    } cases[] = {
        {"no drive named", {}, [](SplitRig&) {}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING"},
        {"both drives of the pair", {{"ATTR_NAME_UNIQUE_ID", "PD-0"}, {"ATTR_NAME_UNIQUE_ID", "PD-1"}},
         [](SplitRig&) {}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {"a drive of no pair of this array", {{"ATTR_NAME_UNIQUE_ID", "PD-2"}}, [](SplitRig&) {},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {"one of the pair and another drive", {{"ATTR_NAME_UNIQUE_ID", "PD-0"}, {"ATTR_NAME_UNIQUE_ID", "PD-2"}},
         [](SplitRig&) {}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {"every logical-drive number in use", {{"ATTR_NAME_UNIQUE_ID", "PD-0"}},
         [](SplitRig& rig) {
             // Array 1 over drive 2 takes the numbers 1 to 31. With number 0 held by the RAID 1
             // array, all 32 from 0 to 31 are in use and the backup finds none free.
             auto full = rig.mirrored(1, {2}, {}, "ATTR_VALUE_ARRAY_TYPE_DATA");
             for (unsigned short n = 1; n < 32; ++n)
                 rig.ld(full, n, "ATTR_VALUE_RAID_0");
         },
         "ATTR_VALUE_STATUS_FAILURE"},
        {"not offered", {{"ATTR_NAME_UNIQUE_ID", "PD-0"}},
         [](SplitRig& rig) { rig.controller->Clear("ATTR_NAME_IS_ROLLBACK_SUPPORTED"); }, "ATTR_VALUE_STATUS_FAILURE"},
    };
    for (const Case& c : cases) {
        SplitRig rig;
        auto array = rig.raid1();
        c.spoil(rig);
        const Core::OperationReturn result = rig.split(array, c.arguments);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), c.status) << c.name;
        // A refusal over an argument has to name the argument at fault. The two general failures,
        // no free number and no rollback support, come from the state of the controller, so no
        // argument name is expected.
        if (std::string(c.status) != "ATTR_VALUE_STATUS_FAILURE") {
            EXPECT_EQ(result.getValueFor("ATTR_NAME_ARGUMENT_NAME"), "ATTR_NAME_UNIQUE_ID") << c.name;
        }
        // Reading the mirror pairs (0x5D) is the one command allowed here. An empty list passes
        // too, because some refusals are made before the pairs are needed.
        for (uint8_t opcode : rig.opcodes())
            EXPECT_EQ(opcode, 0x5D) << c.name;
    }
}

TEST(SplitMirrorBackup, StopsAtARefusedSplit)
{
    SplitRig rig;
    auto array = rig.raid1();
    // A check condition (status 2) with fixed-format sense data. The sense key in the third byte,
    // 0x0B, must reach the caller as the decimal text "11".
    Sim::BmicController::Fault refused;
    refused.scsiStatus = 2;
    refused.sense = {0x70, 0, 0x0B, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x47, 0x01};
    rig.bmic->injectFaultFor(0x5E, refused);
    const Core::OperationReturn result = rig.split(array, {{"ATTR_NAME_UNIQUE_ID", "PD-0"}});
    EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
    EXPECT_EQ(result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"), "11");
    // The list ends at the refused 0x5E. Neither the second sense nor the 0x51 write may follow,
    // since there is no new drive to mark as a backup.
    EXPECT_EQ(rig.opcodes(), (std::vector<uint8_t>{0x5D, 0x50, 0x5E}));
}

// A configuration answered in part is never written back: the split stops
// at the sense of the drive it splits or of the backup it marks, and the
// management of a split set at the sense of the record it joins or
// activates.
TEST(SplitMirrorBackup, AConfigurationSensedInPartIsNotWrittenBack)
{
    struct Case {
        const char* name;
        // Chooses the operation: true splits a RAID 1 array, false manages a set that is already
        // split. The action is used by the second kind alone, so the split cases leave it null.
        bool split;
        const char* action;
        unsigned answeredFirst; // configurations answered whole before the cut
        std::vector<uint8_t> opcodes;
    };
    const Case cases[] = {
        {"split, the source", true, nullptr, 0, {0x5D, 0x50}},
        {"split, the backup", true, nullptr, 1, {0x5D, 0x50, 0x5E, 0x50}},
        {"remirror", false, "ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR", 0, {0x50}},
        {"activate the backup", false, "ATTR_VALUE_SPLIT_MIRROR_ACTION_ACTIVATE_BACKUP", 0, {0x50}},
    };
    for (const Case& c : cases) {
        // The short length ends inside the drive map at bytes 98 to 129, while the long one is a
        // single byte less than 1024. Even a record that lacks just its last byte must be refused.
        for (const uint32_t moved : {100u, 1023u}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(moved) + " bytes");
            SplitRig rig;
            Common::shared_ptr<Schema::Array> array;
            if (c.split)
                array = rig.raid1();
            else
                rig.splitSet();
            // The fault goes in after the arrays are built, because splitSet senses both logical
            // drives itself and would use it up. With answeredFirst at 1 the source is read whole
            // and the cut falls on the backup, after 0x5E has gone out; the missing 0x51 is then
            // what the opcode list proves.
            rig.bmic->injectFaultAfter(c.answeredFirst, 0x50, Sim::underrun(moved));
            const Core::OperationReturn result = c.split ? rig.split(array, {{"ATTR_NAME_UNIQUE_ID", "PD-0"}})
                                                         : rig.manage(rig.primary, {{Action, c.action}});
            EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
            EXPECT_EQ(result.getValueFor("ATTR_NAME_SCSI_COMMAND_STATUS"), "2");
            EXPECT_EQ(rig.opcodes(), c.opcodes);
        }
    }
}

TEST(SplitMirrorBackup, RefusesARecordWhoseDriveMapLiesOutsideIt)
{
    SplitRig rig(256);
    auto array = rig.raid1();
    std::vector<uint8_t> block = sensedBlock(2);
    // sensedBlock leaves this offset at zero, with the map in place at 98. Here the map would run
    // from 1020 to 1052, which is 28 bytes past the length of 1024 given below, so using it would
    // read or write outside the record.
    Sim::putLe16(block.data(), 250, 1020); // 32 map bytes from 1020
    Sim::putLe32(block.data(), 256, 1024); // the record's length
    rig.bmic->setBlock(0x50, 0, 0, block);
    const Core::OperationReturn result = rig.split(array, {{"ATTR_NAME_UNIQUE_ID", "PD-0"}});
    EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
    // The check has to come before the split command: once 0x5E is accepted the array is already
    // divided.
    EXPECT_TRUE(rig.sent(0x5E).empty());
}

TEST(SplitMirrorBackup, OffersEachMirrorPairOnce)
{
    SplitRig rig;
    auto array = rig.raid1();
    Operations::WriteCreateSplitMirrorBackup write;
    const auto capability = write.getCapabilityPtr(array->getDevicePtr());
    EXPECT_FALSE(capability->hasAttribute("ATTR_NAME_UNAVAILABLE_REASON"));
    // One child stands for one mirror pair. Drive 0 names 1 and drive 1 names 0, yet the two
    // entries must give a single pair. The assertion also guards the dereference of the first
    // child below.
    ASSERT_EQ(std::distance(capability->beginChild(), capability->endChild()), 1);
    const auto pair = *capability->beginChild();
    EXPECT_EQ(instancesOf(pair, false), (std::vector<std::string>{"PD-0", "PD-1"}));
    // A default is marked on one drive of the pair, so that taking the defaults gives a selection
    // the split accepts.
    EXPECT_EQ(instancesOf(pair, true), (std::vector<std::string>{"PD-0"}));

    // An array without logical drives has no pairs to offer.
    auto bare = rig.mirrored(1, {2}, {}, "ATTR_VALUE_ARRAY_TYPE_DATA");
    EXPECT_EQ(write.getCapabilityPtr(bare->getDevicePtr())->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"),
              "ATTR_VALUE_UNAVAILABLE_REASON_MIRROR_DRIVE_PAIRS_DO_NOT_MATCH");

    // A second logical drive that pairs the drives otherwise.
    rig.ld(array, 1, "ATTR_VALUE_RAID_1");
    // Entry k belongs to drive k. Logical drive 0 has the entries 1 and 0, whereas here both are
    // 0, so the two logical drives disagree about the pairs and no one choice of drives would
    // split both.
    rig.pairs(1, {0, 0});
    EXPECT_EQ(write.getCapabilityPtr(array->getDevicePtr())->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"),
              "ATTR_VALUE_UNAVAILABLE_REASON_MIRROR_DRIVE_PAIRS_DO_NOT_MATCH");
}

// Where a case breaks several rules at once, the expected reason shows which check comes first.
// Callers see a single reason, so changing the order of the checks changes what they are told.
TEST(SplitMirrorBackup, FilterRefusesInOrder)
{
    static constexpr const char* VolatileKeys = "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE";
    static constexpr const char* VolatileKeysStatus = "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS";
    struct Case {
        const char* name;
        void (*spoil)(SplitRig&, Common::shared_ptr<Schema::Array>&);
        const char* reason;
    } cases[] = {
        {"fits", [](SplitRig&, Common::shared_ptr<Schema::Array>&) {}, ""},
        {"no rollback",
         [](SplitRig& rig, Common::shared_ptr<Schema::Array>&) {
             rig.controller->Clear("ATTR_NAME_IS_ROLLBACK_SUPPORTED");
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ROLLBACK_NOT_SUPPORTED"},
        {"initializing",
         [](SplitRig&, Common::shared_ptr<Schema::Array>& a) {
             a->Receive(Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE"));
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE"},
        {"no room",
         [](SplitRig& rig, Common::shared_ptr<Schema::Array>&) {
             // Replaces the count of 2 that the rig's controller starts with. The limit is judged
             // by this attribute, without 32 logical drives having to exist.
             rig.says({{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "32"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED"},
        {"RAID 5",
         [](SplitRig& rig, Common::shared_ptr<Schema::Array>& a) { rig.ld(a, 1, "ATTR_VALUE_RAID_5"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_1_OR_RAID_10"},
        {"mixed mirrors",
         [](SplitRig& rig, Common::shared_ptr<Schema::Array>& a) { rig.ld(a, 1, "ATTR_VALUE_RAID_10ZDQ"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_MIXED_RAID_LEVELS"},
        // Each drive: its status, its volatile keys, then its RAID level.
        {"RAID 5 with volatile keys",
         [](SplitRig& rig, Common::shared_ptr<Schema::Array>& a) {
             // Two grounds for refusal on one drive: the RAID level would be refused too, but the
             // volatile keys are looked at first and give the reason.
             rig.ld(a, 1, "ATTR_VALUE_RAID_5",
                    {{VolatileKeys, "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_VOLUMES_ARE_VOLATILE"},
        {"RAID 5 with a key operation running",
         [](SplitRig& rig, Common::shared_ptr<Schema::Array>& a) {
             // A key operation in progress is reported with the same reason as an initializing
             // logical drive, and again before the RAID level is judged.
             rig.ld(a, 1, "ATTR_VALUE_RAID_5",
                    {{VolatileKeysStatus,
                      "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_BACKUP_IN_PROGRESS"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_INITIALIZING"},
        {"RAID 5 with its key operations done",
         [](SplitRig& rig, Common::shared_ptr<Schema::Array>& a) {
             // NO_OP means that no key operation is running, so the status being present is not
             // enough to refuse. The check passes and the RAID level gives the reason.
             rig.ld(a, 1, "ATTR_VALUE_RAID_5",
                    {{VolatileKeysStatus, "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_1_OR_RAID_10"},
        {"failed drive with volatile keys",
         [](SplitRig& rig, Common::shared_ptr<Schema::Array>& a) {
             // Three grounds at once: failed status, volatile keys and RAID 5. The status wins,
             // which settles the first place in the order.
             rig.ld(a, 1, "ATTR_VALUE_RAID_5",
                    {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"},
                     {VolatileKeys, "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK"},
        {"pairs unknown",
         [](SplitRig& rig, Common::shared_ptr<Schema::Array>&) {
             // The controller answers no mirror pairs at all.
             Sim::BmicController::Fault refused;
             // The command itself fails with an errno instead of a SCSI status. Pairs that cannot
             // be read count as pairs that do not match, so the array is not offered for a split.
             refused.failErrno = EIO;
             rig.bmic->injectFaultFor(0x5D, refused);
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_MIRROR_DRIVE_PAIRS_DO_NOT_MATCH"},
    };
    for (const Case& c : cases) {
        // A new rig for each case, since the spoils change the controller, its arrays and its
        // injected faults.
        SplitRig rig;
        auto array = rig.raid1();
        c.spoil(rig, array);
        Operations::WriteCreateSplitMirrorBackup write;
        EXPECT_EQ(ConfigTest::reasonOf(write.pFilterImpl()->applyImpl(array->getDevicePtr())), c.reason) << c.name;
    }
}

TEST(SplitMirrorManagement, RemirrorsAndRollsBackWithTheJoinRecord)
{
    struct Case {
        const char* action;
        // The source is the drive the join is sent to, and the other is the number put at offset
        // 232. Both actions are asked of the primary, but a rollback swaps the two: it is sent to
        // the backup's logical drive 1 and names drive 0 as the other.
        uint16_t source, other;
        uint8_t flags;
    } cases[] = {
        {"ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR", 0, 1, 0x02},
        {"ATTR_VALUE_SPLIT_MIRROR_ACTION_ROLLBACK", 1, 0, 0x0E},
    };
    for (const Case& c : cases) {
        SplitRig rig;
        rig.splitSet();
        const Core::OperationReturn result = rig.manage(rig.primary, {{Action, c.action}});
        ASSERT_TRUE(result) << c.action << " " << result.getValueFor("ATTR_NAME_STATUS");
        // One sense and one join, with no 0x51 afterwards: the join record itself carries the
        // cleared marks.
        EXPECT_EQ(rig.opcodes(), (std::vector<uint8_t>{0x50, 0x5E})) << c.action;
        const auto join = rig.sent(0x5E).at(0);
        EXPECT_EQ(join.driveIndex, c.source) << c.action;
        std::vector<uint8_t> expected = sensedBlock(0);
        // Joining adds up the two maps: 0x01 of the primary and 0x02 of the backup give 0x03, with
        // two drives and fault tolerance 2 again. The result is the same in either direction; just
        // the target, the flags and the other number differ.
        expected[98] = 0x03;
        expected[10] = 2;
        expected[11] = 0;
        expected[12] = 2;
        expected[14] = 1;
        expected[15] = 0;
        expected[56] = c.flags;
        // Clears what the split had set, bit 0x02 of bytes 73 and 87, and below them the partner's
        // signature at 58 and the backup time at 89. Left in place, they would still describe a
        // half of a split set.
        expected[73] &= static_cast<uint8_t>(~0x02);
        expected[87] &= static_cast<uint8_t>(~0x02);
        Sim::putLe32(expected.data(), 58, 0);
        Sim::putLe32(expected.data(), 89, 0);
        Sim::putLe16(expected.data(), 232, c.other);
        EXPECT_EQ(join.dataOut, rig.stamped(rig.primary, expected)) << c.action;
    }
}

TEST(SplitMirrorManagement, ActivatesTheBackup)
{
    SplitRig rig;
    rig.splitSet();
    const Core::OperationReturn result =
        rig.manage(rig.primary, {{Action, "ATTR_VALUE_SPLIT_MIRROR_ACTION_ACTIVATE_BACKUP"}});
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
    const auto set = rig.sent(0x51);
    ASSERT_EQ(set.size(), 1u);
    // The action is asked of the primary, but the record written is that of the backup's logical
    // drive 1.
    EXPECT_EQ(set[0].driveIndex, 1);
    std::vector<uint8_t> expected = sensedBlock(0);
    // The backup keeps its own drive and stays a RAID 0 of one drive. Activation removes the
    // marks, the partner's signature and the backup time, and so ends the link to the primary
    // without joining anything.
    expected[98] = 0x02;
    expected[10] = 1;
    expected[73] &= static_cast<uint8_t>(~0x02);
    expected[87] &= static_cast<uint8_t>(~0x02);
    Sim::putLe32(expected.data(), 58, 0);
    Sim::putLe32(expected.data(), 89, 0);
    EXPECT_EQ(set[0].dataOut, rig.stamped(rig.backup, expected));
    EXPECT_TRUE(rig.sent(0x5E).empty());
}

TEST(SplitMirrorManagement, RefusesActionsTheSetDoesNotAllow)
{
    struct Case {
        const char* name;
        const char* backupType;
        // Selects the array the action is asked of. An orphan has no primary to join with, so its
        // case must start from the backup itself.
        bool onBackup;
        Attributes arguments;
        const char* status;
    } cases[] = {
        {"no action", "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP", false, {}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING"},
        {"unknown action", "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP", false, {{Action, "SWAP"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {"orphan re-mirrored", "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN", true,
         {{Action, "ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR"}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
    };
    for (const Case& c : cases) {
        SplitRig rig;
        rig.splitSet(c.backupType);
        const Core::OperationReturn result = rig.manage(c.onBackup ? rig.backup : rig.primary, c.arguments);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), c.status) << c.name;
        EXPECT_EQ(result.getValueFor("ATTR_NAME_ARGUMENT_NAME"), Action) << c.name;
        // splitSet clears the requests made by its own senses, so an empty list here speaks for
        // the operation alone.
        EXPECT_TRUE(rig.bmic->requests().empty()) << c.name;
    }
}

TEST(SplitMirrorManagement, ChecksEachPairsSignatures)
{
    SplitRig rig;
    rig.splitSet();
    // The partner search and the visit see the backup's drive re-signed.
    Operations::WriteManageSplitMirrorBackup write;
    ConfigTest::setArguments(write, {{Action, "ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR"}});
    // The partner is found by crossed signatures: the primary's drive has 11 and names 22, the
    // backup's has 22 and names 11. This shows that the set matches before it is disturbed.
    ASSERT_TRUE(write.GetSyncableArray(rig.primary->getDevicePtr()));
    // The backup now holds two logical drives, 1 and 3, both with 22 and naming 11, against one in
    // the primary. The arrays no longer pair off drive for drive, and that is enough to reject the
    // whole backup as a partner.
    auto backupDrive = rig.ld(rig.backup, 3, "ATTR_VALUE_RAID_0",
                              {{"ATTR_NAME_SIGNATURE", "22"}, {"ATTR_NAME_SIGNATURE_OTHER", "11"}});
    EXPECT_FALSE(write.GetSyncableArray(rig.primary->getDevicePtr()));
    EXPECT_EQ(ConfigTest::reasonOf(write.pFilterImpl()->applyImpl(rig.primary->getDevicePtr())),
              "ATTR_VALUE_UNAVAILABLE_REASON_MATCHING_ARRAY_NOT_FOUND");
    // Performing the action must repeat the check made by the filter and pass its reason on to the
    // caller, before any command is sent.
    const Core::OperationReturn result = rig.manage(rig.primary, {{Action, "ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR"}});
    EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
    EXPECT_EQ(result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), "ATTR_VALUE_UNAVAILABLE_REASON_MATCHING_ARRAY_NOT_FOUND");
    EXPECT_TRUE(rig.bmic->requests().empty());
}

TEST(SplitMirrorManagement, CapabilityAndFilterFollowTheSet)
{
    SplitRig rig;
    rig.splitSet();
    Operations::WriteManageSplitMirrorBackup write;
    // The first child is the node for the action argument; its own children are the values
    // offered, which instancesOf collects.
    auto actions = *write.getCapabilityPtr(rig.primary->getDevicePtr())->beginChild();
    EXPECT_EQ(instancesOf(actions, false),
              (std::vector<std::string>{"ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR", "ATTR_VALUE_SPLIT_MIRROR_ACTION_ROLLBACK",
                                        "ATTR_VALUE_SPLIT_MIRROR_ACTION_ACTIVATE_BACKUP"}));
    EXPECT_EQ(instancesOf(actions, true), (std::vector<std::string>{"ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR"}));
    EXPECT_TRUE(write.pFilterImpl()->applyImpl(rig.primary->getDevicePtr()));
    // The backup of a present primary is no orphan.
    const Core::FilterReturn onBackup = write.pFilterImpl()->applyImpl(rig.backup->getDevicePtr());
    // With its primary present, the backup is managed through that primary. Offering the actions
    // on both arrays would give two ways to start the same join.
    EXPECT_EQ(ConfigTest::reasonOf(onBackup), "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE");
    EXPECT_EQ(onBackup.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"),
              "Array type is not Split Mirror Set Backup Orphan");

    // A second controller, since the first set must keep its ordinary backup type. The same
    // operation object serves both, so its answers have to follow the device it is given.
    SplitRig orphaned;
    orphaned.splitSet("ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN");
    actions = *write.getCapabilityPtr(orphaned.backup->getDevicePtr())->beginChild();
    // For an orphan the default moves from re-mirroring to activation, because re-mirroring is
    // refused without a primary. A default the operation itself rejects would fail a caller who
    // accepts it.
    EXPECT_EQ(instancesOf(actions, true), (std::vector<std::string>{"ATTR_VALUE_SPLIT_MIRROR_ACTION_ACTIVATE_BACKUP"}));
    EXPECT_TRUE(write.pFilterImpl()->applyImpl(orphaned.backup->getDevicePtr()));
}

} // namespace
