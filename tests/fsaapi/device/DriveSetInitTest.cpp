/*
 * Runs the calls that initialize or protect physical drives against a simulated adapter, and
 * judges them by the returned status, the requests the adapter logged, and the count and records
 * written back to the caller. The drive pool decides which slices an operation handles, and the
 * job list records which jobs were ended. Both lists and the request log live in the fixture, so a
 * test that calls more than once clears the log wherever an earlier call's requests would blur the
 * result. The recurring rule is that refusals come before changes: arguments, slices, jobs and
 * boot records are settled before an operation or a boot record is sent.
 */
#include "fsaapi/devicehandles/FsaPhysicalDeviceInfoRecord.h"
#include "tests/fsaapi/DriveSetTestFixture.h"
#include "simulator/aac/logical/AacContainerInfo.h"
#include "simulator/aac/logical/AacContainerOps.h"
#include "simulator/aac/AacDiskNodes.h"
#include "simulator/aac/physical/AacPhyDevSnapshot.h"

#include <functional>
#include <string>

namespace {

using Call = std::function<FSA_STATUS(FSA_STORAGE_DEVICE**, uint32_t*)>;

// The set calls refuse bad input, in their order of checks, before any request.
TEST_F(DriveSetTest, SetCallsRefuseBadInputBeforeSendingAnything)
{
    // The array really holds 257 entries, so the case with that count never describes memory past
    // its end.
    std::vector<FSA_STORAGE_DEVICE> many(257, drive(1));
    // The acceptable drive stands first, so the expected 28 can only come from looking beyond the
    // first entry.
    std::vector<FSA_STORAGE_DEVICE> wrongBus = {drive(1), drive(2, 1)};
    // The calls take the address of the array pointer, so "null array" means a valid address that
    // holds a null pointer.
    FSA_STORAGE_DEVICE* noArray = nullptr;
    struct Case {
        std::string what;
        std::function<void()> setUp;
        FSA_STORAGE_DEVICE* devices;
        bool nullCount;
        uint32_t count;
        uint32_t reserved;
        FSA_STATUS expected;
    };
    FSA_STORAGE_DEVICE* plain = many.data();
    const Case cases[] = {
        {"read-only open", [&] { adapter->m_access = FSA_ACC_READ_ONLY; }, plain, false, 1, 0, 122},
        {"no capability", [&] { info().fsaSupportedOptions2 = 0; info().fsaSupportedOptions3 = 0; }, plain, false, 1, 0,
         FSA_STS_NOT_SUPPORTED},
        {"reserved set", [] {}, plain, false, 1, 1, FSA_STS_BAD_PARAMETER},
        {"null count", [] {}, plain, true, 0, 0, FSA_STS_BAD_PARAMETER},
        {"count 0", [] {}, plain, false, 0, 0, FSA_STS_BAD_PARAMETER},
        {"257 drives", [] {}, plain, false, 257, 0, FSA_STS_BAD_PARAMETER},
        {"null array", [] {}, noArray, false, 1, 0, FSA_STS_BAD_PARAMETER},
        {"drive on the expander bus", [] {}, wrongBus.data(), false, 2, 0, 28},
    };
    for (const Case& c : cases) {
        for (int call = 0; call < 2; ++call) {
            SCOPED_TRACE(c.what + (call == 0 ? " (initialize)" : " (protect)"));
            // Access, options and request log are put back before setUp runs, because some cases
            // take one of them away. In the other order the reset would undo the case, and without
            // it the read-only case would spill into the next ones.
            adapter->m_access = FSA_ACC_READ_WRITE;
            info().fsaSupportedOptions2 = 1u << FSA_OPT2_INIT_DRIVE_SET;
            info().fsaSupportedOptions3 = 1u << FSA_OPT3_DRIVE_PROTECTION;
            adapter.adapter->clearRequests();
            c.setUp();
            FSA_STORAGE_DEVICE* devices = c.devices;
            // The count is written back through its pointer, so every call gets a fresh copy and
            // the table stays as it is.
            uint32_t count = c.count;
            uint32_t* countArg = c.nullCount ? nullptr : &count;
            // Initialization is called with force set, so these refusals hold even for a caller
            // who forces.
            const FSA_STATUS status =
                call == 0 ? FsaInitStorageDeviceSetForFsa(adapter.handle(), 1, 0, &devices, countArg, c.reserved, 0)
                          : FsaProtectStorageDeviceSet(adapter.handle(), &devices, countArg, c.reserved, 1);
            EXPECT_EQ(status, c.expected);
            EXPECT_TRUE(adapter.adapter->containerRequests().empty());
            EXPECT_TRUE(jobs.stopped().empty());
        }
    }
}

TEST_F(DriveSetTest, SetInitializesTheSlicesOfItsDrivesInOrder)
{
    for (uint32_t alternate : {0u, 1u}) {
        // Target 6 comes before target 1 on purpose: the slices must go out in the caller's order,
        // and an ascending list would not show that.
        auto set = drives({6, 1});
        FSA_STORAGE_DEVICE* devices = set.data();
        uint32_t count = 2;
        EXPECT_EQ(FsaInitStorageDeviceSetForFsa(adapter.handle(), 0, 0, &devices, &count, 0, alternate),
                  FSA_STS_SUCCESS);
        uint8_t operation = 0xFF;
        EXPECT_EQ(operationSlices(&operation), (std::vector<uint32_t>{sliceOf[6], sliceOf[1]}));
        EXPECT_EQ(operation, alternate != 0 ? QORIO_PHYDEV_INITIALIZE_ALTERNATE : QORIO_PHYDEV_INITIALIZE);
        EXPECT_EQ(count, 2u);
    }
    // Only one drive handled: the count says so.
    pool->devices = {sliceOf[1]};
    // With only the slice of target 1 in the pool, the call still succeeds but lowers the count
    // from 2 to 1. A caller has to read the count as well as the status.
    auto set = drives({6, 1});
    FSA_STORAGE_DEVICE* devices = set.data();
    uint32_t count = 2;
    EXPECT_EQ(FsaInitStorageDeviceSetForFsa(adapter.handle(), 0, 0, &devices, &count, 0, 0), FSA_STS_SUCCESS);
    EXPECT_EQ(count, 1u);
}

// A drive that may not be taken over stops the whole set before any drive
// is changed, wherever it stands in the set.
TEST_F(DriveSetTest, SetWithADriveInUseChangesNothing)
{
    // Force overrides the 20 of targets 4 and 3, but not the missing device at target 5, which
    // fails the same way with and without it.
    const struct {
        uint32_t target;
        FSA_STATUS withoutForce;
        FSA_STATUS withForce;
    } cases[] = {
        {4, 20, FSA_STS_SUCCESS}, // the adapter's metadata
        {3, 20, FSA_STS_SUCCESS}, // a DOS partition
        {5, FSA_STS_DEVICE_NOT_FOUND, FSA_STS_DEVICE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        for (uint32_t force : {0u, 1u}) {
            adapter.adapter->clearRequests();
            // The free drive comes first. Code that checked and changed drives one at a time would
            // already have touched it when the second one is refused.
            auto set = drives({1, c.target});
            FSA_STORAGE_DEVICE* devices = set.data();
            uint32_t count = 2;
            const FSA_STATUS status = FsaInitStorageDeviceSetForFsa(adapter.handle(), force, 0, &devices, &count, 0, 0);
            EXPECT_EQ(status, force != 0 ? c.withForce : c.withoutForce);
            if (status != FSA_STS_SUCCESS) {
                EXPECT_EQ(changingRequests(), 0u);
            }
        }
    }
}

TEST_F(DriveSetTest, StopJobsEndsTheJobsAndSkipsTheBootRecordTests)
{
    jobs.add({0x51, handleOf(drive(1))});
    jobs.add({0x52, handleOf(drive(1))});
    // Targets 4 and 5 would be refused if their boot records were tested, so success for all three
    // slices depends on stop jobs skipping that step.
    auto set = drives({1, 4, 5});
    FSA_STORAGE_DEVICE* devices = set.data();
    uint32_t count = 3;
    EXPECT_EQ(FsaInitStorageDeviceSetForFsa(adapter.handle(), 0, 1, &devices, &count, 0, 0), FSA_STS_SUCCESS);
    EXPECT_EQ(jobs.stopped(), (std::vector<uint32_t>{0x51, 0x52}));
    EXPECT_TRUE(requestsOf(CtReadMbr).empty());
    EXPECT_EQ(operationSlices().size(), 3u);

    // A drive without a slice is found before any job is ended.
    addDrive(9, -1);
    installDrives();
    // The job belongs to the drive that does have a slice and comes first in the set. It survives
    // only if the slices of the whole set are looked up before the first job is ended.
    jobs.add({0x53, handleOf(drive(1))});
    adapter.adapter->clearRequests();
    auto withUnknown = drives({1, 9});
    devices = withUnknown.data();
    count = 2;
    EXPECT_EQ(FsaInitStorageDeviceSetForFsa(adapter.handle(), 0, 1, &devices, &count, 0, 0),
              FSA_STS_DEVICE_NOT_FOUND);
    // The list of ended jobs is not emptied with the request log, so it still shows the two from
    // the first call, and 0x53 must not have joined them.
    EXPECT_EQ(jobs.stopped(), (std::vector<uint32_t>{0x51, 0x52}));
    EXPECT_TRUE(requestsOf(CtPhyDevOperation).empty());
}

TEST_F(DriveSetTest, AJobThatWillNotEndRefusesTheSet)
{
    // Without stop jobs a running job refuses the set at once.
    jobs.add({0x61, handleOf(drive(6)), true});
    auto set = drives({1, 6});
    FSA_STORAGE_DEVICE* devices = set.data();
    uint32_t count = 2;
    EXPECT_EQ(FsaInitStorageDeviceSetForFsa(adapter.handle(), 0, 0, &devices, &count, 0, 0), 145);
    EXPECT_EQ(changingRequests(), 0u);
    // With stop jobs: still running after its end was accepted, or refused.
    EXPECT_EQ(FsaInitStorageDeviceSetForFsa(adapter.handle(), 0, 1, &devices, &count, 0, 0), 145);
    jobs.answerStopWith(2);
    EXPECT_EQ(FsaInitStorageDeviceSetForFsa(adapter.handle(), 0, 1, &devices, &count, 0, 0), FSA_STS_FAILURE);
    // None of the three refused calls above may have got as far as the operation on the slices.
    EXPECT_TRUE(requestsOf(CtPhyDevOperation).empty());
    // An answer that the job is gone already counts as ended.
    jobs.answerStopWith(5);
    EXPECT_EQ(FsaInitStorageDeviceForFsa(adapter.handle(), 0, &set[0], 1), FSA_STS_SUCCESS);
}

TEST_F(DriveSetTest, OneDriveGetsItsBootRecordAndTheAdapterIsReconfigured)
{
    FSA_STORAGE_DEVICE plain = drive(1);
    EXPECT_EQ(FsaInitStorageDeviceForFsa(adapter.handle(), 0, &plain, 0), FSA_STS_SUCCESS);
    const auto written = requestsOf(CtWriteMbr);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].parameters[0], sliceOf[1]);
    EXPECT_EQ(written[0].parameters[2], 30u);
    // One boot record written is followed by one reconfiguration of the adapter.
    ASSERT_EQ(requestsOf(CtReConfig).size(), 1u);
    EXPECT_EQ(requestsOf(CtReConfig)[0].parameters[0], 0u);

