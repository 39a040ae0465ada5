#include "core/operations/SecretArguments.h"

#include <string_view>

namespace Core {

namespace {

constexpr std::string_view SecretArgumentNames[] = {
    "ATTR_NAME_ENCRYPTION_PASSWORD",      "ATTR_NAME_NEW_PASSWORD", "ATTR_NAME_CURRENT_PASSWORD",
    "ATTR_NAME_ENCRYPTION_BOOT_PASSWORD", "ATTR_NAME_KEK_NAME",     "ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER",
};

} // namespace

bool isSecretArgument(const std::string& name)
{
    for (std::string_view secret : SecretArgumentNames)
        if (name == secret)
            return true;
    return false;
}

} // namespace Core
