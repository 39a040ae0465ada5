// The operation arguments whose values are secrets: the passwords an
// operation is given (to log in with, to set, the boot password), a master
// key's name and the answer that recovers a password. An operation wipes
// their values whenever it lets go of them: when its arguments are cleared,
// when one is cleared or replaced by an identical one, and when the
// operation goes; so a visit that returns early leaves none behind.
#pragma once

#include <string>

namespace Core {

bool isSecretArgument(const std::string& name);

} // namespace Core
