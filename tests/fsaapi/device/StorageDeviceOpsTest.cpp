/*
 * Runs the device operations of FsaStorageDevice2 on a simulated adapter and checks both the
 * returned status and what was sent. An operation may be refused for its parameters, the open
 * mode, a missing slice, data on the drive or a running job; otherwise it goes out as a task, a
 * device control or a container request. Tests that expect a task or control to succeed install
 * its answer first. The simulator keeps recording until clearRequests, so a count covers
 * everything sent since the last clearing. The last test adds a second adapter and follows a call
 * forwarded to it.
 */
#include "fsaapi/devicehandles/CtSliceFromDriveHandle.h"
#include "fsaapi/device/tasks/FsaStorageDevice2.h"
#include "fsaapi/device/passthrough/FsaScsiPassThrough.h"
#include "fsaapi/device/tasks/ScsiDeviceTasks.h"
#include "fsaapi/devicerequest/ScsiSendFib.h"
#include "fsaapi/context/FauxCommContext.h"
#include "fsaapi/os/scsi/FaosScsiCommand.h"
#include "tests/fsaapi/StorageDeviceOpsTestFixture.h"
#include "simulator/aac/logical/AacDeadPartitions.h"
#include "simulator/aac/jobs/AacJobService.h"

#include <cstring>

namespace {

constexpr uint32_t IoctlIo = 5;
constexpr uint32_t CtSetDeviceCachePolicy = 203;

class DeviceOperationsTest : public StorageDeviceOpsTest {
protected:
    // The body already uses table and set although they are declared further down, which works
    // because members are initialised before the constructor body runs.
    DeviceOperationsTest()
    {
        adapter->m_busMode[0] = 1;
        adapter->m_busMode[1] = 1;
        addTableDrive(drive(1));                      // a plain drive
        addDrive(2, -1);                              // no slice
        // Drives that addTableDrive adds after this call, such as targets 3 to 6, are found
        // without a second installDrives.
        installDrives();
        addTableDrive(drive(3)).type = 3;             // a DOS partition
        addTableDrive(drive(4), true);                // a boot record
        addTableDrive(drive(5)).bootRecordReadable = false;
    }
    // A drive in the adapter's partition table (with a boot record when
    // `withTable` is set) and its slice.
    Sim::AacPartitionSlice& addTableDrive(const FSA_STORAGE_DEVICE& device, bool withTable = false)
    {
        // The index from set.addDrive serves both as the slice number reported for the handle and
        // as the position in table->slices, so the two views of a drive agree. The returned entry
        // lets the caller change the slice, for example its type.
        Sim::AacDriveSlice entry;
        entry.handle = handleOf(device);
        entry.slice = static_cast<int32_t>(set.addDrive(entry.handle, withTable));
        entry.owner = Serial;
        slices.add(entry);
        return table->slices[static_cast<size_t>(entry.slice)];
    }
    // With data and inOut left out the operation receives null for both, which some tests use to
    // provoke FSA_STS_BAD_PARAMETER.
    FSA_STATUS run(uint32_t operation, const FSA_STORAGE_DEVICE& device, FSA_SDO_DATA* data = nullptr,
                   uint32_t* inOut = nullptr)
    {
        return FsaStorageDevice2(adapter.handle(), &device, operation, data, inOut);
    }
    // The device tasks sent, as their kinds.
    std::vector<uint32_t> taskKinds() const
    {
        // Kinds are grouped by command, with the tasks without text first, so the result is not
        // the sending order when both commands were used. The kind is the first word of each
        // record; the cast only serves Bytes, which is used here for reading.
        std::vector<uint32_t> kinds;
        for (uint32_t command : {uint32_t(Create_IO_Task), uint32_t(Create_IO_Task_With_Text)})
            for (const auto& control : controlsOf(command))
                kinds.push_back(Sim::Aac::Bytes(const_cast<std::vector<unsigned char>&>(control.data)).u32(0));
        return kinds;
    }
    // The nexus and device controls answer with `status` and answer word `word`.
    void answerControls(uint32_t status, uint32_t word)
    {
        for (uint32_t command : {uint32_t(NexusControl), uint32_t(TargetDeviceControl)})
            adapter.adapter->setDeviceControlHandler(command, [status, word](const auto&, Sim::Aac::Bytes data) {
                // The answer word goes to byte 4, behind the action word that the tests read at
                // byte 0. It is written even with a failing status, so a test can show that the
                // status outranks the word.
                data.u32(4, word);
                return status;
            });
    }
    // Must stay ahead of set, which takes table in its initialiser; members are initialised in the
    // order of their declaration.
    Sim::AacPartitionTable table{*adapter.adapter};
    Sim::AacPartitionSet set{*adapter.adapter, table, Serial};

