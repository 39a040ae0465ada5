#include "fsaapi/device/jbod/FsaJbod.h"
#include "tests/fsaapi/StorageDeviceOpsTestFixture.h"

namespace {

class JbodCallsTest : public StorageDeviceOpsTest {
protected:
    JbodCallsTest()
    {
        info().fsaSupportedOptions2 |= 1u << FSA_OPT2_JBOD;
        addDrive(1, 6);
        addDrive(2, -1);
        installDrives();
    }
    // The firmware answers both JBOD requests with `status`.
    void answerWith(uint32_t status)
    {
        for (uint32_t subcommand : {uint32_t(CT_CREATE_JBOD), uint32_t(CT_DELETE_JBOD)})
            adapter.adapter->setContainerHandler(Sim::AacVmContainerConfig, subcommand, [status](const auto&) {
                Sim::AacContainerAnswer answer;
                answer.ctStatus = status;
                return answer;
            });
    }
};

TEST_F(JbodCallsTest, SendsTheDrivesSliceAndJudgesTheFirmwaresStatus)
{
    struct Case {
        FSA_STATUS (*call)(FSA_HANDLE, const FSA_STORAGE_DEVICE*);
        uint32_t subcommand;
        uint32_t answered;
        FSA_STATUS expected;
    } cases[] = {
        {FsaCreateJBOD, CT_CREATE_JBOD, 403, FSA_STS_SUCCESS},
        {FsaCreateJBOD, CT_CREATE_JBOD, 405, FSA_STS_FAILURE},
        {FsaDeleteJBOD, CT_DELETE_JBOD, 405, FSA_STS_SUCCESS},
        {FsaDeleteJBOD, CT_DELETE_JBOD, 403, FSA_STS_FAILURE},
    };
    const FSA_STORAGE_DEVICE device = drive(1);
    for (const Case& c : cases) {
        adapter.adapter->clearRequests();
        answerWith(c.answered);
        EXPECT_EQ(c.call(adapter.handle(), &device), c.expected) << c.subcommand << " answered " << c.answered;
        const auto sent = requestsOf(c.subcommand);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].parameters[0], 6u);
    }
}

TEST_F(JbodCallsTest, RefusalsSendNothing)
{
    answerWith(403);
    const FSA_STORAGE_DEVICE device = drive(1);
    const FSA_STORAGE_DEVICE noSlice = drive(2);
    EXPECT_EQ(FsaCreateJBOD(adapter.handle(), nullptr), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaCreateJBOD(adapter.handle(), &noSlice), FSA_STS_DEVICE_NOT_FOUND);
    EXPECT_EQ(FsaCreateJBOD(FsaHandleFromNumber(77), &device), FSA_STS_INVALID_HANDLE);
    adapter->m_paused = 1;
    EXPECT_EQ(FsaCreateJBOD(adapter.handle(), &device), FSA_STS_CONTROLLER_PAUSED);
    adapter->m_paused = 0;
    adapter->m_access = FSA_ACC_READ_ONLY;
    EXPECT_EQ(FsaDeleteJBOD(adapter.handle(), &device), FSA_STS_NEEDS_READ_WRITE);
    adapter->m_access = FSA_ACC_READ_WRITE;
    info().fsaSupportedOptions2 &= ~(1u << FSA_OPT2_JBOD);
    EXPECT_EQ(FsaDeleteJBOD(adapter.handle(), &device), FSA_STS_NOT_SUPPORTED);
    EXPECT_TRUE(requestsOf(CT_CREATE_JBOD).empty());
    EXPECT_TRUE(requestsOf(CT_DELETE_JBOD).empty());
}

TEST_F(JbodCallsTest, AFailedExchangeGivesItsStatus)
{
    const FSA_STORAGE_DEVICE device = drive(1);
    answerWith(403);
    adapter.adapter->setContainerHandler(Sim::AacVmContainerConfig, CT_CREATE_JBOD, [](const auto&) {
        Sim::AacContainerAnswer answer;
        answer.vmStatus = 5; // the firmware could not run the command
        return answer;
    });
    const FSA_STATUS status = FsaCreateJBOD(adapter.handle(), &device);
    EXPECT_NE(status, FSA_STS_SUCCESS);
    EXPECT_NE(status, FSA_STS_FAILURE);
}

} // namespace
