#include "fsaapi/checks/PckStripeChecks.h"

#include "fsaapi/checks/CheckStatuses.h"
#include "fsaapi/checks/PckAdapterKind.h"
#include "fsaapi/context/FsaContext.h"

namespace {

constexpr uint32_t CONTROLLER_MODE_UNCHECKED = 4;
// The one stripe the older server boards take outside the adapter's range.
constexpr uint32_t SERVER_BOARD_STRIPE = 8192;

[[noreturn]] void refuse() { FsaThrow(FsaCheckStatus::InvalidChunkSize); }

bool isKilobytes(uint32_t size) { return size == 8 || size == 16 || size == 32 || size == 64; }

} // namespace

FSA_STATUS PCK_ValidateChunkSize(const FSAAPI_CONTEXT* context, uint32_t stripeBytes, uint64_t sizeBytes)
{
    const FSA_GENERAL_INFO2& info = context->m_generalInfo;
    if (stripeBytes == 0 || info.stripeSizeStep == 0)
        refuse();
    if (stripeBytes < info.minStripeSize || stripeBytes > info.maxStripeSize || stripeBytes % info.stripeSizeStep != 0 ||
        sizeBytes % stripeBytes != 0)
        refuse();
    return FSA_STS_SUCCESS;
}

FSA_STATUS PCK_ValidateUserChunkSize(const FSAAPI_CONTEXT* context, uint32_t* stripeBytes)
{
    if (stripeBytes == nullptr)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    const FSA_GENERAL_INFO2& info = context->m_generalInfo;
    if (info.controllerModeCode == CONTROLLER_MODE_UNCHECKED || *stripeBytes == 0)
        return FSA_STS_SUCCESS;
    if (isKilobytes(*stripeBytes))
        *stripeBytes *= 1024;
    const uint64_t size = *stripeBytes;
    // 64-bit steps: doubling cannot wrap round before passing the largest.
    for (uint64_t allowed = info.minStripeSize; allowed != 0 && allowed <= info.maxStripeSize; allowed *= 2) {
        if (size == allowed)
            return FSA_STS_SUCCESS;
    }
    if (size == SERVER_BOARD_STRIPE && PCK_IsHarvoServerLegacy(context))
        return FSA_STS_SUCCESS;
    refuse();
}
