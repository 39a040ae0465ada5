// The cache-setting calls of one logical drive: the read and write cache,
// the SSD cache's write-cache preference and ITP caching, the checks before
// any of them is sent, reading the settings back from the configuration
// snapshot, the cache statistics or the drive's partition, releasing a
// drive's buffers and finding buffers of drives that are gone.
#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/ctrequests/logical/CtSsdCachePool.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"
#include "fsaapi/logical/changes/FsaContainerCacheSettings.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/logical/AacContainerCache.h"
#include "simulator/aac/logical/AacContainerInfo.h"
#include "simulator/aac/AacDiskNodes.h"
#include "simulator/aac/AacFib.h"
#include "simulator/aac/logical/AacLogicalDriveCommands.h"
#include "simulator/aac/logical/AacPartitionTable.h"
#include "simulator/aac/logical/AacSsdCachePool.h"
#include "simulator/kernel/SimBytes.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using Sim::AacPartitionRecord;
constexpr uint32_t Owner = 0xC0FFEE;
constexpr uint32_t Drive = 2;  // an ordinary logical drive on table entry 1
constexpr uint32_t Hidden = 9; // a logical drive beyond the accessible count

class ContainerCacheSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FSA_GENERAL_INFO2& general = adapter->m_generalInfo;
        general.adapterSerial[0] = Owner;
        adapter.adapter->model().containerLimit = 16;
        general.fsaMaxContainerNumber = 15;
        general.fsaMaxAccessibleContainers = 8;
        general.maxLogicalDriveMembers = 16;
        general.fsaSupportedOptions3 = 1u << FSA_OPT3_TEMBRA_WRITE_CACHE;
        Sim::AacPartitionSlice slice;
        slice.handle = 0x100;
        slice.sizeSectors = 100000;
        table->slices.push_back(slice);
        // Drive 2's partition keeps write cache 5 and read cache 1.
        table->table.push_back(AacPartitionRecord::make(Owner, 0, Drive, 1, 128, 1000).u16(56, 1).u8(136, 5).u8(137, 1));
        table->table.push_back(AacPartitionRecord::make(Owner, 0, Hidden, 1, 2000, 1000).u16(56, 1));
        table->drives[Drive].members = {1};
        table->drives[Hidden].members = {2};
        containers->extras[Drive].sizeSectors = 1000;
        containers->extras[Hidden].sizeSectors = 1000;
        table->partitionUids = {{Drive, 0x2222}, {Hidden, 0x9999}};
        pool = Sim::AacSsdCachePoolModel::install(*adapter.adapter);
        pool->containers = {Drive, Hidden};
    }
    size_t sent(uint32_t subcommand) const
    {
        size_t n = 0;
        for (const Sim::AacContainerRequest& request : adapter.adapter->containerRequests())
            n += request.subcommand == subcommand;
        return n;
    }
    FSA_CONTAINER_INFO_EXTND infoOf(uint32_t number) const
    {
        FSA_CONTAINER_INFO_EXTND info{};
        info.container.containerNumber = number;
        return info;
    }
    // The pair one of the read calls gives for `number`, and its status.
    std::pair<FSA_STATUS, std::vector<uint32_t>> pairOf(bool params, uint32_t number)
    {
        const FSA_CONTAINER_INFO_EXTND info = infoOf(number);
        std::vector<uint32_t> pair = {0xAA, 0xBB};
        const FSA_STATUS status = params ? FsaContainerGetCacheParams(adapter.handle(), &info, pair.data(), 8)
                                         : FsaContainerGetCacheMode(adapter.handle(), &info, pair.data());
        return {status, pair};
    }
    using Pair = std::vector<uint32_t>;
    static std::pair<FSA_STATUS, Pair> ok(Pair pair) { return {FSA_STS_SUCCESS, std::move(pair)}; }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    Sim::AacPartitionTable table{*adapter.adapter};
    Sim::AacContainerInfo containers{*adapter.adapter, table};
    Sim::AacContainerCache cache{*adapter.adapter};
    std::shared_ptr<Sim::AacLogicalDriveModel> drives = Sim::AacLogicalDriveModel::install(*adapter.adapter);
    Sim::AacDiskDriver disks{*adapter.adapter};
    std::shared_ptr<Sim::AacSsdCachePoolModel> pool;
};

constexpr uint32_t CtCacheSet = 111, CtItpSupportRrcPool = 254, CtTossCache = 132;

