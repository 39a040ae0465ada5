// Logical drives of a simulated controller for the logical-drive reads:
// each below its array, answering per logical-drive number the
// configuration, status and identify senses, with a volume (a simulated
// disk at the drive's LUN) that answers INQUIRY page 83h; the controller
// answers the erase-progress, surface and cache senses.
#pragma once

#include "core/operations/OperationContext.h"
#include "schema/logical/LogicalDriveRecords.h"
#include "tests/support/rigs/ControllerProfile.h"
#include "simulator/drives/SimDisk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace InfoTest {

// A configuration answer by field.
struct ConfigBlock : Block {
    ConfigBlock() : Block(1024) {}
    ConfigBlock& raid(uint8_t mode, uint8_t distribution, uint16_t consumed)
    {
        set(12, 2, mode).set(6, 1, distribution).set(14, 2, consumed);
        return *this;
    }
    ConfigBlock& extent(uint32_t offset, uint32_t blocksPerDrive, uint16_t assigned)
    {
        set(66, 4, offset).set(78, 4, blocksPerDrive).set(10, 2, assigned);
        return *this;
    }
};

// A status answer by field.
struct StatusBlock : Block {
    explicit StatusBlock(uint8_t unitStatus = 0) : Block(1536) { set(0, 1, unitStatus); }
};

struct LogicalDriveRig {
    explicit LogicalDriveRig(unsigned short logicalUnits = 32, unsigned short physicalUnits = 128)
        : tree(sim.kernel(), "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1", logicalUnits, physicalUnits)
    {
    }
    // An array of `data` drives below the controller.
    Common::shared_ptr<Schema::Array> array(unsigned short number, std::initializer_list<unsigned> data)
    {
        return SchemaTest::attach(tree.controller->getDevicePtr(),
                                  SchemaTest::array(number, SchemaTest::mapOf(16, data)));
    }
    // Logical drive `number` below `parent`, with its volume.
    Common::shared_ptr<Schema::LogicalDrive> logicalDrive(const SchemaTest::DevicePtr& parent, unsigned short number)
    {
        auto disk = std::make_shared<Sim::SimDisk>();
        const Sim::Address8 lun{0x05, 0x00, static_cast<uint8_t>(number), 0x40, 0, 0, 0, 0};
        tree.rig.model->attachLun(lun, disk);
        volumes[number] = disk;
        char address[40];
        std::snprintf(address, sizeof address, "CISS:0500%02X4000000000", number);
        const std::string handle = TransportTest::handleWith(
            {{4, "/dev/cciss/c0d0"}, {20, "0"}, {21, address}, {24, "CISS:0000000000000000"}});
        return SchemaTest::attach(parent, SchemaTest::make<Schema::LogicalDrive>(number, handle));
    }
    void answer(unsigned short number, const Block& config, const Block& status)
    {
        tree.rig.controller->setBlock(0x50, 0, number, config.bytes);
        tree.rig.controller->setBlock(0x12, 0, number, status.bytes);
    }
    void identify(unsigned short number, const Block& identify)
    {
        tree.rig.controller->setBlock(0x10, 0, number, identify.bytes);
    }
    // A page 83h of the volume with an NAA 6 designator of 16 bytes and a
    // vendor-specific one.
    void page83(unsigned short number, const std::vector<uint8_t>& naa)
    {
        std::vector<uint8_t> page = {0x00, 0x83, 0x00, 28, 0x01, 0x03, 0x00, 16};
        page.insert(page.end(), naa.begin(), naa.end());
        page.insert(page.end(), {0x02, 0x00, 0x00, 4, 0, 0, 0, 1});
        volumes[number]->vpdPages[0x83] = page;
    }
    void controllerSays(const std::string& name, const std::string& value)
    {
        tree.controller->Receive(Core::Attribute(name, value));
    }
    // The requests sent: "opcode:drive index", and the parameter for C1h.
    std::vector<std::string> commands() const
    {
        std::vector<std::string> sent;
        for (const auto& request : tree.rig.controller->requests()) {
            char text[24];
            if (request.opcode == 0xC1)
                std::snprintf(text, sizeof text, "C1:%X", request.parameter);
            else
                std::snprintf(text, sizeof text, "%02X:%u", request.opcode, request.driveIndex);
            sent.push_back(text);
        }
        return sent;
    }
    static Common::shared_ptr<Core::OperationContext> bottomUp()
    {
        return Common::shared_ptr<Core::OperationContext>(
            new Core::OperationContext(Core::OperationContext::REENUMERATE_CONTEXT_BOTTOM_UP));
    }

    Sim::Environment sim;
    ControllerTree tree;
    std::map<unsigned short, std::shared_ptr<Sim::SimDisk>> volumes;
};

inline std::string valueOf(const Core::Device& device, const std::string& name)
{
    return device.hasAttribute(name) ? device.getValueFor(name) : std::string("<absent>");
}

// Each attribute's text, "<absent>" for one the device lacks.
inline void expectDrive(const Core::Device& drive, const std::map<std::string, std::string>& expected,
                        const std::string& trace)
{
    for (const auto& attribute : expected)
        EXPECT_EQ(attribute.second, valueOf(drive, attribute.first)) << trace << ": " << attribute.first;
}

} // namespace InfoTest
