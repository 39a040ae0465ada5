// The two readers of the firmware API that send their own SCSI command to
// a drive, the SAS phy descriptors from the Phy Control and Discover mode
// page and the online self-test's progress from REQUEST SENSE, meet the
// same answers on both ways a command reaches the drive (the raw SRB
// through the adapter, the drive's own sg node): whole answers, answers
// cut short under each status that can carry them, the statuses of error
// recovery, CHECK CONDITION, and the sg node's host and driver statuses.
// A reader decodes only the bytes that arrived and builds nothing of the
// zero fill behind them.
#include "fsaapi/device/passthrough/FsaScsiPassThrough.h"
#include "fsaapi/device/info/FsaStorageDeviceInfo.h"
#include "fsaapi/context/FauxCommContext.h"
#include "fsaapi/smart/FsaSasPhyInfo.h"
#include "simulator/aac/physical/AacSasPhyModePage.h"
#include "simulator/scsi/ScsiTarget.h"
#include "tests/support/rigs/FsaTestAdapter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int ScsiHost = 3;
// The drives: the phy reader's and the self-test's, each once reached by
// raw SRB and once with a generic node of its own.
constexpr uint32_t PhyByRawSrb = 4, PhyBySgNode = 5, SelfTestByRawSrb = 6, SelfTestBySgNode = 7;

std::array<unsigned char, 48> descriptor(uint8_t seed)
{
    std::array<unsigned char, 48> bytes;
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(seed + i);
    return bytes;
}

// REQUEST SENSE of a drive running its self-test, half done: 18 bytes, or
// the whole 32-byte allocation.
std::vector<uint8_t> selfTestInProgress(bool fillsAllocation)
{
    std::vector<uint8_t> sense(fillsAllocation ? 32 : 18, 0);
    sense[0] = 0x70;
    sense[2] = 0x02;
    sense[7] = static_cast<uint8_t>(sense.size() - 8);
    sense[12] = 0x04;
    sense[13] = 0x09;
    sense[15] = 0x80;
    sense[16] = 0x80;
    return sense;
}

struct Shape {
    const char* what;
    bool sgNode;
    uint32_t srbStatus;    // of the raw SRB (with the sense flag where sense comes)
    uint8_t scsiStatus;
    bool sense;            // the answer carries sense (medium error)
    bool cutShort;         // 30 of the mode data's 116 bytes, 8 of the 18 sense bytes
    bool fillsAllocation;  // the mode data of five phys, cut at 255; sense of 32 bytes
    uint32_t hostStatus, driverStatus; // of the sg node
    FSA_STATUS phyStatus;
    bool physTaken;
    FSA_STATUS selfTestStatus;
    uint32_t diagStatus;
};

constexpr FSA_STATUS Refused = FSA_STS_SCSI_REQUEST_REFUSED;
constexpr FSA_STATUS Short = FSA_STS_FAILURE;

const Shape Shapes[] = {
    {"whole, by raw SRB", false, 0x01, 0, false, false, false, 0, 0, FSA_STS_SUCCESS, true, FSA_STS_SUCCESS,
     FSA_DIAG_IN_PROGRESS},
    {"whole, on the sg node", true, 0x01, 0, false, false, false, 0, 0, FSA_STS_SUCCESS, true, FSA_STS_SUCCESS,
     FSA_DIAG_IN_PROGRESS},
    {"SRB 12h, short", false, 0x12, 0, false, true, false, 0, 0, Short, false, Short, FSA_DIAG_NOT_COMPLETED},
    {"SRB 01h with a short count", false, 0x01, 0, false, true, false, 0, 0, Short, false, Short,
     FSA_DIAG_NOT_COMPLETED},
    {"GOOD on the sg node with a residual", true, 0x01, 0, false, true, false, 0, 0, Short, false, Short,
     FSA_DIAG_NOT_COMPLETED},
    {"SRB 23h, good and whole", false, 0x23, 0, false, false, true, 0, 0, FSA_STS_SUCCESS, true, FSA_STS_SUCCESS,
     FSA_DIAG_IN_PROGRESS},
    {"SRB 23h, good and short", false, 0x23, 0, false, false, false, 0, 0, Refused, false, FSA_STS_SUCCESS,
     FSA_DIAG_REFUSED},
    {"SRB 23h with CHECK CONDITION", false, 0xA3, 2, true, false, false, 0, 0, Refused, false, FSA_STS_SUCCESS,
     FSA_DIAG_REFUSED},
    {"SRB 04h with CHECK CONDITION", false, 0x84, 2, true, false, false, 0, 0, Refused, false, FSA_STS_SUCCESS,
     FSA_DIAG_REFUSED},
    {"SRB 12h with CHECK CONDITION", false, 0x92, 2, true, false, false, 0, 0, Refused, false, FSA_STS_SUCCESS,
     FSA_DIAG_REFUSED},
    {"CHECK CONDITION on the sg node", true, 0x01, 2, true, false, false, 0, 0, Refused, false, FSA_STS_SUCCESS,
     FSA_DIAG_REFUSED},
    {"host status DID_ERROR on the sg node", true, 0x01, 0, false, false, false, 0x07, 0, Refused, false,
     FSA_STS_SUCCESS, FSA_DIAG_REFUSED},
    {"driver status DRIVER_ERROR on the sg node", true, 0x01, 0, false, false, false, 0, 0x04, Refused, false,
     FSA_STS_SUCCESS, FSA_DIAG_REFUSED},
};

