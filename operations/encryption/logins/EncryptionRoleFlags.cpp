#include "operations/encryption/logins/EncryptionRoleFlags.h"

#include "schema/encryption/Encryption.h"

#include <cstring>

namespace Operations {
namespace EncryptionRoleFlags {

namespace {

constexpr const char NamePrefix[] = "ATTR_NAME_";
constexpr const char ValuePrefix[] = "ATTR_VALUE_";

std::string valueOf(unsigned int index, const char* suffix)
{
    const char* name = argumentName(index);
    if (name == nullptr)
        return std::string();
    return ValuePrefix + std::string(name + std::strlen(NamePrefix)) + suffix;
}

} // namespace

const char* argumentName(unsigned int index)
{
    return index < Count ? Encryption::CapabilityAttribute(bit(index)) : nullptr;
}

bool advertised(unsigned int index)
{
    return index < Count && bit(index) != Encryption::CAN_SUSPEND_RESUME_BOOT_PASSWORD;
}

std::string grantingValue(unsigned int index) { return valueOf(index, "_TRUE"); }

std::string withholdingValue(unsigned int index) { return valueOf(index, "_FALSE"); }

} // namespace EncryptionRoleFlags
} // namespace Operations
