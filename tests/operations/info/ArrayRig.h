// An array of a simulated controller for the array read: its data drives
// answer identify physical drive through the controller, its logical
// drives answer the status and configuration senses, and the physical
// drive devices below the controller carry the attributes the drive read
// would have left.
#pragma once

#include "tests/support/rigs/ControllerProfile.h"
#include "tests/support/rigs/SchemaTree.h"
#include "schema/logical/LogicalDriveRecords.h"
#include "transport/records/bmic/physical/PhysicalDriveStatusLayout.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace InfoTest {

// An identify answer of a present drive of `total` blocks.
inline Block presentDrive(uint64_t total, uint32_t reserved = 0, uint16_t blockSize = 512, uint8_t exponent = 0)
{
    namespace Field = StructureLayouts::PhysicalDriveStatusLayout;
    Block block(2560);
    block.set(Field::LogicalBlockSize, 2, blockSize).set(Field::TotalBlocks, 4, total);
    block.set(Field::ReservedBlocks, 4, reserved).set(Field::DeviceFlags, 1, 0x01);
    block.set(Field::LogicalBlocksPerPhysicalBlock, 1, exponent).set(Field::DeviceType, 1, 2);
    return block;
}

// A logical drive's configuration at `offset` of `blocks` blocks per drive.
inline Block logicalDriveConfig(uint32_t offset, uint32_t blocks, uint8_t alignment = 0, uint16_t faultTolerance = 0)
{
    namespace Config = Schema::LogicalDriveConfigField;
    Block block(1024);
    block.set(Config::DataOffset, 4, offset).set(Config::BlocksPerDrive, 4, blocks);
    block.set(Config::LogicalDriveAlignment, 1, alignment).set(Config::FaultToleranceMode, 2, faultTolerance);
    return block;
}

inline Block logicalDriveStatus(uint8_t unitStatus, uint8_t cablingFlags = 0)
{
    Block block(1536);
    block.set(0, 1, unitStatus).set(1027, 1, cablingFlags);
    return block;
}

struct ArrayRig {
    explicit ArrayRig(std::initializer_list<unsigned> data, std::initializer_list<unsigned> logical = {},
                      std::initializer_list<unsigned> spares = {}, std::initializer_list<unsigned> failed = {})
        : tree(sim.kernel())
    {
        const PhysicalDriveMap none(16);
        array = SchemaTest::attach(
            tree.controller->getDevicePtr(),
            SchemaTest::make<Schema::Array>(0, SchemaTest::mapOf<LogicalDriveMap>(4, logical),
                                            SchemaTest::mapOf(16, data), none, SchemaTest::mapOf(16, spares), none,
                                            SchemaTest::mapOf(16, failed),
                                            Common::list<Schema::Array::LogicalDriveDetails>(),
                                            Schema::Array::DEDICATED_SPARES, false));
    }
    void identify(uint16_t number, const Block& block)
    {
        tree.rig.controller->setBlock(0x15, uint32_t(number & 0xFF) << 24, static_cast<uint16_t>(number & 0xFF00),
                                      block.bytes);
    }
    void logicalDrive(uint16_t number, const Block& status, const Block& config)
    {
        tree.rig.controller->setBlock(0x12, 0, number, status.bytes);
        tree.rig.controller->setBlock(0x50, 0, number, config.bytes);
    }
    // A physical drive device below the controller.
    Common::shared_ptr<Schema::PhysicalDrive> drive(unsigned short number, Schema::PhysicalDrive::EnDriveType type,
                                                    std::vector<std::pair<std::string, std::string>> attributes)
    {
        auto device = SchemaTest::attach(tree.controller->getDevicePtr(), SchemaTest::drive(number, type));
        for (const auto& attribute : attributes)
            device->Receive(Core::Attribute(attribute.first, attribute.second));
        return device;
    }
    void controllerSays(const std::string& name, const std::string& value)
    {
        tree.controller->Receive(Core::Attribute(name, value));
    }
    std::string operator[](const std::string& name) const
    {
        return array->hasAttribute(name) ? array->getValueFor(name) : std::string("<absent>");
    }
    // The opcodes sent, with the drive or logical drive they address.
    std::vector<std::string> commands() const
    {
        std::vector<std::string> sent;
        for (const auto& request : tree.rig.controller->requests()) {
            char text[16];
            if (request.opcode == 0x15)
                std::snprintf(text, sizeof text, "15:%u", (request.parameter >> 24) | (request.driveIndex & 0xFF00));
            else
                std::snprintf(text, sizeof text, "%02X:%u", request.opcode, request.driveIndex);
            sent.push_back(text);
        }
        return sent;
    }

    Sim::Environment sim;
    ControllerTree tree;
    Common::shared_ptr<Schema::Array> array;
};

} // namespace InfoTest