class DriveAnswerJudgement : public ::testing::Test {
protected:
    void SetUp() override
    {
        adapter->m_generalInfo.fsaNumberOfBuses = 2;
        adapter->m_osComm->scsiHostNumber = ScsiHost;
        pages.srb().model()->attachBtl(0, SelfTestByRawSrb, 0, selfTest);
        pages.srb().model()->attachBtl(0, SelfTestBySgNode, 0, selfTest);
        pages.srb().giveGenericNode(sim.kernel(), ScsiHost, 0, PhyBySgNode, 0, 7);
        pages.srb().giveGenericNode(sim.kernel(), ScsiHost, 0, SelfTestBySgNode, 0, 8);
    }

    // What the drive answers besides its data.
    static Sim::ScsiAnswer answerOf(const Shape& shape)
    {
        Sim::ScsiAnswer answer;
        answer.status = shape.scsiStatus;
        if (shape.sense)
            answer.sense = Sim::fixedSense(0x03, 0x11, 0x00);
        answer.hostStatus = shape.hostStatus;
        answer.driverStatus = shape.driverStatus;
        return answer;
    }

    void script(const Shape& shape)
    {
        pages.srb().srbStatus = shape.srbStatus;
        Sim::AacSasPhyDrive drive;
        for (size_t i = 0; i < (shape.fillsAllocation ? 5u : 2u); ++i)
            drive.phys.push_back(descriptor(static_cast<uint8_t>(0x30 * (i + 1))));
        drive.answer = answerOf(shape);
        drive.answered = shape.cutShort ? 30 : -1;
        pages.set(0, shape.sgNode ? PhyBySgNode : PhyByRawSrb, 0, drive);
        Sim::ScsiAnswer sense = answerOf(shape);
        sense.dataIn = selfTestInProgress(shape.fillsAllocation);
        if (shape.cutShort)
            sense.dataIn.resize(8);
        selfTest->answerAll(sense);
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel(), FSA_ACC_READ_WRITE};
    Sim::AacSasPhyModePage pages{*adapter.adapter};
    std::shared_ptr<Sim::ScriptedTarget> selfTest = std::make_shared<Sim::ScriptedTarget>();
};

TEST_F(DriveAnswerJudgement, ThePhyDescriptorsComeOnlyFromAWholeGoodAnswer)
{
    for (const Shape& shape : Shapes) {
        SCOPED_TRACE(shape.what);
        script(shape);
        FSA_STORAGE_DEVICE_INFO info{};
        info.device = FsaTestDeviceAddress(0, shape.sgNode ? PhyBySgNode : PhyByRawSrb, 0);
        FSA_SAS_PHY_DESCRIPTOR first, second;
        std::memset(&first, 0xEE, sizeof first);
        std::memset(&second, 0xEE, sizeof second);
        EXPECT_EQ(FsaGetDiskSasPhyInfo(adapter.handle(), &info, &first, &second), shape.phyStatus);
        const std::array<unsigned char, 48> none{};
        EXPECT_EQ(std::memcmp(first.bytes, (shape.physTaken ? descriptor(0x30) : none).data(), 48), 0);
        EXPECT_EQ(std::memcmp(second.bytes, (shape.physTaken ? descriptor(0x60) : none).data(), 48), 0);
    }
}

TEST_F(DriveAnswerJudgement, TheSelfTestProgressComesOnlyFromTheSenseThatArrived)
{
    for (const Shape& shape : Shapes) {
        SCOPED_TRACE(shape.what);
        script(shape);
        const FSA_STORAGE_DEVICE device = FsaTestDeviceAddress(0, shape.sgNode ? SelfTestBySgNode : SelfTestByRawSrb, 0);
        DISK_DIAGNOSTIC_STATE state;
        std::memset(&state, 0xEE, sizeof state);
        EXPECT_EQ(FsaOnlineDiskDiagnostic(adapter.handle(), &device, 4, &state), shape.selfTestStatus);
        EXPECT_EQ(state.diagStatus, shape.diagStatus);
        const bool inProgress = shape.diagStatus == FSA_DIAG_IN_PROGRESS;
        EXPECT_EQ(state.progress, inProgress ? 500u : 0u);
        // A refusal carries the sense that came with it, and no other.
        EXPECT_EQ(state.senseKey, inProgress ? 0x02 : shape.sense ? 0x03 : 0x00);
        EXPECT_EQ(state.senseAsc, inProgress ? 0x04 : shape.sense ? 0x11 : 0x00);
    }
}

} // namespace
