// The enclosure-processor products this build knows how to flash. It
// carries the generic processor alone: every other processor is flashed as
// the generic one while any processor may be flashed (the capability mask),
// and is not offered otherwise. Known products are added as rows here, with
// their minimum revisions, and listed in the product sets they belong to.
#include "operations/flash/module/FlashProductInfo.h"

#include <iterator>

namespace Operations {

const char* const PRODUCT_ID_GENERIC_SEP = "GENERIC SEP     ";

const FlashProductInfo GenericSepFlashInfo = {FlashMode::DeferredThenReset, 0, 135000, false, 255};

namespace {

const char* const BinaryImageProducts[] = {PRODUCT_ID_GENERIC_SEP};

const FlashProductCatalog BuiltIn = {
    nullptr, 0,
    {},
    {BinaryImageProducts, std::size(BinaryImageProducts)},
    {},
    nullptr,
    {},
};

} // namespace

const FlashProductCatalog& builtInFlashProducts() { return BuiltIn; }

} // namespace Operations
