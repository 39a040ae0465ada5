// Every way a firmware-API controller's SCSI command reaches a drive, as
// the list of those ways names them (the drive's own sg node, the raw SRB
// through the adapter), meets the same faults: the target's CHECK
// CONDITION, BUSY, TASK SET FULL and RESERVATION CONFLICT, a short read, a
// write taken in part, and the transport's error, time-out, selection
// time-out, invalid LUN and error with the queue frozen. Each ends in
// failure through the pass-through, but the short read, which succeeds
// with the bytes that came. A way of the list without its row here fails.
#include "RaidLib/commands/SCSICommand.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "fsaapi/os/scsi/FaosScsiPaths.h"
#include "simulator/scsi/SgDevice.h"
#include "tests/RaidModel/Implementation/Qor/AttachmentWorld.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace QorTest {
namespace {

enum class Fault {
    CheckCondition,
    Busy,
    TaskSetFull,
    ReservationConflict,
    ShortRead,
    WriteInPart,
    TransportError,
    TransportTimeout,
    SelectionTimeout,
    InvalidLun,
    QueueFrozen,
};

const struct {
    Fault fault;
    const char* name;
} Faults[] = {
    {Fault::CheckCondition, "check condition"},
    {Fault::Busy, "busy"},
    {Fault::TaskSetFull, "task set full"},
    {Fault::ReservationConflict, "reservation conflict"},
    {Fault::ShortRead, "short read"},
    {Fault::WriteInPart, "write taken in part"},
    {Fault::TransportError, "transport error"},
    {Fault::TransportTimeout, "transport time-out"},
    {Fault::SelectionTimeout, "selection time-out"},
    {Fault::InvalidLun, "invalid LUN"},
    {Fault::QueueFrozen, "error with the queue frozen"},
};

constexpr uint32_t Asked = 512;
constexpr uint32_t ShortAnswer = 100;
constexpr unsigned SgTimeoutMilliseconds = 60000;

// Every byte asked for, GOOD.
Sim::ScsiAnswer wholeAnswer()
{
    Sim::ScsiAnswer answer;
    answer.dataIn.assign(Asked, 0x5A);
    return answer;
}

// The target's answer of a fault that lies with the target, or with how
// much of the data moved.
Sim::ScsiAnswer targetAnswer(Fault fault)
{
    Sim::ScsiAnswer answer = wholeAnswer();
    if (fault == Fault::ShortRead)
        answer.dataIn.resize(ShortAnswer);
    switch (fault) {
    case Fault::CheckCondition:
        answer.status = 2;
        answer.sense = Sim::fixedSense(0x07, 0x27, 0x00); // write protected
        break;
    case Fault::Busy:
        answer.status = 0x08;
        break;
    case Fault::TaskSetFull:
        answer.status = 0x28;
        break;
    case Fault::ReservationConflict:
        answer.status = 0x18;
        break;
    default:
        break;
    }
    return answer;
}

class FsaScsiPathOutcomeMatrix : public AttachmentWorld {
protected:
    // One way: its name in the list, the drive it reaches, and how a
    // fault of the transport is scripted on it.
    struct Row {
        std::string name;
        QorPhysicalDeviceAttach* attachment;
        std::shared_ptr<Sim::ScriptedTarget> target;
        std::function<void(Fault, Sim::ScsiAnswer&)> script;
        // Commands this way carried so far.
        std::function<size_t()> carried;
    };

    void SetUp() override
    {
        AttachmentWorld::SetUp();
        // Drive 1 has its own sg node (the OS address of bus 0 is channel 1
        // of SCSI host 3); drive 2 has none and is reached by raw SRB.
        sgAttachment = attach(1, sgTarget);
        sim->addFile("/sys/class/scsi_device/3:1:1:0/device/generic/dev", "21:7\n");
        sgNode = std::make_shared<Sim::SgDevice>(sgTarget);
        sim->addNode("/dev/sg7", sgNode);
        srbAttachment = attach(2, srbTarget);
    }

    QorPhysicalDeviceAttach* attach(unsigned target, std::shared_ptr<Sim::ScriptedTarget>& answering)
    {
        serialDisk(target, "S" + std::to_string(target));
        FSA_STORAGE_DEVICE_INFO info = record(target);
        auto* attachment = new QorPhysicalDeviceAttach(channel, addDrive(target), &info, nullptr);
        answering = std::make_shared<Sim::ScriptedTarget>();
        storage->attachBtl(0, static_cast<uint8_t>(target), 0, answering);
        return attachment;
    }

