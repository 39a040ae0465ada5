// The logical-drive migration on the simulated controller: the levels,
// parity groups and stripe sizes its capability offers for the array's
// drives, space and transformation memory; its filter's refusals; and the
// configuration change it sends, byte for byte, with its argument checks
// and failures.
#include "operations/config/logical/WriteMigrateLogicalDrive.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/operations/config/TransformationRig.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;
using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;

// A migration sends Sense first and then Change, and the tests tell the two steps apart by these
// opcodes.
constexpr uint8_t Sense = 0x50, Change = 0x54;

// A RAID 5 logical drive 0 of 3,000,000 user blocks over four drives,
// stripe 64 KiB (128 blocks), on a controller with a RAID menu.
struct MigrationRig : ConfigTest::TransformationRig {
    // Both parameters count blocks. With the defaults neither limits the offer; a test lowers one
    // to see which levels or stripe sizes drop out.
    explicit MigrationRig(unsigned long long freeBlocks = 6000000, const char* cache = "1000000")
        : TransformationRig(freeBlocks, "10000000", cache)
    {
        offerControllerMenu();
        // The sizes belong together: four drives of 1,000,000 blocks make the 4,000,000 total, and
        // RAID 5 leaves three of them, 3,000,000, to the user.
        placeDrive({{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"},
                    {"ATTR_NAME_STRIPE_SIZE", "128"},
                    {"ATTR_NAME_USEABLE_BLOCKS", "3000000"},
                    {"ATTR_NAME_TOTAL_BLOCKS", "4000000"},
                    {"ATTR_NAME_BLOCKS_PER_DRIVE", "1000000"},
                    {"ATTR_NAME_ARRAY_ACCELERATOR", "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED"}});
    }
    // The flag is static and outlives the rig. Clearing it in the destructor keeps it from
    // reaching later tests, even when a failed ASSERT leaves a test early.
    ~MigrationRig() { Mask::m_EnableExperimental = false; }

    // Asked anew on each call, so a test can change the drive, array or controller first and then
    // see the effect.
    Common::shared_ptr<Core::Capability> capability()
    {
        return Operations::WriteMigrateLogicalDrive().getCapabilityPtr(drive->getDevicePtr());
    }
    // Empty when the filter passes.
    std::string reason()
    {
        return ConfigTest::reasonOf(Operations::WriteMigrateLogicalDrive().pFilter()->applyImpl(drive->getDevicePtr()));
    }
    // Calls visit on the drive directly, so the arguments have to be set on the operation
    // beforehand.
    Core::OperationReturn migrate(const Attributes& arguments)
    {
        Operations::WriteMigrateLogicalDrive write;
        ConfigTest::setArguments(write, arguments);
        return write.visit(*drive);
    }
};

// The class lines below the RAID instance `level` (or one of its parity
// group instances), as text.
std::vector<std::string> under(const Core::Capability& root, const std::string& level,
                               const std::string& groups = std::string())
{
    // Classes and instances alternate in the tree: the root's children are classes, and their
    // children are the instances that carry a value such as a RAID level.
    for (auto raid = root.beginChild(); raid != root.endChild(); ++raid)
        for (auto i = (*raid)->beginChild(); i != (*raid)->endChild(); ++i) {
            if ((*i)->getValueFor("ATTR_NAME_RAID") != level)
                continue;
            // Without a group count, the answer is what lies directly below the RAID instance.
            if (groups.empty())
                return ConfigTest::capabilityLines(**i);
            // Otherwise the search goes one class and one instance deeper, to the parity group
            // count asked for, and lists what lies below that.
            for (auto g = (*i)->beginChild(); g != (*i)->endChild(); ++g)
                for (auto c = (*g)->beginChild(); c != (*g)->endChild(); ++c)
                    if ((*c)->getValueFor("ATTR_NAME_PARITY_GROUP_COUNT") == groups)
                        return ConfigTest::capabilityLines(**c);
        }
    // A level that is not offered shows up as this text in a comparison, distinct from an instance
    // that has no classes below it.
    return {"(missing)"};
}

TEST(MigrateLogicalDrive, CapabilityOffersWhatTheDrivesSpaceAndMemoryAllow)
{
    {
        MigrationRig rig;
        const auto root = rig.capability();
        EXPECT_EQ(ConfigTest::capabilityLines(*root),
                  std::vector<std::string>{"ATTR_NAME_RAID: ATTR_VALUE_RAID_0 ATTR_VALUE_RAID_10 ATTR_VALUE_RAID_5(d)(c)"});
        // The drive's attribute counts blocks and the offer counts KiB: the present 128 blocks of
        // 512 bytes appear as 64, marked (c).
        EXPECT_EQ(under(*root, "ATTR_VALUE_RAID_5"),
                  std::vector<std::string>{"ATTR_NAME_STRIPE_SIZE: 16 32(d) 64(c) 128"});
    }
    {
        // No free space: RAID 10 would need 6,000,000 blocks of the 4,000,000.
        MigrationRig rig(0);
        // RAID 0 remains because its 3,000,000 blocks fit in the 4,000,000 the drive already
        // occupies.
        EXPECT_EQ(ConfigTest::capabilityLines(*rig.capability()),
                  std::vector<std::string>{"ATTR_NAME_RAID: ATTR_VALUE_RAID_0 ATTR_VALUE_RAID_5(d)(c)"});
    }
    {
        // 512 blocks of transformation memory: 128 KiB on three data drives
        // (768 blocks) does not fit beside the present 384.
        MigrationRig rig(6000000, "512");
        // 64 KiB is 128 blocks, and on three data drives 384, which is within the 512.
        EXPECT_EQ(under(*rig.capability(), "ATTR_VALUE_RAID_5"),
                  std::vector<std::string>{"ATTR_NAME_STRIPE_SIZE: 16 32(d) 64(c)"});
    }
    {
        // Nothing to take: no class at all, and the filter says so.
        MigrationRig rig(0);
        // The drive's own blocks count as space for its new layout. With no free blocks either,
        // removing them leaves nothing for any level.
        rig.drive->Clear("ATTR_NAME_TOTAL_BLOCKS");
        const auto root = rig.capability();
        // Equal iterators mean the RAID class itself is absent, not present with no values.
        EXPECT_EQ(root->beginChild(), root->endChild());
        EXPECT_EQ(rig.reason(), "ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_TRANSFORMATION_NOT_AVAILABLE");
    }
}

// The filter stops its search at the first stripe size that fits; it must
// pass exactly where the capability offers a target.
TEST(MigrateLogicalDrive, TheFilterPassesWhereverTheCapabilityOffersATarget)
{
    struct Case {
        const char* what;
        unsigned long long freeBlocks;
        const char* cache;
        bool offered;
    };
    // No free space still leaves levels that fit in the drive's own blocks. A memory of 100
    // blocks, below the 384 of the present layout, leaves no target however much space is free.
    const Case cases[] = {
        {"every level", 6000000, "1000000", true},
        {"no free space", 0, "1000000", true},
        {"small memory", 6000000, "512", true},
        {"memory for no stripe", 6000000, "100", false},
        {"neither space nor memory", 0, "100", false},
    };
    for (const Case& c : cases) {
        MigrationRig rig(c.freeBlocks, c.cache);
        const auto root = rig.capability();
        const bool offered = root->beginChild() != root->endChild();
        // Holds the capability to the expected answer, while the next check holds the filter to
        // the capability. A mistake shared by both would still be caught here.
        EXPECT_EQ(c.offered, offered) << c.what;
        EXPECT_EQ(rig.reason(), offered ? "" : "ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_TRANSFORMATION_NOT_AVAILABLE")
            << c.what;
    }
}

TEST(MigrateLogicalDrive, ParityGroupsRoamingSparesAndExperimentalClasses)
{
    {
        // Eight drives: RAID 50 in 2 groups only (4 groups leave 2 drives
        // a group); RAID 60 needs at least 8 drives in groups of 4.
        MigrationRig rig;
        // The rig offered its menu at construction, before these two features were announced, so
        // the menu is offered again below.
        rig.says({{"ATTR_NAME_IS_QVG_SUPPORTED", "ATTR_VALUE_IS_QVG_SUPPORTED_TRUE"},
                  {"ATTR_NAME_MPG_SUPPORTED", "ATTR_VALUE_MPG_SUPPORTED_TRUE"}});
        rig.offerControllerMenu();
        // Replaces the rig's four-drive array. The drive has to be replaced with it, because
        // capability() and reason() work on whatever rig.drive points to.
        rig.data = rig.dataArray({0, 1, 2, 3, 4, 5, 6, 7}, {}, {}, 60000000);
        // Sized like the first drive, for eight drives: 8,000,000 blocks in total, seven eighths
        // of them usable.
        rig.drive = rig.logicalDrive(rig.data, 0, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"},
                                                   {"ATTR_NAME_STRIPE_SIZE", "128"},
                                                   {"ATTR_NAME_USEABLE_BLOCKS", "7000000"},
                                                   {"ATTR_NAME_TOTAL_BLOCKS", "8000000"}});
        const auto root = rig.capability();
        // Two groups give 8 / 2 = 4 drives each; four would give 8 / 4 = 2, under the three a RAID
        // 5 group needs.
        EXPECT_EQ(under(*root, "ATTR_VALUE_RAID_50"),
                  std::vector<std::string>{"ATTR_NAME_PARITY_GROUP_COUNT: 2(d)"});
        EXPECT_EQ(under(*root, "ATTR_VALUE_RAID_60"),
                  std::vector<std::string>{"ATTR_NAME_PARITY_GROUP_COUNT: 2(d)"});
        EXPECT_EQ(under(*root, "ATTR_VALUE_RAID_50", "2").size(), 1u);
    }
    {
        // Roaming spares without predictive rebuild: no RAID 0.
        MigrationRig rig;
        rig.says({{"ATTR_NAME_ROAMING_SPARES_SUPPORTED", "ATTR_VALUE_ROAMING_SPARES_SUPPORTED_TRUE"}});
        // The spare type belongs to the array object and is not an attribute, so it is set
        // separately from the controller's support above.
        rig.data->SpareTypeIs(Schema::Array::ROAMING_SPARES);
        EXPECT_EQ(ConfigTest::capabilityLines(*rig.capability()),
                  std::vector<std::string>{"ATTR_NAME_RAID: ATTR_VALUE_RAID_10 ATTR_VALUE_RAID_5(d)(c)"});
    }
    {
        MigrationRig rig;
        // Adds the parity distribution and parity shift classes; without the flag, the same RAID 5
        // level lists only its stripe sizes, as in the first test.
        Mask::m_EnableExperimental = true;
        // Gives the drive a present shift that differs from the default, so (c) and (d) land on
        // different values in the expected line.
        rig.set(*rig.drive, {{"ATTR_NAME_PARITY_SHIFT", "ATTR_VALUE_PARITY_SHIFT_NEVER"}});
        const auto root = rig.capability();
        EXPECT_EQ(under(*root, "ATTR_VALUE_RAID_5"),
                  (std::vector<std::string>{
                      "ATTR_NAME_STRIPE_SIZE: 16 32(d) 64(c) 128",
                      "ATTR_NAME_PARITY_DISTRIBUTION: ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_ASYMMETRIC(d) "
                      "ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_ASYMMETRIC ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_SYMMETRIC "
                      "ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_SYMMETRIC",
                      "ATTR_NAME_PARITY_SHIFT: ATTR_VALUE_PARITY_SHIFT_EVERY_STRIPE "
                      "ATTR_VALUE_PARITY_SHIFT_EVERY_16_STRIPES(d) ATTR_VALUE_PARITY_SHIFT_NEVER(c)"}));
        EXPECT_EQ(under(*root, "ATTR_VALUE_RAID_10").size(), 1u);
    }
}

