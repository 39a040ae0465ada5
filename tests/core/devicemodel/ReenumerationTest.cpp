// Re-enumeration from the root of a small simulated system: discovery that
// merges and removes, the passes and their contexts, withheld operations,
// the narrowed runs (Refresh, Reset, predicates), failures, and the locks.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

#include "core/devicemodel/DeviceAssociation.h"
#include "core/events/DeviceEventPublisher.h"
#include "core/operations/OperationContext.h"
#include "tests/core/StubSystem.h"

namespace {

using Common::shared_ptr;
using Core::Device;
using Core::OperationReturn;
using TreeStubs::Controller;
using TreeStubs::Drive;
using TreeStubs::associatedIds;
using TreeStubs::childIds;
using TreeStubs::StubSystem;
namespace Ops = TreeStubs::Ops;
namespace Result = Interface::KAVUMod::OperationReturn;
namespace Reason = Interface::KAVUMod::UnavailableOperationReason;

using Reenumeration = StubSystem;

TEST_F(Reenumeration, RediscoveredDevicesMergeAndStaleOnesGo)
{
    // First state: controller 1 holds drives 1 and 2, controller 2 holds drive 3. The handles
    // taken after the run are kept so that the same objects can be checked once the tree has
    // changed.
    model.controllers = {1, 2};
    model.drives = {{1, {1, 2}}, {2, {3}}};
    reenumerate();
    shared_ptr<Device> controller1 = controller(1);
    shared_ptr<Device> controller2 = controller(2);
    shared_ptr<Device> drive1 = drive(1);
    shared_ptr<Device> drive2 = drive(2);
    shared_ptr<Device> drive3 = drive(3);
    ASSERT_TRUE(controller1 && controller2 && drive1 && drive2 && drive3);
    EXPECT_EQ(std::vector<std::string>({"SD:1", "SD:2"}), associatedIds(*controller1, Ops::ASSOCIATION_STUB_DRIVE));

    // Second state: controller 2 and with it drive 3 disappear, drive 1 is gone from controller 1,
    // drive 2 stays and drive 5 is new. The changed state text shows whether a surviving device
    // takes over fresh values.
    model.controllers = {1};
    model.drives = {{1, {2, 5}}};
    model.state = "rebuilding";
    Device::ResultList results = reenumerate();

    EXPECT_EQ(std::vector<std::string>({"SC:1"}), childIds(*rootHandle));
    // Pointers are compared, not ids: a rediscovered device must remain the same object, so that
    // handles held by callers stay good and show the new attribute values.
    EXPECT_EQ(controller1.get(), controller(1).get());
    EXPECT_EQ("rebuilding", controller1->getValueFor(Ops::ATTR_NAME_STATE));
    EXPECT_EQ(std::vector<std::string>({"SD:2", "SD:5"}), childIds(*controller1));
    EXPECT_EQ(drive2.get(), drive(2).get());
    // Removed devices still exist here because the test holds them, but they must answer as
    // invalid.
    for (const shared_ptr<Device>& gone : {drive1, controller2, drive3})
        EXPECT_FALSE(gone->isValid()) << gone->toString();
    EXPECT_TRUE(controller1->isValid());
    EXPECT_TRUE(drive2->isValid());

    // Associations are rebuilt from this run alone, both ways.
    EXPECT_EQ(std::vector<std::string>({"SD:2", "SD:5"}), associatedIds(*controller1, Ops::ASSOCIATION_STUB_DRIVE));
    EXPECT_EQ(std::vector<std::string>({"SC:1"}), associatedIds(*drive2, Ops::ASSOCIATION_STUB_DRIVE));

    // Read and discover operations first, in registration order, then the
    // write operations; the association operation is never listed.
    EXPECT_EQ(std::vector<std::string>({Ops::OPERATION_DISCOVER_STUB_DRIVES, Ops::OPERATION_READ_STUB_CONTROLLER,
                                        Ops::OPERATION_READ_STUB_LISTED_ONLY, Ops::OPERATION_WRITE_STUB}),
              operationNames(*controller1));

    // The summary is the last entry of the list. It is stamped with the device the run started on
    // and with an operation name of its own.
    const OperationReturn& summary = results.back();
    EXPECT_TRUE(summary);
    EXPECT_EQ(rootHandle->toString(), summary.getValueFor(Result::ATTR_NAME_UNIQUE_ID));
    EXPECT_EQ("OPERATION_DEVICE_INTERFACE", summary.getValueFor(Result::ATTR_NAME_OPERATION_NAME));
    EXPECT_FALSE(summary.hasAttribute(Result::ATTR_NAME_PERFORM_TIME));
}

TEST_F(Reenumeration, PassesRunInOrderWithTheirContexts)
{
    model.controllers = {1};
    model.drives = {{1, {1, 2}}};
    Device::ResultList results = reenumerate();
    // The root's id is read from the handle, while the ids of controllers and drives follow from
    // the numbers in the model and are written out.
    const std::string root = rootHandle->toString();

    // Top down (discover, then reads, each device before its children),
    // associations, bottom up (children first), then the summary.
    EXPECT_EQ(std::vector<std::string>({
                  std::string(Ops::OPERATION_DISCOVER_STUB_CONTROLLERS) + "@" + root,
                  std::string(Ops::OPERATION_DISCOVER_STUB_DRIVES) + "@SC:1",
                  std::string(Ops::OPERATION_READ_STUB_CONTROLLER) + "@SC:1",
                  std::string(Ops::OPERATION_READ_STUB_DRIVE) + "@SD:1",
                  std::string(Ops::OPERATION_READ_STUB_DRIVE) + "@SD:2",
                  std::string(Ops::OPERATION_ASSOCIATION_STUB) + "@SC:1",
                  std::string(Ops::OPERATION_READ_STUB_DRIVE) + "@SD:1",
                  std::string(Ops::OPERATION_READ_STUB_DRIVE) + "@SD:2",
                  std::string(Ops::OPERATION_READ_STUB_CONTROLLER) + "@SC:1",
                  "OPERATION_DEVICE_INTERFACE@" + root,
              }),
              resultNames(results));

    // A read with both pass bits runs twice: top down, then bottom up; each
    // run is told which device the re-enumeration started on.
    EXPECT_EQ(std::vector<unsigned int>({1u, 2u}), readController->contexts);
    EXPECT_EQ(std::vector<std::string>({root, root}), readController->sourceIds);
    // Outside a pass every operation carries the shared default context.
    EXPECT_EQ(Device::DefaultOperationContext.get(), readController->getOperationContext().get());
    // The write is not performed in a pass at all, yet its registration must leave it with the
    // default context as well.
    EXPECT_EQ(Device::DefaultOperationContext.get(), writeStub->getOperationContext().get());
    // An operation without pass bits is offered but never run.
    EXPECT_EQ(0, listedOnly->performed);
    EXPECT_TRUE(controller(1)->hasOperation(Ops::OPERATION_READ_STUB_LISTED_ONLY));
    EXPECT_EQ(4u, associate->links); // two drives, both ways
}

TEST_F(Reenumeration, WithheldOperationsLeaveTheirReason)
{
    model.controllers = {1, 2};
    readController->withheldReason = Ops::ATTR_VALUE_UNAVAILABLE_REASON_STUB;
    // The read is withheld on one controller alone, so the other serves as the counterexample. The
    // write and the association operation name no device here.
    readController->withheldOn = "SC:2";
    writeStub->withheldReason = Ops::ATTR_VALUE_UNAVAILABLE_REASON_STUB;
    associate->withheldReason = Ops::ATTR_VALUE_UNAVAILABLE_REASON_STUB;
    reenumerate();

    shared_ptr<Device> withheld = controller(2);
    // Two visits of SC:1, one for each pass, and none of SC:2: a failed filter keeps the operation
    // from running in both passes.
    EXPECT_EQ(std::vector<std::string>({"SC:1", "SC:1"}), readController->visitedIds);
    EXPECT_FALSE(withheld->hasOperation(Ops::OPERATION_READ_STUB_CONTROLLER));
    EXPECT_FALSE(withheld->hasOperation(Ops::OPERATION_WRITE_STUB));
    EXPECT_EQ(0, associate->performed);
    // The three kinds of operation are filtered at different stages of the run, but each leaves
    // the same form of record. The association operation has one too, although it is never in the
    // list of offered operations.
    for (const char* name :
         {Ops::OPERATION_READ_STUB_CONTROLLER, Ops::OPERATION_WRITE_STUB, Ops::OPERATION_ASSOCIATION_STUB}) {
        shared_ptr<Core::AttributeSource> reason = withheld->getUnavailableOperationReason(name);
        ASSERT_TRUE(reason) << name;
        EXPECT_EQ(name, reason->getValueFor(Reason::ATTR_NAME_OPERATION_NAME));
        EXPECT_EQ(Ops::ATTR_VALUE_UNAVAILABLE_REASON_STUB, reason->getValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON));
    }
    EXPECT_EQ("stub comment", withheld->getUnavailableOperationReason(Ops::OPERATION_WRITE_STUB)
                                  ->getValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON_COMMENT));
    // Reasons belong to a device, not to the operation: the same read is withheld on SC:2 and
    // leaves nothing on SC:1.
    EXPECT_FALSE(controller(1)->hasUnavailableOperationReason(Ops::OPERATION_READ_STUB_CONTROLLER));
    // For an operation that was not withheld the answer is an empty pointer, not an empty record,
    // so callers must test it before reading.
    EXPECT_FALSE(withheld->getUnavailableOperationReason(Ops::OPERATION_READ_STUB_LISTED_ONLY));
}

