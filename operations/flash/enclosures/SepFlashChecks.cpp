// The product and revision tests of enclosure-processor flashing.
#include "common/text/Conversion.h"
#include "operations/discovery/enclosures/SepUtils.h"
#include "operations/flash/enclosures/WriteFlashSEPFirmware.h"
#include "schema/enclosures/SEPVocabulary.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

namespace Operations {

std::string WriteFlashSEPFirmware::getFlashProductID(Common::shared_ptr<Core::Device> device)
{
    const std::string id = SepUtils::getProductId(device);
    initializeProductInfoMap();
    FlashProductInfo row;
    if (!FlashProducts::find(id, row) && Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableAnySEPFlash)
        return PRODUCT_ID_GENERIC_SEP;
    return id;
}

void WriteFlashSEPFirmware::lookupFlashInfo(Common::shared_ptr<Core::Device> device, FlashProductInfo& info) const
{
    FlashProducts::find(getFlashProductID(device), info);
}

bool WriteFlashSEPFirmware::checkIsSEPModelRegisteredForFlashing(Common::shared_ptr<Core::Device> device)
{
    FlashProductInfo row;
    return FlashProducts::find(getFlashProductID(device), row);
}

bool WriteFlashSEPFirmware::checkSEPFWVersion(Common::shared_ptr<Core::Device> device)
{
    float minimum = 0;
    if (!FlashProducts::minimumRevision(getFlashProductID(device), minimum))
        return true;
    namespace Sep = Interface::StorageMod::SEP;
    float current = 0;
    if (device && device->hasAttribute(Sep::ATTR_NAME_FIRMWARE_REVISION))
        current = Conversion::toNumber<float>(device->getValueFor(Sep::ATTR_NAME_FIRMWARE_REVISION));
    return !(minimum > current && minimum != 0.0f);
}

bool WriteFlashSEPFirmware::checkIsSEPModelResetable(Common::shared_ptr<Core::Device> device)
{
    if (!checkIsSEPModelRegisteredForFlashing(device) || !checkSEPFWVersion(device))
        return false;
    FlashProductInfo row;
    FlashProducts::find(getFlashProductID(device), row);
    return row.flashMode == FlashMode::DeferredThenReset;
}

} // namespace Operations
