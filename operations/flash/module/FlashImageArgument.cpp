#include "operations/flash/module/FlashImageArgument.h"

#include "common/text/Conversion.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/flash/module/FlashModVocabulary.h"
#include "schema/devices/DeviceCommandReturn.h"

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

unsigned char* heldImage(const Core::DeviceOperation& operation, uint32_t& size, Core::OperationReturn& result)
{
    namespace Names = Interface::FlashMod::SEP;
    const char* const Invalid = Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_INVALID;
    size = Conversion::toNumber<unsigned int>(operation.getArgValue(Names::ATTR_NAME_BUFFER_SIZE));
    unsigned char* image = heldBytes(operation, Names::ATTR_NAME_BUFFER_ADDRESS, size);
    if (size == 0)
        DeviceCommandReturn::ArgumentProblem(Invalid, Names::ATTR_NAME_BUFFER_SIZE, result);
    else if (image == nullptr)
        DeviceCommandReturn::ArgumentProblem(Invalid, Names::ATTR_NAME_BUFFER_ADDRESS, result);
    return size == 0 ? nullptr : image;
}

} // namespace FlashImage
} // namespace Operations
