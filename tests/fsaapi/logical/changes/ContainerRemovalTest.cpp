// Deleting several logical drives in one request, forcing a failed drive
// online and setting a drive's power management, end to end against the
// simulated adapter.
#include "fsaapi/ctrequests/logical/CtContainerList.h"
#include "fsaapi/ctrequests/logical/CtPowerManagement.h"
#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/ctrequests/logical/CtSsdCachePool.h"
#include "fsaapi/logical/changes/FsaContainerPower.h"
#include "fsaapi/logical/changes/FsaForceOnlineContainer.h"
#include "fsaapi/logical/changes/FsaRemoveContainers.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/logical/AacContainerInfo.h"
#include "simulator/aac/logical/AacContainerRemoval.h"
#include "simulator/aac/logical/AacPartitionTable.h"
#include "simulator/aac/logical/AacSsdCachePool.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The same value is the adapter's serial and the serial in each address, so the addresses name
// drives of this adapter.
constexpr uint32_t Serial = 0xC0FFEE;

class ContainerRemovalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        adapter.setLargeFibs(true);
        adapter->m_generalInfo.adapterSerial[0] = Serial;
        // Drives 1 to 3 get the identifiers 0x101 to 0x103. address() builds its identifiers by
        // the same formula, and the two must stay in step.
        for (uint32_t n : {1u, 2u, 3u}) {
            table->drives[n].members = {n};
            table->serialUids[n] = 0x100 + n;
        }
    }
    static tag_FSA_CONTAINER address(uint32_t n) { return {n, 0x100 + n, Serial}; }
    // The container commands of subcommand `sub` the adapter received.
    std::vector<Sim::AacContainerRequest> sent(uint32_t sub) const
    {
        std::vector<Sim::AacContainerRequest> found;
        for (const auto& request : adapter.adapter->containerRequests())
            if (request.subcommand == sub)
                found.push_back(request);
        return found;
    }

    // table comes before info and removal because both are built on it; a drive deleted through
    // removal is therefore gone from table->drives, where the tests look.
    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    Sim::AacPartitionTable table{*adapter.adapter};
    Sim::AacContainerInfo info{*adapter.adapter, table};
    Sim::AacContainerRemoval removal{*adapter.adapter, table};
};

TEST_F(ContainerRemovalTest, DeletingEveryListedDriveClearsTheListAndGives709)
{
    tag_FSA_CONTAINER list[] = {address(1), address(2), address(3)};
    // The count goes both ways: the number of listed drives on entry, the number of drives left
    // over on return.
    uint32_t count = 3;
    // Set by hand so that the drop to 0 checked below can be seen.
    adapter->m_cacheValid = 1;
    ASSERT_EQ(FsaDeleteMultipleContainer(adapter.handle(), list, &count), FSA_STS_ALL_CONTAINERS_DELETED);
    EXPECT_EQ(count, 0u);
    // The OR is 0 only when all three fields are 0, so one check covers the whole entry.
    for (const tag_FSA_CONTAINER& entry : list)
        EXPECT_EQ(entry.containerNumber | entry.uniqueId | entry.adapterSerial, 0u);
    EXPECT_TRUE(table->drives.empty());
    EXPECT_EQ(adapter->m_cacheValid, 0u) << "the configuration changed: the cached view is dropped";

    const auto requests = sent(CT_DELETE_MULTIPLE_CONTAINERS);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].parameters[0], 0u);
    // The count is at offset 0 and the identifiers follow from offset 4, four bytes each, so the
    // third is at 4 + 2 * 4 = 12.
    const FsaByteReader request(requests[0].data.data(), requests[0].data.size());
    EXPECT_EQ(request.u32(0), 3u);
    EXPECT_EQ(request.u32(4), 0x101u);
    EXPECT_EQ(request.u32(12), 0x103u);
    // Room for 256 identifiers ends at 4 + 256 * 4 = 1028, where these single bytes begin. That is
    // also why a list of 257 is refused.
    EXPECT_EQ(request.u8(1028), 2u);
    EXPECT_EQ(request.u8(1030), 2u);
    EXPECT_EQ(request.u8(1031), 0u);
}

