// The operations of framework-family logical drives over the scripted
// framework module: the device each is performed on, its arguments in
// order, its refusals and the mapping of what the framework answers.
#include "tests/RaidModel/Implementation/Qor/FrameworkLogicalWorld.h"

#include "RaidLib/types/AddrCollection.h"
#include "RaidLib/types/LogicalDriveSpec.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorDriveAddresses.h"

#include <cstdio>

namespace {

using Performed = FrameworkLogicalWorld::Performed;
using Arguments = FrameworkLogicalWorld::Arguments;

// The framework's failing answer; the tests below expect it to come back as ReturnCode -5 with
// APIReturnCode 6.
constexpr const char* Failure = "ATTR_VALUE_STATUS_FAILURE";
// Sent in place of a drive's unique id, this takes a boot mark away; the precedence beside it
// names the mark that goes.
constexpr const char* NoVolume = "00000000000000000000000000000000";
constexpr const char* Primary = "ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY";
constexpr const char* Secondary = "ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY";
constexpr const char* Boot = "OPERATION_WRITE_SET_BOOT_VOLUME";

// Fixture for the operations on logical drive 0 of the scripted tree. Attributes set through
// scripted() have to be in place before discover(), which builds the objects from them, while
// queued answers are picked up when an operation is performed. An expected list of Performed
// records fixes the sequence of calls as well as their path and arguments.
class LogicalDriveOperations : public FrameworkLogicalWorld {
protected:
    // Boot marks are set on the controller's device, path 0, not on the drive's own, so the drive
    // is named only by the unique id argument.
    static Performed bootCall(const std::string& volume, const char* precedence)
    {
        return {"0", Boot, {arg("ATTR_NAME_UNIQUE_ID", volume), arg("ATTR_NAME_BOOT_VOLUME_PRECEDENCE", precedence)}};
    }
};

// Type 1 asks for the primary mark, 2 for the secondary and 3 for none. If the drive holds a mark,
// that one is removed first with its own precedence, then the wanted mark is set: primary to type
// 2 gives {NoVolume, Primary} and then {VOL0, Secondary}. The removal is sent even when the same
// mark is asked for again.
TEST_F(LogicalDriveOperations, BootVolumeRemovesTheCurrentMarkBeforeTheNewOne)
{
    struct Case {
        EnumBootVolumeType current;
        int type;
        std::vector<Performed> calls;
        int returnCode;
    };
    const std::vector<Case> cases = {
        {BOOT_PRIMARY, 1, {bootCall(NoVolume, Primary), bootCall("VOL0", Primary)}, 0},
        {BOOT_PRIMARY, 2, {bootCall(NoVolume, Primary), bootCall("VOL0", Secondary)}, 0},
        {BOOT_NONE, 3, {}, 0},
        {BOOT_SECONDARY, 3, {bootCall(NoVolume, Secondary)}, 0},
        {BOOT_NONE, 1, {bootCall("VOL0", Primary)}, 0},
        // Types outside 1 to 3 are refused before anything is performed.
        {BOOT_PRIMARY, 0, {}, -2},
        {BOOT_PRIMARY, 4, {}, -2},
    };
    discover();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        module().calls.clear();
        // The rows share one tree, so the starting mark is written straight into the object, where
        // setBootable() finds it.
        logicalDrive()->bootType = c.current;
        Ret ret = logicalDrive()->setBootable(true, static_cast<EnumBootVolumeType>(c.type));
        EXPECT_EQ(c.returnCode, ret.ReturnCode);
        EXPECT_EQ(0, ret.SignedReturnValue);
        EXPECT_EQ(c.calls, performed());
    }
    EXPECT_EQ(BOOT_PRIMARY, logicalDrive()->bootType) << "the listing keeps what the tree was built from";
}

