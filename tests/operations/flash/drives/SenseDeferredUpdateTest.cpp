// The deferred-update status read on the simulated controller: the block
// of one drive copied into the caller's buffer, its command block, the
// buffers refused before anything is sent, a failed read that leaves the
// buffer alone, and the filter's deferred-update versions.
#include "core/filters/Filter.h"
#include "operations/flash/drives/SenseDeferredUpdate.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/operations/flash/FlashRig.h"
#include "simulator/bmic/BmicController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Operations::SenseDeferredUpdate;
using Bytes = std::vector<uint8_t>;

constexpr uint8_t SenseStatus = 0x27;

void set(Core::Device& device, const FlashTest::Arguments& attributes)
{
    for (const auto& attribute : attributes)
        device.Receive(Core::Attribute(attribute.first, attribute.second));
}

Operations::FlashImage::Bytes filled(std::size_t size, unsigned char value)
{
    return Operations::FlashImage::Bytes(new std::vector<unsigned char>(size, value));
}

class SenseDeferred : public ::testing::Test {
protected:
    SenseDeferred()
    {
        set(*rig.tree.controller, {{"ATTR_NAME_DDFF_VERSION", "ATTR_VALUE_DDFF_VERSION_SAS_AND_SATA"}});
        set(*drive, {{"ATTR_NAME_DEVICE_NUMBER", "300"}});
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<uint8_t>(i * 3 + 1);
        // Drive 300 (0x12C): its low byte tops the parameter, its high byte
        // is the drive index's high byte.
        bmic().setBlock(SenseStatus, 0x2C000000, 0x0100, block);
        // Another drive's block, which must not be the one read.
        bmic().setBlock(SenseStatus, 0x2D000000, 0x0100, Bytes(156, 0xEE));
    }
    Sim::BmicController& bmic() { return *rig.tree.rig.controller; }
    std::vector<Sim::BmicController::Request> senses() const
    {
        std::vector<Sim::BmicController::Request> found;
        for (const auto& request : rig.tree.rig.controller->requests())
            if (request.opcode == SenseStatus)
                found.push_back(request);
        return found;
    }
    Core::OperationReturn sense(const Operations::FlashImage::Bytes& buffer, std::size_t size,
                                const FlashTest::Arguments& arguments = {})
    {
        Common::shared_ptr<Core::DeviceOperation> operation(new SenseDeferredUpdate());
        if (buffer)
            FlashTest::setImage(*operation, buffer, size);
        FlashTest::setText(*operation, arguments);
        return drive->perform(operation);
    }

    FlashTest::Rig rig;
    Common::shared_ptr<Schema::PhysicalDrive> drive = rig.drive(5, "ATTR_VALUE_INTERFACE_SAS");
    Bytes block = Bytes(156);
};

TEST_F(SenseDeferred, TheDrivesBlockReachesTheBufferUnchanged)
{
    const auto buffer = filled(156, 0);
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", FlashTest::outcome(sense(buffer, 156)));
    EXPECT_EQ(block, *buffer);
    const auto sent = senses();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ((Bytes{0x26, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x27, 0x00, 0x9C, 0x01}),
              Bytes(sent[0].cdb.begin(), sent[0].cdb.begin() + 10));
    EXPECT_EQ(Sim::BmicController::Direction::In, sent[0].direction);
}