TEST_F(ContainerCacheSettingsTest, CacheSettingsAreSentOnlyWithTheirEnableBits)
{
    struct Case {
        uint32_t read, write, sentRead, sentWrite;
    };
    for (const Case& c : {Case{1, 2, 1, 2}, Case{2, 4, 0, 0}, Case{3, 1, 3, 1}, Case{0, 6, 0, 6}}) {
        const uint32_t settings[2] = {c.read, c.write};
        cache->settingsSent.clear();
        EXPECT_EQ(FsaContainerSetCacheParams(adapter.handle(), Drive, settings), FSA_STS_SUCCESS);
        ASSERT_EQ(cache->settingsSent.size(), 1u);
        const unsigned char* record = cache->settingsSent[0].data();
        EXPECT_EQ(Sim::le32At(record, 0), Drive);
        EXPECT_EQ(Sim::le32At(record, 4), c.sentRead) << c.read;
        EXPECT_EQ(Sim::le32At(record, 8), c.sentWrite) << c.write;
    }
    cache->setStatus = 218;
    const uint32_t settings[2] = {1, 1};
    EXPECT_EQ(FsaContainerSetCacheParams(adapter.handle(), Drive, settings), 321);
    EXPECT_EQ(FsaContainerSetCacheParams(adapter.handle(), Drive, nullptr), FSA_STS_BAD_PARAMETER);
}

TEST_F(ContainerCacheSettingsTest, EverySettingCallRefusesBeforeSending)
{
    const uint32_t settings[2] = {1, 1};
    const std::vector<std::function<FSA_STATUS(uint32_t)>> calls = {
        [&](uint32_t n) { return FsaContainerSetCacheParams(adapter.handle(), n, settings); },
        [&](uint32_t n) { return FsaContainerSetTembraWriteCacheSettings(adapter.handle(), n, 1, 2); },
        [&](uint32_t n) { return FsaContainerSetITPCacheSettings(adapter.handle(), n, 1); },
    };
    containers->extras[5].flags = 1u << 31; // drive 5 is locked
    table->drives[5].members = {1};
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        adapter.adapter->clearRequests();
        EXPECT_EQ(calls[i](4), FSA_STS_CONTAINER_NOT_FOUND);
        EXPECT_EQ(calls[i](Hidden), FSA_STS_HIDDEN_CONTAINER);
        EXPECT_EQ(calls[i](5), FSA_STS_CONTAINER_LOCKED);
        adapter->m_access = FSA_ACC_READ_ONLY;
        EXPECT_EQ(calls[i](Drive), FSA_STS_NEEDS_READ_WRITE);
        adapter->m_access = FSA_ACC_READ_WRITE;
        EXPECT_EQ(sent(CtCacheSet) + sent(CtItpSupportRrcPool), 0u);
    }
    // With the third count in force, drive 9 is below it and may be changed.
    adapter->m_generalInfo.fsaSupportedOptions3 |= 1u << 28;
    adapter->m_generalInfo.controllerModeCode = 4;
    adapter->m_generalInfo.thirdContainerCount = 12;
    EXPECT_EQ(calls[0](Hidden), FSA_STS_SUCCESS);
}

TEST_F(ContainerCacheSettingsTest, SsdCacheSettingsOfOneDriveAndOfAll)
{
    constexpr uint32_t WriteCacheOperation = 9; // kind 1
    EXPECT_EQ(FsaContainerSetTembraWriteCacheSettings(adapter.handle(), Drive, 1, 3), FSA_STS_SUCCESS);
    EXPECT_EQ((pool->writeCache[{WriteCacheOperation, Drive}]), 3u);
    EXPECT_EQ(FsaContainerSetTembraWriteCacheSettings(adapter.handle(), Drive, 1, 7), FSA_STS_SUCCESS);
    EXPECT_EQ((pool->writeCache[{WriteCacheOperation, Drive}]), 0xFFFFFFFFu);

    adapter->m_generalInfo.fsaSupportedOptions3 |= 1u << FSA_OPT3_SSD_CACHE_POOL;
    EXPECT_EQ(FsaContainerSetITPCacheSettings(adapter.handle(), Drive, 1), FSA_STS_SUCCESS);
    EXPECT_TRUE(pool->itpCaching[Drive]);

    adapter->m_generalInfo.fsaSupportedOptions3 = 1u << FSA_OPT3_TEMBRA_WRITE_CACHE;
    adapter.adapter->clearRequests();
    EXPECT_EQ(FsaTembraWriteCacheDisableAll(adapter.handle()), FSA_STS_NOT_SUPPORTED);
    EXPECT_EQ(sent(CtItpSupportRrcPool), 0u);
    adapter->m_generalInfo.fsaSupportedOptions3 |= 1u << FSA_OPT3_TEMBRA_NEWER;
    EXPECT_EQ(FsaTembraWriteCacheDisableAll(adapter.handle()), FSA_STS_SUCCESS);
    EXPECT_EQ(sent(CtItpSupportRrcPool), 1u);
    EXPECT_EQ((pool->writeCache[{WriteCacheOperation, TEMBRA_ALL_CONTAINERS}]), 0u);
}

