#include "operations/flash/controller/WriteFlashFBWC.h"

#include "core/filters/Filter.h"
#include "operations/flash/controller/ControllerFlashDownload.h"
#include "operations/flash/module/FlashBufferArguments.h"
#include "operations/flash/module/FlashModVocabulary.h"
#include "schema/filters/FilterControllerStatus.h"

namespace Operations {

namespace {

class WriteFlashFBWCFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result = FilterControllerStatus().applyImpl(device);
        if (!result)
            return result;
        if (!ControllerFlash::familyTakesDownloads(*device))
            result = Interface::FlashMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED;
        else if (!device->hasAttributeAndIs("ATTR_NAME_MERCAN_CACHE_SUPPORTED", "ATTR_VALUE_MERCAN_CACHE_SUPPORTED_TRUE"))
            result = "ATTR_VALUE_UNAVAILABLE_REASON_WRITE_CACHE_NOT_SUPPORTED";
        else if (!device->hasAttributeAndIs("ATTR_NAME_MERCAN_CACHE_INSTALLED", "ATTR_VALUE_MERCAN_CACHE_INSTALLED_TRUE"))
            result = "ATTR_VALUE_UNAVAILABLE_REASON_WRITE_CACHE_NOT_INSTALLED";
        return result;
    }
};

} // namespace

std::string WriteFlashFBWC::nameImpl() const { return Interface::FlashMod::ArrayController::OPERATION_WRITE_FLASH_FBWC; }

Common::shared_ptr<Core::Filter> WriteFlashFBWC::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteFlashFBWCFilter>());
}

Common::shared_ptr<Core::Capability> WriteFlashFBWC::getCapabilityPtr(Common::shared_ptr<Core::Device>)
{
    return FlashBuffer::firmwareFileCapability();
}

Core::OperationReturn WriteFlashFBWC::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    uint32_t size = 0;
    const unsigned char* image = ControllerFlash::image(*this, size, result);
    if (image == nullptr)
        return result;
    ControllerFlash::download<FlashFBWCTrait>(
        controller, image, size, ControllerFlash::parameterFor(ControllerFlash::CacheModule, 0), 0, result);
    return result;
}

} // namespace Operations
