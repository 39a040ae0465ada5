// The two arguments through which a caller hands a flash operation its
// buffer ("ATTR_NAME_BUFFER_ADDRESS", holding the bytes, and
// "ATTR_NAME_BUFFER_SIZE"), and the capabilities that describe them or the
// firmware file a user interface offers in their place.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/capabilities/Capability.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/operations/OperationReturn.h"

namespace Operations {
namespace FlashBuffer {

// Records each missing argument as missing, the size after the address (so
// that the size is named when both are missing); true when both are there.
bool present(const Core::DeviceOperation& operation, Core::OperationReturn& result);

// An open numeric class for `name`, with the limit `limitName` = `limit`
// when `limitName` is given, and one instance `value`.
Common::shared_ptr<Core::Capability> numericClass(const char* name, const char* limitName, const char* limit,
                                                  const char* value, bool isDefault, bool isCurrent);

// What a drive's WRITE BUFFER download offers: the buffer (a size of at
// least 1), the mode (7, at most 255) and the piece size (32768).
Common::shared_ptr<Core::Capability> writeBufferCapability();

// Both arguments as open numeric classes, each with one empty instance
// that is neither default nor current.
Common::shared_ptr<Core::Capability> bufferCapability();
// "ATTR_NAME_FIRMWARE_FILE_NAME" as an open file class with one empty
// instance marked default.
Common::shared_ptr<Core::Capability> firmwareFileCapability();

} // namespace FlashBuffer
} // namespace Operations
