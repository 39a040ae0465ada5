/*
 * Handlers that attach registers on a controller route its reads and writes of the encryption
 * command into one shared engine. A write is checked against the refusal list and the credentials
 * it carries, changes the model in apply, and is recorded with its outcome whether accepted or
 * not. A read is answered from a block a test set, or else built from that same model. One mutex
 * guards the state: the public methods, sense, write and identify take it, while rolesBlock,
 * credentialsHold, apply and factoryReset expect it to be held already.
 */
#include "simulator/bmic/encryption/BmicEncryption.h"

#include <algorithm>

namespace Sim {

namespace {

constexpr size_t BlockBytes = 512;
// The status word takes bytes 282 to 285 of the identify reply; attach and setIdentify both pad
// the block to at least 512 bytes, so writing it stays in range.
constexpr size_t EncryptionStatusOffset = 282;
constexpr uint32_t StatusEncryptionOn = 0x1;
constexpr uint32_t StatusLocalKeys = 0x4;
constexpr uint32_t StatusSelfTestFailed = 0x8;
constexpr uint32_t StatusPlaintextVolumes = 0x80000;
// The password and recovery-parameter bits the identify reply reports as
// their sets are carried out.
constexpr uint32_t StatusCryptoPasswordSet = 0x800;
constexpr uint32_t StatusUserPasswordSet = 0x1000;
constexpr uint32_t StatusRecoveryParamsSet = 0x10000;

// Where a set carries the sender's password and role: at 0 and 16, at 4
// and 0 for the password and role-service sets, nowhere for the sets sent
// without a login.
struct Credentials {
    bool carried;
    size_t password;
    size_t role;
};

// The layout chosen here must agree with the offsets in apply: a password of 16 bytes and a role
// of 4 fill bytes 0 to 19 in either order, so the fields of a set with a login start at 20, while
// those without one start at 0.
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
    default:
        return {true, 0, 16};
    }
}

} // namespace

// An offset at or past the end gives an empty string, and a field that runs past the end is cut
// there: offset 24 and width 16 in 30 bytes read bytes 24 to 29. A field without a zero byte is
// taken at full width.
std::string textAt(const std::vector<uint8_t>& bytes, size_t offset, size_t width)
{
    if (offset >= bytes.size())
        return std::string();
    const auto begin = bytes.begin() + static_cast<long>(offset);
    const auto limit = bytes.begin() + static_cast<long>(std::min(bytes.size(), offset + width));
    return std::string(begin, std::find(begin, limit, 0));
}

std::vector<BmicEncryption::Role> BmicEncryption::defaultRoles()
{
    return {{0, "Crypto", 0xFFFFFF}, {1, "User", 0x000440}, {2, "Anonymous", 0x000008}};
}

// The handlers share ownership of the engine, so it lives as long as any of them is held, even if
// the caller drops the returned pointer.
std::shared_ptr<BmicEncryption> BmicEncryption::attach(BmicController& controller)
{
    auto engine = std::make_shared<BmicEncryption>();
    // Read before the identify handler is registered below, because from then on the engine
    // answers that command itself.
    std::vector<uint8_t> identify = controller.blockOf(IdentifyOpcode);
    identify.resize(std::max(identify.size(), BlockBytes), 0);
    engine->identify_ = std::move(identify);
    // The mode bits start from the controller's own block, since identify overwrites this word
    // with encryptionStatus_ in each reply.
    engine->encryptionStatus_ = le32At(engine->identify_, EncryptionStatusOffset);
    controller.onRead(Opcode, [engine](const BmicController::Request& request) { return engine->sense(request.parameter); });
    controller.onWrite(Opcode, [engine](const BmicController::Request& request, BmicController::Fault& fault) {
        return engine->write(request, fault);
    });
    controller.onRead(IdentifyOpcode, [engine](const BmicController::Request&) { return engine->identify(); });
    return engine;
}

BmicController::Fault BmicEncryption::refusal()
{
    return checkCondition(SenseKey::IllegalRequest, 0x26, 0); // invalid field in parameter list
}

void BmicEncryption::setPassword(int role, const std::string& password)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Cut to the 16 bytes that credentialsHold reads from a set; a longer stored password could
    // never match.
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

void BmicEncryption::setRoles(std::vector<Role> roles)
{
    std::lock_guard<std::mutex> lock(mutex_);
    roles_ = std::move(roles);
    // A block set for sense 2 would hide the new roles, as sense looks in senses_ first.
    senses_.erase(2);
}

std::vector<uint8_t> BmicEncryption::roleTable() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return rolesBlock();
}