TEST_F(LogicalDriveOperations, BootVolumeFailuresLeaveOneMark)
{
    discover();
    QorBasicLogicalDrive* drive = logicalDrive();
    drive->bootType = BOOT_PRIMARY;
    // A failed removal ends the call: the new mark would give two marks.
    module().queuedAnswers[Boot] = {status(Failure)};
    Ret ret = drive->setBootable(true, BOOT_SECONDARY);
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ(6, ret.APIReturnCode);
    EXPECT_EQ(std::vector<Performed>{bootCall(NoVolume, Primary)}, performed());

    // A new mark that fails puts the old one back and is reported.
    module().calls.clear();
    // Queued answers are used up one per call: the default answer lets the removal through, the
    // failure meets the new mark, and the restoring call finds the queue empty. bootType is still
    // BOOT_PRIMARY after the first failure, so this call starts with the same removal and puts
    // Primary back.
    module().queuedAnswers[Boot] = {Sim::ScriptedAnswer(), status(Failure)};
    ret = drive->setBootable(true, BOOT_SECONDARY);
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ(6, ret.APIReturnCode);
    EXPECT_EQ((std::vector<Performed>{bootCall(NoVolume, Primary), bootCall("VOL0", Secondary),
                                      bootCall("VOL0", Primary)}),
              performed());
}

TEST_F(LogicalDriveOperations, BootVolumeNeedsAHealthyDriveOnAFrameworkController)
{
    scripted(LogicalPath).attributes["ATTR_NAME_STATUS"] = "ATTR_VALUE_STATUS_FAILED";
    module().answers["OPERATION_WRITE_SET_BOOT_VOLUME"].unavailableReason = "";
    discover();
    Ret ret = logicalDrive()->setBootable(false, BOOT_SECONDARY);
    // APIReturnCode 0 with an empty call list marks a refusal by the status check; a failure
    // answered by the framework carries 6.
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ(0, ret.APIReturnCode);
    EXPECT_TRUE(performed().empty());
}

// The blink goes to the data drives' own paths, one operation for each, and not to LogicalPath. An
// interval of 0 is accepted for stopping but refused for starting.
TEST_F(LogicalDriveOperations, IdentifyBlinksEveryDataDrive)
{
    discover();
    const Arguments start = {arg("ATTR_NAME_BLINK_INTERVAL", "30"),
                             arg("ATTR_NAME_CONCATENATE", "ATTR_VALUE_CONCATENATE_TRUE")};
    EXPECT_EQ(Ret(0), logicalDrive()->identifyDevice(true, 30));
    EXPECT_EQ((std::vector<Performed>{{"0/0", "OPERATION_WRITE_DEVICE_BLINK", start},
                                      {"0/1", "OPERATION_WRITE_DEVICE_BLINK", start},
                                      {"0/2", "OPERATION_WRITE_DEVICE_BLINK", start}}),
              performed());

    module().calls.clear();
    EXPECT_EQ(Ret(0), logicalDrive()->identifyDevice(false, 0));
    ASSERT_EQ(3u, performed().size());
    // Stopping uses the same operation with two interval arguments, the stop text first and then
    // the number passed in. The start form has just the number.
    EXPECT_EQ((Arguments{arg("ATTR_NAME_BLINK_INTERVAL", "ATTR_VALUE_DURATION_STOP"),
                         arg("ATTR_NAME_BLINK_INTERVAL", "0"),
                         arg("ATTR_NAME_CONCATENATE", "ATTR_VALUE_CONCATENATE_TRUE")}),
              performed()[0].arguments);

    module().calls.clear();
    Ret ret = logicalDrive()->identifyDevice(true, 0);
    EXPECT_EQ(-2, ret.ReturnCode);
    EXPECT_EQ(0, ret.SignedReturnValue);
    EXPECT_TRUE(performed().empty());
}

// Three drives, three outcomes: 0/0 withholds the operation and is passed over, 0/1 performs it
// and fails, 0/2 is still reached. The failure of 0/1 is kept and returned, although the drive
// after it blinked.
TEST_F(LogicalDriveOperations, IdentifyGoesOnPastAFailingDrive)
{
    answer("0/1", "OPERATION_WRITE_DEVICE_BLINK", status(Failure));
    answer("0/0", "OPERATION_WRITE_DEVICE_BLINK", withheld("ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_NO_GAPS"));
    discover();
    Ret ret = logicalDrive()->identifyDevice(true, 5);
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ(6, ret.APIReturnCode);
    ASSERT_EQ(2u, performed().size()) << "the first drive offers no blink";
    EXPECT_EQ("0/1", performed()[0].path);
    EXPECT_EQ("0/2", performed()[1].path);

    // An empty data-drive list blinks nothing.
    logicalDrive()->getHardDriveVector();
}

