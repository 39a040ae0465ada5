// The adapter calls bound to the host: device-handle addresses, the
// user-interface callback, drive letters, logical-drive links and the
// plug-and-play wait.
#include "fsaapi/adapter/FsaHostOsCalls.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "tests/support/rigs/FsaTestAdapter.h"

#include <gtest/gtest.h>

namespace {

// Gives the adapter a list holding only itself. The second value of the entry, 0x1111, is the one
// by which the link call in a later test finds its adapter.
class PlatformCallsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        adapter->m_handleTable[0] = {adapter.handle(), 0x1111, 0};
        adapter->m_handleTableCount = 1;
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
};

TEST_F(PlatformCallsTest, ADeviceHandleGivesItsBusTargetAndLun)
{
    // Starting at 9, a value used by none of the expected results, shows up any output that was
    // not written.
    uint32_t bus = 9, target = 9, lun = 9;
    const uint32_t narrow = FsaApiGetDevtFromBLT(adapter.context.get(), 1, 5, 2);
    EXPECT_EQ(FsaGetBusTargetLunFromDevHandle(adapter.handle(), narrow, &bus, &target, &lun), FSA_STS_SUCCESS);
    EXPECT_EQ(bus, 1u);
    EXPECT_EQ(target, 5u);
    EXPECT_EQ(lun, 2u);

    // With bit 21 set, a handle has a wider layout: 0x02010300 is bus 0x02 in the top byte, lun
    // 0x01 in the next and target 0x0300 in the low half. The earlier handle was made and taken
    // apart with the bit clear, and a handle has to be read under the layout it was made with.
    adapter->m_generalInfo.fsaSupportedOptions2 = 1u << 21;
    EXPECT_EQ(FsaGetBusTargetLunFromDevHandle(adapter.handle(), 0x02010300, &bus, &target, &lun), FSA_STS_SUCCESS);
    EXPECT_EQ(bus, 2u);
    EXPECT_EQ(target, 0x300u);
    EXPECT_EQ(lun, 1u);

    EXPECT_EQ(FsaGetBusTargetLunFromDevHandle(adapter.handle(), narrow, &bus, &target, nullptr), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaGetBusTargetLunFromDevHandle(adapter.handle(), narrow, nullptr, &target, &lun), FSA_STS_BAD_PARAMETER);
    adapter->m_paused = 1;
    EXPECT_EQ(FsaGetBusTargetLunFromDevHandle(adapter.handle(), narrow, &bus, &target, &lun),
              FSA_STS_CONTROLLER_PAUSED);
}

TEST_F(PlatformCallsTest, TheCallbackIsKeptForEveryMemberOfTheAdapterList)
{
    // A second adapter whose list leads back to the first.
    FSAAPI_CONTEXT other;
    other.m_access = FSA_ACC_READ_WRITE;
    const FSA_HANDLE second = FsaHandleFromNumber(UtilCreateHandle(&other));
    other.m_hAdapter = second;
    other.m_handleTable[0] = {second, 0x2222, 0};
    // Both lists name both adapters, so the call must come to an end although each adapter leads
    // to the other.
    other.m_handleTable[1] = {adapter.handle(), 0x1111, 0};
    other.m_handleTableCount = 2;
    adapter->m_handleTable[1] = {second, 0x2222, 0};
    adapter->m_handleTableCount = 2;

    EXPECT_EQ(FsaSetUiThreadCallBack(adapter.handle(), 0xA, 0xB, 3), FSA_STS_SUCCESS);
    for (FSA_HANDLE member : {adapter.handle(), second}) {
        FSA_UI_THREAD_CALLBACK stored{};
        ASSERT_TRUE(FsaGetUiThreadCallBack(member, &stored));
        EXPECT_EQ(stored.first, 0xAu);
        EXPECT_EQ(stored.second, 0xBu);
        EXPECT_EQ(stored.option, 3u);
    }

    // A member that refuses stops the walk with its status.
    other.m_paused = 1;
    EXPECT_EQ(FsaSetUiThreadCallBack(adapter.handle(), 0xC, 0xD, 4), FSA_STS_CONTROLLER_PAUSED);
    FSA_UI_THREAD_CALLBACK stored{};
    ASSERT_TRUE(FsaGetUiThreadCallBack(second, &stored));
    EXPECT_EQ(stored.first, 0xAu);
    // The handle was made from the address of a local object, so it is removed before that object
    // goes out of scope.
    UtilDeleteHandle(second);

    EXPECT_EQ(FsaSetUiThreadCallBack(FsaHandleFromNumber(1), 1, 2, 3), FSA_STS_INVALID_HANDLE);
    // The null pointer does no harm here, because the unknown handle ends the call before anything
    // is stored.
    EXPECT_FALSE(FsaGetUiThreadCallBack(FsaHandleFromNumber(1), nullptr));
}

