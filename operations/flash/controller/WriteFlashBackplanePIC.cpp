#include "operations/flash/controller/WriteFlashBackplanePIC.h"

#include "common/text/Conversion.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/flash/controller/ControllerFlashDownload.h"
#include "operations/flash/module/FlashBufferArguments.h"
#include "operations/flash/module/FlashModVocabulary.h"
#include "schema/controllers/ArrayController.h"
#include "schema/search/ControllerFinders.h"

namespace Operations {

namespace {

class WriteFlashBackplanePICFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        if (!device ||
            !device->hasAttributeAndIs("ATTR_NAME_BACKPLANE_PIC_PRESENT", "ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE")) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_APPLICABLE";
            result.Comment("The operation is only supported for when the backplane has PIC present.");
        }
        return result;
    }
};

} // namespace

std::string WriteFlashBackplanePIC::nameImpl() const
{
    return Interface::FlashMod::StorageEnclosure::OPERATION_WRITE_FLASH_BACKPLANE_PIC;
}

Common::shared_ptr<Core::Filter> WriteFlashBackplanePIC::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteFlashBackplanePICFilter>());
}

Common::shared_ptr<Core::Capability> WriteFlashBackplanePIC::getCapabilityPtr(Common::shared_ptr<Core::Device>)
{
    return FlashBuffer::bufferCapability();
}

Core::OperationReturn WriteFlashBackplanePIC::visit(Schema::StorageEnclosure& enclosure)
{
    Core::OperationReturn result;
    uint32_t size = 0;
    const unsigned char* image = ControllerFlash::image(*this, size, result);
    if (image == nullptr)
        return result;
    const Common::shared_ptr<Core::Device> device = enclosure.getDevicePtr();
    const uint8_t box = enclosure.hasAttribute("ATTR_NAME_BOX_INDEX")
                            ? Conversion::toNumber<unsigned char>(enclosure.getValueFor("ATTR_NAME_BOX_INDEX"))
                            : 0;
    // The nearest controller above the enclosure; a failed one takes no
    // download.
    auto* controller = dynamic_cast<Schema::ArrayController*>(arrayControllerFinder(device).get());
    if (controller == nullptr)
        return Core::OperationReturn(Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
    ControllerFlash::download<FlashSprockBackplaneTrait>(
        *controller, image, size, ControllerFlash::parameterFor(ControllerFlash::BackplaneMicrocontroller, box), 0,
        result);
    return result;
}

} // namespace Operations
