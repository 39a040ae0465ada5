#include "diaglib/DeviceClasses.h"

namespace KVXSDL {

const std::string SDLClassAllDevices = "SDLClassAllDevices";
const std::string SDLClassKWTReport = "SDLClassKWTReport";
const std::string SDLClassSSDReport = "SDLClassSSDReport";
const std::string SDLClassHasConsole = "SDLClassHasConsole";

} // namespace KVXSDL

namespace KVXSDL_PRIVATE {

bool isSelectionClass(const std::string& deviceClass)
{
    return deviceClass == "SDLClassKWTReport" || deviceClass == "SDLClassSSDReport" ||
           deviceClass == "SDLClassAllDevices";
}

bool isEnumerationClass(const std::string& deviceClass)
{
    return isSelectionClass(deviceClass) || deviceClass == "SDLClassHasConsole";
}

} // namespace KVXSDL_PRIVATE
