// The diagnostics library's public calls for its start and its devices.
// The calls run one at a time on the caller's thread; every call but
// SDLInitialize works on the library's copy of the framework root, and
// before the first SDLInitialize they answer empty lists, empty maps or
// false. Devices are named by their "ATTR_NAME_UNIQUE_ID" values.
#pragma once

#include "common/containers/Map.h"
#include "common/containers/SharedPtr.h"
#include "common/containers/Vector.h"
#include "core/devicemodel/Device.h"

#include <string>

namespace KVXSDL {

// Initialises the library once per process; later calls change nothing,
// whatever they pass. `debugToConsole` adds standard output to the debug
// log's command trace. `applyDiscoverySettings` turns the command cache on
// and, unless `allControllers` is set, limits controller discovery to the
// supported controllers. `version` is not read. Always true.
bool SDLInitialize(bool debugToConsole, bool allControllers, bool applyDiscoverySettings, const char* version);
// Does nothing: the library stays initialised until the process exits.
void SDLShutdown();

// Re-enumerates the whole root copy and lists the unique ids of its array
// controllers, depth first; empty for a class that is not one of the four.
Common::vector<std::string> SDLEnumerateDiagDevices(const std::string& deviceClass);
// The recorded device with that id becomes the only one selected; false,
// with the selection kept, for an id never recorded.
bool SDLSelectDiagDevice(const std::string& uniqueId);
// Selects every array controller, failed controller and host bus adapter
// directly below the root copy, after clearing the command cache and
// re-reading the top level; false (and nothing selected) for the console
// class or an unknown one.
bool SDLSelectAllDevices(const std::string& deviceClass);
void SDLUnselectAllDevices();
// For exactly one selected array controller its "SLOT" and "LABEL";
// otherwise empty.
Common::map<std::string, std::string> SDLGetDeviceDetails();

} // namespace KVXSDL

namespace KVXSDL_PRIVATE {

// Records the device in the library's device map under its unique id (the
// empty text for a device without one), replacing an earlier entry.
void _RegisterDiagDeviceCallback(Common::shared_ptr<Core::Device> device);

} // namespace KVXSDL_PRIVATE
