// The public spare entries: the older path with its missing-spare listing
// and the newer path that lists global spares from the configuration
// snapshot.
#include "fsaapi/spares/FsaFailoverSpace.h"

#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/checks/CheckStatuses.h"
#include "fsaapi/checks/PckContainerChecks.h"
#include "fsaapi/checks/PckDeviceChecks.h"
#include "fsaapi/spares/PckDedicatedHotSpares.h"
#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/ctrequests/adapter/CtSoftwareSector.h"
#include "fsaapi/handles/FsaHandleLookups.h"
#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"
#include "fsaapi/devicehandles/FsaSnapshotLookups.h"
#include "fsaapi/devicehandles/FsaPhysicalDeviceInfoRecord.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/logical/changes/CtClearFileSystem.h"
#include "fsaapi/spares/CtMissingDrives.h"
#include "fsaapi/spares/FsaFailoverSpaceShared.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

constexpr uint32_t LOCAL_TABLE_ROOM = 64;
// fsaSupportedOptions2: dedicated spares of snapshot drives allowed.
constexpr unsigned OPT2_SNAPSHOT_SPARES = 20;
// fsaSupportedOptions3: the newer spare interface.
constexpr unsigned OPT3_NEW_SPARES = 3;
// The physical-device flag bit (byte A) of a global spare.
constexpr uint8_t PHYDEV_A_GLOBAL_SPARE = 1u << 2;

uint32_t tableRoom(uint32_t count) { return std::max(1u, std::min(count, LOCAL_TABLE_ROOM)); }

bool snapshotSparesAllowed(const FSAAPI_CONTEXT* context)
{
    const FSA_GENERAL_INFO2& info = context->m_generalInfo;
    const FSA_REVISION& firmware = info.firmwareRevision;
    return FsaBit(info.fsaSupportedOptions2, OPT2_SNAPSHOT_SPARES) ||
           (firmware.major == 5 && firmware.minor == 0 && firmware.dash == 2);
}

// 31 for a snapshot drive on an adapter that gives those no spares.
FSA_STATUS checkNotSnapshot(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER& container)
{
    if (snapshotSparesAllowed(context))
        return FSA_STS_SUCCESS;
    if (PCK_ContainerIsRet(context, container.containerNumber, PCK_CTR_NOT_SNAPSHOT, nullptr) ==
        FsaCheckStatus::ContainerIsSnapshot)
        return FSA_STS_NOT_SUPPORTED;
    return FSA_STS_SUCCESS;
}

// Operations 7 and 8: the candidate-spare mark in each drive's metadata.
FSA_STATUS markCandidates(FSAAPI_CONTEXT* context, uint32_t operation, uint32_t count,
                          const FSA_STORAGE_DEVICE* devices)
{
    if (!FsaBit(context->m_generalInfo.fsaSupportedOptions2, FSA_OPT2_SW_METADATA))
        return FSA_STS_NOT_SUPPORTED;
    const FSA_STATUS access = FsaCheckAccess(context->m_access, FsaCallKind::Write);
    if (access != FSA_STS_SUCCESS)
        return access;
    if (devices == nullptr)
        return FSA_STS_BAD_PARAMETER;
    PCK_ValidateChannelMode(context, FSA_CHANNEL_MODE_SCSI, devices, count);
    for (uint32_t i = 0; i < tableRoom(count); ++i) {
        const uint32_t handle = SCSI_GetInternalID(context, &devices[i]);
        if (operation == FSA_FF_ADD_CANDIDATE_SPARE)
            CT_SetCandidateSpare(context, handle);
        else
            CT_ClrCandidateSpare(context, handle);
    }
    return FSA_STS_SUCCESS;
}

