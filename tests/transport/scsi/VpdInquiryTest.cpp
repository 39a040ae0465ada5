#include "simulator/bmic/CissDevice.h"
#include "simulator/kernel/SimKernel.h"
#include "transport/scsi/VpdInquiry.h"
#include "transport/handles/StorageAdapterType.h"

#include <gtest/gtest.h>

#include <linux/cciss_defs.h>

using namespace Core::SysMod;

namespace {

// A controller's serial number page over the cciss pass-through: the
// controller's own command status decides as much as the SCSI status, so a
// page it failed to carry is no page (and no serial number is read from
// the zeros of the buffer).
TEST(VpdInquiry, ThePathsCommandStatusDecidesAsMuchAsTheTargets)
{
    Sim::Environment sim;
    auto model = std::make_shared<Sim::StorageModel>();
    auto controller = std::make_shared<Sim::ScriptedTarget>();
    model->attachLun(Sim::Address8{}, controller);
    sim->addNode("/dev/cciss/c0d0", std::make_shared<Sim::CissDevice>(model));

    InquiryTarget target;
    target.kind = Interface::SysMod::Discovery::StorageAdapterBmic;
    target.address = "CISS:0000000000000000";
    target.deviceKind = "ARRAY_CONTROLLER";
    const std::vector<uint8_t> page = {0x0C, 0x80, 0x00, 0x08, 'P', 'X', '1', '2', '3', '4', '5', '6'};
    struct Case {
        const char* what;
        uint16_t commandStatus;
        uint8_t scsiStatus;
        bool read;
    } const cases[] = {{"good", CMD_SUCCESS, 0, true},
                       {"under-run", CMD_DATA_UNDERRUN, 0, true},
                       {"invalid", CMD_INVALID, 0, false},
                       {"hardware error", CMD_HARDWARE_ERR, 0, false},
                       {"connection lost", CMD_CONNECTION_LOST, 0, false},
                       {"target status", CMD_TARGET_STATUS, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim::ScsiAnswer answer;
        answer.dataIn = page;
        answer.commandStatus = c.commandStatus;
        answer.status = c.scsiStatus;
        controller->answerAll(answer);
        OpenDeviceNode node(std::string("/dev/cciss/c0d0"), false);
        std::vector<uint8_t> bytes;
        uint32_t error = 0;
        EXPECT_EQ(inquireVpdPage(node, target, 0x80, bytes, error), c.read);
        EXPECT_EQ(controller->exchanges().back().cdb, (std::vector<uint8_t>{0x12, 0x01, 0x80, 0x00, 96, 0x00}));
        if (c.read) {
            EXPECT_EQ(bytes, page); // the bytes that arrived, no more
            EXPECT_EQ(serialNumberOf(bytes), "PX123456");
        }
    }
}

} // namespace
