#include "operations/flash/controller/ControllerFlashDownload.h"

#include "common/text/Conversion.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/flash/module/FlashBufferArguments.h"
#include "operations/flash/module/FlashImageArgument.h"
#include "operations/flash/module/FlashModVocabulary.h"

namespace Operations {
namespace ControllerFlash {

bool familyTakesDownloads(const Core::Device& controller)
{
    const char* const Family = "ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY";
    return controller.hasAttributeAndIs(Family, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MERCAN") ||
           controller.hasAttributeAndIs(Family, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STRENK");
}

const unsigned char* image(const Core::DeviceOperation& operation, uint32_t& size, Core::OperationReturn& result)
{
    namespace Names = Interface::FlashMod::ArrayController;
    if (!FlashBuffer::present(operation, result))
        return nullptr;
    size = Conversion::toNumber<unsigned int>(operation.getArgValue(Names::ATTR_NAME_BUFFER_SIZE));
    if (size == 0 || size > BmicSizing::MaxTransferLength) {
        DeviceCommandReturn::ArgumentProblem(Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
                                             Names::ATTR_NAME_BUFFER_SIZE, result);
        return nullptr;
    }
    return FlashImage::heldImage(operation, size, result);
}

} // namespace ControllerFlash
} // namespace Operations
