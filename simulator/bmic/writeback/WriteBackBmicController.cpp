/*
 * Lets the base controller answer each exchange first, then turns accepted writes into changed
 * state, so later reads report what was written. Most writes end in setBlock, which replaces the
 * block the base answers the matching sense from. Where a stored block is not enough, the reply is
 * adjusted on its way out: the configured count, a made drive's identity, mirror pairs and
 * whatever showChanges overlays. The cases share maps keyed by logical drive number, filled by
 * configuration reads as well as writes, so what was sensed earlier affects how a later write is
 * counted.
 */
#include "simulator/bmic/writeback/WriteBackBmicController.h"

#include "simulator/bmic/BmicCdb.h"
#include "simulator/bmic/BmicOpcodes.h"
#include "simulator/bmic/BmicVolumeSizes.h"
#include "simulator/bmic/CissStatus.h"
#include "simulator/kernel/SimBytes.h"

#include <algorithm>
#include <iterator>

namespace Sim {

namespace {

constexpr std::size_t MnpStatusDelayOffset = 4;
constexpr std::size_t SurfaceStatusDelayOffset = 100;
constexpr std::size_t SurfaceStatusParallelCountOffset = 1447;

// A drive counts as configured when either byte of this word is nonzero, in reads and writes
// alike.
constexpr std::size_t AssignedDrivesOffset = 10;
constexpr std::size_t BreakUpFlagsOffset = 56;
constexpr std::size_t ConfiguredCountOffset = 0;
// Holds the configured count when the byte at 0 is FFh.
constexpr std::size_t ExtendedConfiguredCountOffset = 154;
constexpr std::size_t IdentitySize = 512, IdentityLabel = 30, IdentityLabelWidth = 64, IdentityShortId = 26,
                      IdentityVolumeId = 102;
// The label's text starts here in a Label Logical Drive buffer, after four leading bytes.
constexpr std::size_t LabelText = 4;

constexpr std::size_t MaintenanceBytes = 512;
constexpr std::size_t MaintenanceTotalLength = 268;

constexpr std::size_t CacheStatusBytes = 512;
constexpr std::size_t CacheStatusTotalLength = 16;

// The answer of a read the model has no block for: CHECK CONDITION,
// invalid field in CDB.
bool unknownBlock(const ScsiAnswer& reply)
{
    // The sense must hold at least 14 bytes because bytes 12 and 13 are read. A reply with
    // failErrno set is not taken for a missing block, whatever its sense says.
    return reply.failErrno == 0 && reply.status == ScsiStatus::CheckCondition && reply.sense.size() > 13 &&
           (reply.sense[2] & 0x0F) == SenseKey::IllegalRequest &&
           reply.sense[12] == 0x24 && reply.sense[13] == 0;
}

// A cache configuration status written with new read and write cache
// sizes: the firmware reports their shares of the total (the bytes at 224
// and 225) from then on, as it does for the split it was given.
std::vector<uint8_t> withCachePercentages(const std::vector<uint8_t>& before, std::vector<uint8_t> written)
{
    constexpr std::size_t ReadSize = 4, WriteSize = 6, Total = 38, PercentRead = 224, PercentWrite = 225;
    // Widening to unsigned keeps the products below in range: 65535 * 100 still fits.
    const auto le16 = [](const std::vector<uint8_t>& b, std::size_t at) { return unsigned{le16At(b.data(), at)}; };
    if (written.size() <= PercentWrite || before.size() <= PercentWrite)
        return written;
    const unsigned total = le16(written, Total);
    const bool resized = le16(written, ReadSize) != le16(before, ReadSize) || le16(written, WriteSize) != le16(before, WriteSize);
    // Returning early avoids dividing by a zero total, and leaves the percentages as written when
    // neither cache size changed.
    if (total == 0 || !resized)
        return written;
    // The share is truncated and held at 100. With a total of 4096, a read size of 1024 gives 25
    // and a write size of 3072 gives 75.
    written[PercentRead] = static_cast<uint8_t>(std::min(100u, le16(written, ReadSize) * 100 / total));
    written[PercentWrite] = static_cast<uint8_t>(std::min(100u, le16(written, WriteSize) * 100 / total));
    return written;
}

} // namespace

// Registers the two default blocks so their reads have an answer before any write. The MNP and
// surface status buffers are not registered here; their setters or an accepted delay write do
// that.
WriteBackBmicController::WriteBackBmicController()
{
    setBlock(BmicOpcode::SenseControllerCacheConfiguration, plainCacheStatus());
    setBlock(BmicOpcode::SenseMaintenance, quietMaintenance());
}

std::vector<uint8_t> WriteBackBmicController::plainCacheStatus()
{
    std::vector<uint8_t> status(CacheStatusBytes, 0);
    // The length is little-endian, so 512 is stored as 00h 02h at bytes 16 and 17.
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
    // The member copy is kept beside the block because a later delay write patches two bytes of it
    // and registers the whole buffer again. The block is set from the member, since the parameter
    // has been moved from.
    mnpStatus_ = std::move(bytes);
    setBlock(BmicOpcode::SenseMnpStatus, mnpStatus_);
}

void WriteBackBmicController::setSurfaceStatus(std::vector<uint8_t> bytes)
{
    // A buffer of 1447 bytes or fewer is answered as given, but later Set Surface Analysis Delay
    // writes then leave it unchanged, as the parallel count would lie past its end.
    surfaceStatus_ = std::move(bytes);
    setBlock(BmicOpcode::SenseSurfaceStatus, surfaceStatus_);
}

// Works on the reply alone, adding the net change held in configuredChange_, so repeated reads do
// not add it up.
void WriteBackBmicController::countConfigured(std::vector<uint8_t>& identify) const
{
    if (configuredChange_ == 0 || identify.size() <= ConfiguredCountOffset)
        return;
    if (identify[ConfiguredCountOffset] != 0xFF) {
        const int count = identify[ConfiguredCountOffset] + configuredChange_;
        // The sum is held between 0 and FEh, because FFh would send the reader to the extended
        // word. A count of 2 with a change of -1 gives 1; FEh with +1 stays FEh.
        identify[ConfiguredCountOffset] = static_cast<uint8_t>(count < 0 ? 0 : count > 0xFE ? 0xFE : count);
        return;
    }
    if (identify.size() < ExtendedConfiguredCountOffset + 2)
        return;
    const int extended = le16At(identify.data(), ExtendedConfiguredCountOffset);
    const int count = extended + configuredChange_ < 0 ? 0 : extended + configuredChange_;
    putLe16(identify.data(), ExtendedConfiguredCountOffset, static_cast<uint16_t>(count));
}

// Builds the identity from the serial number and the drive number alone, apart from the label, so
// repeated reads of one drive give the same identifiers. A label shorter than 64 bytes is followed
// by zeros.
std::vector<uint8_t> WriteBackBmicController::madeIdentity(uint16_t number) const
{
    std::vector<uint8_t> identity(IdentitySize, 0);
    auto label = madeLabels_.find(number);
    if (label != madeLabels_.end())
        std::copy_n(label->second.begin(), std::min(label->second.size(), IdentityLabelWidth),
                    identity.begin() + IdentityLabel);
    // NAA 6 from the controller's serial number and the drive's number.
    uint32_t serial = 0;
    // A hash that wraps at 32 bits: the serial "12" gives 49 * 31 + 50 = 1569. The cast keeps
    // characters from 80h up from counting as negative.
    for (char c : serialNumber)
        serial = serial * 31 + static_cast<uint8_t>(c);
    const uint8_t identifier[16] = {0x60, 0x0C, 0x0D, 0xE0, 0x57, 0x42, 0x00, 0x00,
                                    static_cast<uint8_t>(serial >> 24), static_cast<uint8_t>(serial >> 16),
                                    static_cast<uint8_t>(serial >> 8), static_cast<uint8_t>(serial),
                                    0x00, 0x00, static_cast<uint8_t>(number >> 8), static_cast<uint8_t>(number)};
    std::copy(std::begin(identifier), std::end(identifier), identity.begin() + IdentityVolumeId);
    // The low half is the drive number and the high half the low 16 bits of the hash, so drives of
    // one controller differ. Hash 1569 (0621h) and drive 5 give 06210005h.
    const uint32_t shortId = (serial << 16) ^ number;
    putLe32(identity.data(), IdentityShortId, shortId);
    return identity;
}

// These blocks have to go because the base would otherwise keep accepting the reads, and answer
// only builds an identity or mirror pairs after a refusal.
void WriteBackBmicController::forgetMachineAnswers(uint16_t number)
{
    for (uint8_t opcode : {BmicOpcode::IdentifyLogicalDrive, BmicOpcode::SenseLogicalDriveStatus, BmicOpcode::SenseOriginalLogicalDriveConfiguration, BmicOpcode::MirrorDrivePairInfo})
        removeBlock(opcode, 0, number);
}

ScsiAnswer WriteBackBmicController::answer(const ScsiExchange& exchange)
{
    ScsiAnswer reply = BmicController::answer(exchange);
    const std::vector<uint8_t>& cdb = exchange.cdb;
    const bool accepted = bmicAccepted(reply);
    // The opcode and drive index are read from the CDB below, so a shorter one gets the base's
    // reply untouched.
    if (cdb.size() < 10)
        return reply;
    const uint8_t opcode = cdb[BmicCdb::Command];
    const uint16_t driveIndex = bmicDriveIndex(cdb);
    if (cdb[0] == BmicCdb::Read) {
        // Reads teach the controller which drives are configured; a later configuration write is
        // counted against this.
        if (accepted && opcode == BmicOpcode::SenseLogicalDriveConfiguration && reply.dataIn.size() > AssignedDrivesOffset + 1)
            configured_[driveIndex] =
                (reply.dataIn[AssignedDrivesOffset] | reply.dataIn[AssignedDrivesOffset + 1]) != 0;
        if (accepted && opcode == BmicOpcode::IdentifyController)
            countConfigured(reply.dataIn);
        // A drive made here that the machine gave no identity.
        if (!accepted && opcode == BmicOpcode::IdentifyLogicalDrive && madeLabels_.count(driveIndex) != 0 && unknownBlock(reply)) {
            // A fresh answer replaces the refusal, so no status or sense of it remains. It is cut
            // to the length asked for, and showChanges is called here because this path returns
            // before the general call.
            ScsiAnswer identity;
            identity.dataIn = madeIdentity(driveIndex);
            identity.dataIn.resize(std::min<std::size_t>(identity.dataIn.size(), exchange.dataInLength));
            showChanges(opcode, driveIndex, identity.dataIn);
            return identity;
        }
        // The pairs of a mirror as the controller holds it now.
        ScsiAnswer pairs;
        if (!accepted && opcode == BmicOpcode::MirrorDrivePairInfo && unknownBlock(reply) && mirrorPairsNow(driveIndex, pairs.dataIn)) {
            pairs.dataIn.resize(std::min<std::size_t>(pairs.dataIn.size(), exchange.dataInLength));
            return pairs;
        }
        if (accepted)
            showChanges(opcode, driveIndex, reply.dataIn);
        return reply;
    }
    // Comes before the check for data, so an accepted command that carries none is still noted.
    if (accepted)
        noteReenable(opcode, driveIndex);
    if (!accepted || cdb[0] != BmicCdb::Write || exchange.dataOut.empty())
        return reply;
    switch (opcode) {
    case BmicOpcode::SetControllerParameters:
        setBlock(BmicOpcode::SenseControllerParameters, exchange.dataOut);
        break;
    case BmicOpcode::SetMaintenance:
        setBlock(BmicOpcode::SenseMaintenance, exchange.dataOut);
        break;
    case BmicOpcode::ClearControllerConfiguration:
        clearConfiguration(exchange.dataOut);
        break;
    case BmicOpcode::SetLogicalDriveConfiguration: {
        const bool now = exchange.dataOut.size() > AssignedDrivesOffset + 1 &&
                         (exchange.dataOut[AssignedDrivesOffset] | exchange.dataOut[AssignedDrivesOffset + 1]) != 0;
        std::vector<uint8_t> record = exchange.dataOut;
        // Only a configured record has sizes to work out, and they are filled in before the record
        // is noted and stored.
        if (now)
            fillDerivedVolumeSizes(record);
        noteConfiguration(driveIndex, record);
        // A drive taken away senses as a number never configured, not as
        // the record that took it away (which still holds its sizes).
        if (now)
            setBlock(BmicOpcode::SenseLogicalDriveConfiguration, 0, driveIndex, record);
        else
            removeBlock(BmicOpcode::SenseLogicalDriveConfiguration, 0, driveIndex);
        auto before = configured_.find(driveIndex);
        const bool was = before != configured_.end() && before->second;
        // Only a change of state counts: making a drive adds 1, writing it again adds 0, taking it
        // away subtracts 1. A number neither sensed nor written before counts as unconfigured.
        configuredChange_ += (now ? 1 : 0) - (was ? 1 : 0);
        configured_[driveIndex] = now;
        if (!now) {
            madeLabels_.erase(driveIndex);
            forgetMachineAnswers(driveIndex);
        } else if (!was) {
            // The empty label marks the number as made here, which lets answer build its identity.
            // Rewriting a drive already configured does not get here, so it is not marked as made
            // and an existing label stays.
            madeLabels_.emplace(driveIndex, std::vector<uint8_t>());
        }
        break;
    }
    case BmicOpcode::ChangeLogicalDriveConfiguration:
        // The new layout of a configured drive.
        if (exchange.dataOut.size() > AssignedDrivesOffset + 1 &&
            (exchange.dataOut[AssignedDrivesOffset] | exchange.dataOut[AssignedDrivesOffset + 1]) != 0) {
            std::vector<uint8_t> record = exchange.dataOut;
            // Break-up flags ask for a split or a join, which a change
            // does not carry out; they are not kept.
            if (record.size() > BreakUpFlagsOffset)
                record[BreakUpFlagsOffset] = 0;
            // Sizes are worked out against the last known configuration, so this comes before
            // noteConfiguration is handed the new record.
            rederiveSizes(driveIndex, record);
            fillDerivedVolumeSizes(record);
            noteConfiguration(driveIndex, record);
            setBlock(BmicOpcode::SenseLogicalDriveConfiguration, 0, driveIndex, record);
        }
        break;
    case BmicOpcode::ReorderLogicalDrives:
        renumber(exchange.dataOut);
        break;
    case BmicOpcode::JoinSplitLogicalDrive:
        // The base has already accepted the command, so a refusal is written over its reply:
        // status, sense and command status together.
        if (!joinOrSplit(driveIndex, exchange.dataOut)) {
            reply.status = ScsiStatus::CheckCondition;
            reply.sense = fixedSense(SenseKey::IllegalRequest, 0x26, 0x00); // invalid field in parameter list
            reply.commandStatus = CissStatus::TargetStatus;
        }
        break;
    case BmicOpcode::LabelLogicalDrive: {
        // A made drive takes up to 64 bytes of text from byte 4 on, with no identifier check; a
        // buffer of 4 bytes or fewer is accepted and changes nothing. Labels for other drives go
        // through noteLabel, which may refuse them.
        auto made = madeLabels_.find(driveIndex);
        if (made != madeLabels_.end() && exchange.dataOut.size() > LabelText)
            made->second.assign(exchange.dataOut.begin() + LabelText,
                                exchange.dataOut.begin() + std::min(exchange.dataOut.size(), LabelText + IdentityLabelWidth));
        else if (made == madeLabels_.end() && !noteLabel(driveIndex, exchange.dataOut)) {
            reply.status = ScsiStatus::CheckCondition;
            reply.sense = fixedSense(SenseKey::IllegalRequest, 0x26, 0x00); // invalid field in parameter list
            reply.commandStatus = CissStatus::TargetStatus;
        }
        break;
    }
    case BmicOpcode::SetMnpDelay:
        // The two delay bytes are copied in the order they arrive, and the rest of the status is
        // kept.
        if (exchange.dataOut.size() >= 2 && mnpStatus_.size() >= MnpStatusDelayOffset + 2) {
            mnpStatus_[MnpStatusDelayOffset] = exchange.dataOut[0];
            mnpStatus_[MnpStatusDelayOffset + 1] = exchange.dataOut[1];
            setBlock(BmicOpcode::SenseMnpStatus, mnpStatus_);
        }
        break;
    case BmicOpcode::NvramPassThrough:
        // A write (CDB byte 3 set) to the device at the I2C id of byte 2 is
        // what the reads of that id answer from then on.
        if (cdb[3] == 0x01)
            setBlock(BmicOpcode::NvramPassThrough, uint32_t(cdb[2]) << 24, 0, exchange.dataOut);
        break;
    case BmicOpcode::SetControllerCacheConfiguration:
        // Set Controller Cache Configuration Status; the SSD cache requests
        // of the same opcode go to drive index 1.
        if (driveIndex == 0)
            setBlock(BmicOpcode::SenseControllerCacheConfiguration, withCachePercentages(blockOf(BmicOpcode::SenseControllerCacheConfiguration), exchange.dataOut));
        break;
    case BmicOpcode::SetSurfaceAnalysisDelay:
        if (exchange.dataOut.size() >= 3 && surfaceStatus_.size() > SurfaceStatusParallelCountOffset) {
            surfaceStatus_[SurfaceStatusDelayOffset] = exchange.dataOut[0];
            surfaceStatus_[SurfaceStatusDelayOffset + 1] = exchange.dataOut[1];
            // A zero count leaves the current one in place while the delay is still updated.
            if (exchange.dataOut[2] != 0)
                surfaceStatus_[SurfaceStatusParallelCountOffset] = exchange.dataOut[2];
            setBlock(BmicOpcode::SenseSurfaceStatus, surfaceStatus_);
        }
        break;
    default:
        break;
    }
    return reply;
}

} // namespace Sim
