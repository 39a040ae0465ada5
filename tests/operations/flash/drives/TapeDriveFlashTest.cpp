// The tape drive firmware download on a simulated tape drive behind the
// simulated controller: the WRITE BUFFER sequence of each mode with its
// buffer ID on every command, the modes and arguments refused before
// anything is sent, a refused piece ending the download, the status block
// logged after each command, and the filter and capability.
#include "core/filters/Filter.h"
#include "operations/flash/drives/WriteFlashTapeDrive.h"
#include "schema/drives/TapeDrive.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/operations/flash/FlashRig.h"
#include "simulator/drives/SimTapeDrive.h"
#include "tests/transport/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using FlashTest::Arguments;

// One WRITE BUFFER the tape drive received.
struct Command {
    unsigned mode;
    unsigned bufferId;
    uint32_t offset;
    uint32_t length;
    bool operator==(const Command& other) const
    {
        return mode == other.mode && bufferId == other.bufferId && offset == other.offset && length == other.length;
    }
};

std::ostream& operator<<(std::ostream& out, const Command& command)
{
    return out << "{" << command.mode << ", id " << command.bufferId << ", " << command.offset << ", "
               << command.length << "}";
}

class TapeDriveFlash : public ::testing::Test {
protected:
    TapeDriveFlash()
    {
        rig.tree.rig.model->attachLun(Sim::Address8{0x20, 0, 0, 0x48, 0, 0, 0, 0}, sim);
        tape = SchemaTest::attach(
            rig.tree.controller->getDevicePtr(),
            SchemaTest::make<Schema::TapeDrive>(
                TransportTest::handleWith(
                    {{3, "/sys/c0"}, {4, "/dev/cciss/c0d0"}, {20, "0"}, {21, "CISS:2000004800000000"}}),
                8));
    }
    // The commands received, each checked against the image at its offset.
    std::vector<Command> received(const Operations::FlashImage::Bytes& bytes) const
    {
        std::vector<Command> commands;
        for (const auto& write : sim->bufferWrites) {
            commands.push_back({write.mode, write.bufferId, write.offset, static_cast<uint32_t>(write.data.size())});
            if (!write.data.empty()) {
                EXPECT_LE(write.offset + write.data.size(), bytes->size());
                EXPECT_TRUE(std::equal(write.data.begin(), write.data.end(), bytes->begin() + write.offset));
            }
        }
        return commands;
    }
    Core::OperationReturn flash(const Operations::FlashImage::Bytes& bytes, std::size_t size,
                                const Arguments& arguments)
    {
        Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteFlashTapeDrive());
        if (bytes)
            FlashTest::setImage(*operation, bytes, size);
        FlashTest::setText(*operation, arguments);
        return tape->perform(operation);
    }

    FlashTest::Rig rig;
    std::shared_ptr<Sim::SimTapeDrive> sim = std::make_shared<Sim::SimTapeDrive>();
    Common::shared_ptr<Schema::TapeDrive> tape;
};

