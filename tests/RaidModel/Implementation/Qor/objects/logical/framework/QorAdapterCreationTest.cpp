// Array and logical-drive creation on framework-family controllers over the
// scripted framework module: the arguments from the drive description, the capability
// walk, refusals that leave nothing behind, and the new array's device.
#include "tests/RaidModel/Implementation/Qor/FrameworkSettingsWorld.h"

#include "RaidLib/types/AddrCollection.h"
#include "RaidLib/types/LogicalDriveSpec.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "core/attributes/Attribute.h"
#include "core/capabilities/Capability.h"
#include "core/devicemodel/Device.h"
#include "core/module/KAVUModVocabulary.h"

#include <cstring>

namespace {

using ::testing::HasSubstr;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
namespace Names = Interface::KAVUMod::Capability;

constexpr const char* CreateLogical = "OPERATION_WRITE_CREATE_LOGICAL_DRIVE";
constexpr const char* CreateCaching = "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE";
constexpr const char* CreateArray = "OPERATION_WRITE_CREATE_ARRAY";
constexpr const char* CreateCachingArray = "OPERATION_WRITE_CREATE_CACHING_ARRAY";

// Hangs a class node for one argument below the parent and returns it, so a tree is grown from the
// root downwards. The values offered for the argument are added below this node with valueNode.
CapabilityPtr argumentNode(const CapabilityPtr& parent, const char* argument)
{
    CapabilityPtr node(new CapabilityClass(argument, Names::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                           Names::ATTR_VALUE_CARDINALITY_SINGLE, Names::ATTR_VALUE_ACTION_ABSOLUTE,
                                           Names::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
    parent->Subscribe(node);
    return node;
}

// Adds one offered value below an argument's class node. Arguments hung below the returned node
// count only when this value is chosen, which is how the stripe check can apply to RAID 50 and not
// to RAID 5.
CapabilityPtr valueNode(const CapabilityPtr& parent, const char* value)
{
    CapabilityPtr node(new CapabilityInstance(value, false, false));
    parent->Subscribe(node);
    return node;
}

// RAID 50 and RAID 5; below RAID 50 the stripe "512", its sectors "32"
// and their usable blocks up to 999. RAID 5 describes nothing below it.
CapabilityPtr creationCapability()
{
    // Levels alternate between an argument and one of its values: RAID, its level, the stripe
    // argument, its value, the sectors, their value, then the block limits. A spec has to match at
    // each described step to reach the limits at the end.
    CapabilityPtr root(new Core::Capability());
    CapabilityPtr raid = argumentNode(root, "ATTR_NAME_RAID");
    CapabilityPtr raid50 = valueNode(raid, "ATTR_VALUE_RAID_50");
    // The new node gets no children, so the walk ends here. A 64 KiB stripe, refused under RAID
    // 50, passes under RAID 5, and there is no maximum to stand in for a size of 0.
    valueNode(raid, "ATTR_VALUE_RAID_5");
    CapabilityPtr stripe = argumentNode(raid50, "ATTR_NAME_STRIPE_SIZE");
    // Stripe values count 512-byte blocks, so a spec of 256 KiB matches this one: 256 * 1024 / 512
    // = 512. A 64 KiB stripe would need the value 128 and finds none.
    CapabilityPtr stripe512 = valueNode(stripe, "512");
    CapabilityPtr sectors = argumentNode(stripe512, "ATTR_NAME_SECTORS");
    CapabilityPtr sectors32 = valueNode(sectors, "32");
    CapabilityPtr usable = argumentNode(sectors32, "ATTR_NAME_USEABLE_BLOCKS");
    // The limits are attributes received by the class node itself and not value nodes below it,
    // because they describe a range and not a choice.
    usable->Receive(Core::Attribute("ATTR_NAME_MAXIMUM_VALUE", "999"));
    usable->Receive(Core::Attribute("ATTR_NAME_MINIMUM_VALUE", "1"));
    return root;
}

class QorAdapterCreationTest : public FrameworkSettingsWorld {
protected:
    // Two drives, an array with one logical drive ("0/2" and "0/2/0").
    void SetUp() override
    {
        // The base set-up comes first, since script() and scriptDevices() fill the module it
        // prepares. Tests that call module().reset() repeat these last two calls in the same order
        // before they discover again.
        FrameworkSettingsWorld::SetUp();
        script();
        scriptDevices();
    }
    // The drives go in before the array because the paths follow the order of the controller's
    // children: the drives take 0/0 and 0/1, which makes the array 0/2 and its logical drive
    // 0/2/0. Adding another device ahead of the array would break the lookups by path.
    void scriptDevices()
    {
        scriptDrives(2);
        Sim::ScriptedDevice array;
        array.type = "ATTR_VALUE_TYPE_ARRAY";
        array.attributes = {{"ATTR_NAME_ARRAY_NUMBER", "0"}, {"ATTR_NAME_UNIQUE_ID", "A0"}};
        Sim::ScriptedDevice logical;
        logical.type = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
        // The caching tests depend on both values: the drive number is what dataLogicalDriveID
        // selects, and the unique id is what the caching capability has to offer.
        logical.attributes = {{"ATTR_NAME_DRIVE_NUMBER", "0"}, {"ATTR_NAME_UNIQUE_ID", "L0"}};
        array.children.push_back(logical);
        script().children.push_back(array);
    }
    QorAdapter* adapterWithCapability()
    {
        // Registered before discover(), so the adapter is never without it. The function builds a
        // new tree for each query, so nothing a caller does to one tree shows up in the next.
        module().capabilities[CreateLogical] = [](Common::shared_ptr<Core::Device>) { return creationCapability(); };
        return discover();
    }
    // Takes the level as the enum's number and the stripe in KiB. The tests use 11 for RAID 50 and
    // 16 for RAID 6, while 1, 4 and 5 stand for the levels of the same number.
    static LogicalDriveSpec spec(int raid, int stripeKiB, int sectors, uint64_t size)
    {
        LogicalDriveSpec s;
        std::strcpy(s.name, "LD1");
        s.raidLevel = static_cast<EnumRaidLevel>(raid);
        s.stripeSize = static_cast<EnumStripeSize>(stripeKiB);
        s.sectors = sectors;
        s.usableBlocks = size;
        // Method 6 is expected as the DEFAULT text among the arguments and method 5 as the RAPID
        // text.
        s.initMethod = 6;
        // Set whatever the level, although only RAID 50 is expected to send it. The RAID 5 lists
        // below would fail if the count were passed on for that level too.
        s.parityGroupCount = 3;
        s.driveKind = 0;
        return s;
    }
    // Holds the nine arguments common to the data-drive cases, in sending order; whole lists are
    // compared, so the order matters. Callers append the parity group count for RAID 50, then the
    // level and the blocks, which makes twelve arguments for RAID 50 and eleven for RAID 5.
    static Arguments dataArguments(const char* stripe, const char* sectors)
    {
        return {{"ATTR_NAME_VOLUME_VISIBLE", "ATTR_VALUE_VOLUME_VISIBLE_TRUE"},
                {"ATTR_NAME_SECTORS", sectors},
                {"ATTR_NAME_STRIPE_SIZE", stripe},
                {"ATTR_NAME_LOGICAL_DRIVE_NAME", "LD1"},
                {"ATTR_NAME_PARITY_INITIALIZATION_METHOD", "ATTR_VALUE_PARITY_INITIALIZATION_METHOD_DEFAULT"},
                {"ATTR_NAME_AUTO_REENUMERATE", "NO"},
                {"ATTR_NAME_VOLUMES_TO_CREATE", "1"},
                {"ATTR_NAME_USEABLE_BLOCKS_MODIFIER", "ATTR_VALUE_USEABLE_BLOCKS_MODIFIER_TOTAL"},
                {"ATTR_NAME_ARRAY_ACCELERATOR", "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED"}};
    }
    // Looks the device up on each call, so a test that has reset and scripted the module again
    // gets the device of the current tree.
    Common::shared_ptr<Core::Device> arrayDevice() { return module().device("0/2"); }
};

// Four creations differ in kind, level, size and initialization method. The first three are
// compared as complete argument lists, so an extra, missing or reordered argument fails as well as
// a wrong value.
TEST_F(QorAdapterCreationTest, DataDriveArgumentsFollowTheSpecAndTheCapability)
{
    QorAdapter* adapter = adapterWithCapability();
    ASSERT_NE(nullptr, adapter);
    // Stops the test if the path is wrong, before the null pointer is handed to the creation or
    // dereferenced for toString() below.
    ASSERT_TRUE(arrayDevice());
    // With reads recorded too, the call list shows whether the tree is read again after a
    // creation.
    module().recordReads = true;

    // RAID 50 with its parity groups; stripe 256 KiB travels as 512 blocks;
    // size 0 takes the largest size of the path.
    EXPECT_EQ(Ret(0), adapter->createlogicalDriveForBrisnelController(spec(11, 256, 32, 0), arrayDevice()));
    Arguments expected = dataArguments("512", "32");
    expected.push_back({"ATTR_NAME_PARITY_GROUP_COUNT", "3"});
    expected.push_back({"ATTR_NAME_RAID", "ATTR_VALUE_RAID_50"});
    expected.push_back({"ATTR_NAME_USEABLE_BLOCKS", "999"});
    ASSERT_FALSE(module().calls.empty());
    // The creation has to be the very first call, with the reads after it. The device text further
    // down shows that it ran on the array and not on the controller.
    EXPECT_EQ(CreateLogical, module().calls[0].operation);
    EXPECT_EQ(expected, argumentsOf(module().calls[0]));
    EXPECT_EQ(arrayDevice()->toString(), module().calls[0].device);
    EXPECT_GT(module().calls.size(), 1u) << "the controller's tree is read again after the creation";

    // Kind 2 is kind 0.
    module().calls.clear();
    LogicalDriveSpec second = spec(11, 256, 32, 0);
    second.driveKind = 2;
    EXPECT_EQ(Ret(0), adapter->createlogicalDriveForBrisnelController(second, arrayDevice()));
    // Reads are still being recorded here, so writes() picks the creation out from among them.
    ASSERT_FALSE(writes().empty());
    EXPECT_EQ(expected, argumentsOf(writes()[0]));

    // RAID 5 sends no parity groups and, with nothing described below its
    // level, the given size or else an empty one; the rapid method.
    module().calls.clear();
    // The stripe of 64 KiB becomes 64 * 1024 / 512 = 128 blocks. Neither that stripe nor 63
    // sectors is on the RAID 50 path, so success here shows that limits of one level are not
    // applied to another.
    LogicalDriveSpec raid5 = spec(5, 64, 63, 12345);
    raid5.initMethod = 5;
    EXPECT_EQ(Ret(0), adapter->createlogicalDriveForBrisnelController(raid5, arrayDevice()));
    expected = dataArguments("128", "63");
    // Index 4 is the parity initialization method in the list from dataArguments. Inserting an
    // entry ahead of it there would make this line change a different argument.
    expected[4].second = "ATTR_VALUE_PARITY_INITIALIZATION_METHOD_RAPID";
    expected.push_back({"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"});
    expected.push_back({"ATTR_NAME_USEABLE_BLOCKS", "12345"});
    EXPECT_EQ(expected, argumentsOf(writes().at(0)));
    module().calls.clear();
    EXPECT_EQ(Ret(0), adapter->createlogicalDriveForBrisnelController(spec(5, 64, 63, 0), arrayDevice()));
    // With size 0 and no described maximum the argument is still sent, as an empty text and not as
    // "0". It is the last argument, so back() finds it.
    EXPECT_EQ((std::pair<std::string, std::string>("ATTR_NAME_USEABLE_BLOCKS", "")), argumentsOf(writes().at(0)).back());
}

// Each refusal has to happen before the module is called. The creation after the loop then shows
// that arguments gathered for a refused request do not stay behind on the device.
TEST_F(QorAdapterCreationTest, RefusalsSendNothingAndLeaveNoArgument)
{
    QorAdapter* adapter = adapterWithCapability();
    ASSERT_NE(nullptr, adapter);
    // A bad parameter gives -2 with API code 0. A value the capability does not offer gives -5,
    // and the API code tells the level (1068) from the stripe (1067). The signed value carries the
    // offending number, as with 3 for the level 3.
    struct Case {
        const char* what;
        LogicalDriveSpec spec;
        int returnCode;
        int apiCode;
        int signedValue;
        const char* line;
    } cases[] = {
        {"sectors 0", spec(11, 256, 0, 0), -2, 0, 0,
         "*** Bad Parameter: Invalid value for sectors field in the spec, paramValue=0 ***"},
        {"raid 3", spec(3, 256, 32, 0), -2, 0, 3, "*** Bad Parameter: the value for raidlevel is invalid, paramValue=3 ***"},
        {"raid 6 not offered", spec(16, 256, 32, 0), -5, 1068, 0,
         "*** FSA API Error: The raid level specified is not supported on this array fsaStatus=1068 ***"},
        {"stripe 64 not offered", spec(11, 64, 32, 0), -5, 1067, 0,
         "*** FSA API Error: The stripe size specified is not supported  fsaStatus=1067 ***"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the empty list checked below speaks for this case alone.
        module().calls.clear();
        Ret ret = adapter->createlogicalDriveForBrisnelController(c.spec, arrayDevice());
        EXPECT_EQ(c.returnCode, ret.ReturnCode);
        EXPECT_EQ(c.apiCode, ret.APIReturnCode);
        EXPECT_EQ(c.signedValue, ret.SignedReturnValue);
        EXPECT_TRUE(module().calls.empty());
        EXPECT_THAT(errors(), HasSubstr(c.line));
    }
    // The next creation carries its own arguments only.
    module().calls.clear();
    // A size of 7 lies between the described limits of 1 and 999, and the rest of the spec follows
    // the RAID 50 path, so nothing here is refused.
    EXPECT_EQ(Ret(0), adapter->createlogicalDriveForBrisnelController(spec(11, 256, 32, 7), arrayDevice()));
    // Nine common arguments, the parity group count, the level and the blocks make 12. Anything
    // left from the refused cases would raise the number.
    EXPECT_EQ(12u, argumentsOf(writes().at(0)).size());
}

// With no capability tree, level and stripe are not refused up front. The result then depends on
// the status the operation returns, or on the reason the module gives for withholding it.
TEST_F(QorAdapterCreationTest, WithoutACapabilityTheOperationDecides)
{
    // This status lets the operation run and fail, and it comes back as API code 7 with return
    // code -5.
    module().answers[CreateLogical].status = "ATTR_VALUE_STATUS_ARGUMENT_INVALID";
    QorAdapter* adapter = discover();
    ASSERT_NE(nullptr, adapter);
    module().recordReads = true;
    // RAID 4 has a value text, and nothing describes what is offered.
    Ret ret = adapter->createlogicalDriveForBrisnelController(spec(4, 64, 32, 0), arrayDevice());
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ(7, ret.APIReturnCode);
    ASSERT_EQ(1u, module().calls.size()) << "a failed creation reads nothing again";
    // The common arguments take indexes 0 to 8 and RAID 4 sends no parity group count, so the
    // level sits at index 9.
    EXPECT_EQ((std::pair<std::string, std::string>("ATTR_NAME_RAID", "ATTR_VALUE_RAID_4")),
              argumentsOf(module().calls[0])[9]);

    // The second half needs different answers, so the module is emptied, the same devices are
    // scripted again and a new adapter is discovered. The adapter from the first half is not used
    // after this.
    module().reset();
    script();
    scriptDevices();
    // A withheld operation is never performed: the reason itself is turned into the API code, here
    // 17.
    module().answers[CreateLogical].unavailableReason = "ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED";
    adapter = discover();
    ASSERT_NE(nullptr, adapter);
    Ret withheld = adapter->createlogicalDriveForBrisnelController(spec(5, 64, 32, 0), arrayDevice());
    EXPECT_EQ(-5, withheld.ReturnCode);
    EXPECT_EQ(17, withheld.APIReturnCode);
    LogicalDriveSpec unknownKind = spec(5, 64, 32, 0);
    // Kind 3 is outside the kinds 0 to 2 that choose an operation. It gives the general code 6,
    // although the reason scripted for the data-drive creation would have given 17.
    unknownKind.driveKind = 3;
    // No operation has that name, so the device keeps no reason for it.
    Ret unknown = adapter->createlogicalDriveForBrisnelController(unknownKind, arrayDevice());
    EXPECT_EQ(-5, unknown.ReturnCode);
    EXPECT_EQ(6, unknown.APIReturnCode);
    // Nothing was cleared between the two refusals, so this one check covers both.
    EXPECT_TRUE(module().calls.empty());
}

// Kind 1 selects the caching operation and runs it on the logical drive to be cached, even though
// the array's device is passed in. Only the level and the blocks are sent, without the nine
// arguments of a data drive.
TEST_F(QorAdapterCreationTest, CachingDriveIsMadeOnTheDataDrivesDevice)
{
    // The caching operation is described by a tree of its own. The unique id of the data drive has
    // to be among the values of the first argument, and L0 is the id of the scripted logical
    // drive.
    module().capabilities[CreateCaching] = [](Common::shared_ptr<Core::Device>) {
        CapabilityPtr root(new Core::Capability());
        CapabilityPtr luns = argumentNode(root, "ATTR_NAME_PRIMARY_LUN_TO_CACHE");
        valueNode(luns, "L0");
        CapabilityPtr raid = argumentNode(root, "ATTR_NAME_RAID");
        valueNode(raid, "ATTR_VALUE_RAID_1");
        return root;
    };
    QorAdapter* adapter = discover();
    ASSERT_NE(nullptr, adapter);
    LogicalDriveSpec caching = spec(1, 64, 32, 0);
    caching.driveKind = 1;
    // Drive number 0 leads to the device 0/2/0, which is where the operation is expected below.
    caching.dataLogicalDriveID = 0;
    EXPECT_EQ(Ret(0), adapter->createlogicalDriveForBrisnelController(caching, arrayDevice()));
    ASSERT_FALSE(writes().empty());
    EXPECT_EQ(CreateCaching, writes()[0].operation);
    EXPECT_EQ(module().device("0/2/0")->toString(), writes()[0].device);
    EXPECT_EQ((Arguments{{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_1"}, {"ATTR_NAME_USEABLE_BLOCKS", ""}}),
              argumentsOf(writes()[0]));

    module().calls.clear();
    // No logical drive carries number 5, so the lookup fails before anything is performed and the
    // number asked for comes back as the signed value.
    caching.dataLogicalDriveID = 5;
    Ret missing = adapter->createlogicalDriveForBrisnelController(caching, arrayDevice());
    EXPECT_EQ(-2, missing.ReturnCode);
    EXPECT_EQ(5, missing.SignedReturnValue);
    EXPECT_THAT(errors(), HasSubstr("no valid ld present for the data ld id for logical drive type cache"));
    EXPECT_TRUE(module().calls.empty());
}

// Here the data drive exists but is not offered: the tree lists L9 while the scripted drive is L0.
// The code is -2 as for a missing drive, so the log text is what tells the two apart.
TEST_F(QorAdapterCreationTest, CachingDriveNeedsItsDataDriveOffered)
{
    module().capabilities[CreateCaching] = [](Common::shared_ptr<Core::Device>) {
        CapabilityPtr root(new Core::Capability());
        valueNode(argumentNode(root, "ATTR_NAME_PRIMARY_LUN_TO_CACHE"), "L9");
        return root;
    };
    QorAdapter* adapter = discover();
    ASSERT_NE(nullptr, adapter);
    LogicalDriveSpec caching = spec(1, 64, 32, 0);
    caching.driveKind = 1;
    Ret ret = adapter->createlogicalDriveForBrisnelController(caching, arrayDevice());
    EXPECT_EQ(-2, ret.ReturnCode);
    EXPECT_EQ(0, ret.SignedReturnValue);
    EXPECT_THAT(errors(), HasSubstr("Data ld value provided doesn't support cached ld for it"));
    EXPECT_TRUE(module().calls.empty());
}

// Works on the same scripted tree as the creation tests. A successful createArray is therefore
// pointed at the array already scripted as number 0.
class QorAdapterCreateArrayTest : public QorAdapterCreationTest {
protected:
    // Walks the hard drives from index 0 until the adapter has no more, so it needs a discovered
    // adapter. The addresses keep the drives' order, which is why D0 is expected before D1.
    AddrCollection bothDrives(QorAdapter& adapter)
    {
        AddrCollection drives;
        for (unsigned long i = 0; adapter.getHardDrive(i) != nullptr; ++i)
            drives.addAddr(adapter.getHardDrive(i)->getAddr());
        EXPECT_EQ(2u, drives.getAddrCount());
        return drives;
    }
};

TEST_F(QorAdapterCreateArrayTest, OneUniqueIdPerDriveAndTheNewArrayBack)
{
    // The answer only names a number; createArray then looks below the controller for the array
    // that carries it. Number 0 makes the device at 0/2 the expected result.
    module().answers[CreateArray].results["ATTR_NAME_ARRAY_NUMBER"] = "0";
    QorAdapter* adapter = discover();
    ASSERT_NE(nullptr, adapter);
    AddrCollection drives = bothDrives(*adapter);
    // Both data types have to end in the same operation with the same arguments.
    for (EnumLogicalDriveType type : {LOGICAL_DRIVE_TYPE_DATA, LOGICAL_DRIVE_TYPE_DATA_SECOND}) {
        module().calls.clear();
        Common::shared_ptr<Core::Device> array = adapter->createArray(drives, type, "", Ret(0));
        EXPECT_EQ(arrayDevice(), array);
        // The argument name is repeated once per drive, so the arguments must be kept as a list; a
        // map would hold only one of them.
        EXPECT_EQ((Arguments{{"ATTR_NAME_UNIQUE_ID", "D0"}, {"ATTR_NAME_UNIQUE_ID", "D1"}}),
                  argumentsOf(writes().at(0)));
        EXPECT_EQ(CreateArray, writes()[0].operation);
    }
    // No drives: the operation alone decides.
    module().calls.clear();
    // An empty collection is not refused by the adapter: the operation is sent without arguments
    // and its answer is used as usual.
    AddrCollection none;
    EXPECT_EQ(arrayDevice(), adapter->createArray(none, LOGICAL_DRIVE_TYPE_DATA, "", Ret(0)));
    EXPECT_EQ(Arguments{}, argumentsOf(writes().at(0)));
    // A number no array carries.
    module().answers[CreateArray].results["ATTR_NAME_ARRAY_NUMBER"] = "4";
    // The operation succeeds, but no array carries number 4. The caller gets an empty pointer and
    // no code, so the log line is what explains it.
    EXPECT_FALSE(adapter->createArray(drives, LOGICAL_DRIVE_TYPE_DATA, "", Ret(0)));
    EXPECT_THAT(errors(), HasSubstr("the new array's device is not found below the controller"));
}

TEST_F(QorAdapterCreateArrayTest, FailuresGiveNoArrayAndSayWhy)
{
    // The two operations fail in different ways: the plain one runs and returns a failure with a
    // reason, while the caching one is withheld and never runs.
    module().answers[CreateArray].status = "ATTR_VALUE_STATUS_FAILURE";
    module().answers[CreateArray].results["ATTR_NAME_OPERATION_FAILURE_REASON"] =
        "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE";
    module().answers[CreateCachingArray].unavailableReason = "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_ARRAY_EXISTS";
    QorAdapter* adapter = discover();
    ASSERT_NE(nullptr, adapter);
    AddrCollection drives = bothDrives(*adapter);

    EXPECT_FALSE(adapter->createArray(drives, LOGICAL_DRIVE_TYPE_DATA, "", Ret(0)));
    // The status and the reason behind it are both expected in the log, since the empty pointer
    // says neither.
    EXPECT_THAT(errors(), HasSubstr("*** FSA API Error: ATTR_VALUE_STATUS_FAILURE fsaStatus=6 ***"));
    EXPECT_THAT(errors(), HasSubstr("ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE"));

    module().calls.clear();
    // The caching type selects the other operation, so the code 970 comes from the reason for
    // withholding it and not from the failure scripted for plain arrays.
    EXPECT_FALSE(adapter->createArray(drives, LOGICAL_DRIVE_TYPE_SSD_CACHING, "", Ret(0)));
    EXPECT_THAT(errors(), HasSubstr("*** FSA API Error: ATTR_VALUE_UNAVAILABLE_REASON_CACHE_ARRAY_EXISTS fsaStatus=970 ***"));
    EXPECT_FALSE(adapter->createArray(drives, static_cast<EnumLogicalDriveType>(5), "", Ret(0)));

    // An address that names no framework drive of this controller.
    AddrCollection strange = drives;
    Addr nowhere;
    nowhere.setAdapterID(0);
    nowhere.setChannelID(9);
    nowhere.setDeviceID(9);
    // The two real drives keep positions 0 and 1, so the address added here is reported as
    // paramValue=2, its zero-based place in the collection.
    strange.addAddr(nowhere);
    module().calls.clear();
    EXPECT_FALSE(adapter->createArray(strange, LOGICAL_DRIVE_TYPE_DATA, "", Ret(0)));
    EXPECT_THAT(errors(), HasSubstr("the address names no framework drive of this controller, paramValue=2"));
    // One unknown address refuses the whole request; the two valid drives are not sent on their
    // own.
    EXPECT_TRUE(writes().empty());
}

// Each case asks for a caching array of two drives. The bounds are attributes of the drive class
// below the cache value, so they exist only where that branch of the tree is described.
TEST_F(QorAdapterCreateArrayTest, CachingArrayDriveCountBounds)
{
    // A null bound leaves the attribute out altogether. With children false the array type gets no
    // value below it, so the row's "1" and "1" never reach the tree and two drives pass.
    struct Case {
        const char* minimum;
        const char* maximum;
        bool children;
        bool performed;
    } cases[] = {
        {"1", "1", true, false},   // two drives above the maximum
        {"3", nullptr, true, false},
        {nullptr, "2", true, true}, // no minimum published: no lower bound
        {"1", "1", false, true},   // no children where the bounds stand: no test
    };
    for (const Case& c : cases) {
        // The order matters: the reset comes first, then the devices, the answer and the
        // capability, and discover() last, so each case starts without anything from the one
        // before.
        module().reset();
        script();
        scriptDevices();
        module().answers[CreateCachingArray].results["ATTR_NAME_ARRAY_NUMBER"] = "0";
        // The case is captured by copy because the function is stored in the module, where it
        // should not depend on the local table.
        module().capabilities[CreateCachingArray] = [c](Common::shared_ptr<Core::Device>) {
            CapabilityPtr root(new Core::Capability());
            CapabilityPtr first = argumentNode(root, "ATTR_NAME_ARRAY_TYPE");
            if (c.children) {
                CapabilityPtr value = valueNode(first, "ATTR_VALUE_ARRAY_TYPE_CACHE");
                CapabilityPtr drives = argumentNode(value, "ATTR_NAME_UNIQUE_ID");
                if (c.minimum != nullptr)
                    drives->Receive(Core::Attribute("ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM", c.minimum));
                if (c.maximum != nullptr)
                    drives->Receive(Core::Attribute("ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM", c.maximum));
            }
            return root;
        };
        QorAdapter* adapter = discover();
        ASSERT_NE(nullptr, adapter);
        AddrCollection drives = bothDrives(*adapter);
        Common::shared_ptr<Core::Device> array = adapter->createArray(drives, LOGICAL_DRIVE_TYPE_SSD_CACHING, "", Ret(0));
        EXPECT_EQ(c.performed, static_cast<bool>(array));
        // Pointer and call list have to agree, which shows that a refused count stops the
        // operation itself and does not just hide its result.
        EXPECT_EQ(c.performed, !writes().empty());
        if (!c.performed) {
            EXPECT_THAT(errors(), HasSubstr("the drive count for creation of this array cant be this value fsaStatus=2"));
        }
    }
}

} // namespace
