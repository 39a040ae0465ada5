/*
 * Exercises the controller node of the object tree: its operations, the lists it keeps of its
 * descendants, and its limits, type, comparison and copying. Nodes are created with new and handed
 * to a parent, and the tree then deletes them, so tests that build one end by deleting all
 * children. Adding a node below the controller both stamps its address and files it by class, and
 * deleting it must undo the filing. The later tests use an Adapter on its own, without a root
 * above it.
 */
#include "tests/RaidModel/Interface/TestNodes.h"

#include "RaidLib/text/SimpleXmlParser.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/records/controller/AdapterFeatures.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/logical/BasicLogicalDrive.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/enclosures/Enclosure.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/physical/TapeDrive.h"
#include "RaidModel/Interface/objects/physical/SASConnector.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Calls each operation through a lambda that captures the locals by reference. An operation that
// wrote to an output argument before refusing would therefore show up in the checks after the
// loop.
TEST(AdapterOperations, EveryBaseOperationRefusesAndTouchesNothing)
{
    Adapter adapter;
    // These start values differ from what a cleared or filled output would hold, so a stray write
    // is visible.
    std::string events = "before";
    unsigned long length = 7;
    bool paused = true;
    char buffer[4] = "abc";
    AddrCollection drives;
    std::vector<unsigned int> logicalDrives{1, 2};
    const std::vector<std::pair<const char*, std::function<Ret()>>> operations = {
        {"setDefective", [&] { return adapter.setDefective(); }},
        {"setAttendanceMode", [&] { return adapter.setAttendanceMode(true); }},
        {"deleteAllArrays", [&] { return adapter.deleteAllArrays(); }},
        {"scanForDrives", [&] { return adapter.scanForDrives(false); }},
        {"abortTask", [&] { return adapter.abortTask(3); }},
        {"getEvents", [&] { return adapter.getEvents(events); }},
        {"getEvents from", [&] { return adapter.getEvents(5, events); }},
        {"identifyDevice", [&] { return adapter.identifyDevice(true); }},
        {"getControllerLog",
         [&] { return adapter.getControllerLog({}, buffer, length, false, 0, {}); }},
        {"getSmartStats", [&] { return adapter.getSmartStats(buffer, length); }},
        {"isPaused", [&] { return adapter.isPaused(paused); }},
        {"upgradeControllerFirmware",
         [&] { return adapter.upgradeControllerFirmware("fw.bin", false, true); }},
        {"setAutoFailoverEnabled", [&] { return adapter.setAutoFailoverEnabled(false); }},
        {"initializeHardDriveSet", [&] { return adapter.initializeHardDriveSet(drives, true); }},
        {"getExpanderCount", [&] { return adapter.getExpanderCount(); }},
        {"deleteMultipleLogicalDrives",
         [&] { return adapter.deleteMultipleLogicalDrives(logicalDrives, {}, true); }},
        {"setLatency", [&] { return adapter.setLatency({}); }},
        {"setVerifyWrite", [&] { return adapter.setVerifyWrite({}); }},
    };
    for (const auto& operation : operations) {
        Ret expected(-1);
        // The name is streamed into the message because the failing table entry could not be told
        // from the return value alone.
        EXPECT_EQ(operation.second(), expected) << operation.first;
    }
    EXPECT_EQ(events, "before");
    EXPECT_EQ(length, 7u);
    EXPECT_TRUE(paused);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(logicalDrives.size(), 2u);
    EXPECT_TRUE(adapter.getAutoFailoverEnabled()) << "the refusal stores nothing";
    EXPECT_EQ(adapter.getCacheMemory(), 0u);
    EXPECT_EQ(adapter.getInstalledMemory(), 0u);

    // The library finds a controller in the tree as a RaidObjectInterface
    // and reaches its operations through AdapterOperations.
    RaidObjectInterface* found = &adapter;
    // This cast goes by the run-time type of the object, so it depends on Adapter deriving from
    // both classes. It would give null otherwise, hence the ASSERT before the pointer is used.
    auto* operationsOfFound = dynamic_cast<AdapterOperations*>(found);
    ASSERT_NE(operationsOfFound, nullptr);
    EXPECT_EQ(operationsOfFound->getAdapterStats(buffer, sizeof buffer), Ret(-1));
    EXPECT_EQ(operationsOfFound->setSataNCQ(true), Ret(-1));
    EXPECT_STREQ(buffer, "abc");
}

