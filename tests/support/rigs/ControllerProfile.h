// A simulated controller for the controller information read: the replies
// of one controller built from named fields, installed on the simulated
// BMIC controller, and the tree that holds it.
#pragma once

#include "transport/records/bmic/controller/IdentifyControllerLayout.h"
#include "tests/support/rigs/SchemaTree.h"
#include "simulator/kernel/SimKernel.h"
#include "tests/support/rigs/BmicControllerRig.h"

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace InfoTest {

// Reply bytes with fields set by offset and width, little-endian.
struct Block {
    explicit Block(std::size_t size = 512) : bytes(size, 0) {}
    Block& set(std::size_t offset, std::size_t width, uint64_t value)
    {
        for (std::size_t i = 0; i < width; ++i)
            bytes.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
        return *this;
    }
    Block& text(std::size_t offset, const std::string& characters)
    {
        for (std::size_t i = 0; i < characters.size(); ++i)
            bytes.at(offset + i) = static_cast<uint8_t>(characters[i]);
        return *this;
    }
    std::vector<uint8_t> bytes;
};

// The identify reply, by member name.
struct IdentifyBlock : Block {
    IdentifyBlock() : Block(StructureLayouts::IdentifyControllerLayout::RecordSize) {}
    IdentifyBlock& field(const char* name, uint64_t value)
    {
        const StructureLayouts::IdentifyControllerLayout::Member& m = named(name);
        set(m.offset, m.size, value);
        return *this;
    }
    IdentifyBlock& characters(const char* name, const std::string& value)
    {
        text(named(name).offset, value);
        return *this;
    }
    IdentifyBlock& feature(std::size_t n, uint8_t value)
    {
        set(StructureLayouts::IdentifyControllerLayout::featureByte(n), 1, value);
        return *this;
    }
    // The firmware fills every member up to `length`.
    IdentifyBlock& filledTo(uint32_t length)
    {
        field("dwYetMoreControllerFlags", bytesValue("dwYetMoreControllerFlags") | 0x100000u);
        return field("dwFixedStructureLength", length);
    }
    uint32_t bytesValue(const char* name) const
    {
        const StructureLayouts::IdentifyControllerLayout::Member& m = named(name);
        uint32_t value = 0;
        for (std::size_t i = 0; i < m.size && i < 4; ++i)
            value |= uint32_t(bytes.at(m.offset + i)) << (8 * i);
        return value;
    }

private:
    // Cases name the members they set; a name the reply lacks fails the test.
    static const StructureLayouts::IdentifyControllerLayout::Member& named(const char* name)
    {
        const StructureLayouts::IdentifyControllerLayout::Member* m = StructureLayout::findAtRunTime(StructureLayouts::IdentifyControllerLayout::Layout, name);
        if (m == nullptr)
            throw std::invalid_argument(std::string("the identify reply has no member ") + name);
        return *m;
    }
};

// Offsets of the other replies the read looks at.
namespace Offsets {
constexpr std::size_t AssignedDrives = 10;     // logical-drive configuration
constexpr std::size_t ConfigMajorVersion = 82; // logical-drive configuration
constexpr std::size_t CurrentPowerMw = 1580;   // subsystem information
constexpr std::size_t ExpansionSupportFlags = 0;
constexpr std::size_t ExpansionMemorySize = 4;
} // namespace Offsets

// One controller's replies; a reply left out is refused by the controller
// (CHECK CONDITION), which fails its command.
struct ControllerProfile {
    ControllerProfile()
    {
        // A controller in RAID mode whose firmware fills the whole reply.
        identify.filledTo(512);
        for (uint8_t opcode : {0x59, 0x66, 0xC1, 0x64, 0x70, 0x72, 0xEE, 0xED})
            replies[opcode] = Block(opcode == 0x66 ? 2048 : opcode == 0x70 ? 8192 : 512);
    }
    // A configured logical drive at `index` with `version` as its
    // configuration's major version.
    void logicalDrive(uint16_t index, uint8_t version = 1)
    {
        Block block(1024);
        block.set(Offsets::AssignedDrives, 2, 3).set(Offsets::ConfigMajorVersion, 1, version);
        logicalDrives[index] = block;
    }
    void install(Sim::BmicController& controller) const
    {
        controller.setBlock(0x11, identify.bytes);
        for (const auto& reply : replies)
            controller.setBlock(reply.first, reply.second.bytes);
        for (const auto& drive : logicalDrives)
            controller.setBlock(0x50, 0, drive.first, drive.second.bytes);
        // Other logical drives are answered as unassigned.
        controller.setBlock(0x50, std::vector<uint8_t>(1024, 0));
        for (const auto& reply : cacheRamInfo)
            controller.setBlock(0xC1, 0x30000, 1, reply.bytes);
    }

    IdentifyBlock identify;
    std::map<uint8_t, Block> replies;
    std::map<uint16_t, Block> logicalDrives;
    std::vector<Block> cacheRamInfo; // at most one
};

// A root with one controller on the simulated BMIC controller.
struct ControllerTree {
    explicit ControllerTree(Sim::Kernel& kernel, const std::string& name = "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1",
                            unsigned short logicalUnits = 32, unsigned short physicalUnits = 128)
        : rig(kernel), root(SchemaTest::newRoot()),
          controller(SchemaTest::attach(root, SchemaTest::controller("1", rig.handle, logicalUnits, physicalUnits)))
    {
        if (!name.empty())
            controller->Receive(Core::Attribute("ATTR_NAME_CONTROLLER_NAME", name));
    }
    // The requests sent, as "opcode" or "opcode:drive index" for logical
    // drives, in hexadecimal.
    std::vector<std::string> commands() const
    {
        std::vector<std::string> sent;
        for (const auto& request : rig.controller->requests()) {
            char text[16];
            if (request.opcode == 0x50)
                std::snprintf(text, sizeof text, "50:%u", request.driveIndex);
            else if (request.opcode == 0xC1 && request.parameter != 0)
                std::snprintf(text, sizeof text, "C1:%X", request.parameter);
            else
                std::snprintf(text, sizeof text, "%02X", request.opcode);
            sent.push_back(text);
        }
        return sent;
    }

    TransportTest::BmicControllerRig rig;
    SchemaTest::DevicePtr root;
    Common::shared_ptr<Schema::ArrayController> controller;
};

} // namespace InfoTest
