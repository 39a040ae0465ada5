// A simulated controller whose logical drives each have a volume: an
// in-memory disk on the controller's LUN of that drive, which the drive's
// own handle reaches with block reads and writes. Block 0 of each volume
// also answers the controller's logical-drive block read (BMIC 20h) of its
// drive number.
#pragma once

#include "tests/support/rigs/SchemaTree.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/kernel/SimKernel.h"
#include "tests/support/rigs/BmicControllerRig.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace SchemaTest {

class VolumeRig {
public:
    explicit VolumeRig(Sim::Kernel& kernel)
        : rig(kernel), root(newRoot()), ac(attach(root, controller("1", rig.handle)))
    {
        rig.controller->onRead(0x20, [this](const Sim::BmicController::Request& request) {
            auto volume = volumes.find(request.driveIndex);
            if (volume == volumes.end())
                return std::vector<uint8_t>(512, 0);
            return blockOf(*volume->second, 0);
        });
    }

    // A logical drive below `parent` with a volume of `blocks` blocks.
    Common::shared_ptr<Schema::LogicalDrive> logicalDriveWithVolume(const DevicePtr& parent, unsigned short number,
                                                                    uint64_t blocks = 64)
    {
        auto disk = std::make_shared<Sim::SimDisk>();
        disk->blockCount = blocks;
        const Sim::Address8 lun{0x05, 0x00, static_cast<uint8_t>(number), 0x40, 0, 0, 0, 0};
        rig.model->attachLun(lun, disk);
        volumes[number] = disk;
        char address[40];
        std::snprintf(address, sizeof address, "CISS:0500%02X4000000000", number);
        const std::string handle = TransportTest::handleWith(
            {{4, "/dev/cciss/c0d0"}, {20, "0"}, {21, address}, {24, "CISS:0000000000000000"}});
        return attach(parent, make<Schema::LogicalDrive>(number, handle));
    }

    static std::vector<uint8_t> blockOf(const Sim::SimDisk& disk, uint64_t block)
    {
        auto it = disk.blocks.find(block);
        return it != disk.blocks.end() ? it->second : std::vector<uint8_t>(disk.blockSize, 0);
    }

    // Block 0 with a boot signature, block 1 a GPT header naming `backup`
    // as its backup, and the backup header itself.
    static void partition(Sim::SimDisk& disk, uint64_t backup)
    {
        std::vector<uint8_t> mbr(512, 0x11);
        mbr[510] = 0x55;
        mbr[511] = 0xAA;
        disk.blocks[0] = mbr;
        disk.blocks[1] = gptHeader(backup, 1);
        disk.blocks[backup] = gptHeader(1, backup);
    }

    static std::vector<uint8_t> gptHeader(uint64_t other, uint64_t self)
    {
        std::vector<uint8_t> header(512, 0x22);
        const char signature[] = "EFI PART";
        std::copy(signature, signature + 8, header.begin());
        for (int i = 0; i < 8; ++i) {
            header[24 + i] = static_cast<uint8_t>(self >> (8 * i));
            header[32 + i] = static_cast<uint8_t>(other >> (8 * i));
        }
        return header;
    }

    TransportTest::BmicControllerRig rig;
    DevicePtr root;
    Common::shared_ptr<Schema::ArrayController> ac;
    std::map<unsigned short, std::shared_ptr<Sim::SimDisk>> volumes;
};

} // namespace SchemaTest