// These three are performed on LogicalPath itself, unlike the boot mark. The name goes through
// whole at 40 characters, and a null name is refused before the framework is called.
TEST_F(LogicalDriveOperations, DeleteRenameAndReenableActOnTheDrivesOwnDevice)
{
    discover();
    QorBasicLogicalDrive* drive = logicalDrive();
    const std::string longName(40, 'x');
    // Deleting tells the framework and leaves the object tree alone, so the pointer stays usable
    // for the rename and reenable that follow.
    EXPECT_EQ(Ret(0), drive->deleteLogicalDrive());
    EXPECT_EQ(Ret(0), drive->setName(longName.c_str()));
    EXPECT_EQ(Ret(0), drive->reenableLogicalDrive());
    EXPECT_EQ((std::vector<Performed>{
                  {LogicalPath, "OPERATION_WRITE_DELETE_LOGICAL_DRIVE", {}},
                  {LogicalPath, "OPERATION_WRITE_SET_LOGICAL_DRIVE_NAME", {arg("ATTR_NAME_LOGICAL_DRIVE_NAME", longName)}},
                  {LogicalPath, "OPERATION_WRITE_REENABLE_LOGICAL_DRIVE", {}}}),
              performed());
    EXPECT_EQ(drive, adapter()->getObject(qorLogicalDriveAddress(0, 0))) << "the tree keeps the deleted drive";

    module().calls.clear();
    Ret ret = drive->setName(nullptr);
    EXPECT_EQ(-2, ret.ReturnCode);
    EXPECT_EQ(0, ret.SignedReturnValue);
    EXPECT_TRUE(performed().empty());
    EXPECT_THAT(errors(), ::testing::HasSubstr("*** Bad Parameter: pNameIN==NULL, paramValue=0 ***"));
}

// An operation that is not offered is not performed. Its unavailable reason is translated to a
// number, here 949, which a caller can tell from the 6 of an operation that ran and failed.
TEST_F(LogicalDriveOperations, DeleteThatIsNotOfferedGivesTheReasonsCode)
{
    module().answers["OPERATION_WRITE_DELETE_LOGICAL_DRIVE"].unavailableReason =
        "ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_LOGICAL_DRIVE_IN_ARRAY";
    discover();
    Ret ret = logicalDrive()->deleteLogicalDrive();
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ(949, ret.APIReturnCode);
    EXPECT_TRUE(performed().empty());
}

// The SSD-caching operation belongs to the logical drive's own device.
class LogicalDriveCache : public LogicalDriveOperations {
protected:
    // Logical drive 0 becomes the primary side of a caching pair and a new logical drive 1, path
    // 0/4/1, the cache side; both carry cache LUN 7. Tests call discover() afterwards, so the pair
    // is in the tree they work on.
    void SetUp() override
    {
        LogicalDriveOperations::SetUp();
        scripted(LogicalPath).attributes["ATTR_NAME_CACHING_ASSOCIATION"] = "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN";
        scripted(LogicalPath).attributes["ATTR_NAME_CACHE_LUN"] = "7";
        Sim::ScriptedDevice cache;
        cache.type = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
        cache.number = 1;
        cache.attributes = {{"ATTR_NAME_DRIVE_NUMBER", "1"},
                            {"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN"},
                            {"ATTR_NAME_CACHE_LUN", "7"},
                            {"ATTR_NAME_RAID", "ATTR_VALUE_RAID_1"}};
        scripted(ArrayPath).children.push_back(cache);
    }
    static constexpr const char* Caching = "OPERATION_WRITE_MODIFY_SSD_CACHING_PARAMETERS";
};

// Either setting at 2 gives write-back, 1 for both gives write-through, and read 4 with write 1
// names no policy. The operation is performed in that last case too, with an empty argument list.
TEST_F(LogicalDriveCache, WritePolicyFromThePairOfSettings)
{
    struct Case {
        int read;
        int write;
        Arguments arguments;
    };
    const Case cases[] = {
        {4, 1, {}},
        {1, 1, {arg("ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH")}},
        {2, 4, {arg("ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK")}},
        {4, 2, {arg("ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK")}},
    };
    discover();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read * 10 + c.write);
        module().calls.clear();
        EXPECT_EQ(Ret(0), logicalDrive()->setCache(static_cast<EnumLogicalDriveCacheMode>(c.read),
                                                   static_cast<EnumLogicalDriveCacheMode>(c.write)));
        EXPECT_EQ(std::vector<Performed>{(Performed{LogicalPath, Caching, c.arguments})}, performed());
    }
}

