// The array plan on the simulated controller: deleting a logical drive that
// is not its array's last deletable one moves the drives behind it down
// over the space it leaves, the plan built afresh; the order in which a
// saved plan writes its drives; the plan cache; and the record a planned
// drive writes.
#include "operations/config/plans/VirtualArray.h"
#include "operations/config/logical/WriteDeleteLogicalDrive.h"
#include "tests/operations/config/DeletionRig.h"

#include <gtest/gtest.h>

namespace {

using ConfigTest::Attributes;
using ConfigTest::DeletionRig;

uint32_t le32At(const std::vector<uint8_t>& bytes, std::size_t offset)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | bytes[offset + i];
    return value;
}

// A RAID 5 array over three drives whose logical drives lie one after the
// other, each `blocks` blocks per drive, on a controller that moves
// logical drives.
struct PlanRig : DeletionRig {
    explicit PlanRig(std::size_t count, const std::string& last, unsigned short units = 128) : DeletionRig(units)
    {
        says({{"ATTR_NAME_MOVE_LUN_SUPPORTED", "ATTR_VALUE_MOVE_LUN_SUPPORTED_TRUE"},
              {"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_OK"},
              {"ATTR_NAME_TRANSFORMATION_CACHE_SIZE", "1000000"},
              {"ATTR_NAME_PHYSICAL_DRIVE_COUNT", "3"}});
        data = array(last);
        set(*data, {{"ATTR_NAME_ALIGNMENT_SIZE", "512"}, {"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "100000"},
                    {"ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE", "0"}});
        for (std::size_t n = 0; n < count; ++n)
            drives.push_back(place(static_cast<unsigned short>(n), 1024 * n, 1024));
    }
    Common::shared_ptr<Schema::LogicalDrive> place(unsigned short number, unsigned long long offset,
                                                   unsigned long long blocks)
    {
        return volume(data, number,
                      {{"ATTR_NAME_DATA_OFFSET", std::to_string(offset)},
                       {"ATTR_NAME_BLOCKS_PER_DRIVE", std::to_string(blocks)},
                       {"ATTR_NAME_USEABLE_BLOCKS", std::to_string(blocks * 2)},
                       {"ATTR_NAME_ALIGNMENT_SIZE", "512"},
                       {"ATTR_NAME_DRIVES_FOR_FAULT_TOLERANCE", "1"},
                       {"ATTR_NAME_BLOCK_SIZE", "512"}});
    }
    // The data offsets written by Change Logical Drive Configuration, in
    // order, by number.
    std::vector<std::pair<uint16_t, uint32_t>> moves() const
    {
        std::vector<std::pair<uint16_t, uint32_t>> found;
        for (const auto& request : sent(0x54))
            found.emplace_back(request.driveIndex, le32At(request.dataOut, 66));
        return found;
    }

    Common::shared_ptr<Schema::Array> data;
    std::vector<Common::shared_ptr<Schema::LogicalDrive>> drives;
};

TEST(ArrayPlan, DeletingADriveThatIsNotTheLastMovesTheDrivesBehindItDown)
{
    PlanRig rig(3, "2");
    Operations::WriteDeleteLogicalDrive operation;
    const Core::OperationReturn result = operation.visit(*rig.drives[1]);
    ASSERT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    ASSERT_EQ(1u, rig.sent(0x51).size());
    EXPECT_EQ(1, rig.sent(0x51)[0].driveIndex);
    EXPECT_EQ((std::vector<std::pair<uint16_t, uint32_t>>{{2, 1024}}), rig.moves());
    EXPECT_EQ(1, ConfigMod::CommandManager.GetUndoSize(rig.key));
    // The plan went from the cache with the deletion.
    EXPECT_TRUE(VirtualArrayFactory::sm_VirtualArrayPtrMap.empty());
}

// A plan cached before a drive was added would save overlapping extents:
// the deletion builds its plan afresh.
TEST(ArrayPlan, TheDeletionDoesNotUseAPlanCachedBefore)
{
    PlanRig rig(2, "2");
    VirtualArrayFactory factory;
    Common::shared_ptr<VirtualArray> stale = factory.getVirtualArray(rig.data->getDevicePtr());
    rig.drives.push_back(rig.place(2, 2048, 1024));
    Operations::WriteDeleteLogicalDrive operation;
    ASSERT_TRUE(operation.visit(*rig.drives[0]));
    EXPECT_EQ((std::vector<std::pair<uint16_t, uint32_t>>{{1, 0}, {2, 1024}}), rig.moves());
    factory.dispose(stale);
}

TEST(ArrayPlan, AFailedRepackIsTheResultAndLeavesNoUndoRecord)
{
    PlanRig rig(3, "2");
    rig.bmic->injectFaultFor(0x54, Sim::checkCondition(5, 0x24, 0));
    Operations::WriteDeleteLogicalDrive operation;
    const Core::OperationReturn result = operation.visit(*rig.drives[0]);
    EXPECT_FALSE(result);
    EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
    EXPECT_EQ(1u, rig.sent(0x51).size());
    EXPECT_EQ(0, ConfigMod::CommandManager.GetUndoSize(rig.key));
}

// Growing the first drive while the second moves up writes the second
// first; shrinking the first while the second moves down writes the first
// first: no write runs into an extent still live on the controller.
TEST(ArrayPlan, SavedDrivesAreWrittenInAnOrderThatNeverOverlapsALiveExtent)
{
    struct Case {
        const char* name;
        unsigned long long firstSize;
        std::vector<uint16_t> order;
    };
    for (const Case& c : std::vector<Case>{{"grow", 1536, {1, 0}}, {"shrink", 512, {0, 1}}}) {
        SCOPED_TRACE(c.name);
        PlanRig rig(2, "1");
        // One sector a track: the size is not cut to whole tracks.
        rig.set(*rig.drives[0], {{"ATTR_NAME_SECTORS", "1"}});
        VirtualArrayFactory factory;
        Common::shared_ptr<VirtualArray> plan = factory.getVirtualArray(rig.data->getDevicePtr());
        plan->Extend(0, c.firstSize * 2);
        ASSERT_TRUE(plan->save(false));
        std::vector<uint16_t> order;
        for (const auto& move : rig.moves())
            order.push_back(move.first);
        EXPECT_EQ(c.order, order);
        for (const auto& move : rig.moves())
            EXPECT_EQ(move.first == 0 ? 0u : c.firstSize, move.second);
        factory.dispose(plan);
    }
}

TEST(ArrayPlan, TheCacheHandsOutOnePlanPerArrayUntilItIsDisposed)
{
    PlanRig rig(1, "0");
    VirtualArrayFactory factory;
    Common::shared_ptr<VirtualArray> first = factory.getVirtualArray(rig.data->getDevicePtr());
    EXPECT_EQ(first.get(), factory.getVirtualArray(rig.data->getDevicePtr()).get());
    factory.dispose(first);
    Common::shared_ptr<VirtualArray> fresh = factory.getVirtualArray(rig.data->getDevicePtr());
    EXPECT_NE(first.get(), fresh.get());
    factory.dispose(first); // no longer cached: the fresh plan stays
    EXPECT_EQ(1u, VirtualArrayFactory::sm_VirtualArrayPtrMap.size());
    factory.dispose(fresh);
    EXPECT_TRUE(VirtualArrayFactory::sm_VirtualArrayPtrMap.empty());
}

// An invalid or unchanged plan writes nothing.
TEST(ArrayPlan, APlanThatDoesNotFitOrDidNotChangeSendsNothing)
{
    PlanRig rig(2, "1");
    VirtualArrayFactory factory;
    Common::shared_ptr<VirtualArray> plan = factory.getVirtualArray(rig.data->getDevicePtr());
    EXPECT_TRUE(plan->save(false));
    plan->Extend(1, 400000);
    EXPECT_FALSE(plan->save(false));
    EXPECT_TRUE(rig.sent(0x54).empty());
    EXPECT_TRUE(rig.sent(0x50).empty());
    factory.dispose(plan);
}

TEST(ArrayPlan, ARaid0DriveWritesNoSparesUnlessPredictiveSpareRebuildIsOn)
{
    for (bool predictive : {false, true}) {
        SCOPED_TRACE(predictive);
        PlanRig rig(0, "0");
        if (predictive)
            rig.says({{"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED"}});
        auto drive = rig.place(0, 0, 1024);
        rig.set(*drive, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"}});
        VirtualLogicalDrive planned(drive->getDevicePtr());
        planned.m_planned.dataDrives.set(0);
        Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> record(1024);
        bool rescan = true;
        BMICDevice& transport = *rig.data;
        planned.UpdateConfigBuffer(rig.controller->getDevicePtr(), transport, record, SchemaTest::mapOf(16, {5}), rescan,
                                   512);
        EXPECT_FALSE(rescan);
        EXPECT_EQ(predictive ? 0x20 : 0x00, record.bytes()[114]);
        EXPECT_EQ(0x01, record.bytes()[98]);
        EXPECT_EQ(1, record.bytes()[10]);
    }
}

// A drive newly on the I/O bypass path leaves the controller cache before
// its record is written; one whose record had the flag already does not.
TEST(ArrayPlan, ADriveNewlyOnTheBypassPathLeavesTheControllerCache)
{
    for (bool already : {false, true}) {
        SCOPED_TRACE(already);
        PlanRig rig(2, "1");
        std::vector<uint8_t> record = ConfigTest::CreationRig::blankTemplate();
        record[26] = already ? 0x09 : 0x01;
        rig.bmic->setBlock(0x50, 0, 0, record);
        rig.set(*rig.drives[1], {{"ATTR_NAME_ARRAY_ACCELERATOR", "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED"}});
        VirtualArrayFactory factory;
        Common::shared_ptr<VirtualArray> plan = factory.getVirtualArray(rig.data->getDevicePtr());
        plan->beginLogicalDrive()->m_planned.ioBypass = true;
        ASSERT_TRUE(plan->save(false));
        EXPECT_EQ(already ? std::vector<uint8_t>({0x50, 0x54}) : std::vector<uint8_t>({0x50, 0xC1, 0xC0, 0x54}),
                  rig.opcodes());
        if (!already) { // drive 0 off, drive 1 on as it shows
            EXPECT_EQ(~uint32_t(0x02), le32At(rig.sent(0xC0).at(0).dataOut, 0));
        }
        EXPECT_EQ(0x09, rig.sent(0x54).at(0).dataOut.at(26));
        factory.dispose(plan);
    }
}

// Byte for byte: a record the plan wrote before, sensed again without the
// bypass flag, goes back with the flag and nothing else changed.
TEST(ArrayPlan, ARecordWrittenBeforeChangesOnlyByItsBypassFlag)
{
    std::vector<uint8_t> written;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        PlanRig rig(2, "1");
        std::vector<uint8_t> sensed = ConfigTest::CreationRig::blankTemplate();
        sensed[26] = 0x09;
        if (run == 1) {
            sensed = written;
            sensed[26] &= static_cast<uint8_t>(~0x08);
        }
        rig.bmic->setBlock(0x50, 0, 0, sensed);
        VirtualArrayFactory factory;
        Common::shared_ptr<VirtualArray> plan = factory.getVirtualArray(rig.data->getDevicePtr());
        plan->beginLogicalDrive()->m_planned.ioBypass = true;
        ASSERT_TRUE(plan->save(false));
        ASSERT_EQ(1u, rig.sent(0x54).size());
        if (run == 0)
            written = rig.sent(0x54)[0].dataOut;
        else
            EXPECT_EQ(written, rig.sent(0x54)[0].dataOut);
        EXPECT_EQ(run == 0 ? 0u : 1u, rig.sent(0xC0).size());
        factory.dispose(plan);
    }
}

// A record whose extended map lies past its end is not sent, and the save
// fails; the drives committed before it stay committed.
TEST(ArrayPlan, ARecordWhoseMapHasNoPlaceIsNotSent)
{
    PlanRig rig(2, "1", 256);
    std::vector<uint8_t> record = ConfigTest::CreationRig::blankTemplate();
    record[252] = static_cast<uint8_t>(1010 & 0xFF);
    record[253] = static_cast<uint8_t>(1010 >> 8);
    rig.bmic->setBlock(0x50, 0, 1, record);
    VirtualArrayFactory factory;
    Common::shared_ptr<VirtualArray> plan = factory.getVirtualArray(rig.data->getDevicePtr());
    for (auto it = plan->beginLogicalDrive(); it != plan->endLogicaldrive(); ++it)
        it->m_planned.ioBypass = true;
    const Core::OperationReturn result = plan->save(false);
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
    ASSERT_EQ(1u, rig.sent(0x54).size());
    EXPECT_EQ(0, rig.sent(0x54)[0].driveIndex);
    EXPECT_EQ(1u, rig.sent(0xC0).size()) << "drive 1 does not leave the cache either";
    factory.dispose(plan);
}

// A changed drive with a stripe of 0 or no data drives, or one without a
// geometry whose size changes, makes the plan invalid: nothing is sent.
// An unchanged drive with a stripe of 0 is left alone.
TEST(ArrayPlan, AChangedDriveWithoutStripeDataDrivesOrGeometryIsNotValid)
{
    struct Case {
        const char* name;
        Attributes first;
        int drivesLeft; // -1: as the array has
        bool grow;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"no stripe", {{"ATTR_NAME_STRIPE_SIZE", "0"}}, -1, false, false},
        {"no drives", {}, 0, false, false},
        {"no data drive for the level", {}, 1, false, false},
        {"no geometry, a new size", {{"ATTR_NAME_SECTORS", "0"}}, -1, true, false},
        {"no geometry, the same size", {{"ATTR_NAME_SECTORS", "0"}}, -1, false, true},
        {"a geometry, a new size", {}, -1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanRig rig(2, "1");
        rig.set(*rig.drives[0], c.first);
        // The drive the plan does not change has no stripe: not refused.
        rig.set(*rig.drives[1], {{"ATTR_NAME_STRIPE_SIZE", "0"}});
        VirtualArrayFactory factory;
        Common::shared_ptr<VirtualArray> plan = factory.getVirtualArray(rig.data->getDevicePtr());
        VirtualLogicalDrive& first = *plan->beginLogicalDrive();
        first.m_planned.ioBypass = true;
        if (c.drivesLeft >= 0) {
            first.m_planned.dataDrives = PhysicalDriveMap(first.m_planned.dataDrives.byteCount());
            for (int n = 0; n < c.drivesLeft; ++n)
                first.m_planned.dataDrives.set(static_cast<uint64_t>(n));
        }
        if (c.grow)
            first.m_planned.useableBlocks += 8160;
        const Core::OperationReturn result = plan->save(false);
        EXPECT_EQ(c.valid ? "ATTR_VALUE_STATUS_SUCCESS" : "ATTR_VALUE_STATUS_FAILURE",
                  result.getValueFor("ATTR_NAME_STATUS"));
        if (!c.valid) {
            EXPECT_TRUE(rig.bmic->requests().empty());
            EXPECT_FALSE(result.hasAttribute("ATTR_NAME_SCSI_SENSE_KEY"));
        } else {
            EXPECT_EQ(1u, rig.sent(0x54).size());
        }
        factory.dispose(plan);
    }
}

} // namespace
