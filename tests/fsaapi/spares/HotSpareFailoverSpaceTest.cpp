// Dedicated and global spares end to end through the public spare call
// against the simulated adapter: adding with undo, listing with the room
// rules, removing only listed spares, missing spares on the older path,
// and the configuration snapshot's spares on the newer path.
#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/ctrequests/logical/CtFailoverRequests.h"
#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"
#include "fsaapi/devicehandles/FsaPhysicalDeviceInfoRecord.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/spares/CtMissingDrives.h"
#include "fsaapi/spares/FsaFailoverSpace.h"
#include "tests/fsaapi/SnapshotFixture.h"
#include "simulator/aac/logical/AacSpareSlices.h"
#include "simulator/kernel/SimBytes.h"

#include <memory>
#include <vector>

namespace {

// The simulator files dedicated spares under the logical drive's unique identifier, not its
// number, and global spares under All.
constexpr uint32_t Uid = 0xC0FFEE01;
constexpr uint32_t All = CT_FAILOVER_ALL_CONTAINERS;

// Drives on bus 0 at targets 1 to 4, slices 11 to 14; logical drive 1 has
// the unique identifier Uid, logical drive 2 is a snapshot drive.
class HotSpareFailoverSpace : public SnapshotFixture {
protected:
    void SetUp() override
    {
        SnapshotFixture::SetUp();
        FSA_GENERAL_INFO2& info = context()->m_generalInfo;
        info.fsaNumberOfBuses = 1;
        info.fsaDevicesAvailablePerBus = 16;
        context()->m_busMode[0] = 1;
        // The drive addresses used below carry Serial; this entry pairs that number with the
        // adapter's handle.
        context()->m_handleTable[0] = {adapter.handle(), Serial, 0};
        context()->m_handleTableCount = 1;
        spares = Sim::AacSpareSlices::install(*adapter.adapter);
        // Target 1 gets slice 11, target 4 slice 14. A target outside this range has no slice,
        // which the refusal and missing spare tests rely on.
        for (uint32_t target = 1; target <= 4; ++target)
            spares->sliceOfHandle[handleOf(target)] = 10 + target;
        spares->uidOfContainer[1] = Uid;
        spares->uidOfContainer[2] = Uid + 1;
        drives->drives[2].type = 6;
    }
    uint32_t handleOf(uint32_t target) { return FsaApiGetDevtFromBLT(context(), 0, target, 0); }
    static FSA_STORAGE_DEVICE drive(uint32_t target)
    {
        FSA_STORAGE_DEVICE device{};
        device.target = target;
        device.adapterSerial = Serial;
        return device;
    }
    // For calls where the returned count does not matter: it is kept in a local variable and
    // dropped, and an empty list is passed as a null pointer. The listing tests call
    // FsaFailoverSpace directly because they need the count.
    FSA_STATUS spareCall(uint32_t operation, std::vector<FSA_STORAGE_DEVICE> devices, const tag_FSA_CONTAINER* ld)
    {
        uint32_t count = static_cast<uint32_t>(devices.size());
        return FsaFailoverSpace(adapter.handle(), ld, operation, &count, devices.empty() ? nullptr : devices.data());
    }
    const tag_FSA_CONTAINER one = at(1);
    std::shared_ptr<Sim::AacSpareSlices> spares;
};

TEST_F(HotSpareFailoverSpace, AddedDedicatedSparesAreListedWithTheRoomRules)
{
    ASSERT_EQ(spareCall(FSA_FF_ADDFAILOVER, {drive(1), drive(2)}, &one), FSA_STS_SUCCESS);
    EXPECT_EQ(spares->spares[Uid], (std::vector<uint32_t>{11, 12}));

    uint32_t count = 0;
    // With no buffer and a count of 0 the call succeeds and only reports how many spares there
    // are.
    EXPECT_EQ(FsaFailoverSpace(adapter.handle(), &one, FSA_FF_GETFAILOVER, &count, nullptr), FSA_STS_SUCCESS);
    EXPECT_EQ(count, 2u) << "a size query";

    FSA_STORAGE_DEVICE listed[4] = {};
    // A marker that a partly copied list would overwrite.
    listed[0].target = 99;
    // Room for one where there are two: the call returns 5, raises count to the number needed and
    // leaves the buffer alone.
    count = 1;
    EXPECT_EQ(FsaFailoverSpace(adapter.handle(), &one, FSA_FF_GETFAILOVER, &count, listed), 5);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(listed[0].target, 99u) << "a list that does not fit is not copied";

    // With more room than needed, count comes back as the number of entries filled in, not as the
    // room.
    count = 4;
    ASSERT_EQ(FsaFailoverSpace(adapter.handle(), &one, FSA_FF_GETFAILOVER, &count, listed), FSA_STS_SUCCESS);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(listed[0].target, 1u);
    EXPECT_EQ(listed[1].target, 2u);
    EXPECT_EQ(listed[1].reserved, 0u);
    EXPECT_EQ(listed[1].adapterSerial, Serial);
}

TEST_F(HotSpareFailoverSpace, ARefusedAddUndoesTheEarlierDrives)
{
    // Slice 13 belongs to target 3, the last drive in the list. Slices 11 and 12 have been
    // assigned by the time it is refused, so an empty list afterwards shows that they were taken
    // back.
    spares->refuseAssign.insert(13);
    EXPECT_EQ(spareCall(FSA_FF_ADDFAILOVER, {drive(1), drive(2), drive(3)}, &one), 49);
    EXPECT_TRUE(spares->spares[Uid].empty());
    EXPECT_EQ(spareCall(FSA_FF_ADD_GLOBAL_SPARE, {drive(3)}, nullptr), 49);
    EXPECT_TRUE(spares->spares[All].empty());
}

TEST_F(HotSpareFailoverSpace, RemovingADriveThatIsNoDedicatedSpareRemovesNone)
{
    spares->spares[Uid] = {11, 12};
    // Drive 1 is a spare and comes first, drive 3 is not one. That slice 11 survives shows that
    // the whole list is checked before anything is removed.
    EXPECT_EQ(spareCall(FSA_FF_REMOVEFAILOVER, {drive(1), drive(3)}, &one), 553);
    EXPECT_EQ(spares->spares[Uid], (std::vector<uint32_t>{11, 12}));
    EXPECT_EQ(spareCall(FSA_FF_REMOVEFAILOVER, {drive(2)}, &one), FSA_STS_SUCCESS);
    EXPECT_EQ(spares->spares[Uid], std::vector<uint32_t>{11});
}

TEST_F(HotSpareFailoverSpace, GlobalSparesListMissingOnesAfterThePresent)
{
    ASSERT_EQ(spareCall(FSA_FF_ADD_GLOBAL_SPARE, {drive(4)}, nullptr), FSA_STS_SUCCESS);
    // A missing spare exists only as an entry in the context's table. Target 7 fits on the bus but
    // has no slice in the simulator.
    FSA_PPI_ENTRY missing{};
    missing.word0 = 1;
    missing.deviceHandle = handleOf(7);
    missing.flags = FSA_PPI_FLAG_MISSING | 3;
    CT_PpiTable(context()).push_back(missing);

    FSA_STORAGE_DEVICE listed[4] = {};
    uint32_t count = 4;
    ASSERT_EQ(FsaFailoverSpace(adapter.handle(), nullptr, FSA_FF_GET_GLOBAL_SPARE, &count, listed), FSA_STS_SUCCESS);
    ASSERT_EQ(count, 2u);
    // The drive that is present comes first. In this list reserved tells the two kinds apart: 0
    // for a present spare, 1 for a missing one.
    EXPECT_EQ(listed[0].target, 4u);
    EXPECT_EQ(listed[0].reserved, 0u);
    EXPECT_EQ(listed[1].target, 7u);
    EXPECT_EQ(listed[1].reserved, 1u) << "a missing spare";

    // The missing spare cannot be looked up; removing it sends nothing.
    adapter.adapter->clearRequests();
    EXPECT_EQ(spareCall(FSA_FF_REMOVE_GLOBAL_SPARE, {drive(7)}, nullptr), FSA_STS_SUCCESS);
    EXPECT_TRUE(sent(CT_CLEAR_FAILOVER).empty());
}

// A spare list that counts more slices than it delivers: the slices past
// the answer are no spares (their zero bytes would be slice 0's drive).
TEST_F(HotSpareFailoverSpace, OnlyTheSlicesDeliveredAreListed)
{
    // The answer starts with a 4-byte count that claims 5 slices. 12 bytes leave room for 4 + 2 *
    // 4, two whole slices, and 14 bytes add half of a third. That half must not be counted, so the
    // result is 2 both times.
    const struct {
        const char* name;
        uint32_t bytes; // of the answer: the count and the slices 11 and 12, perhaps half of a third
    } cases[] = {{"two whole slices", 12}, {"and half a third", 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        adapter.adapter->setContainerHandler(2, CT_GET_FAILOVER_DATA, [&](const Sim::AacContainerRequest&) {
            Sim::AacContainerAnswer answer;
            answer.data = {5, 0, 0, 0, 11, 0, 0, 0, 12, 0, 0, 0, 13, 0};
            answer.data.resize(c.bytes);
            answer.paging = Sim::AacContainerAnswer::Paging::FirstPageIn200;
            // Both answers are longer than one page of 8 bytes, so the slices do not all fit in
            // the first page.
            answer.pageSize = 8;
            answer.finalStatus = 86;
            return answer;
        });
        uint32_t count = 0;
        ASSERT_EQ(FsaFailoverSpace(adapter.handle(), &one, FSA_FF_GETFAILOVER, &count, nullptr), FSA_STS_SUCCESS);
        EXPECT_EQ(count, 2u);
    }
}

TEST_F(HotSpareFailoverSpace, Refusals)
{
    // Logical drive 2 was given type 6 in SetUp, which makes it the snapshot drive whose spares
    // are refused.
    const tag_FSA_CONTAINER snapshot = at(2);
    // One refused call each: newer switches the configuration snapshot option on, and target names
    // the single drive that is passed.
    struct Case {
        const char* what;
        FSA_ACCESS access;
        uint32_t operation;
        const tag_FSA_CONTAINER* container;
        uint32_t target;
        bool newer;
        FSA_STATUS expected;
    } const cases[] = {
        {"add on a read-only open", FSA_ACC_READ_ONLY, FSA_FF_ADDFAILOVER, &one, 1, false, 122},
        {"a snapshot drive's spares", FSA_ACC_READ_WRITE, FSA_FF_ADDFAILOVER, &snapshot, 1, false, 31},
        {"a target beyond the bus", FSA_ACC_READ_WRITE, FSA_FF_ADD_GLOBAL_SPARE, nullptr, 17, false, 12},
        {"a drive without a slice", FSA_ACC_READ_WRITE, FSA_FF_ADD_GLOBAL_SPARE, nullptr, 9, false, 12},
        {"candidate spares unsupported", FSA_ACC_READ_WRITE, FSA_FF_ADD_CANDIDATE_SPARE, nullptr, 1, false, 31},
        {"unknown operation", FSA_ACC_READ_WRITE, 9, nullptr, 1, false, 29},
        {"validated add on the newer interface", FSA_ACC_READ_WRITE, FSA_FF_ADDFAILOVER_VALIDATE, &one, 1, true, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Access and options are set in every round, so the read-only or newer setting of one case
        // does not carry over to the next.
        context()->m_access = c.access;
        FSA_GENERAL_INFO2& info = context()->m_generalInfo;
        info.fsaSupportedOptions3 = c.newer ? 1u << 3 : 0u;
        adapter.adapter->clearRequests();
        EXPECT_EQ(spareCall(c.operation, {drive(c.target)}, c.container), c.expected);
        // Whatever the reason for the refusal, no assign request may have reached the adapter.
        EXPECT_TRUE(sent(CT_ASSIGN_FAILOVER).empty());
    }
}

TEST_F(HotSpareFailoverSpace, TheNewerInterfaceListsGlobalSparesFromTheConfigurationSnapshot)
{
    // Bit 3 is the option that switches the calls to the newer interface; the Refusals test sets
    // the same bit for its newer case.
    context()->m_generalInfo.fsaSupportedOptions3 = 1u << 3;
    context()->m_qorIoConfig = std::make_unique<FsaQorIoAdapterConfig>(context());
    for (uint32_t target : {3u, 5u, 6u}) {
        unsigned char record[QORIO_PHYDEV_INFO_SIZE] = {};
        Sim::putLe32(record, PHYDEV_TARGET, target);
        record[PHYDEV_KIND] = 1;
        // Only records with flag 0x4 are listed as global spares. Target 5 lacks it and so must be
        // missing from the list, which leaves 3 and 6.
        record[PHYDEV_FLAGS_A] = target == 5 ? 0 : 0x4;
        context()->m_qorIoConfig->m_phyDevs.push_back(std::make_unique<FsaQorIoPhyDevInfo>(record));
    }
    FSA_STORAGE_DEVICE listed[4] = {};
    // Two spares match but there is room for one. Here the call succeeds and reports 1, unlike the
    // dedicated list on the older path, which returns 5 and the full number when the room is too
    // small.
    uint32_t count = 1;
    ASSERT_EQ(FsaFailoverSpace(adapter.handle(), nullptr, FSA_FF_GET_GLOBAL_SPARE, &count, listed), FSA_STS_SUCCESS);
    EXPECT_EQ(count, 1u) << "at most the room given";
    count = 4;
    ASSERT_EQ(FsaFailoverSpace(adapter.handle(), nullptr, FSA_FF_GET_GLOBAL_SPARE, &count, listed), FSA_STS_SUCCESS);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(listed[0].target, 3u);
    EXPECT_EQ(listed[1].target, 6u);
    // Dedicated spares still go through the slice requests.
    ASSERT_EQ(spareCall(FSA_FF_ADDFAILOVER, {drive(1)}, &one), FSA_STS_SUCCESS);
    // Slice 11 is the one that belongs to target 1, so the add reached the simulator's slice list
    // although the newer option is still on.
    EXPECT_EQ(spares->spares[Uid], std::vector<uint32_t>{11});
}

} // namespace