// The count comes first, then 20-byte entries from byte 4: value, 15 bytes of name, capabilities.
// Entry 1 has its value at 24, its name at 25 to 39 and its capabilities at 40. At most ten roles
// are written, ending at byte 204, and a name of 15 characters has no closing zero.
std::vector<uint8_t> BmicEncryption::rolesBlock() const
{
    std::vector<uint8_t> block(BlockBytes, 0);
    const size_t count = std::min<size_t>(roles_.size(), 10);
    putLe32(block, 0, static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        block[4 + 20 * i] = roles_[i].value;
        const std::string name = roles_[i].name.substr(0, 15);
        std::copy(name.begin(), name.end(), block.begin() + static_cast<long>(5 + 20 * i));
        putLe32(block, 20 + 20 * i, roles_[i].caps);
    }
    return block;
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

// The status word inside the given block is not taken over: replies show encryptionStatus_ there,
// which setEncryptionStatus changes. A block longer than 512 bytes keeps its length.
void BmicEncryption::setIdentify(std::vector<uint8_t> block)
{
    block.resize(std::max(block.size(), BlockBytes), 0);
    std::lock_guard<std::mutex> lock(mutex_);
    identify_ = std::move(block);
}

void BmicEncryption::failSelfTest()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Kept apart from encryptionStatus_, so encryptionStatus() does not show it and a factory
    // reset leaves it set.
    selfTestFailed_ = true;
}

void BmicEncryption::scriptKeyStatus(std::vector<std::array<uint8_t, 3>> statuses)
{
    std::lock_guard<std::mutex> lock(mutex_);
    keyStatuses_.assign(statuses.begin(), statuses.end());
}

size_t BmicEncryption::keyStatusReads() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return keyStatusReads_;
}

std::string BmicEncryption::bootPassword() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return bootPassword_;
}

bool BmicEncryption::bootPasswordSuspended() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return bootPasswordSuspended_;
}

bool BmicEncryption::firmwareLocked() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return firmwareLocked_;
}

std::string BmicEncryption::serverName() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return serverName_;
}

std::string BmicEncryption::ikekName() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return ikekName_;
}

std::string BmicEncryption::localKekName() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return localKekName_;
}

std::vector<BmicEncryption::Set> BmicEncryption::sets() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return sets_;
}

std::vector<BmicEncryption::Set> BmicEncryption::sets(uint32_t subCommand) const
{
    std::vector<Set> chosen;
    // The other overload takes the lock and returns a copy; holding mutex_ here as well would lock
    // it twice in one thread.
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
    // The self-test bit is added to the copy alone; the stored status and block stay as they were.
    putLe32(block, EncryptionStatusOffset, encryptionStatus_ | (selfTestFailed_ ? StatusSelfTestFailed : 0));
    return block;
}

std::vector<uint8_t> BmicEncryption::sense(uint32_t subCommand)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Counted before the lookup, so reads answered from a block set by setSense count too.
    if (subCommand == 7)
        ++keyStatusReads_;
    auto found = senses_.find(subCommand);
    if (found != senses_.end())
        return found->second;
    std::vector<uint8_t> block(BlockBytes, 0);
    switch (subCommand) {
    case 2:
        return rolesBlock();
    case 3:
        std::copy(question_.begin(), question_.end(), block.begin());
        break;
    case 5:
        std::copy(serverName_.begin(), serverName_.end(), block.begin());
        break;
    case 6: // bit 0 a boot password is set, bit 2 it is suspended
        block[0] = static_cast<uint8_t>((bootPassword_.empty() ? 0 : 1) | (bootPasswordSuspended_ ? 4 : 0));
        // While locked: bit 1, and the unlock attempts left in bits 12 to 15.
        if (locked_) {
            block[0] |= 2;
            // The count goes into the high half of byte 1: with 5 attempts left the byte is 50h.
            block[1] = static_cast<uint8_t>((unlockAttempts_ & 0xF) << 4);
        }
        break;
    case 7:
        if (!keyStatuses_.empty()) {
            std::copy(keyStatuses_.front().begin(), keyStatuses_.front().end(), block.begin());
            // The last status is never removed, so it answers all further reads.
            if (keyStatuses_.size() > 1)
                keyStatuses_.pop_front();
        }
        break;
    case 9:
        putLe32(block, 0, 2);
        // Both keys must exist, as at() throws otherwise; the map starts with them, factoryReset
        // puts them back and nothing erases an entry.
        putLe32(block, 4, attempts_.at(CryptoOfficer));
        putLe32(block, 12, attempts_.at(User));
        break;
    default:
        break;
    }
    return block;
}

// A role without an entry or with an empty password never passes, so an empty password field
// cannot log in. Sets that carry no credentials pass here and are judged by apply alone.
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

// Clearing the passwords also reopens the first setup in write, where the crypto-officer password
// is set without a login. The recorded sets, the unit states and the refusals a test asked for
// survive, as do status bits outside the mask.
void BmicEncryption::factoryReset()
{
    passwords_.clear();
    attempts_ = {{CryptoOfficer, StartingAttempts}, {User, StartingAttempts}};
    roles_ = defaultRoles();
    senses_.clear();
    encryptionStatus_ &= ~(StatusEncryptionOn | StatusLocalKeys | StatusPlaintextVolumes | StatusCryptoPasswordSet |
                           StatusUserPasswordSet | StatusRecoveryParamsSet);
    autoConvert_ = false;
    question_.clear();
    answer_.clear();
    bootPassword_.clear();
    bootPasswordSuspended_ = false;
    ikekName_.clear();
    localKekName_.clear();
    foreignKeyName_.clear();
    serverName_.clear();
    firmwareLocked_ = false;
}