    std::vector<Row> rows()
    {
        return {
            {"fsa-sg-node", sgAttachment, sgTarget,
             [](Fault fault, Sim::ScsiAnswer& answer) {
                 // The host byte of each fault the kernel reports.
                 static const std::map<Fault, uint32_t> hostStatuses = {
                     {Fault::TransportError, 0x07},   // DID_ERROR
                     {Fault::SelectionTimeout, 0x01}, // DID_NO_CONNECT
                     {Fault::InvalidLun, 0x04},       // DID_BAD_TARGET
                 };
                 const auto host = hostStatuses.find(fault);
                 if (host != hostStatuses.end())
                     answer.hostStatus = host->second;
                 if (fault == Fault::WriteInPart)
                     answer.residualOverride = static_cast<int>(Asked - Asked / 4);
                 if (fault == Fault::TransportTimeout)
                     answer.takesMilliseconds = 2 * SgTimeoutMilliseconds;
                 if (fault == Fault::QueueFrozen)
                     answer.driverStatus = 0x04; // DRIVER_ERROR: the sg node knows no frozen queue
             },
             [this] { return sgNode->sgHeaders().size(); }},
            {"fsa-raw-srb", srbAttachment, srbTarget,
             [this](Fault fault, Sim::ScsiAnswer&) {
                 // The SRB status each fault ends with: one with the
                 // sense-valid bit (80h) reaches the target, one without
                 // ends the SRB before it. The target's own statuses come
                 // behind an SRB that ended well.
                 static const std::map<Fault, uint32_t> srbStatuses = {
                     {Fault::CheckCondition, 0x92}, // data under-run
                     {Fault::ShortRead, 0x92},
                     {Fault::TransportError, 0x04},
                     {Fault::TransportTimeout, 0x09},
                     {Fault::SelectionTimeout, 0x0A},
                     {Fault::InvalidLun, 0x20},
                     {Fault::QueueFrozen, 0x44},
                 };
                 const auto status = srbStatuses.find(fault);
                 if (status != srbStatuses.end())
                     srb->pendingSrbStatus.push_back(status->second);
                 if (fault == Fault::WriteInPart)
                     srb->pendingMovedOut.push_back(Asked / 4);
             },
             [this] {
                 size_t count = 0;
                 for (const Sim::AacRawSrb::Record& record : srb->records())
                     count += record.id == 2 ? 1 : 0;
                 return count;
             }},
        };
    }

    // The rows of the list's ways, in its order; a way without its row
    // fails the test that asked.
    std::vector<Row> paths()
    {
        const std::vector<Row> all = rows();
        std::vector<Row> found;
        for (const FaosScsiPath& path : faosScsiPaths()) {
            auto row = std::find_if(all.begin(), all.end(), [&](const Row& r) { return r.name == path.name; });
            if (row == all.end())
                ADD_FAILURE() << "the way " << path.name << " has no row";
            else
                found.push_back(*row);
        }
        return found;
    }

    void inject(const Row& row, Fault fault)
    {
        srb->pendingSrbStatus.clear();
        srb->pendingMovedOut.clear();
        Sim::ScsiAnswer answer = targetAnswer(fault);
        row.script(fault, answer);
        row.target->answerAll(answer);
    }

    // One READ BUFFER or WRITE BUFFER of `Asked` bytes through the row's
    // pass-through.
    Ret send(const Row& row, bool write, SCSICommand& command)
    {
        Buffer cdb(10);
        cdb.Clear();
        cdb.data[0] = write ? 0x3B : 0x3C;
        cdb.data[1] = 0x02;
        cdb.data[7] = static_cast<unsigned char>(Asked >> 8);
        command = SCSICommand(cdb, write ? DIRECTION_WRITE : DIRECTION_READ);
        Buffer data(Asked);
        std::memset(data.data, 0x11, Asked);
        if (write)
            command.setWriteData(data);
        else
            command.setReadData(data);
        Buffer sense(32);
        sense.Clear();
        command.setSenseData(sense);
        Ret ret(0);
        row.attachment->doScsiPassThru(command, ret);
        return ret;
    }