// Each row leaves one condition of setCache() unmet. The third alters logical drive 1 yet calls
// drive 0, so the cache drive's RAID level counts for the primary drive. A drive without caching
// gets the code 1065; the other refusals return 0 beside -5.
TEST_F(LogicalDriveCache, RefusalsPerformNothing)
{
    // Logical drive 2 takes part in SSD caching without a cache LUN.
    Sim::ScriptedDevice lunless;
    lunless.type = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
    lunless.number = 2;
    lunless.attributes = {{"ATTR_NAME_DRIVE_NUMBER", "2"},
                          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                          {"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"}};
    scripted(ArrayPath).children.push_back(lunless);
    struct Case {
        const char* what;
        const char* path;
        const char* attribute;
        const char* value;
        unsigned long drive;
        int apiCode;
    };
    // The last row writes the status drive 2 already has; that drive is refused for the LUN it
    // lacks.
    const Case cases[] = {
        {"no SSD caching", LogicalPath, "ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_NONE", 0, 1065},
        {"not OK", LogicalPath, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED", 0, 0},
        {"a RAID 0 cache drive", "0/4/1", "ATTR_NAME_RAID", "ATTR_VALUE_RAID_0", 0, 0},
        {"no cache LUN", "0/4/2", "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim::ScriptedDevice& changed = scripted(c.path);
        const std::string old = changed.attributes[c.attribute];
        changed.attributes[c.attribute] = c.value;
        // Attributes are read while the tree is built, so each row needs a new discovery and looks
        // its drive up again.
        discover();
        QorBasicLogicalDrive* drive = logicalDrive(c.drive);
        ASSERT_NE(nullptr, drive);
        Ret ret = drive->setCache(static_cast<EnumLogicalDriveCacheMode>(2), static_cast<EnumLogicalDriveCacheMode>(2));
        EXPECT_EQ(-5, ret.ReturnCode);
        EXPECT_EQ(c.apiCode, ret.APIReturnCode);
        EXPECT_TRUE(performed().empty());
        scripted(c.path).attributes[c.attribute] = old;
    }
}

// The accelerator is switched on the controller's device with the drive named by unique id; the
// trailing 1 stands for on and 4 for off. With LDX listed first in the capability, taking the
// first entry instead of the matching one would send the wrong id.
TEST_F(LogicalDriveOperations, AcceleratorForTheDrivesTheCapabilityLists)
{
    capability("OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR",
               [](const CapabilityPtr& root) { addClass(root, "ATTR_NAME_UNIQUE_ID", {"LDX", "LD0"}); });
    discover();
    EXPECT_EQ(Ret(0), logicalDrive()->setArrayAccelerator(true));
    EXPECT_EQ(Ret(0), logicalDrive()->setArrayAccelerator(false));
    EXPECT_EQ((std::vector<Performed>{
                  {"0", "OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR", {arg("ATTR_NAME_UNIQUE_ID", "LD0", 1)}},
                  {"0", "OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR", {arg("ATTR_NAME_UNIQUE_ID", "LD0", 4)}}}),
              performed());

    // A drive the capability does not list is not supported.
    module().calls.clear();
    capability("OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR",
               [](const CapabilityPtr& root) { addClass(root, "ATTR_NAME_UNIQUE_ID", {"LDX"}); });
    ::testing::internal::CaptureStdout();
    // The capability was replaced without another discover(), and the result still changes from 0
    // to a refusal: the list is consulted at the time of the call.
    Ret ret = logicalDrive()->setArrayAccelerator(true);
    std::fflush(stdout);
    EXPECT_EQ("the controller has no capability for this logicaldrive setting \n",
              ::testing::internal::GetCapturedStdout());
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ(31, ret.APIReturnCode);
    EXPECT_TRUE(performed().empty());
}

// Sizes in the move tests, at 512 bytes a block: the drive being moved has 204800 blocks, 100 MB;
// each small drive has 100000, about 48.8 MB; the second array has 300000 free, about 146.5 MB.
// Changing one of them can turn an accepted move into a refused one.
class LogicalDriveMove : public LogicalDriveOperations {
protected:
    void SetUp() override
    {
        LogicalDriveOperations::SetUp();
        // Two small drives (0/5, 0/6) and a second array (0/7) over three
        // drives with 300000 free blocks.
        for (unsigned short i = 5; i < 7; ++i) {
            Sim::ScriptedDevice drive;
            drive.type = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
            drive.number = i;
            drive.attributes = {{"ATTR_NAME_UNIQUE_ID", "UID" + std::to_string(i)},
                                {"ATTR_NAME_TOTAL_BLOCKS", "100000"},
                                {"ATTR_NAME_MARKETING_BLOCKS", "100000"},
                                {"ATTR_NAME_BLOCK_SIZE", "512"}};
            module().controllers[0].children.push_back(drive);
        }
        Sim::ScriptedDevice other;
        other.type = "ATTR_VALUE_TYPE_ARRAY";
        other.number = 1;
        other.attributes = {{"ATTR_NAME_ARRAY_NUMBER", "1"}, {"ATTR_NAME_UNIQUE_ID", "ARR1"},
                            {"ATTR_NAME_FREE_BLOCKS", "300000"}};
        other.associations["ASSOCIATION_DATA_DRIVE"] = {"0/3", "0/5", "0/6"};
        module().controllers[0].children.push_back(other);
    }
    // Order and duplicates are kept, which the move onto drives relies on. The pointers are
    // followed unchecked, so a lookup that found nothing must be caught earlier.
    AddrCollection addresses(const std::vector<RaidObject*>& objects)
    {
        AddrCollection out;
        for (RaidObject* object : objects)
            out.addAddr(object->getAddr());
        return out;
    }
};

// The targets are one array or a set of drives; a mix, two arrays or another kind of object gives
// -2. Too little room gives -5 with 1070 for an array and 1069 for drives. For RAID 1 half of the
// array's 146 MB counts, so 100 MB do not fit in 73. The small drives are added up before
// rounding: 2 * 48.8 is 97, not 96.
TEST_F(LogicalDriveMove, AddressChecksAndRoom)
{
    discover();
    QorBasicLogicalDrive* drive = logicalDrive();
    ASSERT_NE(nullptr, arrayWithId("ARR1"));
    ASSERT_NE(nullptr, driveWithId("UID5"));
    struct Case {
        const char* what;
        std::vector<RaidObject*> targets;
        EnumRaidLevel level;
        int returnCode;
        int apiCode;
        int value;
    };
    RaidObject* other = arrayWithId("ARR1");
    RaidObject* small1 = driveWithId("UID5");
    RaidObject* small2 = driveWithId("UID6");
    const std::vector<Case> cases = {
        {"no address", {}, RAID_5, -5, 12, 0},
        {"a logical drive is no member", {drive}, RAID_5, -2, 0, 0},
        {"drive then array", {small1, other}, RAID_5, -2, 0, 1},
        {"two arrays", {other, other}, RAID_5, -2, 0, 2},
        {"100 MB mirrored needs more than 73 MB free", {other}, RAID_1, -5, 1070, 0},
        {"two drives of 48 MB hold 97 MB", {small1, small2}, RAID_5, -5, 1069, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        module().calls.clear();
        // The move is given no level and works with the one the drive has, so this assignment is
        // what makes the array row a mirrored one.
        drive->raidLevel = c.level;
        AddrCollection targets = addresses(c.targets);
        Ret ret = drive->moveLogicalDriveToArray(targets);
        EXPECT_EQ(c.returnCode, ret.ReturnCode);
        EXPECT_EQ(c.apiCode, ret.APIReturnCode);
        EXPECT_EQ(c.value, ret.SignedReturnValue);
        EXPECT_TRUE(performed().empty());
    }
    AddrCollection missing;
    missing.addAddr(qorDeviceAddress(0, 9, 99));
    Ret ret = drive->moveLogicalDriveToArray(missing);
    EXPECT_EQ(-2, ret.ReturnCode);
    EXPECT_THAT(errors(), ::testing::HasSubstr("*** Bad Parameter: member not found, paramValue=0 ***"));
}

TEST_F(LogicalDriveMove, ToAnArrayOrOntoDrives)
{
    discover();
    QorBasicLogicalDrive* drive = logicalDrive();
    AddrCollection toArray = addresses({arrayWithId("ARR1")});
    EXPECT_EQ(Ret(0), drive->moveLogicalDriveToArray(toArray));
    // UID5 is given twice and sent once, in the place of its last appearance: 5, 6, 5, 3 becomes
    // 6, 5, 3.
    AddrCollection onto = addresses({driveWithId("UID5"), driveWithId("UID6"), driveWithId("UID5"), driveWithId("UID3")});
    EXPECT_EQ(Ret(0), drive->moveLogicalDriveToArray(onto));
    EXPECT_EQ((std::vector<Performed>{
                  {LogicalPath, "OPERATION_WRITE_MOVE_LOGICAL_DRIVE",
                   {arg("ATTR_NAME_UNIQUE_ID", "ARR1"),
                    arg("ATTR_NAME_MOVE_TYPE", "ATTR_VALUE_MOVE_TYPE_EXISTING_ARRAY")}},
                  {LogicalPath, "OPERATION_WRITE_MOVE_LOGICAL_DRIVE",
                   {arg("ATTR_NAME_UNIQUE_ID", "UID6"), arg("ATTR_NAME_UNIQUE_ID", "UID5"),
                    arg("ATTR_NAME_UNIQUE_ID", "UID3"),
                    arg("ATTR_NAME_MOVE_TYPE", "ATTR_VALUE_MOVE_TYPE_NEW_ARRAY")}}}),
              performed());

    // Whatever the block size of its drives, a framework-family drive's
    // data space counts 512-byte blocks: 100 MB fit the 146 MB free.
    module().calls.clear();
    // Counted in 4096-byte blocks, the drive's 204800 blocks would be 800 MB and would not fit.
    drive->blockSize = 4096;
    EXPECT_EQ(Ret(0), drive->moveLogicalDriveToArray(toArray));
    EXPECT_EQ(1u, performed().size());
}

// The spec is compared with the drive, here RAID 5, stripe size 256 and 204800 blocks, to choose
// the operation. A larger size alone extends. A new stripe size migrates, and level and parity
// group count are sent along even though the level is the same. No difference succeeds without a
// call.
TEST_F(LogicalDriveOperations, ModifyExtendsOrMigratesOnTheDrivesDevice)
{
    struct Case {
        const char* what;
        int level;
        int stripe;
        uint64_t size;
        int returnCode;
        int value;
        std::vector<Performed> calls;
    };
    const char* Migrate = "OPERATION_WRITE_MIGRATE_LOGICAL_DRIVE";
    const std::vector<Case> cases = {
        {"nothing to change", 5, 256, 204800, 0, 0, {}},
        {"size and level together", 6, 256, 409600, -2, 0, {}},
        {"a larger size", 5, 256, 409600, 0, 0,
         {{LogicalPath, "OPERATION_WRITE_EXTEND_LOGICAL_DRIVE", {arg("ATTR_NAME_USEABLE_BLOCKS", "409600")}}}},
        {"size 0", 5, 256, 0, -5, 0, {}},
        {"a new stripe size", 5, 128, 204800, 0, 0,
         {{LogicalPath, Migrate,
           {arg("ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"), arg("ATTR_NAME_STRIPE_SIZE", "128"),
            arg("ATTR_NAME_PARITY_GROUP_COUNT", "2")}}}},
        {"RAID 5EE has no text", 7, 256, 204800, -2, 7, {}},
    };
    discover();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        module().calls.clear();
        LogicalDriveSpec spec(static_cast<EnumRaidLevel>(c.level), static_cast<EnumStripeSize>(c.stripe), "");
        spec.usableBlocks = c.size;
        spec.parityGroupCount = 2;
        // A successful call does not update the object: the stripe size row, coming after the
        // extension, still counts 204800 blocks as unchanged.
        Ret ret = logicalDrive()->modify(spec);
        EXPECT_EQ(c.returnCode, ret.ReturnCode);
        EXPECT_EQ(c.value, ret.SignedReturnValue);
        EXPECT_EQ(c.calls, performed());
    }
    EXPECT_THAT(errors(), ::testing::HasSubstr("Cant change both size and raidLevel at the same time, paramValue=0"));
    EXPECT_THAT(errors(), ::testing::HasSubstr("the value for raidlevel is invalid, paramValue=7"));
}

TEST_F(LogicalDriveOperations, ModifyNeedsAHealthyDrive)
{
    scripted(LogicalPath).attributes["ATTR_NAME_STATUS"] = "ATTR_VALUE_STATUS_DEGRADED";
    discover();
    LogicalDriveSpec spec(RAID_6, static_cast<EnumStripeSize>(256), "");
    // The size is kept equal to the drive's, so only the level differs and the refusal is not the
    // -2 for changing both.
    spec.usableBlocks = logicalDrive()->getDataSpace();
    Ret ret = logicalDrive()->modify(spec);
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ(0, ret.APIReturnCode);
    EXPECT_TRUE(performed().empty());
}

} // namespace
