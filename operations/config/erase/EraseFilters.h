// The availability tests that stopping and re-enabling an erase share:
// a data drive of a split-mirror backup array is refused, then the
// controller-status filter decides, then a drive that reports no erase.
#pragma once

#include "core/devicemodel/Device.h"
#include "core/filters/FilterReturn.h"

namespace Operations {
namespace EraseFilters {

// The tests above, in order; the result of the first that fails.
Core::FilterReturn eraseReported(const Common::shared_ptr<Core::Device>& device);

} // namespace EraseFilters
} // namespace Operations
