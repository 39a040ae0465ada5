#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/ctrequests/logical/CtContainerRecord.h"
#include "fsaapi/ctrequests/logical/CtDriveRecordRequests.h"
#include "fsaapi/ctrequests/exchange/CtInvalidateCache.h"
#include "fsaapi/partitions/CtPartitionRead.h"
#include "fsaapi/ctrequests/exchange/CtReadMemo.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/devicerequest/ScsiSendFib.h"
#include "fsaapi/os/services/FaosServices.h"
#include "fsaapi/os/scsi/FaosScsiCommand.h"
#include "tests/support/rigs/FsaTestAdapter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

namespace {

// An adapter whose slices, boot records, partition count and logical-drive
// identifiers change between answers, so that a read answered from kept
// answers shows, and which counts what it was asked.
class ConfigReadMemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Sim::AacAdapter& a = *adapter.adapter;
        a.setContainerHandler(2, CT_GET_SLICE_INFO, [this](const Sim::AacContainerRequest& request) {
            Sim::AacContainerAnswer answer;
            answer.data.assign(32, 0);
            Sim::Aac::Bytes(answer.data).u32(24, 1000 * request.parameters[0] + generation);
            return answer;
        });
        a.setContainerHandler(2, CT_READ_MBR, [this](const Sim::AacContainerRequest&) {
            Sim::AacContainerAnswer answer;
            answer.ctStatus = 132;
            answer.data.assign(48, 0);
            Sim::Aac::Bytes(answer.data).u32(4, generation);
            return answer;
        });
        a.setContainerHandler(2, CT_GET_PARTITION_COUNT, [this](const Sim::AacContainerRequest&) {
            Sim::AacContainerAnswer answer;
            answer.ctStatus = 10 + generation;
            return answer;
        });
        a.setContainerHandler(2, CT_CID_TO_32BITS_UID, [this](const Sim::AacContainerRequest& request) {
            Sim::AacContainerAnswer answer;
            answer.ctStatus = request.parameters[0] == 9 ? 12 : 218; // container 9 does not exist
            answer.result1 = 0xC0DE0000 + request.parameters[0] + generation;
            return answer;
        });
        a.setContainerHandler(2, CT_WRITE_MBR, [](const Sim::AacContainerRequest&) { return Sim::AacContainerAnswer(); });
    }

    std::size_t asked(uint32_t subcommand) const
    {
        const auto requests = adapter.adapter->containerRequests();
        return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [&](const auto& request) {
            return request.subcommand == subcommand;
        }));
    }

    uint64_t sliceSize(uint32_t slice)
    {
        uint64_t size = 0;
        CT_GetSliceInfo(adapter.context.get(), slice, &size, nullptr, nullptr, nullptr, nullptr, nullptr);
        return size;
    }

    uint32_t partitionsOnSlice(uint32_t slice)
    {
        SliceMBR record{};
        EXPECT_TRUE(CT_ReadMBR(adapter.context.get(), slice, &record));
        return record.partitionCount;
    }

    uint32_t uidOf(uint32_t container, FSA_STATUS expected = FSA_STS_SUCCESS)
    {
        uint32_t uid = 0;
        EXPECT_EQ(expected, CT_GetContainerSerialNumber(adapter.handle(), container, &uid));
        return uid;
    }

    // Reads each kind twice; answers whether every answer was of the
    // adapter's state `expected`.
    bool everyReadSees(uint32_t expected)
    {
        bool all = true;
        for (int pass = 0; pass < 2; ++pass) {
            all = all && sliceSize(3) == 3000 + expected && sliceSize(4) == 4000 + expected;
            all = all && partitionsOnSlice(3) == expected;
            all = all && CT_GetPartitionTableSize(adapter.context.get()) == 10 + expected;
            all = all && uidOf(1) == 0xC0DE0001 + expected;
        }
        return all;
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    uint32_t generation = 0;
    // The reads below run as inside one public call.
    std::unique_ptr<CtReadMemoScope> call{new CtReadMemoScope(adapter.context.get())};
};