TEST_F(ContainerCacheSettingsTest, SettingsFromTheConfigurationSnapshot)
{
    auto config = std::make_unique<FsaQorIoAdapterConfig>(adapter.context.get());
    for (auto [number, flags, mode] : {std::tuple<uint32_t, uint32_t, uint32_t>{3, 1, 1}, {4, 2, 0}}) {
        std::vector<unsigned char> record = Sim::AacPartitionTable::logDevRecord(0x40 + number, number);
        Sim::Aac::Bytes out(record);
        out.u32(144, 7);     // read cache
        out.u32(148, 0x55);  // write cache setting
        out.u32(152, flags); // write cache flags
        out.u32(156, mode);
        auto logDev = std::make_unique<FsaQorIoLogDevInfo>(record.data());
        (number == 3 ? config->m_firstLevel : config->m_secondLevel).push_back(std::move(logDev));
    }
    adapter->m_qorIoConfig = std::move(config);
    EXPECT_EQ(pairOf(false, 3), ok({7, 8 + 2}));
    EXPECT_EQ(pairOf(false, 4), ok({7, 4}));
    EXPECT_EQ(pairOf(true, 3), ok({7, 0x55}));
    EXPECT_EQ(pairOf(false, 6), ok({0, 0}));
}

TEST_F(ContainerCacheSettingsTest, CacheModeFromTheStatisticsOrAPhantom)
{
    cache->drives[Drive] = {0, 3, 9};
    EXPECT_EQ(pairOf(false, Drive), ok({3, 9}));
    // Number 6 is known only from a partition that names it; 7 from nothing.
    table->table.push_back(AacPartitionRecord::make(Owner, 0, 6, 1, 5000, 100).u16(56, 1));
    EXPECT_EQ(pairOf(false, 6), ok({0, 0}));
    EXPECT_EQ(pairOf(false, 7).first, FSA_STS_CONTAINER_NOT_FOUND);
    // With the offline list, only its records count.
    adapter->m_generalInfo.fsaSupportedOptions2 |= 1u << 9;
    adapter->m_qorIoLists.offline = {Sim::AacPartitionTable::logDevRecord(0x77, 7)};
    EXPECT_EQ(pairOf(false, 7), ok({0, 0}));
    EXPECT_EQ(pairOf(false, 6).first, FSA_STS_CONTAINER_NOT_FOUND);
    cache->statsStatus = 1;
    EXPECT_EQ(pairOf(false, Drive).first, 329);
}

TEST_F(ContainerCacheSettingsTest, CacheParamsFromTheDrivesPartition)
{
    EXPECT_EQ(pairOf(true, Drive), ok({1, 5}));
    // A snapshot (type 5) reports its source's partition; a morph (type 7)
    // the drive it becomes; a morph that names itself is a broken answer.
    table->drives[10] = {5, {}, true};
    containers->extras[10].related[0] = Drive;
    table->drives[11] = {7, {1}, true};
    containers->extras[11].related[1] = 10;
    table->drives[12] = {7, {1}, true};
    containers->extras[12].related[1] = 12;
    EXPECT_EQ(pairOf(true, 10), ok({1, 5}));
    EXPECT_EQ(pairOf(true, 11), ok({1, 5}));
    EXPECT_EQ(pairOf(true, 12).first, FSA_STS_CONTAINER_NOT_FOUND);
    EXPECT_EQ(pairOf(true, 13).first, FSA_STS_CONTAINER_NOT_FOUND);
    EXPECT_EQ(FsaContainerGetCacheParams(adapter.handle(), nullptr, nullptr, 0), FSA_STS_BAD_PARAMETER);
}

TEST_F(ContainerCacheSettingsTest, BuffersOfDrivesThatAreGone)
{
    cache->drives[Drive] = {4, 0, 0}; // a drive that exists
    EXPECT_EQ(FsaAreThereOphanRawBuffers(adapter.handle(), 1), 0);
    EXPECT_TRUE(cache->tossed.empty());

    cache->drives[6] = {3, 0, 0};
    table->serialUids = {{6, 0x6666}};
    EXPECT_EQ(FsaAreThereOphanRawBuffers(adapter.handle(), 0), FSA_STS_SUCCESS);
    EXPECT_TRUE(cache->tossed.empty());
    EXPECT_EQ(FsaAreThereOphanRawBuffers(adapter.handle(), 1), FSA_STS_SUCCESS);
    EXPECT_EQ(cache->tossed, std::vector<uint32_t>{6});
    EXPECT_EQ(cache->drives[6].buffers, 0u);

    uint32_t released = 0;
    cache->drives[Drive].buffers = 4;
    const tag_FSA_CONTAINER address{Drive, 0x2222, Owner};
    EXPECT_EQ(FsaReleaseContainerCache(adapter.handle(), &address, &released), FSA_STS_SUCCESS);
    EXPECT_EQ(released, 4u);
    cache->tossStatus = 1;
    EXPECT_EQ(FsaReleaseContainerCache(adapter.handle(), &address, nullptr), 328);
    EXPECT_EQ(sent(CtTossCache), 3u);
}

} // namespace
