#include "simulator/bmic/writeback/WriteBackBmicController.h"

#include "simulator/bmic/BmicVolumeSizes.h"
#include "simulator/kernel/SimBytes.h"

#include <algorithm>
#include <iterator>

namespace Sim {

namespace {

constexpr uint8_t BmicWrite = 0x27;
constexpr uint8_t SenseMnpStatus = 0x72;
constexpr std::size_t MnpStatusDelayOffset = 4;
constexpr uint8_t SenseSurfaceStatus = 0x70;
constexpr std::size_t SurfaceStatusDelayOffset = 100;
constexpr std::size_t SurfaceStatusParallelCountOffset = 1447;

constexpr uint8_t BmicRead = 0x26;
constexpr uint8_t IdentifyLogicalDrive = 0x10;
constexpr uint8_t IdentifyController = 0x11;
constexpr uint8_t SenseLogicalDriveStatus = 0x12;
constexpr uint8_t SenseOriginalConfiguration = 0x55;
constexpr uint8_t SenseConfiguration = 0x50;
constexpr uint8_t SetConfiguration = 0x51;
constexpr uint8_t ChangeConfiguration = 0x54;
constexpr uint8_t LabelLogicalDrive = 0x57;
constexpr uint8_t JoinSplitLogicalDrive = 0x5E;
constexpr uint8_t MirrorDrivePairInfo = 0x5D;
constexpr uint8_t ReorderLogicalDrives = 0x56;
constexpr std::size_t AssignedDrivesOffset = 10;
constexpr std::size_t BreakUpFlagsOffset = 56;
constexpr std::size_t ConfiguredCountOffset = 0;
constexpr std::size_t ExtendedConfiguredCountOffset = 154;
constexpr std::size_t IdentitySize = 512, IdentityLabel = 30, IdentityLabelWidth = 64, IdentityShortId = 26,
                      IdentityVolumeId = 102;
constexpr std::size_t LabelText = 4;

constexpr uint8_t NvramPassThrough = 0x46;
constexpr uint8_t SenseMaintenance = 0x17;
constexpr uint8_t SetMaintenance = 0x16;
constexpr uint8_t ClearControllerConfiguration = 0x6E;
constexpr std::size_t MaintenanceBytes = 512;
constexpr std::size_t MaintenanceTotalLength = 268;

constexpr std::size_t CacheStatusBytes = 512;
constexpr std::size_t CacheStatusTotalLength = 16;

// The answer of a read the model has no block for: CHECK CONDITION,
// invalid field in CDB.
bool unknownBlock(const ScsiAnswer& reply)
{
    return reply.failErrno == 0 && reply.status == 2 && reply.sense.size() > 13 && (reply.sense[2] & 0x0F) == 5 &&
           reply.sense[12] == 0x24 && reply.sense[13] == 0;
}

// A cache configuration status written with new read and write cache
// sizes: the firmware reports their shares of the total (the bytes at 224
// and 225) from then on, as it does for the split it was given.
std::vector<uint8_t> withCachePercentages(const std::vector<uint8_t>& before, std::vector<uint8_t> written)
{
    constexpr std::size_t ReadSize = 4, WriteSize = 6, Total = 38, PercentRead = 224, PercentWrite = 225;
    const auto le16 = [](const std::vector<uint8_t>& b, std::size_t at) { return unsigned{le16At(b.data(), at)}; };
    if (written.size() <= PercentWrite || before.size() <= PercentWrite)
        return written;
    const unsigned total = le16(written, Total);
    const bool resized = le16(written, ReadSize) != le16(before, ReadSize) || le16(written, WriteSize) != le16(before, WriteSize);
    if (total == 0 || !resized)
        return written;
    written[PercentRead] = static_cast<uint8_t>(std::min(100u, le16(written, ReadSize) * 100 / total));
    written[PercentWrite] = static_cast<uint8_t>(std::min(100u, le16(written, WriteSize) * 100 / total));
    return written;
}

} // namespace

WriteBackBmicController::WriteBackBmicController()
{
    setBlock(0xC1, plainCacheStatus());
    setBlock(SenseMaintenance, quietMaintenance());
}

std::vector<uint8_t> WriteBackBmicController::plainCacheStatus()
{
    std::vector<uint8_t> status(CacheStatusBytes, 0);
    putLe16(status.data(), CacheStatusTotalLength, CacheStatusBytes);
    return status;
}

std::vector<uint8_t> WriteBackBmicController::quietMaintenance()
{
    std::vector<uint8_t> record(MaintenanceBytes, 0);
    putLe32(record.data(), MaintenanceTotalLength, MaintenanceBytes);
    return record;
}

void WriteBackBmicController::setMnpStatus(std::vector<uint8_t> bytes)
{
    mnpStatus_ = std::move(bytes);
    setBlock(SenseMnpStatus, mnpStatus_);
}

void WriteBackBmicController::setSurfaceStatus(std::vector<uint8_t> bytes)
{
    surfaceStatus_ = std::move(bytes);
    setBlock(SenseSurfaceStatus, surfaceStatus_);
}

void WriteBackBmicController::countConfigured(std::vector<uint8_t>& identify) const
{
    if (configuredChange_ == 0 || identify.size() <= ConfiguredCountOffset)
        return;
    if (identify[ConfiguredCountOffset] != 0xFF) {
        const int count = identify[ConfiguredCountOffset] + configuredChange_;
        identify[ConfiguredCountOffset] = static_cast<uint8_t>(count < 0 ? 0 : count > 0xFE ? 0xFE : count);
        return;
    }
    if (identify.size() < ExtendedConfiguredCountOffset + 2)
        return;
    const int extended = le16At(identify.data(), ExtendedConfiguredCountOffset);
    const int count = extended + configuredChange_ < 0 ? 0 : extended + configuredChange_;
    putLe16(identify.data(), ExtendedConfiguredCountOffset, static_cast<uint16_t>(count));
}

std::vector<uint8_t> WriteBackBmicController::madeIdentity(uint16_t number) const
{
    std::vector<uint8_t> identity(IdentitySize, 0);
    auto label = madeLabels_.find(number);
    if (label != madeLabels_.end())
        std::copy_n(label->second.begin(), std::min(label->second.size(), IdentityLabelWidth),
                    identity.begin() + IdentityLabel);
    // NAA 6 from the controller's serial number and the drive's number.
    uint32_t serial = 0;
    for (char c : serialNumber)
        serial = serial * 31 + static_cast<uint8_t>(c);
    const uint8_t identifier[16] = {0x60, 0x0C, 0x0D, 0xE0, 0x57, 0x42, 0x00, 0x00,
                                    static_cast<uint8_t>(serial >> 24), static_cast<uint8_t>(serial >> 16),
                                    static_cast<uint8_t>(serial >> 8), static_cast<uint8_t>(serial),
                                    0x00, 0x00, static_cast<uint8_t>(number >> 8), static_cast<uint8_t>(number)};
    std::copy(std::begin(identifier), std::end(identifier), identity.begin() + IdentityVolumeId);
    const uint32_t shortId = (serial << 16) ^ number;
    putLe32(identity.data(), IdentityShortId, shortId);
    return identity;
}

void WriteBackBmicController::forgetMachineAnswers(uint16_t number)
{
    for (uint8_t opcode : {IdentifyLogicalDrive, SenseLogicalDriveStatus, SenseOriginalConfiguration, MirrorDrivePairInfo})
        removeBlock(opcode, 0, number);
}

ScsiAnswer WriteBackBmicController::answer(const ScsiExchange& exchange)
{
    ScsiAnswer reply = BmicController::answer(exchange);
    const std::vector<uint8_t>& cdb = exchange.cdb;
    const bool accepted = reply.status == 0 && reply.failErrno == 0 && reply.commandStatus == 0;
    if (cdb.size() < 10)
        return reply;
    const uint8_t opcode = cdb[6];
    const uint16_t driveIndex = static_cast<uint16_t>(cdb[1] | (cdb[9] << 8));
    if (cdb[0] == BmicRead) {
        if (accepted && opcode == SenseConfiguration && reply.dataIn.size() > AssignedDrivesOffset + 1)
            configured_[driveIndex] =
                (reply.dataIn[AssignedDrivesOffset] | reply.dataIn[AssignedDrivesOffset + 1]) != 0;
        if (accepted && opcode == IdentifyController)
            countConfigured(reply.dataIn);
        // A drive made here that the machine gave no identity.
        if (!accepted && opcode == IdentifyLogicalDrive && madeLabels_.count(driveIndex) != 0 && unknownBlock(reply)) {
            ScsiAnswer identity;
            identity.dataIn = madeIdentity(driveIndex);
            identity.dataIn.resize(std::min<std::size_t>(identity.dataIn.size(), exchange.dataInLength));
            showChanges(opcode, driveIndex, identity.dataIn);
            return identity;
        }
        // The pairs of a mirror as the controller holds it now.
        ScsiAnswer pairs;
        if (!accepted && opcode == MirrorDrivePairInfo && unknownBlock(reply) && mirrorPairsNow(driveIndex, pairs.dataIn)) {
            pairs.dataIn.resize(std::min<std::size_t>(pairs.dataIn.size(), exchange.dataInLength));
            return pairs;
        }
        if (accepted)
            showChanges(opcode, driveIndex, reply.dataIn);
        return reply;
    }
    if (accepted)
        noteReenable(opcode, driveIndex);
    if (!accepted || cdb[0] != BmicWrite || exchange.dataOut.empty())
        return reply;
    switch (opcode) {
    case 0x63:
        setBlock(0x64, exchange.dataOut);
        break;
    case SetMaintenance:
        setBlock(SenseMaintenance, exchange.dataOut);
        break;
    case ClearControllerConfiguration:
        clearConfiguration(exchange.dataOut);
        break;
    case SetConfiguration: {
        const bool now = exchange.dataOut.size() > AssignedDrivesOffset + 1 &&
                         (exchange.dataOut[AssignedDrivesOffset] | exchange.dataOut[AssignedDrivesOffset + 1]) != 0;
        std::vector<uint8_t> record = exchange.dataOut;
        if (now)
            fillDerivedVolumeSizes(record);
        noteConfiguration(driveIndex, record);
        // A drive taken away senses as a number never configured, not as
        // the record that took it away (which still holds its sizes).
        if (now)
            setBlock(SenseConfiguration, 0, driveIndex, record);
        else
            removeBlock(SenseConfiguration, 0, driveIndex);
        auto before = configured_.find(driveIndex);
        const bool was = before != configured_.end() && before->second;
        configuredChange_ += (now ? 1 : 0) - (was ? 1 : 0);
        configured_[driveIndex] = now;
        if (!now) {
            madeLabels_.erase(driveIndex);
            forgetMachineAnswers(driveIndex);
        } else if (!was) {
            madeLabels_.emplace(driveIndex, std::vector<uint8_t>());
        }
        break;
    }
    case ChangeConfiguration:
        // The new layout of a configured drive.
        if (exchange.dataOut.size() > AssignedDrivesOffset + 1 &&
            (exchange.dataOut[AssignedDrivesOffset] | exchange.dataOut[AssignedDrivesOffset + 1]) != 0) {
            std::vector<uint8_t> record = exchange.dataOut;
            // Break-up flags ask for a split or a join, which a change
            // does not carry out; they are not kept.
            if (record.size() > BreakUpFlagsOffset)
                record[BreakUpFlagsOffset] = 0;
            rederiveSizes(driveIndex, record);
            fillDerivedVolumeSizes(record);
            noteConfiguration(driveIndex, record);
            setBlock(SenseConfiguration, 0, driveIndex, record);
        }
        break;
    case ReorderLogicalDrives:
        renumber(exchange.dataOut);
        break;
    case JoinSplitLogicalDrive:
        if (!joinOrSplit(driveIndex, exchange.dataOut)) {
            reply.status = 2;
            reply.sense = fixedSense(0x05, 0x26, 0x00); // invalid field in parameter list
            reply.commandStatus = 1;
        }
        break;
    case LabelLogicalDrive: {
        auto made = madeLabels_.find(driveIndex);
        if (made != madeLabels_.end() && exchange.dataOut.size() > LabelText)
            made->second.assign(exchange.dataOut.begin() + LabelText,
                                exchange.dataOut.begin() + std::min(exchange.dataOut.size(), LabelText + IdentityLabelWidth));
        else if (made == madeLabels_.end() && !noteLabel(driveIndex, exchange.dataOut)) {
            reply.status = 2;
            reply.sense = fixedSense(0x05, 0x26, 0x00); // invalid field in parameter list
            reply.commandStatus = 1;
        }
        break;
    }
    case 0x62:
        if (exchange.dataOut.size() >= 2 && mnpStatus_.size() >= MnpStatusDelayOffset + 2) {
            mnpStatus_[MnpStatusDelayOffset] = exchange.dataOut[0];
            mnpStatus_[MnpStatusDelayOffset + 1] = exchange.dataOut[1];
            setBlock(SenseMnpStatus, mnpStatus_);
        }
        break;
    case NvramPassThrough:
        // A write (CDB byte 3 set) to the device at the I2C id of byte 2 is
        // what the reads of that id answer from then on.
        if (cdb[3] == 0x01)
            setBlock(NvramPassThrough, uint32_t(cdb[2]) << 24, 0, exchange.dataOut);
        break;
    case 0xC0:
        // Set Controller Cache Configuration Status; the SSD cache requests
        // of the same opcode go to drive index 1.
        if (driveIndex == 0)
            setBlock(0xC1, withCachePercentages(blockOf(0xC1), exchange.dataOut));
        break;
    case 0x60:
        if (exchange.dataOut.size() >= 3 && surfaceStatus_.size() > SurfaceStatusParallelCountOffset) {
            surfaceStatus_[SurfaceStatusDelayOffset] = exchange.dataOut[0];
            surfaceStatus_[SurfaceStatusDelayOffset + 1] = exchange.dataOut[1];
            if (exchange.dataOut[2] != 0)
                surfaceStatus_[SurfaceStatusParallelCountOffset] = exchange.dataOut[2];
            setBlock(SenseSurfaceStatus, surfaceStatus_);
        }
        break;
    default:
        break;
    }
    return reply;
}

} // namespace Sim
