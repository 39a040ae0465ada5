// The spare worker: adds, removes and lists the spares of one logical
// drive or of the whole adapter by drive slice.
#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/checks/PckDeviceChecks.h"
#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/ctrequests/logical/CtFailoverRequests.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/devicehandles/CtSliceFromDriveHandle.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/logical/changes/CtClearFileSystem.h"
#include "fsaapi/spares/CtMissingDrives.h"
#include "fsaapi/spares/FsaFailoverSpace.h"
#include "fsaapi/spares/FsaFailoverSpaceShared.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t FAILOVER_MAX_SLICES = (FAILOVER_SLICES_SIZE - 4) / 4;
constexpr uint32_t SLICE_LISTED_BIT = 0x80000000u;

// The slices the adapter lists for `container`; negative entries are
// empty places. With `keepFlagged` the listed bit is cleared and every
// entry kept.
std::vector<uint32_t> listedSlices(FSAAPI_CONTEXT* context, uint32_t container, bool keepFlagged)
{
    FailoverSlices answer;
    CT_GetFailover(context, container, &answer);
    // Only the slices the answer delivered whole are listed.
    const FsaByteReader in(answer.bytes, std::min<size_t>(answer.delivered, sizeof answer.bytes));
    const uint32_t counted = in.has(0, 4) ? in.u32(0) : 0;
    const uint32_t count = in.wholeEntries(4, 4, std::min(counted, FAILOVER_MAX_SLICES));
    std::vector<uint32_t> slices;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t slice = in.u32(4 + 4 * i);
        if (keepFlagged)
            slices.push_back(slice & ~SLICE_LISTED_BIT);
        else if (static_cast<int32_t>(slice) >= 0)
            slices.push_back(slice);
    }
    return slices;
}

FSA_STORAGE_DEVICE deviceOfSlice(FSAAPI_CONTEXT* context, uint32_t slice)
{
    uint32_t handle = 0;
    CT_GetSliceInfo(context, slice, nullptr, nullptr, nullptr, &handle, nullptr, nullptr);
    FSA_STORAGE_DEVICE device{};
    SCSI_GetStandardID(context, &device, handle);
    device.reserved = 0;
    device.adapterSerial = context->m_generalInfo.adapterSerial[0];
    return device;
}

std::vector<FSA_STORAGE_DEVICE> listedDevices(FSAAPI_CONTEXT* context, uint32_t container, bool keepFlagged)
{
    std::vector<FSA_STORAGE_DEVICE> devices;
    for (uint32_t slice : listedSlices(context, container, keepFlagged))
        devices.push_back(deviceOfSlice(context, slice));
    return devices;
}

// Copies `found` out when it fits; the count is the number found.
FSA_STATUS giveList(const std::vector<FSA_STORAGE_DEVICE>& found, uint32_t* count, FSA_STORAGE_DEVICE* devices)
{
    const uint32_t room = *count;
    *count = static_cast<uint32_t>(found.size());
    if (room >= found.size() && devices != nullptr)
        std::copy(found.begin(), found.end(), devices);
    return FSA_STS_SUCCESS;
}

// A drive the older path no longer finds may still be recorded as a
// missing spare.
bool isMissingSpare(FSAAPI_CONTEXT* context, uint32_t deviceHandle)
{
    const uint32_t size = static_cast<uint32_t>(CT_PpiTable(context).size());
    if (size == 0)
        return false;
    std::vector<FSA_PPI_ENTRY> missing(size);
    uint32_t found = 0;
    CT_GetMissingPPITableEntries(context, missing.data(), size, &found);
    found = std::min(found, size);
    return std::any_of(missing.begin(), missing.begin() + found, [&](const FSA_PPI_ENTRY& entry) {
        return (entry.flags & FSA_PPI_KIND_MASK) == FSA_PPI_KIND_SPARE && entry.deviceHandle == (deviceHandle & 0xFFFF);
    });
}

enum class SliceLookup { Found, MissingSpare };

// The slice of every listed drive, in order.
SliceLookup slicesOf(FSAAPI_CONTEXT* context, bool newer, uint32_t operation, uint32_t count,
                     const FSA_STORAGE_DEVICE* devices, std::vector<uint32_t>& slices, std::vector<uint32_t>& handles)
{
    PCK_ValidateChannelMode(context, FSA_CHANNEL_MODE_SCSI, devices, count);
    for (uint32_t i = 0; i < count; ++i) {
        if (devices[i].target > context->m_generalInfo.fsaDevicesAvailablePerBus)
            FsaThrow(FSA_STS_DEVICE_NOT_FOUND);
        const uint32_t handle = SCSI_GetInternalID(context, &devices[i]);
        try {
            slices.push_back(static_cast<uint32_t>(CT_GetSliceFromDriveHandle(context, static_cast<int>(handle), 1, nullptr)));
        } catch (FSA_STATUS status) {
            if (!newer && operation == FSA_FF_REMOVE_GLOBAL_SPARE && status == FSA_STS_DEVICE_NOT_FOUND &&
                isMissingSpare(context, handle))
                return SliceLookup::MissingSpare;
            throw;
        }
        handles.push_back(handle);
    }
    return SliceLookup::Found;
}

