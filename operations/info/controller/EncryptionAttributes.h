// The encryption attributes of a controller that its encryption status
// and senses publish: when encryption support goes away they go with it,
// so no drive count or filter reads a stale "enabled".
#pragma once

#include "core/devicemodel/Device.h"
#include "schema/controllers/ArrayController.h"

#include <cstdint>

namespace Operations {

// Every attribute published only while the controller supports
// encryption.
void removeEncryptionAttributes(Core::Device& controller);

// The encryption senses of a controller that supports encryption, in
// their order; the first failure stops every later one. `status` is the
// identify reply's encryption status word.
void publishEncryptionStatusSenses(Schema::ArrayController& controller, uint32_t status);

} // namespace Operations
