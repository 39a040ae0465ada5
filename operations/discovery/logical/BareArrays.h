// The arrays of a controller that hold no logical drive: arrays the
// configuration operations created or emptied, which discovery keeps
// unless they are marked deleted.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"
#include "schema/logical/Array.h"

#include <vector>

namespace Operations {

// The arrays at or below `controller` with an empty logical-drive map that
// are not marked deleted, in search order. With `includeStale`, also those
// the running pass has marked for removal. The tree keeps them alive.
std::vector<const Schema::Array*> bareArraysBelow(const Common::shared_ptr<Core::Device>& controller,
                                                  bool includeStale);

} // namespace Operations
