// How each enclosure-processor product takes its firmware: the download
// mode, the bytes per WRITE BUFFER, how long it needs after a reset, and
// the minimum firmware revision from which it may be flashed at all; and
// the product sets the download workers and the multi-processor run treat
// apart. The rows are data (FlashProductRows.cpp); a catalog of other rows
// may be put in their place (useFlashProducts), as the tests do.
//
// The two maps are filled from the catalog in use on their first use, under
// one lock, from whichever thread gets there first; every lookup reads them
// under the same lock.
#pragma once

#include "core/operations/OperationReturn.h"
#include "common/records/ScsiOperationCodes.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Operations {

struct FlashProductInfo {
    // WRITE BUFFER mode 07h (offsets, save, activate), 0Eh (offsets, save,
    // defer activation) or EFh: 0Eh then an activating reset with 0Fh.
    uint8_t flashMode = StructureLayouts::WriteBufferMode::DeferredThenActivate;
    // Bytes per command in mode 0Eh.
    uint32_t transferSize = 4096;
    // The wait after a reset before the processor is spoken to again.
    uint32_t resetWaitMs = 20;
    // The processor may still be reset after the flash-error status.
    bool resetAfterFlashError = false;
    // 1 or 255; read by the multi-processor run only.
    uint8_t instanceLimit = 255;
};

namespace FlashMode {
constexpr uint8_t WithOffsets = StructureLayouts::WriteBufferMode::DownloadWithOffsetsSaveAndActivate;
constexpr uint8_t Deferred = StructureLayouts::WriteBufferMode::DownloadWithOffsetsSaveDeferActivate;
constexpr uint8_t DeferredThenReset = StructureLayouts::WriteBufferMode::DeferredThenActivate;
} // namespace FlashMode

// One known product: its identification as the processor reports it (16
// characters, blank padded) or as its family folds it, its row and its
// minimum firmware revision (0: none).
struct FlashProductRow {
    const char* productId;
    FlashProductInfo info;
    float minimumRevision;
};

struct FlashProductList {
    const char* const* ids = nullptr;
    std::size_t count = 0;
};

struct FlashProductCatalog {
    const FlashProductRow* rows = nullptr;
    std::size_t rowCount = 0;
    // Offered the reset choice; flashed eight at a time in parallel.
    FlashProductList resetOption;
    // Mode-EFh images sent as binary; every other product's as S-records.
    // The generic processor is always among them.
    FlashProductList binaryImage;
    // Found again after the reset by the product text alone.
    FlashProductList productTextMatch;
    // Its world-wide id moves by 8 in its last byte across the reset; null
    // for none.
    const char* shiftedAddress = nullptr;
    // Flashed in the order of their device numbers rather than their boxes.
    FlashProductList deviceNumberOrder;
};

// The product id every processor without a row of its own is flashed as,
// while any processor may be flashed.
extern const char* const PRODUCT_ID_GENERIC_SEP;
// The generic processor's row: mode EFh, 135000 ms after the reset.
extern const FlashProductInfo GenericSepFlashInfo;

// The catalog this build carries.
const FlashProductCatalog& builtInFlashProducts();

// Puts `catalog` in place of the one in use (null: the built-in one) and
// empties both maps, so the next lookup fills them from it. The catalog must
// outlive its use; change it only while no operation runs.
void useFlashProducts(const FlashProductCatalog* catalog);

// Fills the product map from the catalog unless it already holds a row.
void initializeProductInfoMap();

// Lookups over the catalog in use, each filling its map first.
namespace FlashProducts {
// The row of `productId`; false (and `info` untouched) without one.
bool find(const std::string& productId, FlashProductInfo& info);
// The minimum revision of `productId`; false without a row.
bool minimumRevision(const std::string& productId, float& minimum);
bool isResetOption(const std::string& productId);
bool isBinaryImage(const std::string& productId);
bool isProductTextMatch(const std::string& productId);
bool isShiftedAddress(const std::string& productId);
bool isDeviceNumberOrder(const std::string& productId);
} // namespace FlashProducts

// After a flash that ended with `result`, whether a mode-EFh processor of
// row `info` may be reset: always after a success, and after failures only
// when the row allows it and every failure (of a results list too) is the
// flash-error status.
bool canPerformReset(FlashProductInfo& info, Core::OperationReturn result);

} // namespace Operations
