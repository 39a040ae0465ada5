#include "operations/flash/enclosures/SepFlashAvailability.h"

#include "common/text/Conversion.h"
#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/controllers/HostBusAdapterVocabulary.h"

#include <iterator>

namespace Operations {
namespace SepFlashAvailability {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;
namespace Hba = Interface::StorageMod::HostBusAdapter;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;

// The controller firmware from which enclosure-processor downloads work.
constexpr FirmwareRow FirmwareRows[] = {
    {FirmwareRow::Name, "ATTR_VALUE_CONTROLLER_NAME_KESTRUN", 1.72f},
    {FirmwareRow::Family, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PURSUVEX", 1.94f},
    {FirmwareRow::Family, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_DOZNER", 1.54f},
    {FirmwareRow::Name, "ATTR_VALUE_CONTROLLER_NAME_PALVIS", 2.49f},
    {FirmwareRow::Family, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VORN_TALONIX", 1.54f},
    {FirmwareRow::Family, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX", 0.02f},
    {FirmwareRow::Family, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOXTRAL", 0.01f},
    {FirmwareRow::Family, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TROLLAN", 0.01f},
};

} // namespace

bool isHba(const Common::shared_ptr<Core::Device>& storageSystem)
{
    return storageSystem && storageSystem->hasAttributeAndIs(ATTR_NAME_TYPE, Hba::ATTR_VALUE_TYPE_HBA);
}

Core::FilterReturn storageSystemAllows(const Common::shared_ptr<Core::Device>& device,
                                       const Common::shared_ptr<Core::Device>& storageSystem)
{
    if (isHba(storageSystem)) {
        Core::FilterReturn result;
        if (!storageSystem->hasAttributeAndIs(Hba::ATTR_NAME_ADAPTER_TYPE, Hba::ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA))
            result = Interface::KAVUMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        return result;
    }
    return FilterControllerStatus().applyImpl(storageSystem ? storageSystem : device);
}

bool controllerFirmwareMeets(const Common::shared_ptr<Core::Device>& storageSystem, const FirmwareRow* rows,
                             std::size_t count)
{
    float version = 0;
    std::string name;
    std::string family;
    if (storageSystem) {
        Core::DeviceFinder finder(storageSystem);
        finder.AddAttribute(Core::Attribute(ATTR_NAME_TYPE, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
        const Common::shared_ptr<Core::Device> controller = finder.find(Core::DeviceFinder::DOWN);
        if (controller) {
            if (controller->hasAttribute(Ctl::ATTR_NAME_FIRMWARE_VERSION)) {
                version = Conversion::toNumber<float>(controller->getValueFor(Ctl::ATTR_NAME_FIRMWARE_VERSION));
                name = controller->getValueFor(Ctl::ATTR_NAME_CONTROLLER_NAME);
            }
            family = controller->getValueFor(Ctl::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY);
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const FirmwareRow& row = rows[i];
        if ((row.match == FirmwareRow::Name ? name : family) == row.value && version >= row.minimum)
            return true;
    }
    return false;
}

bool controllerFirmwareAllows(const Common::shared_ptr<Core::Device>& storageSystem)
{
    return controllerFirmwareMeets(storageSystem, FirmwareRows, std::size(FirmwareRows));
}

} // namespace SepFlashAvailability
} // namespace Operations