TEST_F(ContainerRemovalTest, DrivesTheControllerKeepsAreNamedByIdentifierWith710)
{
    // The model is told by identifier, not by number, which drive to keep: 0x102 is drive 2.
    removal->undeletable = {0x102};
    tag_FSA_CONTAINER list[] = {address(1), address(2)};
    uint32_t count = 2;
    ASSERT_EQ(FsaDeleteMultipleContainer(adapter.handle(), list, &count), FSA_STS_SOME_CONTAINERS_LEFT);
    ASSERT_EQ(count, 1u);
    // The list is rewritten from the front: drive 2 went in at index 1 and comes back at index 0.
    // Only its identifier is filled in, so a caller must not look it up by number, which reads 0.
    EXPECT_EQ(list[0].uniqueId, 0x102u);
    EXPECT_EQ(list[0].containerNumber, 0u);
    EXPECT_EQ(list[1].uniqueId, 0u);
    // The deletion is not all or nothing: drive 1 is gone although the call did not report full
    // success.
    EXPECT_EQ(table->drives.count(1), 0u);
    EXPECT_EQ(table->drives.count(2), 1u);
}

TEST_F(ContainerRemovalTest, ListsTheRequestCannotCarryAreRefusedUnsent)
{
    // Every entry is a valid address, so the count alone can cause the refusal: 0 is too few and
    // 257 one too many.
    std::vector<tag_FSA_CONTAINER> many(257, address(1));
    for (uint32_t bad : {0u, 257u}) {
        uint32_t count = bad;
        EXPECT_EQ(FsaDeleteMultipleContainer(adapter.handle(), many.data(), &count), FSA_STS_BAD_PARAMETER) << bad;
        // A refused call leaves the caller's count as it was, unlike a completed one, which
        // overwrites it.
        EXPECT_EQ(count, bad);
    }
    // A count of 1 is acceptable in itself, so the null list is what gets refused.
    uint32_t one = 1;
    EXPECT_EQ(FsaDeleteMultipleContainer(adapter.handle(), nullptr, &one), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaDeleteMultipleContainer(adapter.handle(), many.data(), nullptr), FSA_STS_BAD_PARAMETER);
    EXPECT_TRUE(sent(CT_DELETE_MULTIPLE_CONTAINERS).empty());
    EXPECT_EQ(table->drives.size(), 3u);
}

TEST_F(ContainerRemovalTest, ReadOnlyHandlesCannotDelete)
{
    adapter->m_access = FSA_ACC_READ_ONLY;
    tag_FSA_CONTAINER list[] = {address(1)};
    uint32_t count = 1;
    EXPECT_EQ(FsaDeleteMultipleContainer(adapter.handle(), list, &count), FSA_STS_NEEDS_READ_WRITE);
    EXPECT_EQ(FsaContainerForceOnline(adapter.handle(), list, 1, 0), FSA_STS_NEEDS_READ_WRITE);
    // Not one container command may go out, reads included, so the access check has to come before
    // any other work.
    EXPECT_TRUE(adapter.adapter->containerRequests().empty());
}

TEST_F(ContainerRemovalTest, ForceOnlineSendsTheDriveTheCommandAndTheOfflineListAge)
{
    // The constant is a bit position, not a mask, hence the shift.
    adapter->m_generalInfo.fsaSupportedOptions2 = 1u << FSA_OPT2_QORIO_INTERFACE;
    table->listAge = 0x5A5A;
    const tag_FSA_CONTAINER drive = address(2);
    adapter->m_cacheValid = 1;
    ASSERT_EQ(FsaContainerForceOnline(adapter.handle(), &drive, 7, 0x33), FSA_STS_SUCCESS);
    EXPECT_EQ(adapter->m_cacheValid, 0u);
    // Reading the offline list also sends a container command, so the force-online request is the
    // last one, not the only one.
    const auto fibs = adapter.adapter->fibs(ContainerCommand);
    ASSERT_FALSE(fibs.empty());
    const auto& fib = fibs.back();
    EXPECT_EQ(fib.bytes.size(), FSA_FIB_SIZE);
    EXPECT_EQ(fib.payloadWord(0), VM_ContainerConfig);
    EXPECT_EQ(fib.payloadWord(4), CT_ENABLE_RAID_ENHANCED);
    // From here the payload holds the drive's number, its identifier, the two arguments 7 and
    // 0x33, and the age taken from the list.
    EXPECT_EQ(fib.payloadWord(8), 2u);
    EXPECT_EQ(fib.payloadWord(12), 0x102u);
    EXPECT_EQ(fib.payloadWord(16), 7u);
    EXPECT_EQ(fib.payloadWord(20), 0x33u);
    EXPECT_EQ(fib.payloadWord(24), 0x5A5Au);
    EXPECT_EQ(sent(CT_GET_CONTAINER_LIST).size(), 1u);

    // The list read once is reused.
    ASSERT_EQ(FsaContainerForceOnline(adapter.handle(), &drive, 7, 0x33), FSA_STS_SUCCESS);
    // The count stays at 1 even though the first call reset m_cacheValid, so that flag does not
    // force a new read of this list.
    EXPECT_EQ(sent(CT_GET_CONTAINER_LIST).size(), 1u);
}