// A controller below a root, with the node classes it files.
class AdapterLists : public ::testing::Test {
protected:
    // The ID and type are set before any descendant is added, so the tests can expect ID 2 and
    // family 9, the one for type 1280, on the nodes below.
    AdapterLists()
    {
        adapter = new Adapter();
        adapter->getAddr().setAdapterID(2);
        adapter->setAdapterType(static_cast<EnumAdapterType>(1280));
        system.addChild(adapter);
    }
    // Deletes the controller and whatever a test left below it. A test must therefore not delete a
    // node itself, except through deleteChild.
    ~AdapterLists() override { system.deleteAllChildren(); }

    // Returns the node under its own class, not as a RaidObject, so a test can create, link and
    // keep it in one expression.
    template <class T>
    T* add(RaidObject& parent, T* node)
    {
        parent.addChild(node);
        return node;
    }

    NamedNode system{"System"};
    Adapter* adapter = nullptr;
};

TEST_F(AdapterLists, FilesDescendantsByClassAndStampsThem)
{
    SASChannel* sas = add(*adapter, new SASChannel());
    // Built without the add helper because its address has to be filled in before it joins the
    // tree.
    auto* drive = new HardDrive();
    drive->getAddr().setAdapterID(99);  // whatever it held before, the controller's ID wins
    sas->addChild(drive);
    TapeDrive* tape = add(*sas, new TapeDrive());
    Enclosure* enclosure = add(*sas, new Enclosure());
    Array* array = add(*adapter, new Array());
    BasicLogicalDrive* outer = add(*array, new BasicLogicalDrive());
    BasicLogicalDrive* nested = add(*outer, new BasicLogicalDrive());
    SASConnector* connector = add(*adapter, new SASConnector());

    EXPECT_EQ(adapter->getChannel(0), sas);
    EXPECT_EQ(adapter->getSASChannel(0), sas);
    EXPECT_EQ(adapter->getSCSIChannel(0), nullptr);
    // Physical devices share one list in the order they were added: drive at 0, tape at 1,
    // enclosure at 2. The lookups by class number their own entries from 0, which is why the tape
    // is the first other device.
    EXPECT_EQ(adapter->getPhysicalDevice(0), drive);
    EXPECT_EQ(adapter->getHardDrive(0), drive);
    EXPECT_EQ(adapter->getOtherPhysicalDevice(0), tape);
    EXPECT_EQ(adapter->getEnclosure(0), enclosure);
    EXPECT_EQ(adapter->getPhysicalDevice(2), enclosure);
    EXPECT_EQ(adapter->getPhysicalDevice(3), nullptr);
    EXPECT_EQ(adapter->getLogicalDrive(0), outer);
    EXPECT_EQ(adapter->getLogicalDrive(1), nullptr) << "a nested logical drive is not listed";
    EXPECT_EQ(adapter->getArray(0), nullptr) << "arrays are filed by whoever adds them";
    EXPECT_EQ(adapter->getSASConnector(0), connector);
    EXPECT_EQ(drive->getAddr().getAdapterID(), 2u);
    EXPECT_EQ(drive->getAddr().getNexlorType(), 9);
    // Stamping reaches deeper than filing: the nested logical drive gets the controller's ID
    // although no list holds it.
    EXPECT_EQ(nested->getAddr().getAdapterID(), 2u);
}

TEST_F(AdapterLists, DeletedNodesLeaveEveryList)
{
    SATAChannel* sata = add(*adapter, new SATAChannel());
    // This drive sits below the channel and is never deleted by name. Its entries have to go when
    // the channel is deleted.
    add(*sata, new HardDrive());
    SCSIChannel* keep = add(*adapter, new SCSIChannel());
    BasicLogicalDrive* ld = add(*adapter, new BasicLogicalDrive());
    // Two steps are needed here: add links the array into the tree, and addArray puts it in the
    // list that getArray reads.
    adapter->addArray(add(*adapter, new Array()));
    SASConnector* connector = add(*adapter, new SASConnector());

    adapter->deleteChild(sata);
    adapter->deleteChild(ld);
    adapter->deleteChild(connector);
    // The array is looked up in the list and then deleted through the tree, so the list must drop
    // it as a result of the deletion.
    adapter->deleteChild(adapter->getArray(0));
    // Every lookup either finds a live node or nothing; a dangling entry
    // would be caught by the sanitizer here.
    ASSERT_EQ(adapter->getChannel(0), keep);
    EXPECT_EQ(adapter->getSCSIChannel(0), keep);
    EXPECT_TRUE(adapter->getSCSIChannel(0)->isInstanceOf("SCSIChannel"));
    // The SCSI channel was second in the list and has moved to index 0, so indices do not stay
    // valid across a deletion.
    EXPECT_EQ(adapter->getChannel(1), nullptr);
    EXPECT_EQ(adapter->getSATAChannel(0), nullptr);
    EXPECT_EQ(adapter->getHardDrive(0), nullptr);
    EXPECT_EQ(adapter->getPhysicalDevice(0), nullptr);
    EXPECT_EQ(adapter->getLogicalDrive(0), nullptr);
    EXPECT_EQ(adapter->getSASConnector(0), nullptr);
    EXPECT_EQ(adapter->getArray(0), nullptr);

    adapter->deleteAllChildren();
    EXPECT_EQ(adapter->getChannel(0), nullptr);
}

