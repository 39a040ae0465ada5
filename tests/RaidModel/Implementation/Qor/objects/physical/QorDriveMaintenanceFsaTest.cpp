// Maintenance of firmware-API hard drives through the real firmware API
// over the simulated adapter: the requests a task, a force-down or a spare
// operation sends are those of the firmware call with the expected code,
// unprepared drives are prepared first, and the task list is read again
// when it did not fit.
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaWriteHandleGrabber.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/records/controller/Progress.h"
#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "fsaapi/device/tasks/FsaStorageDevice2.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/drivesets/FsaDriveSets.h"
#include "fsaapi/spares/FsaFailoverSpace.h"
#include "tests/RaidModel/Implementation/Qor/FirmwareControllerWorld.h"
#include "simulator/aac/physical/AacBusModel.h"
#include "simulator/aac/jobs/AacDriveSetJobs.h"
#include "simulator/aac/logical/AacDriveSlices.h"
#include "simulator/aac/AacFib.h"
#include "simulator/aac/jobs/AacJobService.h"
#include "simulator/aac/logical/AacSpareSlices.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <tuple>
#include <vector>

namespace {

using ::testing::HasSubstr;

// The simulated disk, the model drive and the attached device record all carry this target. They
// must agree, or the handle computed for the drive would not be that of the disk.
constexpr uint32_t Target = 4;
constexpr uint32_t Slice = 14;
// Device-control commands of the drive tasks and device actions.
constexpr uint32_t CreateTask = 48;
constexpr uint32_t CreateTaskWithText = 52;
constexpr uint32_t DeviceAction = 80;
// A drive job of the job service.
constexpr uint32_t DriveJobType = 5;

// Two sides are built and joined by target and adapter serial: the simulated adapter with its bus,
// slice and spares, and the model tree over it. Most tests run a model operation, then the
// firmware call directly, and compare what the adapter received.
class QorDriveMaintenanceFsaTest : public QorTest::QorAdapterWorld {
protected:
    void SetUp() override
    {
        QorAdapterWorld::SetUp();
        // The options are named by bit position, not by mask, hence the shifts. Both are added to
        // what the base class has set.
        model().options2 |= (1u << FSA_OPT2_SECURE_ERASE) | (1u << FSA_OPT2_SW_METADATA);
        // The adapter accepts the drive tasks and device actions.
        for (uint32_t command : {CreateTask, CreateTaskWithText, DeviceAction})
            adapter->setDeviceControlHandler(command, [](const Sim::AacAdapter::DeviceControl&, Sim::Aac::Bytes) {
                return 0u;
            });
        spares = Sim::AacSpareSlices::install(*adapter);
        // One SAS bus with a disk at the drive's target and its slice.
        buses.reset(new Sim::AacBusModel(*adapter));
        slices.reset(new Sim::AacDriveSlices(*adapter));
        buses->setBuses({{7, 1, 12, 8, 1200}}, 16, 4);
        Sim::AacProbedDevice disk;
        disk.target = Target;
        buses->add(disk);
        Sim::AacDriveSlice slice;
        slice.handle = buses->handleOf(0, Target, 0);
        slice.slice = Slice;
        slice.capacityBlocks = 100000;
        slices->add(slice);
        _tagFSA_ADAPTER_ENUM_INFO info = enumerationRecord();
        Ret ret(0);
        controller.reset(new QorAdapter(&info, nullptr, 0, nullptr, &ret));
        // A fatal failure in SetUp makes googletest skip the test body but still run TearDown.
        ASSERT_EQ(0, ret.ReturnCode) << errors();
        // Set by hand so that the erase tasks 4 and 5 are offered; the refusal test sets it back
        // to 0 to see them turned down.
        controller->setFeature(featSecureErase, 1);
        channel = new SCSIChannel(controller.get(), 0, 0, static_cast<EnumSpeed>(0x7FFFFFFF));
        controller->addChild(channel);
        drive = new QorHardDrive(controller.get(), channel, Target, 1000);
        channel->addChild(drive);
        FSA_STORAGE_DEVICE_INFO record{};
        record.device.target = Target;
        record.device.adapterSerial = model().serial[0];
        // Usage 3 counts as prepared, so by default a spare request goes straight to the failover
        // call. Tests of the preparation overwrite this field.
        record.deviceUsage = 3;
        // The pointer is not kept: the attachment is reached through the drive, as qorAttachment()
        // does.
        new QorPhysicalDeviceAttach(channel, drive, &record, nullptr);
        // This has to come last, because deviceHandle() needs the controller's handle as well as
        // the device record of the attachment.
        spares->sliceOfHandle[deviceHandle()] = Slice;
    }
    // The model tree goes first, while the base world it was built on still stands. The channel
    // and drive pointers must not be used after that.
    void TearDown() override
    {
        controller.reset();
        QorAdapterWorld::TearDown();
    }

