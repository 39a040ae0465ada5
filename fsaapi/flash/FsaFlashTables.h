// The flash update's tables: the begin and read-back operations of each
// image kind, and the oldest firmware build each adapter type accepts.
#pragma once

#include <cstdint>

// The operations that write and read back an image.
struct FSA_FLASH_IMAGE_GROUP {
    uint32_t begin = 0;
    uint32_t readBack = 0;
};

// The group of an image of `kind`: `bootFlag` chooses the begin operation
// of the boot-area kinds; kinds outside the table are handled like them
// only when `otherKinds` is set (fsaSupportedOptions bit 16). False when
// the image is to be skipped.
bool FsaFlashImageGroup(uint32_t kind, uint32_t bootFlag, bool otherKinds, FSA_FLASH_IMAGE_GROUP& group);

// True when firmware `build` is at or below the oldest build an adapter of
// `adapterType` accepts; types without a limit accept every build.
bool FsaFlashBuildTooOld(uint32_t adapterType, uint32_t build);
