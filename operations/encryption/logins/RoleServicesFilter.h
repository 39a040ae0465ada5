// The availability steps shared by the operations that change a
// controller's encryption roles: no one-button mode, encryption supported
// with a working self-test and turned on, a password set for either role,
// a live login of this process, and the logged-in role's right to the
// role service. The first failing step decides.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"
#include "core/filters/FilterReturn.h"
#include "schema/encryption/Encryption.h"

namespace Operations {
namespace RoleServices {

// `disabledComment` is the comment of the encryption-off refusal (none
// when null); `right` the capability the role needs.
Core::FilterReturn availability(const Common::shared_ptr<Core::Device>& controller, const char* disabledComment,
                                Encryption::eCapability right);

} // namespace RoleServices
} // namespace Operations
