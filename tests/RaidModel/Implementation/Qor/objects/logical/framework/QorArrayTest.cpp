// Arrays of framework-family controllers built from their framework
// devices: members from the attributes, data drives and spares linked by
// unique id, the total size, logical drives by drive number and the RAID
// levels the create operation offers.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/logical/framework/QorArray.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "core/capabilities/Capability.h"
#include "core/module/KAVUModVocabulary.h"
#include "schema/logical/Array.h"
#include "schema/logical/LogicalDrive.h"
#include "tests/RaidModel/Implementation/Qor/FrameworkTree.h"
#include "tests/RaidModel/Implementation/Qor/QorSystemFixture.h"

#include <memory>

namespace {

using namespace FrameworkTree;
using AdapterPtr = std::unique_ptr<QorAdapter, TreeDeleter>;
using ArrayPtr = std::unique_ptr<QorArray, TreeDeleter>;

// Each test describes the device tree first and constructs the QorArray last, because the
// constructor reads attributes, associations and the adapter's existing drives at that moment.
// withDrives makes the adapter and its hard drives, addLogical adds logical drives to it, and
// build puts the attributes on the array device and creates the array under test.
class QorArrayTest : public QorSystemTest {
protected:
    DevicePtr controllerDevice = controller();
    DevicePtr array{new Schema::Array(0, {}, {}, {}, {}, {}, {}, {}, Schema::Array::DEDICATED_SPARES, false)};
    // Null until withDrives runs. build copes with that by making an adapter without drives, but
    // addLogical needs one to exist already.
    AdapterPtr adapter;
    // Borrowed pointers in the adapter's order, which the tests rely on to match drives[i] with
    // ids[i]. They are valid only while the adapter lives.
    std::vector<QorHardDrive*> drives;