// The setters run once, and each limit is then read under both versions. The version thus selects
// the answer at reading time and does not alter what was stored.
TEST(AdapterLimits, NormalAndExtendedSets)
{
    Adapter adapter;
    adapter.setLimit(LIMIT_MAX_ARRAYS, 8);
    adapter.setLimit(LIMIT_MAX_SIMPLE_VOLUMES, 99);
    adapter.setLimit(static_cast<Limit>(31), 5);
    adapter.setMaxArraysPerDrive(16);
    adapter.setMaxRaid0PerAdapter(12);
    adapter.setMaxPooledSpares(3);
    adapter.setMaxParallelConsistencyCheckCount(2);
    struct Case {
        int limit;
        int normal;
        int extended;
    };
    // Limit 29 shows the difference: it reads as a fixed 4 under version 0 and as the stored 16
    // under version 1. Limits 13 and 28 read 0 until the extended set is on, while 2 and 30 ignore
    // the version. Limit 31 was set to 5 above and still reads 0.
    const Case cases[] = {{2, 8, 8},  {29, 4, 16}, {13, 0, 12}, {28, 0, 3},
                          {12, 0, 0}, {30, 2, 2},  {0, 0, 0},   {31, 0, 0}};
    for (const Case& c : cases) {
        adapter.setExtendedLimitVersion(0);
        EXPECT_EQ(adapter.getLimit(static_cast<Limit>(c.limit)), c.normal) << c.limit;
        adapter.setExtendedLimitVersion(1);
        EXPECT_EQ(adapter.getLimit(static_cast<Limit>(c.limit)), c.extended) << c.limit;
    }
}

TEST(AdapterType, SetsTheFamily)
{
    // Types are matched by exact value, not by range: 17 and 32 belong to family 5 but 18 to none,
    // and 258 gives 6 while 260 gives 0. An unmatched type is still stored and returned unchanged.
    const std::pair<int, int> cases[] = {{1, 5},     {17, 5},    {32, 5},     {258, 6},
                                         {512, 7},   {768, 10},  {1024, 8},   {1280, 9},
                                         {1536, 11}, {1792, 12}, {2048, 13},  {18, 0},
                                         {0, 0},     {260, 0}};
    for (const auto& c : cases) {
        Adapter adapter;
        adapter.setAdapterType(static_cast<EnumAdapterType>(c.first));
        EXPECT_EQ(adapter.getAddr().getNexlorType(), c.second) << c.first;
        EXPECT_EQ(adapter.getAdapterType(), c.first);
    }
}

TEST(AdapterCompare, ComparesIdentityOnly)
{
    char bios[] = "1.0", firmware[] = "2.0", driver[] = "3.0", api[] = "4.0";
    Adapter a(1280, 0, {}, bios, firmware, driver, api, 3, false, 1, 2, 3, 4, 5, 6, 7);
    // Differs from the first adapter only in the null API version. That and the serial number set
    // next do not count in the comparison.
    Adapter b(1280, 0, {}, bios, firmware, driver, nullptr, 3, false, 1, 2, 3, 4, 5, 6, 7);
    b.setSerialNumber("other");
    EXPECT_TRUE(a == b);
    b.setPhysicalSlot(4);
    EXPECT_TRUE(a != b);
    // The slot goes back to its old value first, so the firmware version alone has to make the two
    // differ.
    b.setPhysicalSlot(3);
    b.setFirmwareVersion("2.1");
    EXPECT_FALSE(a == b);
    EXPECT_STREQ(a.getKavuApiVersion(), "4.0");
    // The null passed to the constructor reads back as an empty string, so callers get a usable
    // pointer.
    EXPECT_STREQ(b.getKavuApiVersion(), "");
    EXPECT_EQ(a.getCacheSerialNumber(), "") << "the full-argument form starts texts empty";
    EXPECT_EQ(Adapter().getCacheSerialNumber(), "Not Applicable");
    EXPECT_EQ(Adapter().getArrayCount(), "NA");
}

