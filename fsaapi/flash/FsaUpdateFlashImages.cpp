// FsaUpdateFlashImages: the image read by FsaCreateUFIfromFile written to
// the adapter's flash chunk by chunk and read back, or only compared.
#include "fsaapi/flash/FsaFlash.h"

#include "fsaapi/adapter/FsaGeneralInformation.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/base/fib/FsaFib.h"
#include "fsaapi/flash/FsaFlashRequests.h"
#include "fsaapi/flash/FsaFlashTables.h"
#include "fsaapi/flash/FsaUfiState.h"

namespace {

constexpr unsigned OPT_FORMAT_MARKER = 27; // fsaSupportedOptions: sub-image format marker to check
constexpr uint32_t MARKER_OFFSET = 0x240000; // from the end of the image headers
constexpr uint32_t MARKER_WORDS[] = {0xFF00FF00, 0xEEE1E111, 0xDDDD2222, 0xC5C5C5C5};
constexpr uint32_t MARKER_FORMAT = 0x50;
constexpr uint32_t SUPPORTED_FORMAT = 0x00014655;

uint32_t identity(const FsaByteReader& header, size_t low, size_t high)
{
    return (header.u32(high) << 16) | header.u32(low);
}

// False when the image carries the sub-image marker but not the format
// this adapter reads.
bool formatSupported(const uint8_t* image, const FSA_UFI_STATE& state)
{
    const FsaByteReader in(image, state.totalSize, FSA_STS_FLASH_BUILD_TOO_OLD);
    const uint64_t marker =
        static_cast<uint64_t>(UFI_PART_HEADER_SIZE) + UFI_IMAGE_HEADER_SIZE * state.imageCount + MARKER_OFFSET;
    if (!in.has(marker, sizeof MARKER_WORDS))
        return true;
    for (size_t i = 0; i < sizeof MARKER_WORDS / sizeof MARKER_WORDS[0]; ++i) {
        if (in.u32(marker + 4 * i) != MARKER_WORDS[i])
            return true;
    }
    return in.has(marker + MARKER_FORMAT, 4) && in.u32(marker + MARKER_FORMAT) == SUPPORTED_FORMAT;
}

// The flash revisions the adapter reports after the update, taken by the
// supplement's own rules (the flash revision from version 6, the boot
// revision from version 8); nothing else of the record changes.
void refreshFlashRevisions(FSAAPI_CONTEXT* context)
{
    _FIB fib;
    if (FsaSendInformationFib(context, RequestSupplementAdapterInfo, 4, fib.bytes, 0) != FSA_STS_SUCCESS)
        return;
    const FsaByteReader answer = FsaFibAnswer(fib.bytes, FSA_FIB_SIZE);
    FSA_GENERAL_INFO2& info = context->m_generalInfo;
    FSA_GENERAL_INFO2 fresh = info;
    FsaApplySupplementInfo(fresh, &answer);
    info.flashFirmwareRevision = fresh.flashFirmwareRevision;
    info.flashFirmwareBootRevision = fresh.flashFirmwareBootRevision;
}

FSA_STATUS updateFlash(FSAAPI_CONTEXT* context, const uint8_t* image, const FSA_UFI_STATE& state, uint32_t mode,
                       uint32_t flag)
{
    const bool writeMode = (mode & 1u) != 0;
    const FSA_GENERAL_INFO2& info = context->m_generalInfo;
    const FsaByteReader header(state.header, sizeof state.header);

    // The image's own checks come before anything is sent.
    if (FsaBit(info.fsaSupportedOptions, OPT_FORMAT_MARKER) && !formatSupported(image, state))
        return FSA_STS_FLASH_BUILD_TOO_OLD;

    uint32_t adapterId1 = 0, adapterId2 = 0;
    try {
        const FSA_FLASH_BLOCK answer = FsaFlashRequest(context, FLASH_OP_IDENTIFY, 0, 0, nullptr);
        const FsaByteReader words(answer.bytes, sizeof answer.bytes);
        adapterId1 = words.u32(0);
        adapterId2 = words.u32(4);
    } catch (FSA_STATUS) {
        return FSA_STS_PCI_IDS_FAILED;
    }
    const bool sameAdapter = adapterId1 == identity(header, UFI_ID1_LOW, UFI_ID1_HIGH) &&
                             adapterId2 == identity(header, UFI_ID2_LOW, UFI_ID2_HIGH);
    bool writing = false;
    if (!sameAdapter) {
        if (writeMode)
            return FSA_STS_FLASH_WRONG_ADAPTER;
    } else if (writeMode) {
        if (FsaFlashBuildTooOld(info.adapterType, state.build))
            return FSA_STS_FLASH_BUILD_TOO_OLD;
        writing = true;
    }
    const bool otherKinds = FsaBit(info.fsaSupportedOptions, FSA_OPT_SUPPLEMENT_INFO);
    for (uint32_t i = 0; i < state.imageCount; ++i) {
        const FSA_UFI_IMAGE_HEADER& entry = state.images[i];
        FSA_FLASH_IMAGE_GROUP group;
        if (!FsaFlashImageGroup(entry.kind, flag, otherKinds, group))
            continue;
        const uint8_t* bytes = image + entry.offset;
        if (writing) {
            FsaFlashRequest(context, group.begin, 0, entry.length, nullptr);
            flash_chunks(bytes, entry.length, context);
        }
        if (!compare_chunks(bytes, entry.length, group.readBack, context)) {
            if (mode == 1)
                return FSA_STS_FLASH_VERIFY_FAILED;
            if (mode == 0)
                return FSA_STS_FLASH_COMPARE_DIFFERS;
        }
    }
    if (mode == 1 && otherKinds)
        refreshFlashRevisions(context);
    return FSA_STS_SUCCESS;
}

} // namespace

FSA_STATUS FsaUpdateFlashImages(uint8_t* buffer, uint32_t mode, FSA_HANDLE handle, uint32_t flag)
{
    // Writing the flash changes the adapter: it needs a read-write open.
    FsaCallNeeds needs;
    needs.kind = (mode & 1u) != 0 ? FsaCallKind::Write : FsaCallKind::Read;
    return FsaApiCall("FsaUpdateFlashImages", handle, needs, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        FSA_UFI_STATE state;
        if (!FsaUfiStateGet(state))
            return FSA_STS_UFI_INVALID;
        if (buffer == nullptr || buffer != state.buffer)
            return FSA_STS_BAD_PARAMETER;
        // The buffer may have changed since it was read: nothing is sent
        // unless it still holds the image as read.
        if (!FsaUfiChecksumsMatch(buffer, state.totalSize, FsaByteReader(state.header, sizeof state.header).u32(UFI_CHECKSUM),
                                  state.images, state.imageCount))
            return FSA_STS_UFI_INVALID;
        return updateFlash(context, buffer, state, mode, flag);
    });
}
