// Sorted result sets over a tree read from configuration XML whose objects
// come in no address order: each class of the sort table comes out in the
// order of its IDs, a name outside the table and an unsorted set keep the
// tree order.
#include "tests/RaidModel/Interface/TestNodes.h"
#include "tests/RaidModel/Interface/XmlFixture.h"
#include "tests/support/WrittenSettings.h"

#include "RaidLib/library/FilterCollection.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/physical/PhysicalDevice.h"
#include "RaidModel/Interface/records/logical/PreservedLogicalDrive.h"
#include "RaidModel/Interface/objects/physical/SASConnector.h"
#include "RaidModel/Interface/records/physical/SASLaneInfo.h"
#include "RaidModel/Interface/system/System.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Controller 1 before controller 0. On controller 0: the SAS channels 3
// (empty) and 2 before the SCSI channel 0 and the SATA channel 1, devices, arrays,
// logical drives (the unset ID 2147483647 among them), phys and
// connectors (-1 among them) in no order of their IDs.
const char* const Configuration =
    "<System>\n"
    "<Controller typeName=\"Adapter\" controllerID=\"1\"/>\n"
    "<Controller typeName=\"Adapter\" controllerID=\"0\">\n"
    "  <SASPhy typeName=\"SASPhy\" phyID=\"3\"/>\n"
    "  <SASPhy typeName=\"SASPhy\" phyID=\"1\"/>\n"
    "  <Channel typeName=\"SASChannel\" channelID=\"3\"/>\n"
    "  <Channel typeName=\"SASChannel\" channelID=\"2\">\n"
    "    <HardDrive typeName=\"HardDrive\" deviceID=\"5\" state=\"0\" spareType=\"0\"/>\n"
    "    <SESEnclosureDevice typeName=\"SES2EnclosureDevice\" deviceID=\"0\"/>\n"
    "    <HardDrive typeName=\"HardDrive\" deviceID=\"1\" state=\"0\" spareType=\"0\"/>\n"
    "    <Enclosure typeName=\"Enclosure\" deviceID=\"3\"/>\n"
    "  </Channel>\n"
    "  <Channel typeName=\"SCSIChannel\" channelID=\"0\">\n"
    "    <HardDrive typeName=\"HardDrive\" deviceID=\"9\" state=\"0\" spareType=\"0\"/>\n"
    "    <TapeDrive typeName=\"TapeDrive\" deviceID=\"2\"/>\n"
    "    <CDROMDrive typeName=\"CDROMDrive\" deviceID=\"7\"/>\n"
    "  </Channel>\n"
    "  <Channel typeName=\"SATAChannel\" channelID=\"1\">\n"
    "    <HardDrive typeName=\"HardDrive\" deviceID=\"4\" state=\"0\" spareType=\"0\"/>\n"
    "    <HardDrive typeName=\"HardDrive\" deviceID=\"0\" state=\"0\" spareType=\"0\"/>\n"
    "  </Channel>\n"
    "  <Array typeName=\"Array\" arrayID=\"2\"/>\n"
    "  <Array typeName=\"Array\" arrayID=\"0\"/>\n"
    "  <Array typeName=\"Array\" arrayID=\"1\"/>\n"
    "  <LogicalDrive typeName=\"BasicLogicalDrive\" logicalDriveID=\"2147483647\" raidLevel=\"0\" size=\"1\" sizeUnit=\"MB\" stripeSize=\"256\"/>\n"
    "  <LogicalDrive typeName=\"BasicLogicalDrive\" logicalDriveID=\"3\" raidLevel=\"0\" size=\"1\" sizeUnit=\"MB\" stripeSize=\"256\">\n"
    "    <Chunk channelID=\"2\" deviceID=\"5\"/>\n"
    "    <Chunk channelID=\"1\" deviceID=\"4\"/>\n"
    "    <Chunk channelID=\"2\" deviceID=\"1\"/>\n"
    "  </LogicalDrive>\n"
    "  <LogicalDrive typeName=\"BasicLogicalDrive\" logicalDriveID=\"0\" raidLevel=\"0\" size=\"1\" sizeUnit=\"MB\" stripeSize=\"256\"/>\n"
    "  <SASConnector connectorID=\"5\"/>\n"
    "  <SASConnector connectorID=\"0\"/>\n"
    "  <SASConnector connectorID=\"-1\"/>\n"
    "</Controller>\n"
    "</System>\n";

