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

constexpr uint32_t IOCTL_STATUS_OK = 0;

// Sends one flash request; `answered` receives the status word of the
// answer. A request the flash refuses raises its status.
FSA_FLASH_BLOCK sendBlock(FSAAPI_CONTEXT* context, uint32_t operation, uint32_t offset, uint32_t length,
                          const uint8_t* data, uint32_t& answered)
{
    FSA_FLASH_BLOCK block{};
    FsaByteWriter out(block.bytes, sizeof block.bytes, FSA_STS_BAD_PARAMETER);
    out.u32(BLOCK_OFFSET, offset);
    out.u32(BLOCK_LENGTH, length);
    out.u32(BLOCK_OPERATION, operation);
    if (data != nullptr)
        out.copy(FSA_FLASH_BLOCK_DATA, data, length);
    SCSI_sendfib(context, FSA_FLASH_DEVICE_HANDLE, FlashNewCode, block.bytes, FSA_FLASH_BLOCK_SIZE, 1, answered);
    return block;
}

} // namespace

FSA_FLASH_BLOCK FsaFlashRequest(FSAAPI_CONTEXT* context, uint32_t operation, uint32_t offset, uint32_t length,
                                const uint8_t* data)
{
    uint32_t answered = IOCTL_STATUS_OK;
    return sendBlock(context, operation, offset, length, data, answered);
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
        uint32_t answered = IOCTL_STATUS_OK;
        const FSA_FLASH_BLOCK answer = sendBlock(context, readOperation, offset, chunk, nullptr, answered);
        // Only a read-back answered with success carries the chunk; the
        // block of any other answer is the request's own cleared data.
        if (answered != IOCTL_STATUS_OK)
            return false;
        if (std::memcmp(answer.bytes + FSA_FLASH_BLOCK_DATA, bytes + offset, chunk) != 0)
            return false;
    }
    return true;
}
