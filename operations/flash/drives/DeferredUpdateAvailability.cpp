#include "operations/flash/drives/DeferredUpdateAvailability.h"

#include "operations/flash/drives/DriveController.h"
#include "schema/filters/FilterControllerStatus.h"
#include "common/text/OneOf.h"

#include <initializer_list>
#include <string>

namespace Operations {

using Common::isOneOf;

Core::FilterReturn deferredUpdateAvailability(const Common::shared_ptr<Core::Device>& drive)
{
    const Common::shared_ptr<Core::Device> controller = driveArrayController(drive);
    Core::FilterReturn result = FilterControllerStatus().applyImpl(drive);
    if (!result)
        return result;
    if (!controller || !controller->hasAttribute("ATTR_NAME_DDFF_VERSION")) {
        result = "ATTR_VALUE_UNAVAILABLE_REASON_DDFF_VERSION_NOT_AVAILABLE";
        return result;
    }
    const std::string interface = drive->hasAttribute("ATTR_NAME_INTERFACE") ? drive->getValueFor("ATTR_NAME_INTERFACE")
                                                                              : std::string();
    const std::string version = controller->getValueFor("ATTR_NAME_DDFF_VERSION");
    const bool sas = isOneOf(interface, {"ATTR_VALUE_INTERFACE_SAS", "ATTR_VALUE_INTERFACE_SAS_SSD"});
    const bool sata = isOneOf(interface, {"ATTR_VALUE_INTERFACE_SATA", "ATTR_VALUE_INTERFACE_SATA_SSD"});
    if ((version == "ATTR_VALUE_DDFF_VERSION_SAS_ONLY" && !sas) ||
        (version == "ATTR_VALUE_DDFF_VERSION_SAS_AND_SATA" && !sas && !sata))
        result = "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_TYPE_NOT_SUPPORTED_BY_DDFF";
    return result;
}

} // namespace Operations
