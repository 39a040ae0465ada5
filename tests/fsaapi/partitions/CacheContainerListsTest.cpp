// The QorIo logical-device lists: the list request with its statuses and
// the SSD-cache drives it adds, the refresh of both lists with unique
// numbers for offline devices, and the lookup of a container by handle.
#include "fsaapi/ctrequests/logical/CtContainerList.h"
#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/partitions/CtPartitionCache.h"
#include "fsaapi/ctrequests/logical/CtUpdateContainerLists.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/logical/AacPartitionTable.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

namespace {

using Sim::AacPartitionTable;

// The fixture puts an adapter on a simulated kernel and lets the table answer its logical-device
// requests. Construction follows declaration order, so the kernel exists before the adapter and
// the adapter before the table that is attached to it. A test arranges the table, calls the
// library through context(), then reads what was kept in m_qorIoLists or which requests were sent.
class CacheContainerListsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Bit 9 turns the list interface on. With this word at 0, CT_GetContainerList returns 0
        // without a list request and CT_UpdateContainerLists answers FSA_STS_NOT_SUPPORTED.
        adapter->m_generalInfo.fsaSupportedOptions2 |= 1u << 9;
        adapter.adapter->model().containerLimit = 8;
    }
    FSAAPI_CONTEXT* context() { return adapter.context.get(); }
    // Reads the device number at offset 20 of a kept offline record. It is signed because a device
    // may state -1; a record filled with 0xFF reads as -1 too.
    int32_t numberOf(size_t offlineIndex) const
    {
        const std::vector<unsigned char>& record = adapter->m_qorIoLists.offline.at(offlineIndex);
        return FsaByteReader(record.data(), record.size()).s32(20);
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    AacPartitionTable table{*adapter.adapter};
};

TEST_F(CacheContainerListsTest, ListRequestReadsTheListAndItsStatus)
{
    // Command 2 is neither the online nor the offline list command, so the call raises an error
    // instead of returning a count.
    EXPECT_EQ(FsaRaisedStatus([&] { CT_GetContainerList(context(), 2); }), FSA_STS_BAD_PARAMETER);

    table->onlineList = {3, 1, 4, 7, 5, 9, 2, 6, 8, 10}; // more than the adapter's 8 containers
    table->listAge = 0x1234;
    EXPECT_EQ(CT_GetContainerList(context(), QORIO_CMD_GET_LOGDEV_LIST), 8u);
    const FsaQorIoLogDevList& online = adapter->m_qorIoLists.onlineList;
    EXPECT_EQ(adapter->m_qorIoLists.maxContainers, 8u);
    EXPECT_EQ(online.age, 0x1234u);
    // The first eight of the ten numbers are kept in the adapter's own order, unsorted; 8 and 10
    // fall off the end.
    EXPECT_EQ(online.entries, (std::vector<uint32_t>{3, 1, 4, 7, 5, 9, 2, 6}));
    const auto requests = adapter.adapter->containerRequests();
    // One more request may follow the list request, so it is looked for in the last place and,
    // failing that, in the one before it.
    const auto& sent = requests.back().subcommand == 229 ? requests.back() : requests[requests.size() - 2];
    EXPECT_EQ(sent.parameters[2], 218u);
    // Room for eight numbers of 4 bytes after an 8-byte header gives 40. The comparison covers
    // just the low 16 bits of the size.
    EXPECT_EQ(sent.answerSize & 0xFFFF, 8u * 4 + 8);

    struct Case {
        uint32_t qorIoStatus;
        FSA_STATUS raised;
    } cases[] = {{219, FSA_STS_DEVICE_NOT_FOUND}, {226, FSA_STS_FAILURE}, {300, FSA_STS_CT_BAD_STATUS}};
    // The first pass is the one that shows the clearing: the eight entries read above are still
    // there when status 219 arrives. `online` refers to the adapter's own list, so it shows the
    // change without being fetched again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qorIoStatus);
        table->listStatus = c.qorIoStatus;
        EXPECT_EQ(FsaRaisedStatus([&] { CT_GetContainerList(context(), QORIO_CMD_GET_LOGDEV_LIST); }), c.raised);
        EXPECT_TRUE(online.entries.empty());
    }

    // Without the interface nothing is asked beyond the container count.
    adapter->m_generalInfo.fsaSupportedOptions2 = 0;
    adapter.adapter->clearRequests();
    EXPECT_EQ(CT_GetContainerList(context(), QORIO_CMD_GET_OFFLINE_LOGDEV_LIST), 0u);
    EXPECT_TRUE(adapter.adapter->containerRequests().empty());

    // A container count beyond any adapter is refused.
    adapter->m_qorIoLists.maxContainers = 0;
    // With the kept count set back to 0, the call has to take this new limit from the adapter
    // instead of working on with the 8 it knew.
    adapter.adapter->model().containerLimit = 0x10000000;
    EXPECT_EQ(FsaRaisedStatus([&] { CT_GetContainerList(context(), QORIO_CMD_GET_LOGDEV_LIST); }),
              FSA_STS_BAD_ADAPTER_ANSWER);
}