// Adds (or removes) the slices one by one; a refusal undoes the earlier
// ones, first drive first, and is the result.
void changeEach(FSAAPI_CONTEXT* context, uint32_t container, bool add, const std::vector<uint32_t>& slices,
                const std::vector<uint32_t>& handles)
{
    const bool candidates = FsaBit(context->m_generalInfo.fsaSupportedOptions2, FSA_OPT2_SW_METADATA);
    size_t done = 0;
    try {
        for (; done < slices.size(); ++done) {
            if (add) {
                CT_AssignFailover(context, container, slices[done]);
                if (candidates)
                    CT_ClrCandidateSpare(context, handles[done]);
            } else {
                CT_ClearFailover(context, container, slices[done]);
            }
        }
    } catch (FSA_STATUS) {
        for (size_t i = 0; i < done; ++i) {
            try {
                if (add)
                    CT_ClearFailover(context, container, slices[i]);
                else
                    CT_AssignFailover(context, container, slices[i]);
            } catch (FSA_STATUS) {
            }
        }
        throw;
    }
}

FSA_STATUS work(FSAAPI_CONTEXT* context, bool newer, uint32_t uid, uint32_t operation, uint32_t* count,
                FSA_STORAGE_DEVICE* devices)
{
    if (count == nullptr)
        return FSA_STS_BAD_PARAMETER;
    const bool changing = operation == FSA_FF_ADDFAILOVER || operation == FSA_FF_REMOVEFAILOVER ||
                          operation == FSA_FF_ADD_GLOBAL_SPARE || operation == FSA_FF_REMOVE_GLOBAL_SPARE;
    if (!changing) {
        if (operation == FSA_FF_GETFAILOVER)
            return giveList(listedDevices(context, uid, false), count, devices);
        if (operation == FSA_FF_GET_GLOBAL_SPARE && !newer) {
            const std::vector<FSA_STORAGE_DEVICE> found = listedDevices(context, CT_FAILOVER_ALL_CONTAINERS, true);
            return giveList(found, count, devices);
        }
        return FSA_STS_UNKNOWN_SPARE_OPERATION;
    }
    const FSA_STATUS access = FsaCheckAccess(context->m_access, FsaCallKind::Write);
    if (access != FSA_STS_SUCCESS)
        return access;
    if (*count != 0 && devices == nullptr)
        return FSA_STS_BAD_PARAMETER;
    std::vector<uint32_t> slices, handles;
    if (slicesOf(context, newer, operation, *count, devices, slices, handles) == SliceLookup::MissingSpare)
        return FSA_STS_SUCCESS; // a missing spare: nothing left to remove
    const bool global = operation == FSA_FF_ADD_GLOBAL_SPARE || operation == FSA_FF_REMOVE_GLOBAL_SPARE;
    const uint32_t container = global ? CT_FAILOVER_ALL_CONTAINERS : uid;
    if (operation == FSA_FF_REMOVEFAILOVER) {
        if (*count == 0)
            return FSA_STS_SUCCESS;
        const std::vector<FSA_STORAGE_DEVICE> listed = listedDevices(context, uid, false);
        for (uint32_t i = 0; i < *count; ++i) {
            if (std::none_of(listed.begin(), listed.end(),
                             [&](const FSA_STORAGE_DEVICE& spare) { return FsaSameDevice(spare, devices[i]); }))
                return FSA_STS_NOT_A_DEDICATED_SPARE;
        }
    }
    const bool add = operation == FSA_FF_ADDFAILOVER || operation == FSA_FF_ADD_GLOBAL_SPARE;
    changeEach(context, container, add, slices, handles);
    return FSA_STS_SUCCESS;
}

FSA_STATUS worker(const char* name, bool newer, FSA_HANDLE handle, uint32_t uid, uint32_t operation,
                  uint32_t* count, FSA_STORAGE_DEVICE* devices)
{
    return FsaApiCall(name, handle, FsaCallNeedsOf(FsaCallKind::Read), [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        return work(context, newer, uid, operation, count, devices);
    });
}

} // namespace

FSA_STATUS FsaFailoverSpaceByUniqueCtrID(FSA_HANDLE handle, uint32_t uniqueId, uint32_t operation, uint32_t* count,
                                         FSA_STORAGE_DEVICE* devices)
{
    return worker("FsaFailoverSpaceByUniqueCtrID", false, handle, uniqueId, operation, count, devices);
}

FSA_STATUS FsaNewFailoverSpaceByUniqueCtrID(FSA_HANDLE handle, uint32_t uniqueId, uint32_t operation,
                                            uint32_t* count, FSA_STORAGE_DEVICE* devices)
{
    return worker("FsaNewFailoverSpaceByUniqueCtrID", true, handle, uniqueId, operation, count, devices);
}