    // Force and stop jobs open different doors. Target 5 stays not found with force alone, yet
    // succeeds with stop jobs alone, while target 4 passes with either.
    const struct {
        uint32_t target, force, stopJobs;
        FSA_STATUS expected;
    } cases[] = {
        {4, 0, 0, 20}, {3, 0, 0, 20}, {5, 0, 0, FSA_STS_DEVICE_NOT_FOUND}, {5, 1, 0, FSA_STS_DEVICE_NOT_FOUND},
        {4, 1, 0, FSA_STS_SUCCESS}, {5, 0, 1, FSA_STS_SUCCESS}, {4, 0, 1, FSA_STS_SUCCESS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target << " force " << c.force << " stop " << c.stopJobs);
        adapter.adapter->clearRequests();
        FSA_STORAGE_DEVICE device = drive(c.target);
        EXPECT_EQ(FsaInitStorageDeviceForFsa(adapter.handle(), c.force, &device, c.stopJobs), c.expected);
        // A refused drive must be left without a new boot record, and an accepted one gets exactly
        // one.
        EXPECT_EQ(requestsOf(CtWriteMbr).size(), c.expected == FSA_STS_SUCCESS ? 1u : 0u);
        // Only stop jobs decides whether the old boot record is read; force still reads it and
        // then overrules what it finds.
        EXPECT_EQ(requestsOf(CtReadMbr).empty(), c.stopJobs != 0);
    }
    FSA_STORAGE_DEVICE expander = drive(2, 1);
    EXPECT_EQ(FsaInitStorageDeviceForFsa(adapter.handle(), 0, &expander, 0), 28);
    EXPECT_EQ(FsaInitStorageDeviceForFsa(adapter.handle(), 0, nullptr, 0), FSA_STS_BAD_PARAMETER);
    // A drive without a slice keeps its jobs.
    addDrive(9, -1);
    installDrives();
    // The call below asks for jobs to be stopped, yet this one must survive, because the missing
    // slice is found first.
    jobs.add({0x71, handleOf(drive(9))});
    FSA_STORAGE_DEVICE unknown = drive(9);
    EXPECT_EQ(FsaInitStorageDeviceForFsa(adapter.handle(), 0, &unknown, 1), FSA_STS_DEVICE_NOT_FOUND);
    EXPECT_TRUE(jobs.stopped().empty());
}

