// Maintenance of framework-family hard drives over the scripted framework
// module: hot spares per array, secure erase and its progress, failing a
// drive with the cache steps around it, the locate blink, and copies that
// hold no framework device.
#include "tests/RaidModel/Implementation/Qor/FrameworkSettingsWorld.h"

#include "RaidLib/types/AddrCollection.h"
#include "RaidModel/Implementation/Qor/objects/logical/framework/QorArray.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/records/controller/Progress.h"
#include "core/devicemodel/Device.h"

#include <memory>

namespace {

using ::testing::HasSubstr;

// The same text is the operation name looked for in the recorded writes and the key under which a
// scripted answer is filed, so a test can make exactly the spare writes fail.
constexpr const char* ManageSpares = "OPERATION_WRITE_MANAGE_SPARE_DRIVE";
constexpr const char* Dedicated = "ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED";
constexpr const char* Roaming = "ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING";

// Four drives D0 to D3 ("0/0" to "0/3") and one array ("0/4": D0 its data
// drive, D1 its spare) with logical drive 0.
class QorDriveMaintenanceFrameworkTest : public FrameworkSettingsWorld {
protected:
    // Only the script is set here. Each test calls build() itself, which leaves it room to change
    // attributes and answers before discovery reads them.
    void SetUp() override
    {
        FrameworkSettingsWorld::SetUp();
        scriptMachine();
    }
    // The array is appended after the four drives, so it is script().children[4] and its logical
    // drive is children[4].children[0]. The cache tests reach both by these positions; another
    // drive or another order would shift them.
    void scriptMachine(const char* mode = Dedicated, const std::string& status = "ATTR_VALUE_STATUS_OK")
    {
        scriptDrives(4);
        script().children.push_back(
            array(0, mode, status, {{"ASSOCIATION_DATA_DRIVE", {"0/0"}}, {"ASSOCIATION_SPARE_DRIVE", {"0/1"}}}));
        script().children.back().children.push_back(logical({{"ATTR_NAME_DRIVE_NUMBER", "0"}}));
    }
    // Starts over with another rebuild mode or array status. The adapter member is not touched, so
    // build() has to follow before drive() or arrayObject() is used again.
    void rescript(const char* mode = Dedicated, const std::string& status = "ATTR_VALUE_STATUS_OK")
    {
        module().reset();
        script();
        scriptMachine(mode, status);
    }
    // The associations name other devices by path, such as "0/1" for D1, and have to match the
    // positions the drives get in scriptMachine(). The array comes back without children; the
    // caller adds the logical drive.
    static Sim::ScriptedDevice array(unsigned short number, const char* mode, const std::string& status,
                                     std::map<std::string, std::vector<std::string>> associations)
    {
        Sim::ScriptedDevice device;
        device.type = "ATTR_VALUE_TYPE_ARRAY";
        device.number = number;
        device.attributes = {{"ATTR_NAME_ARRAY_NUMBER", std::to_string(number)},
                             {"ATTR_NAME_SPARE_REBUILD_MODE", mode},
                             {"ATTR_NAME_STATUS", status}};
        device.associations = std::move(associations);
        return device;
    }
    static Sim::ScriptedDevice logical(std::map<std::string, std::string> attributes)
    {
        Sim::ScriptedDevice device;
        device.type = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
        device.attributes = std::move(attributes);
        return device;
    }
    // A null from getHardDrive() stays null through the cast, which is what lets build() check
    // drive(3) before a test works with the drives.
    QorHardDrive* drive(unsigned long index) { return static_cast<QorHardDrive*>(adapter->getHardDrive(index)); }
    // The controller's array objects, in child order (its array list is
    // not filled as arrays are added).
    QorArray* arrayObject(unsigned long index)
    {
        // The children are searched on each call and nothing is kept, so the answer fits the
        // present tree even after an operation has read it again. An index past the end gives
        // null.
        RaidObjectList found;
        adapter->getChildren(found, "QorArray", false, true);
        return index < found.size() ? static_cast<QorArray*>(found[index]) : nullptr;
    }
    // Indices may repeat: {0, 0} gives the address of the one array twice, which stands in for a
    // request over two arrays. Each index must name an existing array, since the object is used
    // without a null check.
    AddrCollection arrays(std::vector<unsigned long> indices)
    {
        AddrCollection addresses;
        for (unsigned long i : indices)
            addresses.addAddr(arrayObject(i)->getAddr());
        return addresses;
    }
    // Discovery comes after all scripting, because the objects are made from what the script holds
    // at that moment. Checking the last drive and the first array reports an incomplete tree here
    // instead of in a later expectation.
    void build()
    {
        adapter = discover();
        ASSERT_NE(nullptr, adapter);
        ASSERT_NE(nullptr, drive(3));
        ASSERT_NE(nullptr, arrayObject(0));
    }

