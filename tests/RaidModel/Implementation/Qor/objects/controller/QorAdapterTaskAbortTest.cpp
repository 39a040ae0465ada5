// Stopping a task of a logical drive made of two member containers: the
// task running on the other member container is stopped with it, a task
// of another logical drive is left running.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"
#include "tests/RaidModel/Implementation/Qor/QorLogicalDriveWorld.h"
#include "simulator/aac/jobs/AacJobService.h"

#include <gtest/gtest.h>

#include <vector>

namespace QorTest {
namespace {

constexpr uint32_t ClearJob = 101; // a clear of a logical drive
constexpr uint32_t StopJob = 104;
constexpr uint64_t Blocks = 1000;

// Logical drive 3 over member containers 1 and 2; container 5 is a
// logical drive of its own.
class QorAdapterTaskAbortTest : public QorLogicalDriveWorld {
protected:
    void SetUp() override
    {
        QorLogicalDriveWorld::SetUp();
        for (uint32_t number : {1u, 2u, 3u, 5u})
            table->model().serialUids[number] = 0x1000 + number;
        open();
        for (uint32_t number : {1u, 2u})
            members.push_back(Description::make(number, FSA_CT_MIRROR, Blocks * 512));
        top = Description::make(3, FSA_CT_STRIPE, 2 * Blocks * 512);
        top.member(1).member(2);
        other = Description::make(5, FSA_CT_MIRROR, Blocks * 512);
        for (Description& member : members)
            cache(member);
        controller->addChild(
            new QorBasicLogicalDrive(cache(top), controller.get(), 3, RAID_10, 2 * Blocks, 0, LD_STATE_OPTIMAL, false));
        controller->addChild(
            new QorBasicLogicalDrive(cache(other), controller.get(), 5, RAID_1, Blocks, 0, LD_STATE_OPTIMAL, false));
    }
    void job(uint32_t id, uint32_t container)
    {
        Sim::AacJob job;
        job.id = id;
        job.type = ClearJob;
        job.target = container;
        job.total = 1000;
        jobs.add(job);
    }
    std::vector<uint32_t> stopped() const
    {
        std::vector<uint32_t> out;
        for (const Sim::AacJobService::Request& request : jobs.requests())
            if (request.code == StopJob)
                out.push_back(request.argument);
        return out;
    }

    std::vector<Description> members;
    Description top;
    Description other;
    Sim::AacJobService jobs{*adapter};
};

TEST_F(QorAdapterTaskAbortTest, TheOtherMemberContainersTaskStopsToo)
{
    job(11, 1);
    job(12, 2);
    job(15, 5);
    ASSERT_EQ(controller->abortTask(11).ReturnCode, 0) << errors();
    EXPECT_EQ(stopped(), (std::vector<uint32_t>{11, 12}));
}

TEST_F(QorAdapterTaskAbortTest, ADriveOfOneContainerStopsOnlyItsTask)
{
    job(11, 1);
    job(15, 5);
    ASSERT_EQ(controller->abortTask(15).ReturnCode, 0) << errors();
    EXPECT_EQ(stopped(), std::vector<uint32_t>{15});
}

} // namespace
} // namespace QorTest
