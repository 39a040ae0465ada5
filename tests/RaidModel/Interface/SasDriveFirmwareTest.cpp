// The SAS drive firmware download of the device base: the WRITE BUFFER
// chunks a drive of a firmware-API controller is sent, the refusals that
// send nothing, a chunk the drive does not take, and the framework road
// handed to the back end's drive.
#include "RaidLib/commands/SCSICommand.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

namespace {

class FrameworkController : public Adapter {
public:
    int getFeature(FeatureEnum index) override { return index == featBrisnelController ? 1 : 0; }
};

// One chunk's answer. A send that fails before the drive answers gives its
// own code; otherwise the code is the firmware-API pass-through's: 0 when
// the request status is success and the drive's status good, -10 with the
// statuses kept when either reports a failure.
struct Answer {
    uint32_t srb = 1;
    uint32_t scsi = 0;
    int senseKey = 0;
    int sendFailure = 0;
};

constexpr int AnsweredInError = -10;

struct Sent {
    std::vector<unsigned char> cdb;
    std::vector<unsigned char> data;
};

// A SAS drive whose pass-through records every command and answers from a
// script (success once it runs out).
class RecordingDrive : public HardDrive {
public:
    explicit RecordingDrive(Adapter* controller)
    {
        setAdapter(controller);
        setInterfaceType(CHANNEL_TYPE_SAS);
    }
    Ret scsiPassThruCommand(SCSICommand& command) override
    {
        const Buffer& cdb = command.getCdb();
        const Buffer& data = command.getWriteData();
        sent.push_back({std::vector<unsigned char>(cdb.data, cdb.data + cdb.length),
                        std::vector<unsigned char>(data.data, data.data + data.length)});
        Answer answer;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        command.setSrbStatus(answer.srb);
        command.setScsiStatus(answer.scsi);
        Buffer sense(18);
        sense.Clear();
        sense.data[2] = static_cast<unsigned char>(answer.senseKey);
        command.setSenseData(sense);
        command.setSenseReceived(static_cast<uint32_t>(sense.length));
        if (answer.sendFailure != 0)
            return Ret(answer.sendFailure);
        return Ret(answer.srb == 1 && answer.scsi == 0 ? 0 : AnsweredInError);
    }
    Ret flashThroughFramework(const char* path, unsigned char mode, unsigned char bufferId) override
    {
        framework.push_back(std::string(path) + " " + std::to_string(mode) + " " + std::to_string(bufferId));
        return Ret(0);
    }

    std::deque<Answer> answers;
    std::vector<Sent> sent;
    std::vector<std::string> framework;
};

class SasDriveFirmware : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<unsigned char>(i * 7 + 1);
        path = scratch.write("sas_image.bin", std::string(image.begin(), image.end()));
    }

    TestSupport::ScratchDir scratch;
    std::vector<unsigned char> image = std::vector<unsigned char>(10000);
    std::string path;
    Adapter controller;
    RecordingDrive drive{&controller};
};

unsigned long field(const std::vector<unsigned char>& cdb, size_t at)
{
    return (static_cast<unsigned long>(cdb[at]) << 16) | (static_cast<unsigned long>(cdb[at + 1]) << 8) | cdb[at + 2];
}

TEST_F(SasDriveFirmware, ChunksCarryTheImageByteForByteWithAShortLastChunk)
{
    ASSERT_EQ(drive.upgradeSASDriveFirmware(path.c_str(), 4096, 5, 255).ReturnCode, 0);
    ASSERT_EQ(drive.sent.size(), 3u);
    std::vector<unsigned char> received;
    const unsigned long lengths[] = {4096, 4096, 1808};
    for (size_t i = 0; i < 3; ++i) {
        const std::vector<unsigned char>& cdb = drive.sent[i].cdb;
        ASSERT_EQ(cdb.size(), 10u);
        EXPECT_EQ(cdb[0], 0x3B);
        EXPECT_EQ(cdb[1], 5);
        EXPECT_EQ(cdb[2], 0);
        EXPECT_EQ(field(cdb, 3), i * 4096);
        EXPECT_EQ(field(cdb, 6), lengths[i]);
        EXPECT_EQ(cdb[9], 0);
        EXPECT_EQ(drive.sent[i].data.size(), lengths[i]);
        received.insert(received.end(), drive.sent[i].data.begin(), drive.sent[i].data.end());
    }
    EXPECT_EQ(received, image);

    // The image read stays with the device: a second download sends it
    // again although the file is gone.
    std::remove(path.c_str());
    drive.sent.clear();
    ASSERT_EQ(drive.upgradeSASDriveFirmware(path.c_str(), 5000, 1, 255).ReturnCode, 0);
    ASSERT_EQ(drive.sent.size(), 2u);
    EXPECT_EQ(field(drive.sent[1].cdb, 3), 5000u);
    EXPECT_EQ(field(drive.sent[1].cdb, 6), 5000u);
    EXPECT_EQ(drive.sent[1].cdb[1], 1);
}

