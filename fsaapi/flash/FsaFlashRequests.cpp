#include "fsaapi/flash/FsaFlashRequests.h"

#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/devicerequest/ScsiSendFib.h"

#include <algorithm>
#include <cstring>

namespace {

enum : uint32_t {
    BLOCK_OFFSET = 0,
    BLOCK_LENGTH = 4,
    BLOCK_OPERATION = 8,
};

} // namespace

FSA_FLASH_BLOCK FsaFlashRequest(FSAAPI_CONTEXT* context, uint32_t operation, uint32_t offset, uint32_t length,
                                const uint8_t* data)
{
    FSA_FLASH_BLOCK block{};
    FsaByteWriter out(block.bytes, sizeof block.bytes, FSA_STS_BAD_PARAMETER);
    out.u32(BLOCK_OFFSET, offset);
    out.u32(BLOCK_LENGTH, length);
    out.u32(BLOCK_OPERATION, operation);
    if (data != nullptr)
        out.copy(FSA_FLASH_BLOCK_DATA, data, length);
    SCSI_sendfib(context, FSA_FLASH_DEVICE_HANDLE, FlashNewCode, block.bytes, FSA_FLASH_BLOCK_SIZE, 1);
    return block;
}

void flash_chunks(const uint8_t* bytes, uint32_t length, FSAAPI_CONTEXT* context)
{
    for (uint32_t offset = 0; offset < length; offset += FSA_FLASH_CHUNK_SIZE) {
        const uint32_t chunk = std::min(FSA_FLASH_CHUNK_SIZE, length - offset);
        FsaFlashRequest(context, FLASH_OP_WRITE_CHUNK, offset, chunk, bytes + offset);
    }
    FsaFlashRequest(context, FLASH_OP_END_WRITE, 0, 0, nullptr);
}

bool compare_chunks(const uint8_t* bytes, uint32_t length, uint32_t readOperation, FSAAPI_CONTEXT* context)
{
    for (uint32_t offset = 0; offset < length; offset += FSA_FLASH_CHUNK_SIZE) {
        const uint32_t chunk = std::min(FSA_FLASH_CHUNK_SIZE, length - offset);
        // The answer's data area holds what the request carried unless the
        // flash put the chunk there: the request carries every byte of the
        // chunk inverted, so an answer that brought no chunk never matches.
        uint8_t unlike[FSA_FLASH_CHUNK_SIZE];
        for (uint32_t i = 0; i < chunk; ++i)
            unlike[i] = static_cast<uint8_t>(~bytes[offset + i]);
        const FSA_FLASH_BLOCK answer = FsaFlashRequest(context, readOperation, offset, chunk, unlike);
        if (std::memcmp(answer.bytes + FSA_FLASH_BLOCK_DATA, bytes + offset, chunk) != 0)
            return false;
    }
    return true;
}