    FSA_STORAGE_DEVICE device() const { return qorAttachment().getDevInfo().device; }
    // Works only for a drive that has its attachment, as SetUp gives it. The reference lets a test
    // change the device usage in place, and the next operation sees the new value.
    QorPhysicalDeviceAttach& qorAttachment() const
    {
        return *static_cast<QorPhysicalDeviceAttach*>(drive->getAttachment());
    }
    // Computed by the firmware library from the device record instead of being written as a
    // constant, so jobs and slices are filed under the number that the requests will carry.
    uint32_t deviceHandle() const
    {
        FSA_STORAGE_DEVICE d = device();
        return SCSI_GetInternalID(UtilGetContextFromHandle(controller->getAdapterHandle()), &d);
    }
    // What the adapter was sent, in order: container requests and device
    // controls.
    using Sent = std::vector<std::tuple<char, uint32_t, uint32_t, std::vector<unsigned char>>>;
    // Container requests come first and device controls after them, so the order is kept within
    // each kind. Container entries have an empty data part: they are compared by command and
    // subcommand only, device controls also by handle and data.
    Sent sent() const
    {
        Sent out;
        for (const auto& request : adapter->containerRequests())
            out.emplace_back('c', request.vmCommand, request.subcommand, std::vector<unsigned char>());
        for (const auto& control : adapter->deviceControls())
            out.emplace_back('d', control.command, control.handle, control.data);
        return out;
    }
    // What `call` sends, starting from nothing sent.
    Sent sentBy(const std::function<void()>& call)
    {
        // Clearing first cuts off what earlier calls sent, so two results can be compared
        // directly.
        adapter->clearRequests();
        call();
        return sent();
    }
    // What the firmware call itself sends for `code` on the drive, and its
    // status.
    std::pair<Sent, FSA_STATUS> storageDeviceCall(uint32_t code, const char* password = nullptr)
    {
        FSA_STATUS status = 0;
        Sent requests = sentBy([&] {
            // The handle is taken inside the measured call because the model operation takes one
            // too; its requests then count on both sides. It goes out of scope before the requests
            // are read.
            FsaWriteHandleGrabber handle(drive, nullptr);
            FSA_SDO_DATA data;
            // Cleared as a whole, so that no field left unset carries a random value into the
            // request that is compared.
            std::memset(&data, 0, sizeof data);
            data.operation = code;
            data.text = password;
            FSA_STORAGE_DEVICE d = device();
            // Codes 10 and 11, the two directions of the force-down, are called without operation
            // data; the task codes pass it along.
            status = FsaStorageDevice2(handle.getHandle(), &d, code, code == 10 || code == 11 ? nullptr : &data, nullptr);
        });
        return {requests, status};
    }
    // The result an operation gives for a firmware status.
    static void expectOutcome(FSA_STATUS status, const Ret& ret)
    {
        // Status 1 is success. Any other status must come back as -5 with the status as API code,
        // so a test holds whichever way the simulated adapter answers.
        if (status == 1) {
            EXPECT_EQ(Ret(0), ret);
        } else {
            EXPECT_EQ(-5, ret.ReturnCode);
            EXPECT_EQ(static_cast<int32_t>(status), ret.APIReturnCode);
        }
    }

    // The channel and the drive below are nodes of this tree and are not deleted on their own.
    std::unique_ptr<QorAdapter, FrameworkTree::TreeDeleter> controller;
    SCSIChannel* channel = nullptr;
    QorHardDrive* drive = nullptr;
    std::shared_ptr<Sim::AacSpareSlices> spares;
    std::unique_ptr<Sim::AacBusModel> buses;
    std::unique_ptr<Sim::AacDriveSlices> slices;
};

TEST_F(QorDriveMaintenanceFsaTest, TasksAndForceDownSendTheirStorageDeviceCodes)
{
    char password[] = "secret";
    // Pairs a model task with its firmware code: task 1 is sent as code 0, task 3 as code 5. Tasks
    // 4 and 5 share code 104.
    struct Case {
        int task;
        uint32_t code;
    } cases[] = {{1, 0}, {2, 1}, {3, 5}, {4, 104}, {5, 104}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task);
        Ret ret(0);
        const Sent task = sentBy([&] {
            ret = drive->startTask(static_cast<EnumHardDriveTask>(c.task), static_cast<EnumErasePattern>(0), password);
        });
        // Without this check, an operation and a firmware call that both sent nothing would
        // compare as equal.
        EXPECT_FALSE(task.empty());
        const auto oracle = storageDeviceCall(c.code, password);
        EXPECT_EQ(oracle.first, task);
        expectOutcome(oracle.second, ret);
    }
    // Shows that the comparison can tell one code from another; otherwise a task sent with the
    // wrong code would pass above.
    EXPECT_NE(storageDeviceCall(0).first, storageDeviceCall(1).first) << "verify and verify with fix differ";
    for (bool down : {true, false}) {
        SCOPED_TRACE(down);
        Ret ret(0);
        const Sent request = sentBy([&] { ret = drive->downHardDrive(down); });
        EXPECT_FALSE(request.empty());
        const auto oracle = storageDeviceCall(down ? 10 : 11);
        EXPECT_EQ(oracle.first, request);
        expectOutcome(oracle.second, ret);
    }
    EXPECT_NE(storageDeviceCall(10).first, storageDeviceCall(11).first);
}