// A second download naming another file sends that file's bytes, not the
// image the first one read.
TEST_F(SasDriveFirmware, ASecondDownloadOfAnotherFileSendsThatFile)
{
    ASSERT_EQ(drive.upgradeSASDriveFirmware(path.c_str(), 4096, 5, 255).ReturnCode, 0);
    const std::string other = scratch.write("other_image.bin", std::string(3000, '\x5a'));
    drive.sent.clear();
    ASSERT_EQ(drive.upgradeSASDriveFirmware(other.c_str(), 4096, 5, 255).ReturnCode, 0);
    ASSERT_EQ(drive.sent.size(), 1u);
    EXPECT_EQ(drive.sent[0].data, std::vector<unsigned char>(3000, 0x5a));
}

TEST_F(SasDriveFirmware, RefusalsSendNothing)
{
    struct Case {
        const char* what;
        unsigned long chunk;
        uint32_t passThroughLimit;
        const char* file;
        int code;
    };
    const std::string empty = scratch.write("sas_empty.bin", "");
    const std::string missing = scratch.path("no-such-image.bin");
    const Case cases[] = {
        {"chunk of 0", 0, 0, path.c_str(), -2},
        {"chunk past the 24-bit length", 0x1000000, 0, path.c_str(), -2},
        {"chunk past the pass-through buffer", 8192, 4096, path.c_str(), -2},
        {"missing file", 4096, 0, missing.c_str(), -5},
        {"empty file", 4096, 0, empty.c_str(), -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Adapter own;
        own.setMaxPassthroughBufferSize(c.passThroughLimit);
        RecordingDrive fresh(&own);
        EXPECT_EQ(fresh.upgradeSASDriveFirmware(c.file, c.chunk, 5, 255).ReturnCode, c.code);
        EXPECT_TRUE(fresh.sent.empty());
    }

    drive.setInterfaceType(CHANNEL_TYPE_SATA);
    const Ret notSas = drive.upgradeSASDriveFirmware(path.c_str(), 4096, 5, 255);
    EXPECT_EQ(notSas.ReturnCode, -1);
    EXPECT_EQ(notSas.SignedReturnValue, 1);
    EXPECT_TRUE(drive.sent.empty());
}

TEST_F(SasDriveFirmware, ARefusedChunkSizeBeyondTheSignedRangeIsReportedAtItsLargestValue)
{
    const Ret refused = drive.upgradeSASDriveFirmware(path.c_str(), 0x100000000ul, 5, 255);
    EXPECT_EQ(refused.ReturnCode, -2);
    EXPECT_EQ(refused.SignedReturnValue, INT32_MAX);
    EXPECT_TRUE(drive.sent.empty());
}

TEST_F(SasDriveFirmware, AFailedChunkEndsTheDownload)
{
    struct Case {
        const char* what;
        std::vector<Answer> answers;
        int code;
        size_t sends;
    };
    const Case cases[] = {
        {"send fails", {{1, 0, 0, -5}}, -5, 1},
        {"medium error", {{1, 0, 0, 0}, {4, 2, 3, 0}}, 6, 2},
        {"request aborted", {{4, 0, 0, 0}}, 6, 1},
        // Resends cover the whole download: two, then the third fails.
        {"not ready three times", {{4, 2, 2, 0}, {4, 2, 2, 0}, {4, 2, 2, 0}}, 6, 3},
        {"not ready once in each chunk", {{4, 2, 2, 0}, {1}, {4, 2, 2, 0}, {1}, {4, 2, 2, 0}}, 6, 5},
        {"retry asked after the resends", {{10}, {10}, {10}}, 6, 3},
        {"retry asked once", {{10}, {1}, {1}, {1}}, 0, 4},
        {"not ready once, then taken", {{4, 2, 2, 0}, {1}, {1}, {1}}, 0, 4},
        {"not ready with SRB status 10", {{10, 2, 2, 0}, {1}, {1}, {1}}, 0, 4},
        {"retry asked with a recovered error", {{10, 2, 1, 0}, {1}, {1}, {1}}, 0, 4},
        {"retry asked with an illegal request", {{10, 2, 5, 0}}, 6, 1},
        {"drive status busy", {{1, 8, 0, 0}}, 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingDrive fresh(&controller);
        fresh.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(fresh.upgradeSASDriveFirmware(path.c_str(), 4096, 7, 255).ReturnCode, c.code);
        EXPECT_EQ(fresh.sent.size(), c.sends);
    }
}

TEST_F(SasDriveFirmware, FrameworkControllerHandsTheImageToTheBackEndDrive)
{
    FrameworkController framework;
    RecordingDrive onFramework(&framework);
    onFramework.setInterfaceType(CHANNEL_TYPE_SATA);
    ASSERT_EQ(onFramework.upgradeSASDriveFirmware(path.c_str(), 0, 255, 9).ReturnCode, 0);
    EXPECT_EQ(onFramework.framework, std::vector<std::string>{path + " 255 9"});
    EXPECT_TRUE(onFramework.sent.empty());

    // A device the back end gives no framework road is refused as not
    // supported, not reported as flashed; nothing is sent on either road.
    HardDrive plain;
    plain.setAdapter(&framework);
    PhysicalDevice other;
    other.setAdapter(&framework);
    other.setInterfaceType(CHANNEL_TYPE_SAS);
    for (PhysicalDevice* device : {static_cast<PhysicalDevice*>(&plain), &other})
        EXPECT_EQ(device->upgradeSASDriveFirmware(path.c_str(), 4096, 5, 255).ReturnCode, -1);
}

}  // namespace
