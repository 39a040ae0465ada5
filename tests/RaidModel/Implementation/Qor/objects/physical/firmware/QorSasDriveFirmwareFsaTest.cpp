// Firmware download into a SAS drive of a firmware-API controller, as the
// simulated drive receives it behind the adapter's raw SRB path: a chunk
// the SRB or the drive answers in error is judged by its statuses, sent
// again for a drive not ready or a request status asking for a retry, and
// ends the download otherwise.
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "tests/RaidModel/Implementation/Qor/PassThroughDriveWorld.h"
#include "simulator/aac/AacRawSrb.h"
#include "simulator/drives/SimDisk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

// SRB statuses: ended in error with sense (the drive's status and sense
// come back), and a request the adapter asks to be sent again.
constexpr uint32_t SrbErrorWithSense = 0x84;
constexpr uint32_t SrbRetry = 0x0A;

Sim::ScsiAnswer checkCondition(uint8_t key, uint8_t asc)
{
    Sim::ScsiAnswer answer;
    answer.status = 2;
    answer.sense = Sim::fixedSense(key, asc, 0x01);
    return answer;
}

class QorSasDriveFirmwareFsaTest : public QorTest::PassThroughDriveWorld {
protected:
    void SetUp() override
    {
        PassThroughDriveWorld::SetUp();
        sas = addDrive(4, disk, CHANNEL_TYPE_SAS);
        path = sim->root() + "/sas_image.bin";
        FILE* file = std::fopen(path.c_str(), "wb");
        const std::string bytes(8192, '\x3c');
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

    std::shared_ptr<Sim::SimDisk> disk = std::make_shared<Sim::SimDisk>();
    QorHardDrive* sas = nullptr;
    std::string path;
};

// Two chunks of 4096 bytes; the first chunk's answers come from the
// script, the chunks the drive took are counted.
TEST_F(QorSasDriveFirmwareFsaTest, AChunkAnsweredInErrorIsJudgedByItsStatuses)
{
    struct Case {
        const char* what;
        std::deque<uint32_t> srbStatuses;
        std::deque<Sim::ScsiAnswer> answers;
        int code;
        size_t sends;
        size_t taken;
    };
    const Case cases[] = {
        {"retry asked once", {SrbRetry}, {}, 0, 3, 2},
        {"not ready once", {SrbErrorWithSense}, {checkCondition(0x02, 0x04)}, 0, 3, 2},
        {"retry asked three times", {SrbRetry, SrbRetry, SrbRetry}, {}, 6, 3, 0},
        {"not ready three times",
         {SrbErrorWithSense, SrbErrorWithSense, SrbErrorWithSense},
         {checkCondition(0x02, 0x04), checkCondition(0x02, 0x04), checkCondition(0x02, 0x04)},
         6,
         3,
         0},
        {"medium error", {SrbErrorWithSense}, {checkCondition(0x03, 0x11)}, 6, 1, 0},
        {"invalid target", {0x21}, {}, 6, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        disk->bufferWrites.clear();
        disk->pending = c.answers;
        srb->pendingSrbStatus = c.srbStatuses;
        const size_t before = srb->records().size();
        EXPECT_EQ(sas->upgradeSASDriveFirmware(path.c_str(), 4096, 7, 255).ReturnCode, c.code) << errors();
        EXPECT_EQ(srb->records().size() - before, c.sends);
        EXPECT_EQ(disk->bufferWrites.size(), c.taken);
    }
}

} // namespace