    void answerTasks()
    {
        for (uint32_t command : {uint32_t(Create_IO_Task), uint32_t(Create_IO_Task_With_Text)})
            adapter.adapter->setDeviceControlHandler(command, [](const auto&, Sim::Aac::Bytes) { return 0u; });
    }
};

TEST_F(DeviceOperationsTest, BlinkRunsInEveryOpenModeOtherOperationsNeedReadWriteAndBothNeedASlice)
{
    info().fsaSupportedOptions2 |= 1u << FSA_OPT2_FIRMWARE_BLINK;
    // Read-only access is what separates the operations here: the blink still succeeds, while the
    // verify on the same drive is refused.
    adapter->m_access = FSA_ACC_READ_ONLY;
    FSA_SDO_DATA data{};
    data.blinkSeconds = 30;
    EXPECT_EQ(run(FSA_SDO_BLINK_DRIVE, drive(1), &data), FSA_STS_SUCCESS);
    const auto blinks = requestsOf(CT_IDENTIFY_DEVICE);
    ASSERT_EQ(blinks.size(), 1u);
    // The parameter is a switch and not the duration: 30 seconds is sent as 1, and 0 seconds as 0.
    EXPECT_EQ(blinks[0].parameters[0], 1u);
    EXPECT_EQ(blinks[0].parameters[1], handleOf(drive(1)));
    data.blinkSeconds = 0;
    EXPECT_EQ(run(FSA_SDO_BLINK_DRIVE, drive(1), &data), FSA_STS_SUCCESS);
    EXPECT_EQ(requestsOf(CT_IDENTIFY_DEVICE).back().parameters[0], 0u);

    EXPECT_EQ(run(FSA_SDO_VERIFY, drive(1)), FSA_STS_NEEDS_READ_WRITE);
    EXPECT_EQ(run(FSA_SDO_BLINK_DRIVE, drive(2), &data), FSA_STS_DEVICE_NOT_FOUND);
    // Both obstacles apply, read-only access and no slice, and the missing slice decides the
    // result.
    EXPECT_EQ(run(FSA_SDO_VERIFY, drive(2)), FSA_STS_DEVICE_NOT_FOUND);
    EXPECT_EQ(run(FSA_SDO_BLINK_DRIVE, drive(1), nullptr), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaStorageDevice2(adapter.handle(), nullptr, FSA_SDO_BLINK_DRIVE, &data, nullptr), FSA_STS_BAD_PARAMETER);
    const FSA_STORAGE_DEVICE device = drive(1);
    EXPECT_EQ(FsaStorageDevice2(FsaHandleFromNumber(77), &device, FSA_SDO_BLINK_DRIVE, &data, nullptr),
              FSA_STS_INVALID_HANDLE);
    EXPECT_TRUE(taskKinds().empty());
}

TEST_F(DeviceOperationsTest, VerifyAndZeroSendTheirTasksUnlessTheDriveHoldsData)
{
    answerTasks();
    // Status 20 is the refusal for a drive that holds data. The DOS form refuses both the type 3
    // slice (target 3) and the boot record (target 4). The MBR form lets target 3 through, refuses
    // target 4, and treats the unreadable record of target 5 like a present one. Zeroing an unused
    // drive ignores the boot record, so target 4 is zeroed.
    struct Case {
        uint32_t operation;
        uint32_t target;
        FSA_STATUS expected;
        std::vector<uint32_t> kinds; // tasks sent
    } cases[] = {
        {FSA_SDO_VERIFY, 1, FSA_STS_SUCCESS, {FSA_TASK_VERIFY}},
        {FSA_SDO_VERIFY_REPLACE, 1, FSA_STS_SUCCESS, {FSA_TASK_VERIFY}},
        {FSA_SDO_ZERO_UNLESS_DOS, 1, FSA_STS_SUCCESS, {FSA_TASK_ZERO}},
        {FSA_SDO_ZERO_UNLESS_DOS, 3, 20, {}},
        {FSA_SDO_ZERO_UNLESS_DOS, 4, 20, {}},
        {FSA_SDO_ZERO_UNLESS_MBR, 3, FSA_STS_SUCCESS, {FSA_TASK_ZERO}},
        {FSA_SDO_ZERO_UNLESS_MBR, 4, 20, {}},
        {FSA_SDO_ZERO_UNLESS_MBR, 5, 20, {}}, // boot record unreadable
        {FSA_SDO_ZERO_UNUSED, 4, FSA_STS_SUCCESS, {FSA_TASK_ZERO}},
        {FSA_SDO_ZERO_DELETING, 1, FSA_STS_SUCCESS, {FSA_TASK_ZERO}},
    };
    for (const Case& c : cases) {
        // Without this the kinds of earlier cases would be counted again in each later one.
        adapter.adapter->clearRequests();
        EXPECT_EQ(run(c.operation, drive(c.target)), c.expected) << c.operation << " on target " << c.target;
        EXPECT_EQ(taskKinds(), c.kinds) << c.operation << " on target " << c.target;
    }
    adapter.adapter->clearRequests();
    // Both verify operations send the kind FSA_TASK_VERIFY, so the table above cannot tell their
    // records apart; this one is looked at beyond its kind.
    run(FSA_SDO_VERIFY_REPLACE, drive(1));
    const auto verify = controlsOf(Create_IO_Task);
    ASSERT_EQ(verify.size(), 1u);
    Sim::Aac::Bytes record(const_cast<std::vector<unsigned char>&>(verify[0].data));
    EXPECT_EQ(record.u32(8), 1u);
    EXPECT_EQ(record.u32(12), handleOf(drive(1)));
}

TEST_F(DeviceOperationsTest, AFirmwareJobOnTheDriveHoldsBackEveryTask)
{
    answerTasks();
    answerControls(0, 0);
    // Without this bit the secure erase would end with FSA_STS_NOT_SUPPORTED and not show the
    // effect of the job.
    info().fsaSupportedOptions2 |= 1u << FSA_OPT2_SECURE_ERASE;
    Sim::AacJobService jobs{*adapter.adapter};
    Sim::AacJob verify;
    verify.id = 3;
    verify.type = 2;
    // The job is tied to one drive by its handle, which is why the verify on target 3 further down
    // still starts.
    verify.target = handleOf(drive(1));
    jobs.add(verify);
    FSA_SDO_DATA data{};
    for (uint32_t operation : {FSA_SDO_VERIFY, FSA_SDO_VERIFY_REPLACE, FSA_SDO_ZERO_UNLESS_DOS, FSA_SDO_ZERO_UNUSED,
                               FSA_SDO_ZERO_DELETING, FSA_SDO_SECURE_ERASE})
        EXPECT_EQ(run(operation, drive(1), &data), 270) << operation;
    EXPECT_TRUE(taskKinds().empty());
    EXPECT_EQ(run(FSA_SDO_VERIFY, drive(3)), FSA_STS_SUCCESS);
    // Taking the drive down is a device control and not a task, so the job does not hold it back.
    EXPECT_EQ(run(FSA_SDO_FORCE_DOWN_DEVICE, drive(1)), FSA_STS_SUCCESS);
}

TEST_F(DeviceOperationsTest, ADriveALogicalDriveUsesIsNeitherZeroedNorTakenDown)
{
    answerTasks();
    answerControls(0, 0);
    addTableDrive(drive(6), true);
    // The drive was added just now, so its slice is the last entry of the table.
    const uint32_t slice = static_cast<uint32_t>(table->slices.size() - 1);
    set.add(Sim::AacPlacedPartition(slice, 1, 3, 128, 1000));
    // Target 4 also has a boot record and was zeroed by this operation in the test above, so 137
    // comes from the partition placed on the slice.
    EXPECT_EQ(run(FSA_SDO_ZERO_UNUSED, drive(6)), 137);
    EXPECT_EQ(run(FSA_SDO_DOWN_UNUSED_DEVICE, drive(6)), 137);
    // Deleting the logical drive first is refused by the check.
    EXPECT_NE(run(FSA_SDO_ZERO_DELETING, drive(6)), FSA_STS_SUCCESS);
    // A refusal must come before anything is sent, so neither a task nor a device control may have
    // been recorded.
    EXPECT_TRUE(taskKinds().empty());
    EXPECT_TRUE(controlsOf(TargetDeviceControl).empty());
    // Forcing it down asks nothing of the logical drives.
    EXPECT_EQ(run(FSA_SDO_FORCE_DOWN_DEVICE, drive(6)), FSA_STS_SUCCESS);
}

TEST_F(DeviceOperationsTest, DeviceControlsCarryTheDriveHandleAndReturnTheRequestsStatus)
{
    answerControls(0, 0);
    // Both ways of taking a device down send the same action 6; they differ in the check for
    // logical drives made beforehand. Enabling sends 5.
    struct Case {
        uint32_t operation;
        uint32_t action;
    } cases[] = {{FSA_SDO_DOWN_UNUSED_DEVICE, 6}, {FSA_SDO_FORCE_DOWN_DEVICE, 6}, {FSA_SDO_ENABLE_DEVICE, 5}};
    for (const Case& c : cases) {
        adapter.adapter->clearRequests();
        EXPECT_EQ(run(c.operation, drive(1)), FSA_STS_SUCCESS) << c.operation;
        const auto sent = controlsOf(TargetDeviceControl);
        ASSERT_EQ(sent.size(), 1u) << c.operation;
        EXPECT_EQ(sent[0].handle, handleOf(drive(1)));
        EXPECT_EQ(Sim::Aac::Bytes(const_cast<std::vector<unsigned char>&>(sent[0].data)).u32(0), c.action);
    }
    // Enabling a device needs no slice; a refusal is the result.
    answerControls(22, 0);
    EXPECT_EQ(run(FSA_SDO_ENABLE_DEVICE, drive(2)), FSA_STS_BAD_PARAMETER);
    // Even the forced form needs a slice. The controls still answer 22 here, so the different
    // status shows that the drive was refused without relying on that answer.
    EXPECT_EQ(run(FSA_SDO_FORCE_DOWN_DEVICE, drive(2)), FSA_STS_DEVICE_NOT_FOUND);
}

TEST_F(DeviceOperationsTest, NexusControlsJudgeTheAnswerWord)
{
    // With status 0 the word decides: 2 means the device was not found, and for the two modes 1 is
    // success while 0 and 3 are failures. The query instead hands the word 0 or 1 back through
    // inOut. A nonzero status wins over the word: 10001 with word 1 still gives
    // FSA_STS_INVALID_HANDLE.
    struct Case {
        uint32_t operation;
        uint32_t status;
        uint32_t word;
        FSA_STATUS expected;
        uint32_t inOut; // after operation 102
    } cases[] = {
        {FSA_SDO_NEXUS_MODE_1, 0, 1, FSA_STS_SUCCESS, 7},
        {FSA_SDO_NEXUS_MODE_2, 0, 0, FSA_STS_FAILURE, 7},
        {FSA_SDO_NEXUS_MODE_1, 0, 2, FSA_STS_DEVICE_NOT_FOUND, 7},
        {FSA_SDO_NEXUS_MODE_2, 0, 3, FSA_STS_FAILURE, 7},
        {FSA_SDO_NEXUS_MODE_1, IoctlIo, 1, FSA_STS_NOT_SUPPORTED, 7},
        {FSA_SDO_NEXUS_QUERY, 0, 1, FSA_STS_SUCCESS, 1},
        {FSA_SDO_NEXUS_QUERY, 0, 0, FSA_STS_SUCCESS, 0},
        {FSA_SDO_NEXUS_QUERY, 0, 2, FSA_STS_DEVICE_NOT_FOUND, 7},
        {FSA_SDO_NEXUS_QUERY, 10001, 1, FSA_STS_INVALID_HANDLE, 7},
    };
    adapter->m_paused = 1; // nexus controls run on a paused adapter
    for (const Case& c : cases) {
        adapter.adapter->clearRequests();
        answerControls(c.status, c.word);
        // The value 7 is not among the answer words, so finding it afterwards proves that the call
        // left inOut alone.
        uint32_t inOut = 7;
        EXPECT_EQ(run(c.operation, drive(1), nullptr, &inOut), c.expected) << c.operation << "/" << c.word;
        EXPECT_EQ(inOut, c.inOut) << c.operation << "/" << c.word;
        const auto sent = controlsOf(NexusControl);
        ASSERT_EQ(sent.size(), 1u);
        // The two modes send their operation number less 99, while the query does not follow that
        // pattern and sends 0.
        EXPECT_EQ(Sim::Aac::Bytes(const_cast<std::vector<unsigned char>&>(sent[0].data)).u32(0),
                  c.operation == FSA_SDO_NEXUS_QUERY ? 0u : c.operation - 99);
    }
    EXPECT_EQ(run(FSA_SDO_NEXUS_QUERY, drive(1)), FSA_STS_BAD_PARAMETER);
    // This succeeds although the adapter is paused and drive 2 has no slice, so neither condition
    // is applied to it.
    EXPECT_EQ(run(FSA_SDO_NOTHING, drive(2)), FSA_STS_SUCCESS);
    EXPECT_EQ(run(FSA_SDO_FORCE_DOWN_DEVICE, drive(1)), FSA_STS_CONTROLLER_PAUSED);
}

TEST_F(DeviceOperationsTest, FeatureBitsUnknownOperationsAndTheOlderForm)
{
    FSA_SDO_DATA data{};
    data.cachePolicy = 1;
    // The data is complete here, so only the absent feature bit can be the reason. Once the bit is
    // set, leaving out the data gives FSA_STS_BAD_PARAMETER instead.
    EXPECT_EQ(run(FSA_SDO_SET_CACHE_POLICY, drive(1), &data), FSA_STS_NOT_SUPPORTED);
    EXPECT_EQ(run(FSA_SDO_SECURE_ERASE, drive(1), &data), FSA_STS_NOT_SUPPORTED);
    info().fsaSupportedOptions2 |= 1u << FSA_OPT2_DRIVE_CACHE_POLICY;
    EXPECT_EQ(run(FSA_SDO_SET_CACHE_POLICY, drive(1)), FSA_STS_BAD_PARAMETER);
    adapter.adapter->setContainerHandler(Sim::AacVmContainerConfig, CtSetDeviceCachePolicy,
                                         [](const auto&) { return Sim::AacContainerAnswer{}; });
    EXPECT_EQ(run(FSA_SDO_SET_CACHE_POLICY, drive(1), &data), FSA_STS_SUCCESS);
    const auto policy = requestsOf(CtSetDeviceCachePolicy);
    ASSERT_EQ(policy.size(), 1u);
    EXPECT_EQ(policy[0].parameters[0], handleOf(drive(1)));
    EXPECT_EQ(policy[0].parameters[1], 1u);

    EXPECT_EQ(run(12, drive(1)), 92);
    EXPECT_EQ(run(99, drive(1)), 92);
    EXPECT_EQ(run(106, drive(1)), 92);
    // The same unknown operation gives 92 on a drive with a slice, so the slice is judged before
    // the operation number.
    EXPECT_EQ(run(12, drive(2)), FSA_STS_DEVICE_NOT_FOUND);
    const FSA_STORAGE_DEVICE device = drive(1);
    // With the feature bit set, the refusal below comes from FsaStorageDevice itself, which does
    // not offer this operation.
    info().fsaSupportedOptions2 |= 1u << FSA_OPT2_SECURE_ERASE;
    EXPECT_EQ(FsaStorageDevice(adapter.handle(), &device, FSA_SDO_SECURE_ERASE, &data), FSA_STS_NOT_SUPPORTED);
    EXPECT_EQ(FsaStorageDevice(adapter.handle(), &device, FSA_SDO_NEXUS_MODE_1, nullptr), FSA_STS_NOT_SUPPORTED);
    answerControls(0, 0);
    EXPECT_EQ(FsaStorageDevice(adapter.handle(), &device, FSA_SDO_ENABLE_DEVICE, nullptr), FSA_STS_SUCCESS);
}

TEST_F(DeviceOperationsTest, SecureEraseAndAtaPasswordTakeTheCallersText)
{
    answerTasks();
    info().fsaSupportedOptions2 |= 1u << FSA_OPT2_SECURE_ERASE;
    FSA_SDO_DATA data{};
    // The text pointer is still null here, which selects the plain erase task; with a text the
    // same operation sends the other kind.
    EXPECT_EQ(run(FSA_SDO_SECURE_ERASE, drive(1), &data), FSA_STS_SUCCESS);
    data.text = "wipe-me";
    EXPECT_EQ(run(FSA_SDO_SECURE_ERASE, drive(1), &data), FSA_STS_SUCCESS);
    // The value behind inOut chooses the task: 1 sets the password and 0 clears it. This local set
    // hides the partition set of the class.
    uint32_t set = 1, clear = 0;
    EXPECT_EQ(run(FSA_SDO_ATA_PASSWORD, drive(1), &data, &set), FSA_STS_SUCCESS);
    EXPECT_EQ(run(FSA_SDO_ATA_PASSWORD, drive(1), &data, &clear), FSA_STS_SUCCESS);
    EXPECT_EQ(taskKinds(), (std::vector<uint32_t>{FSA_TASK_SECURE_ERASE, FSA_TASK_SECURE_ERASE_WITH_TEXT,
                                                  FSA_TASK_SET_ATA_PASSWORD, FSA_TASK_CLEAR_ATA_PASSWORD}));
    const auto withText = controlsOf(Create_IO_Task_With_Text);
    ASSERT_EQ(withText.size(), 3u);
    // Index 1 is the task that sets the password, after the erase with text at index 0. Eight
    // bytes cover the seven characters and the terminating zero, so the text must arrive
    // terminated.
    EXPECT_EQ(std::memcmp(withText[1].data.data() + FSA_DEVICE_TASK_TEXT, "wipe-me", 8), 0);

    adapter.adapter->clearRequests();
    EXPECT_EQ(run(FSA_SDO_ATA_PASSWORD, drive(1), &data, nullptr), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(run(FSA_SDO_ATA_PASSWORD, drive(1), nullptr, &set), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(run(FSA_SDO_SECURE_ERASE, drive(1), nullptr), FSA_STS_BAD_PARAMETER);
    // A null text is refused for the password, although the secure erase above accepts it.
    data.text = nullptr;
    EXPECT_EQ(run(FSA_SDO_ATA_PASSWORD, drive(1), &data, &set), FSA_STS_BAD_PARAMETER);
    EXPECT_TRUE(taskKinds().empty());
}

TEST_F(DeviceOperationsTest, DeadPartitionsAreRemovedOnlyFromADriveOnABusOfDrives)
{
    FSA_SDO_DATA data{};
    EXPECT_EQ(run(FSA_SDO_REMOVE_DEAD_PARTITIONS, drive(1)), FSA_STS_SUCCESS);
    EXPECT_EQ(run(FSA_SDO_REMOVE_DEAD_PARTITIONS, drive(1), &data), FSA_STS_SUCCESS);
    adapter->m_busMode[1] = 2;
    const FSA_STORAGE_DEVICE onExpander = drive(1, 1);
    // The drive gets a slice of its own, so the status 28 cannot come from a missing one and must
    // come from the bus mode set to 2.
    addTableDrive(onExpander);
    EXPECT_EQ(run(FSA_SDO_REMOVE_DEAD_PARTITIONS, onExpander), 28);
}

TEST_F(DeviceOperationsTest, ADeviceOfAnotherAdapterIsForwardedAndALoopOfForwardsIsRefused)
{
    // A second open adapter at /dev/aac1 owning serial Serial + 1.
    auto second = std::make_shared<Sim::AacAdapter>();
    // The node has to exist before the open call below can reach the second adapter.
    sim.kernel().addNode("/dev/aac1", second);
    Sim::AacDriveSlices secondSlices(*second);
    FSAAPI_CONTEXT other;
    other.m_access = FSA_ACC_READ_WRITE;
    other.m_apiMutex = faos_CreateMutex("VurWrapperMutexaac1");
    other.m_osComm = new FAUX_COMM_CONTEXT();
    other.m_osComm->shortName = "aac1";
    other.m_osComm->fd = Platform::current().open(Platform::path("/dev/aac1"), O_RDWR);
    other.m_generalInfo = info();
    // This must follow the copy of the general info, which would otherwise put the first adapter's
    // serial back.
    other.m_generalInfo.adapterSerial[0] = Serial + 1;
    other.m_hAdapter = FsaHandleFromNumber(UtilCreateHandle(&other));

    FSA_STORAGE_DEVICE foreign = drive(1);
    foreign.adapterSerial = Serial + 1;
    Sim::AacDriveSlice entry;
    entry.handle = handleOf(foreign);
    // Taking a device down needs a slice, and it is the second adapter that is asked for it after
    // the forwarding.
    entry.slice = 3;
    secondSlices.add(entry);
    second->setDeviceControlHandler(TargetDeviceControl, [](const auto&, Sim::Aac::Bytes) { return 0u; });

    adapter->m_handleTable[0] = {adapter.handle(), Serial, 0};
    adapter->m_handleTable[1] = {other.m_hAdapter, Serial + 1, 0};
    adapter->m_handleTableCount = 2;
    adapter.adapter->clearRequests();
    EXPECT_EQ(run(FSA_SDO_FORCE_DOWN_DEVICE, foreign), FSA_STS_SUCCESS);
    // The call must leave no device control on the adapter it was made on; the single one shows up
    // on the second adapter.
    EXPECT_TRUE(adapter.adapter->deviceControls().empty());
    EXPECT_EQ(second->deviceControls().size(), 1u);

    // A table that names this adapter for a foreign serial would send the
    // call round for ever.
    adapter->m_handleTable[1].handle = adapter.handle();
    EXPECT_EQ(run(FSA_SDO_FORCE_DOWN_DEVICE, foreign), FSA_STS_INVALID_HANDLE);
    // The pass-through forwards the same way and is cut off the same way.
    const unsigned char testUnitReady[6] = {};
    uint32_t transferred = 0, senseLength = 0, scsiStatus = 0, requestStatus = 0;
    EXPECT_EQ(FsaSendScsiCommand(adapter.handle(), &foreign, 6, testUnitReady, &transferred, nullptr, 0,
                                 FSA_SCSI_NO_DATA, 0, &senseLength, nullptr, 0, &scsiStatus, &requestStatus),
              FSA_STS_INVALID_HANDLE);
    // The handle refers to a local context and must be deleted before that goes out of scope. The
    // checks above use EXPECT, which lets the test run on to this line after a mismatch.
    UtilDeleteHandle(other.m_hAdapter);
}

} // namespace
