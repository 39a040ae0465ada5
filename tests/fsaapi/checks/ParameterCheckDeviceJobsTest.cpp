/*
 * Asks PCK_ScsiDeviceIs whether a drive has a job, with one verify job planted on a simulated
 * adapter, and checks both the answer and the requests it took. The fixture plants the job, is()
 * folds a return and a raise into one number, and the job service records the listings so that a
 * test can count them.
 */
#include "fsaapi/checks/PckDeviceChecks.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/jobs/AacJobService.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t Drive = 0x12;
constexpr uint32_t IdleDrive = 0x13;

// A verify job runs on one drive.
class DeviceJobsCheck : public ::testing::Test {
protected:
    DeviceJobsCheck()
    {
        Sim::AacJob verify;
        verify.id = 7;
        verify.type = 2;
        verify.target = Drive;
        jobs.add(verify);
    }
    FSA_STATUS is(uint32_t drive, uint32_t kinds, FSA_THROW_MODE mode)
    {
        try {
            return PCK_ScsiDeviceIs(adapter.context.get(), drive, kinds, mode);
        } catch (FSA_STATUS status) {
            // A raised 270 comes back as -270 and a returned 1 as 1, so one expected column covers
            // both ways out.
            return -status;
        }
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    Sim::AacJobService jobs{*adapter.adapter};
};

TEST_F(DeviceJobsCheck, AJobOnTheDriveIsReportedOrRaised)
{
    struct Case {
        uint32_t drive;
        uint32_t kinds;
        FSA_THROW_MODE mode;
        FSA_STATUS expected; // negative: raised
    } const cases[] = {
        {Drive, PCK_DEVICE_HAS_TASK, FSA_THROW_ON_FAILURE, -270},
        {Drive, PCK_DEVICE_HAS_TASK, FSA_RETURN_ON_FAILURE, 1},
        {Drive, PCK_DEVICE_HAS_TASK, 5, 1},
        {IdleDrive, PCK_DEVICE_HAS_TASK, FSA_THROW_ON_FAILURE, 0},
        {Drive, 0, FSA_THROW_ON_FAILURE, 0}, // nothing asked
    };
    // Five cases leave four requests, because the one with kinds 0 must not ask the adapter.
    for (const Case& c : cases)
        EXPECT_EQ(is(c.drive, c.kinds, c.mode), c.expected) << c.drive << " kinds " << c.kinds << " mode " << c.mode;

    // The drive's own jobs were listed, once per check that asked for them.
    EXPECT_EQ(jobs.requests().size(), 4u);
    for (const Sim::AacJobService::Request& request : jobs.requests()) {
        EXPECT_EQ(request.code, 102u);
        EXPECT_TRUE(request.argument == Drive || request.argument == IdleDrive);
    }
}

TEST_F(DeviceJobsCheck, FailedJobListIsRaised)
{
    adapter.adapter->failFib(Sim::AacJobService::AifRequest, 5);
    // Return mode governs only the answer; a listing that fails is raised even so, hence a
    // negative number.
    EXPECT_LT(is(Drive, PCK_DEVICE_HAS_TASK, FSA_RETURN_ON_FAILURE), 0);
}

} // namespace
