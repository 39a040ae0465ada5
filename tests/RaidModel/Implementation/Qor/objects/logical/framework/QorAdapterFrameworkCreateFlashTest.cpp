// Logical-drive creation and controller firmware flashing on a framework-
// family controller over the scripted framework module: which members hand
// over to which array device, the refusals that perform nothing, and the
// flash operation with its file.
#include "tests/RaidModel/Implementation/Qor/FrameworkLogicalWorld.h"

#include "RaidLib/types/LogicalDriveSpec.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorMemberDrives.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

// Exercises createLogicalDrive and upgradeControllerFirmware on a discovered adapter and inspects
// what the scripted module performed. A test scripts files or answers where it needs them, calls
// discover(), and compares performed() with the expected operation, path or arguments. Refusals
// are checked by their codes, mostly with a log line, and performed() has to stay empty.
constexpr const char* CreateLogical = "OPERATION_WRITE_CREATE_LOGICAL_DRIVE";
constexpr const char* Flash = "OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE";
constexpr uint64_t Unset = 0x7fffffff;

class QorAdapterFrameworkCreateFlashTest : public FrameworkLogicalWorld {
protected:
    // A spec over the drives at `devices` of channel 0.
    LogicalDriveSpec spec(int level, std::vector<uint64_t> devices)
    {
        // Adds one chunk per device number in the given order, so a member's position in the list
        // is its index in the spec. The channel and the device numbers come from discovered
        // drives, so discover() must have run.
        LogicalDriveSpec s(static_cast<EnumRaidLevel>(level), static_cast<EnumStripeSize>(64), "LD1");
        s.sectors = 32;
        for (uint64_t device : devices)
            s.addChunk(channel(), device, 0, 100, 0, static_cast<EnumChunkType>(0), Unset);
        return s;
    }
    uint64_t channel() const { return hardDrive(0)->getAddr().getChannelID(); }
    // The id has to belong to a discovered drive, because the result of the lookup is used
    // directly.
    uint64_t deviceOf(const char* id) const { return driveWithId(id)->getAddr().getDeviceID(); }
    std::vector<std::string> operations() const
    {
        std::vector<std::string> out;
        for (const Performed& call : performed())
            out.push_back(call.operation);
        return out;
    }
    // Gives an empty text while no log exists, so a missing line fails the comparison and not the
    // file read.
    std::string errors() { return sim->exists("/var/log/qorerror.txt") ? sim->readFile("/var/log/qorerror.txt") : ""; }
};

TEST_F(QorAdapterFrameworkCreateFlashTest, DrivesOfAnOnlineArrayCreateOnThatArray)
{
    discover();
    ASSERT_NE(adapter(), nullptr);
    Ret ret = adapter()->createLogicalDrive(spec(5, {deviceOf("UID0"), deviceOf("UID1")}), false);
    EXPECT_EQ(ret.ReturnCode, 0) << errors();
    const std::vector<Performed> calls = performed();
    ASSERT_FALSE(calls.empty());
    // UID0 and UID1 already belong to the scripted array, so no array creation comes first: the
    // first operation is the logical drive's, on the array's path.
    EXPECT_EQ(calls[0].operation, CreateLogical);
    EXPECT_EQ(calls[0].path, ArrayPath);
}

TEST_F(QorAdapterFrameworkCreateFlashTest, RefusalsPerformNothing)
{
    discover();
    ASSERT_NE(adapter(), nullptr);
    // The expected value depends on the refusal. Device 77 stands second in its list and gives
    // position 1, while the unknown kind gives the kind itself, 3.
    struct Case {
        const char* what;
        LogicalDriveSpec spec;
        int value;
        const char* line;
    };
    // Built from two valid members, so the kind is the only thing that can be refused in this
    // case.
    LogicalDriveSpec kind = spec(5, {deviceOf("UID0"), deviceOf("UID1")});
    kind.driveKind = 3;
    const Case cases[] = {
        {"no chunks", spec(5, {}), 0, "chunks count in spec is"},
        {"one drive for RAID 1", spec(1, {deviceOf("UID0")}), 0, "harddrive member not found"},
        {"no such drive", spec(5, {deviceOf("UID0"), 77}), 1, "member not found, paramValue=1"},
        {"a logical-drive type above 2", kind, 3, "paramValue=3"},
    };
    for (const Case& c : cases) {
        Ret ret = adapter()->createLogicalDrive(c.spec, false);
        EXPECT_EQ(ret.ReturnCode, -2) << c.what;
        EXPECT_EQ(ret.SignedReturnValue, c.value) << c.what;
        EXPECT_THAT(errors(), HasSubstr(c.line)) << c.what;
    }
    EXPECT_TRUE(performed().empty());
}

TEST_F(QorAdapterFrameworkCreateFlashTest, FlashPerformsTheOperationWithTheFile)
{
    sim->addFile("/images/fw.bin", "image");
    // The file is added by its path inside the simulated root, while the flash gets the path with
    // that root in front. The same full text has to arrive as the argument.
    const std::string path = sim->root() + "/images/fw.bin";
    discover();
    ASSERT_NE(adapter(), nullptr);
    EXPECT_EQ(adapter()->upgradeControllerFirmware(path.c_str(), false, false).ReturnCode, 0);
    const std::vector<Performed> calls = performed();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].operation, Flash);
    EXPECT_EQ(calls[0].arguments, (Arguments{arg("ATTR_NAME_FIRMWARE_FILE_NAME", path)}));

    // The operation's failure status comes back as a firmware-API code.
    module().calls.clear();
    // Bound to the controller's path "0" after discovery, and still used, because the answer is
    // looked up when the operation runs.
    answer("0", Flash, status("ATTR_VALUE_STATUS_FAILURE"));
    EXPECT_EQ(adapter()->upgradeControllerFirmware(path.c_str(), false, false).ReturnCode, -5);
}

TEST_F(QorAdapterFrameworkCreateFlashTest, AMissingFileIsNotFlashed)
{
    discover();
    ASSERT_NE(adapter(), nullptr);
    // No file was added at this path, so the flash is refused with API code 31 and the operation
    // is not performed.
    const std::string path = sim->root() + "/images/none.bin";
    Ret ret = adapter()->upgradeControllerFirmware(path.c_str(), false, false);
    EXPECT_EQ(ret.ReturnCode, -5);
    EXPECT_EQ(ret.APIReturnCode, 31);
    EXPECT_THAT(errors(), HasSubstr("File doesnt exists"));
    EXPECT_TRUE(performed().empty());
}

TEST_F(QorAdapterFrameworkCreateFlashTest, AWithheldFlashGivesItsReasonsCode)
{
    module().answers[Flash] = withheld("ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED");
    discover();
    ASSERT_NE(adapter(), nullptr);
    Ret ret = adapter()->upgradeControllerFirmware("/nowhere", false, false);
    EXPECT_EQ(ret.ReturnCode, -5);
    // The reason has to be translated into an API code of its own; the test fixes only that it is
    // not 1.
    EXPECT_NE(ret.APIReturnCode, 1);
    EXPECT_TRUE(performed().empty());
}

} // namespace
