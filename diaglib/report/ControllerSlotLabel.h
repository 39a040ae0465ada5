// Where a controller sits, as the report and the device details show it: a
// numbered slot, embedded on the system board (slot 0), or either of those
// in a blade bay, from the controller's marketing name, slot and blade slot.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"

#include <string>

namespace KVXSDL_PRIVATE {

// Without a marketing name or a slot: location "Unknown", the rest empty
// and not embedded.
void _GetControllerSlotLocationAndLabel(Common::shared_ptr<Core::Device> controller, bool& isEmbedded,
                                        std::string& slot, std::string& location, std::string& label);

} // namespace KVXSDL_PRIVATE