TEST_F(PlatformCallsTest, DriveLettersAndLinksAreNotOnThisHost)
{
    uint32_t usage = 77;
    EXPECT_EQ(FsaGetDriveLetterUsage(adapter.handle(), &usage), FSA_STS_NOT_AVAILABLE_ON_OS);
    EXPECT_EQ(FsaGetDriveLetterUsageEx(adapter.handle(), 0, &usage), FSA_STS_NOT_AVAILABLE_ON_OS);
    // The index is checked before the host's lack of drive letters is reported, so a wrong index
    // has its own status. None of the three calls writes to usage.
    EXPECT_EQ(FsaGetDriveLetterUsageEx(adapter.handle(), 1, &usage), FSA_STS_ADAPTER_NOT_FOUND);
    EXPECT_EQ(usage, 77u);
    EXPECT_EQ(FsaExposeNewPhysicalSpace(adapter.handle(), 3), FSA_STS_SUCCESS);

    // The open mode is checked before the host type: operation 1 opened read-only needs read-write
    // for both host types. Operation 1 also accepts a snapshot mode, but operation 2 does not.
    // Operations 5 and 6 need only read access, which the unknown mode lacks.
    const struct {
        FSA_ACCESS access;
        uint32_t operation;
        uint32_t osType;
        FSA_STATUS status;
    } cases[] = {
        {FSA_ACC_READ_WRITE, 1, 0, FSA_STS_NOT_AVAILABLE_ON_OS},
        {FSA_ACC_SNAPSHOT, 1, 0, FSA_STS_NOT_AVAILABLE_ON_OS},
        {FSA_ACC_READ_ONLY, 1, 0, FSA_STS_NEEDS_READ_WRITE},
        {FSA_ACC_LL_READ_ONLY, 1, 0, FSA_STS_NEEDS_READ_WRITE},
        {FSA_ACC_READ_WRITE, 1, 10, FSA_STS_LINK_REFUSED},
        {FSA_ACC_READ_ONLY, 1, 10, FSA_STS_NEEDS_READ_WRITE},
        {FSA_ACC_READ_ONLY, 5, 0, FSA_STS_NOT_AVAILABLE_ON_OS},
        {FSA_ACC_LL_SNAPSHOT, 6, 10, FSA_STS_NOT_AVAILABLE_ON_OS},
        {FSA_ACC_UTILITY, 2, 0, FSA_STS_NOT_AVAILABLE_ON_OS},
        {FSA_ACC_SNAPSHOT, 2, 0, FSA_STS_NEEDS_READ_WRITE},
        {FSA_ACC_UNKNOWN, 5, 0, FSA_STS_NEEDS_READ_ACCESS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.access << " operation " << c.operation);
        adapter->m_access = c.access;
        adapter->m_generalInfo.osType = c.osType;
        EXPECT_EQ(FsaNTLinkForContainer(adapter.handle(), c.operation, 0, 0), c.status);
    }

    // The last case left the unknown access mode behind, which would end the calls below before
    // the adapter is looked up.
    adapter->m_access = FSA_ACC_READ_WRITE;
    adapter->m_generalInfo.osType = 0;
    EXPECT_EQ(FsaLinkForContainerExInternal(adapter.handle(), 0x1111, 1, 0, 0), FSA_STS_NOT_AVAILABLE_ON_OS);
    EXPECT_EQ(FsaLinkForContainerExInternal(adapter.handle(), 0x9999, 1, 0, 0), FSA_STS_ADAPTER_NOT_FOUND);
}

TEST_F(PlatformCallsTest, ThePlugAndPlayWaitWaitsOnlyForANotifyingHost)
{
    PnPWindowGrabber quiet(adapter.context.get());
    EXPECT_FALSE(quiet.waits());
    quiet.WaitForArrival("sdc", 1000);
    quiet.WaitForRemoval("sdc", 1000);
    EXPECT_EQ(sim->sleptMicroseconds(), 0u);

    adapter->m_generalInfo.osType = 10;
    PnPWindowGrabber notified(adapter.context.get());
    EXPECT_TRUE(notified.waits());
    EXPECT_TRUE(notified.hasWindow());
    // The removal goes first so that the slept time can be checked while it is still 0. Only the
    // arrival wait adds to it, with 15 seconds of simulated time.
    notified.WaitForRemoval("sdc", 1000);
    EXPECT_EQ(sim->sleptMicroseconds(), 0u);
    notified.WaitForArrival("sdc", 1000);
    EXPECT_EQ(sim->sleptMicroseconds(), 15000000u);
}

} // namespace
