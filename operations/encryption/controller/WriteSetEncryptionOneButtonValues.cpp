// The generated values of the one-button setup, drawn byte by byte from
// the operating system's secure random source. Keeping only the bytes
// 0x20 to 0x7E leaves each of the 95 printable characters equally likely
// at every place (no modulo bias).
#include "operations/encryption/controller/WriteSetEncryptionOneButtonSetup.h"

#include "platform/Kernel.h"
#include "schema/encryption/Encryption.h"

namespace Operations {

namespace {

constexpr unsigned char FirstPrintable = 0x20;
constexpr unsigned char LastPrintable = 0x7E;
// A password candidate passes the rules about every other draw; a source
// that yields no passing one in this many is not random.
constexpr int PasswordCandidates = 1000;

// `length` printable characters; empty when the source fails.
std::string printableValue(std::size_t length)
{
    std::string value;
    value.reserve(length);
    while (value.size() < length) {
        unsigned char byte = 0;
        if (!Platform::current().secureRandom(&byte, 1)) {
            wipeSecret(value);
            return std::string();
        }
        if (byte >= FirstPrintable && byte <= LastPrintable)
            value.push_back(static_cast<char>(byte));
        byte = 0;
    }
    return value;
}

} // namespace

std::string WriteSetEncryptionOneButtonSetup::generateRandomKeyname()
{
    return printableValue(KeyNameLength);
}

std::string WriteSetEncryptionOneButtonSetup::generateRandomAnswer()
{
    return printableValue(AnswerLength);
}

std::string WriteSetEncryptionOneButtonSetup::generateRandomPassword()
{
    for (int candidate = 0; candidate < PasswordCandidates; ++candidate) {
        std::string password = printableValue(PasswordLength);
        if (password.empty())
            return password;
        if (Encryption::CheckPassword(password))
            return password;
        wipeSecret(password);
    }
    return std::string();
}

} // namespace Operations
