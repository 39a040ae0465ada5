/*
 * Checks how a controller's status answer for a logical drive becomes attributes of that drive and
 * its physical drives. Two paths are covered: the static publishers of ReadLogicalDriveInfo take
 * an answer built in the test, while ReadExpandRebuildInfo fetches its answer from the simulated
 * controller. StatusRig holds the schema objects that the attributes land on and progress() builds
 * the usual rebuild answer. A test lays down earlier attributes with says(), runs the operation
 * and then compares. The totals that StatusRig publishes are the base from which the expected
 * percentages come.
 */
#include "operations/info/logical/ReadExpandRebuildInfo.h"
#include "operations/info/logical/ReadLogicalDriveInfo.h"
#include "tests/operations/info/logical/LogicalDriveRig.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

#include <gtest/gtest.h>

#include <map>

using namespace InfoTest;
using Operations::ReadExpandRebuildInfo;
using Operations::ReadLogicalDriveInfo;

namespace {

// Marks an attribute that must not be there. The text has to equal what valueOf gives for a
// missing attribute, because the two are compared as strings.
constexpr const char* Absent = "<absent>";
using Expected = std::map<std::string, std::string>;

// Lets a test give the publishers an answer directly, with no command sent for it.
Common::copy_ptr<_LOGICAL_DRIVE_STATUS> statusReply(const Block& block)
{
    return Common::copy_ptr<_LOGICAL_DRIVE_STATUS>(block.bytes.data(), block.bytes.size());
}

// A logical drive as the configuration publishers leave it.
struct StatusRig : LogicalDriveRig {
    // The default of 128 is the small controller; RebuildMarksThePhysicalDrives passes 256 to test
    // a large one, whose answer carries a percentage table.
    explicit StatusRig(unsigned short physicalUnits = 128) : LogicalDriveRig(32, physicalUnits)
    {
        // The logical drive is number 4, which is why the tests that load a block into the
        // simulated controller end its address with 4.
        drive = logicalDrive(array(0, {0, 1, 2})->getDevicePtr(), 4);
        for (unsigned short n : {1, 2, 3}) {
            auto physical = SchemaTest::attach(tree.controller->getDevicePtr(), SchemaTest::drive(n));
            // Starting from OK lets a test tell a drive that was marked from one that was left
            // alone.
            physical->Receive(Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"));
            physicals.push_back(physical);
        }
        // Rebuilds are measured against the 1000 blocks per drive and expansions against the 4000
        // usable blocks, so 250 left to rebuild and 1000 left to expand both give 75 percent. No
        // caching association is set, since one would turn the status into unsupported.
        says({{"ATTR_NAME_BLOCKS_PER_DRIVE", "1000"},
              {"ATTR_NAME_USEABLE_BLOCKS", "4000"},
              {"ATTR_NAME_DRIVES_FOR_FAULT_TOLERANCE", "2"},
              {"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_NONE"}});
    }
    // Publishes over what the drive already has. Called after construction, it replaces a default
    // of the same name, as the row with 0 blocks per drive does.
    void says(const Expected& attributes)
    {
        for (const auto& attribute : attributes)
            drive->Receive(Core::Attribute(attribute.first, attribute.second));
    }
    Common::shared_ptr<Schema::LogicalDrive> drive;
    // In drive order from number 1, so index i holds drive i + 1.
    std::vector<Common::shared_ptr<Schema::PhysicalDrive>> physicals;
};

// A status answer with blocks left and one drive rebuilding.
StatusBlock progress(uint8_t unitStatus, uint32_t left, std::initializer_list<unsigned> replacements = {3},
                     uint8_t rebuilding = 3)
{
    StatusBlock status(unitStatus);
    // The 32-bit count of blocks left sits at 421 and the 8-bit number of the rebuilding drive at
    // 987. The 16-bit number at 1002 is set to 0xFFFF, which names no drive, so by default the
    // 8-bit number decides.
    status.set(421, 4, left).set(987, 1, rebuilding).set(1002, 2, 0xFFFF);
    // The replacement map has one bit per drive from byte 811 on: drive 3 sets bit 3 of byte 811,
    // and drive 9 would set bit 1 of byte 812.
    for (unsigned n : replacements)
        status.bytes.at(811 + n / 8) |= static_cast<uint8_t>(1u << (n % 8));
    return status;
}

// The fault-tolerance figure spreads the blocks left over the redundant drives: one replacement
// with 250 of 1000 blocks left and two such drives gives 100 - 100 * 250 / (1000 * 2) = 87.5. With
// three replacements for two drives the figure is left out, but the plain rebuild percentage
// stays.
TEST(LogicalDriveStatus, PrecedenceAndProgress)
{
    struct Case {
        const char* name;
        StatusBlock status;
        Expected given;
        Expected expected;
    };
    // The unit status of 0 alone would read as OK; the 0x80 at byte 538 has to win over it.
    StatusBlock erasing(0);
    erasing.set(538, 1, 0x80);
    // All ones in the 32-bit count sends the reader to the 64-bit count at 988, where 600 of 1000
    // blocks left gives 40 percent. Taken literally, the 32-bit value would exceed the drive and
    // give no percentage.
    StatusBlock bigLeft = progress(5, 0xFFFFFFFF);
    bigLeft.set(988, 8, 600);
    // The unit status picks the total. Code 18 uses the blocks per drive, so 500 left gives 50
    // percent; code 23 uses the usable blocks, so 3000 left gives 25. Codes 4 and 12 only wait and
    // report 0, although 900 of 1000 and 3000 of 4000 left would work out as 10 and 25.
    const Case cases[] = {
        {"rebuilding", progress(5, 250), {},
         {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_RECOVERING"},
          {"ATTR_NAME_BLOCKS_LEFT_TO_REBUILD", "250"},
          {"ATTR_NAME_REBUILD_PERCENT_COMPLETE", "75.000000"},
          {"ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE", "87.500000"}}},
        {"more replacements than fault-tolerance drives", progress(5, 250, {1, 2, 3}), {},
         {{"ATTR_NAME_REBUILD_PERCENT_COMPLETE", "75.000000"},
          {"ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE", Absent}}},
        {"64-bit blocks left", bigLeft, {{"ATTR_NAME_BLOCKS_PER_DRIVE", "1000"}},
         {{"ATTR_NAME_BLOCKS_LEFT_TO_REBUILD", "600"}, {"ATTR_NAME_REBUILD_PERCENT_COMPLETE", "40.000000"}}},
        // No total, or more left than the total: no percentage.
        {"no blocks per drive", progress(5, 250), {{"ATTR_NAME_BLOCKS_PER_DRIVE", "0"}},
         {{"ATTR_NAME_BLOCKS_LEFT_TO_REBUILD", "250"},
          {"ATTR_NAME_REBUILD_PERCENT_COMPLETE", Absent},
          {"ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE", Absent}}},
        {"more left than the drive holds", progress(10, 5000), {},
         {{"ATTR_NAME_BLOCKS_LEFT_TO_EXPAND", "5000"}, {"ATTR_NAME_EXPAND_PERCENT_COMPLETE", Absent}}},
        {"ready for recovery", progress(4, 900), {},
         {{"ATTR_NAME_BLOCKS_LEFT_TO_REBUILD", "900"}, {"ATTR_NAME_REBUILD_PERCENT_COMPLETE", "0.000000"}}},
        {"expanding", progress(10, 1000), {},
         {{"ATTR_NAME_BLOCKS_LEFT_TO_EXPAND", "1000"}, {"ATTR_NAME_EXPAND_PERCENT_COMPLETE", "75.000000"}}},
        {"rekeying", progress(23, 3000), {}, {{"ATTR_NAME_EXPAND_PERCENT_COMPLETE", "25.000000"}}},
        {"queued for expansion", progress(12, 3000), {}, {{"ATTR_NAME_EXPAND_PERCENT_COMPLETE", "0.000000"}}},
        {"rapid parity initialization", progress(18, 500), {},
         {{"ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED", "50.000000"},
          {"ATTR_NAME_BLOCKS_LEFT_TO_REBUILD", Absent}}},
        {"erasing", erasing, {}, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"}}},
        {"code 16", StatusBlock(16), {}, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_UNKNOWN"}}},
        // A caching role its controller cannot serve wins over the rest,
        // the progress of the rebuild kept.
        {"caching without support", progress(5, 250), {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN"}},
         {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_UNSUPPORTED_ON_THIS_CONTROLLER"},
          {"ATTR_NAME_REBUILD_PERCENT_COMPLETE", "75.000000"}}},
        {"OK clears the progress", StatusBlock(0), {{"ATTR_NAME_BLOCKS_LEFT_TO_REBUILD", "1"}, {"ATTR_NAME_EXPAND_FAILURE", "x"}},
         {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
          {"ATTR_NAME_BLOCKS_LEFT_TO_REBUILD", Absent},
          {"ATTR_NAME_EXPAND_FAILURE", Absent},
          {"ATTR_NAME_MEDIA_EXCHANGE_READY", Absent}}},
    };
    for (const Case& c : cases) {
        // A fresh rig for each row keeps one row's attributes out of the next. The given ones must
        // be there before publishing, because the publisher reads the totals from the drive and
        // clears old progress on it.
        StatusRig rig;
        rig.says(c.given);
        ReadLogicalDriveInfo::publishStatusInfo(*rig.drive, statusReply(c.status));
        expectDrive(*rig.drive, c.expected, c.name);
    }
}

// A drive in the replacement map becomes rebuilding if the answer names it as the current one, and
// waiting otherwise. If no drive is named, as in the third row, nothing is marked even though
// drives 1 and 3 are in the map.
TEST(LogicalDriveStatus, RebuildMarksThePhysicalDrives)
{
    struct Case {
        const char* name;
        unsigned short physicalUnits;
        // 0xFF here and 0xFFFF in the extended number name no drive; the 16-bit number is tested
        // with this one at 0xFF.
        uint8_t big;
        uint16_t extended;
        std::vector<std::string> statuses; // drives 1, 2, 3
    } const cases[] = {
        {"the 8-bit number", 128, 3, 0xFFFF,
         {"ATTR_VALUE_STATUS_REBUILD_WAIT", "ATTR_VALUE_STATUS_OK", "ATTR_VALUE_STATUS_REBUILDING"}},
        {"the 16-bit number", 128, 0xFF, 1,
         {"ATTR_VALUE_STATUS_REBUILDING", "ATTR_VALUE_STATUS_OK", "ATTR_VALUE_STATUS_REBUILD_WAIT"}},
        {"no number on a small controller", 128, 0xFF, 0xFFFF,
         {"ATTR_VALUE_STATUS_OK", "ATTR_VALUE_STATUS_OK", "ATTR_VALUE_STATUS_OK"}},
        // Percentages 0 and 100 mark nothing; 50 marks drive 2.
        {"the percentage table of a large controller", 256, 0xFF, 0xFFFF,
         {"ATTR_VALUE_STATUS_REBUILD_WAIT", "ATTR_VALUE_STATUS_REBUILDING", "ATTR_VALUE_STATUS_REBUILD_WAIT"}},
    };
    for (const Case& c : cases) {
        StatusRig rig(c.physicalUnits);
        StatusBlock status = progress(5, 250, {1, 3}, c.big);
        // Must follow progress(), which has just written 0xFFFF to the same place.
        status.set(1002, 2, c.extended);
        if (c.physicalUnits > 128) {
            // The table is reached through offsets stored in the answer: 1006 holds 1100, where
            // 0x0A sets the bits of drives 1 and 3, and 1016 holds 1200, where the percentage of
            // drive n lies at 1200 + n. Drive 2, at 50, is shown as rebuilding although no map
            // names it.
            status.set(1006, 2, 1100).set(1100, 1, 0x0A).set(1016, 2, 1200);
            status.set(1201, 1, 0).set(1202, 1, 50).set(1203, 1, 100);
        }
        ReadLogicalDriveInfo::publishStatusInfo(*rig.drive, statusReply(status));
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(c.statuses[i], rig.physicals[i]->getValueFor("ATTR_NAME_STATUS")) << c.name << " drive " << i + 1;
        // The logical drive's own progress must not depend on which source named the physical
        // drive, or on whether one did.
        EXPECT_EQ("75.000000", valueOf(*rig.drive, "ATTR_NAME_REBUILD_PERCENT_COMPLETE")) << c.name;
    }
}

// Bit 0 of the flags says whether the drive is encrypted, and 0x13 adds bits 1 and 4 for the two
// waits that read as true. In the additional byte the volatile state starts at bit 2: 0x0D gives
// 3, a restore in progress, and 0x18 gives 6, no operation.
TEST(LogicalDriveStatus, EncryptionOnlyWhileTheControllerReportsIt)
{
    struct Case {
        const char* name;
        bool enabled;
        uint8_t flags, additional;
        // The additional byte lies at offset 1051, so a fixed part of 1051 bytes ends just before
        // it and the volatile keys stay unpublished; 1052 is the smallest length that takes it in.
        uint32_t fixedLength;
        bool caching;
        Expected expected;
    } const cases[] = {
        {"encrypted, key wait and encoding", true, 0x13, 0x0D, 1052, false,
         {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON"},
          {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT_TRUE"},
          {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT_FALSE"},
          {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_WAITING", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ENCODE_WAITING_TRUE"},
          {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE",
           "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE"},
          {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP",
           "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP_FALSE"},
          {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS",
           "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_RESTORE_IN_PROGRESS"}}},
        {"fixed part of exactly 1051", true, 0x01, 0x01, 1051, false,
         {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT_FALSE"},
          {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE", Absent}}},
        {"volatile state 6", true, 0x01, 0x18, 1052, false,
         {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS",
           "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP"}}},
        {"not encrypted", true, 0x02, 0, 1052, false,
         {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_OFF"},
          {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT", Absent}}},
        {"an encrypted caching drive", true, 0x03, 0x01, 1052, true,
         {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON"},
          {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT", Absent},
          {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE", Absent}}},
        // Encryption no longer reported: nothing of an earlier run stays.
        {"encryption turned off", false, 0x03, 0x01, 1052, false,
         {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", Absent}, {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT", Absent}}},
    };
    for (const Case& c : cases) {
        StatusRig rig;
        if (c.enabled)
            rig.controllerSays("ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE");
        // Without stale values an absent key wait would show only that none was published, not
        // that an old one is cleared.
        rig.says({{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "stale"}, {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT", "stale"}});
        ConfigBlock config;
        // The caching role comes from the configuration block, not from the status answer, so it
        // has to be on the controller before publishing. Bit 0x04 makes a caching drive, whose
        // encryption state is published without key wait or volatile keys.
        config.set(87, 1, c.caching ? 0x04 : 0);
        rig.tree.rig.controller->setBlock(0x50, 0, 4, config.bytes);
        StatusBlock status(0);
        status.set(1026, 1, c.flags).set(1051, 1, c.additional).set(1044, 4, c.fixedLength);
        ReadLogicalDriveInfo::publishStatusInfo(*rig.drive, statusReply(status));
        expectDrive(*rig.drive, c.expected, c.name);
    }
}

TEST(LogicalDriveStatus, MultiDomainAndFlags)
{
    StatusRig rig;
    rig.controllerSays("ATTR_NAME_MULTI_PATH_SUPPORTED", "ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE");
    StatusBlock status(0);
    // The 0x02 at 1027 reads as a path failure, and the ones at 535 and 537 raise the media
    // exchange and expansion failure flags. The OK row of PrecedenceAndProgress covers the other
    // side, where both flags end up absent.
    status.set(1027, 1, 0x02).set(535, 1, 1).set(537, 1, 1);
    ReadLogicalDriveInfo::publishStatusInfo(*rig.drive, statusReply(status));
    expectDrive(*rig.drive,
                {{"ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"},
                 {"ATTR_NAME_MEDIA_EXCHANGE_READY", "ATTR_VALUE_MEDIA_EXCHANGE_READY_TRUE"},
                 {"ATTR_NAME_EXPAND_FAILURE", "ATTR_VALUE_EXPAND_FAILURE_TRUE"}},
                "flags");
}

// 0x45 sets bits 0, 2 and 6, so designated, spare rebuilt and predictive rebuild active read as
// true and the other two as false. The four combinations show that the experimental switch and the
// controller's predictive setting each release their own group only.
TEST(LogicalDriveSpares, ExperimentalAndPredictiveFlags)
{
    for (bool experimental : {false, true}) {
        for (bool predictive : {false, true}) {
            StatusRig rig;
            Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableExperimental = experimental;
            if (predictive)
                rig.controllerSays("ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED");
            StatusBlock status(0);
            status.set(498, 1, 0x45);
            ReadLogicalDriveInfo::publishSpareInfo(*rig.drive, statusReply(status));
            // The switch is static and outlives the rig; left on, it would carry over into the
            // tests that follow.
            Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableExperimental = false;
            const std::string trace = std::to_string(experimental) + std::to_string(predictive);
            expectDrive(*rig.drive,
                        {{"ATTR_NAME_VOLUME_SPARE_STATUS_DESIGNATED",
                          experimental ? "ATTR_VALUE_VOLUME_SPARE_STATUS_DESIGNATED_TRUE" : Absent},
                         {"ATTR_NAME_VOLUME_SPARE_STATUS_REBUILDING",
                          experimental ? "ATTR_VALUE_VOLUME_SPARE_STATUS_REBUILDING_FALSE" : Absent},
                         {"ATTR_NAME_VOLUME_SPARE_STATUS_SPARE_REBUILT",
                          experimental ? "ATTR_VALUE_VOLUME_SPARE_STATUS_SPARE_REBUILT_TRUE" : Absent},
                         {"ATTR_NAME_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_ACTIVE",
                          predictive ? "ATTR_VALUE_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_ACTIVE_TRUE" : Absent},
                         {"ATTR_NAME_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_COMPLETE",
                          predictive ? "ATTR_VALUE_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_COMPLETE_FALSE" : Absent}},
                        trace);
        }
    }
}

TEST(ReadExpandRebuildInfo, TheFilterWantsTheProgressOfTheRead)
{
    StatusRig rig;
    ReadExpandRebuildInfo read;
    rig.says({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
    Core::FilterReturn refused = read.pFilterImpl()->applyImpl(rig.drive->getDevicePtr());
    EXPECT_FALSE(refused);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", refused.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    // One progress attribute is enough to pass, even with the status still at OK.
    rig.says({{"ATTR_NAME_BLOCKS_LEFT_TO_EXPAND", "5"}});
    EXPECT_TRUE(read.pFilterImpl()->applyImpl(rig.drive->getDevicePtr()));
    // The total is needed as well: without usable blocks there is nothing to measure an expansion
    // against, so the drive is refused although its progress attribute is still there.
    rig.drive->Clear("ATTR_NAME_USEABLE_BLOCKS");
    EXPECT_FALSE(read.pFilterImpl()->applyImpl(rig.drive->getDevicePtr()));
}

// The read is stricter with the blocks left than publishStatusInfo. It drops the count when it
// exceeds the drive, 2000 against 1000, and when the drive is only ready for recovery, where the
// publisher keeps the 900.
TEST(ReadExpandRebuildInfo, ProgressOnTheDriveAndInTheReturn)
{
    struct Case {
        const char* name;
        StatusBlock status;
        Expected given;
        Expected expected; // on the drive and in the return
    };
    const Case cases[] = {
        {"rebuilding", progress(5, 250), {},
         {{"ATTR_NAME_REBUILD_PERCENT_COMPLETE", "75.000000"},
          {"ATTR_NAME_BLOCKS_LEFT_TO_REBUILD", "250"},
          {"ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE", "87.500000"}}},
        {"no fault-tolerance drives", progress(5, 0), {{"ATTR_NAME_DRIVES_FOR_FAULT_TOLERANCE", "0"}},
         {{"ATTR_NAME_REBUILD_PERCENT_COMPLETE", "100.000000"},
          {"ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE", Absent}}},
        {"nothing rebuilt yet", progress(5, 1000), {}, {{"ATTR_NAME_REBUILD_PERCENT_COMPLETE", "0.000000"}}},
        {"more left than the drive holds", progress(5, 2000), {},
         {{"ATTR_NAME_REBUILD_PERCENT_COMPLETE", Absent}, {"ATTR_NAME_BLOCKS_LEFT_TO_REBUILD", Absent}}},
        {"ready for recovery", progress(4, 900), {},
         {{"ATTR_NAME_REBUILD_PERCENT_COMPLETE", "0.000000"}, {"ATTR_NAME_BLOCKS_LEFT_TO_REBUILD", Absent}}},
        {"encryption migration", progress(22, 1000), {},
         {{"ATTR_NAME_EXPAND_PERCENT_COMPLETE", "75.000000"}, {"ATTR_NAME_BLOCKS_LEFT_TO_EXPAND", "1000"}}},
        {"queued for expansion", progress(12, 1000), {}, {{"ATTR_NAME_EXPAND_PERCENT_COMPLETE", "0.000000"}}},
        {"OK", StatusBlock(0), {{"ATTR_NAME_BLOCKS_LEFT_TO_REBUILD", "7"}},
         {{"ATTR_NAME_BLOCKS_LEFT_TO_REBUILD", Absent}, {"ATTR_NAME_REBUILD_PERCENT_COMPLETE", Absent}}},
    };
    for (const Case& c : cases) {
        StatusRig rig;
        rig.says(c.given);
        // Command 0x12 for logical drive 4 now answers with this block, and visit() fetches it
        // from there.
        rig.tree.rig.controller->setBlock(0x12, 0, 4, c.status.bytes);
        ReadExpandRebuildInfo read;
        const Core::OperationReturn result = read.visit(*rig.drive);
        EXPECT_TRUE(result) << c.name;
        expectDrive(*rig.drive, c.expected, c.name);
        // The return must carry the same progress as the drive. Asking hasAttribute first turns a
        // missing attribute into the marker, so absence is compared like a value.
        for (const auto& attribute : c.expected)
            EXPECT_EQ(attribute.second, result.hasAttribute(attribute.first) ? result.getValueFor(attribute.first)
                                                                             : std::string(Absent))
                << c.name << " in the return: " << attribute.first;
    }
}

TEST(ReadExpandRebuildInfo, StatusRulesAndAFailedSense)
{
    {
        // The caching rule applies here too.
        StatusRig rig;
        rig.says({{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"}});
        rig.tree.rig.controller->setBlock(0x12, 0, 4, progress(5, 250).bytes);
        ReadExpandRebuildInfo read;
        EXPECT_TRUE(read.visit(*rig.drive));
        EXPECT_EQ("ATTR_VALUE_STATUS_UNSUPPORTED_ON_THIS_CONTROLLER", valueOf(*rig.drive, "ATTR_NAME_STATUS"));
        EXPECT_EQ("75.000000", valueOf(*rig.drive, "ATTR_NAME_REBUILD_PERCENT_COMPLETE"));
    }
    {
        StatusRig rig;
        // Both values come from an earlier run. When the command is refused the status stays, as
        // nothing newer is known, but the blocks left must go, or they would pass for current
        // progress.
        rig.says({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_RECOVERING"}, {"ATTR_NAME_BLOCKS_LEFT_TO_REBUILD", "9"}});
        rig.tree.rig.controller->injectFaultFor(0x12, Sim::checkCondition(5, 0x24, 0));
        ReadExpandRebuildInfo read;
        EXPECT_FALSE(read.visit(*rig.drive));
        EXPECT_EQ("ATTR_VALUE_STATUS_RECOVERING", valueOf(*rig.drive, "ATTR_NAME_STATUS"));
        EXPECT_EQ(Absent, valueOf(*rig.drive, "ATTR_NAME_BLOCKS_LEFT_TO_REBUILD"));
    }
}

} // namespace
