// The adapter's PCI identifiers, read with the flash identify request.
#include "fsaapi/drivesets/FsaDriveSets.h"

#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/flash/FsaFlashRequests.h"

FSA_STATUS FsaGetPCIIds(FSA_HANDLE handle, FSA_PCI_IDS* ids)
{
    FsaCallNeeds needs;
    return FsaApiCall("FsaGetPCIIds", handle, needs, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (ids == nullptr)
            return FSA_STS_BAD_PARAMETER;
        FSA_FLASH_BLOCK block;
        try {
            block = FsaFlashRequest(context, FLASH_OP_IDENTIFY, 0, 0, nullptr);
        } catch (FSA_STATUS) {
            return FSA_STS_PCI_IDS_FAILED;
        }
        const FsaByteReader answer(block.bytes, sizeof block.bytes);
        const uint32_t first = answer.u32(0);
        const uint32_t second = answer.u32(4);
        ids->vendorId = static_cast<uint16_t>(first & 0xFFFF);
        ids->deviceId = static_cast<uint16_t>(first >> 16);
        ids->subsystemVendorId = static_cast<uint16_t>(second & 0xFFFF);
        ids->subsystemId = static_cast<uint16_t>(second >> 16);
        return FSA_STS_SUCCESS;
    });
}
