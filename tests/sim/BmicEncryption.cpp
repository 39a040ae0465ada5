/*
 * Simulates a controller's encryption engine behind its read and write handlers. Writes are
 * checked against the stored passwords, and each one is recorded together with its outcome. Reads
 * return blocks set by a test or built from the current state. The handlers and the test's own
 * calls share that state under one mutex, which is not recursive, so a method holding it must not
 * call another that locks.
 */
#include "tests/sim/BmicEncryption.h"

#include <algorithm>

namespace Sim {

namespace {

constexpr size_t BlockBytes = 512;
constexpr size_t EncryptionStatusOffset = 282;
constexpr uint32_t VerifyPassword = 0x14;
constexpr uint32_t PasswordStatus = 9;

// Where a set carries the sender's password and role: at 0 and 16, at 4
// and 0 for the password and role-service sets, nowhere for the sets sent
// without a login.
struct Credentials {
    bool carried;
    size_t password;
    size_t role;
};

Credentials credentialsOf(uint32_t subCommand)
{
    switch (subCommand) {
    case 0x0C: // password
    case 0x20: // role services
    case 0x21: // role services reset
        return {true, 4, 0};
    case 0x0B: // server name
    case 0x12: // return to factory
    case 0x16: // password recovery
    case 0x18: // rescan keys
    case 0x1A: // unlock volumes
        return {false, 0, 0};
    // All other sets, VerifyPassword among them, carry the password in bytes 0 to 15 and the role
    // from byte 16.
    default:
        return {true, 0, 16};
    }
}

} // namespace

// Gives 0 when fewer than four bytes remain at the offset, so a set too short to hold a role is
// checked as role 0.
uint32_t le32At(const std::vector<uint8_t>& bytes, size_t offset)
{
    if (offset + 4 > bytes.size())
        return 0;
    return uint32_t(bytes[offset]) | (uint32_t(bytes[offset + 1]) << 8) | (uint32_t(bytes[offset + 2]) << 16) |
           (uint32_t(bytes[offset + 3]) << 24);
}

// Writes the lowest byte first, growing the block with zeros if needed: 0x01020304 is stored as 04
// 03 02 01.
void putLe32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    if (bytes.size() < offset + 4)
        bytes.resize(offset + 4, 0);
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Ends at the first zero byte, at the width or at the end of the data, whichever comes first, so a
// text that fills its whole field needs no terminator.
std::string textAt(const std::vector<uint8_t>& bytes, size_t offset, size_t width)
{
    if (offset >= bytes.size())
        return std::string();
    const auto begin = bytes.begin() + static_cast<long>(offset);
    const auto limit = bytes.begin() + static_cast<long>(std::min(bytes.size(), offset + width));
    return std::string(begin, std::find(begin, limit, 0));
}

std::shared_ptr<BmicEncryption> BmicEncryption::attach(BmicController& controller)
{
    auto engine = std::make_shared<BmicEncryption>();
    // Taken before the identify handler is registered below, since from then on such reads are
    // answered by the engine. The status at offset 282 starts from this block.
    std::vector<uint8_t> identify = controller.blockOf(IdentifyOpcode);
    identify.resize(std::max(identify.size(), BlockBytes), 0);
    engine->identify_ = std::move(identify);
    engine->encryptionStatus_ = le32At(engine->identify_, EncryptionStatusOffset);
    // The handlers share ownership of the engine, so it stays alive while the controller keeps
    // them, even if the caller drops the returned pointer.
    controller.onRead(Opcode, [engine](const BmicController::Request& request) { return engine->sense(request.parameter); });
    controller.onWrite(Opcode, [engine](const BmicController::Request& request, BmicController::Fault& fault) {
        return engine->write(request, fault);
    });
    controller.onRead(IdentifyOpcode, [engine](const BmicController::Request&) { return engine->identify(); });
    return engine;
}

BmicController::Fault BmicEncryption::refusal()
{
    return checkCondition(5, 0x26, 0); // invalid field in parameter list
}

void BmicEncryption::setPassword(int role, const std::string& password)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Cut to the 16 bytes that credentialsHold compares; a longer stored password could never
    // match.
    passwords_[role] = password.substr(0, 16);
}

std::string BmicEncryption::password(int role) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = passwords_.find(role);
    return found == passwords_.end() ? std::string() : found->second;
}

