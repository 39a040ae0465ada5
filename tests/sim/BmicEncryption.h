// The encryption engine of a simulated BMIC controller (command 1Eh): the
// senses answered from settable 512-byte blocks (the password status block
// computed from the attempts left), every set decoded and recorded, a
// password per role checked by the verify-password set and by the
// credentials of every set that carries them, the attempts each role has
// left, and the identify reply (11h) with the encryption status word.
// Attach it to a controller once; it then answers every 1Eh command and
// every identify read of that controller.
#pragma once

#include "tests/sim/BmicController.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Sim {

class BmicEncryption {
public:
    static constexpr uint8_t Opcode = 0x1E;
    static constexpr uint8_t IdentifyOpcode = 0x11;
    static constexpr int CryptoOfficer = 0;
    static constexpr int User = 1;
    static constexpr uint32_t StartingAttempts = 10;

    // One set as it arrived.
    struct Set {
        uint32_t subCommand = 0;
        std::vector<uint8_t> data;
        bool accepted = false;
    };

    // Answers the controller's 1Eh commands and its identify reads, the
    // identify reply starting as the block the controller answered until
    // now (512 zero bytes for none).
    static std::shared_ptr<BmicEncryption> attach(BmicController& controller);

    // --- the model
    void setPassword(int role, const std::string& password);
    std::string password(int role) const;
    void setAttemptsLeft(int role, uint32_t attempts);
    uint32_t attemptsLeft(int role) const;
    // The block sense `subCommand` answers (512 bytes, cut or zero-padded).
    void setSense(uint32_t subCommand, std::vector<uint8_t> block);
    void setEncryptionStatus(uint32_t status);
    uint32_t encryptionStatus() const;
    void setIdentify(std::vector<uint8_t> block);

    // --- what it was sent
    std::vector<Set> sets() const;
    // The sets of one sub-command, in order.
    std::vector<Set> sets(uint32_t subCommand) const;
    void clearSets();

    // The refusal of a wrong password or a command it does not know.
    static BmicController::Fault refusal();

private:
    std::vector<uint8_t> sense(uint32_t subCommand) const;
    bool write(const BmicController::Request& request, BmicController::Fault& fault);
    // The credentials of a set that carries them are right.
    bool credentialsHold(uint32_t subCommand, const std::vector<uint8_t>& data) const;
    std::vector<uint8_t> identify() const;

    mutable std::mutex mutex_;
    std::map<int, std::string> passwords_;
    std::map<int, uint32_t> attempts_ = {{CryptoOfficer, StartingAttempts}, {User, StartingAttempts}};
    std::map<uint32_t, std::vector<uint8_t>> senses_;
    std::vector<Set> sets_;
    uint32_t encryptionStatus_ = 0;
    std::vector<uint8_t> identify_;
};

// Little-endian helpers of the simulated blocks.
uint32_t le32At(const std::vector<uint8_t>& bytes, size_t offset);
void putLe32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);
// The text of `width` bytes at `offset` up to its first zero byte.
std::string textAt(const std::vector<uint8_t>& bytes, size_t offset, size_t width);

} // namespace Sim
