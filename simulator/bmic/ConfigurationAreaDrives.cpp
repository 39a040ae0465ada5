/*
 * Ties each drive number to a disk on the model, an identify block on the controller and bits in
 * the presence maps. addDrive makes the first two and then goes through addPresent, which records
 * the number and publishes. Publishing rebuilds the Identify Controller block from the list of
 * numbers, so the maps follow that list. Reads reach AreaDisk, which logs them and may fail one
 * before the base disk answers.
 */
#include "simulator/bmic/ConfigurationAreaDrives.h"

#include "simulator/bmic/BmicCdb.h"
#include "simulator/bmic/BmicOpcodes.h"
#include "simulator/kernel/SimBytes.h"

#include <cstdio>

namespace Sim {

namespace {

constexpr std::size_t DrivePresentMap = 18;
constexpr std::size_t BigDrivePresentMap = 54;
constexpr std::size_t MaximumPhysicalDevices = 156;
constexpr std::size_t OffsetToExtendedDrivePresentMap = 162;
constexpr std::size_t TotalStructureLength = 196;
constexpr std::size_t RisStartingLba = 130;
constexpr std::size_t RisSize = 138;
constexpr uint8_t Read10 = 0x28, Read16 = 0x88;

// Must give the same eight bytes that lunText prints, low byte first: drive 300 (012Ch) becomes 2C
// 01 00 40 and four zeros.
Address8 lunOf(uint16_t number)
{
    return Address8{static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8), 0, 0x40, 0, 0, 0, 0};
}

} // namespace

void AreaDisk::failRead(unsigned n)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The target is an absolute read count: after 3 reads, failRead(1) stores 4, which the next
    // read reaches. The count moves on afterwards, so one call fails one read.
    failAt_ = n == 0 ? 0 : reads_ + n;
}

std::vector<AreaDisk::BlockRead> AreaDisk::blockReads() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return blockReads_;
}

ScsiAnswer AreaDisk::answer(const ScsiExchange& exchange)
{
    const std::vector<uint8_t>& cdb = exchange.cdb;
    const bool read10 = cdb.size() >= 10 && cdb[0] == Read10;
    const bool read16 = cdb.size() >= 16 && cdb[0] == Read16;
    if (read10 || read16) {
        std::lock_guard<std::mutex> lock(mutex_);
        BlockRead read;
        read.opcode = cdb[0];
        read.lba = read10 ? be32At(cdb.data(), 2) : be64At(cdb.data(), 2);
        read.blocks = read10 ? be16At(cdb.data(), 7) : be32At(cdb.data(), 10);
        // Logged before the failure test, so a failed read is listed too.
        blockReads_.push_back(read);
        if (++reads_ == failAt_) {
            ScsiAnswer failed;
            failed.status = ScsiStatus::CheckCondition;
            // An unrecovered read error, in the first 14 bytes of fixed sense.
            failed.sense = fixedSense(SenseKey::MediumError, 0x11, 0);
            failed.sense.resize(14);
            return failed;
        }
    }
    return SimDisk::answer(exchange);
}

ConfigurationAreaDrives::ConfigurationAreaDrives(BmicController& controller, StorageModel& model,
                                                 uint16_t maxPhysicalUnits)
    : controller_(controller), model_(model), maxPhysicalUnits_(maxPhysicalUnits)
{
    // Published with no drives yet, so Identify Controller already has an answer before the first
    // addDrive.
    publish();
}

std::string ConfigurationAreaDrives::lunText(uint16_t number)
{
    char text[32];
    std::snprintf(text, sizeof text, "CISS:%02X%02X004000000000", number & 0xFF, number >> 8);
    return text;
}

std::shared_ptr<AreaDisk> ConfigurationAreaDrives::addDrive(uint16_t number, uint64_t startLba, uint32_t blocks,
                                                            const std::vector<uint8_t>& area)
{
    auto disk = std::make_shared<AreaDisk>();
    disk->blockCount = startLba + blocks + 64;
    // Cuts the area into whole blocks and pads the last with zeros: with 512-byte blocks, 1000
    // bytes fill two blocks, the second ending in 24 zeros.
    for (std::size_t at = 0; at < area.size(); at += disk->blockSize) {
        std::vector<uint8_t> block(disk->blockSize, 0);
        for (std::size_t i = 0; i < block.size() && at + i < area.size(); ++i)
            block[i] = area[at + i];
        disk->blocks[startLba + at / disk->blockSize] = block;
    }
    model_.attachLun(lunOf(number), disk);

    std::vector<uint8_t> identify(DriveIdentifyBytes, 0);
    putLe(identify.data(), RisStartingLba, 8, startLba);
    putLe(identify.data(), RisSize, 4, blocks);
    controller_.setBlock(BmicOpcode::IdentifyPhysicalDevice, bmicPhysicalDriveParameter(number),
                         bmicPhysicalDriveIndex(number), identify);
    addPresent(number);
    return disk;
}

void ConfigurationAreaDrives::addPresent(uint16_t number)
{
    present_.push_back(number);
    publish();
}

std::vector<uint8_t> ConfigurationAreaDrives::identifyAnswer() const
{
    const bool extended = maxPhysicalUnits_ > 128;
    // Rounds up to whole bytes: 156 units need 20, making an answer of 532 bytes.
    const std::size_t extendedBytes = extended ? (maxPhysicalUnits_ + 7u) / 8u : 0;
    std::vector<uint8_t> answer(IdentifyBytes + extendedBytes, 0);
    putLe(answer.data(), MaximumPhysicalDevices, 2, maxPhysicalUnits_);
    if (extended) {
        putLe(answer.data(), OffsetToExtendedDrivePresentMap, 2, IdentifyBytes);
        putLe(answer.data(), TotalStructureLength, 4, answer.size());
    }
    // The maps overlap: drive 40 sets bit 0 of byte 59 and has no place in the 32-drive map. Drive
    // 130 of 156 units sets bit 2 of byte 528 alone. Bits are ORed in, so a number added twice
    // changes nothing.
    for (uint16_t n : present_) {
        const uint8_t bit = static_cast<uint8_t>(1u << (n % 8));
        if (n < 32)
            answer[DrivePresentMap + n / 8] |= bit;
        if (n < 128)
            answer[BigDrivePresentMap + n / 8] |= bit;
        if (extended && n < maxPhysicalUnits_)
            answer[IdentifyBytes + n / 8] |= bit;
    }
    return answer;
}

void ConfigurationAreaDrives::publish() { controller_.setBlock(BmicOpcode::IdentifyController, identifyAnswer()); }

} // namespace Sim
