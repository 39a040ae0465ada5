// The SEEPROM update of a framework-family controller: the NVRAM flash
// operation's arguments, the manufacturing data saved and restored over
// the simulated controller's BMIC path, and every refusal and failure.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorReturnCodes.h"
#include "tests/RaidModel/Implementation/Qor/CissBmicController.h"
#include "tests/RaidModel/Implementation/Qor/FrameworkStubDevice.h"
#include "tests/RaidModel/Implementation/Qor/FrameworkTree.h"
#include "simulator/bmic/BmicControlNode.h"
#include "simulator/bmic/BmicController.h"
#include "simulator/scsi/SgDevice.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/scsi/StorageModel.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace QorTest {
namespace {

using ::testing::HasSubstr;

constexpr const char* Flash = "OPERATION_WRITE_FLASH_NVRAM";
constexpr const char* Save = "OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_MANUFACTURING_DATA";

// Two simulated sides stand behind one controller: the stub device records framework operations
// such as the flash, and the BMIC controller records the requests that read and write the
// manufacturing data. The tests compare both records to see what was done and what was left
// undone.
class QorSeepromUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Done before any operation runs, since FailuresAndRefusals expects the status text for an
        // invalid argument to come back as API code 7.
        IntializeReturnCodesForBrisnelController();
        const CissBmicController cciss = addCissBmicController(sim.kernel());
        bmic = cciss.bmic;
        device = new FrameworkStubDevice(cciss.handle);
        // Takes ownership; the raw pointer is kept beside it because the tests need the stub's own
        // members, answers and performed.
        devicePtr = Common::shared_ptr<Core::Device>(device);
        // Reads the newest entry of performed, so the stub has to record an operation before it
        // asks for the answer. An update with an empty file therefore ends in the invalid-argument
        // status.
        device->answers[Flash] = [this] {
            // The operation refuses an empty image, as the real one does.
            for (const auto& argument : device->performed.back().arguments)
                if (argument.first == "ATTR_NAME_BUFFER_SIZE" && argument.second == "0")
                    return Core::OperationReturn("ATTR_VALUE_STATUS_ARGUMENT_INVALID");
            return Core::OperationReturn();
        };
        controller.reset(new QorAdapter(devicePtr, nullptr, 0));
        manufacturing.assign(51, 0);
        // The 51 bytes run from 0xA0 to 0xD2 without a repeat, so a record restored shifted or cut
        // short is noticed.
        for (size_t k = 0; k < manufacturing.size(); ++k)
            manufacturing[k] = static_cast<uint8_t>(0xA0 + k);
        bmic->setBlock(0x82, manufacturing);
    }
    // Each call overwrites the same file, so only the latest image exists. An empty string still
    // creates the file, which is how the empty-image case differs from the missing-file case.
    std::string image(const std::string& bytes)
    {
        const std::string path = sim->root() + "/nvram.bin";
        FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return path;
    }
    // The path is taken by value because seepromUpdate wants a writable character pointer; it gets
    // the copy's buffer. The text printed during the call replaces what the caller's string held.
    Ret update(std::string path, bool force, std::string& printed)
    {
        ::testing::internal::CaptureStdout();
        Ret ret = controller->seepromUpdate(&path[0], force);
        printed = ::testing::internal::GetCapturedStdout();
        return ret;
    }
    // Returns copies in the order of arrival. The log keeps growing over a test, so counts cover
    // all updates since the start or the last clearRequests.
    std::vector<Sim::BmicController::Request> manufacturingRequests() const
    {
        std::vector<Sim::BmicController::Request> out;
        for (const auto& request : bmic->requests())
            if (request.opcode == 0x82)
                out.push_back(request);
        return out;
    }

    // Members are destroyed in reverse order: the controller goes before the device it was built
    // on, and the simulated environment goes last.
    Sim::Environment sim;
    std::shared_ptr<Sim::BmicController> bmic;
    // Not an owner. Whoever replaces the stub has to set this and devicePtr together.
    FrameworkStubDevice* device = nullptr;
    Common::shared_ptr<Core::Device> devicePtr;
    std::unique_ptr<QorAdapter, FrameworkTree::TreeDeleter> controller;
    std::vector<uint8_t> manufacturing;
};

TEST_F(QorSeepromUpdateTest, TheImageAloneWithoutTheFlag)
{
    std::string printed;
    ASSERT_EQ(Ret(0), update(image("NVRAMIMG"), false, printed));
    EXPECT_EQ("", printed);
    ASSERT_EQ(1u, device->performed.size());
    const auto& arguments = device->performed[0].arguments;
    ASSERT_EQ(3u, arguments.size());
    EXPECT_EQ("ATTR_NAME_BUFFER_ADDRESS", arguments[0].first);
    EXPECT_THAT(arguments[0].second, HasSubstr(":")) << "the bytes, not an address";
    // Eight is the length of "NVRAMIMG".
    EXPECT_EQ((std::pair<std::string, std::string>("ATTR_NAME_BUFFER_SIZE", "8")), arguments[1]);
    EXPECT_EQ((std::pair<std::string, std::string>("ATTR_NAME_BMIC_I2C_ID", "8")), arguments[2]);
    EXPECT_TRUE(manufacturingRequests().empty());
}