    // Null until build() sets it. The helpers above use it without a check, so none of them may be
    // called earlier.
    QorAdapter* adapter = nullptr;
};

// D2 is made a spare of an array that already has D1. A spare write carries the whole resulting
// set: first the mode, then the spares that stay, and the new drive last.
TEST_F(QorDriveMaintenanceFrameworkTest, SpareSetsFollowTheRebuildMode)
{
    // The type is cast to EnumSpareType at the call: 2 asks for a dedicated spare, 4 for auto
    // replace, 0 for no type. In the second row the array is roaming with spare D1 and type 2 is
    // asked for, so the write holds the dedicated mode and D2 alone.
    struct Case {
        const char* what;
        const char* mode;
        int type;
        Arguments arguments;
    } cases[] = {
        // The mode stays: the present spares are listed with the drive.
        {"dedicated into dedicated", Dedicated, 2,
         {{"ATTR_NAME_SPARE_REBUILD_MODE", Dedicated}, {"ATTR_NAME_UNIQUE_ID", "D1"}, {"ATTR_NAME_UNIQUE_ID", "D2"}}},
        // The mode changes: the present auto-replace spares are dropped.
        {"dedicated into auto replace", Roaming, 2,
         {{"ATTR_NAME_SPARE_REBUILD_MODE", Dedicated}, {"ATTR_NAME_UNIQUE_ID", "D2"}}},
        {"auto replace into auto replace", Roaming, 4,
         {{"ATTR_NAME_SPARE_REBUILD_MODE", Roaming}, {"ATTR_NAME_UNIQUE_ID", "D1"}, {"ATTR_NAME_UNIQUE_ID", "D2"}}},
        // No type keeps the array's mode and its spares.
        {"no type", Roaming, 0,
         {{"ATTR_NAME_SPARE_REBUILD_MODE", Roaming}, {"ATTR_NAME_UNIQUE_ID", "D1"}, {"ATTR_NAME_UNIQUE_ID", "D2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own machine. The case before left D2 as a spare of the array, and a
        // drive that already spares an array is skipped without a write.
        rescript(c.mode);
        build();
        ASSERT_EQ(1u, arrayObject(0)->spareHardDrives.size());
        // Switched on after build(), so the reads of discovery are not recorded. With exactly one
        // write expected, whatever else stands in the calls below must be a read made after it.
        module().recordReads = true;
        Ret ret = drive(2)->createAssignedHotSpare(arrays({0}), static_cast<EnumSpareType>(c.type));
        EXPECT_EQ(Ret(0), ret);
        ASSERT_EQ(1u, writes().size());
        EXPECT_EQ(ManageSpares, writes()[0].operation);
        // The request goes to the array, not to the drive being made a spare; the drive appears
        // only as a unique ID among the arguments.
        EXPECT_EQ(module().device("0/4")->toString(), writes()[0].device);
        EXPECT_EQ(c.arguments, argumentsOf(writes()[0]));
        EXPECT_GT(module().calls.size(), 1u) << "the controller's tree is read again";
        // The link is kept on both sides: the drive lists the array, and the array lists the drive
        // behind its earlier spare. A change to one side alone would fail here.
        ASSERT_EQ(1u, drive(2)->getAssignedArrays().size());
        EXPECT_EQ(arrayObject(0), drive(2)->getAssignedArrays()[0]);
        EXPECT_EQ(drive(2), arrayObject(0)->spareHardDrives.back());

        // Asked again, the array is skipped.
        module().calls.clear();
        // Skipping counts as success. Reads are still being recorded at this point, so the check
        // is on the writes and not on all calls.
        EXPECT_EQ(Ret(0), drive(2)->createAssignedHotSpare(arrays({0}), static_cast<EnumSpareType>(c.type)));
        EXPECT_TRUE(writes().empty());
    }
}

TEST_F(QorDriveMaintenanceFrameworkTest, SpareRequestsThatAreRefusedOrFail)
{
    build();
    // Auto replace protects one array only.
    Ret several = drive(2)->createAssignedHotSpare(arrays({0, 0}), SPARE_AUTO_REPLACE);
    // A refused parameter gives -2, and the signed value tells which check refused it: 53 for
    // several arrays with auto replace, 1 for an address that is no array. The log repeats the
    // latter as paramValue=1.
    EXPECT_EQ(-2, several.ReturnCode);
    EXPECT_EQ(53, several.SignedReturnValue);
    EXPECT_TRUE(module().calls.empty());

    // Not an array: a logical drive's address.
    AddrCollection notAnArray;
    // The address belongs to an object that exists, so the refusal is about the kind of the object
    // and not about an address that leads nowhere.
    notAnArray.addAddr(adapter->getLogicalDrive(0)->getAddr());
    Ret wrong = drive(2)->createAssignedHotSpare(notAnArray, SPARE_DEDICATED);
    EXPECT_EQ(-2, wrong.ReturnCode);
    EXPECT_EQ(1, wrong.SignedReturnValue);
    EXPECT_THAT(errors(), HasSubstr("Not a valid array object passed as input, paramValue=1"));
    // An empty list has nothing to refuse and nothing to send, so it succeeds.
    EXPECT_EQ(Ret(0), drive(2)->createAssignedHotSpare(AddrCollection(), SPARE_DEDICATED));
    EXPECT_TRUE(writes().empty());

    // Global and candidate spares and logical-drive spares are not offered.
    EXPECT_EQ(-1, drive(2)->createGlobalHotSpare().ReturnCode);
    EXPECT_EQ(-1, drive(2)->createCandidateHotSpare().ReturnCode);
    EXPECT_EQ(-1, drive(2)->createAssignedHotSpare(adapter->getLogicalDrive(0)).ReturnCode);
    EXPECT_TRUE(module().calls.empty());

    // A failed perform goes on with the next array and keeps the failure.
    module().answers[ManageSpares].status = "ATTR_VALUE_STATUS_ARGUMENT_INVALID";
    // Both entries name the same array. The first write fails, so the drive is not entered as its
    // spare, and the second entry is therefore tried again instead of skipped: two writes.
    Ret failed = drive(3)->createAssignedHotSpare(arrays({0, 0}), SPARE_DEDICATED);
    // -5 stands for a failure reported from below, with its code in APIReturnCode; the scripted
    // status text arrives as 7.
    EXPECT_EQ(-5, failed.ReturnCode);
    EXPECT_EQ(7, failed.APIReturnCode);
    EXPECT_EQ(2u, writes().size());
    EXPECT_TRUE(drive(3)->getAssignedArrays().empty());
}

TEST_F(QorDriveMaintenanceFrameworkTest, AnArrayWithAFailedDriveListsNoPresentSpare)
{
    rescript(Dedicated, "ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE");
    build();
    // The scripted constant reaches the object as readable text. Asserting it first makes sure
    // that the shorter argument list below comes from the failed state and not from an array whose
    // status was never read.
    ASSERT_EQ("Has Failed Physical Drive", arrayObject(0)->status);
    EXPECT_EQ(Ret(0), drive(2)->createAssignedHotSpare(arrays({0}), SPARE_NONE));
    // With status OK the same request without a type lists D1 and D2. Here the mode is still kept,
    // but D1 is left out and D2 goes alone.
    EXPECT_EQ((Arguments{{"ATTR_NAME_SPARE_REBUILD_MODE", Dedicated}, {"ATTR_NAME_UNIQUE_ID", "D2"}}),
              argumentsOf(writes().at(0)));
}

TEST_F(QorDriveMaintenanceFrameworkTest, DeletingSparesKeepsTheOthers)
{
    build();
    EXPECT_EQ(-2, drive(2)->deleteHotSpare().ReturnCode) << "a drive that spares no array";
    EXPECT_THAT(errors(), HasSubstr("A hard drive is not spare for any of the array"));
    // A drive that spares nothing is refused as a whole with -2. Once it spares some array, an
    // address it does not spare gives -5 with 910 instead, as further down.
    EXPECT_EQ(-2, drive(2)->deleteAssignedHotSpare(arrays({0})).ReturnCode);

    ASSERT_EQ(Ret(0), drive(2)->createAssignedHotSpare(arrays({0}), SPARE_DEDICATED));
    ASSERT_EQ(2u, arrayObject(0)->spareHardDrives.size());
    module().calls.clear();
    // The first array keeps its spares without this drive.
    EXPECT_EQ(Ret(0), drive(2)->deleteHotSpare());
    ASSERT_EQ(1u, writes().size());
    EXPECT_EQ(module().device("0/4")->toString(), writes()[0].device);
    // A removal is sent as the set that remains: D1 and D2 without D2 leaves D1. Unlike the write
    // that adds a spare, it carries no rebuild mode.
    EXPECT_EQ((Arguments{{"ATTR_NAME_UNIQUE_ID", "D1"}}), argumentsOf(writes()[0]));

    // By address: the array's spare association without this drive; an
    // array the drive does not spare is 910, and the others still go.
    module().calls.clear();
    AddrCollection targets;
    Addr other = arrayObject(0)->getAddr();
    // A copy of the real address with another array ID gives an array that the drive does not
    // spare. It is placed first, so the write for the second address proves that the loop went on
    // after the failure.
    other.setArrayID(7);
    targets.addAddr(other);
    targets.addAddr(arrayObject(0)->getAddr());
    // The drive can be deleted by address although deleteHotSpare() has already succeeded, because
    // deleting does not take the array off the drive's own list.
    Ret ret = drive(2)->deleteAssignedHotSpare(targets);
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ(910, ret.APIReturnCode);
    EXPECT_THAT(errors(), HasSubstr("the array doesn't have the drive as a spare to perform this operation fsaStatus=910"));
    ASSERT_EQ(1u, writes().size());
    EXPECT_EQ((Arguments{{"ATTR_NAME_UNIQUE_ID", "D1"}}), argumentsOf(writes()[0]));
    EXPECT_EQ(1u, drive(2)->getAssignedArrays().size()) << "the lists are not changed";
}

TEST_F(QorDriveMaintenanceFrameworkTest, SecureEraseStopAndEnable)
{
    // This withholds the operation with a reason, unlike a scripted status, which lets it be
    // performed and fail. stopEraseDrive() reports the reason as 922.
    module().answers["OPERATION_WRITE_STOP_DRIVE_ERASE"].unavailableReason =
        "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_RUNNING";
    build();
    // Task 4 is the erase. Patterns 1 to 3 are accepted and sent with a number one higher, so
    // pattern 2 becomes ERASE_PATTERN_3. The values 0 and 4 on either side give -2 for a bad
    // parameter, while a task that is not offered gives -1.
    struct Case {
        const char* what;
        int task;
        int pattern;
        int returnCode;
        const char* sent; // the pattern text, or null for nothing sent
    } cases[] = {
        {"pattern 2", 4, 2, 0, "ATTR_VALUE_ERASE_PATTERN_3"},
        {"pattern 1", 4, 1, 0, "ATTR_VALUE_ERASE_PATTERN_2"},
        {"pattern 3", 4, 3, 0, "ATTR_VALUE_ERASE_PATTERN_4"},
        {"pattern 0", 4, 0, -2, nullptr},
        {"pattern 4", 4, 4, -2, nullptr},
        // The other tasks are not offered: nothing is reported as started.
        {"verify", 1, 1, -1, nullptr},
        {"clear", 3, 1, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        module().calls.clear();
        Ret ret = drive(0)->startTask(static_cast<EnumHardDriveTask>(c.task), static_cast<EnumErasePattern>(c.pattern),
                                      nullptr);
        EXPECT_EQ(c.returnCode, ret.ReturnCode);
        if (c.sent == nullptr)
            EXPECT_TRUE(module().calls.empty());
        else
            EXPECT_EQ((Arguments{{"ATTR_NAME_ERASE_PATTERN", c.sent}}), onlyCall("OPERATION_WRITE_ERASE_DRIVE"));
    }
    module().calls.clear();
    Ret stop = drive(0)->stopEraseDrive();
    EXPECT_EQ(-5, stop.ReturnCode);
    EXPECT_EQ(922, stop.APIReturnCode);
    EXPECT_EQ(Ret(0), drive(0)->enableEraseDrive());
    EXPECT_EQ(Arguments{}, onlyCall("OPERATION_WRITE_ENABLE_ERASED_DRIVE"));
}

TEST_F(QorDriveMaintenanceFrameworkTest, EraseProgressFromTheDrivesAttributes)
{
    // Three states in one machine: D0 is erasing and knows its percentage, D1 is erasing without
    // one, and D2 is not erasing.
    for (unsigned long i : {0ul, 1ul})
        script().children[i].attributes["ATTR_NAME_STATUS"] = "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS";
    script().children[0].attributes["ATTR_NAME_ERASE_PERCENT_COMPLETE"] = "40";
    build();

    ProgressCollection collection;
    for (unsigned long i = 0; i < 3; ++i)
        EXPECT_EQ(Ret(0), drive(i)->getProgress(collection));
    ASSERT_EQ(2u, collection.getProgressCount()) << "a drive without an erase adds nothing";
    const std::vector<Progress> records = collection.getCollection();
    // Task IDs count the records and do not identify the drive: D1 has 101 as the second record
    // here, but 100 when it is asked alone below.
    EXPECT_EQ(100u, records[0].getTaskID());
    EXPECT_EQ(101u, records[1].getTaskID());
    EXPECT_EQ(13, records[0].getType());
    EXPECT_EQ(2, records[0].getStatus());
    EXPECT_EQ(40u, records[0].getPercent());
    EXPECT_EQ(0u, records[1].getPercent());
    EXPECT_EQ(drive(1)->getAddr().getDeviceID(), records[1].getDeviceAddr()->getDeviceID());
    EXPECT_EQ(adapter->getAddr().getAdapterID(), records[1].getDeviceAddr()->getAdapterID());

    // Asked for one record, a drive without a percentage leaves the caller's.
    Progress single;
    // The 77 is a marker. It survives because a missing percentage attribute leaves the field
    // alone; in the collection the same drive shows 0, since its record starts out fresh.
    single.setPercent(77);
    EXPECT_EQ(Ret(0), drive(1)->getProgress(single));
    EXPECT_EQ(77u, single.getPercent());
    EXPECT_EQ(100u, single.getTaskID());
}

TEST_F(QorDriveMaintenanceFrameworkTest, FailingADriveDisablesTheCacheAroundIt)
{
    // The cache steps need all of this together: a ratio that is not all read, a logical drive
    // with its accelerator enabled, and a drive that holds space of that array. The tests below
    // take away one condition at a time.
    script().attributes["ATTR_NAME_CACHE_RATIO"] = "ATTR_VALUE_CACHE_RATIO_25_75";
    script().children[4].children[0].attributes["ATTR_NAME_ARRAY_ACCELERATOR"] = "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED";
    module().answers["OPERATION_WRITE_FLUSH_DISABLE_CACHE"].status = "ATTR_VALUE_STATUS_FAILURE";
    build();
    // D0 holds space of array 0, whose logical drive uses the cache.
    EXPECT_EQ(Ret(0), drive(0)->downHardDrive(true)) << "a failing cache step is not the outcome";
    auto calls = writes();
    // The sequence is pinned: disable the cache, fail the drive, then flush. The scripted failure
    // of the first step neither stops the later ones nor shows in the result.
    ASSERT_EQ(3u, calls.size());
    EXPECT_EQ("OPERATION_WRITE_FLUSH_DISABLE_CACHE", calls[0].operation);
    EXPECT_EQ((Arguments{{"ATTR_NAME_CACHE_FLAG", "ATTR_VALUE_CACHE_FLAG_DISABLE"}}), argumentsOf(calls[0]));
    EXPECT_EQ("OPERATION_WRITE_FAIL_PHYSICAL_DRIVE", calls[1].operation);
    EXPECT_EQ(module().device("0/0")->toString(), calls[1].device);
    EXPECT_EQ((Arguments{{"ATTR_NAME_CACHE_FLAG", "ATTR_VALUE_CACHE_FLAG_FLUSH"}}), argumentsOf(calls[2]));

    // A drive without chunks is failed alone.
    module().calls.clear();
    // D2 is neither data drive nor spare of the array, so with the same cache settings only the
    // fail itself is sent.
    EXPECT_EQ(Ret(0), drive(2)->downHardDrive(true));
    EXPECT_EQ(1u, writes().size());

    // The framework cannot make a failed drive usable again.
    module().calls.clear();
    EXPECT_EQ(-1, drive(0)->downHardDrive(false).ReturnCode);
    EXPECT_TRUE(module().calls.empty());
}

TEST_F(QorDriveMaintenanceFrameworkTest, CacheStepsStillRunWhenTheFailIsWithheld)
{
    script().attributes["ATTR_NAME_CACHE_RATIO"] = "ATTR_VALUE_CACHE_RATIO_25_75";
    script().children[4].children[0].attributes["ATTR_NAME_ARRAY_ACCELERATOR"] = "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED";
    module().answers["OPERATION_WRITE_FAIL_PHYSICAL_DRIVE"].unavailableReason =
        "ATTR_VALUE_UNAVAILABLE_REASON_HAS_FAILED_DATA_DRIVE";
    build();
    Ret ret = drive(0)->downHardDrive(true);
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ(927, ret.APIReturnCode);
    // The withheld fail does not appear among the writes; the two that remain are the cache steps
    // before and after it. The result still reports the fail, as 927.
    EXPECT_EQ(2u, writes().size());

    // An all-read cache needs no steps.
    rescript();
    // The accelerator stays enabled, so the ratio alone decides that no cache step is sent.
    script().attributes["ATTR_NAME_CACHE_RATIO"] = "ATTR_VALUE_CACHE_RATIO_100_0";
    script().children[4].children[0].attributes["ATTR_NAME_ARRAY_ACCELERATOR"] = "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED";
    build();
    EXPECT_EQ(Ret(0), drive(0)->downHardDrive(true));
    ASSERT_EQ(1u, writes().size());
    EXPECT_EQ("OPERATION_WRITE_FAIL_PHYSICAL_DRIVE", writes()[0].operation);
}

TEST_F(QorDriveMaintenanceFrameworkTest, LocateBlinkArguments)
{
    build();
    EXPECT_EQ(Ret(0), drive(1)->identifyDevice(true, 60));
    EXPECT_EQ((Arguments{{"ATTR_NAME_BLINK_INTERVAL", "60"}, {"ATTR_NAME_CONCATENATE", "ATTR_VALUE_CONCATENATE_TRUE"}}),
              onlyCall("OPERATION_WRITE_DEVICE_BLINK"));
    module().calls.clear();
    EXPECT_EQ(Ret(0), drive(1)->identifyDevice(false, 5));
    // Switching the blink off sends the stop value first and then the duration under the same
    // attribute name. The arguments are therefore compared as an ordered list that may repeat a
    // name.
    EXPECT_EQ((Arguments{{"ATTR_NAME_BLINK_INTERVAL", "ATTR_VALUE_DURATION_STOP"},
                         {"ATTR_NAME_BLINK_INTERVAL", "5"},
                         {"ATTR_NAME_CONCATENATE", "ATTR_VALUE_CONCATENATE_TRUE"}}),
              onlyCall("OPERATION_WRITE_DEVICE_BLINK"));
    module().calls.clear();
    // A duration of zero is refused before anything is sent, and the signed value hands back the
    // rejected 0.
    Ret zero = drive(1)->identifyDevice(true, 0);
    EXPECT_EQ(-2, zero.ReturnCode);
    EXPECT_EQ(0, zero.SignedReturnValue);
    EXPECT_TRUE(module().calls.empty());
}

TEST_F(QorDriveMaintenanceFrameworkTest, ACopiedDriveChangesNothing)
{
    build();
    SCSIChannel* channel = new SCSIChannel(adapter, 5, 0, static_cast<EnumSpeed>(0x7FFFFFFF));
    adapter->addChild(channel);
    QorHardDrive* copy = new QorHardDrive(adapter, channel, *drive(2));
    channel->addChild(copy);
    // The requests below carry arguments of the kind a discovered drive accepts, so this check
    // pins the reason for each -1: the copy has no device to send to.
    ASSERT_FALSE(copy->getDevicePtr());
    EXPECT_EQ(-1, copy->identifyDevice(true, 10).ReturnCode);
    EXPECT_EQ(-1, copy->downHardDrive(true).ReturnCode);
    EXPECT_EQ(-1, copy->startTask(static_cast<EnumHardDriveTask>(4), static_cast<EnumErasePattern>(1), nullptr).ReturnCode);
    EXPECT_EQ(-1, copy->stopEraseDrive().ReturnCode);
    EXPECT_EQ(-1, copy->createAssignedHotSpare(arrays({0}), SPARE_DEDICATED).ReturnCode);
    // The missing device is noticed before the spare list is looked at; a drive with a device that
    // spares no array gives -2 here.
    EXPECT_EQ(-1, copy->deleteHotSpare().ReturnCode);
    EXPECT_TRUE(module().calls.empty());
}

} // namespace