// Overrides a single question and leaves the others to the base class. The device passed in is the
// parent whose children went stale, not the stale child, which is why the test compares with SC:1
// to keep SD:1.
class KeepStaleChildren : public Device::ReenumeratePredicate {
public:
    bool canRemoveStaleChildrenFor(shared_ptr<Device> device) const override
    {
        return device->toString() != "SC:1";
    }
};

TEST_F(Reenumeration, APredicateCanKeepStaleChildren)
{
    model.controllers = {1};
    model.drives = {{1, {1, 2}}};
    reenumerate();
    model.drives = {{1, {2}}};
    rootHandle->Reenumerate(KeepStaleChildren());
    // The second run finds drive 2 alone, yet SD:1 stays in its old place before SD:2 and remains
    // valid.
    EXPECT_EQ(std::vector<std::string>({"SD:1", "SD:2"}), childIds(*controller(1)));
    EXPECT_TRUE(drive(1)->isValid());
}

TEST_F(Reenumeration, RefreshRereadsTheDeviceAlone)
{
    model.controllers = {1};
    model.drives = {{1, {1}}};
    reenumerate();
    shared_ptr<Device> controller1 = controller(1);
    // The counters already include the first run, so they are noted here and the checks below look
    // at the difference.
    const int discoveries = discoverDrives->performed;
    const int driveReads = readDrive->performed;
    const int controllerReads = readController->performed;
    // The model loses its drive before the refresh. Had the refresh discovered again, SD:1 would
    // have been removed, so its presence afterwards shows that the children were left alone.
    model.drives = {{1, {}}};

    Device::ResultList results = controller1->Refresh();

    EXPECT_EQ(discoveries, discoverDrives->performed);
    EXPECT_EQ(driveReads, readDrive->performed);
    // Two more reads of the controller: one top down and one bottom up, as in a full run.
    EXPECT_EQ(controllerReads + 2, readController->performed);
    EXPECT_EQ(std::vector<std::string>({"SD:1"}), childIds(*controller1));
    // Discovery was skipped but must still be offered, and the writes must be registered again, so
    // a refreshed device offers both kinds as before.
    EXPECT_TRUE(controller1->hasOperation(Ops::OPERATION_DISCOVER_STUB_DRIVES));
    EXPECT_TRUE(controller1->hasOperation(Ops::OPERATION_WRITE_STUB));
    EXPECT_EQ("SC:1", results.back().getValueFor(Result::ATTR_NAME_UNIQUE_ID));
}