    QorPhysicalDeviceAttach* sgAttachment = nullptr;
    QorPhysicalDeviceAttach* srbAttachment = nullptr;
    std::shared_ptr<Sim::ScriptedTarget> sgTarget, srbTarget;
    std::shared_ptr<Sim::SgDevice> sgNode;
};

// Each row's drive is reached the way the row is named for.
TEST_F(FsaScsiPathOutcomeMatrix, EveryRowTakesTheWayItIsNamedFor)
{
    const std::vector<Row> all = paths();
    ASSERT_EQ(all.size(), faosScsiPaths().size());
    for (const Row& row : all) {
        SCOPED_TRACE(row.name);
        std::vector<size_t> before;
        for (const Row& other : all)
            before.push_back(other.carried());
        row.target->answerAll(wholeAnswer());
        SCSICommand command;
        send(row, false, command);
        for (size_t i = 0; i < all.size(); ++i)
            EXPECT_EQ(all[i].carried(), before[i] + (all[i].name == row.name ? 1 : 0)) << all[i].name;
    }
}

TEST_F(FsaScsiPathOutcomeMatrix, EveryWaySucceedsWhenEveryPieceArrives)
{
    for (const Row& row : paths()) {
        SCOPED_TRACE(row.name);
        for (bool write : {false, true}) {
            srb->pendingSrbStatus.clear();
            srb->pendingMovedOut.clear();
            row.target->answerAll(wholeAnswer());
            SCSICommand command;
            EXPECT_EQ(send(row, write, command).ReturnCode, 0) << errors();
            EXPECT_EQ(command.getTransferred(), Asked);
        }
    }
}

TEST_F(FsaScsiPathOutcomeMatrix, EveryFaultOnEveryWayFailsOrHandsOnTheBytesMoved)
{
    for (const Row& row : paths()) {
        for (const auto& entry : Faults) {
            SCOPED_TRACE(row.name + ": " + entry.name);
            SCSICommand command;
            switch (entry.fault) {
            case Fault::ShortRead: {
                inject(row, entry.fault);
                EXPECT_EQ(send(row, false, command).ReturnCode, 0);
                EXPECT_EQ(command.getTransferred(), ShortAnswer);
                EXPECT_EQ(command.getReadData().getByte(ShortAnswer - 1), 0x5A);
                break;
            }
            case Fault::WriteInPart:
                inject(row, entry.fault);
                EXPECT_EQ(send(row, true, command).ReturnCode, -10);
                EXPECT_LT(command.getTransferred(), Asked);
                break;
            default:
                for (bool write : {false, true}) {
                    inject(row, entry.fault);
                    EXPECT_EQ(send(row, write, command).ReturnCode, -10) << (write ? "write" : "read");
                }
                break;
            }
        }
    }
}

} // namespace
} // namespace QorTest

namespace QorTest {
namespace {

// The sense each way delivers is the command's, as far as it arrived: a
// sense shorter than the buffer's room is read as the bytes that came
// (the fields it stops short of absent), never as the zeros behind them.
TEST_F(FsaScsiPathOutcomeMatrix, OnEveryWayTheSenseIsOnlyWhatArrived)
{
    const std::vector<uint8_t> whole = Sim::fixedSense(0x05, 0x24, 0x00);
    const struct {
        const char* what;
        std::vector<uint8_t> sense;
        bool hasResponseCode, hasKey;
        uint8_t key;
    } cases[] = {
        {"no sense", {}, false, false, 0},
        {"two bytes", {whole.begin(), whole.begin() + 2}, true, false, 0},
        {"all 18", whole, true, true, 0x05},
    };
    for (const Row& row : paths()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(row.name + ": " + c.what);
            srb->pendingSrbStatus.clear();
            srb->pendingMovedOut.clear();
            Sim::ScsiAnswer answer;
            answer.status = 2;
            answer.sense = c.sense;
            row.target->answerAll(answer);
            SCSICommand command;
            send(row, false, command);
            EXPECT_EQ(command.getSenseReceived(), c.sense.size());
            const StructureLayouts::Sense::NormalisedSense sense = command.receivedSense();
            EXPECT_EQ(sense.hasResponseCode, c.hasResponseCode);
            EXPECT_EQ(sense.hasKey, c.hasKey);
            EXPECT_EQ(sense.key, c.key);
        }
    }
}

} // namespace
} // namespace QorTest
