// The capability flags of an encryption role's mask that the role
// management grants or withholds: bits 0x00000001 to 0x00400000, each with
// its argument name; every one is accepted, all but the boot-password
// suspend-and-resume flag are advertised. The bits above are never
// changed.
#pragma once

#include <string>

namespace Operations {
namespace EncryptionRoleFlags {

constexpr unsigned int Count = 23;

// The bit of flag `index` (below Count), lowest first.
constexpr unsigned int bit(unsigned int index) { return 1u << index; }
// Its argument name, "ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_...".
const char* argumentName(unsigned int index);
bool advertised(unsigned int index);
// The values that grant and withhold it: the argument name as a value with
// "_TRUE" or "_FALSE" after it.
std::string grantingValue(unsigned int index);
std::string withholdingValue(unsigned int index);

} // namespace EncryptionRoleFlags
} // namespace Operations
