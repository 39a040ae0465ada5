// A controller fresh from the factory for the one-button setup: the unit
// rig's controller and logical drives (0, 1 and 2 in the first array, 3 in
// the second), its engine without any password, the controller answering
// each logical drive's status read (plaintext unless told), and the secure
// random source scripted with a known key name, password and answer.
#pragma once

#include "operations/encryption/controller/WriteSetEncryptionOneButtonSetup.h"
#include "tests/operations/encryption/UnitOperationRig.h"

#include <string>
#include <vector>

namespace OneButtonTest {

using namespace EncryptionUnitTest;

constexpr const char* EncodeData = "ATTR_NAME_ENCRYPTION_ENCODE_DATA";
constexpr const char* EncodeTrue = "ATTR_VALUE_ENCRYPTION_ENCODE_DATA_TRUE";
constexpr const char* EncodeFalse = "ATTR_VALUE_ENCRYPTION_ENCODE_DATA_FALSE";
constexpr const char* PasswordSet = "ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET";
constexpr uint8_t LogicalDriveStatusRead = 0x12;
constexpr std::size_t EncryptionFlags = 1026;

// What the scripted source yields, in the order the setup draws it.
constexpr const char* KeyName = "Key name #1 ~x";                     // 14
constexpr const char* BadPassword = "Pw:1 a/B" "cdef";                 // 12, breaks the rules (space)
constexpr const char* GoodPassword = "Qw3!rtyUiop$";                  // 12, passes
constexpr const char* Answer = "An answer of 32 characters, {ok}";    // 32

inline std::vector<unsigned char> bytesOf(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

struct OneButtonRig : UnitRig {
    OneButtonRig()
    {
        engine->setPassword(Sim::BmicEncryption::CryptoOfficer, "");
        engine->setPassword(Sim::BmicEncryption::User, "");
        says({{PasswordSet, "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_FALSE"},
              {"ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_USER_PASSWORD_SET_FALSE"},
              {"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"}});
        for (unsigned short n = 0; n < 4; ++n)
            setEncrypted(n, false);
        // A byte outside the printable range before each value is dropped.
        std::vector<unsigned char> script;
        for (const std::string& value : {std::string(KeyName), std::string(BadPassword), std::string(GoodPassword),
                                          std::string(Answer)}) {
            script.push_back(0x7F);
            script.push_back(0x1F);
            const std::vector<unsigned char> bytes = bytesOf(value);
            script.insert(script.end(), bytes.begin(), bytes.end());
        }
        sim->scriptRandomBytes(script);
    }

    void setEncrypted(unsigned short number, bool encrypted)
    {
        std::vector<uint8_t> block(1536, 0);
        block[EncryptionFlags] = encrypted ? 0x01 : 0x00;
        rig.controller->setBlock(LogicalDriveStatusRead, 0, number, block);
    }

    // The sub-commands of the sets, the password verifications left out.
    std::vector<uint32_t> setsSent() const
    {
        std::vector<uint32_t> found;
        for (const auto& set : engine->sets())
            if (set.subCommand != VerifyPassword)
                found.push_back(set.subCommand);
        return found;
    }
    uint32_t actionOf(uint32_t subCommand) const
    {
        const auto sent = engine->sets(subCommand);
        return sent.empty() ? 0xFFFFFFFF : Sim::le32At(sent.front().data, 20);
    }
    // The logical drives encrypted with their data kept.
    std::vector<uint32_t> encoded() const
    {
        std::vector<uint32_t> found;
        for (const SentUnit& unit : units())
            if (unit.accepted && unit.keyType == 4 && unit.driveType == 0)
                found.push_back(unit.index);
        return found;
    }

    Core::OperationReturn perform(const Attributes& arguments = {})
    {
        setArguments(operation, arguments);
        return operation.visit(*controller);
    }

    Operations::WriteSetEncryptionOneButtonSetup operation;
};

} // namespace OneButtonTest