TEST_F(QorDriveMaintenanceFsaTest, TaskRefusalsSendNothing)
{
    // 0 and 6 lie just outside the valid tasks 1 to 5. The signed value hands the rejected number
    // back.
    struct Case {
        int task;
        int returnCode;
        int signedValue;
    } cases[] = {{0, -2, 0}, {6, -2, 6}};
    for (const Case& c : cases) {
        adapter->clearRequests();
        Ret ret = drive->startTask(static_cast<EnumHardDriveTask>(c.task), static_cast<EnumErasePattern>(0), nullptr);
        EXPECT_EQ(c.returnCode, ret.ReturnCode);
        EXPECT_EQ(c.signedValue, ret.SignedReturnValue);
        EXPECT_TRUE(sent().empty());
    }
    EXPECT_THAT(errors(), HasSubstr("*** Bad Parameter: Invalid hard drive task type., paramValue=6 ***"));
    // No secure erase on this controller.
    controller->setFeature(featSecureErase, 0);
    // Task 5 is a valid number, so the answer is -1 for an operation not offered and not -2 for a
    // bad parameter.
    EXPECT_EQ(-1, drive->startTask(static_cast<EnumHardDriveTask>(5), static_cast<EnumErasePattern>(0), nullptr).ReturnCode);
    // Stopping and enabling an erase are framework-family operations.
    EXPECT_EQ(-1, drive->stopEraseDrive().ReturnCode);
    EXPECT_EQ(-1, drive->enableEraseDrive().ReturnCode);
    // The requests were last cleared in the final pass of the loop, so this covers every refusal
    // since then.
    EXPECT_TRUE(sent().empty());
}

TEST_F(QorDriveMaintenanceFsaTest, DriveWithoutAttachmentOrHandle)
{
    // This drive is in the tree but never gets an attachment. Each operation in the table must
    // notice that by itself and return -2 with value 0.
    QorHardDrive* bare = new QorHardDrive(controller.get(), channel, 5, 1000);
    channel->addChild(bare);
    const std::function<Ret()> calls[] = {
        [&] { return bare->startTask(static_cast<EnumHardDriveTask>(1), static_cast<EnumErasePattern>(0), nullptr); },
        [&] { return bare->downHardDrive(true); },
        [&] { return bare->identifyDevice(true, 10); },
        [&] { return bare->createGlobalHotSpare(); },
        [&] {
            Progress progress;
            return bare->getProgress(progress);
        },
    };
    for (const auto& call : calls) {
        Ret ret = call();
        EXPECT_EQ(-2, ret.ReturnCode);
        EXPECT_EQ(0, ret.SignedReturnValue);
    }
    EXPECT_THAT(errors(), HasSubstr("Hard drive object had no attachment"));
    EXPECT_THAT(errors(), HasSubstr("pAttach==NULL"));

    // The attached drive is used here, so the only thing in the way is the write handle: with
    // container commands failing, it cannot be obtained and the result is -6. The second failFib()
    // call ends the scripted failure.
    adapter->failFib(Sim::Aac::ContainerCommand, EIO);
    Ret busy = drive->downHardDrive(false);
    adapter->failFib(Sim::Aac::ContainerCommand, 0, 0);
    EXPECT_EQ(-6, busy.ReturnCode);
    EXPECT_THAT(errors(), HasSubstr("*** Busy: Failed to obtain FSA API adapter write handle ***"));
}

