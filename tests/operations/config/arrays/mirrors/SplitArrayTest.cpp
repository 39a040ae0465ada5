// Splitting a mirrored array on the simulated controller: the filter, the
// capability's mirror groups and hide choice, the join/split requests of a
// two-way and a three-way mirror with the backup numbers they take, the
// hidden backup's rewrite, and the refusals that send nothing.
#include "operations/config/arrays/mirrors/WriteSplitArray.h"
#include "tests/operations/config/arrays/mirrors/SplitRig.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace SplitTest;

// Three more drives, 3 to 5, beside the rig's 0 to 2.
void moreDrives(SplitRig& rig)
{
    for (unsigned short n : {3, 4, 5})
        rig.drive(n, {{"ATTR_NAME_UNIQUE_ID", "PD-" + std::to_string(n)},
                      {"ATTR_NAME_DEVICE_NUMBER", std::to_string(n)},
                      {"ATTR_NAME_STATUS", Ok}});
}

// A sensed record over `drives` with fault tolerance `mode`.
std::vector<uint8_t> record(uint8_t mode, uint8_t map, uint8_t drives)
{
    std::vector<uint8_t> block = sensedBlock(mode);
    block[98] = map;
    block[10] = drives;
    return block;
}

std::vector<std::vector<std::string>> classesOf(const Common::shared_ptr<Core::Capability>& root, bool defaults)
{
    std::vector<std::vector<std::string>> found;
    for (auto it = root->beginChild(); it != root->endChild(); ++it)
        found.push_back(instancesOf(*it, defaults));
    return found;
}

struct OfflineMask {
    explicit OfflineMask(bool on) { Mask::m_EnableOfflineSupport = on; }
    ~OfflineMask() { Mask::m_EnableOfflineSupport = false; }
};

TEST(SplitArray, CapabilityOffersOneChoicePerMirrorGroup)
{
    OfflineMask mask(false);
    // Two-way: drives 0 to 3, 0 paired with 2 and 1 with 3.
    SplitRig rig;
    moreDrives(rig);
    auto array = rig.mirrored(0, {0, 1, 2, 3}, {0}, "ATTR_VALUE_ARRAY_TYPE_DATA");
    rig.ld(array, 0, "ATTR_VALUE_RAID_10");
    rig.pairs(0, {2, 3, 0, 1});
    Operations::WriteSplitArray write;
    auto capability = write.getCapabilityPtr(array->getDevicePtr());
    using Names = std::vector<std::vector<std::string>>;
    EXPECT_EQ(classesOf(capability, false),
              (Names{{"PD-0", "PD-2"},
                     {"PD-1", "PD-3"},
                     {"ATTR_VALUE_HIDE_BACKUP_VOLUME_FALSE", "ATTR_VALUE_HIDE_BACKUP_VOLUME_TRUE"}}));
    // Hiding is the default while only online splits are allowed.
    EXPECT_EQ(classesOf(capability, true), (Names{{"PD-0"}, {"PD-1"}, {"ATTR_VALUE_HIDE_BACKUP_VOLUME_TRUE"}}));
    Mask::m_EnableOfflineSupport = true;
    EXPECT_EQ(classesOf(write.getCapabilityPtr(array->getDevicePtr()), true).back(),
              std::vector<std::string>{"ATTR_VALUE_HIDE_BACKUP_VOLUME_FALSE"});

    // Three-way: drives 0 to 5 in groups 0, 0, 0, 1, 1, 1.
    SplitRig three;
    moreDrives(three);
    auto triple = three.mirrored(0, {0, 1, 2, 3, 4, 5}, {0}, "ATTR_VALUE_ARRAY_TYPE_DATA");
    three.ld(triple, 0, "ATTR_VALUE_RAID_10ZDQ");
    three.pairs(0, {0, 0, 0, 1, 1, 1});
    capability = write.getCapabilityPtr(triple->getDevicePtr());
    auto all = classesOf(capability, false);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], (std::vector<std::string>{"PD-0", "PD-1", "PD-2"}));
    EXPECT_EQ(all[1], (std::vector<std::string>{"PD-3", "PD-4", "PD-5"}));
    EXPECT_EQ(classesOf(capability, true)[1], (std::vector<std::string>{"PD-3", "PD-4"}));

    // A second logical drive grouping the drives otherwise.
    three.ld(triple, 1, "ATTR_VALUE_RAID_10ZDQ");
    three.pairs(1, {0, 0, 1, 1, 1, 0});
    capability = write.getCapabilityPtr(triple->getDevicePtr());
    EXPECT_EQ(capability->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"),
              "ATTR_VALUE_UNAVAILABLE_REASON_MIRROR_DRIVE_PAIRS_DO_NOT_MATCH");
    EXPECT_EQ(capability->beginChild(), capability->endChild());

    EXPECT_EQ(Operations::WriteSplitArray::GetUniqueIDForPhysicalDrive(three.controller->getDevicePtr(), 4), "PD-4");
    EXPECT_EQ(Operations::WriteSplitArray::GetUniqueIDForPhysicalDrive(three.controller->getDevicePtr(), 9), "");
}