    void SetUp() override
    {
        QorSystemTest::SetUp();
        controllerDevice->receive(array);
    }
    // Meant to run once per test: it replaces the adapter but appends to drives, so pointers from
    // an earlier call would be left behind in the vector.
    void withDrives(const std::vector<std::string>& ids)
    {
        unsigned short number = 0;
        for (const std::string& id : ids) {
            // The drive's key text becomes its unique id when it joins the
            // controller; the scripted one is set after that.
            DevicePtr device = drive(number++);
            controllerDevice->receive(device);
            with(device, {{"ATTR_NAME_UNIQUE_ID", id}});
        }
        adapter.reset(new QorAdapter(controllerDevice, nullptr, 0));
        Ret ret;
        // Asking for physical drives alone leaves the array and the logical drives to be made by
        // the test itself.
        adapter->buildChildrenForBrisnelController(controllerDevice, ret, QorAdapter::OBJECT_TYPE_PHYSICAL_DRIVE);
        // No count is asked for; the first index that yields null ends the list.
        for (unsigned long i = 0; adapter->getHardDrive(i) != nullptr; ++i)
            drives.push_back(static_cast<QorHardDrive*>(adapter->getHardDrive(i)));
    }
    // A logical drive of the controller, on the array's device.
    QorBasicLogicalDrive* addLogical(unsigned short number, const Attributes& attributes)
    {
        DevicePtr device = with(DevicePtr(new Schema::LogicalDrive(number, "tree:l" + std::to_string(number))),
                                attributes);
        array->receive(device);
        auto* drive = new QorBasicLogicalDrive(device, nullptr, adapter.get(), number,
                                               static_cast<EnumRaidLevel>(0x7FFFFFFF), 0, LD_STATE_OPTIMAL);
        // The adapter takes the drive as its child and the returned pointer is borrowed. This must
        // come before build, since the array links logical drive objects that already exist.
        adapter->addChild(drive);
        return drive;
    }
    // Repeated calls in one test work on the same array device and adapter, and each returns a
    // separate array owned by the caller.
    ArrayPtr build(const Attributes& attributes = {})
    {
        if (!adapter)
            withDrives({});
        with(array, attributes);
        return ArrayPtr(new QorArray(adapter.get(), array, 0));
    }
    // Linking a data drive puts one chunk under the array and one under the drive, so the same
    // count serves for both sides.
    static std::size_t chunksOf(RaidObject& node)
    {
        RaidObjectList chunks;
        node.getChildren(chunks, "Chunk", false, true);
        return chunks.size();
    }
};

TEST_F(QorArrayTest, NoAttributesGiveTheDefaults)
{
    // An expander node that never joins the controller brings no array attributes, so what the
    // constructor leaves in the members are its own defaults.
    DevicePtr bare(new Schema::Expander("tree:bare"));
    withDrives({});
    ArrayPtr a(new QorArray(adapter.get(), bare, 0));
    EXPECT_EQ("", a->arrayName);
    EXPECT_EQ("", a->nextDataOffset);
    EXPECT_EQ("Not Applicable", a->status);
    EXPECT_EQ("Not Applicable", a->spareRebuildMode);
    EXPECT_EQ("Not Applicable", a->totalBlocksPerPhysicalDrive);
    EXPECT_TRUE(a->accelarationMode);
    EXPECT_EQ(0u, a->unUsedSpace);
    EXPECT_EQ(0u, a->totalSize);
    // The counts are unsigned, so a zero sum shows that data drives, spares and logical drives are
    // all absent.
    EXPECT_EQ(0u, a->getDataHardDriveCount() + a->getSpareCount() + a->getLogicalDriveCount());
    EXPECT_EQ(0, a->getRaidLevelFeature(RAID_0));
    EXPECT_EQ("", a->getUniqueId());
    // The type test accepts the class itself and its base Array, and it is case-sensitive.
    EXPECT_TRUE(a->isInstanceOf("QorArray"));
    EXPECT_TRUE(a->isInstanceOf("Array"));
    EXPECT_FALSE(a->isInstanceOf("qorarray"));
    EXPECT_STREQ("QorArray", a->typeName());
}

TEST_F(QorArrayTest, AttributesAndTheirDisplayTexts)
{
    ArrayPtr a = build({{"ATTR_NAME_ARRAY_NUMBER", "3"}, {"ATTR_NAME_ARRAY_LABEL", "A"},
                        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}, {"ATTR_NAME_FREE_BLOCKS", "123456"},
                        {"ATTR_NAME_ACCELERATION_MODE", "ATTR_VALUE_ACCELERATION_MODE_SOMETHING_ELSE"},
                        {"ATTR_NAME_ALIGNMENT_SIZE", "2048"}, {"ATTR_NAME_UNIQUE_ID", "ARR0"}});
    // The array number comes from the attribute: the constructor was given 0 as its last argument,
    // yet the address holds 3.
    EXPECT_EQ(3u, a->getAddr().getArrayID());
    EXPECT_EQ("A", a->arrayName);
    EXPECT_EQ("Ok", a->status);
    EXPECT_EQ(123456u, a->unUsedSpace);
    EXPECT_TRUE(a->accelarationMode) << "an unnamed mode leaves it";
    EXPECT_EQ("2048", a->alignmentSize);
    EXPECT_EQ("ARR0", a->getUniqueId());
    // The independent mode turns the flag to false, in contrast to the unrecognised mode above,
    // which keeps the default of true.
    ArrayPtr independent = build({{"ATTR_NAME_ACCELERATION_MODE", "ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT"}});
    EXPECT_FALSE(independent->accelarationMode);
}