// The firmware's refusals of the boot record are failures of the drive's
// initialisation, and the adapter is not reconfigured after one.
TEST_F(DriveSetTest, ABootRecordTheFirmwareRefusesFailsTheInitialisation)
{
    const struct {
        uint32_t ctStatus;
        FSA_STATUS expected;
    } cases[] = {{226, FSA_STS_FAILURE}, {219, FSA_STS_DEVICE_NOT_FOUND}, {218, FSA_STS_SUCCESS}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ctStatus);
        adapter.adapter->clearRequests();
        // The handler refers to the table row instead of copying it, so it may be called only
        // while the table exists. Each round installs its own.
        adapter.adapter->setContainerHandler(Sim::AacVmContainerConfig, CtWriteMbr, [&c](const Sim::AacContainerRequest&) {
            Sim::AacContainerAnswer answer;
            answer.ctStatus = c.ctStatus;
            return answer;
        });
        FSA_STORAGE_DEVICE plain = drive(1);
        // Force and stop jobs are both set so that nothing about the drive itself can refuse the
        // call before the write, and the result depends on the firmware's answer alone.
        EXPECT_EQ(FsaInitStorageDeviceForFsa(adapter.handle(), 1, &plain, 1), c.expected);
        // The count of one also shows that a refused write is not tried again.
        EXPECT_EQ(requestsOf(CtWriteMbr).size(), 1u);
        EXPECT_EQ(requestsOf(CtReConfig).size(), c.expected == FSA_STS_SUCCESS ? 1u : 0u);
    }
}