// What identifies an object of the set: its class, then the IDs its class
// sorts by.
std::string label(const RaidObjectInterface* entry)
{
    const auto* object = dynamic_cast<const RaidObject*>(entry);
    if (object == nullptr)
        return "?";
    const Addr& a = object->getAddr();
    const std::string kind = object->typeName();
    if (object->isInstanceOf("PreservedLogicalDrive"))
        return kind + " " + std::to_string(static_cast<const PreservedLogicalDrive*>(object)->getLogicalDriveNumber());
    if (object->isInstanceOf("SASLaneInfo"))
        return kind + " " + std::to_string(static_cast<const SASLaneInfo*>(object)->getLaneID());
    if (object->isInstanceOf("SASConnector"))
        return kind + " " +
               std::to_string(static_cast<int32_t>(static_cast<const SASConnector*>(object)->getConnectorID()));
    if (object->isInstanceOf("SASPhy"))
        return kind + " " + std::to_string(a.getSASPhyID());
    if (object->isInstanceOf("PhysicalDevice") || object->isInstanceOf("Chunk"))
        return kind + " " + std::to_string(a.getChannelID()) + ":" + std::to_string(a.getDeviceID());
    if (object->isInstanceOf("Channel"))
        return kind + " " + std::to_string(a.getChannelID());
    if (object->isInstanceOf("LogicalDrive"))
        return kind + " " + std::to_string(a.getLogicalDriveID());
    if (object->isInstanceOf("Array"))
        return kind + " " + std::to_string(a.getArrayID());
    return kind + " " + std::to_string(a.getAdapterID());
}

std::vector<std::string> labels(const FilterCollection& set)
{
    std::vector<std::string> found;
    for (int i = 0; i < set.size(); ++i)
        found.push_back(label(set.elementAt(i)));
    return found;
}

struct SortedSets : ::testing::Test {
    SortedSets() : text(TestSupport::withWrittenSettings(Configuration))
    {
        system.buildChildren(text.parser);
        controller = static_cast<Adapter*>(system.getChild(1));
        // The readers pass lanes and preserved logical drives over: they
        // join as the back ends add them.
        SASConnector* connector = controller->getSASConnector(1); // connector 0
        for (const char* lane : {"<SASLaneInfo laneID=\"2\"/>", "<SASLaneInfo laneID=\"0\"/>",
                                 "<SASLaneInfo laneID=\"1\"/>"}) {
            laneTexts.emplace_back(new XmlText(lane));
            auto* made = new SASLaneInfo(laneTexts.back()->start());
            connector->addChild(made);
            connector->addLane(made);
        }
        for (uint32_t number : {7u, 3u})
            controller->addChild(new PreservedLogicalDrive(number, 0, 0, 0));
    }

    // The texts outlive the tree: its attribute lists point into them.
    XmlText text;
    std::vector<std::unique_ptr<XmlText>> laneTexts;
    TestSystem system;
    Adapter* controller = nullptr;
};

