// The first two PHY descriptors of a drive: copied from its configuration
// snapshot entry, or read from the drive's Phy Control and Discover mode
// page (19h, subpage 1) with MODE SENSE(6) on older adapters.
#include "fsaapi/smart/FsaSasPhyInfo.h"

#include "fsaapi/core/handles/FsaApiFrame.h"
#include "fsaapi/core/handles/FsaQorIoConfig.h"
#include "fsaapi/device/FsaScsiPassThrough.h"
#include "fsaapi/device/FsaStorageDeviceInfo.h"
#include "fsaapi/os/FaosScsiCommand.h"
#include "fsaapi/smart/FsaSnapshotEntry.h"

#include <cstring>
#include <vector>

namespace {

enum : uint32_t {
    PHYDEV_FIRST_PHY = 176, // two descriptors, one after the other
    PHYDEV_SECOND_PHY = 224,
};

// The mode page answer: the page code and subpage after the 4-byte header
// and the 8-byte block descriptor, then the PHY count and descriptors.
enum : uint32_t {
    MODE_SENSE_SIZE = 255,
    PAGE_CODE = 12,
    PAGE_SUBPAGE = 13,
    PAGE_PHY_COUNT = 19,
    PAGE_FIRST_PHY = 20,
    PAGE_SECOND_PHY = 68,
};
constexpr uint8_t PAGE_CODE_MASK = 0x3F;
constexpr uint8_t PHY_CONTROL_AND_DISCOVER = 0x19;
constexpr uint8_t PHY_CONTROL_SUBPAGE = 1;
constexpr uint32_t REQUEST_UNDERRUN = 18;
constexpr uint32_t REQUEST_ACCEPTED_OTHER = 35;

bool fromSnapshot(const FSAAPI_CONTEXT* context)
{
    return FsaBit(context->m_generalInfo.fsaSupportedOptions3, FSA_OPT3_CONFIG_SNAPSHOT);
}

void clear(FSA_SAS_PHY_DESCRIPTOR* first, FSA_SAS_PHY_DESCRIPTOR* second)
{
    std::memset(first, 0, sizeof *first);
    std::memset(second, 0, sizeof *second);
}

FSA_STATUS fromSnapshotEntry(FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE* device, FSA_SAS_PHY_DESCRIPTOR* first,
                             FSA_SAS_PHY_DESCRIPTOR* second)
{
    clear(first, second);
    const FsaQorIoPhyDevInfo* entry = FsaSnapshotEntryOf(context, device, 0);
    if (entry == nullptr)
        return FSA_STS_FAILURE;
    const FsaByteReader in = entry->reader();
    in.copy(PHYDEV_FIRST_PHY, first->bytes, sizeof first->bytes);
    in.copy(PHYDEV_SECOND_PHY, second->bytes, sizeof second->bytes);
    return FSA_STS_SUCCESS;
}

FSA_STATUS fromModePage(FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device, FSA_SAS_PHY_DESCRIPTOR* first,
                        FSA_SAS_PHY_DESCRIPTOR* second)
{
    clear(first, second);
    std::vector<unsigned char> data(MODE_SENSE_SIZE), sense(MODE_SENSE_SIZE);
    const unsigned char cdb[6] = {0x1A, 0x00, PHY_CONTROL_AND_DISCOVER, PHY_CONTROL_SUBPAGE, MODE_SENSE_SIZE, 0x00};
    uint32_t transferred = 0, senseLength = MODE_SENSE_SIZE, scsiStatus = 0, requestStatus = 0;
    const FSA_STATUS sent =
        FsaSendScsiCommand(handle, device, sizeof cdb, cdb, &transferred, data.data(), MODE_SENSE_SIZE,
                           FSA_SCSI_DATA_IN, 1, &senseLength, sense.data(), MODE_SENSE_SIZE, &scsiStatus, &requestStatus);
    if (sent != FSA_STS_SUCCESS)
        return sent;
    if (requestStatus != FSA_SCSI_REQUEST_GOOD && requestStatus != REQUEST_UNDERRUN &&
        requestStatus != REQUEST_ACCEPTED_OTHER)
        return FSA_STS_SCSI_REQUEST_REFUSED;
    const FsaByteReader in(data.data(), data.size());
    if ((in.u8(PAGE_CODE) & PAGE_CODE_MASK) != PHY_CONTROL_AND_DISCOVER || in.u8(PAGE_SUBPAGE) != PHY_CONTROL_SUBPAGE)
        return FSA_STS_FAILURE;
    const uint8_t phys = in.u8(PAGE_PHY_COUNT);
    if (phys >= 1)
        in.copy(PAGE_FIRST_PHY, first->bytes, sizeof first->bytes);
    if (phys >= 2)
        in.copy(PAGE_SECOND_PHY, second->bytes, sizeof second->bytes);
    return FSA_STS_SUCCESS;
}

} // namespace

FSA_STATUS FsaNewGetDiskSasPhyInfo(FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device, FSA_SAS_PHY_DESCRIPTOR* first,
                                   FSA_SAS_PHY_DESCRIPTOR* second)
{
    return FsaApiCall("FsaNewGetDiskSasPhyInfo", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (device == nullptr || first == nullptr || second == nullptr)
            return FSA_STS_BAD_PARAMETER;
        return fromSnapshotEntry(context, device, first, second);
    });
}

FSA_STATUS FsaGetDiskSasPhyInfo(FSA_HANDLE handle, const FSA_STORAGE_DEVICE_INFO* info, FSA_SAS_PHY_DESCRIPTOR* first,
                                FSA_SAS_PHY_DESCRIPTOR* second)
{
    return FsaApiCall("FsaGetDiskSasPhyInfo", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (info == nullptr || first == nullptr || second == nullptr)
            return FSA_STS_BAD_PARAMETER;
        if (fromSnapshot(context))
            return FsaNewGetDiskSasPhyInfo(handle, &info->device, first, second);
        return fromModePage(handle, &info->device, first, second);
    });
}
