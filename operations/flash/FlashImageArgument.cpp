#include "operations/flash/FlashImageArgument.h"

namespace Operations {
namespace FlashImage {

unsigned char* heldBytes(const Core::DeviceOperation& operation, const char* addressArgument, uint64_t size)
{
    const Core::AttributeValue value = operation.getArgAnyValue(addressArgument);
    if (!value.holds<Bytes>())
        return nullptr;
    const Bytes bytes = value.get<Bytes>();
    if (!bytes || bytes->empty() || bytes->size() < size)
        return nullptr;
    return bytes->data();
}

} // namespace FlashImage
} // namespace Operations
