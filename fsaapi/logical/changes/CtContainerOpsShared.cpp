// The statuses, host-use tests, events and the ledger of prepared host
// changes the logical-drive operations share.
#include "fsaapi/logical/changes/CtContainerOpsShared.h"

#include "fsaapi/aif/AifSend.h"
#include "fsaapi/ctrequests/logical/FsaCtrOsChange.h"
#include "fsaapi/events/AifEventParsing.h"
#include "fsaapi/events/FsaEventRecords.h"

#include <cstring>

// Decides which host uses count as data, sends a logical drive's address as an event, and keeps
// the host preparations of one operation until they are completed. Each successful preparation
// adds an entry to the ledger. One shared closing routine then reports them all to the host, as
// succeeded through complete() or as failed through the destructor.
bool CtUsageHoldsData(int usage)
{
    return usage == FSA_CU_NTFS || usage == FSA_CU_FAT || usage == FSA_CU_HPFS || usage == FSA_CU_NETWARE ||
           usage == FSA_CU_UX_OPEN;
}

void CtSendContainerEvent(FSAAPI_CONTEXT* context, uint32_t eventCode, uint32_t container)
{
    FSA_EVENT_DETAILS details = {};
    tag_FSA_CONTAINER address = {};
    PopulateContainerContents(&address, context, container);
    std::memcpy(details.bytes, &address, sizeof address);
    AIF_SendEventToAllClients(context, eventCode, details.bytes);
}

CtOsChangeLedger::~CtOsChangeLedger() { finish(1); }

bool CtOsChangeLedger::prepareRemoval(uint32_t container, int permanent, int force, bool acceptPending)
{
    FAOS_CTR_REMOVE_BASE* record = nullptr;
    const FSA_STATUS status = FsaPrepareCtrForRemoval(context_, container, permanent, force, &record);
    // The throw leaves earlier entries in the ledger, so its destructor still completes them as
    // failed.
    if (status != FSA_STS_SUCCESS && !(acceptPending && status == FSA_STS_CO_REMOVAL_PENDING)) {
        delete record;
        throw status;
    }
    entries_.push_back(Entry{container, true, record, nullptr});
    return true;
}

void CtOsChangeLedger::prepareChange(uint32_t container)
{
    FAOS_CTR_CHANGE_BASE* record = nullptr;
    const FSA_STATUS status = FsaPrepareCtrForChange(context_, container, &record);
    if (status != FSA_STS_SUCCESS) {
        delete record;
        throw status;
    }
    entries_.push_back(Entry{container, false, nullptr, record});
}

FSA_STATUS CtOsChangeLedger::complete() { return finish(0); }

FSA_STATUS CtOsChangeLedger::finish(int failed)
{
    FSA_STATUS result = FSA_STS_SUCCESS;
    std::vector<Entry> entries;
    // Emptying the list first means a second call finds nothing, so the destructor does nothing
    // after complete().
    entries.swap(entries_);
    for (const Entry& entry : entries) {
        FSA_STATUS status = FSA_STS_SUCCESS;
        // Caught per entry so the rest are still completed, and because an exception escaping the
        // destructor would end the program.
        try {
            status = entry.removal ? FsaCtrRemovalComplete(context_, entry.container, failed, entry.removeRecord)
                                   : FsaCtrChangeComplete(context_, entry.container, failed, entry.changeRecord);
        } catch (FSA_STATUS thrown) {
            status = thrown;
        } catch (...) {
            status = FSA_STS_FAILURE;
        }
        // The first failure is kept: statuses 1, 7, 11 give 7.
        if (status != FSA_STS_SUCCESS && result == FSA_STS_SUCCESS)
            result = status;
    }
    return result;
}