TEST(AdapterFeatureFlags, ForwardToTheFeatureSetAndTestRedundancy)
{
    Adapter bare;
    // The call is accepted but has nowhere to store the flag.
    bare.setFeature(featRaid5, 1);
    EXPECT_EQ(bare.getFeature(featRaid5), 0) << "no feature set: every flag reads 0";
    EXPECT_FALSE(bare.isRedundantRaidLevelSupported());

    char text[] = "<Controller featRaid0=\"1\"><SASConnector/></Controller>";
    // The length leaves out the terminating zero, which sizeof counts.
    SimpleXmlParser parser(text, sizeof text - 1);
    // One parser step comes before the constructor, which takes over the parser at that point and
    // reads on from there.
    parser.parseNext();
    Adapter read(parser);
    EXPECT_EQ(read.getFeature(featRaid0), 1);
    EXPECT_FALSE(read.isRedundantRaidLevelSupported()) << "RAID 0 alone has no redundancy";
    // Works here, unlike on the bare adapter, because reading the element gave this one a feature
    // set.
    read.setFeature(featRaid60RS, 1);
    EXPECT_TRUE(read.isRedundantRaidLevelSupported());
    read.deleteAllChildren();
}

TEST(AdapterConnectors, ModesOfTheFirstConnectorWithTheID)
{
    Adapter adapter;
    auto* first = new SASConnector();
    first->setConnectorID(1);
    first->setFunctionalMode(CONN_MODE_HBA);
    first->setPendingFunctionalMode(CONN_MODE_MIXED);
    first->setConnectorModeChanged(true);
    // Shares the ID but keeps its default modes, so an answer taken from it and not from the first
    // connector would fail the checks.
    auto* twin = new SASConnector();
    twin->setConnectorID(1);
    adapter.addChild(first);
    adapter.addChild(twin);
    EXPECT_EQ(adapter.getConnectorFuncMode(1), CONN_MODE_HBA);
    EXPECT_EQ(adapter.getConnectorPendingFuncMode(1), CONN_MODE_MIXED);
    EXPECT_TRUE(adapter.isConnectorInTransitMode(1));
    // An unknown ID is no error: the mode falls back to CONN_MODE_RAID_EXPOSE_RAW, and the
    // connector does not count as in transit.
    EXPECT_EQ(adapter.getConnectorFuncMode(7), CONN_MODE_RAID_EXPOSE_RAW);
    EXPECT_FALSE(adapter.isConnectorInTransitMode(7));
    adapter.deleteAllChildren();
}

TEST(AdapterCopy, CopiesIdentityAndLimitsButNoTreeOrLists)
{
    char version[] = "7.1";
    Adapter source(1280, 4, static_cast<EnumControllerStatus>(2), version, version, version,
                   version, 5, true, 64, 32, 8, 4, 16, 128, 1);
    source.setHostBusSpeed(8);
    source.setFirmwareBootVersion("boot");
    // Gives the source a child and a list entry, so that their absence from the copy below means
    // something.
    source.addChild(new SASConnector());
    Adapter copy(source);
    EXPECT_TRUE(copy == source);
    EXPECT_EQ(copy.getAddr().getNexlorType(), 9);
    EXPECT_EQ(copy.getLimit(LIMIT_MAX_LOGICAL_DRIVES), 64);
    EXPECT_EQ(copy.getHostBusSpeed(), 8);
    EXPECT_STREQ(copy.getFirmwareBootVersion(), "boot");
    // Compares the pointers, not the texts. A shared buffer would leave one adapter's version
    // depending on the lifetime of the other.
    EXPECT_NE(copy.getBiosVersion(), source.getBiosVersion()) << "buffers of its own";
    EXPECT_EQ(copy.getChildCount(), 0u);
    EXPECT_EQ(copy.getSASConnector(0), nullptr);
    EXPECT_EQ(copy.getParent(), nullptr);
    source.deleteAllChildren();

    Adapter target;
    target.getAddr().setNexlorType(static_cast<EnumNexlorType>(3));
    Adapter other;
    other.setAdapterType(static_cast<EnumAdapterType>(258));
    // Three families compete here: the target starts with 3, the source's address is forced to 12,
    // and type 258 stands for 6. Getting 6 proves that assignment derives the family from the
    // copied type, and neither keeps the old one nor copies the address value.
    other.getAddr().setNexlorType(static_cast<EnumNexlorType>(12));
    other.setPhysicalSlot(6);
    target = other;
    EXPECT_EQ(target.getAddr().getNexlorType(), 6) << "the family follows the type";
    EXPECT_EQ(target.getPhysicalSlot(), 6);
    EXPECT_EQ(target.getSasHDCacheMode(), other.getSasHDCacheMode());
}

}  // namespace