TEST_F(ConfigReadMemoTest, IdenticalReadsAreAskedOnceUntilTheConfigurationChanges)
{
    EXPECT_TRUE(everyReadSees(0));
    EXPECT_EQ(2u, asked(CT_GET_SLICE_INFO)); // one per slice
    EXPECT_EQ(1u, asked(CT_READ_MBR));
    EXPECT_EQ(1u, asked(CT_GET_PARTITION_COUNT));
    EXPECT_EQ(1u, asked(CT_CID_TO_32BITS_UID));
    // Another container or another slice is another read.
    EXPECT_EQ(0xC0DE0002u, uidOf(2));
    EXPECT_EQ(2u, asked(CT_CID_TO_32BITS_UID));

    // The adapter changed and the cache was marked stale: everything is
    // asked again, once.
    generation = 1;
    CT_InvalidateCache(adapter.context.get());
    EXPECT_TRUE(everyReadSees(1));
    EXPECT_EQ(4u, asked(CT_GET_SLICE_INFO));
    EXPECT_EQ(2u, asked(CT_READ_MBR));
    EXPECT_EQ(2u, asked(CT_GET_PARTITION_COUNT));
}

TEST_F(ConfigReadMemoTest, ARequestThatMayChangeTheConfigurationDropsTheKeptAnswers)
{
    EXPECT_TRUE(everyReadSees(0));
    // A write of a boot record, with no invalidation after it.
    generation = 1;
    CT_WriteMBR(adapter.context.get(), 3, 7);
    EXPECT_TRUE(everyReadSees(1));

    // A SCSI command that writes to a drive.
    generation = 2;
    unsigned char block[512] = {};
    const unsigned char cdb[10] = {0x2A};
    FSA_STORAGE_DEVICE drive = FsaTestDeviceAddress(0, 0, 0);
    FSA_SCSI_COMMAND write{};
    write.device = &drive;
    write.cdbLength = sizeof cdb;
    write.cdb = cdb;
    write.direction = FSA_SCSI_DATA_OUT;
    write.data = block;
    write.dataLength = sizeof block;
    FsaRaisedStatus([&] { faux_SendScsiCommand(adapter.context.get(), write); });
    EXPECT_TRUE(everyReadSees(2));

    // A read keeps them.
    const std::size_t before = asked(CT_GET_SLICE_INFO);
    CT_GetScsiMethod(adapter.context.get());
    EXPECT_EQ(3000u + 2, sliceSize(3));
    EXPECT_EQ(before, asked(CT_GET_SLICE_INFO));
}

TEST_F(ConfigReadMemoTest, PastItsCallAnAnswerStandsOnlyBesideAValidPartitionCache)
{
    EXPECT_TRUE(everyReadSees(0));
    call.reset();
    // Outside a call every read asks.
    generation = 1;
    EXPECT_EQ(3001u, sliceSize(3));
    EXPECT_EQ(3001u, sliceSize(3));
    EXPECT_EQ(4u, asked(CT_GET_SLICE_INFO));

    // The next call asks again: the partition cache was not valid.
    call.reset(new CtReadMemoScope(adapter.context.get()));
    EXPECT_TRUE(everyReadSees(1));
    EXPECT_EQ(6u, asked(CT_GET_SLICE_INFO));

    // With the partition cache valid the answers outlive the call, until
    // the cache is invalidated.
    adapter->m_cacheValid = 1;
    call.reset(new CtReadMemoScope(adapter.context.get()));
    generation = 2;
    EXPECT_TRUE(everyReadSees(1));
    EXPECT_EQ(6u, asked(CT_GET_SLICE_INFO));
    CT_InvalidateCache(adapter.context.get());
    EXPECT_TRUE(everyReadSees(2));
    EXPECT_EQ(8u, asked(CT_GET_SLICE_INFO));
}