TEST_F(Reenumeration, ResetLeavesNothingButTheReadAndDiscoverList)
{
    model.controllers = {1};
    model.drives = {{1, {1, 2}}};
    reenumerate();
    shared_ptr<Device> controller1 = controller(1);
    shared_ptr<Device> drive1 = drive(1);

    Device::ResultList results = controller1->Reset();

    // No operation is run by a reset, so the list holds the summary and nothing else.
    EXPECT_EQ(1u, results.size());
    EXPECT_TRUE(results.back());
    EXPECT_EQ(controller1->beginChild(), controller1->endChild());
    EXPECT_FALSE(drive1->isValid());
    EXPECT_EQ(controller1->beginAssociation(), controller1->endAssociation());
    // OPERATION_WRITE_STUB is missing here, while a full run lists it last: a reset registers no
    // writes.
    EXPECT_EQ(std::vector<std::string>({Ops::OPERATION_DISCOVER_STUB_DRIVES, Ops::OPERATION_READ_STUB_CONTROLLER,
                                        Ops::OPERATION_READ_STUB_LISTED_ONLY}),
              operationNames(*controller1));
}

TEST_F(Reenumeration, AFailedDiscoveryFailsTheRun)
{
    model.controllers = {1};
    model.drives = {{1, {1}}};
    EXPECT_TRUE(reenumerate().back());
    // The handle is taken before the failing run, because the drive can no longer be found in the
    // tree after it.
    shared_ptr<Device> drive1 = drive(1);

    model.failDriveDiscovery = true;
    Device::ResultList results = reenumerate();

    // The failure is in the list, the drive it did not confirm is gone, and
    // the summary says the run failed.
    EXPECT_TRUE(std::any_of(results.begin(), results.end(), [](const OperationReturn& r) {
        return !r && r.getValueFor(Result::ATTR_NAME_OPERATION_NAME) == Ops::OPERATION_DISCOVER_STUB_DRIVES;
    }));
    EXPECT_FALSE(drive1->isValid());
    EXPECT_FALSE(results.back());
    // The summary fails under its own name with a general status. Which operation was at fault has
    // to be read from the earlier entries.
    EXPECT_EQ(Result::ATTR_VALUE_STATUS_FAILURE, results.back().getValueFor(Result::ATTR_NAME_STATUS));
    EXPECT_EQ("OPERATION_DEVICE_INTERFACE", results.back().getValueFor(Result::ATTR_NAME_OPERATION_NAME));

    // A failed run must leave nothing behind that spoils the next one.
    model.failDriveDiscovery = false;
    EXPECT_TRUE(reenumerate().back());
}