// The spares the adapter still records whose drives are missing.
std::vector<FSA_STORAGE_DEVICE> missingSpares(FSAAPI_CONTEXT* context)
{
    std::vector<FSA_STORAGE_DEVICE> spares;
    const uint32_t size = static_cast<uint32_t>(CT_PpiTable(context).size());
    if (size == 0)
        return spares;
    std::vector<FSA_PPI_ENTRY> missing(size);
    uint32_t found = 0;
    CT_GetMissingPPITableEntries(context, missing.data(), size, &found);
    for (uint32_t i = 0; i < std::min(found, size); ++i) {
        const FSA_PPI_ENTRY& entry = missing[i];
        if ((entry.flags & FSA_PPI_KIND_MASK) != FSA_PPI_KIND_SPARE || (entry.word0 & 0xFF) == 0 ||
            entry.deviceHandle == FSA_PPI_NO_DEVICE)
            continue;
        FSA_STORAGE_DEVICE device{};
        SCSI_GetStandardID(context, &device, entry.deviceHandle);
        FSA_STORAGE_DEVICE record{};
        record.reserved = 1;
        record.bus = device.bus;
        record.target = device.target;
        record.lun = device.lun;
        record.adapterSerial = context->m_generalInfo.adapterSerial[0];
        spares.push_back(record);
    }
    return spares;
}

// A listing through the worker into a local table, with `extra` records
// after the listed ones.
template <typename Worker>
FSA_STATUS listThrough(Worker&& worker, uint32_t operation, uint32_t* count, FSA_STORAGE_DEVICE* devices,
                       const std::vector<FSA_STORAGE_DEVICE>& extra)
{
    std::vector<FSA_STORAGE_DEVICE> table(tableRoom(*count));
    uint32_t listed = static_cast<uint32_t>(table.size());
    const FSA_STATUS status = worker(operation, &listed, table.data());
    const uint32_t total = listed + static_cast<uint32_t>(extra.size());
    const uint32_t room = *count;
    *count = total;
    if (room < total)
        return devices != nullptr ? FSA_STS_BUFFER_TOO_SMALL : FSA_STS_SUCCESS;
    if (devices != nullptr) {
        // The caller's room covers the total, which the table's room of
        // min(count, 64) then covers too (the adapter lists at most 64).
        const uint32_t held = std::min(listed, static_cast<uint32_t>(table.size()));
        std::copy(table.begin(), table.begin() + held, devices);
        std::copy(extra.begin(), extra.end(), devices + held);
    }
    return status;
}

// Operation 5 on the newer path: the global spares of the configuration
// snapshot, at most `*count` of them.
FSA_STATUS snapshotGlobalSpares(FSAAPI_CONTEXT* context, uint32_t* count, FSA_STORAGE_DEVICE* devices)
{
    const uint32_t room = *count;
    uint32_t filled = 0;
    if (context->m_qorIoConfig) {
        for (const auto& entry : context->m_qorIoConfig->m_phyDevs) {
            if (filled >= room || devices == nullptr)
                break;
            const FsaByteReader in = entry->reader();
            if ((in.u8(PHYDEV_FLAGS_A) & PHYDEV_A_GLOBAL_SPARE) == 0)
                continue;
            FSA_STORAGE_DEVICE device{};
            FsaSetDeviceLocation(entry.get(), &device);
            const uint8_t kind = in.u8(PHYDEV_KIND);
            device.reserved = kind == 1 ? 0 : (kind >= 2 && kind <= 4 ? kind : 1);
            device.adapterSerial = context->m_generalInfo.adapterSerial[0];
            devices[filled++] = device;
        }
    }
    *count = filled;
    return FSA_STS_SUCCESS;
}

bool changesSpares(uint32_t operation)
{
    return operation == FSA_FF_ADDFAILOVER || operation == FSA_FF_REMOVEFAILOVER ||
           operation == FSA_FF_ADD_GLOBAL_SPARE || operation == FSA_FF_REMOVE_GLOBAL_SPARE;
}

