#include "operations/discovery/drives/QbrmVendors.h"

#include <iterator>

namespace Operations {

const char* const QbrmVendorIds[] = {
    "VELDRAN ",
    "VLD-TAPE",
};
const std::size_t QbrmVendorIdCount = std::size(QbrmVendorIds);

} // namespace Operations
