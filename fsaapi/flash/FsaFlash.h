// Controller firmware update from user flash image (UFI) files: reading a
// possibly split image into one buffer, then writing it to the adapter's
// flash and verifying it, or only comparing the flash with it.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

// Statuses of the firmware update.
enum : FSA_STATUS {
    FSA_STS_FLASH_COMPARE_DIFFERS = 587,   // compare only: the flash differs from the file
    FSA_STS_FLASH_VERIFY_FAILED = 588,     // written, but a chunk read back differs
    FSA_STS_FLASH_WRONG_ADAPTER = 590,     // the file is not for this adapter (identity or OEM variant)
    FSA_STS_UFI_OPEN_FAILED = 591,         // a part file is missing, cannot be opened or is not an image part
    FSA_STS_UFI_READ_FAILED = 592,         // a part file could not be read, or a later part is missing
    FSA_STS_UFI_BUILD_MISMATCH = 593,      // the parts carry different build numbers
    FSA_STS_UFI_PART_MISMATCH = 594,       // image headers unreadable, or a part out of order
    FSA_STS_UFI_INVALID = 595,             // the assembled image is corrupt or inconsistent
    FSA_STS_FLASH_BUILD_TOO_OLD = 603,     // build too old for this adapter, or unsupported sub-image format
};

// The largest assembled image accepted: the buffer the back end hands in.
constexpr uint32_t FSA_UFI_MAX_IMAGE_SIZE = 2u * (10u * 1024u * 1024u + 256u * 1024u);

// Reads the image named by `path` (part 1; further parts are found by
// name) into `buffer`, which must hold FSA_UFI_MAX_IMAGE_SIZE bytes, checks
// its checksums and its OEM variant against the adapter. On success the
// image's header and image table are kept for the next
// FsaUpdateFlashImages on the same buffer.
FSA_STATUS FsaCreateUFIfromFile(FSA_HANDLE handle, const char* path, void* buffer);

// Writes and verifies (mode 1), only compares (mode 0), writes ignoring
// differences (other modes with bit 0 set) or compares ignoring differences
// (other modes) the image FsaCreateUFIfromFile left in `buffer`. `flag`
// chooses the begin operation of the boot-area images.
FSA_STATUS FsaUpdateFlashImages(uint8_t* buffer, uint32_t mode, FSA_HANDLE handle, uint32_t flag);