void BmicEncryption::setAttemptsLeft(int role, uint32_t attempts)
{
    std::lock_guard<std::mutex> lock(mutex_);
    attempts_[role] = attempts;
}

uint32_t BmicEncryption::attemptsLeft(int role) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = attempts_.find(role);
    return found == attempts_.end() ? 0 : found->second;
}

void BmicEncryption::setSense(uint32_t subCommand, std::vector<uint8_t> block)
{
    block.resize(BlockBytes, 0);
    std::lock_guard<std::mutex> lock(mutex_);
    senses_[subCommand] = std::move(block);
}

void BmicEncryption::setEncryptionStatus(uint32_t status)
{
    std::lock_guard<std::mutex> lock(mutex_);
    encryptionStatus_ = status;
}

uint32_t BmicEncryption::encryptionStatus() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return encryptionStatus_;
}

void BmicEncryption::setIdentify(std::vector<uint8_t> block)
{
    // A shorter block is padded to 512 bytes, a longer one keeps its length. The status kept apart
    // is not taken from the new block: identify() writes it over bytes 282 to 285.
    block.resize(std::max(block.size(), BlockBytes), 0);
    std::lock_guard<std::mutex> lock(mutex_);
    identify_ = std::move(block);
}

std::vector<BmicEncryption::Set> BmicEncryption::sets() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return sets_;
}

std::vector<BmicEncryption::Set> BmicEncryption::sets(uint32_t subCommand) const
{
    std::vector<Set> chosen;
    // Takes no lock here because sets() locks for itself; the loop runs over the copy it returns.
    for (const Set& set : sets())
        if (set.subCommand == subCommand)
            chosen.push_back(set);
    return chosen;
}

void BmicEncryption::clearSets()
{
    std::lock_guard<std::mutex> lock(mutex_);
    sets_.clear();
}

std::vector<uint8_t> BmicEncryption::identify() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<uint8_t> block = identify_;
    putLe32(block, EncryptionStatusOffset, encryptionStatus_);
    return block;
}

// A block given through setSense wins over the built one, also for PasswordStatus, where it hides
// the live attempt counts. Any other subcommand without a block reads as 512 zeros.
std::vector<uint8_t> BmicEncryption::sense(uint32_t subCommand) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = senses_.find(subCommand);
    if (found != senses_.end())
        return found->second;
    std::vector<uint8_t> block(BlockBytes, 0);
    if (subCommand == PasswordStatus) {
        putLe32(block, 0, 2);
        putLe32(block, 4, attempts_.at(CryptoOfficer));
        putLe32(block, 12, attempts_.at(User));
    }
    return block;
}

// Expects the caller to hold the mutex. A role without a password, or with an empty one, never
// passes, so blank credentials are not accepted by matching a blank entry.
bool BmicEncryption::credentialsHold(uint32_t subCommand, const std::vector<uint8_t>& data) const
{
    const Credentials where = credentialsOf(subCommand);
    if (!where.carried)
        return true;
    const int role = static_cast<int>(le32At(data, where.role));
    auto found = passwords_.find(role);
    return found != passwords_.end() && !found->second.empty() &&
           textAt(data, where.password, 16) == found->second;
}

// Returns true when the set is refused, with the fault filled in, and false when it is accepted.
bool BmicEncryption::write(const BmicController::Request& request, BmicController::Fault& fault)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Set set;
    set.subCommand = request.parameter;
    set.data = request.dataOut;
    bool accepted = true;
    if (request.parameter == VerifyPassword) {
        const int role = static_cast<int>(le32At(request.dataOut, 16));
        auto left = attempts_.find(role);
        // With no attempts left even the right password is refused, and the count stays at 0
        // instead of wrapping around. A role without a count is refused too.
        if (left == attempts_.end() || left->second == 0) {
            accepted = false;
        } else if (credentialsHold(VerifyPassword, request.dataOut)) {
            // A right password restores the full count, so only wrong ones in a row add up.
            left->second = StartingAttempts;
        } else {
            --left->second;
            accepted = false;
        }
    } else {
        // A wrong password in any other set is refused without costing an attempt.
        accepted = credentialsHold(request.parameter, request.dataOut);
    }
    set.accepted = accepted;
    // Refused sets are kept as well, so a test can tell them apart by their accepted flag.
    sets_.push_back(std::move(set));
    if (!accepted)
        fault = refusal();
    return !accepted;
}

} // namespace Sim
