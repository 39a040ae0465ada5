/*
 * Runs the pool, feature, index list, dirty data and PCI identifier calls against a simulated
 * adapter and checks the statuses they give and the requests that reach the adapter. The option
 * bits set before a call decide whether it finds the pool interface, the newer one or both, so the
 * tests set them first and change them between steps. The state behind the answers is the shared
 * pool record, which the tests fill directly and read back after the calls.
 */
#include "fsaapi/ctrequests/logical/CtContainerRecord.h"
#include "tests/fsaapi/DriveSetTestFixture.h"
#include "simulator/aac/services/AacFlashMemory.h"

#include <cstring>

namespace {

class SsdCachePoolCallsTest : public DriveSetTest {
protected:
    SsdCachePoolCallsTest()
    {
        // Containers 1, 2 and 7 exist; a number such as 3 stands for one that does not.
        pool->containers = {1, 2, 7};
        adapter.adapter->setContainerHandler(Sim::AacVmContainerConfig, CT_CONTAINER_EXISTS,
                                             [this](const Sim::AacContainerRequest& request) {
                                                 Sim::AacContainerAnswer answer;
                                                 // The count in the set is 1 or 0, so it serves
                                                 // directly as the answer to whether the container
                                                 // exists.
                                                 answer.ctStatus = pool->containers.count(request.parameters[0]);
                                                 return answer;
                                             });
        // Container 7 exists but lies past this limit, which the dirty data test relies on.
        info().fsaMaxAccessibleContainers = 4;
    }
    void options3(std::initializer_list<unsigned> bits)
    {
        // Starts from zero so that a call replaces the earlier options; the arguments are bit
        // positions, not masks.
        info().fsaSupportedOptions3 = 0;
        for (unsigned bit : bits)
            info().fsaSupportedOptions3 |= 1u << bit;
    }
    std::vector<Sim::AacContainerRequest> poolRequests(uint32_t operation) const
    {
        std::vector<Sim::AacContainerRequest> found;
        // These requests share one command, and their first parameter tells the operations apart.
        for (const auto& request : requestsOf(CT_ITP_SUPPORT_RRC_POOL))
            if (request.parameters[0] == operation)
                found.push_back(request);
        return found;
    }
};

TEST_F(SsdCachePoolCallsTest, SetJoinsAndLeavesThePoolBySlice)
{
    options3({FSA_OPT3_SSD_CACHE_POOL});
    auto set = drives({6, 1});
    // The call takes the address of a pointer to the list, so the list needs a pointer variable of
    // its own.
    FSA_STORAGE_DEVICE* devices = set.data();
    uint32_t count = 2;
    EXPECT_EQ(FsaStorageDeviceSetCachePool(adapter.handle(), &devices, &count, 1), FSA_STS_SUCCESS);
    EXPECT_EQ(pool->pool, (std::vector<uint32_t>{sliceOf[6], sliceOf[1]}));
    // With a count of 1 just the first drive of the list, 6, leaves the pool, and 1 stays.
    count = 1;
    EXPECT_EQ(FsaStorageDeviceSetCachePool(adapter.handle(), &devices, &count, 0), FSA_STS_SUCCESS);
    EXPECT_EQ(pool->pool, (std::vector<uint32_t>{sliceOf[1]}));
    // The adapter's refusal passes through.
    EXPECT_EQ(FsaStorageDeviceSetCachePool(adapter.handle(), &devices, &count, 0), 638);

    // The list holds two drives, so this relies on the count being refused before the entries are
    // read.
    count = 257;
    EXPECT_EQ(FsaStorageDeviceSetCachePool(adapter.handle(), &devices, &count, 1), FSA_STS_BAD_PARAMETER);
    count = 1;
    // The newer interface's bit makes both pool calls unsupported even though the pool bit is
    // still set.
    options3({FSA_OPT3_SSD_CACHE_POOL, FSA_OPT3_TEMBRA_NEWER});
    // Forgets the requests of the successful calls, so the empty list below speaks for the two
    // refused calls alone.
    adapter.adapter->clearRequests();
    EXPECT_EQ(FsaStorageDeviceSetCachePool(adapter.handle(), &devices, &count, 1), FSA_STS_NOT_SUPPORTED);
    EXPECT_EQ(FsaClearTembraPool(adapter.handle()), FSA_STS_NOT_SUPPORTED);
    EXPECT_TRUE(adapter.adapter->containerRequests().empty());
}

TEST_F(SsdCachePoolCallsTest, ClearingThePoolNeedsAWritingOpen)
{
    options3({FSA_OPT3_SSD_CACHE_POOL});
    // Puts a drive in the pool directly, so that a refused clear can be told from a successful
    // one.
    pool->pool = {sliceOf[1]};
    adapter->m_access = FSA_ACC_READ_ONLY;
    EXPECT_EQ(FsaClearTembraPool(adapter.handle()), 122);
    EXPECT_EQ(pool->pool.size(), 1u);
    adapter->m_access = FSA_ACC_READ_WRITE;
    EXPECT_EQ(FsaClearTembraPool(adapter.handle()), FSA_STS_SUCCESS);
    EXPECT_TRUE(pool->pool.empty());
}

TEST_F(SsdCachePoolCallsTest, FeaturesAreClearedEvenWhenRefused)
{
    // Numbering the bytes from 1 shows offset and byte order: bytes 0 to 3 give 0x04030201, and
    // bytes 8 to 15 give the capacity 0x100F0E0D0C0B0A09.
    for (size_t i = 0; i < pool->features.size(); ++i)
        pool->features[i] = static_cast<unsigned char>(i + 1);
    TembraFeatures features;
    // Without this fill, zeros after the refused call would not prove that the call cleared the
    // record.
    std::memset(&features, 0xAB, sizeof features);
    options3({FSA_OPT3_SSD_CACHE_POOL});
    EXPECT_EQ(FsaGetTembraFeatures(adapter.handle(), &features), FSA_STS_NOT_SUPPORTED);
    EXPECT_EQ(features.word0, 0u);
    EXPECT_EQ(features.capacity, 0u);

    options3({FSA_OPT3_TEMBRA_NEWER});
    EXPECT_EQ(FsaGetTembraFeatures(adapter.handle(), &features), FSA_STS_SUCCESS);
    EXPECT_EQ(features.word0, 0x04030201u);
    EXPECT_EQ(features.capacity, 0x100F0E0D0C0B0A09u);
    EXPECT_EQ(FsaGetTembraFeatures(adapter.handle(), nullptr), FSA_STS_BAD_PARAMETER);
}

TEST_F(SsdCachePoolCallsTest, IndexListCountsTheCachingDrives)
{
    options3({FSA_OPT3_TEMBRA_NEWER});
    int32_t list[4] = {-1, -1, -1, -1};
    // The count goes in as the room in the list and comes back as the number of drives found.
    int32_t count = 4;
    EXPECT_EQ(FsaGetTembraIndexList(adapter.handle(), list, &count), 642);
    EXPECT_EQ(count, 0);
    pool->cachingContainers = {2, 7};
    // The call before set the count to 0, so the room has to be given again.
    count = 4;
    EXPECT_EQ(FsaGetTembraIndexList(adapter.handle(), list, &count), FSA_STS_SUCCESS);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(list[0], 2);
    EXPECT_EQ(list[1], 7);
    // Room for exactly the two caching drives is answered with 643, while room for four succeeded.
    count = 2;
    EXPECT_EQ(FsaGetTembraIndexList(adapter.handle(), list, &count), 643);
    EXPECT_EQ(FsaGetTembraIndexList(adapter.handle(), list, nullptr), FSA_STS_BAD_PARAMETER);
    options3({FSA_OPT3_SSD_CACHE_POOL});
    EXPECT_EQ(FsaGetTembraIndexList(adapter.handle(), list, &count), FSA_STS_NOT_SUPPORTED);
}

TEST_F(SsdCachePoolCallsTest, DirtyDataOfOneDriveOrOfAll)
{
    options3({FSA_OPT3_TEMBRA_NEWER, FSA_OPT3_DIRTY_DATA_QUERY});
    pool->dirty = {2};
    // Drive 1 has no dirty data, 2 has some, 3 does not exist, and 7 exists but is past the limit
    // of 4, which gives 401 and not the missing container's status.
    const struct {
        uint32_t container;
        FSA_STATUS expected;
    } cases[] = {{1, FSA_STS_SUCCESS}, {2, 640}, {3, FSA_STS_CONTAINER_NOT_FOUND}, {7, 401}};
    for (const auto& c : cases) {
        uint32_t container = c.container;
        EXPECT_EQ(FsaHasDirtyDataContainer(adapter.handle(), &container), c.expected) << c.container;
    }
    EXPECT_EQ(FsaHasDirtyDataContainer(adapter.handle(), nullptr), FSA_STS_BAD_PARAMETER);

    // The newer interface asks about all drives by name, the older without one.
    adapter.adapter->clearRequests();
    // The status is left unchecked here, since this step is about the form of the request.
    FsaHasDirtyData(adapter.handle());
    ASSERT_EQ(poolRequests(TEMBRA_OP_DIRTY_DATA).size(), 1u);
    EXPECT_EQ(poolRequests(TEMBRA_OP_DIRTY_DATA)[0].parameters[1], TEMBRA_ALL_CONTAINERS);
    options3({FSA_OPT3_SSD_CACHE_POOL, FSA_OPT3_DIRTY_DATA_QUERY});
    EXPECT_EQ(FsaHasDirtyData(adapter.handle()), 640);
    pool->dirty.clear();
    EXPECT_EQ(FsaHasDirtyData(adapter.handle()), FSA_STS_SUCCESS);
    // Without the query bit the call is refused, whichever interfaces are present.
    options3({FSA_OPT3_SSD_CACHE_POOL, FSA_OPT3_TEMBRA_NEWER});
    EXPECT_EQ(FsaHasDirtyData(adapter.handle()), FSA_STS_NOT_SUPPORTED);
}

TEST_F(SsdCachePoolCallsTest, BackgroundCheckNeedsTheNewerInterface)
{
    options3({FSA_OPT3_SSD_CACHE_POOL});
    EXPECT_EQ(FsaStartTembraBgCheck(adapter.handle()), FSA_STS_NOT_SUPPORTED);
    options3({FSA_OPT3_TEMBRA_NEWER});
    FsaStartTembraBgCheck(adapter.handle());
    EXPECT_EQ(poolRequests(TEMBRA_OP_BG_CHECK).size(), 1u);
}

TEST_F(SsdCachePoolCallsTest, PciIdentifiersComeFromTheIdentifyAnswer)
{
    // Each word holds the vendor in its low half and the device in its high half: 0x028B9005
    // splits into 0x9005 and 0x028B.
    Sim::AacFlashMemory flash(*adapter.adapter, 0x028B9005, 0x08001234);
    FSA_PCI_IDS ids{};
    EXPECT_EQ(FsaGetPCIIds(adapter.handle(), &ids), FSA_STS_SUCCESS);
    EXPECT_EQ(ids.vendorId, 0x9005);
    EXPECT_EQ(ids.deviceId, 0x028B);
    EXPECT_EQ(ids.subsystemVendorId, 0x1234);
    EXPECT_EQ(ids.subsystemId, 0x0800);
    EXPECT_EQ(FsaGetPCIIds(adapter.handle(), nullptr), FSA_STS_BAD_PARAMETER);
    // The failure's own number, 10004, is not passed on; the caller gets 589.
    flash.failAt(Sim::AacFlashMemory::Identify, 2, 10004);
    EXPECT_EQ(FsaGetPCIIds(adapter.handle(), &ids), 589);
}

} // namespace