// How the mirror drive pair info of the array's logical drives becomes
// the choices offered, where it does not simply pair or group the drives.
TEST(SplitArray, GroupsOnlyDrivesEveryLogicalDriveMirrorsAlike)
{
    OfflineMask mask(false);
    using Names = std::vector<std::vector<std::string>>;
    struct Case {
        const char* name;
        bool threeWay; // RAID 10ZDQ over drives 0 to 5, else RAID 10 over 0 to 3
        std::vector<uint16_t> first;
        std::vector<uint16_t> second; // a second logical drive's entries; none when empty
        bool offered;
        Names groups;
    } cases[] = {
        {"pairs", false, {2, 3, 0, 1}, {}, true, {{"PD-0", "PD-2"}, {"PD-1", "PD-3"}}},
        // A drive whose partner does not name it back, names itself or is
        // no data drive of the array is in no pair: nothing is offered
        // rather than a split that would take it from the primary.
        {"partner does not name it back", false, {2, 3, 0, 0}, {}, false, {}},
        {"paired with itself", false, {0, 3, 2, 1}, {}, false, {}},
        {"partner outside the array", false, {2, 5, 0, 1}, {}, false, {}},
        // Every entry of every logical drive counts, the upper drive of a
        // pair and a drive left out of the groups as well.
        {"upper drive paired otherwise", false, {2, 3, 0, 1}, {2, 3, 1, 0}, false, {}},
        {"left-out drive's entry differs", true, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 300}, false, {}},
        // Groups go by the numbers the controller gives them.
        {"groups 4 and 7", true, {4, 4, 4, 7, 7, 7}, {}, true, {{"PD-0", "PD-1", "PD-2"}, {"PD-3", "PD-4", "PD-5"}}},
        {"a group of two", true, {0, 0, 0, 1, 1, 200}, {}, false, {}},
        {"a group of four offers its three lowest", true, {0, 0, 0, 0, 200, 200}, {}, true,
         {{"PD-0", "PD-1", "PD-2"}}},
        // No drive in a group: offered, with nothing to choose.
        {"every entry above 95", true, {96, 96, 96, 200, 200, 200}, {}, true, {}},
    };
    for (const Case& c : cases) {
        SplitRig rig;
        moreDrives(rig);
        auto array = c.threeWay ? rig.mirrored(0, {0, 1, 2, 3, 4, 5}, {0}, "ATTR_VALUE_ARRAY_TYPE_DATA")
                                : rig.mirrored(0, {0, 1, 2, 3}, {0}, "ATTR_VALUE_ARRAY_TYPE_DATA");
        const char* level = c.threeWay ? "ATTR_VALUE_RAID_10ZDQ" : "ATTR_VALUE_RAID_10";
        rig.ld(array, 0, level);
        auto entries = [&rig](unsigned short number, const std::vector<uint16_t>& values) {
            std::vector<uint8_t> block(1024, 0);
            for (std::size_t k = 0; k < values.size(); ++k)
                Sim::putLe16(block.data(), 2 * k, values[k]);
            rig.bmic->setBlock(0x5D, 0, number, block);
        };
        entries(0, c.first);
        if (!c.second.empty()) {
            rig.ld(array, 1, level);
            entries(1, c.second);
        }
        Operations::WriteSplitArray write;
        const auto capability = write.getCapabilityPtr(array->getDevicePtr());
        EXPECT_EQ(!capability->hasAttribute("ATTR_NAME_UNAVAILABLE_REASON"), c.offered) << c.name;
        Names groups;
        for (auto it = capability->beginChild(); it != capability->endChild(); ++it)
            if ((*it)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME") == "ATTR_NAME_UNIQUE_ID")
                groups.push_back(instancesOf(*it, false));
        EXPECT_EQ(groups, c.groups) << c.name;
    }
}

