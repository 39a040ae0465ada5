// The controller firmware flash: the segments the controller collects, byte
// for byte and with their command blocks, between the pause and the
// resume; the flash parameter; a failed segment or flash command; and the
// refusals of both forms before anything is sent.
#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "operations/flash/module/FlashModule.h"
#include "operations/flash/controller/WriteFlashArrayControllerFirmware.h"
#include "tests/operations/flash/FlashRig.h"
#include "simulator/bmic/BmicController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Operations::WriteFlashArrayControllerFirmware;
constexpr const char* FileName = "ATTR_NAME_FIRMWARE_FILE_NAME";

class ControllerFirmwareFlash : public ::testing::Test {
protected:
    std::string writeFile(const std::string& name, const std::vector<unsigned char>& bytes)
    {
        const std::string path = rig.sim->root() + "/" + name;
        FILE* file = std::fopen(path.c_str(), "wb");
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return path;
    }
    Core::OperationReturn run(const FlashTest::Arguments& arguments, const Operations::FlashImage::Bytes& bytes = {},
                              std::size_t size = 0)
    {
        WriteFlashArrayControllerFirmware operation;
        if (bytes)
            FlashTest::setImage(operation, bytes, size);
        FlashTest::setText(operation, arguments);
        return operation.visit(*rig.tree.controller);
    }
    std::vector<Sim::BmicController::Request> requests() const { return rig.tree.rig.controller->requests(); }
    std::vector<uint8_t> opcodes() const
    {
        std::vector<uint8_t> found;
        for (const auto& request : requests())
            found.push_back(request.opcode);
        return found;
    }
    // The collect commands' parameters, and their data joined.
    std::vector<uint32_t> collected(std::vector<uint8_t>& data) const
    {
        std::vector<uint32_t> parameters;
        for (const auto& request : requests())
            if (request.opcode == 0xD2) {
                parameters.push_back(request.parameter);
                EXPECT_EQ(request.length, request.dataOut.size());
                data.insert(data.end(), request.dataOut.begin(), request.dataOut.end());
            }
        return parameters;
    }

    FlashTest::Rig rig;
};

TEST_F(ControllerFirmwareFlash, TheImageGoesInSegmentsBetweenPauseAndResume)
{
    struct Case {
        std::size_t size;
        std::vector<uint32_t> parameters;
    } const cases[] = {
        {16384, {0x00000101}},
        {16385, {0x00000201, 0x00000202}},
        {40000, {0x00000301, 0x00000302, 0x00000303}},
    };
    for (const Case& c : cases) {
        for (bool fileForm : {true, false}) {
            SCOPED_TRACE(std::to_string(c.size) + (fileForm ? " from a file" : " from the buffer"));
            rig.tree.rig.controller->clearRequests();
            const auto bytes = FlashTest::image(c.size);
            const Core::OperationReturn result =
                fileForm ? run({{FileName, writeFile("fw.bin", *bytes)}}) : run({}, bytes, c.size);
            EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", FlashTest::outcome(result));
            std::vector<uint8_t> expected = {0x98, 0xD3};
            expected.insert(expected.end(), c.parameters.size(), 0xD2);
            expected.insert(expected.end(), {0xF7, 0x99});
            EXPECT_EQ(expected, opcodes());
            std::vector<uint8_t> data;
            EXPECT_EQ(c.parameters, collected(data));
            EXPECT_EQ(*bytes, data);
            EXPECT_EQ(0u, requests()[requests().size() - 2].parameter); // flash parameter 0
        }
    }
    // The last segment of 40000 bytes: 7232 bytes.
    const std::vector<uint8_t> last = {0x27, 0x00, 0x00, 0x00, 0x03, 0x03, 0xD2, 0x1C, 0x40, 0x00};
    EXPECT_EQ(last, requests()[4].cdb);
}