TEST_F(TapeDriveFlash, EachModeSendsItsSequenceWithTheBufferIdOnEveryCommand)
{
    const auto image = FlashTest::image(70000);
    struct Case {
        const char* name;
        Arguments arguments;
        std::vector<Command> commands;
    } const cases[] = {
        {"no mode, no buffer ID", {}, {{7, 0, 0, 32768}, {7, 0, 32768, 32768}, {7, 0, 65536, 4464}}},
        {"4 whole, whatever the transfer size",
         {{"ATTR_NAME_SCSI_WRITE_BUFFER_MODE", "4"}, {"ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE", "1000"}},
         {{4, 0, 0, 70000}}},
        {"5 whole", {{"ATTR_NAME_SCSI_WRITE_BUFFER_MODE", "5"}, {"ATTR_NAME_SCSI_WRITE_BUFFER_ID", "2"}},
         {{5, 2, 0, 70000}}},
        {"6 in pieces of 32768", {{"ATTR_NAME_SCSI_WRITE_BUFFER_MODE", "6"}},
         {{6, 0, 0, 32768}, {6, 0, 32768, 32768}, {6, 0, 65536, 4464}}},
        {"14 in pieces given", {{"ATTR_NAME_SCSI_WRITE_BUFFER_MODE", "14"}, {"ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE", "40000"},
                                {"ATTR_NAME_SCSI_WRITE_BUFFER_ID", "255"}},
         {{14, 255, 0, 40000}, {14, 255, 40000, 30000}}},
        {"239 with buffer ID 3",
         {{"ATTR_NAME_SCSI_WRITE_BUFFER_MODE", "239"}, {"ATTR_NAME_SCSI_WRITE_BUFFER_ID", "3"}},
         {{14, 3, 0, 32768}, {14, 3, 32768, 32768}, {14, 3, 65536, 4464}, {15, 3, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim->bufferWrites.clear();
        const Core::OperationReturn result = flash(image, 70000, c.arguments);
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", FlashTest::outcome(result));
        EXPECT_EQ("AC:1,TD:8", result.getValueFor("ATTR_NAME_UNIQUE_ID"));
        EXPECT_EQ(c.commands, received(image));
    }
}

TEST_F(TapeDriveFlash, WhatTheCommandsCannotCarryIsRefusedBeforeAnythingIsSent)
{
    struct Case {
        const char* name;
        std::size_t held;   // 0: no image argument
        std::size_t size;
        Arguments arguments;
        const char* outcome;
    } const cases[] = {
        {"mode 1", 100, 100, {{"ATTR_NAME_SCSI_WRITE_BUFFER_MODE", "1"}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {"mode 2", 100, 100, {{"ATTR_NAME_SCSI_WRITE_BUFFER_MODE", "2"}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {"mode 3", 100, 100, {{"ATTR_NAME_SCSI_WRITE_BUFFER_MODE", "3"}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {"mode 8", 100, 100, {{"ATTR_NAME_SCSI_WRITE_BUFFER_MODE", "8"}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {"nothing given", 0, 0, {}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING ATTR_NAME_BUFFER_SIZE"},
        {"a bare address", 0, 0, {{"ATTR_NAME_BUFFER_ADDRESS", "140737488355328"}, {"ATTR_NAME_BUFFER_SIZE", "100"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_ADDRESS"},
        {"more than the image holds", 100, 101, {}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_ADDRESS"},
        {"a size of 0", 100, 0, {}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_SIZE"},
        {"pieces of 0", 100, 100, {{"ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE", "0"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE"},
        {"pieces past 24 bits", 100, 100, {{"ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE", "16777216"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE"},
        {"a whole image past 24 bits", 16777216, 16777216, {{"ATTR_NAME_SCSI_WRITE_BUFFER_MODE", "5"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_SIZE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = c.held == 0 ? Operations::FlashImage::Bytes() : FlashTest::image(c.held);
        EXPECT_EQ(c.outcome, FlashTest::outcome(flash(image, c.size, c.arguments)));
    }
    EXPECT_TRUE(sim->bufferWrites.empty());
}

TEST_F(TapeDriveFlash, EachCommandsStatusIsLoggedAndARefusedPieceEndsTheDownload)
{
    const auto image = FlashTest::image(70000);
    const auto statusBlocks = [](const TransportTest::LogCapture& log) {
        std::vector<std::string> found;
        for (const std::string& line : log.lines())
            if (line.rfind("ScsiStatus.......", 0) == 0 || line.rfind("SenseKey.........", 0) == 0)
                found.push_back(line);
        return found;
    };
    {
        TransportTest::LogCapture log(2);
        flash(image, 70000, {{"ATTR_NAME_SCSI_WRITE_BUFFER_MODE", "239"}});
        // One block for the download record, one for the activation.
        EXPECT_EQ((std::vector<std::string>{"ScsiStatus.......0x00", "SenseKey.........0x00", "ScsiStatus.......0x00",
                                            "SenseKey.........0x00"}),
                  statusBlocks(log));
        const std::vector<std::string> lines = log.lines();
        EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "Activating firmware SCSI WRITE BUFFER"));
        EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "Flash succeeded"));
    }
    sim->bufferWrites.clear();
    sim->refusedWriteBuffer = 2;
    TransportTest::LogCapture log(2);
    const Core::OperationReturn result =
        flash(image, 70000, {{"ATTR_NAME_SCSI_WRITE_BUFFER_MODE", "239"}, {"ATTR_NAME_SCSI_WRITE_BUFFER_ID", "4"}});
    EXPECT_NE("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    // The pieces stop at the refused one and the activation is left out.
    EXPECT_EQ((std::vector<Command>{{14, 4, 0, 32768}, {14, 4, 32768, 32768}}), received(image));
    EXPECT_EQ((std::vector<std::string>{"ScsiStatus.......0x02", "SenseKey.........0x05"}), statusBlocks(log));
    const std::vector<std::string> lines = log.lines();
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "Flash started SCSI WRITE BUFFER - mode:0xEF id:0x04"));
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "Flash failed"));
}

TEST_F(TapeDriveFlash, ATapeOnAControllerThatIsNotOkGetsNothing)
{
    rig.tree.controller->Receive(Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"));
    const Core::FilterReturn answer = Operations::WriteFlashTapeDrive().pFilter()->applyImpl(tape->getDevicePtr());
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK", answer.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", FlashTest::outcome(flash(FlashTest::image(100), 100, {})));
    EXPECT_TRUE(sim->bufferWrites.empty());
}

TEST_F(TapeDriveFlash, TheCapabilityAddsTheBufferIdAndNoAtaSubcommand)
{
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_BUFFER_ADDRESS: ", "ATTR_NAME_BUFFER_SIZE [1..]: ",
                                        "ATTR_NAME_SCSI_WRITE_BUFFER_MODE [..255]: 7(d)(c)",
                                        "ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE [..4294967295]: 32768(d)(c)",
                                        "ATTR_NAME_SCSI_WRITE_BUFFER_ID [..255]: 0(d)(c)"}),
              ConfigTest::capabilityLines(*Operations::WriteFlashTapeDrive().getCapabilityPtr(tape->getDevicePtr())));
}

} // namespace
