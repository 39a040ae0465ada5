// The flash requests: a 236-byte control block (offset or first answer
// word, length or second answer word, operation, 224 data bytes) carried
// by the FlashNewCode device control command, and the chunked write and
// read-back of one image.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/fib/FsaControlCodes.h"

#include <cstdint>

class FSAAPI_CONTEXT;

constexpr uint32_t FSA_FLASH_BLOCK_SIZE = 236;
constexpr uint32_t FSA_FLASH_CHUNK_SIZE = 224;
constexpr uint32_t FSA_FLASH_BLOCK_DATA = 12;
// The device handle the flash requests are addressed to.
constexpr uint32_t FSA_FLASH_DEVICE_HANDLE = 0x10610299;


struct FSA_FLASH_BLOCK {
    uint8_t bytes[FSA_FLASH_BLOCK_SIZE];
};

// Sends `operation` with `offset`, `length` and, when `data` is not null,
// `length` data bytes (at most 224); returns the answered block. A failed
// request raises its status.
FSA_FLASH_BLOCK FsaFlashRequest(FSAAPI_CONTEXT* context, uint32_t operation, uint32_t offset, uint32_t length,
                                const uint8_t* data);

// Writes the `length` bytes of one image in 224-byte chunks, then ends the
// write. Raises the status of a failed request.
void flash_chunks(const uint8_t* bytes, uint32_t length, FSAAPI_CONTEXT* context);

// Reads the image back chunk by chunk with `readOperation`: true when every
// chunk equals `bytes`, false at the first difference; a read-back whose
// answer brought no chunk is a difference. Raises the status of a failed
// request.
bool compare_chunks(const uint8_t* bytes, uint32_t length, uint32_t readOperation, FSAAPI_CONTEXT* context);