// A list that counts more logical drives than it delivers, in pages or in
// one FIB it fills: only the numbers that arrived are listed (the zeroed
// rest of the buffer would list logical drive 0 again and again).
TEST_F(CacheContainerListsTest, ListTakesOnlyTheNumbersDelivered)
{
    adapter.adapter->model().containerLimit = 200;
    const struct {
        const char* name;
        bool paged;
        // `carried` numbers are put in the answer, `counted` is what its header claims, and
        // `listed` is what must come out. The paged answer claims 180 but brings 150, so 150 are
        // listed. The single FIB claims 120 and is given 115, but has room for 110, so 110 are
        // listed.
        uint32_t carried, counted, listed;
    } cases[] = {{"pages", true, 150, 180, 150}, {"one FIB", false, 115, 120, 110}}; // a small FIB carries 110
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> numbers;
        for (uint32_t k = 0; k < c.carried; ++k)
            numbers.push_back(k + 1);
        // The handler refers to this pass's `c` and `numbers`, so it is good for this pass alone
        // and the next pass installs its own.
        adapter.adapter->setContainerHandler(2, CT_GET_CONTAINER_LIST, [&](const Sim::AacContainerRequest&) {
            Sim::AacContainerAnswer answer;
            answer.result2 = 218; // the QorIo status
            // The count stands at offset 4 and the numbers follow from offset 8, 4 bytes apiece;
            // the first word stays zero.
            answer.data.assign(8 + 4 * numbers.size(), 0);
            Sim::Aac::Bytes out(answer.data);
            out.u32(4, c.counted);
            for (size_t k = 0; k < numbers.size(); ++k)
                out.u32(8 + 4 * k, numbers[k]);
            // With 150 numbers the answer is 8 + 600 = 608 bytes, more than one page of 432, so
            // the list has to be put together from several pieces.
            if (c.paged) {
                answer.paging = Sim::AacContainerAnswer::Paging::FirstPageIn200;
                answer.pageSize = 432;
            }
            return answer;
        });
        EXPECT_EQ(CT_GetContainerList(context(), QORIO_CMD_GET_LOGDEV_LIST), c.listed);
        // The trimming comes after the call because the handler reads `numbers`; for the single
        // FIB it cuts 115 down to the 110 expected.
        numbers.resize(c.listed);
        EXPECT_EQ(adapter->m_qorIoLists.onlineList.entries, numbers);
    }
}