// Reached after the login check in write; a false result turns the set into a refusal, and
// sub-commands not listed here are refused.
bool BmicEncryption::apply(uint32_t subCommand, const std::vector<uint8_t>& data)
{
    switch (subCommand) {
    case 0x0A:
        ikekName_ = textAt(data, 20, 64);
        return true;
    case 0x0B:
        serverName_ = textAt(data, 0, 64);
        return true;
    case 0x0C: {
        // The login takes bytes 0 to 19, so the role to change is at 20 and its new password at
        // 24; the sender's role at 0 may be another one.
        const int role = static_cast<int>(le32At(data, 20));
        passwords_[role] = textAt(data, 24, 16);
        if (role == CryptoOfficer)
            encryptionStatus_ |= StatusCryptoPasswordSet;
        else if (role == User)
            encryptionStatus_ |= StatusUserPasswordSet;
        return true;
    }
    case 0x0D: {
        if (selfTestFailed_)
            return false;
        const uint32_t action = le32At(data, 20);
        // The three mode bits are replaced, not added to: action 5 turns on encryption and
        // plaintext volumes and clears local keys, whatever was set before.
        encryptionStatus_ &= ~(StatusEncryptionOn | StatusLocalKeys | StatusPlaintextVolumes);
        encryptionStatus_ |= ((action & 1) ? StatusEncryptionOn : 0) | ((action & 2) ? StatusLocalKeys : 0) |
                             ((action & 4) ? StatusPlaintextVolumes : 0);
        autoConvert_ = (action & 8) != 0;
        return true;
    }
    case 0x10: // unit keys
        return applyUnitRequest(data);
    case 0x0E: // local key cache
    case 0x18: // rescan
    case 0x22: // drive features
        return true;
    case 0x11:
        firmwareLocked_ = le32At(data, 20) == 0;
        return true;
    case 0x12:
        factoryReset();
        return true;
    case 0x13:
        localKekName_ = textAt(data, 20, 32);
        return true;
    case 0x15:
        question_ = textAt(data, 20, 256);
        answer_ = textAt(data, 276, 64);
        encryptionStatus_ |= StatusRecoveryParamsSet;
        return true;
    case 0x16:
        // With no answer stored, an empty answer field would compare equal, so that case is
        // refused first. Success also restores the crypto officer's attempts.
        if (answer_.empty() || textAt(data, 0, 64) != answer_)
            return false;
        passwords_[CryptoOfficer] = textAt(data, 64, 16);
        attempts_[CryptoOfficer] = StartingAttempts;
        return true;
    case 0x17:
        foreignKeyName_ = textAt(data, 20, 32);
        return true;
    case 0x19:
        bootPassword_ = textAt(data, 20, 128);
        return true;
    case 0x1A:
        return unlock(data);
    case 0x1B:
        bootPassword_.clear();
        bootPasswordSuspended_ = false;
        return true;
    case 0x1C:
        bootPasswordSuspended_ = true;
        return true;
    case 0x1D:
        bootPasswordSuspended_ = false;
        return true;
    case 0x20: {
        const uint32_t value = le32At(data, 20);
        for (Role& role : roles_) {
            if (role.value == value) {
                role.caps = le32At(data, 24);
                return true;
            }
        }
        // No role has this value, so the table is unchanged and the set is refused.
        return false;
    }
    case 0x21:
        roles_ = defaultRoles();
        return true;
    default:
        return false;
    }
}

bool BmicEncryption::write(const BmicController::Request& request, BmicController::Fault& fault)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Set set;
    set.subCommand = request.parameter;
    set.data = request.dataOut;
    bool accepted = true;
    // Checked before anything else, so a verify-password set on this list costs no attempt.
    if (refusedSubCommands_.count(request.parameter) != 0) {
        accepted = false;
    } else if (request.parameter == 0x14) { // verify password
        const int role = static_cast<int>(le32At(request.dataOut, 16));
        auto left = attempts_.find(role);
        // With no attempts left even the right password is refused. Otherwise a wrong one costs
        // one and the right one restores all: two failures take 10 to 8, then a success gives 10
        // again. Failed logins of other sets leave the count alone.
        if (left == attempts_.end() || left->second == 0) {
            accepted = false;
        } else if (credentialsHold(0x14, request.dataOut)) {
            left->second = StartingAttempts;
        } else {
            --left->second;
            accepted = false;
        }
    } else {
        // The first crypto-officer password is set without a login.
        const bool firstSetup = request.parameter == 0x0C && passwords_[CryptoOfficer].empty();
        // The order matters: apply runs only once the login holds, so a set with wrong credentials
        // changes nothing.
        accepted = (firstSetup || credentialsHold(request.parameter, request.dataOut)) &&
                   apply(request.parameter, request.dataOut);
    }
    set.accepted = accepted;
    sets_.push_back(std::move(set));
    if (!accepted)
        fault = refusal();
    // True means refused, with fault filled in; an accepted set leaves fault untouched.
    return !accepted;
}

} // namespace Sim
