#include "simulator/machines/framework/FrameworkEncryption.h"

#include "simulator/bmic/BmicOpcodes.h"

#include <algorithm>

namespace Sim {
namespace Machines {

namespace {

constexpr std::size_t IdentifyBytes = 512;
// Byte 8 of the identify answer's feature bytes (from byte 118): bit 0,
// encryption supported.
constexpr std::size_t EncryptionFeatureOffset = 118 + 8;
constexpr uint8_t EncryptionSupported = 0x01;
// The encryption status word: on, a crypto-officer and a user password set.
constexpr uint32_t EncryptionOn = 0x1;
constexpr uint32_t CryptoOfficerPasswordSet = 1u << 11;
constexpr uint32_t UserPasswordSet = 1u << 12;
// The logical-drive status record: its encryption flags (bit 0, encrypted),
// its fixed length, and the additional encryption flags (volatile keys and
// the key action running) present when that length reaches past them.
constexpr std::size_t EncryptionFlagsOffset = 1026;
constexpr uint8_t Encrypted = 0x01;
constexpr std::size_t FixedLengthOffset = 1044;
constexpr std::size_t AdditionalFlagsOffset = 1051;

} // namespace

std::shared_ptr<BmicEncryption> giveEncryption(BmicController& controller,
                                               const std::vector<uint16_t>& encryptedLogicalDrives,
                                               const std::string& cryptoOfficerPassword,
                                               const std::string& userPassword)
{
    std::vector<uint8_t> identify = controller.blockOf(BmicOpcode::IdentifyController);
    identify.resize(std::max(identify.size(), IdentifyBytes), 0);
    identify[EncryptionFeatureOffset] |= EncryptionSupported;
    controller.setBlock(BmicOpcode::IdentifyController, identify);

    for (uint16_t number : encryptedLogicalDrives) {
        std::vector<uint8_t> status = controller.blockOf(BmicOpcode::SenseLogicalDriveStatus, 0, number);
        if (status.size() <= AdditionalFlagsOffset)
            status.resize(AdditionalFlagsOffset + 1, 0);
        status[EncryptionFlagsOffset] |= Encrypted;
        status[AdditionalFlagsOffset] = 0;
        if (le32At(status, FixedLengthOffset) <= AdditionalFlagsOffset)
            putLe32(status, FixedLengthOffset, static_cast<uint32_t>(status.size()));
        controller.setBlock(BmicOpcode::SenseLogicalDriveStatus, 0, number, status);
    }

    std::shared_ptr<BmicEncryption> engine = BmicEncryption::attach(controller);
    engine->setPassword(BmicEncryption::CryptoOfficer, cryptoOfficerPassword);
    engine->setPassword(BmicEncryption::User, userPassword);
    engine->setEncryptionStatus(engine->encryptionStatus() | EncryptionOn | CryptoOfficerPasswordSet | UserPasswordSet);
    return engine;
}

} // namespace Machines
} // namespace Sim