TEST_F(DriveSetTest, ProtectionRunsOnTheSetsSlices)
{
    auto set = drives({1, 6});
    FSA_STORAGE_DEVICE* devices = set.data();
    uint32_t count = 2;
    EXPECT_EQ(FsaProtectStorageDeviceSet(adapter.handle(), &devices, &count, 0, 1), FSA_STS_SUCCESS);
    // The pool keeps a set, so this checks which slices were protected and not their order.
    EXPECT_EQ(pool->protectedDevices, (std::set<uint32_t>{sliceOf[1], sliceOf[6]}));
    EXPECT_EQ(FsaProtectStorageDeviceSet(adapter.handle(), &devices, &count, 0, 0), FSA_STS_SUCCESS);
    EXPECT_TRUE(pool->protectedDevices.empty());
    // The log still holds the earlier protect request; the operation expected here is that of the
    // later call.
    uint8_t operation = 0;
    operationSlices(&operation);
    EXPECT_EQ(operation, QORIO_PHYDEV_UNPROTECT);
}

} // namespace

namespace {

// On adapters that describe themselves through the configuration snapshot
// the handled drives' records take their location from it.
TEST_F(DriveSetTest, HandledDrivesAreRelocatedFromTheSnapshot)
{
    // The bits are added with OR so that the options the fixture already set stay in force.
    info().fsaSupportedOptions2 |= 1u << FSA_OPT2_WIDE_HANDLES;
    info().fsaSupportedOptions3 |= 1u << FSA_OPT3_CONFIG_SNAPSHOT;
    Sim::AacPhyDevSnapshot snapshot(*adapter.adapter);
    snapshot.put(Sim::AacPhyDevSnapshot::record(0, 1, 0));
    std::vector<unsigned char> withOsAddress = Sim::AacPhyDevSnapshot::record(0, 6, 0);
    Sim::Aac::Bytes out(withOsAddress);
    // The record carries its operating system address with a flag in each of two flag bytes and
    // two adjacent 32-bit values: 5 becomes the channel and 7 the target checked below.
    out.u8(PHYDEV_FLAGS_B, PHYDEV_B_OS_ADDRESS);
    out.u8(PHYDEV_FLAGS_C, PHYDEV_C_OS_ADDRESS);
    out.u32(PHYDEV_OS_ADDRESS, 5);
    out.u32(PHYDEV_OS_ADDRESS + 4, 7);
    snapshot.put(withOsAddress);
    pool->devices = {1}; // only the drive at target 6 is handled

    auto set = drives({1, 6});
    FSA_STORAGE_DEVICE* devices = set.data();
    uint32_t count = 2;
    EXPECT_EQ(FsaProtectStorageDeviceSet(adapter.handle(), &devices, &count, 0, 1), FSA_STS_SUCCESS);
    // Here the slices follow the order in which the records were put into the snapshot: target 1
    // is slice 0 and target 6 is slice 1. That is why the pool above names 1 and not a value from
    // sliceOf.
    EXPECT_EQ(operationSlices(), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(count, 1u);
    // Handled drives are written from the front of the caller's array. The first entry went in as
    // target 1 and comes back as target 6, so an entry's index no longer tells which drive was
    // asked for; only the first count entries are results.
    EXPECT_EQ(set[0].target, 6u);
    EXPECT_EQ(set[0].addressKind, 1u);
    EXPECT_EQ(set[0].osChannel, 5u);
    EXPECT_EQ(set[0].osTarget, 7u);
    EXPECT_EQ(set[1].target, 6u) << "a record past the handled count is left alone";
    EXPECT_EQ(set[1].addressKind, 0u);
}

} // namespace

namespace {

// The drive at target 7 carries the adapter's metadata and logical drive 1.
// Taking it over removes the logical drive, but only once every drive of
// the set has passed its checks.
class DriveSetInUseTest : public DriveSetTest {
protected:
    // The simulators below are members, so they are already attached to the adapter when this body
    // fills the table they share with the fixture.
    DriveSetInUseTest()
    {
        adapter.setLargeFibs(true);
        info().maxLogicalDriveMembers = 16;
        info().fsaMaxAccessibleContainers = 24;
        info().fsaMaxContainerNumber = 31;
        info().firmwareRevision.major = 5;
        addTableDrive(7, true);
        // Without its slice in the pool, target 7 would not be among the drives an operation
        // handles.
        pool->devices.insert(sliceOf[7]);
        // The partition on target 7 is the sole member of logical drive 1, which ties the fate of
        // that logical drive to this one physical drive.
        table->drives[1].members = {set.add(Sim::AacPlacedPartition(sliceOf[7], 1, 1, 2000, 1000))};
        table->serialUids[1] = 0x101;
    }
    Sim::AacContainerInfo containers{*adapter.adapter, table};
    Sim::AacContainerOps ops{*adapter.adapter, table};
    Sim::AacDiskDriver driver{*adapter.adapter};
};

TEST_F(DriveSetInUseTest, LogicalDrivesGoOnlyWhenTheWholeSetMayBeTaken)
{
    // Target 7 may be taken by force, but target 5 behind it cannot be found. Removing logical
    // drives while still walking the set would lose logical drive 1 for a call that fails.
    auto refused = drives({7, 5});
    FSA_STORAGE_DEVICE* devices = refused.data();
    uint32_t count = 2;
    EXPECT_EQ(FsaInitStorageDeviceSetForFsa(adapter.handle(), 1, 0, &devices, &count, 0, 0), FSA_STS_DEVICE_NOT_FOUND);
    EXPECT_TRUE(ops->destroyed.empty());
    EXPECT_EQ(table->drives.count(1), 1u);

    auto taken = drives({7, 6});
    devices = taken.data();
    EXPECT_EQ(FsaInitStorageDeviceSetForFsa(adapter.handle(), 1, 0, &devices, &count, 0, 0), FSA_STS_SUCCESS);
    // Exactly one removal is expected, and the lookup in the table confirms that it was logical
    // drive 1.
    EXPECT_EQ(ops->destroyed.size(), 1u);
    EXPECT_EQ(table->drives.count(1), 0u);
}

} // namespace
