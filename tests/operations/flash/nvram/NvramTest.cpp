// The NVRAM update and read through the controller's pass-through: the
// write and its read-back as the controller receives them, the refusals
// before anything is sent, failed commands, the dump file, and the I2C ids
// and families the filters and capabilities admit.
#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "operations/flash/nvram/ReadNVRAM.h"
#include "operations/flash/nvram/WriteFlashNVRAM.h"
#include "tests/operations/flash/FlashRig.h"
#include "tests/support/rigs/SchemaTree.h"
#include "simulator/bmic/BmicController.h"
#include "simulator/scsi/SgDevice.h"
#include "tests/support/RefusedNames.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uint8_t PassThrough = 0x46;
constexpr const char* I2cId = "ATTR_NAME_BMIC_I2C_ID";
constexpr const char* OutputFile = "ATTR_NAME_OUTPUT_FILE_NAME";
const char* const Stellix = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX";
const char* const Trollan = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TROLLAN";
const char* const Voxtral = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOXTRAL";

class Nvram : public ::testing::Test {
protected:
    Nvram() { family(Stellix); }
    void family(const char* name)
    {
        rig.tree.controller->Receive(Core::Attribute("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", name));
    }
    // Bus `bus` reports `bays` bays.
    void bays(uint32_t bus, uint8_t count)
    {
        std::vector<uint8_t> block(1536, 0);
        block[266] = count;
        bmic().setBlock(0x65, bus, 0, block);
    }
    // What the device at `id` answers when read.
    void contents(unsigned id, std::vector<uint8_t> bytes) { bmic().setBlock(PassThrough, id << 24, 0, bytes); }
    Sim::BmicController& bmic() { return *rig.tree.rig.controller; }
    std::vector<Sim::BmicController::Request> passThroughs() const
    {
        std::vector<Sim::BmicController::Request> found;
        for (const auto& request : rig.tree.rig.controller->requests())
            if (request.opcode == PassThrough)
                found.push_back(request);
        return found;
    }
    Core::OperationReturn update(const Operations::FlashImage::Bytes& bytes, std::size_t size, const char* id)
    {
        return update(*rig.tree.controller, bytes, size, id);
    }
    Core::OperationReturn update(Schema::ArrayController& controller, const Operations::FlashImage::Bytes& bytes,
                                 std::size_t size, const char* id)
    {
        Operations::WriteFlashNVRAM operation;
        if (bytes)
            FlashTest::setImage(operation, bytes, size);
        if (id != nullptr)
            FlashTest::setText(operation, {{I2cId, id}});
        return operation.visit(controller);
    }
    Core::OperationReturn read(const FlashTest::Arguments& arguments) { return read(*rig.tree.controller, arguments); }
    Core::OperationReturn read(Schema::ArrayController& controller, const FlashTest::Arguments& arguments)
    {
        Operations::ReadNVRAM operation;
        FlashTest::setText(operation, arguments);
        return operation.visit(controller);
    }
    // The same simulated controller reached over SG_IO, whose residual
    // count tells how many bytes an answer holds.
    Common::shared_ptr<Schema::ArrayController> overSgIo()
    {
        rig.sim->addNode("/dev/sg7", std::make_shared<Sim::SgDevice>(rig.tree.rig.controller));
        auto controller = SchemaTest::attach(
            rig.tree.root,
            SchemaTest::controller("2", TransportTest::handleWith({{3, "/sys/sg7"}, {4, "/dev/sg7"}, {20, "5"}})));
        controller->Receive(Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"));
        controller->Receive(Core::Attribute("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", Stellix));
        return controller;
    }
    std::vector<std::string> idsOffered(Core::DeviceOperation& operation)
    {
        std::vector<std::string> ids;
        const auto root = operation.getCapabilityPtr(rig.tree.controller->getDevicePtr());
        for (auto it = root->beginChild(); it != root->endChild(); ++it)
            if ((*it)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME") == I2cId)
                for (auto instance = (*it)->beginChild(); instance != (*it)->endChild(); ++instance)
                    ids.push_back((*instance)->getValueFor(I2cId));
        return ids;
    }
    std::string reasonOf(Core::DeviceOperation& operation)
    {
        const Core::FilterReturn result = operation.pFilter()->applyImpl(rig.tree.controller->getDevicePtr());
        return result ? std::string() : result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON");
    }

    FlashTest::Rig rig;
};

TEST_F(Nvram, TheImageIsWrittenWholeAndReadBack)
{
    for (std::size_t size : {std::size_t(100), std::size_t(4096)}) {
        SCOPED_TRACE(size);
        bmic().clearRequests();
        const auto bytes = FlashTest::image(size);
        contents(4, std::vector<uint8_t>(bytes->begin(), bytes->begin() + std::min<std::size_t>(size, 256)));
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", FlashTest::outcome(update(bytes, size, "4")));
        const auto sent = passThroughs();
        ASSERT_EQ(2u, sent.size());
        EXPECT_EQ((std::vector<uint8_t>{0x27, 0x00, 0x04, 0x01, 0x00, 0x00, 0x46}),
                  std::vector<uint8_t>(sent[0].cdb.begin(), sent[0].cdb.begin() + 7));
        EXPECT_EQ(*bytes, sent[0].dataOut);
        EXPECT_EQ(sent[1].direction, Sim::BmicController::Direction::In);
        EXPECT_EQ(0x04000000u, sent[1].parameter);
        // The read-back asks for the bytes compared, no more than 256.
        EXPECT_EQ(std::min<std::size_t>(size, 256), sent[1].length);
    }
    // A read-back that differs, or holds fewer bytes than were written,
    // is a failed update.
    contents(4, std::vector<uint8_t>(256, 0xEE));
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", update(FlashTest::image(300), 300, "4").getValueFor("ATTR_NAME_STATUS"));
    const auto bytes = FlashTest::image(300);
    contents(4, std::vector<uint8_t>(bytes->begin(), bytes->begin() + 100));
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", update(bytes, 300, "4").getValueFor("ATTR_NAME_STATUS"));
}

TEST_F(Nvram, BadArgumentsSendNothing)
{
    const auto bytes = FlashTest::image(300);
    family(Voxtral);
    struct Case {
        const char* name;
        bool withImage;
        std::size_t size;
        const char* id;
        std::string outcome;
    } const cases[] = {
        {"every argument missing", false, 0, nullptr, "ATTR_VALUE_STATUS_ARGUMENT_MISSING ATTR_NAME_BMIC_I2C_ID"},
        {"the image missing", false, 0, "4", "ATTR_VALUE_STATUS_ARGUMENT_MISSING ATTR_NAME_BUFFER_SIZE"},
        {"a size of 0", true, 0, "4", "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {"more bytes than held", true, 301, "4", "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {"the SEEPROM's id on another family", true, 300, "8", "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.outcome, FlashTest::outcome(update(c.withImage ? bytes : Operations::FlashImage::Bytes(), c.size, c.id)));
    }
    const auto large = FlashTest::image(65536);
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID", FlashTest::outcome(update(large, 65536, "4")));
    Operations::WriteFlashNVRAM operation;
    FlashTest::setText(operation, {{"ATTR_NAME_BUFFER_ADDRESS", "4096"}, {"ATTR_NAME_BUFFER_SIZE", "300"}, {I2cId, "4"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID", FlashTest::outcome(operation.visit(*rig.tree.controller)));
    EXPECT_TRUE(bmic().requests().empty());
    // Id 4 is written on that family although no bus reported a device.
    contents(4, std::vector<uint8_t>(bytes->begin(), bytes->begin() + 256));
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", FlashTest::outcome(update(bytes, 300, "4")));
}

TEST_F(Nvram, AFailedWriteOrReadBackIsAFailure)
{
    bmic().injectFaultFor(PassThrough, Sim::checkCondition(0x04, 0x44, 0x00), 1);
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", update(FlashTest::image(300), 300, "4").getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ(1u, passThroughs().size());
    // No answer for the read-back: the write succeeded, the update failed.
    bmic().clearRequests();
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", update(FlashTest::image(300), 300, "5").getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ(2u, passThroughs().size());
}

TEST_F(Nvram, TheReadDumps256BytesAndTouchesNoFileWhenItFails)
{
    const std::string path = rig.sim->root() + "/nvram.bin";
    std::ofstream(path) << std::string(1000, 'x');
    std::vector<uint8_t> stored(256);
    for (std::size_t i = 0; i < stored.size(); ++i)
        stored[i] = static_cast<uint8_t>(255 - i);
    contents(8, stored);
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", FlashTest::outcome(read({{OutputFile, path}, {I2cId, "8"}})));
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(stored, std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    const auto sent = passThroughs();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(0x08000000u, sent[0].parameter);
    EXPECT_EQ(256u, sent[0].length);

    // An empty name reads without a file; a failed read leaves the file.
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", FlashTest::outcome(read({{OutputFile, ""}, {I2cId, "8"}})));
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", read({{OutputFile, path}, {I2cId, "4"}}).getValueFor("ATTR_NAME_STATUS"));
    std::ifstream again(path, std::ios::binary);
    EXPECT_EQ(stored, std::vector<uint8_t>(std::istreambuf_iterator<char>(again), {}));
    // A file that cannot be made is a failure, not a success.
    const Core::OperationReturn unwritable = read({{OutputFile, rig.sim->root() + "/none/nvram.bin"}, {I2cId, "8"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", unwritable.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_MISSING ATTR_NAME_BMIC_I2C_ID", FlashTest::outcome(read({})));
}

// The dump's name is a user's: through a link the file it names takes the
// dump and the link stays; a link to nothing, a folder, a pipe and a
// tape's node are refused unopened, the read a failure naming why.
TEST_F(Nvram, TheDumpIsWrittenThroughALinkAndNoRegularFileIsRefused)
{
    std::vector<uint8_t> stored(256, 0x5a);
    contents(8, stored);
    const std::string real = rig.sim->root() + "/real.bin";
    const std::string link = rig.sim->root() + "/link.bin";
    std::ofstream(real) << "an older dump";
    ASSERT_EQ(::symlink("real.bin", link.c_str()), 0);
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", FlashTest::outcome(read({{OutputFile, link}, {I2cId, "8"}})));
    std::ifstream in(real, std::ios::binary);
    EXPECT_EQ(stored, std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    struct stat info {};
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));

    rig.sim->addDirectory("/dumps");
    TestSupport::RefusedNames names(rig.sim.kernel(), "/dumps", ".bin");
    ASSERT_TRUE(names.made());
    for (const auto& name : names.all()) {
        SCOPED_TRACE(name.path);
        const Core::OperationReturn refused = read({{OutputFile, name.path}, {I2cId, "8"}});
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", refused.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(std::to_string(name.error), refused.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON_ERRNO"));
    }
    EXPECT_EQ(names.untouched(), "");
}

// Performed where the filter refuses it (a family without the pass-through,
// a controller not OK), the update sends nothing at all: the guard checks
// the controller without sensing its buses.
TEST_F(Nvram, AnUpdateTheFilterRefusesSendsNothing)
{
    struct Case {
        const char* name;
        const char* family;
        const char* status;
        const char* reason;
    };
    const Case cases[] = {
        {"a family without the pass-through", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MERCAN", "ATTR_VALUE_STATUS_OK",
         "ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED"},
        {"a controller not OK", Stellix, "ATTR_VALUE_STATUS_FAILED",
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        family(c.family);
        rig.tree.controller->Receive(Core::Attribute("ATTR_NAME_STATUS", c.status));
        bays(0, 4);
        bmic().clearRequests();
        const Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteFlashNVRAM());
        FlashTest::setImage(*operation, FlashTest::image(100), 100);
        FlashTest::setText(*operation, {{I2cId, "4"}});
        const Core::OperationReturn result = rig.tree.controller->perform(operation);
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(c.reason, result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
        EXPECT_TRUE(rig.tree.rig.controller->requests().empty());
    }
}

// Performed at an I2C id where the controller reports no device, the
// update reads the buses and writes nothing: with no device on either bus,
// or with one on bus 0 and another id asked, it fails for the memory not
// found. At the id found it is written.
TEST_F(Nvram, AnUpdateAtAnIdWithoutADeviceWritesNothing)
{
    const auto perform = [&](const char* id) {
        bmic().clearRequests();
        const Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteFlashNVRAM());
        const auto bytes = FlashTest::image(100);
        FlashTest::setImage(*operation, bytes, 100);
        FlashTest::setText(*operation, {{I2cId, id}});
        contents(4, std::vector<uint8_t>(bytes->begin(), bytes->end()));
        return rig.tree.controller->perform(operation);
    };
    for (const char* id : {"4", "8"}) {
        SCOPED_TRACE(id);
        const Core::OperationReturn result = perform(id);
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NVRAM_NOT_FOUND", result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
        EXPECT_TRUE(passThroughs().empty());
    }
    bays(0, 4);
    const Core::OperationReturn elsewhere = perform("9");
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", elsewhere.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NVRAM_NOT_FOUND", elsewhere.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    EXPECT_TRUE(passThroughs().empty());
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", FlashTest::outcome(perform("4")));
    EXPECT_EQ(2u, passThroughs().size());
}

TEST_F(Nvram, FamiliesAndBusesDecideWhatIsOffered)
{
    Operations::WriteFlashNVRAM update;
    Operations::ReadNVRAM read;
    // A family with the controller's SEEPROM: the update offers it with no
    // bus device, the read does not.
    family(Trollan);
    EXPECT_EQ("", reasonOf(update));
    EXPECT_EQ(std::vector<std::string>{"8"}, idsOffered(update));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NVRAM_NOT_FOUND", reasonOf(read));

    family(Stellix);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NVRAM_NOT_FOUND", reasonOf(update));
    bays(1, 8);
    EXPECT_EQ("", reasonOf(update));
    EXPECT_EQ(std::vector<std::string>{"5"}, idsOffered(update));
    EXPECT_EQ(std::vector<std::string>{"5"}, idsOffered(read));
    bays(0, 4);
    EXPECT_EQ((std::vector<std::string>{"4", "5"}), idsOffered(read));

    rig.tree.controller->Receive(Core::Attribute("ATTR_NAME_FIRMWARE_VERSION", "0.01"));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE", reasonOf(read));
    rig.tree.controller->Receive(Core::Attribute("ATTR_NAME_FIRMWARE_VERSION", "0.02"));
    EXPECT_EQ("", reasonOf(read));

    family("ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MERCAN");
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED", reasonOf(update));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED", reasonOf(read));
    rig.tree.controller->Receive(Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK", reasonOf(update));
}

// An answer shorter than asked is no whole answer: a read of 100 bytes
// writes no dump, and the read-back of an image whose tail is zero does not
// match on the bytes the device never returned. Over SG_IO the residual
// tells the bytes an answer holds, over the cciss pass-through the
// driver's residual count does.
TEST_F(Nvram, AShortAnswerFailsTheReadAndTheReadBack)
{
    bays(0, 4);
    const auto sg = overSgIo();
    std::vector<uint8_t> stored(100);
    for (std::size_t i = 0; i < stored.size(); ++i)
        stored[i] = static_cast<uint8_t>(i + 1);
    contents(4, stored);
    const std::string path = rig.sim->root() + "/nvram.bin";
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", FlashTest::outcome(read(*sg, {{OutputFile, path}, {I2cId, "4"}})));
    EXPECT_FALSE(std::ifstream(path).good());
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", FlashTest::outcome(read({{OutputFile, path}, {I2cId, "4"}})));
    EXPECT_FALSE(std::ifstream(path).good());

    // 256 bytes of which the last 156 are zero; the device returns the
    // first 100.
    Operations::FlashImage::Bytes zeroTail(new std::vector<unsigned char>(256, 0));
    std::copy(stored.begin(), stored.end(), zeroTail->begin());
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", FlashTest::outcome(update(*sg, zeroTail, 256, "4")));
    contents(4, stored);
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", FlashTest::outcome(update(zeroTail, 256, "4")));
    // Whole over the cciss pass-through, the update is verified.
    contents(4, std::vector<uint8_t>(zeroTail->begin(), zeroTail->end()));
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", FlashTest::outcome(update(zeroTail, 256, "4")));
    // Whole over SG_IO, the update is verified.
    contents(4, std::vector<uint8_t>(zeroTail->begin(), zeroTail->end()));
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", FlashTest::outcome(update(*sg, zeroTail, 256, "4")));
}

} // namespace
