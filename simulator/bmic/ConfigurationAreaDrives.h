// The drives of a simulated BMIC controller as the configuration-data read
// sees them: each present drive has its bit in the drive-present maps of
// Identify Controller (11h) — the 32-drive map at 18, the 128-drive map at
// 54 and, for a controller of more than 128 physical units, the extended
// map the word at 162 points at (placed after the 512-byte fixed part,
// whose total length at 196 then covers it) — its Identify Physical Drive
// answer (15h) giving where its configuration area starts and how many
// blocks it has, and a disk behind the controller, reached by the drive's
// LUN, holding the area's bytes. One number, one drive on every path.
//
// A drive can be present without an identify answer (the controller then
// refuses 15h for it) or without a disk. A disk can be told to fail its
// n-th block read (a medium error).
#pragma once

#include "simulator/bmic/BmicController.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/scsi/StorageModel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Sim {

// A disk that fails one of its READ(10) / READ(16) commands.
class AreaDisk : public SimDisk {
public:
    // The n-th block read from now (1 the next) fails; 0: none does.
    void failRead(unsigned n);

    struct BlockRead {
        uint8_t opcode = 0;
        uint64_t lba = 0;
        uint32_t blocks = 0;
    };
    // The block reads answered or failed, in order.
    std::vector<BlockRead> blockReads() const;

protected:
    ScsiAnswer answer(const ScsiExchange& exchange) override;

private:
    mutable std::mutex mutex_;
    unsigned failAt_ = 0;
    unsigned reads_ = 0;
    std::vector<BlockRead> blockReads_;
};

class ConfigurationAreaDrives {
public:
    static constexpr std::size_t IdentifyBytes = 512;
    static constexpr std::size_t DriveIdentifyBytes = 2560;

    ConfigurationAreaDrives(BmicController& controller, StorageModel& model, uint16_t maxPhysicalUnits);

    // Drive `number`, present, whose area of `blocks` blocks starts at
    // `startLba` and begins with `area` (zero beyond it).
    std::shared_ptr<AreaDisk> addDrive(uint16_t number, uint64_t startLba, uint32_t blocks,
                                       const std::vector<uint8_t>& area);
    // Drive `number` present in the maps only.
    void addPresent(uint16_t number);

    // The LUN text of a drive's handle ("CISS:" and the eight LUN bytes).
    static std::string lunText(uint16_t number);
    // The Identify Controller answer for the drives present so far.
    std::vector<uint8_t> identifyAnswer() const;

private:
    void publish();

    BmicController& controller_;
    StorageModel& model_;
    uint16_t maxPhysicalUnits_;
    std::vector<uint16_t> present_;
};

} // namespace Sim