// A RAID 10 over drives 0 to 3, paired (0, 2) and (1, 3), whose drive 3
// the tree does not hold: that pair cannot be judged, so nothing is
// offered, and a split naming drive 0 is refused with nothing written
// rather than leaving the primary a RAID 0 of drive 0 alone.
TEST(SplitArray, APairWithADriveTheTreeDoesNotHoldOffersNothing)
{
    OfflineMask mask(true);
    SplitRig rig;
    auto array = rig.mirrored(0, {0, 1, 2, 3}, {0}, "ATTR_VALUE_ARRAY_TYPE_DATA");
    rig.ld(array, 0, "ATTR_VALUE_RAID_10");
    rig.bmic->setBlock(0x50, 0, 0, record(2, 0x0F, 4));
    rig.pairs(0, {2, 3, 0, 1});
    const auto capability = Operations::WriteSplitArray().getCapabilityPtr(array->getDevicePtr());
    EXPECT_EQ(capability->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"),
              "ATTR_VALUE_UNAVAILABLE_REASON_MIRROR_DRIVE_PAIRS_DO_NOT_MATCH");
    EXPECT_EQ(capability->beginChild(), capability->endChild());
    rig.bmic->clearRequests();
    const Core::OperationReturn result = rig.splitArray(array, {{"ATTR_NAME_UNIQUE_ID", "PD-0"}});
    EXPECT_FALSE(result);
    EXPECT_TRUE(rig.sent(0x5E).empty());
    EXPECT_TRUE(rig.sent(0x51).empty());
    // With drive 3 in the tree the same split is sent.
    rig.drive(3, {{"ATTR_NAME_UNIQUE_ID", "PD-3"}, {"ATTR_NAME_DEVICE_NUMBER", "3"}, {"ATTR_NAME_STATUS", Ok}});
    EXPECT_TRUE(rig.splitArray(array, {{"ATTR_NAME_UNIQUE_ID", "PD-0"}, {"ATTR_NAME_UNIQUE_ID", "PD-1"}}));
    EXPECT_EQ(rig.sent(0x5E).size(), 1u);
}