TEST_F(Reenumeration, FailedReadsAreListedButTheRunSucceeds)
{
    model.controllers = {1};
    shared_ptr<TreeStubs::StubOperation> failing =
        TreeStubs::makeOperation("OPERATION_READ_STUB_FAILING", Core::DeviceOperation::OPERATION_TYPE_READ, 7,
                                 [](Device&, TreeStubs::StubOperation&) { return OperationReturn(Result::ATTR_VALUE_STATUS_FAILURE); });
    // The list belongs to the class, so the operation has to be added before the run that is meant
    // to pick it up.
    Controller::sm_operations.push_back(failing);
    Device::ResultList results = reenumerate();
    EXPECT_EQ(1, failing->performed);
    EXPECT_TRUE(std::any_of(results.begin(), results.end(), [](const OperationReturn& r) { return !r; }));
    // Unlike a failed discovery, which fails the summary, a failed read leaves the tree's shape
    // known, so the summary stays a success.
    EXPECT_TRUE(results.back());
}

TEST_F(Reenumeration, ADeviceOutsideATreeIsRefused)
{
    // The controller is made without being received by a parent, so there is no tree around it to
    // run in. The refusal comes back as one failed entry with the device's own id.
    shared_ptr<Device> loose = TreeStubs::make<Controller>(8);
    Device::ResultList results = loose->Reenumerate(Device::ReenumeratePredicate());
    ASSERT_EQ(1u, results.size());
    EXPECT_FALSE(results.back());
    EXPECT_EQ("SC:8", results.back().getValueFor(Result::ATTR_NAME_UNIQUE_ID));
    EXPECT_EQ(0, discoverDrives->performed);
}

