// Checking the source drives of a new composite logical drive.
#include "fsaapi/logical/creation/CtRemoveSourceContainers.h"

#include "fsaapi/checks/PckContainerChecks.h"
#include "fsaapi/ctrequests/logical/CtContainerRecord.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"

namespace {

// A source is built on drives directly, belongs to no multilevel drive, is
// no snapshot and is not locked; a stripe's sources also run no job.
constexpr uint64_t SOURCE_TESTS =
    PCK_CTR_NOT_BUILT_ON_DRIVES | PCK_CTR_NOT_MULTILEVEL_MEMBER | PCK_CTR_NOT_SNAPSHOT | PCK_CTR_NOT_LOCKED;
constexpr uint64_t STRIPE_SOURCE_TESTS = SOURCE_TESTS | PCK_CTR_NO_TASK;
static_assert(SOURCE_TESTS == 0x4000400Cull && STRIPE_SOURCE_TESTS == 0x4000404Cull, "source test masks");
constexpr uint32_t NEW_TYPE_STRIPE = 3;

} // namespace

FSA_STATUS VerifySourceContainers(FSAAPI_CONTEXT* context, uint32_t newType, uint32_t count,
                                  const tag_FSA_CONTAINER* addresses)
{
    FsaApiEntryExit trace("VerifySourceContainers");
    if (count != 0 && addresses == nullptr)
        return FSA_STS_BAD_PARAMETER;
    const uint64_t tests = newType == NEW_TYPE_STRIPE ? STRIPE_SOURCE_TESTS : SOURCE_TESTS;
    try {
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t container = addresses[i].containerNumber;
            if (CT_CheckConflicts(context, container) == 0 ||
                PCK_ContainerIs(context, container, tests, FSA_RETURN_ON_FAILURE) != 0)
                return FSA_STS_CONTAINER_NOT_VALID;
        }
    } catch (FSA_STATUS status) {
        return status;
    }
    return FSA_STS_SUCCESS;
}
