// The name of the connector a box or device hangs on, as a controller
// reports it: the long name (64 characters, trimmed) when the storage
// system supports long names and it is not blank, else the two-character
// short name.
#pragma once

#include "core/devicemodel/Device.h"
#include "common/bytes/WireBytes.h"

#include <cstddef>
#include <string>

namespace Operations {

std::string connectorName(const Core::Device& storageSystem, const Common::WireBytes& answer,
                          std::size_t longNameOffset, std::size_t shortNameOffset);

} // namespace Operations
