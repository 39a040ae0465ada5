// Pieces the logical-drive operations share: their statuses, the host-use
// tests, the local event with a drive's address, and the record of the
// host changes prepared on the way, completed together at the end.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"
#include "fsaapi/os/container/FaosContainerOs.h"

#include <cstdint>
#include <vector>

class FSAAPI_CONTEXT;

enum : FSA_STATUS {
    FSA_STS_CO_DESTINATION_IN_USE = 23,
    FSA_STS_CO_DELAY_TOO_LARGE = 226,
    FSA_STS_CO_FT_DISK = 315,
    FSA_STS_CO_REMOVAL_PENDING = 395,
    FSA_STS_CO_RECONFIGURE_PARTNER = 402,
    FSA_STS_CO_NO_DEAD_MEMBER = 405,
    FSA_STS_CO_SYNC_NOT_POSSIBLE = 526,
};

// True for the host uses that mean a file system or an open disk lives on
// the drive.
bool CtUsageHoldsData(int usage);

// Sends local event `eventCode` with the address of logical drive `container`.
void CtSendContainerEvent(FSAAPI_CONTEXT* context, uint32_t eventCode, uint32_t container);

// The host changes and removals prepared during one operation. Whatever
// happens, each prepared one is completed exactly once: by complete() on
// success, or with the failure flag when the ledger goes away first.
class CtOsChangeLedger {
public:
    explicit CtOsChangeLedger(FSAAPI_CONTEXT* context) : context_(context) {}
    ~CtOsChangeLedger();
    CtOsChangeLedger(const CtOsChangeLedger&) = delete;
    CtOsChangeLedger& operator=(const CtOsChangeLedger&) = delete;

    // Prepares `container` for removal. With `acceptPending` the status 395
    // counts as prepared; any other failure is raised. Returns whether a
    // removal is now waiting to be completed.
    bool prepareRemoval(uint32_t container, int permanent, int force, bool acceptPending);
    // Prepares `container` for a change; a failure is raised.
    void prepareChange(uint32_t container);

    // Completes everything prepared, as succeeded; 1, or the first failure
    // of a completion (the others are still completed).
    FSA_STATUS complete();

private:
    struct Entry {
        uint32_t container;
        bool removal;
        FAOS_CTR_REMOVE_BASE* removeRecord;
        FAOS_CTR_CHANGE_BASE* changeRecord;
    };
    FSA_STATUS finish(int failed);

    FSAAPI_CONTEXT* context_;
    std::vector<Entry> entries_;
};

// Deletes logical drive `container` for operation `code` (10 to 13). Every
// check runs before the first changing request; a failure part-way
// completes every prepared host change with the failure flag.
FSA_STATUS CtContainerDelete(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER* container, uint32_t code);
