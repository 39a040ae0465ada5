// The device classes that enumeration and selection accept, each the text
// of its own name.
#pragma once

#include <string>

namespace KVXSDL {

extern const std::string SDLClassAllDevices;
extern const std::string SDLClassKWTReport;
extern const std::string SDLClassSSDReport;
extern const std::string SDLClassHasConsole;

} // namespace KVXSDL

namespace KVXSDL_PRIVATE {

// One of the four classes: what enumeration accepts.
bool isEnumerationClass(const std::string& deviceClass);
// One of the report classes or all devices: what selecting all accepts
// (the console class is not).
bool isSelectionClass(const std::string& deviceClass);

} // namespace KVXSDL_PRIVATE