TEST_F(ContainerRemovalTest, ForceOnlineAnswersAreTranslated)
{
    // An answer is judged on three values. A wrong vmStatus or echo gives its own error even with
    // the good ctStatus 287; with both right, ctStatus decides. The results do not follow its
    // order (390 gives 613, 391 gives 612), so they cannot be computed from an offset, and 218
    // ends as the general failure.
    struct Case {
        uint32_t vmStatus;
        uint32_t echo;
        uint32_t ctStatus;
        FSA_STATUS expected;
    } cases[] = {
        {0, 224, 287, FSA_STS_SUCCESS},
        {0, 224, 390, 613},
        {0, 224, 391, 612},
        {0, 224, 392, 614},
        {0, 224, 393, FSA_STS_CONTAINER_NOT_FOUND},
        {0, 224, 394, 618},
        {0, 224, 395, 616},
        {0, 224, 396, 615},
        {0, 224, 397, 617},
        {0, 224, 218, FSA_STS_FAILURE},
        {1, 224, 287, FSA_STS_CT_BAD_STATUS},
        {0, 225, 287, FSA_STS_CT_BAD_RESPONSE},
    };
    const tag_FSA_CONTAINER drive = address(1);
    for (const Case& c : cases) {
        // The model keeps these settings between calls, so all three are set anew for each case.
        removal->forceOnlineVmStatus = c.vmStatus;
        removal->forceOnlineEcho = c.echo;
        removal->forceOnlineStatus = c.ctStatus;
        EXPECT_EQ(FsaContainerForceOnline(adapter.handle(), &drive, 1, 0), c.expected) << c.ctStatus;
    }
}

TEST_F(ContainerRemovalTest, ForceOnlineWithoutCommandOrDriveSendsNothing)
{
    const tag_FSA_CONTAINER drive = address(1);
    EXPECT_EQ(FsaContainerForceOnline(adapter.handle(), &drive, 0, 5), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaContainerForceOnline(adapter.handle(), nullptr, 1, 5), FSA_STS_BAD_PARAMETER);
    // This covers the list read too: the arguments are checked before the offline list is fetched.
    EXPECT_TRUE(adapter.adapter->containerRequests().empty());
}

TEST_F(ContainerRemovalTest, PowerManagementRecordCarriesTheSwitchAndTheTimers)
{
    adapter->m_generalInfo.fsaSupportedOptions3 = 1u << FSA_OPT3_POWER_MANAGEMENT;
    auto pool = Sim::AacSsdCachePoolModel::install(*adapter.adapter);
    // Only drive 4 is known to the model, which makes drive 5 the unknown one at the end of the
    // test.
    pool->containers = {4};
    ASSERT_EQ(FsaContainerSetPowerManagement(adapter.handle(), 4, 9, 10, 20, 30), FSA_STS_SUCCESS);
    const std::vector<unsigned char>& on = pool->powerSettings.at(4);
    // The length must be asserted first, since the loop below indexes up to the size of the
    // structure.
    ASSERT_GE(on.size(), sizeof(PM_CONFIG_DATA_S));
    const FsaByteReader r(on.data(), on.size());
    EXPECT_EQ(r.u32(0), 1u);
    EXPECT_EQ(r.u32(4), 1u) << "any non-zero switch is sent as 1";
    EXPECT_EQ(r.u32(8), 10u);
    EXPECT_EQ(r.u32(12), 20u);
    EXPECT_EQ(r.u32(16), 30u);
    // The five words checked above fill bytes 0 to 19; everything after them must go out as zero.
    for (size_t at = 20; at < sizeof(PM_CONFIG_DATA_S); ++at)
        ASSERT_EQ(on[at], 0u) << at;

    ASSERT_EQ(FsaContainerSetPowerManagement(adapter.handle(), 4, 0, 1, 2, 3), FSA_STS_SUCCESS);
    // The second request replaced the record kept for drive 4, so the switch now reads 0 where it
    // read 1.
    EXPECT_EQ(FsaByteReader(pool->powerSettings.at(4).data(), 448).u32(4), 0u);
    EXPECT_EQ(FsaContainerSetPowerManagement(adapter.handle(), 5, 1, 1, 2, 3), 92u) << "unknown drive";
}

} // namespace