TEST(MigrateLogicalDrive, FilterRefusals)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing and touch only
        // the rig they are handed.
        void (*change)(MigrationRig&);
        const char* reason;
    };
    // The first case changes nothing and passes, so each refusal comes from its own change. An
    // array without a status passes too, while one that is present and failed is refused. A
    // transformation memory of 0 has its own reason, unlike the too small one in the test before.
    const Case cases[] = {
        {"available", [](MigrationRig&) {}, ""},
        {"another drive's stripe too large",
         [](MigrationRig& rig) {
             // The flag sits on a second drive of the array, not on the one to migrate: one such
             // neighbour is enough to refuse.
             rig.logicalDrive(rig.data, 1, {{"ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM",
                                             "ATTR_VALUE_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM_TRUE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM"},
        {"unaligned",
         [](MigrationRig& rig) {
             rig.set(*rig.data, {{"ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES",
                                  "ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES"},
        {"erasing",
         [](MigrationRig& rig) { rig.set(*rig.drive, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_ERASING"},
        {"initializing array",
         [](MigrationRig& rig) {
             rig.set(*rig.data, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE"},
        {"array not OK", [](MigrationRig& rig) { rig.set(*rig.data, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK"},
        {"array status absent", [](MigrationRig& rig) { rig.data->Clear("ATTR_NAME_STATUS"); }, ""},
        {"no transformation memory",
         [](MigrationRig& rig) { rig.says({{"ATTR_NAME_TRANSFORMATION_CACHE_SIZE", "0"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO"},
    };
    for (const Case& c : cases) {
        MigrationRig rig;
        c.change(rig);
        EXPECT_EQ(rig.reason(), c.reason) << c.what;
    }
    MigrationRig rig;
    rig.logicalDrive(rig.data, 1, {{"ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM",
                                    "ATTR_VALUE_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM_TRUE"}});
    // reason() returns only the reason code, so the filter is applied directly here to read the
    // comment text.
    EXPECT_EQ(Operations::WriteMigrateLogicalDrive()
                  .pFilter()
                  ->applyImpl(rig.drive->getDevicePtr())
                  .getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"),
              "The array has a logical volume with a stripe size too large to transform");
}

TEST(MigrateLogicalDrive, SendsTheNewLayoutAsAConfigurationChange)
{
    MigrationRig rig;
    // The parity shift is passed although RAID 0 has no parity, to show that it is ignored and not
    // refused.
    const Core::OperationReturn result =
        rig.migrate({{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"}, {"ATTR_NAME_STRIPE_SIZE", "128"},
                     {"ATTR_NAME_PARITY_SHIFT", "ATTR_VALUE_PARITY_SHIFT_NEVER"}});
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
    EXPECT_EQ(rig.opcodes(), (std::vector<uint8_t>{Sense, Change}));
    const auto change = rig.sent(Change);
    ASSERT_EQ(change.size(), 1u);
    EXPECT_EQ(change[0].driveIndex, 0u);
    const std::vector<uint8_t>& record = change[0].dataOut;
    // Guards the fixed offsets read below.
    ASSERT_EQ(record.size(), 1024u);
    EXPECT_EQ(record[6], 2);                        // distribution: striped
    EXPECT_EQ(record[10], 4);                       // four drives
    // Two-byte fields are stored low byte first; the shift binds tighter than the bitwise or, so
    // no parentheses are needed.
    EXPECT_EQ(record[12] | record[13] << 8, 0);     // RAID 0
    EXPECT_EQ(record[14] | record[15] << 8, 0);     // no drive for fault tolerance
    // 128 * 1024 / 512 = 256, which is 0 in byte 50 and 1 in byte 51. A one-byte read would miss
    // it.
    EXPECT_EQ(record[50] | record[51] << 8, 256);   // 128 KiB in 512-byte blocks
    // RAID 0 carries no parity shift: the template's stays.
    EXPECT_EQ(record[72], 0);
}

TEST(MigrateLogicalDrive, ArgumentsThePlanCannotTakeSendNothing)
{
    struct Case {
        Attributes arguments;
        const char* argument;
    };
    // Each case names the argument to be blamed. An absent RAID level counts as invalid here, not
    // as missing. Four drives cannot be split into 3 equal groups, and 40000 KiB would be 80,000
    // blocks, more than the 65,535 a two-byte stripe field holds.
    const Case cases[] = {
        {{{"ATTR_NAME_STRIPE_SIZE", "64"}}, "ATTR_NAME_RAID"},
        {{{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_1"}, {"ATTR_NAME_STRIPE_SIZE", "64"}}, "ATTR_NAME_RAID"},
        {{{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_50"}, {"ATTR_NAME_STRIPE_SIZE", "64"}, {"ATTR_NAME_PARITY_GROUP_COUNT", "3"}},
         "ATTR_NAME_PARITY_GROUP_COUNT"},
        {{{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"}, {"ATTR_NAME_STRIPE_SIZE", "0"}}, "ATTR_NAME_STRIPE_SIZE"},
        {{{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"}, {"ATTR_NAME_STRIPE_SIZE", "40000"}}, "ATTR_NAME_STRIPE_SIZE"},
    };
    for (const Case& c : cases) {
        MigrationRig rig;
        const Core::OperationReturn result = rig.migrate(c.arguments);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_ARGUMENT_INVALID") << c.argument;
        EXPECT_EQ(result.getValueFor("ATTR_NAME_ARGUMENT_NAME"), c.argument);
        // Not even the Sense is sent, so the arguments are checked before the controller is asked
        // for anything.
        EXPECT_TRUE(rig.bmic->requests().empty()) << c.argument;
    }
    MigrationRig rig;
    // Only the Change fails; the Sense before it is answered as usual.
    rig.bmic->injectFaultFor(Change, Sim::checkCondition(0x05, 0x24, 0x00));
    const Core::OperationReturn failed =
        rig.migrate({{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"}, {"ATTR_NAME_STRIPE_SIZE", "64"}});
    EXPECT_EQ(failed.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
    // The 0x05 injected above comes back as text, so the caller learns the controller's own answer
    // beside the general failure.
    EXPECT_EQ(failed.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"), "5");
}

} // namespace
