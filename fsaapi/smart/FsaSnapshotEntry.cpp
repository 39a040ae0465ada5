#include "fsaapi/smart/FsaSnapshotEntry.h"

#include "fsaapi/context/FsaContext.h"
#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"
#include "fsaapi/devicehandles/FsaSnapshotLookups.h"

const FsaQorIoPhyDevInfo* FsaSnapshotEntryOf(const FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE* device, int next)
{
    const int position = FsaSnapshotDeviceIndex(context, device, next);
    if (position < 0 || context->m_qorIoConfig == nullptr ||
        static_cast<size_t>(position) >= context->m_qorIoConfig->m_phyDevs.size())
        return nullptr;
    return context->m_qorIoConfig->m_phyDevs[static_cast<size_t>(position)].get();
}