TEST_F(Reenumeration, ANestedRunOnTheSameThreadIsRefusedNotDeadlocked)
{
    model.controllers = {1};
    Device::ResultList inner;
    shared_ptr<TreeStubs::StubOperation> nesting = TreeStubs::makeOperation(
        "OPERATION_READ_STUB_NESTING", Core::DeviceOperation::OPERATION_TYPE_READ, 7,
        [&inner](Device& device, TreeStubs::StubOperation&) {
            // This runs inside the outer run, on the thread that is already re-enumerating. It
            // must return at once with a refusal, since waiting for the outer run would mean
            // waiting for itself. `inner` is captured by reference so that the answer can be
            // checked later.
            inner = device.Reenumerate(Device::ReenumeratePredicate());
            return OperationReturn();
        });
    Controller::sm_operations.push_back(nesting);

    Device::ResultList outer = reenumerate();
    ASSERT_EQ(1u, inner.size());
    EXPECT_FALSE(inner.back());
    // The refused inner run does not count against the outer one.
    EXPECT_TRUE(outer.back());
    // The thread is free again afterwards.
    Controller::sm_operations.remove(nesting);
    EXPECT_TRUE(reenumerate().back());
}

class SeenDevices : public Core::DeviceEventSubscriber {
public:
    // A missing device is noted as an empty string, so an event without one would show up in the
    // comparison instead of crashing the test.
    void OnDeviceEvent(shared_ptr<Device> device) override { seen.push_back(device ? device->toString() : ""); }
    std::vector<std::string> seen;
};

TEST_F(Reenumeration, SubscribersHearOfEveryRunBeforeItStarts)
{
    // Subscribers stay attached for the process (nothing detaches one), so
    // each run attaches a fresh one; it only notes ids.
    shared_ptr<SeenDevices> subscriber(new SeenDevices());
    // An unknown event type is refused, and the next check makes sure the subscriber was not
    // attached to the known publisher regardless.
    EXPECT_FALSE(Device::AddDeviceEventSubscriber("ATTR_VALUE_DEVICE_EVENT_TYPE_OTHER", subscriber));
    EXPECT_FALSE(Device::OnBeforeReenumerateEventPublisher->findSubscriber(subscriber));
    EXPECT_TRUE(Device::AddDeviceEventSubscriber("ATTR_VALUE_DEVICE_EVENT_TYPE_BEFORE_REENUMERATE", subscriber));
    // Adding the same subscriber again also answers true but must not attach it twice: the list at
    // the end has one entry per run, where a double entry would give two.
    EXPECT_TRUE(Device::AddDeviceEventSubscriber("ATTR_VALUE_DEVICE_EVENT_TYPE_BEFORE_REENUMERATE", subscriber));
    subscriber->seen.clear();

    model.controllers = {1};
    reenumerate();
    // A refresh is announced as well, with the refreshed device and not the root.
    controller(1)->Refresh();
    EXPECT_EQ(std::vector<std::string>({rootHandle->toString(), "SC:1"}), subscriber->seen);
}