// The cache statistics, read once per logical drive by a listing, are one
// read while the answers are kept; another size is another read, and a
// refusal is given again as a refusal.
TEST_F(ConfigReadMemoTest, CacheStatisticsAreReadOnceWhileTheAnswersAreKept)
{
    uint32_t ctStatus = 218;
    adapter.adapter->setContainerHandler(2, CT_CACHE_STAT, [&](const Sim::AacContainerRequest&) {
        Sim::AacContainerAnswer answer;
        answer.ctStatus = ctStatus;
        answer.data.assign(64, static_cast<unsigned char>(0x10 + generation));
        return answer;
    });
    std::vector<unsigned char> first(64, 0), second(64, 0xEE), shorter(32, 0);
    EXPECT_EQ(FSA_STS_SUCCESS, CT_GetGlobalCacheStats(adapter.context.get(), 0, 64, first.data()));
    generation = 1;
    EXPECT_EQ(FSA_STS_SUCCESS, CT_GetGlobalCacheStats(adapter.context.get(), 0, 64, second.data()));
    EXPECT_EQ(std::vector<unsigned char>(64, 0x10), second);
    EXPECT_EQ(1u, asked(CT_CACHE_STAT));
    EXPECT_EQ(FSA_STS_SUCCESS, CT_GetGlobalCacheStats(adapter.context.get(), 0, 32, shorter.data()));
    EXPECT_EQ(std::vector<unsigned char>(32, 0x11), shorter);
    EXPECT_EQ(2u, asked(CT_CACHE_STAT));

    ctStatus = 1;
    CT_InvalidateCache(adapter.context.get());
    EXPECT_EQ(329, CT_GetGlobalCacheStats(adapter.context.get(), 0, 64, first.data()));
    EXPECT_EQ(329, CT_GetGlobalCacheStats(adapter.context.get(), 0, 64, first.data()));
    EXPECT_EQ(3u, asked(CT_CACHE_STAT));

    // Outside a call every read asks.
    call.reset();
    ctStatus = 218;
    EXPECT_EQ(FSA_STS_SUCCESS, CT_GetGlobalCacheStats(adapter.context.get(), 0, 64, first.data()));
    EXPECT_EQ(FSA_STS_SUCCESS, CT_GetGlobalCacheStats(adapter.context.get(), 0, 64, first.data()));
    EXPECT_EQ(5u, asked(CT_CACHE_STAT));
}

TEST_F(ConfigReadMemoTest, APartOfTheCacheStatisticsSharesTheWholeReadsKeptAnswer)
{
    adapter.adapter->setContainerHandler(2, CT_CACHE_STAT, [&](const Sim::AacContainerRequest&) {
        Sim::AacContainerAnswer answer;
        answer.ctStatus = 218;
        for (int i = 0; i < 64; ++i)
            answer.data.push_back(static_cast<unsigned char>(i + 16 * generation));
        return answer;
    });
    const auto part = [&](uint32_t offset, uint32_t length) {
        std::vector<unsigned char> bytes(length, 0xEE);
        EXPECT_EQ(FSA_STS_SUCCESS,
                  CT_GetGlobalCacheStatsPart(adapter.context.get(), 0, 64, offset, bytes.data(), length));
        return bytes;
    };
    EXPECT_EQ((std::vector<unsigned char>{60, 61, 62, 63}), part(60, 4));
    EXPECT_EQ(1u, asked(CT_CACHE_STAT));
    generation = 1;
    std::vector<unsigned char> whole(64, 0);
    EXPECT_EQ(FSA_STS_SUCCESS, CT_GetGlobalCacheStats(adapter.context.get(), 0, 64, whole.data()));
    EXPECT_EQ(0, whole[0]);
    EXPECT_EQ((std::vector<unsigned char>{5}), part(5, 1));
    EXPECT_EQ(1u, asked(CT_CACHE_STAT));
    // A part that does not lie inside the answer sends nothing.
    unsigned char out[8];
    EXPECT_EQ(FSA_STS_BAD_PARAMETER, CT_GetGlobalCacheStatsPart(adapter.context.get(), 0, 64, 60, out, 8));
    EXPECT_EQ(1u, asked(CT_CACHE_STAT));

    // Dropped with the other answers: read again, as the adapter now says.
    CT_InvalidateCache(adapter.context.get());
    EXPECT_EQ((std::vector<unsigned char>{16 + 2, 16 + 3}), part(2, 2));
    EXPECT_EQ(2u, asked(CT_CACHE_STAT));
    // Outside a call every read asks.
    call.reset();
    part(0, 0);
    part(0, 0);
    EXPECT_EQ(4u, asked(CT_CACHE_STAT));
}

