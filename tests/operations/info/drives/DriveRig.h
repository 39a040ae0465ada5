// A drive behind a simulated controller for the drive reads: the
// controller answers BMIC (identify physical drive, erase state), the
// drive's own handle reaches a simulated disk that answers SCSI and ATA.
#pragma once

#include "tests/support/rigs/ControllerProfile.h"
#include "tests/support/rigs/SchemaTree.h"
#include "simulator/drives/SimDisk.h"
#include "tests/support/rigs/HandleBuilder.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace InfoTest {

constexpr const char* Stellix = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX";

struct DriveRig {
    explicit DriveRig(unsigned short physicalUnits = 256, unsigned short number = 5)
        : tree(sim.kernel(), "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1", 32, physicalUnits)
    {
        drive = addDrive(number, disk);
    }
    // A drive of `number` whose own commands reach `target` through the
    // controller's pass-through, addressed by its LUN.
    Common::shared_ptr<Schema::PhysicalDrive> addDrive(unsigned short number, std::shared_ptr<Sim::SimDisk> target)
    {
        const uint8_t low = static_cast<uint8_t>(number), high = static_cast<uint8_t>(number >> 8);
        tree.rig.model->attachLun(Sim::Address8{low, high, 0, 0x40, 0, 0, 0, 0}, target);
        char lun[32];
        std::snprintf(lun, sizeof lun, "CISS:%02X%02X004000000000", low, high);
        return SchemaTest::attach(
            tree.controller->getDevicePtr(),
            SchemaTest::make<Schema::PhysicalDrive>(
                TransportTest::handleWith({{3, "/sys/c0"}, {4, "/dev/cciss/c0d0"}, {20, "0"}, {21, lun}}), number,
                Schema::PhysicalDrive::DATA_DRIVE));
    }
    void controllerSays(const std::string& name, const std::string& value)
    {
        tree.controller->Receive(Core::Attribute(name, value));
    }
    void interface(const std::string& value) { drive->Receive(Core::Attribute("ATTR_NAME_INTERFACE", value)); }
    // The identify-physical-drive answer for this drive.
    void identify(const std::vector<uint8_t>& bytes)
    {
        const uint16_t n = drive->physicalDriveNumber();
        tree.rig.controller->setBlock(0x15, uint32_t(n & 0xFF) << 24, static_cast<uint16_t>(n & 0xFF00), bytes);
    }
    // The erase-state answer with `word` for this drive (controllers of
    // more than 128 units: the word array after the 512-byte fixed part).
    std::vector<uint8_t> eraseState(uint16_t word) const
    {
        const unsigned units = tree.controller->maxPhysicalUnits();
        Block block(512 + units * 2);
        block.set(0, 4, 512).set(12, 4, block.bytes.size());
        const std::size_t at = 512 + 2 * drive->physicalDriveNumber();
        if (at + 1 < block.bytes.size())
            block.set(at, 2, word);
        return block.bytes;
    }
    std::vector<Sim::ScsiExchange> driveCommands() const { return disk->exchanges(); }
    std::vector<uint8_t> opcodesToDrive() const
    {
        std::vector<uint8_t> sent;
        for (const auto& exchange : disk->exchanges())
            sent.push_back(exchange.cdb.empty() ? 0 : exchange.cdb[0]);
        return sent;
    }

    Sim::Environment sim;
    ControllerTree tree;
    std::shared_ptr<Sim::SimDisk> disk = std::make_shared<Sim::SimDisk>();
    Common::shared_ptr<Schema::PhysicalDrive> drive;
};

} // namespace InfoTest