// Three associated devices of which two have hard-drive objects: two
// linked with chunk pairs, the total counts all three.
TEST_F(QorArrayTest, DataDrivesByUniqueIdWithChunkPairs)
{
    withDrives({"U1", "U2", "U3"});
    // Drive 9 is associated but never joins the controller, so no hard drive object carries its
    // id. U2 is the reverse case: it has an object but no association.
    associate(array, "ASSOCIATION_DATA_DRIVE",
              {drives[0]->getDevicePtr(), drive(9, {{"ATTR_NAME_UNIQUE_ID", "NONE"}}), drives[2]->getDevicePtr()});
    ArrayPtr a = build({{"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "1000"}, {"ATTR_NAME_ARRAY_NUMBER", "1"}});
    EXPECT_EQ((std::vector<HardDrive*>{drives[0], drives[2]}), a->getDataHardDrives());
    EXPECT_EQ(2u, a->getDataHardDriveCount());
    // The total multiplies the blocks per drive by the associated devices, not by the linked
    // objects: 3 * 1000 = 3000, although just two drives were linked.
    EXPECT_EQ(3000u, a->totalSize);
    EXPECT_EQ(1000u, a->arrayPhysicalDriveSize);
    EXPECT_EQ("1000", a->totalBlocksPerPhysicalDrive);
    EXPECT_EQ(2u, chunksOf(*a));
    EXPECT_EQ(1u, chunksOf(*drives[0]));
    EXPECT_EQ(0u, chunksOf(*drives[1]));
    // Linking also writes the array's number into the drive, here 1 from the attribute.
    EXPECT_EQ(1u, drives[2]->arrayID);
}

TEST_F(QorArrayTest, EveryDriveWithTheIdIsLinked)
{
    withDrives({"SAME", "SAME"});
    // The case rests on equal ids, so the test stops here if the two drives did not end up sharing
    // one.
    ASSERT_EQ(drives[0]->getUniqueId(), drives[1]->getUniqueId());
    // The association names the first drive alone. The second is still linked, because the search
    // compares ids rather than devices and goes on after a match.
    associate(array, "ASSOCIATION_DATA_DRIVE", {drives[0]->getDevicePtr()});
    ArrayPtr a = build();
    EXPECT_EQ((std::vector<HardDrive*>{drives[0], drives[1]}), a->getDataHardDrives());
    EXPECT_EQ(2u, chunksOf(*a));
    EXPECT_EQ(1u, chunksOf(*drives[0]));
    EXPECT_EQ(1u, chunksOf(*drives[1]));
}

TEST_F(QorArrayTest, SparesTakeTheirTypeFromTheRebuildMode)
{
    struct Case {
        const char* mode;
        const char* shown;
        EnumSpareType type;
    };
    const Case cases[] = {
        {"ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING", "Auto Replace", SPARE_AUTO_REPLACE},
        {"ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED", "Dedicated", SPARE_DEDICATED},
    };
    withDrives({"S1", "S2"});
    // The association stays on the array device for both cases, and S1 is left out of it so that
    // the spare list can be seen to hold S2 alone.
    associate(array, "ASSOCIATION_SPARE_DRIVE", {drives[1]->getDevicePtr()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The drive outlives the array of each pass, so its spare type is cleared to keep one case
        // from starting with the result of the case before.
        drives[1]->setSpareTypeProperty(SPARE_NONE);
        ArrayPtr a = build({{"ATTR_NAME_SPARE_REBUILD_MODE", c.mode}});
        EXPECT_EQ(c.shown, a->spareRebuildMode);
        EXPECT_EQ((std::vector<HardDrive*>{drives[1]}), a->spareHardDrives);
        EXPECT_EQ(1u, a->getSpareCount());
        EXPECT_EQ(c.type, drives[1]->getSpareType());
        EXPECT_EQ(0u, chunksOf(*drives[1])) << "spares get no chunks";
    }
}

TEST_F(QorArrayTest, LogicalDrivesByNumberWithTheLastDeletableMark)
{
    // Even without hard drives this call is needed, because addLogical uses the adapter it
    // creates.
    withDrives({});
    QorBasicLogicalDrive* first = addLogical(0, {{"ATTR_NAME_USEABLE_BLOCKS", "4096"}, {"ATTR_NAME_BLOCK_SIZE", "512"},
                                                 {"ATTR_NAME_DATA_OFFSET", "64"}});
    QorBasicLogicalDrive* second = addLogical(1, {});
    // The mark is matched against the logical drive number: "1" selects the second drive, and the
    // first keeps its flag false.
    ArrayPtr a = build({{"ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE", "1"}, {"ATTR_NAME_ARRAY_NUMBER", "2"}});
    EXPECT_EQ((std::vector<LogicalDrive*>{first, second}), a->getMemberLogicalDrives());
    EXPECT_EQ(2u, a->getLogicalDriveCount());
    EXPECT_FALSE(first->lastDriveInArray);
    EXPECT_TRUE(second->lastDriveInArray);
    // The link runs both ways: the array lists the drive, while the drive points back to the array
    // and takes its number, 2.
    EXPECT_EQ(a.get(), first->getArray());
    EXPECT_EQ(2u, first->arrayID);
    RaidObjectList chunks;
    first->getChildren(chunks, "Chunk", false, true);
    // The assertion guards the front() calls below, which need a non-empty list.
    ASSERT_EQ(1u, chunks.size());
    // The chunk starts at the drive's data offset of 64 and is as long as the drive's own data
    // space.
    EXPECT_EQ(64u, static_cast<Chunk*>(chunks.front())->getStartSector());
    EXPECT_EQ(first->getDataSpace64(), static_cast<Chunk*>(chunks.front())->getNumSector());
}

// The controller builds its arrays after its drives and logical drives,
// so an array links both.
TEST_F(QorArrayTest, TheControllerBuildsItsArraysLast)
{
    DevicePtr member = drive(0);
    controllerDevice->receive(member);
    // The id is set after the drive has joined the controller, since joining would replace it with
    // the key text.
    with(member, {{"ATTR_NAME_UNIQUE_ID", "M0"}});
    associate(array, "ASSOCIATION_DATA_DRIVE", {member});
    array->receive(with(DevicePtr(new Schema::LogicalDrive(2, "tree:l2")), {}));
    // The whole tree stands before the adapter is made, because a single build call has to produce
    // drives, logical drives and the array from it.
    adapter.reset(new QorAdapter(controllerDevice, nullptr, 0));
    Ret ret;
    adapter->buildChildrenForBrisnelController(controllerDevice, ret, QorAdapter::OBJECT_TYPE_ALL);
    RaidObjectList arrays;
    adapter->getChildren(arrays, "QorArray", false, true);
    ASSERT_EQ(1u, arrays.size());
    auto* built = static_cast<QorArray*>(arrays.front());
    EXPECT_EQ(built, adapter->getArray(0)) << "listed as the controller's array";
    EXPECT_EQ(nullptr, adapter->getArray(1));
    EXPECT_EQ(1u, built->getDataHardDriveCount());
    ASSERT_EQ(1u, built->getLogicalDriveCount());
    // The logical drive keeps its device number 2, although it is the first and sole entry in the
    // list.
    EXPECT_EQ(2u, built->getMemberLogicalDrives().front()->getAddr().getLogicalDriveID());
}

TEST_F(QorArrayTest, RaidLevelsOfferedByTheCreateOperation)
{
    namespace Names = Interface::KAVUMod::Capability;
    // The handler answers with a small tree: a root, below it the RAID attribute, and below that
    // one instance for each level on offer. It is registered before the array is constructed,
    // which is when the levels are read.
    module().capabilities["OPERATION_WRITE_CREATE_LOGICAL_DRIVE"] = [](Common::shared_ptr<Core::Device>) {
        Common::shared_ptr<Core::Capability> root(new Core::Capability());
        Common::shared_ptr<Core::Capability> raid(new CapabilityClass(
            "ATTR_NAME_RAID", Names::ATTR_VALUE_INSTANCE_TYPE_STRING, Names::ATTR_VALUE_CARDINALITY_SINGLE,
            Names::ATTR_VALUE_ACTION_ABSOLUTE, Names::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
        root->Subscribe(raid);
        for (const char* level : {"ATTR_VALUE_RAID_0", "ATTR_VALUE_RAID_5", "ATTR_VALUE_RAID_6"})
            raid->Subscribe(Common::shared_ptr<Core::Capability>(new CapabilityInstance(level, false, false)));
        return root;
    };
    // The operation is listed on an array device the framework discovered.
    Sim::ScriptedController& scripted = module().addController("ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1");
    Sim::ScriptedDevice arrayNode;
    arrayNode.type = "ATTR_VALUE_TYPE_ARRAY";
    // The array node is the controller's first child, which is why the discovered device is later
    // fetched under the path "0/0".
    scripted.children = {arrayNode};
    QorSystem system;
    Ret ret(0);
    // Discovery runs here, so the scripted controller and its child must be complete by now.
    system.buildChildren(nullptr, ret);
    DevicePtr discovered = module().device("0/0");
    ASSERT_TRUE(discovered);
    ASSERT_TRUE(discovered->hasOperation("OPERATION_WRITE_CREATE_LOGICAL_DRIVE"));
    // The adapter is built on the discovered array's own parent rather than on the fixture's
    // controller, so both come from the same tree. Being declared before the array, it is also
    // destroyed after it.
    AdapterPtr owner(new QorAdapter(discovered->pParent(), nullptr, 0));
    ArrayPtr a(new QorArray(owner.get(), discovered, 0));
    EXPECT_EQ(1, a->getRaidLevelFeature(RAID_0));
    EXPECT_EQ(1, a->getRaidLevelFeature(RAID_5));
    // RAID 6 is among the offered levels and still reads 0, just like RAID 1, which was not
    // offered. Being offered is therefore not enough for a level to be reported as a feature.
    EXPECT_EQ(0, a->getRaidLevelFeature(RAID_6));
    EXPECT_EQ(0, a->getRaidLevelFeature(RAID_1));
}

} // namespace