// The same for a three-way group: a group naming a drive the tree does not
// hold offers nothing, where an empty id would stand among the choices.
TEST(SplitArray, AThreeWayGroupWithADriveTheTreeDoesNotHoldOffersNothing)
{
    OfflineMask mask(true);
    SplitRig rig;
    for (unsigned short n : {3, 4})
        rig.drive(n, {{"ATTR_NAME_UNIQUE_ID", "PD-" + std::to_string(n)},
                      {"ATTR_NAME_DEVICE_NUMBER", std::to_string(n)},
                      {"ATTR_NAME_STATUS", Ok}});
    auto triple = rig.mirrored(0, {0, 1, 2, 3, 4, 5}, {0}, "ATTR_VALUE_ARRAY_TYPE_DATA");
    rig.ld(triple, 0, "ATTR_VALUE_RAID_10ZDQ");
    rig.pairs(0, {0, 0, 0, 1, 1, 1});
    Operations::WriteSplitArray write;
    auto capability = write.getCapabilityPtr(triple->getDevicePtr());
    EXPECT_EQ(capability->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"),
              "ATTR_VALUE_UNAVAILABLE_REASON_MIRROR_DRIVE_PAIRS_DO_NOT_MATCH");
    EXPECT_EQ(capability->beginChild(), capability->endChild());
    rig.bmic->clearRequests();
    EXPECT_FALSE(rig.splitArray(triple, {{"ATTR_NAME_UNIQUE_ID", "PD-0"}, {"ATTR_NAME_UNIQUE_ID", "PD-3"}}));
    EXPECT_TRUE(rig.sent(0x5E).empty());
    EXPECT_TRUE(rig.sent(0x51).empty());
    // With drive 5 in the tree both groups are offered whole.
    rig.drive(5, {{"ATTR_NAME_UNIQUE_ID", "PD-5"}, {"ATTR_NAME_DEVICE_NUMBER", "5"}, {"ATTR_NAME_STATUS", Ok}});
    capability = write.getCapabilityPtr(triple->getDevicePtr());
    const auto all = classesOf(capability, false);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1], (std::vector<std::string>{"PD-3", "PD-4", "PD-5"}));
}