TEST_F(Reenumeration, ProfilingTimesTheWholeRun)
{
    TreeStubs::ProfilingSwitch profiling(true);
    // The model is left as the fixture sets it up, since the time on the summary is all that
    // matters here.
    Device::ResultList results = reenumerate();
    EXPECT_TRUE(results.back().hasAttribute(Result::ATTR_NAME_PERFORM_TIME));
}

// Runs `work` on two threads at once, `rounds` times each; false when they
// do not finish in time (a deadlock).
bool finishTogether(std::function<void()> first, std::function<void()> second, int rounds)
{
    auto loop = [rounds](std::function<void()> work) {
        for (int i = 0; i < rounds; ++i)
            work();
    };
    // The tasks refer to this function's locals by reference, so both threads must have ended
    // before it returns.
    std::packaged_task<void()> taskA([&] { loop(first); });
    std::packaged_task<void()> taskB([&] { loop(second); });
    // The futures have to be taken before the tasks are moved into their threads, because a
    // moved-from task has no state left to ask.
    std::future<void> a = taskA.get_future();
    std::future<void> b = taskB.get_future();
    std::thread threadA(std::move(taskA));
    std::thread threadB(std::move(taskB));
    // One deadline serves both waits, so the limit is 60 seconds together, not 60 for each thread.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const bool finished =
        a.wait_until(deadline) == std::future_status::ready && b.wait_until(deadline) == std::future_status::ready;
    if (!finished) {
        // Deadlocked threads can never be joined.
        ADD_FAILURE() << "the two threads deadlocked";
        // Leaves the process without running destructors: destroying a thread that is still
        // joinable would terminate the program anyway, and joining it would hang.
        std::_Exit(1);
    }
    threadA.join();
    threadB.join();
    return finished;
}

TEST_F(Reenumeration, RefreshResetAndReenumerateOnTwoThreadsNeverDeadlock)
{
    model.controllers = {1, 2};
    model.drives = {{1, {1, 2}}, {2, {3}}};
    reenumerate();
    shared_ptr<Device> controller1 = controller(1);
    // Give each run something to do so that the threads interleave.
    readDrive->withheldReason.clear();

    // Both pairs set a run on one device against a full run from the root. The second uses the
    // root's handle because a reset drops the children, so a controller would not stay in the
    // tree.
    EXPECT_TRUE(finishTogether([&] { controller1->Refresh(); }, [&] { reenumerate(); }, 200));
    EXPECT_TRUE(finishTogether([&] { rootHandle->Reset(); }, [&] { reenumerate(); }, 100));
}

TEST_F(Reenumeration, AnOperationThatReenumeratesAndAConcurrentRunNeverDeadlock)
{
    // A write operation performed by a caller re-enumerates the tree from
    // inside its visit, holding the tree lock; another thread re-enumerates
    // meanwhile.
    model.controllers = {1};
    reenumerate();
    shared_ptr<TreeStubs::StubOperation> writeThenRediscover = TreeStubs::makeOperation(
        "OPERATION_WRITE_STUB_REDISCOVER", Core::DeviceOperation::OPERATION_TYPE_WRITE, 0,
        [this](Device&, TreeStubs::StubOperation&) {
            // Unlike the nested run above, this one starts from a plain perform and not from
            // within a pass. The operation is kept out of the controller's list, so the passes
            // themselves do not run it.
            rootHandle->Reenumerate(Device::ReenumeratePredicate());
            return OperationReturn();
        });
    // Fetched once before the threads start, so the loop does not search the tree while the other
    // thread is changing it.
    shared_ptr<Device> controller1 = controller(1);

    EXPECT_TRUE(finishTogether([&] { controller1->perform(writeThenRediscover); }, [&] { reenumerate(); }, 200));
    // One visit per round: controller 1 stays in the model, so it is merged in each run and never
    // answers as deleted.
    EXPECT_EQ(200, writeThenRediscover->performed);
}

} // namespace
