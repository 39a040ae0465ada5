// The address records event details carry: a logical drive's address with
// its unique identifier, and the SCSI address of an expanded device event.
#include "fsaapi/events/AifEventParsing.h"

#include "fsaapi/context/FsaContext.h"
#include "fsaapi/events/EventDetailFills.h"
#include "fsaapi/base/sync/FaosMutex.h"
#include "fsaapi/partitions/CtPartitionCache.h"

namespace {

// The identifier cached for (number, serial), 0 when none is.
uint32_t cachedUid(FSAAPI_CONTEXT* context, uint32_t number, uint32_t serial)
{
    CMutexHandle* mutex = context->m_containerUidMutex;
    if (mutex != nullptr)
        faos_WaitForAndGetMutex(mutex);
    uint32_t uid = 0;
    for (const FSA_CONTAINER_UID& entry : context->m_containerUids) {
        if (entry.containerNumber == number && entry.adapterSerial == serial) {
            uid = entry.uniqueId;
            break;
        }
    }
    if (mutex != nullptr)
        faos_ReleaseMutex(mutex);
    return uid;
}

} // namespace

void PopulateContainerContents(tag_FSA_CONTAINER* address, FSAAPI_CONTEXT* context, uint32_t number)
{
    if (address == nullptr || context == nullptr)
        return;
    const uint32_t serial = EventAdapterSerial(context);
    uint32_t uid = cachedUid(context, number, serial);
    if (uid == 0 && CTGetUid(context, number, &uid) == 0)
        uid = 0;
    address->containerNumber = number;
    address->uniqueId = uid;
    address->adapterSerial = serial;
}

void PopulateScsiContents(FSA_SCSI_DEVICE* device, uint32_t adapterSerial, uint32_t bus, uint32_t target, uint32_t lun)
{
    if (device == nullptr)
        return;
    *device = FSA_SCSI_DEVICE{};
    device->bus = bus;
    device->target = target;
    device->lun = lun;
    device->adapterSerial = adapterSerial;
}
