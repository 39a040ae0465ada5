// The supported-controller table that limits the framework's controller
// discovery while the library runs.
#pragma once

#include <cstddef>

namespace KVXCOMMON {

const char* const* supportedControllers();
std::size_t supportedControllerCount();

} // namespace KVXCOMMON