// An operation counts as offered when it has an entry in answers, even an empty one. The flag
// needs the save operation to be offered, yet the data itself travels over BMIC requests: one read
// before the flash and one write after it.
TEST_F(QorSeepromUpdateTest, TheFlagSavesAndRestoresTheManufacturingData)
{
    device->answers[Save] = nullptr; // offered, never performed
    std::string printed;
    ASSERT_EQ(Ret(0), update(image("NVRAMIMG"), true, printed));
    EXPECT_EQ("Saving Manufacturing Data\nRestoring Manufacturing Data\n", printed);
    const auto requests = manufacturingRequests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ(Sim::BmicController::Direction::In, requests[0].direction);
    // The read carries parameter 1 and the write parameter 0. The failure test uses this
    // difference to hit one and spare the other.
    EXPECT_EQ(1u, requests[0].parameter);
    EXPECT_EQ(0x26, requests[0].cdb[0]);
    EXPECT_EQ(Sim::BmicController::Direction::Out, requests[1].direction);
    EXPECT_EQ(0u, requests[1].parameter);
    EXPECT_EQ(0x27, requests[1].cdb[0]);
    // What is written back is exactly what was read, all 51 bytes.
    EXPECT_EQ(manufacturing, requests[1].dataOut);
    ASSERT_EQ(1u, device->performed.size());
    EXPECT_EQ(Flash, device->performed[0].operation);
}

// The controller on an SG_IO node, which reports the bytes a read moved: a
// manufacturing record that comes back short is not written back over the
// whole one, and nothing is flashed.
TEST_F(QorSeepromUpdateTest, AShortManufacturingRecordFailsWithNothingWritten)
{
    sim->addNode("/dev/sg0", std::make_shared<Sim::SgDevice>(bmic));
    std::string fields[27];
    fields[4] = "/dev/sg0";
    fields[9] = "OK";
    fields[20] = "5";
    // The handle is 27 fields joined by line breaks, with none at either end. Empty fields are
    // kept because a field is found by its position, the node path being number 4.
    std::string handle;
    for (size_t k = 0; k < 27; ++k)
        handle += (k == 0 ? "" : "\r\n") + fields[k];
    // The old controller is released before the device under it is replaced.
    controller.reset();
    device = new FrameworkStubDevice(handle);
    devicePtr = Common::shared_ptr<Core::Device>(device);
    device->answers[Flash] = [] { return Core::OperationReturn(); };
    device->answers[Save] = nullptr;
    controller.reset(new QorAdapter(devicePtr, nullptr, 0));

    // The whole record: saved, flashed and restored over SG_IO too.
    std::string printed;
    ASSERT_EQ(Ret(0), update(image("NVRAMIMG"), true, printed)) << printed;
    ASSERT_EQ(2u, manufacturingRequests().size());
    EXPECT_EQ(manufacturing, manufacturingRequests()[1].dataOut);

    // Both records are emptied so that the counts below belong to the second update alone.
    bmic->clearRequests();
    device->performed.clear();
    // Only 20 of the 51 bytes are left, so the read succeeds but moves less than a whole record.
    bmic->setBlock(0x82, std::vector<uint8_t>(manufacturing.begin(), manufacturing.begin() + 20));
    const Ret ret = update(image("NVRAMIMG"), true, printed);
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ("Saving Manufacturing Data\nFailed to save Manufacturing Data\n", printed);
    EXPECT_TRUE(device->performed.empty());
    ASSERT_EQ(1u, manufacturingRequests().size());
    EXPECT_EQ(Sim::BmicController::Direction::In, manufacturingRequests()[0].direction);
}

TEST_F(QorSeepromUpdateTest, FailuresAndRefusals)
{
    // The steps share one fixture and build on each other: answers, faults and recorded operations
    // stay as the previous step left them unless they are cleared.
    std::string printed;
    // No module saves the manufacturing data: the flag is refused first.
    Ret ret = update(image("NVRAMIMG"), true, printed);
    // The refusal has its own code, -1, and comes before any request or operation.
    EXPECT_EQ(-1, ret.ReturnCode);
    EXPECT_TRUE(device->performed.empty());
    EXPECT_TRUE(manufacturingRequests().empty());

    ret = update(sim->root() + "/none.bin", false, printed);
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ(31, ret.APIReturnCode);

    ret = update(image(""), false, printed);
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ(7, ret.APIReturnCode) << "an empty image";

    // The save fails: nothing is flashed.
    device->answers[Save] = nullptr;
    device->performed.clear();
    // The last argument selects the request by its parameter: 1 matches the read that saves the
    // data, while the later step passes 0 to match the write that restores it.
    bmic->injectFaultFor(0x82, Sim::checkCondition(5, 0x24, 0), 1, Sim::BmicController::Any, 1);
    ret = update(image("NVRAMIMG"), true, printed);
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_NE(0, ret.APIReturnCode);
    EXPECT_EQ("Saving Manufacturing Data\nFailed to save Manufacturing Data\n", printed);
    EXPECT_TRUE(device->performed.empty());

    // The restore fails after the flash: reported, not hidden.
    bmic->clearFaults();
    bmic->injectFaultFor(0x82, Sim::checkCondition(5, 0x24, 0), 1, Sim::BmicController::Any, 0);
    ret = update(image("NVRAMIMG"), true, printed);
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_NE(0, ret.APIReturnCode);
    EXPECT_THAT(printed, HasSubstr("Restoring Manufacturing Data\nFailed to restore manufacturing data\n"));
    // The list was emptied before the failed save, which performed nothing, so this one entry is
    // the flash of the present update.
    EXPECT_EQ(1u, device->performed.size());

    // Without the flash operation nothing is looked at.
    device->answers.erase(Flash);
    // The same missing file gave API code 31 above. Getting 1 here shows that the offered
    // operation is checked before the file is opened.
    ret = update(sim->root() + "/none.bin", false, printed);
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ(1, ret.APIReturnCode);
    EXPECT_EQ("Cannot modify NVRAM of selected controller\n", printed);
}

} // namespace
} // namespace QorTest
