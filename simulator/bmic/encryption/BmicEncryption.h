// The encryption engine of a simulated BMIC controller (command 1Eh): the
// senses answered from its state or from settable 512-byte blocks, every
// set decoded, recorded and checked against a password per role (by the
// verify-password set and by the credentials of every set that carries
// them), the attempts each role has left, the role table, the mode bits
// mirrored into the identify reply (11h), scripted master-key status
// answers, the recovery question and answer, the boot password, the key
// names, and a factory reset that clears them. Attach it to a controller
// once; it then answers every 1Eh command and every identify read of that
// controller.
#pragma once

#include "simulator/bmic/BmicController.h"
#include "simulator/bmic/BmicOpcodes.h"
#include "simulator/kernel/SimBytes.h"

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Sim {

class BmicEncryption {
public:
    static constexpr uint8_t Opcode = BmicOpcode::Encryption;
    static constexpr uint8_t IdentifyOpcode = BmicOpcode::IdentifyController;
    static constexpr int CryptoOfficer = 0;
    static constexpr int User = 1;
    static constexpr uint32_t StartingAttempts = 10;

    // One set as it arrived.
    struct Set {
        uint32_t subCommand = 0;
        std::vector<uint8_t> data;
        bool accepted = false;
    };

    // An entry of the role table.
    struct Role {
        uint8_t value = 0;
        std::string name;
        uint32_t caps = 0;
    };
    // The table of a controller fresh from the factory.
    static std::vector<Role> defaultRoles();

    // Answers the controller's 1Eh commands and its identify reads, the
    // identify reply starting as the block the controller answered until
    // now (512 zero bytes for none).
    static std::shared_ptr<BmicEncryption> attach(BmicController& controller);

    // --- the model
    void setPassword(int role, const std::string& password);
    std::string password(int role) const;
    void setAttemptsLeft(int role, uint32_t attempts);
    uint32_t attemptsLeft(int role) const;
    void setRoles(std::vector<Role> roles);
    // The role table block as sense 2 answers it from the roles.
    std::vector<uint8_t> roleTable() const;
    // The block sense `subCommand` answers in place of the engine's own
    // (512 bytes, cut or zero-padded).
    void setSense(uint32_t subCommand, std::vector<uint8_t> block);
    void setEncryptionStatus(uint32_t status);
    uint32_t encryptionStatus() const;
    void setIdentify(std::vector<uint8_t> block);
    // The self-test failed: the identify reply says so and every mode
    // change is refused.
    void failSelfTest();
    // The master-key status reads (bIkek, bIkekReset, bControllerKey)
    // answered in turn; the last one repeats.
    void scriptKeyStatus(std::vector<std::array<uint8_t, 3>> statuses);
    size_t keyStatusReads() const;
    std::string bootPassword() const;
    bool bootPasswordSuspended() const;
    bool firmwareLocked() const;
    std::string serverName() const;
    std::string ikekName() const;
    std::string localKekName() const;
    // The stored recovery question and answer (empty when none is set).
    std::string recoveryQuestion() const;
    std::string recoveryAnswer() const;
    // Every later set of the sub-command is refused (recorded, not
    // carried out), until allowed again.
    void refuseSubCommand(uint32_t subCommand);
    void allowSubCommand(uint32_t subCommand);

    // --- the units. A unit request (10h) encrypts a logical drive (drive
    // type 0) or a physical drive (1), keeping its data (key type 4) or
    // not (8), or returns it to plaintext (16).
    static constexpr uint32_t LogicalDriveUnit = 0;
    static constexpr uint32_t PhysicalDriveUnit = 1;
    // The unit is encrypted by a request this engine carried out and not
    // returned to plaintext since.
    bool unitEncrypted(uint32_t driveType, uint32_t index) const;
    // The key type of the last encrypting request carried out for the
    // unit; 0 for none.
    uint32_t unitKeyType(uint32_t driveType, uint32_t index) const;
    // Every later request for the unit is refused.
    void refuseUnit(uint32_t driveType, uint32_t index);
    // From now on the logical drive status reads (12h) of `controller`
    // tell the state of each logical drive the engine changed (bit 0 of
    // the encryption flags at 1026); the others answer as before.
    static void showUnitStates(const std::shared_ptr<BmicEncryption>& engine, BmicController& controller);

    // --- the boot-time lock. Locked for want of `password` with
    // `attempts` unlock tries left (at most 15): an unlock request (1Ah)
    // with the right password ends the lock, a wrong one costs a try and
    // none is accepted once they are spent.
    void lockForBootPassword(const std::string& password, uint32_t attempts);
    bool locked() const;

    // --- what it was sent
    std::vector<Set> sets() const;
    // The sets of one sub-command, in order.
    std::vector<Set> sets(uint32_t subCommand) const;
    void clearSets();

    // The refusal of a wrong password or a request it cannot carry out.
    static BmicController::Fault refusal();

private:
    std::vector<uint8_t> sense(uint32_t subCommand);
    bool write(const BmicController::Request& request, BmicController::Fault& fault);
    // Carries out an accepted set; false when the request cannot be done.
    bool apply(uint32_t subCommand, const std::vector<uint8_t>& data);
    // The credentials of a set that carries them are right.
    bool credentialsHold(uint32_t subCommand, const std::vector<uint8_t>& data) const;
    std::vector<uint8_t> identify() const;
    // Carries out a unit request; false when the unit is refused.
    bool applyUnitRequest(const std::vector<uint8_t>& data);
    bool unlock(const std::vector<uint8_t>& data);
    std::vector<uint8_t> rolesBlock() const;
    void factoryReset();

    mutable std::mutex mutex_;
    std::map<int, std::string> passwords_;
    std::map<int, uint32_t> attempts_ = {{CryptoOfficer, StartingAttempts}, {User, StartingAttempts}};
    std::vector<Role> roles_ = defaultRoles();
    std::map<uint32_t, std::vector<uint8_t>> senses_;
    std::vector<Set> sets_;
    uint32_t encryptionStatus_ = 0;
    bool selfTestFailed_ = false;
    bool autoConvert_ = false;
    std::vector<uint8_t> identify_;
    std::deque<std::array<uint8_t, 3>> keyStatuses_;
    size_t keyStatusReads_ = 0;
    std::string question_, answer_, bootPassword_, ikekName_, localKekName_, foreignKeyName_, serverName_;
    bool bootPasswordSuspended_ = false;
    bool firmwareLocked_ = false;
    // By drive type and unit number: encrypted or not, and the key type.
    std::map<std::pair<uint32_t, uint32_t>, std::pair<bool, uint32_t>> units_;
    std::set<std::pair<uint32_t, uint32_t>> refusedUnits_;
    bool locked_ = false;
    uint32_t unlockAttempts_ = 0;
    std::set<uint32_t> refusedSubCommands_;
};

// The text of `width` bytes at `offset` up to its first zero byte.
std::string textAt(const std::vector<uint8_t>& bytes, size_t offset, size_t width);

} // namespace Sim