TEST_F(CacheContainerListsTest, SsdCacheDrivesJoinTheListThatHoldsThem)
{
    // Bit 17 announces the SSD cache's container list. While it is clear, the list calls ask for
    // no drive's record.
    adapter->m_generalInfo.fsaSupportedOptions3 |= 1u << 17;
    table->ssdCacheDrives = {40, 41, 42};
    // Bit 22 in a record marks an SSD-cache drive, so 40 and 42 qualify and 41 does not. The
    // record of 42 is refused at first, which makes the online call pass over it without failing.
    // Hence 1 and 40 are listed.
    table->logDevInfo[40] = AacPartitionTable::logDevRecord(0x400, 40, 1u << 22);
    table->logDevInfo[41] = AacPartitionTable::logDevRecord(0x410, 41, 0);
    table->logDevInfo[42] = AacPartitionTable::logDevRecord(0x420, 42, 1u << 22);
    table->logDevInfoRefused = {42};
    table->onlineList = {1};
    EXPECT_EQ(CT_GetContainerList(context(), QORIO_CMD_GET_LOGDEV_LIST), 2u);
    EXPECT_EQ(adapter->m_qorIoLists.onlineList.entries, (std::vector<uint32_t>{1, 40}));

    // The offline list looks only at the drives not yet found.
    table->logDevInfoRefused.clear();
    adapter.adapter->clearRequests();
    // The order of the two calls matters: drive 40 was found by the online call and is not looked
    // up again. Drive 41 is examined once more and still lacks bit 22, while 42 can now be read
    // and joins the empty offline list.
    EXPECT_EQ(CT_GetContainerList(context(), QORIO_CMD_GET_OFFLINE_LOGDEV_LIST), 1u);
    EXPECT_EQ(adapter->m_qorIoLists.offlineList.entries, (std::vector<uint32_t>{42}));
    std::vector<uint32_t> looked;
    for (const auto& request : adapter.adapter->containerRequests())
        if (request.subcommand == 234) {
            looked.push_back(request.parameters[0]);
            EXPECT_EQ(request.parameters[1], 1u);
        }
    EXPECT_EQ(looked, (std::vector<uint32_t>{41, 42}));
}

// An SSD-cache list that fills the whole room is read as it stands.
TEST_F(CacheContainerListsTest, AFullSsdCacheListIsStillAList)
{
    adapter->m_generalInfo.fsaSupportedOptions3 |= 1u << 17;
    for (uint32_t n = 1; n <= 512; ++n)
        table->ssdCacheDrives.push_back(100 + n);
    // The 512 drives are 101 to 612 and just the last has a record, so finding 612 shows that the
    // list was read to its very end.
    table->logDevInfo[612] = AacPartitionTable::logDevRecord(0x612, 612, 1u << 22);
    table->onlineList = {1};
    EXPECT_EQ(CT_GetContainerList(context(), QORIO_CMD_GET_LOGDEV_LIST), 2u);
    EXPECT_EQ(adapter->m_qorIoLists.onlineList.entries, (std::vector<uint32_t>{1, 612}));
}

// An adapter without the SSD cache's container list has no SSD-cache drive
// to look for: reading either list asks for no logical device's record.
TEST_F(CacheContainerListsTest, WithoutTheSsdCacheListNoDriveIsLookedFor)
{
    table->onlineList = {1, 2};
    table->offlineList = {5};
    EXPECT_EQ(CT_GetContainerList(context(), QORIO_CMD_GET_LOGDEV_LIST), 2u);
    EXPECT_EQ(CT_GetContainerList(context(), QORIO_CMD_GET_OFFLINE_LOGDEV_LIST), 1u);
    EXPECT_EQ(adapter->m_qorIoLists.onlineList.entries, (std::vector<uint32_t>{1, 2}));
    for (const auto& request : adapter.adapter->containerRequests())
        EXPECT_NE(request.subcommand, 234u);
}

