/*
 * Checks the two kinds of reset. A bus reset is a device control carrying the bus number, sent
 * after the number has been compared with the bus count read from the adapter. A controller reset
 * is a write to the host's reset file instead. The tests count the recorded bus resets to tell a
 * refusal made beforehand from one answered by the adapter, and compare the pause and open-mode
 * gates of the calls.
 */
#include "fsaapi/adapter/FsaAdapterReset.h"
#include "fsaapi/devicerequest/ScsiSendFib.h"
#include "fsaapi/context/FauxCommContext.h"
#include "tests/support/rigs/FsaTestAdapter.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

class AdapterResetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Buses 0 and 1 exist, so 2 is the first number refused.
        adapter.adapter->model().busCount = 2;
        // Selects the host2 directory whose reset file the controller test adds.
        adapter->m_osComm->scsiHostNumber = 2;
        // The indexed calls find their adapter through this table; with one entry, index 1 gives
        // adapter not found.
        adapter->m_handleTable[0] = {adapter.handle(), 0, 0};
        adapter->m_handleTableCount = 1;
        answerResets(0);
    }
    void answerResets(uint32_t status)
    {
        // A later call replaces the handler, which holds its own copy of the status.
        adapter.adapter->setDeviceControlHandler(
            ResetBus, [status](const Sim::AacAdapter::DeviceControl&, Sim::Aac::Bytes) { return status; });
    }

    std::vector<Sim::AacAdapter::DeviceControl> resets() const
    {
        std::vector<Sim::AacAdapter::DeviceControl> found;
        for (const auto& control : adapter.adapter->deviceControls())
            if (control.command == ResetBus)
                found.push_back(control);
        return found;
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
};

TEST_F(AdapterResetTest, ABusResetGivesTheRequestsStatus)
{
    // The adapter refuses the reset: that is the result.
    answerResets(22);
    EXPECT_NE(FsaResetScsiBus(adapter.handle(), 1), FSA_STS_SUCCESS);
    answerResets(0);
    EXPECT_EQ(FsaResetScsiBus(adapter.handle(), 1), FSA_STS_SUCCESS);
    const auto sent = resets();
    // The refused reset counts as well, because it did reach the adapter.
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_GE(sent[0].data.size(), 4u);
    EXPECT_EQ(sent[0].data[0], 1u);
    EXPECT_EQ(sent[0].handle, 0u);
}

TEST_F(AdapterResetTest, BusesBeyondTheCountAndUnreadableBusInformationAreRefused)
{
    EXPECT_EQ(FsaResetScsiBus(adapter.handle(), 2), 36);
    EXPECT_EQ(FsaResetScsiBusEx(adapter.handle(), 0, 7), 36);
    // The bus count is read with a container command, so failing that command hits the read before
    // a reset can be sent.
    adapter.adapter->failFib(Sim::Aac::ContainerCommand, EIO);
    EXPECT_EQ(FsaResetScsiBus(adapter.handle(), 0), FSA_STS_UX_IOCTL_FAILED); // the read's failure, not 36
    EXPECT_TRUE(resets().empty());
}

TEST_F(AdapterResetTest, TheIndexedFormAndTheGatesOfTheFrame)
{
    EXPECT_EQ(FsaResetScsiBusEx(adapter.handle(), 0, 0), FSA_STS_SUCCESS);
    EXPECT_EQ(resets().size(), 1u);
    EXPECT_EQ(FsaResetScsiBusEx(adapter.handle(), 1, 0), FSA_STS_ADAPTER_NOT_FOUND);

    adapter->m_paused = 1;
    // The gates differ: on a paused adapter the indexed form and the controller reset are refused,
    // while the reset by handle below goes through.
    EXPECT_EQ(FsaResetScsiBusEx(adapter.handle(), 0, 0), FSA_STS_CONTROLLER_PAUSED);
    EXPECT_EQ(FsaResetController(adapter.handle()), FSA_STS_CONTROLLER_PAUSED);
    EXPECT_EQ(FsaResetScsiBus(adapter.handle(), 0), FSA_STS_SUCCESS); // a paused adapter's bus may be reset
    adapter->m_paused = 0;

    adapter->m_access = FSA_ACC_READ_ONLY;
    EXPECT_EQ(FsaResetScsiBus(adapter.handle(), 0), FSA_STS_NEEDS_READ_WRITE);
    EXPECT_EQ(FsaResetController(adapter.handle()), FSA_STS_NEEDS_READ_WRITE);
    // One reset came from the first indexed call and one from the paused adapter; the refused
    // calls added none.
    EXPECT_EQ(resets().size(), 2u);
}

TEST_F(AdapterResetTest, TheControllerIsResetThroughTheHostsResetFile)
{
    EXPECT_EQ(FsaResetController(adapter.handle()), FSA_STS_NOT_SUPPORTED); // the host offers no reset
    sim->addFile("/sys/class/scsi_host/host2/reset_host", "");
    EXPECT_EQ(FsaResetController(adapter.handle()), FSA_STS_SUCCESS);
    // The length is given because the written text includes a zero byte, at which a plain literal
    // would end.
    EXPECT_EQ(sim->readFile("/sys/class/scsi_host/host2/reset_host"), std::string("!\0", 2));
}

} // namespace