TEST_F(QorDriveMaintenanceFsaTest, GlobalAndCandidateSparesPrepareAnUnpreparedDrive)
{
    // The firmware calls themselves: the preparation when asked for, then
    // the failover call unless the preparation failed.
    auto oracle = [&](bool prepare, uint32_t code) {
        // Starts as success, so that without a preparation the failover call is still made; only a
        // failed preparation holds it back.
        FSA_STATUS status = 1;
        Sent requests = sentBy([&] {
            FsaWriteHandleGrabber handle(drive, nullptr);
            FSA_STORAGE_DEVICE d = device();
            if (prepare)
                status = FsaInitStorageDeviceForFsa(handle.getHandle(), 1, &d, 1);
            uint32_t count = 1;
            if (status == 1)
                status = FsaFailoverSpace(handle.getHandle(), nullptr, code, &count, &d);
        });
        return std::make_pair(requests, status);
    };
    // Usages 0, 2 and 4 need the preparation first, while 1 and 3 go straight to the failover
    // call.
    struct Case {
        uint32_t usage;
        bool prepared;
    } cases[] = {{0, true}, {2, true}, {4, true}, {3, false}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.usage);
        qorAttachment().getDevInfo().deviceUsage = c.usage;
        for (bool candidate : {false, true}) {
            const uint32_t code = candidate ? FSA_FF_ADD_CANDIDATE_SPARE : FSA_FF_ADD_GLOBAL_SPARE;
            spares->spares.clear();
            Ret ret(0);
            const Sent made =
                sentBy([&] { ret = candidate ? drive->createCandidateHotSpare() : drive->createGlobalHotSpare(); });
            // The spare just made is dropped again, so the direct firmware call meets the same
            // state as the model operation did. Left in place, it could change the answer.
            spares->spares.clear();
            const auto expected = oracle(c.prepared, code);
            EXPECT_EQ(expected.first, made);
            expectOutcome(expected.second, ret);
        }
    }
    // If both forms sent the same, the usage table above would pass no matter which drives were
    // prepared.
    EXPECT_NE(oracle(true, FSA_FF_ADD_GLOBAL_SPARE).first, oracle(false, FSA_FF_ADD_GLOBAL_SPARE).first)
        << "the preparation is sent";

}

TEST_F(QorDriveMaintenanceFsaTest, PreparationEndsTheDrivesRunningTasks)
{
    Sim::AacDriveSetJobs jobs(*adapter);
    // The job is filed under the drive's own handle, which is how the preparation can find it. The
    // result of the spare request is not looked at; only the stopped job counts.
    jobs.add({31, deviceHandle(), false});
    qorAttachment().getDevInfo().deviceUsage = 0;
    drive->createGlobalHotSpare();
    EXPECT_EQ(std::vector<uint32_t>{31}, jobs.stopped());

    // A prepared drive is left as it is.
    Sim::AacDriveSetJobs others(*adapter);
    // A new job set with its own ID keeps the job stopped above out of this check.
    others.add({32, deviceHandle(), false});
    qorAttachment().getDevInfo().deviceUsage = 3;
    drive->createGlobalHotSpare();
    EXPECT_TRUE(others.stopped().empty());
}

TEST_F(QorDriveMaintenanceFsaTest, TaskListIsReadAgainWithRoomForEveryTask)
{
    Sim::AacJobService jobs(*adapter);
    const uint32_t handle = deviceHandle();
    // Done over total gives the percentage: 250 of 1000 is 25. The second task would give 50, so
    // the expected 25 together with ID 21 shows that a single record takes the first task.
    jobs.add({21, DriveJobType, handle, 102, 1000, 250});
    jobs.add({22, DriveJobType, handle, 102, 1000, 500});
    Progress progress;
    EXPECT_EQ(Ret(0), drive->getProgress(progress)) << errors();
    EXPECT_EQ(21u, progress.getTaskID());
    EXPECT_EQ(25u, progress.getPercent());
    EXPECT_EQ(Target, progress.getDeviceAddr()->getDeviceID());
    // Counts only the list requests among all that the job service received. One read learns that
    // there are two tasks, and a second fetches them with enough room.
    unsigned lists = 0;
    for (const auto& request : jobs.requests())
        lists += request.code == 102 ? 1 : 0;
    EXPECT_EQ(2u, lists) << "the count, then the two tasks";

    // A drive without tasks still files its record, with only its address.
    jobs.remove(21);
    jobs.remove(22);
    // This differs from the framework family, where a drive without an erase adds no record. Here
    // one is filed with type 0 and the drive's address.
    ProgressCollection collection;
    EXPECT_EQ(Ret(0), drive->getProgress(collection));
    ASSERT_EQ(1u, collection.getProgressCount());
    EXPECT_EQ(0, collection.getCollection()[0].getType());
    EXPECT_EQ(Target, collection.getCollection()[0].getDeviceAddr()->getDeviceID());
}

} // namespace