FSA_STATUS newerPath(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER* container, uint32_t operation,
                     uint32_t* count, FSA_STORAGE_DEVICE* devices)
{
    const FSA_HANDLE handle = context->m_hAdapter;
    uint32_t uid = 0;
    if (container != nullptr) {
        FsaReturnOrThrow(checkNotSnapshot(context, *container), 1);
        FsaReturnOrThrow(CT_GetContainerSerialNumber(handle, container->containerNumber, &uid), 1);
    }
    if (changesSpares(operation))
        return FsaNewFailoverSpaceByUniqueCtrID(handle, uid, operation, count, devices);
    if (operation == FSA_FF_ADD_CANDIDATE_SPARE || operation == FSA_FF_REMOVE_CANDIDATE_SPARE)
        return markCandidates(context, operation, *count, devices);
    if (operation == FSA_FF_GET_GLOBAL_SPARE)
        return snapshotGlobalSpares(context, count, devices);
    return listThrough(
        [&](uint32_t op, uint32_t* listed, FSA_STORAGE_DEVICE* table) {
            return FsaNewFailoverSpaceByUniqueCtrID(handle, uid, op, listed, table);
        },
        operation, count, devices, {});
}

FSA_STATUS olderPath(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER* container, uint32_t operation,
                     uint32_t* count, FSA_STORAGE_DEVICE* devices)
{
    const FSA_HANDLE handle = context->m_hAdapter;
    const bool validate = operation == FSA_FF_ADDFAILOVER_VALIDATE;
    if (validate)
        operation = FSA_FF_ADDFAILOVER;
    uint32_t uid = 0;
    if (container != nullptr) {
        FsaReturnOrThrow(checkNotSnapshot(context, *container), 1);
        FSA_HANDLE owner = 0;
        FsaReturnOrThrow(FsaGetHandleFromSerial(handle, container->adapterSerial, &owner), 1);
        FsaReturnOrThrow(CT_GetContainerSerialNumber(owner, container->containerNumber, &uid), 1);
    }
    if (changesSpares(operation)) {
        if (validate)
            PCK_ValidateContainerDedicatedHotSpares(context, container, *count, devices);
        return FsaFailoverSpaceByUniqueCtrID(handle, uid, operation, count, devices);
    }
    if (operation == FSA_FF_ADD_CANDIDATE_SPARE || operation == FSA_FF_REMOVE_CANDIDATE_SPARE)
        return markCandidates(context, operation, *count, devices);
    const std::vector<FSA_STORAGE_DEVICE> missing =
        operation == FSA_FF_GET_GLOBAL_SPARE ? missingSpares(context) : std::vector<FSA_STORAGE_DEVICE>{};
    return listThrough(
        [&](uint32_t op, uint32_t* listed, FSA_STORAGE_DEVICE* table) {
            return FsaFailoverSpaceByUniqueCtrID(handle, uid, op, listed, table);
        },
        operation, count, devices, missing);
}

} // namespace

FSA_STATUS FsaFailoverSpace(FSA_HANDLE handle, const tag_FSA_CONTAINER* container, uint32_t operation,
                            uint32_t* count, FSA_STORAGE_DEVICE* devices)
{
    return FsaApiCall("FsaFailoverSpace", handle, FsaCallNeedsOf(FsaCallKind::Read), [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (count == nullptr)
            return FSA_STS_BAD_PARAMETER;
        if (FsaBit(context->m_generalInfo.fsaSupportedOptions3, OPT3_NEW_SPARES))
            return FsaNewFailoverSpace(handle, container, operation, count, devices);
        return olderPath(context, container, operation, count, devices);
    });
}

FSA_STATUS FsaNewFailoverSpace(FSA_HANDLE handle, const tag_FSA_CONTAINER* container, uint32_t operation,
                               uint32_t* count, FSA_STORAGE_DEVICE* devices)
{
    return FsaApiCall("FsaNewFailoverSpace", handle, FsaCallNeedsOf(FsaCallKind::Read), [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (count == nullptr)
            return FSA_STS_BAD_PARAMETER;
        return newerPath(context, container, operation, count, devices);
    });
}
