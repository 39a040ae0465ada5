// A whole controller re-enumerated through the real discoveries and reads:
// its ports, its two arrays with their logical drives, and its drives get
// the attributes of their fixture tables, the arrays' types from the
// bottom-up pass included.
#include "operations/discovery/logical/DiscoverArray.h"
#include "operations/discovery/logical/DiscoverLogicalDrive.h"
#include "operations/discovery/drives/DiscoverPhysicalDrive.h"
#include "operations/discovery/controllers/DiscoverPorts.h"
#include "operations/info/logical/ReadArrayInfo.h"
#include "operations/info/drives/ReadPhysicalDriveInfo.h"
#include "schema/controllers/Port.h"
#include "tests/operations/info/ArrayRig.h"
#include "tests/operations/info/ScopedOperations.h"
#include "simulator/bmic/BmicControllerProfile.h"

#include <gtest/gtest.h>

#include <map>

using namespace InfoTest;

namespace {

constexpr const char* Absent = "<absent>";
using Expected = std::map<std::string, std::string>;

void expectDevice(const Core::Device& device, const Expected& expected, const std::string& trace)
{
    for (const auto& attribute : expected)
        EXPECT_EQ(attribute.second,
                  device.hasAttribute(attribute.first) ? device.getValueFor(attribute.first) : std::string(Absent))
            << trace << ": " << attribute.first;
}

class ControllerReenumeration : public ::testing::Test {
protected:
    ControllerReenumeration() : tree(sim.kernel())
    {
        Sim::BmicControllerProfile profile;
        profile.drivesPresent = {0, 1, 2, 3, 4, 5};
        Sim::BmicLogicalDriveProfile ld0, ld1, ld2;
        ld0.number = 0;
        ld0.dataDrives = {0, 1};
        ld1.number = 1;
        ld1.dataDrives = {0, 1};
        ld2.number = 2;
        ld2.dataDrives = {2, 3};
        ld2.spareDrives = {4};
        profile.logicalDrives = {ld0, ld1, ld2};
        Sim::BmicController& controller = *tree.rig.controller;
        profile.applyTo(controller);
        // Where each logical drive lies on its drives.
        const std::pair<uint32_t, uint32_t> extents[] = {{0, 4096}, {4096, 2048}, {0, 8192}};
        for (const auto& ld : profile.logicalDrives) {
            Block config;
            config.bytes = profile.configuration(ld);
            config.set(66, 4, extents[ld.number].first).set(78, 4, extents[ld.number].second);
            controller.setBlock(0x50, 0, ld.number, config.bytes);
        }
        const uint64_t sizes[] = {100000, 100000, 200000, 200000, 150000, 300000};
        for (uint16_t n = 0; n < 6; ++n) {
            Block drive = presentDrive(sizes[n], 32);
            drive.text(StructureLayouts::PhysicalDriveStatusLayout::PhysicalPort, n < 3 ? "1I" : "2I");
            controller.setBlock(0x15, uint32_t(n) << 24, 0, drive.bytes);
        }
        Block subsystem(2048);
        subsystem.set(492, 1, 2).set(493, 1, 1).text(496 + 8, "1I").text(496 + 12 + 8, "2I");
        controller.setBlock(0x66, subsystem.bytes);
        controller.setBlock(0x64, Block(512).bytes);
        // What the controller information read would have left.
        tree.controller->Receive(Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"));

        operations.add<Schema::ArrayController>(new Operations::DiscoverPorts());
        operations.add<Schema::ArrayController>(new Operations::DiscoverArray());
        operations.add<Schema::ArrayController>(new Operations::DiscoverPhysicalDrive());
        operations.add<Schema::Array>(new Operations::ReadArrayInfo());
        operations.add<Schema::Array>(new Operations::DiscoverLogicalDrive());
        operations.add<Schema::PhysicalDrive>(new Operations::ReadPhysicalDriveInfo());
    }

    Sim::Environment sim;
    ControllerTree tree;
    ScopedOperations operations;
};

TEST_F(ControllerReenumeration, PortsArraysAndDrivesGetTheirAttributes)
{
    tree.controller->Reenumerate(KeepControllers());
    const auto controller = tree.controller->getDevicePtr();

    const auto ports = childrenOfType(controller, "ATTR_VALUE_TYPE_PORT");
    ASSERT_EQ(3u, ports.size());
    expectDevice(*ports[0], {{"ATTR_NAME_PORT_ID", "0"}, {"ATTR_NAME_PORT_NAME", "1I"}}, "port 0");
    expectDevice(*ports[1], {{"ATTR_NAME_PORT_ID", "1"}, {"ATTR_NAME_PORT_NAME", "2I"}}, "port 1");
    expectDevice(*ports[2],
                 {{"ATTR_NAME_PORT_ID", "2"},
                  {"ATTR_NAME_PORT_NAME", "1E"},
                  {"ATTR_NAME_PORT_LOCATION", "ATTR_VALUE_PORT_LOCATION_EXTERNAL"}},
                 "port 2");

    const auto arrays = childrenOfType(controller, "ATTR_VALUE_TYPE_ARRAY");
    ASSERT_EQ(2u, arrays.size());
    expectDevice(*arrays[0],
                 {{"ATTR_NAME_ARRAY_LABEL", "A"},
                  {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                  {"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "100000"},
                  {"ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE", "32"},
                  {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"},
                  {"ATTR_NAME_ALIGNMENT_SIZE", "512"},
                  {"ATTR_NAME_NEXT_DATA_OFFSET", "6144"},
                  {"ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE", "1"},
                  {"ATTR_NAME_FREE_BLOCKS", "187648"},
                  {"ATTR_NAME_ARRAY_HAS_GAPS", Absent},
                  {"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA"}},
                 "array A");
    expectDevice(*arrays[1],
                 {{"ATTR_NAME_ARRAY_LABEL", "B"},
                  {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL"},
                  {"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "200000"},
                  {"ATTR_NAME_NEXT_DATA_OFFSET", "8192"},
                  {"ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE", "2"},
                  {"ATTR_NAME_FREE_BLOCKS", "383552"},
                  {"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA"}},
                 "array B");
    EXPECT_EQ(2u, childrenOfType(arrays[0], "ATTR_VALUE_TYPE_LOGICAL_DRIVE").size());
    EXPECT_EQ(1u, childrenOfType(arrays[1], "ATTR_VALUE_TYPE_LOGICAL_DRIVE").size());

    const auto drives = childrenOfType(controller, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE");
    ASSERT_EQ(6u, drives.size());
    expectDevice(*drives[0],
                 {{"ATTR_NAME_TOTAL_BLOCKS", "100000"},
                  {"ATTR_NAME_PORT", "1I"},
                  {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"},
                  {"ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_FALSE"},
                  {"ATTR_NAME_MASKED_FROM_HBA_HAS_RIS", "ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_FALSE"}},
                 "drive 0");
    expectDevice(*drives[4], {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_SPARE"}, {"ATTR_NAME_TOTAL_BLOCKS", "150000"}},
                 "spare 4");
}

} // namespace
