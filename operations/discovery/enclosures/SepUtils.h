// The product identification of an enclosure processor, enclosure or
// expander folded onto its product family's identification, so callers
// look products up in per-family tables.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"

#include <string>

namespace SepUtils {

// The device's "ATTR_NAME_PRODUCT_ID" folded: an expander identification
// under a controller of the one firmware family that renames them becomes
// that family's expander identification; any other expander identification
// stays as it is; a known alias becomes its family's identification; the
// rest is returned unchanged. Empty without a product identification.
// Calls from all threads are serialised.
std::string getProductId(Common::shared_ptr<Core::Device> device);

} // namespace SepUtils