TEST_F(SenseDeferred, BuffersThatCannotTakeTheBlockAreRefusedBeforeTheRead)
{
    struct Case {
        const char* name;
        std::size_t held;          // bytes the buffer holds; 0: no buffer argument
        std::size_t size;
        FlashTest::Arguments text; // arguments given as text
        const char* outcome;
    } const cases[] = {
        {"nothing given", 0, 0, {}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING ATTR_NAME_BUFFER_SIZE"},
        {"only a size", 0, 0, {{"ATTR_NAME_BUFFER_SIZE", "156"}},
         "ATTR_VALUE_STATUS_ARGUMENT_MISSING ATTR_NAME_BUFFER_ADDRESS"},
        {"size 155", 156, 155, {}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_SIZE"},
        {"size 157", 157, 157, {}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_SIZE"},
        {"a buffer of 155 bytes", 155, 156, {}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_ADDRESS"},
        {"a buffer of 157 bytes", 157, 156, {}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_ADDRESS"},
        {"a bare address", 0, 0, {{"ATTR_NAME_BUFFER_ADDRESS", "140737488355328"}, {"ATTR_NAME_BUFFER_SIZE", "156"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_ADDRESS"},
        {"address 0", 0, 0, {{"ATTR_NAME_BUFFER_ADDRESS", "0"}, {"ATTR_NAME_BUFFER_SIZE", "156"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_ADDRESS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto buffer = c.held == 0 ? Operations::FlashImage::Bytes() : filled(c.held, 0xAB);
        EXPECT_EQ(c.outcome, FlashTest::outcome(sense(buffer, c.size, c.text)));
        if (buffer) {
            EXPECT_EQ(Bytes(c.held, 0xAB), *buffer);
        }
    }
    EXPECT_TRUE(senses().empty());
}

TEST_F(SenseDeferred, AFailedReadLeavesTheBufferAsItWas)
{
    bmic().injectFaultFor(SenseStatus, Sim::checkCondition(0x05, 0x24, 0x00));
    const auto buffer = filled(156, 0xAB);
    EXPECT_NE("ATTR_VALUE_STATUS_SUCCESS", sense(buffer, 156).getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ(Bytes(156, 0xAB), *buffer);
    EXPECT_FALSE(senses().empty());
}

TEST_F(SenseDeferred, TheFilterTakesTheControllersVersionAgainstTheDrivesInterface)
{
    struct Case {
        const char* version;   // null: the controller publishes none
        const char* interface;
        const char* status;
        const char* reason;
    } const cases[] = {
        {nullptr, "ATTR_VALUE_INTERFACE_SAS", "ATTR_VALUE_STATUS_OK",
         "ATTR_VALUE_UNAVAILABLE_REASON_DDFF_VERSION_NOT_AVAILABLE"},
        {"ATTR_VALUE_DDFF_VERSION_SAS_ONLY", "ATTR_VALUE_INTERFACE_SAS", "ATTR_VALUE_STATUS_OK", ""},
        {"ATTR_VALUE_DDFF_VERSION_SAS_ONLY", "ATTR_VALUE_INTERFACE_SAS_SSD", "ATTR_VALUE_STATUS_OK", ""},
        {"ATTR_VALUE_DDFF_VERSION_SAS_ONLY", "ATTR_VALUE_INTERFACE_SATA_SSD", "ATTR_VALUE_STATUS_OK",
         "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_TYPE_NOT_SUPPORTED_BY_DDFF"},
        {"ATTR_VALUE_DDFF_VERSION_SAS_AND_SATA", "ATTR_VALUE_INTERFACE_SATA", "ATTR_VALUE_STATUS_OK", ""},
        {"ATTR_VALUE_DDFF_VERSION_SAS_AND_SATA", "ATTR_VALUE_INTERFACE_SATA_SSD", "ATTR_VALUE_STATUS_OK", ""},
        {"ATTR_VALUE_DDFF_VERSION_SAS_AND_SATA", "ATTR_VALUE_INTERFACE_NVME", "ATTR_VALUE_STATUS_OK",
         "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_TYPE_NOT_SUPPORTED_BY_DDFF"},
        // A controller that is not OK is judged on that alone.
        {nullptr, "ATTR_VALUE_INTERFACE_SAS", "ATTR_VALUE_STATUS_FAILED",
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version ? c.version : "no version") + " / " + c.interface);
        FlashTest::Rig fresh;
        auto device = fresh.drive(1, c.interface);
        if (c.version != nullptr)
            set(*fresh.tree.controller, {{"ATTR_NAME_DDFF_VERSION", c.version}});
        set(*fresh.tree.controller, {{"ATTR_NAME_STATUS", c.status}});
        const Core::FilterReturn answer = SenseDeferredUpdate().pFilter()->applyImpl(device->getDevicePtr());
        EXPECT_EQ(c.reason[0] == '\0', answer.isAvailable());
        EXPECT_EQ(c.reason, answer.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
        if (c.version != nullptr) {
            EXPECT_FALSE(answer.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
        }
    }
}

TEST_F(SenseDeferred, IsAReadThatDescribesTheBuffer)
{
    SenseDeferredUpdate operation;
    EXPECT_EQ(Core::DeviceOperation::OPERATION_TYPE_READ, operation.eType());
    EXPECT_EQ("OPERATION_SENSE_DEFERRED_UPDATE_STATUS", operation.name());
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_BUFFER_ADDRESS: ", "ATTR_NAME_BUFFER_SIZE: "}),
              ConfigTest::capabilityLines(*operation.getCapabilityPtr(drive->getDevicePtr())));
}

} // namespace