TEST_F(ConfigReadMemoTest, AHolderKeepsTheAnswersAcrossCallsUntilItsEnd)
{
    call.reset();
    EXPECT_EQ(FSA_STS_INVALID_HANDLE, FsaConfigReadsBegin(nullptr));
    ASSERT_EQ(FSA_STS_SUCCESS, FsaConfigReadsBegin(adapter.handle()));
    for (uint32_t pass = 0; pass < 3; ++pass) {
        generation = pass;
        const CtReadMemoScope oneCall(adapter.context.get());
        EXPECT_TRUE(everyReadSees(0)) << pass;
    }
    EXPECT_EQ(2u, asked(CT_GET_SLICE_INFO));
    // A change still drops them.
    CT_WriteMBR(adapter.context.get(), 3, 7);
    EXPECT_TRUE(everyReadSees(2));
    EXPECT_EQ(FSA_STS_SUCCESS, FsaConfigReadsEnd(adapter.handle()));
    // Past the end (the partition cache not valid) every call asks anew.
    generation = 3;
    const CtReadMemoScope nextCall(adapter.context.get());
    EXPECT_TRUE(everyReadSees(3));
    EXPECT_EQ(6u, asked(CT_GET_SLICE_INFO));
}

TEST_F(ConfigReadMemoTest, ReadsWithOtherRequestDataAreOtherReads)
{
    // The answer tells the request it was sent with: the size of its data
    // and a sum that weighs each byte by its place.
    adapter.adapter->setContainerHandler(2, CT_GET_PARTITION_INFO, [](const Sim::AacContainerRequest& request) {
        Sim::AacContainerAnswer answer;
        answer.ctStatus = 68;
        answer.data.assign(8, 0);
        uint32_t sum = 0;
        for (size_t i = 0; i < request.data.size(); ++i)
            sum += static_cast<uint32_t>(i + 1) * request.data[i];
        Sim::Aac::Bytes(answer.data).u32(0, static_cast<uint32_t>(request.data.size()));
        Sim::Aac::Bytes(answer.data).u32(4, sum);
        return answer;
    });
    const auto read = [&](const std::vector<unsigned char>& request) {
        uint32_t status = 5;
        unsigned char answer[8] = {};
        CtRememberedConfigRead(adapter.context.get(), CT_GET_PARTITION_INFO, &status, nullptr, answer, sizeof answer,
                               0, request.data(), static_cast<uint32_t>(request.size()));
        return FsaByteReader(answer, sizeof answer).u64(0);
    };
    std::vector<unsigned char> zeros(300, 0), oneAtEnd(300, 0), oneAtStart(300, 0), shortZeros(299, 0);
    oneAtEnd.back() = 1;
    oneAtStart.front() = 1;
    const std::vector<unsigned char>* requests[] = {&zeros, &oneAtEnd, &oneAtStart, &shortZeros};
    uint64_t answers[4] = {};
    // Each is asked (the shorter block of zeros too, though the adapter
    // sees the same bytes), and the first three are told apart.
    for (size_t i = 0; i < 4; ++i) {
        answers[i] = read(*requests[i]);
        EXPECT_EQ(i + 1, asked(CT_GET_PARTITION_INFO));
    }
    EXPECT_NE(answers[0], answers[1]);
    EXPECT_NE(answers[0], answers[2]);
    EXPECT_NE(answers[1], answers[2]);
    // Each again is answered from what was kept.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(answers[i], read(*requests[i])) << i;
    EXPECT_EQ(4u, asked(CT_GET_PARTITION_INFO));

    // A request that its answer overwrites is kept as it was sent.
    std::vector<unsigned char> shared(8, 0);
    shared[0] = 7;
    uint32_t status = 5;
    CtRememberedConfigRead(adapter.context.get(), CT_GET_PARTITION_INFO, &status, nullptr, shared.data(), 8, 0,
                           shared.data(), 8);
    EXPECT_EQ(5u, asked(CT_GET_PARTITION_INFO));
    std::vector<unsigned char> asSent(8, 0);
    asSent[0] = 7;
    EXPECT_EQ(FsaByteReader(shared.data(), 8).u64(0), read(asSent));
    EXPECT_EQ(5u, asked(CT_GET_PARTITION_INFO));
}

