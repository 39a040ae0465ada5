/*
 * Opens a simulated adapter through the public call, starts an endless blink on two drives and
 * then closes the adapter while both are being read. The blink manager belongs to the context
 * behind the handle, so the close must stop its workers and release it before returning. Block
 * reads counted by the simulated slices show first that the workers run and afterwards that they
 * have ended.
 */
#include "fsaapi/entry/FsaAdapterOpen.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "fsaapi/device/blink/FsaBlinkManager.h"
#include "fsaapi/device/tasks/FsaStorageDevice2.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "simulator/aac/physical/AacBusModel.h"
#include "simulator/aac/logical/AacDriveSlices.h"
#include "simulator/aac/AacDriverTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// An adapter opened and closed through the public calls, with two drives
// that blink until stopped when it is closed.
TEST(BlinkAdapterCloseTest, CloseStopsEveryBlinkAndReturnsAfterTheWorkersEnded)
{
    // Called before the simulation is built and again at the end, so that this test neither meets
    // nor leaves behind open handles.
    UtilFreeHandleResources();
    Sim::Environment sim;
    Sim::AacDriverTree tree{sim.kernel()};
    auto adapter = std::make_shared<Sim::AacAdapter>();
    tree.addDriver();
    tree.addHost(3);
    tree.addAdapter(0, adapter);
    Sim::AacBusModel buses{*adapter};
    buses.setBuses({Sim::AacBusEntry{}, Sim::AacBusEntry{}}, 16, 4);
    Sim::AacDriveSlices slices{*adapter};

    FSA_HANDLE handle = nullptr;
    uint32_t extra = 0;
    ASSERT_EQ(FsaOpenAdapter2A("aac0", nullptr, 20538, FSA_ACC_READ_WRITE, 1, nullptr, nullptr, &handle, &extra),
              FSA_STS_SUCCESS);
    FSAAPI_CONTEXT* context = UtilGetContextFromHandle(handle);
    ASSERT_NE(context, nullptr);
    ASSERT_NE(context->m_blinkManager, nullptr);
    // A weak pointer does not keep the manager alive, so it can show after the close that the last
    // owner has let go.
    std::weak_ptr<FSA_BLINK_MANAGER> manager = context->m_blinkManager;

    FSA_SDO_DATA data{};
    // A count of -1 blinks until stopped, so the workers cannot end by themselves before the
    // close.
    data.blinkSeconds = -1;
    for (uint32_t target : {1u, 2u}) {
        Sim::AacProbedDevice probed;
        probed.target = target;
        buses.add(probed);
        FSA_STORAGE_DEVICE device{};
        device.target = target;
        device.adapterSerial = context->m_generalInfo.adapterSerial[0];
        Sim::AacDriveSlice drive;
        // The slice is found by the drive's internal number, which needs the open context.
        drive.handle = SCSI_GetInternalID(context, &device);
        drive.slice = static_cast<int32_t>(target);
        slices.add(drive);
        ASSERT_EQ(FsaStorageDevice2(handle, &device, FSA_SDO_BLINK_DRIVE, &data, nullptr), FSA_STS_SUCCESS);
        EXPECT_TRUE(context->m_blinkManager->IsDriveBlinking(&device));
    }
    // Both blink before the close (the drive lookup reads one block too).
    for (int i = 0; i < 20000 && (slices.reads(1) < 6 || slices.reads(2) < 6); ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    // The wait above gives up after 20000 sleeps of 500 microseconds, at least ten seconds, so a
    // stuck worker fails here and does not hang the test.
    EXPECT_GE(slices.reads(1), 6u);
    EXPECT_GE(slices.reads(2), 6u);

    EXPECT_EQ(FsaCloseAdapter(handle), FSA_STS_SUCCESS);
    EXPECT_TRUE(manager.expired());
    // Taken right after the close: a worker still alive would raise it during the sleep.
    const unsigned reads = slices.totalReads();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(slices.totalReads(), reads);
    UtilFreeHandleResources();
}

} // namespace