TEST(SplitArray, FilterRefusesInOrder)
{
    struct Case {
        const char* name;
        bool offline;
        void (*spoil)(SplitRig&, Common::shared_ptr<Schema::Array>&);
        const char* reason;
    } cases[] = {
        {"fits", true, [](SplitRig&, Common::shared_ptr<Schema::Array>&) {}, ""},
        {"offline mask off", false, [](SplitRig&, Common::shared_ptr<Schema::Array>&) {},
         "ATTR_VALUE_UNAVAILABLE_REASON_ONLINE_SPLIT_MIRROR_NOT_SUPPORTED"},
        {"spare too small passes", true,
         [](SplitRig&, Common::shared_ptr<Schema::Array>& a) {
             a->Receive(Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL"));
         },
         ""},
        {"initializing", true,
         [](SplitRig&, Common::shared_ptr<Schema::Array>& a) {
             a->Receive(Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE"));
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE"},
        {"no logical-drive count", true,
         [](SplitRig& rig, Common::shared_ptr<Schema::Array>&) {
             rig.controller->Clear("ATTR_NAME_LOGICAL_DRIVE_COUNT");
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED"},
        {"RAID 5", true,
         [](SplitRig& rig, Common::shared_ptr<Schema::Array>& a) { rig.ld(a, 1, "ATTR_VALUE_RAID_5"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_1_OR_RAID_10"},
        {"mixed mirrors", true,
         [](SplitRig& rig, Common::shared_ptr<Schema::Array>& a) { rig.ld(a, 1, "ATTR_VALUE_RAID_1ZDQ"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_MIXED_RAID_LEVELS"},
        {"volatile keys", true,
         [](SplitRig&, Common::shared_ptr<Schema::Array>& a) {
             (*a->beginChild())
                 ->Receive(Core::Attribute("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE",
                                           "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE"));
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_VOLUMES_ARE_VOLATILE"},
        {"pairs unknown", true,
         [](SplitRig& rig, Common::shared_ptr<Schema::Array>&) {
             // The controller answers no mirror pairs at all.
             Sim::BmicController::Fault refused;
             refused.failErrno = EIO;
             rig.bmic->injectFaultFor(0x5D, refused);
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_MIRROR_DRIVE_PAIRS_DO_NOT_MATCH"},
    };
    for (const Case& c : cases) {
        OfflineMask mask(c.offline);
        SplitRig rig;
        auto array = rig.raid1();
        c.spoil(rig, array);
        Operations::WriteSplitArray write;
        EXPECT_EQ(ConfigTest::reasonOf(write.pFilterImpl()->applyImpl(array->getDevicePtr())), c.reason) << c.name;
    }
}

// Array 0, logical drives 0 and 1 over drives 0 and 1, beside array 1's
// logical drive 2: the backups take numbers 3 and 4.
TEST(SplitArray, SplitsEachLogicalDriveOntoTheLowestFreeNumbers)
{
    OfflineMask mask(true);
    for (bool hide : {false, true}) {
        SplitRig rig;
        auto array = rig.mirrored(0, {0, 1}, {0, 1}, "ATTR_VALUE_ARRAY_TYPE_DATA");
        rig.ld(array, 0, "ATTR_VALUE_RAID_1");
        rig.ld(array, 1, "ATTR_VALUE_RAID_1");
        auto other = rig.mirrored(1, {2}, {2}, "ATTR_VALUE_ARRAY_TYPE_DATA");
        rig.ld(other, 2, "ATTR_VALUE_RAID_0");
        for (unsigned short n : {0, 1}) {
            rig.bmic->setBlock(0x50, 0, n, sensedBlock(2));
            rig.pairs(n, {1, 0});
        }
        Core::OperationReturn result =
            rig.splitArray(array, {{"ATTR_NAME_UNIQUE_ID", "PD-1"},
                                   {"ATTR_NAME_UNIQUE_ID", "PD-1"},
                                   {"ATTR_NAME_HIDE_BACKUP_VOLUME",
                                    hide ? "ATTR_VALUE_HIDE_BACKUP_VOLUME_TRUE" : "ATTR_VALUE_HIDE_BACKUP_VOLUME_FALSE"}});
        ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
        const auto joins = rig.sent(0x5E);
        ASSERT_EQ(joins.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            const auto& request = joins[i].dataOut;
            EXPECT_EQ(joins[i].driveIndex, i);
            std::vector<uint8_t> expected = sensedBlock(2);
            expected[10] = 1; // the same drive named twice counts once
            expected[12] = 0; // RAID 1 leaves RAID 0
            expected[56] = 1;
            if (hide)
                expected[73] |= 0x02;
            expected[98] = 0x02;
            Sim::putLe16(expected.data(), 232, static_cast<uint16_t>(3 + i));
            const uint32_t signature = le32(request, 58);
            EXPECT_EQ(signature >> 26, 3u + i);
            Sim::putLe32(expected.data(), 58, signature);
            EXPECT_EQ(request, expected) << "logical drive " << i << (hide ? " hidden" : "");
        }
        if (!hide) {
            EXPECT_TRUE(rig.sent(0x51).empty());
            continue;
        }
        // Each hidden backup is read again, stamped and written back.
        const auto writes = rig.sent(0x51);
        ASSERT_EQ(writes.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(writes[i].driveIndex, 3 + i);
            std::vector<uint8_t> made = sensedBlock(0);
            made[10] = 1;
            made[98] = 0x01;
            Sim::putLe32(made.data(), 0, le32(joins[i].dataOut, 58));
            Sim::putLe32(made.data(), 58, le32(sensedBlock(2), 0));
            made[73] |= 0x02;
            made[56] = 0;
            Sim::putLe16(made.data(), 232, static_cast<uint16_t>(i));
            EXPECT_EQ(writes[i].dataOut, rig.stamped(array, made)) << "backup " << i;
        }
    }
}

TEST(SplitArray, ThreeWayMirrorKeepsTwoDrivesOfEachGroup)
{
    OfflineMask mask(true);
    SplitRig rig;
    auto array = rig.mirrored(0, {0, 1, 2}, {0}, "ATTR_VALUE_ARRAY_TYPE_DATA");
    rig.ld(array, 0, "ATTR_VALUE_RAID_1ZDQ");
    rig.bmic->setBlock(0x50, 0, 0, record(6, 0x07, 3));
    rig.pairs(0, {0, 0, 0});
    const Core::OperationReturn result =
        rig.splitArray(array, {{"ATTR_NAME_UNIQUE_ID", "PD-0"}, {"ATTR_NAME_UNIQUE_ID", "PD-2"}});
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
    const auto join = rig.sent(0x5E).at(0).dataOut;
    EXPECT_EQ(join[12], 2); // a two-way mirror stays
    EXPECT_EQ(join[10], 2);
    EXPECT_EQ(join[98], 0x05);
    EXPECT_EQ(join[73] & 0x02, 0);
    // The backup holds drive 1 without fault tolerance.
    const auto backup = rig.bmic->blockOf(0x50, 0, 1);
    EXPECT_EQ(backup.at(98), 0x02);
    EXPECT_EQ(backup.at(12), 0);
}

TEST(SplitArray, RefusesBeforeSendingAnything)
{
    OfflineMask mask(true);
    struct Case {
        const char* name;
        Attributes arguments;
        bool fullController;
        const char* status;
        bool readsPairs; // the mirror pairs are read to check the choice
    } cases[] = {
        {"no drive", {{"ATTR_NAME_HIDE_BACKUP_VOLUME", "ATTR_VALUE_HIDE_BACKUP_VOLUME_TRUE"}}, false,
         "ATTR_VALUE_STATUS_ARGUMENT_MISSING", false},
        {"unknown drive", {{"ATTR_NAME_UNIQUE_ID", "PD-0"}, {"ATTR_NAME_UNIQUE_ID", "nowhere"}}, false,
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", false},
        {"not a data drive", {{"ATTR_NAME_UNIQUE_ID", "PD-2"}}, false, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", true},
        {"a data drive and another", {{"ATTR_NAME_UNIQUE_ID", "PD-0"}, {"ATTR_NAME_UNIQUE_ID", "PD-2"}}, false,
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", true},
        {"both drives of the pair", {{"ATTR_NAME_UNIQUE_ID", "PD-0"}, {"ATTR_NAME_UNIQUE_ID", "PD-1"}}, false,
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", true},
        {"no free number", {{"ATTR_NAME_UNIQUE_ID", "PD-0"}}, true, "ATTR_VALUE_STATUS_FAILURE", false},
    };
    for (const Case& c : cases) {
        SplitRig rig;
        auto array = rig.raid1();
        if (c.fullController) {
            auto other = rig.mirrored(1, {2}, {}, "ATTR_VALUE_ARRAY_TYPE_DATA");
            for (unsigned short n = 1; n < 32; ++n)
                rig.ld(other, n, "ATTR_VALUE_RAID_0");
        }
        const Core::OperationReturn result = rig.splitArray(array, c.arguments);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), c.status) << c.name;
        if (std::string(c.status) != "ATTR_VALUE_STATUS_FAILURE") {
            EXPECT_EQ(result.getValueFor("ATTR_NAME_ARGUMENT_NAME"), "ATTR_NAME_UNIQUE_ID") << c.name;
        }
        EXPECT_EQ(rig.opcodes(), c.readsPairs ? std::vector<uint8_t>{0x5D} : std::vector<uint8_t>{}) << c.name;
    }
}

// Performed where it is not offered (the offline mask off, a RAID 5
// logical drive in the array), the split fails with the filter's reason
// and sends nothing.
TEST(SplitArray, AnArrayItIsNotOfferedOnIsSentNothing)
{
    for (bool offline : {false, true}) {
        OfflineMask mask(offline);
        SplitRig rig;
        auto array = rig.raid1();
        if (offline)
            rig.ld(array, 1, "ATTR_VALUE_RAID_5");
        const Core::OperationReturn result = rig.splitArray(array, {{"ATTR_NAME_UNIQUE_ID", "PD-0"}});
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE") << offline;
        EXPECT_EQ(result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"),
                  offline ? "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_1_OR_RAID_10"
                          : "ATTR_VALUE_UNAVAILABLE_REASON_ONLINE_SPLIT_MIRROR_NOT_SUPPORTED")
            << offline;
        EXPECT_TRUE(rig.opcodes().empty()) << offline;
    }
}

} // namespace
