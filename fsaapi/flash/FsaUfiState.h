// The image last read by FsaCreateUFIfromFile, kept for the flash update
// that follows: its first part header, image table and where it lies.
#pragma once

#include "fsaapi/flash/FsaUfiImage.h"

#include <cstdint>

struct FSA_UFI_STATE {
    const void* buffer = nullptr; // the caller's buffer holding the assembled image
    uint8_t header[UFI_PART_HEADER_SIZE] = {};
    uint32_t build = 0;
    uint32_t totalSize = 0;
    uint32_t imageCount = 0;
    FSA_UFI_IMAGE_HEADER images[UFI_MAX_IMAGES] = {};
};

// Keeps `state` as the image read last.
void FsaUfiStateKeep(const FSA_UFI_STATE& state);
// Forgets the image read last.
void FsaUfiStateForget();
// The image read last; false when there is none.
bool FsaUfiStateGet(FSA_UFI_STATE& state);