TEST_F(SortedSets, EachClassOfTheSortTableComesInTheOrderOfItsIDs)
{
    using Labels = std::vector<std::string>;
    const Labels hardDrivesInTreeOrder = {"HardDrive 2:5", "HardDrive 2:1", "HardDrive 0:9", "HardDrive 1:4",
                                          "HardDrive 1:0"};
    const Labels sortedHardDrives = {"HardDrive 0:9", "HardDrive 1:0", "HardDrive 1:4", "HardDrive 2:1",
                                     "HardDrive 2:5"};
    const struct {
        const char* typeName;
        bool sort;
        Labels expected;
    } cases[] = {
        {"HardDrive", false, hardDrivesInTreeOrder},
        {"HardDrive", true, sortedHardDrives},
        // Every physical device together, by channel, then device.
        {"PhysicalDevice",
         true,
         {"TapeDrive 0:2", "CDROMDrive 0:7", "HardDrive 0:9", "HardDrive 1:0", "HardDrive 1:4",
          "SES2EnclosureDevice 2:0", "HardDrive 2:1", "Enclosure 2:3", "HardDrive 2:5"}},
        {"TapeDrive", true, {"TapeDrive 0:2"}},
        {"Enclosure", true, {"Enclosure 2:3"}},
        // The SAS channels sort with the others; by their own name they
        // keep tree order, as do the enclosure devices.
        {"Channel", true, {"SCSIChannel 0", "SATAChannel 1", "SASChannel 2", "SASChannel 3"}},
        {"SASChannel", true, {"SASChannel 3", "SASChannel 2"}},
        {"SCSIChannel", true, {"SCSIChannel 0"}},
        {"Array", true, {"Array 0", "Array 1", "Array 2"}},
        // The unset ID sorts after every ID in use.
        {"LogicalDrive", true, {"BasicLogicalDrive 0", "BasicLogicalDrive 3", "BasicLogicalDrive 2147483647"}},
        {"BasicLogicalDrive", true, {"BasicLogicalDrive 0", "BasicLogicalDrive 3", "BasicLogicalDrive 2147483647"}},
        {"LogicalDrive", false, {"BasicLogicalDrive 2147483647", "BasicLogicalDrive 3", "BasicLogicalDrive 0"}},
        {"Chunk", true, {"Chunk 1:4", "Chunk 2:1", "Chunk 2:5"}},
        {"SASPhy", true, {"SASPhy 1", "SASPhy 3"}},
        {"PreservedLogicalDrive", true, {"PreservedLogicalDrive 3", "PreservedLogicalDrive 7"}},
        {"SASLaneInfo", true, {"SASLaneInfo 0", "SASLaneInfo 1", "SASLaneInfo 2"}},
        // Connector IDs compare as signed numbers.
        {"SASConnector", true, {"SASConnector -1", "SASConnector 0", "SASConnector 5"}},
        {"SASConnector", false, {"SASConnector 5", "SASConnector 0", "SASConnector -1"}},
    };
    for (const auto& c : cases) {
        FilterCollection set(controller);
        EXPECT_EQ(labels(set.apply(c.typeName, c.sort)), c.expected) << c.typeName << (c.sort ? " sorted" : "");
    }

    // Gathered from the system root, the controllers come by their IDs.
    FilterCollection controllers(&system);
    EXPECT_EQ(labels(controllers.apply("Adapter", true)), (Labels{"Adapter 0", "Adapter 1"}));

    // A sorted narrowing of an unsorted one; and the tree order again after.
    FilterCollection set(controller);
    EXPECT_EQ(labels(set.apply("PhysicalDevice", false).apply("HardDrive", true)), sortedHardDrives);
    EXPECT_EQ(labels(set.resetFilters().apply("HardDrive", false)), hardDrivesInTreeOrder);
}

// A device sorts by the channel object it belongs to, not by the channel
// of its own address: drive 1:4 given channel 0's object sorts among
// channel 0's devices.
TEST_F(SortedSets, ADeviceSortsByItsChannelObject)
{
    FilterCollection channels(controller);
    auto* scsi = dynamic_cast<Channel*>(channels.apply("SCSIChannel", true).elementAt(0));
    ASSERT_NE(scsi, nullptr);
    FilterCollection drives(controller);
    drives.apply("HardDrive", false);
    PhysicalDevice* moved = nullptr;
    for (int i = 0; i < drives.size(); ++i)
        if (label(drives.elementAt(i)) == "HardDrive 1:4")
            moved = dynamic_cast<PhysicalDevice*>(drives.elementAt(i));
    ASSERT_NE(moved, nullptr);
    moved->setChannel(scsi);

    FilterCollection set(controller);
    EXPECT_EQ(labels(set.apply("HardDrive", true)),
              (std::vector<std::string>{"HardDrive 1:4", "HardDrive 0:9", "HardDrive 1:0", "HardDrive 2:1",
                                        "HardDrive 2:5"}));
}

} // namespace
