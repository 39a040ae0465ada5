// The logical-drive extension on the simulated controller: the largest
// size its capability offers (stripe-unit rounding, whole cylinders below
// the boot boundary, the 2 TiB cap), the size it hands the plan and the
// configuration change sent, the sizes it refuses, and its filter.
#include "operations/config/logical/WriteExtendLogicalDrive.h"
#include "tests/operations/config/CapabilityText.h"
#include "schema/controllers/BusRescanPolicy.h"
#include "tests/operations/config/TransformationRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;

constexpr uint8_t Sense = 0x50, Change = 0x54;

// A RAID 5 logical drive 0 of 2,000,000 user blocks over four drives,
// 63 sectors a track, taking 3,000,000 blocks, beside `freeBlocks` free
// ones.
struct ExtensionRig : ConfigTest::TransformationRig {
    explicit ExtensionRig(unsigned long long freeBlocks = 1000000)
        : TransformationRig(freeBlocks, "100000000", "1000000")
    {
        placeDrive({{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"},
                    {"ATTR_NAME_STRIPE_SIZE", "128"},
                    {"ATTR_NAME_SECTORS", "63"},
                    {"ATTR_NAME_HEADS", "255"},
                    {"ATTR_NAME_USEABLE_BLOCKS", "2000000"},
                    {"ATTR_NAME_TOTAL_BLOCKS", "3000000"},
                    {"ATTR_NAME_BLOCKS_PER_DRIVE", "750000"}});
    }

    std::vector<std::string> offered()
    {
        return ConfigTest::capabilityLines(
            *Operations::WriteExtendLogicalDrive().getCapabilityPtr(drive->getDevicePtr()));
    }
    std::string reason()
    {
        return ConfigTest::reasonOf(Operations::WriteExtendLogicalDrive().pFilter()->applyImpl(drive->getDevicePtr()));
    }
    Core::OperationReturn extend(const Attributes& arguments)
    {
        Operations::WriteExtendLogicalDrive write;
        ConfigTest::setArguments(write, arguments);
        return write.visit(*drive);
    }
    // The cylinders of the configuration change sent.
    unsigned cylindersSent() const
    {
        const auto change = sent(Change);
        return change.size() == 1 ? change[0].dataOut[30] | change[0].dataOut[31] << 8 : 0;
    }
};

TEST(ExtendLogicalDrive, CapabilityOffersTheLargestSize)
{
    {
        // 4,000,000 blocks over 4 drives in 512-block units, 3 data drives,
        // cut to whole cylinders of 63 x 255.
        ExtensionRig rig;
        EXPECT_EQ(rig.offered(), std::vector<std::string>{"ATTR_NAME_USEABLE_BLOCKS [2000000..2988090]: 2000000(c) 2988090(d)"});
    }
    {
        // Above the boot boundary no cylinder rounding; without over-2 TiB
        // support the size stops at 2^32 - 1.
        ExtensionRig rig(20000000000ull);
        EXPECT_EQ(rig.offered(),
                  std::vector<std::string>{"ATTR_NAME_USEABLE_BLOCKS [2000000..4294967295]: 2000000(c) 4294967295(d)"});
    }
    {
        // No room to grow: no class, and the filter says so.
        ExtensionRig rig(0);
        rig.set(*rig.drive, {{"ATTR_NAME_TOTAL_BLOCKS", "2000000"}});
        EXPECT_TRUE(rig.offered().empty());
        EXPECT_EQ(rig.reason(), "ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_TRANSFORMATION_NOT_AVAILABLE");
    }
}

TEST(ExtendLogicalDrive, ASizeNearTheLargestTakesIt)
{
    struct Case {
        const char* requested;
        unsigned cylinders; // of the size planned, whole cylinders of 16,065 blocks
    };
    // 2,988,090 lies in the run of 2048 blocks from 2,988,032; 2,988,000
    // in the one before, used as asked and cut to 185 cylinders.
    const Case cases[] = {{"2988040", 186}, {"2988000", 185}, {"2988090", 186}};
    for (const Case& c : cases) {
        ExtensionRig rig;
        const Core::OperationReturn result = rig.extend({{"ATTR_NAME_USEABLE_BLOCKS", c.requested}});
        ASSERT_TRUE(result) << c.requested << " " << result.getValueFor("ATTR_NAME_STATUS");
        EXPECT_EQ(rig.opcodes(), (std::vector<uint8_t>{Sense, Change})) << c.requested;
        EXPECT_EQ(rig.sent(Change)[0].driveIndex, 0u);
        EXPECT_EQ(rig.cylindersSent(), c.cylinders) << c.requested;
    }
}

TEST(ExtendLogicalDrive, SizesOutsideTheRangeSendNothing)
{
    for (const Attributes& arguments : std::vector<Attributes>{
             {}, {{"ATTR_NAME_USEABLE_BLOCKS", "1999999"}}, {{"ATTR_NAME_USEABLE_BLOCKS", "2990080"}}}) {
        ExtensionRig rig;
        const Core::OperationReturn result = rig.extend(arguments);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_ARGUMENT_INVALID");
        EXPECT_EQ(result.getValueFor("ATTR_NAME_ARGUMENT_NAME"), "ATTR_NAME_USEABLE_BLOCKS");
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
    // A drive that cannot grow takes no size at all.
    ExtensionRig full(0);
    full.set(*full.drive, {{"ATTR_NAME_TOTAL_BLOCKS", "2000000"}});
    EXPECT_EQ(full.extend({{"ATTR_NAME_USEABLE_BLOCKS", "2000000"}}).getValueFor("ATTR_NAME_STATUS"),
              "ATTR_VALUE_STATUS_ARGUMENT_INVALID");
    EXPECT_TRUE(full.bmic->requests().empty());
    // A refused change is the result.
    ExtensionRig rig;
    rig.bmic->injectFaultFor(Change, Sim::checkCondition(0x05, 0x24, 0x00));
    EXPECT_EQ(rig.extend({{"ATTR_NAME_USEABLE_BLOCKS", "2988090"}}).getValueFor("ATTR_NAME_STATUS"),
              "ATTR_VALUE_STATUS_FAILURE");
}

// The bus is rescanned after the save, a failed one too, while rescans are
// allowed; not at all when they are not, nor after a refused size.
TEST(ExtendLogicalDrive, TheBusIsRescannedWhenRescansAreAllowed)
{
    struct Case {
        bool allowed;
        bool saveFails;
        const char* size;
        unsigned rescans;
    };
    const Case cases[] = {{true, false, "2988090", 1}, {true, true, "2988090", 1}, {false, false, "2988090", 0},
                          {true, false, "1", 0}};
    for (const Case& c : cases) {
        ExtensionRig rig;
        Operations::BusRescanSwitches::set(c.allowed, true);
        if (c.saveFails)
            rig.bmic->injectFaultFor(Change, Sim::checkCondition(0x05, 0x24, 0x00));
        rig.extend({{"ATTR_NAME_USEABLE_BLOCKS", c.size}});
        Operations::BusRescanSwitches::set(true, true);
        EXPECT_EQ(rig.ciss->registrations(), c.rescans) << c.allowed << c.saveFails << c.size;
    }
}

TEST(ExtendLogicalDrive, FilterRefusals)
{
    struct Case {
        const char* what;
        void (*change)(ExtensionRig&);
        const char* reason;
        const char* comment;
    };
    const Case cases[] = {
        {"available", [](ExtensionRig&) {}, "", ""},
        {"stripe too large",
         [](ExtensionRig& rig) {
             rig.set(*rig.drive, {{"ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM",
                                   "ATTR_VALUE_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM_TRUE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM",
         "A logical drive in the array has a stripe size too large to transform"},
        {"failed logical drive",
         [](ExtensionRig& rig) { rig.logicalDrive(rig.data, 1, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE",
         "One or more logical drives have failed - ATTR_NAME_STATUS = FAILED"},
        {"caching drive",
         [](ExtensionRig& rig) {
             rig.set(*rig.drive, {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE", nullptr},
    };
    for (const Case& c : cases) {
        ExtensionRig rig;
        c.change(rig);
        const Core::FilterReturn verdict =
            Operations::WriteExtendLogicalDrive().pFilter()->applyImpl(rig.drive->getDevicePtr());
        EXPECT_EQ(ConfigTest::reasonOf(verdict), c.reason) << c.what;
        if (c.comment != nullptr) {
            EXPECT_EQ(verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"), c.comment) << c.what;
        }
    }
}

} // namespace