TEST_F(CacheContainerListsTest, RefreshGivesOfflineDevicesNumbersNoOtherDeviceShows)
{
    table->onlineList = {0, 1, 2};
    // The online list gives logical-drive numbers, but the refresh keeps handles: each number is
    // translated through its serial number here, so 0, 1, 2 become 0x100, 0x101, 0x102.
    table->serialUids = {{0, 0x100}, {1, 0x101}, {2, 0x102}};
    table->offlineList = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5};
    table->logDevInfo[0xA0] = AacPartitionTable::logDevRecord(0xA0, 1);
    table->logDevInfo[0xA1] = AacPartitionTable::logDevRecord(0xA1, 1);
    table->logDevInfo[0xA2] = AacPartitionTable::logDevRecord(0xA2, -1);
    table->logDevInfo[0xA3] = AacPartitionTable::logDevRecord(0xA3, 3);
    table->logDevInfoRefused = {0xA3};
    table->logDevInfo[0xA4] = AacPartitionTable::logDevRecord(0xA4, 5, 1u << 22); // SSD cache: never renumbered
    table->logDevInfo[0xA5] = AacPartitionTable::logDevRecord(0xA5, 4);

    ASSERT_EQ(CT_UpdateContainerLists(context()), FSA_STS_SUCCESS);
    const FsaQorIoContainerLists& lists = adapter->m_qorIoLists;
    EXPECT_TRUE(lists.available);
    EXPECT_EQ(lists.online, (std::vector<uint32_t>{0x100, 0x101, 0x102}));
    ASSERT_EQ(lists.offline.size(), 6u);
    // Online drives hold 0, 1 and 2, and the offline records 0xA4 and 0xA5 hold 5 and 4. 0xA0 and
    // 0xA1 both state the taken number 1, so they receive the lowest free ones, 3 and then 6. The
    // later records must therefore be known before a number is given out. The 3 stated by 0xA3
    // does not count, as its record was refused.
    EXPECT_EQ(numberOf(0), 3);
    EXPECT_EQ(numberOf(1), 6);
    // A device that states -1 keeps its place as a record of 0xFF bytes, so positions in `offline`
    // still match the adapter's list.
    EXPECT_EQ(lists.offline[2], std::vector<unsigned char>(432, 0xFF));
    EXPECT_EQ(lists.offline[3], std::vector<unsigned char>(432, 0xFF)) << "a record the adapter refused";
    EXPECT_EQ(numberOf(4), 5);
    EXPECT_EQ(numberOf(5), 4);

    EXPECT_EQ(CT_FindCtrNumFromHandle(context(), 0x101), 1);
    // The lookup returns the number given by the refresh, not the 1 that the device itself states.
    EXPECT_EQ(CT_FindCtrNumFromHandle(context(), 0xA1), 6);
    EXPECT_EQ(CT_FindCtrNumFromHandle(context(), 0xBEEF), -1);

    // A list the adapter refuses is returned and leaves no lists to trust.
    table->listStatus = 219;
    EXPECT_EQ(CT_UpdateContainerLists(context()), FSA_STS_DEVICE_NOT_FOUND);
    EXPECT_FALSE(lists.available);

    // Without the interface: 31, and the container count is known after.
    adapter->m_generalInfo.fsaSupportedOptions2 = 0;
    adapter->m_qorIoLists.maxContainers = 0;
    EXPECT_EQ(CT_UpdateContainerLists(context()), FSA_STS_NOT_SUPPORTED);
    EXPECT_EQ(lists.maxContainers, 8u);
}

TEST_F(CacheContainerListsTest, ConfigurationSnapshotReadsTheListsAsTheAdapterHasThemNow)
{
    adapter->m_generalInfo.fsaSupportedOptions3 |= 1u << 3;
    adapter.adapter->setContainerHandler(2, CT_GET_LOGDEV_SEGMENT64_LIST, [](const Sim::AacContainerRequest&) {
        Sim::AacContainerAnswer answer;
        answer.result2 = 218;
        answer.data.assign(8, 0);
        return answer;
    });
    table->onlineList = {2};
    table->serialUids = {{2, 0x52}};
    table->logDevInfo[0x52] = AacPartitionTable::logDevRecord(0x52, 2);
    table->offlineList = {0xA0};
    table->logDevInfo[0xA0] = AacPartitionTable::logDevRecord(0xA0, 2);

    // No refresh runs beforehand, so the snapshot has to read both lists itself. Online devices
    // come first, followed by the offline ones.
    FsaGetQorIoConfig(adapter.context.get());
    ASSERT_NE(adapter->m_qorIoConfig, nullptr);
    const FsaQorIoAdapterConfig& config = *adapter->m_qorIoConfig;
    ASSERT_EQ(config.m_firstLevel.size(), 2u);
    EXPECT_EQ(config.m_firstLevel[0]->id(), 0x52u);
    EXPECT_EQ(config.m_firstLevel[1]->id(), 0xA0u);
    // The offline device states 2, which the online drive holds, and the lowest free number is 0.
    EXPECT_EQ(FsaByteReader(config.m_firstLevel[1]->m_record, 432).u32(20), 0u) << "renumbered past the online drive";
}

} // namespace
