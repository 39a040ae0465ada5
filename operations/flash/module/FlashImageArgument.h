// The image a flash operation is handed in memory: "ATTR_NAME_BUFFER_ADDRESS"
// holds the caller's bytes as a typed value (a shared vector of bytes, kept
// alive by the argument for the whole perform) and "ATTR_NAME_BUFFER_SIZE"
// the number of image bytes in decimal. An address given as text names
// memory the operation cannot check, so it is never followed.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/operations/OperationReturn.h"

#include <cstdint>
#include <vector>

namespace Operations {
namespace FlashImage {

using Bytes = Common::shared_ptr<std::vector<unsigned char>>;

// The first byte of the image held under `addressArgument` when that
// argument holds bytes and at least `size` of them; null otherwise, also
// for an empty holder. The bytes are the caller's: read them only.
unsigned char* heldBytes(const Core::DeviceOperation& operation, const char* addressArgument, uint64_t size);

// The image of the two buffer arguments: `size` from "ATTR_NAME_BUFFER_SIZE"
// and the bytes held under "ATTR_NAME_BUFFER_ADDRESS". A size of 0, or an
// address that holds fewer bytes or none, marks `result` invalid naming the
// argument at fault, and answers null.
unsigned char* heldImage(const Core::DeviceOperation& operation, uint32_t& size, Core::OperationReturn& result);

} // namespace FlashImage
} // namespace Operations
