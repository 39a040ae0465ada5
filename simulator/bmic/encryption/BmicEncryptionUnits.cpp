// The units of the simulated encryption engine: what its unit requests
// (10h) did to each logical and physical drive, and the logical drive
// status reads that tell it.
#include "simulator/bmic/BmicOpcodes.h"
#include "simulator/bmic/encryption/BmicEncryption.h"

namespace Sim {

namespace {

// The unit request's fields after the sender's password and role.
constexpr size_t KeyType = 20, Index = 24, DriveType = 28;
constexpr uint32_t EncodeKeepingData = 4, EncodeDiscardingData = 8, ReturnToPlaintext = 16;
constexpr size_t EncryptionFlags = 1026;
constexpr uint8_t Encrypted = 0x01;

} // namespace

// Runs from apply with mutex_ already held, so it must not lock. Key type 8 for logical drive 3
// stores {true, 8} under {0, 3}; a later 16 stores {false, 0}. Any other key type is accepted
// without changing the unit.
bool BmicEncryption::applyUnitRequest(const std::vector<uint8_t>& data)
{
    const uint32_t keyType = le32At(data, KeyType);
    const std::pair<uint32_t, uint32_t> unit(le32At(data, DriveType), le32At(data, Index));
    if (refusedUnits_.count(unit) != 0)
        return false;
    if (keyType == EncodeKeepingData || keyType == EncodeDiscardingData)
        units_[unit] = {true, keyType};
    else if (keyType == ReturnToPlaintext)
        units_[unit] = {false, 0};
    return true;
}

bool BmicEncryption::unitEncrypted(uint32_t driveType, uint32_t index) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = units_.find({driveType, index});
    return found != units_.end() && found->second.first;
}

uint32_t BmicEncryption::unitKeyType(uint32_t driveType, uint32_t index) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = units_.find({driveType, index});
    // A unit returned to plaintext has 0 stored, the same result as one never changed.
    return found == units_.end() ? 0 : found->second.second;
}

void BmicEncryption::refuseUnit(uint32_t driveType, uint32_t index)
{
    std::lock_guard<std::mutex> lock(mutex_);
    refusedUnits_.insert({driveType, index});
}

void BmicEncryption::showUnitStates(const std::shared_ptr<BmicEncryption>& engine, BmicController& controller)
{
    // A weak pointer, so this handler does not keep the engine alive; once the engine is gone,
    // answers pass through unchanged.
    std::weak_ptr<BmicEncryption> watched = engine;
    controller.onAnswer(BmicOpcode::SenseLogicalDriveStatus, [watched](const BmicController::Request& request,
                                                           std::vector<uint8_t>& answer) {
        const std::shared_ptr<BmicEncryption> units = watched.lock();
        // An answer too short to hold the flags byte is left as it is, which keeps the writes
        // below in range.
        if (!units || answer.size() <= EncryptionFlags)
            return;
        std::lock_guard<std::mutex> lock(units->mutex_);
        auto found = units->units_.find({LogicalDriveUnit, request.driveIndex});
        if (found == units->units_.end())
            return;
        // Only bit 0 is set or cleared; the other flags stay as the controller answered them.
        if (found->second.first)
            answer[EncryptionFlags] |= Encrypted;
        else
            answer[EncryptionFlags] &= static_cast<uint8_t>(~Encrypted);
    });
}

} // namespace Sim