TEST_F(ConfigReadMemoTest, AnAnswerIsKeptOnlyWhenTheExchangeWorked)
{
    // Not found is the adapter's answer, kept like any other.
    uidOf(9, FSA_STS_CONTAINER_NOT_FOUND);
    uidOf(9, FSA_STS_CONTAINER_NOT_FOUND);
    EXPECT_EQ(1u, asked(CT_CID_TO_32BITS_UID));

    // A failed exchange is not kept: the next read asks again.
    adapter.adapter->failFib(ContainerCommand, EIO, 1);
    EXPECT_NE(FSA_STS_SUCCESS, FsaRaisedStatus([&] { sliceSize(5); }));
    EXPECT_EQ(5000u, sliceSize(5));
    EXPECT_EQ(1u, asked(CT_GET_SLICE_INFO));
}

} // namespace

// A logical drive's record and an in-memory partition entry, read several
// times over by a listing, are asked once while the answers are kept, each
// container and entry on its own; a caller that sleeps polls for a change
// and is asked again.
TEST_F(ConfigReadMemoTest, ContainerRecordsAndPartitionEntriesAreReadOnceUntilASleep)
{
    adapter.adapter->setContainerHandler(2, CT_GET_CONTAINER_INFO, [this](const Sim::AacContainerRequest& request) {
        Sim::AacContainerAnswer answer;
        answer.ctStatus = 2;
        answer.data.assign(CT_CONTAINER_RECORD_SIZE, 0);
        Sim::Aac::Bytes(answer.data).u32(CTTYPE_MEMBER_COUNT, 1 + request.parameters[0] + generation);
        return answer;
    });
    adapter.adapter->setContainerHandler(2, CT_GET_PARTITION_INFO_500, [this](const Sim::AacContainerRequest& request) {
        Sim::AacContainerAnswer answer;
        answer.ctStatus = 68;
        answer.data.assign(FSA_PARTITION_RECORD_SIZE, static_cast<unsigned char>(request.parameters[0] + generation));
        return answer;
    });
    const auto members = [&](uint32_t container) {
        cttype record;
        EXPECT_TRUE(CT_GetContainer(adapter.context.get(), container, &record, nullptr));
        return record.memberCount();
    };
    const auto entryByte = [&](uint32_t entry) {
        Partition partition;
        CT_GetPartitionInMemory(adapter.context.get(), entry, &partition);
        return partition.bytes[0];
    };
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(2u, members(1));
        EXPECT_EQ(3u, members(2));
        EXPECT_EQ(5, entryByte(5));
    }
    EXPECT_EQ(2u, asked(CT_GET_CONTAINER_INFO));
    EXPECT_EQ(1u, asked(CT_GET_PARTITION_INFO_500));

    generation = 1;
    faos_Sleep(1);
    EXPECT_EQ(3u, members(1));
    EXPECT_EQ(6, entryByte(5));
    EXPECT_EQ(3u, asked(CT_GET_CONTAINER_INFO));
    EXPECT_EQ(2u, asked(CT_GET_PARTITION_INFO_500));
}

// A drive's probe information, asked by both the device and the S.M.A.R.T.
// reads of a listing, is one request per drive while the answers are kept;
// a request that may change the configuration asks it again.
TEST_F(ConfigReadMemoTest, ADrivesProbeInformationIsAskedOncePerDriveWhileKept)
{
    uint8_t state = 1;
    adapter.adapter->setDeviceControlHandler(EnhancedGetDeviceProbeInfo,
                                             [&](const Sim::AacAdapter::DeviceControl& request, Sim::Aac::Bytes data) {
                                                 data.u32(0, request.handle + state);
                                                 return 0u;
                                             });
    const auto probed = [&](uint32_t handle) {
        EnhancedGetDeviceProbeInfo_CSS probe;
        EXPECT_EQ(FSA_STS_SUCCESS, SCSI_GetDeviceProbeInfo(adapter.context.get(), handle, &probe));
        return FsaByteReader(probe.bytes, sizeof probe.bytes).u32(0);
    };
    const auto probes = [&]() {
        const auto sent = adapter.adapter->deviceControls();
        return std::count_if(sent.begin(), sent.end(),
                             [](const auto& control) { return control.command == EnhancedGetDeviceProbeInfo; });
    };
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(0x116u, probed(0x115));
        EXPECT_EQ(0x117u, probed(0x116));
    }
    EXPECT_EQ(2, probes());

    state = 2;
    CT_WriteMBR(adapter.context.get(), 3, 7);
    EXPECT_EQ(0x117u, probed(0x115));
    EXPECT_EQ(3, probes());
}