TEST_F(ControllerFirmwareFlash, SegmentNumbersAndCountsTakeTheirHighBytesApart)
{
    const std::size_t size = 8388608;
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", FlashTest::outcome(run({}, FlashTest::image(size), size)));
    const auto sent = requests();
    ASSERT_EQ(2u + 512u + 2u, sent.size());
    const std::vector<uint8_t> segment300 = {0x27, 0x00, 0x02, 0x01, 0x00, 0x2C, 0xD2, 0x40, 0x00, 0x00};
    EXPECT_EQ(segment300, sent[2 + 299].cdb);
}

TEST_F(ControllerFirmwareFlash, TofuEnabledFlashesWithParameterTwo)
{
    const auto bytes = FlashTest::image(100);
    run({{FileName, writeFile("fw.bin", *bytes)}, {"ATTR_NAME_TOFU", "ATTR_VALUE_TOFU_ENABLE"}});
    const auto sent = requests();
    ASSERT_EQ(0xF7, sent.at(3).opcode);
    const std::vector<uint8_t> flash = {0x27, 0x00, 0x00, 0x00, 0x00, 0x02, 0xF7, 0x00, 0x00, 0x00};
    EXPECT_EQ(flash, sent[3].cdb);
}

TEST_F(ControllerFirmwareFlash, AFailedSegmentStopsTheCollectionAndStillResumes)
{
    rig.tree.rig.controller->injectFaultFor(0xD2, Sim::checkCondition(0x04, 0x44, 0x00), 1, Sim::BmicController::Any,
                                            0x00000302);
    const Core::OperationReturn result = run({}, FlashTest::image(40000), 40000);
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("4", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
    EXPECT_EQ((std::vector<uint8_t>{0x98, 0xD3, 0xD2, 0xD2, 0x99}), opcodes());
}

TEST_F(ControllerFirmwareFlash, ARefusedImageIsAFlashError)
{
    Interface::FlashMod::InitializeModule();
    Sim::BmicController::Fault refused = Sim::checkCondition(0x05, 0x2C, 0x01);
    refused.commandStatus = 0x00FF;
    rig.tree.rig.controller->injectFaultFor(0xF7, refused);
    const Core::OperationReturn result = run({}, FlashTest::image(100), 100);
    EXPECT_EQ("ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("44", result.getValueFor("ATTR_NAME_SCSI_ASC"));
    EXPECT_EQ(0x99, opcodes().back());
}

TEST_F(ControllerFirmwareFlash, BadArgumentsAndFilesSendNothing)
{
    const auto bytes = FlashTest::image(100);
    const std::string empty = writeFile("empty.bin", {});
    struct Case {
        const char* name;
        FlashTest::Arguments arguments;
        bool withImage;
        std::size_t size;
        std::string outcome;
    } const cases[] = {
        {"no file name", {}, false, 0, "ATTR_VALUE_STATUS_ARGUMENT_MISSING ATTR_NAME_FIRMWARE_FILE_NAME"},
        {"one buffer argument alone", {{"ATTR_NAME_BUFFER_SIZE", "100"}}, false, 0,
         "ATTR_VALUE_STATUS_ARGUMENT_MISSING ATTR_NAME_FIRMWARE_FILE_NAME"},
        {"a missing file", {{FileName, rig.sim->root() + "/none.bin"}}, false, 0, "ATTR_VALUE_STATUS_FAILURE"},
        {"an empty file", {{FileName, empty}}, false, 0, "ATTR_VALUE_STATUS_FAILURE"},
        {"a buffer of 0 bytes", {}, true, 0, "ATTR_VALUE_STATUS_SUCCESS"},
        {"an address given as text", {{"ATTR_NAME_BUFFER_ADDRESS", "4096"}, {"ATTR_NAME_BUFFER_SIZE", "100"}}, false,
         0, "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_ADDRESS"},
        {"more bytes than held", {}, true, 101, "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_ADDRESS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Core::OperationReturn result = run(c.arguments, c.withImage ? bytes : Operations::FlashImage::Bytes(), c.size);
        EXPECT_EQ(c.outcome, FlashTest::outcome(result));
        EXPECT_TRUE(requests().empty());
        if (c.outcome == "ATTR_VALUE_STATUS_FAILURE") {
            EXPECT_EQ("ATTR_VALUE_OPERATION_FAILURE_REASON_FILE_READ_ERROR",
                      result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"));
            EXPECT_TRUE(result.hasAttribute("ATTR_NAME_OPERATION_FAILURE_REASON_ERRNO"));
        }
    }
    // With a file name and both buffer arguments the buffer is flashed.
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS",
              FlashTest::outcome(run({{FileName, rig.sim->root() + "/none.bin"}}, bytes, 100)));
    EXPECT_FALSE(requests().empty());
}

// The file read for every framework image (controller, SEP, deferred
// drive update): a regular file of more bytes than the largest image is
// refused by its size, unread (errno EFBIG); one at the bound is read
// whole.
TEST_F(ControllerFirmwareFlash, AFileOverTheLargestImageIsRefusedUnread)
{
    const std::string file = writeFile("fw.bin", *FlashTest::image(100));
    for (const uint64_t largest : {uint64_t(100), uint64_t(99)}) {
        SCOPED_TRACE(largest);
        unsigned int size = 0;
        unsigned char* data = nullptr;
        Core::OperationReturn result;
        WriteFlashArrayControllerFirmware::ReadFileData(file, largest, size, data, result);
        const std::unique_ptr<unsigned char[]> held(data);
        if (largest == 100) {
            EXPECT_TRUE(result);
            EXPECT_EQ(100u, size);
            ASSERT_NE(nullptr, data);
            EXPECT_TRUE(std::equal(data, data + 100, FlashTest::image(100)->begin()));
            continue;
        }
        EXPECT_FALSE(result);
        EXPECT_EQ(nullptr, data);
        EXPECT_EQ(0u, size);
        EXPECT_EQ("ATTR_VALUE_OPERATION_FAILURE_REASON_FILE_READ_ERROR",
                  result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"));
        EXPECT_EQ(std::to_string(EFBIG), result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON_ERRNO"));
    }
}

TEST_F(ControllerFirmwareFlash, TheFilterAndTheCapabilityFollowTheController)
{
    WriteFlashArrayControllerFirmware operation;
    const auto device = rig.tree.controller->getDevicePtr();
    EXPECT_TRUE(operation.pFilter()->applyImpl(device).isAvailable());
    auto classes = [&]() {
        std::vector<std::string> names;
        const auto root = operation.getCapabilityPtr(device);
        for (auto it = root->beginChild(); it != root->endChild(); ++it)
            names.push_back((*it)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME"));
        return names;
    };
    EXPECT_EQ(std::vector<std::string>{FileName}, classes());
    rig.tree.controller->Receive(
        Core::Attribute("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VORN_TALONIX"));
    rig.tree.controller->Receive(Core::Attribute("ATTR_NAME_IS_TOFU_SUPPORTED", "ATTR_VALUE_IS_TOFU_SUPPORTED_TRUE"));
    EXPECT_EQ((std::vector<std::string>{FileName, "ATTR_NAME_TOFU"}), classes());

    rig.tree.controller->Receive(Core::Attribute("ATTR_NAME_ENCRYPTION_FW_LOCKED", "ATTR_VALUE_ENCRYPTION_FW_LOCKED_TRUE"));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_FW_LOCKED",
              operation.pFilter()->applyImpl(device).getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
}

// A controller whose firmware is locked under encryption is not flashed by
// a caller that skips the filter.
TEST_F(ControllerFirmwareFlash, AControllerWithItsFirmwareLockedIsSentNothing)
{
    rig.tree.controller->Receive(Core::Attribute("ATTR_NAME_ENCRYPTION_FW_LOCKED", "ATTR_VALUE_ENCRYPTION_FW_LOCKED_TRUE"));
    const Common::shared_ptr<Core::DeviceOperation> operation(new WriteFlashArrayControllerFirmware());
    FlashTest::setImage(*operation, FlashTest::image(4096), 4096);
    const Core::OperationReturn result = rig.tree.controller->perform(operation);
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_FW_LOCKED", result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    EXPECT_TRUE(requests().empty());
}

} // namespace
