// The first two PHY descriptors of a drive: copied from its configuration
// snapshot entry, or read from the drive's Phy Control and Discover mode
// page (19h, subpage 1) with MODE SENSE(6) on older adapters.
#include "fsaapi/smart/FsaSasPhyInfo.h"

#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"
#include "fsaapi/device/passthrough/FsaScsiOutcome.h"
#include "fsaapi/device/passthrough/FsaScsiPassThrough.h"
#include "fsaapi/device/info/FsaStorageDeviceInfo.h"
#include "fsaapi/os/scsi/FaosScsiCommand.h"
#include "fsaapi/smart/FsaSnapshotEntry.h"

#include "common/bytes/ByteReader.h"
#include "common/records/ModeParameterLayouts.h"
#include "common/records/PhyControlAndDiscoverPageLayout.h"
#include "common/records/ScsiOperationCodes.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

enum : uint32_t {
    PHYDEV_FIRST_PHY = 176, // two descriptors, one after the other
    PHYDEV_SECOND_PHY = 224,
};

constexpr uint32_t MODE_SENSE_SIZE = 255;
constexpr size_t DescriptorsRead = 2;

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

// The page's first two descriptors, each taken only when its 48 bytes
// arrived: a page that names a descriptor it does not hold whole is a
// short answer, and no descriptor is built from the zero fill.
FSA_STATUS fromModePage(FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device, FSA_SAS_PHY_DESCRIPTOR* first,
                        FSA_SAS_PHY_DESCRIPTOR* second)
{
    namespace Page = StructureLayouts::PhyControlAndDiscoverPageLayout;
    namespace Mode = StructureLayouts::ModeParameterLayout;
    clear(first, second);
    std::vector<unsigned char> data(MODE_SENSE_SIZE), sense(MODE_SENSE_SIZE);
    const unsigned char cdb[6] = {StructureLayouts::ScsiOperation::ModeSense6, 0x00, Page::PageCode, Page::Subpage, MODE_SENSE_SIZE, 0x00};
    uint32_t transferred = 0, senseLength = MODE_SENSE_SIZE, scsiStatus = 0, requestStatus = 0;
    const FSA_STATUS sent =
        FsaSendScsiCommand(handle, device, sizeof cdb, cdb, &transferred, data.data(), MODE_SENSE_SIZE,
                           FSA_SCSI_DATA_IN, 1, &senseLength, sense.data(), MODE_SENSE_SIZE, &scsiStatus, &requestStatus);
    if (sent != FSA_STS_SUCCESS)
        return sent;
    const FsaScsiOutcome outcome =
        FsaJudgeScsiOutcome(FSA_SCSI_DATA_IN, requestStatus, scsiStatus, transferred, MODE_SENSE_SIZE);
    if (!outcome.succeeded)
        return FSA_STS_SCSI_REQUEST_REFUSED;
    const Mode::FirstPage page = Mode::firstPage(data.data(), outcome.delivered, Mode::Header::Six);
    const Common::ByteReader in(page.bytes, page.size);
    if (!page.found || page.code != Page::PageCode || !in.has(Page::SubpageAt, 1) ||
        in.u8(Page::SubpageAt) != Page::Subpage || !in.has(Page::NumberOfPhys, 1))
        return FSA_STS_FAILURE;
    const size_t wanted = std::min<size_t>(in.u8(Page::NumberOfPhys), DescriptorsRead);
    if (in.wholeEntries(Page::FirstDescriptor, Page::DescriptorSize, wanted) < wanted)
        return FSA_STS_FAILURE;
    FSA_SAS_PHY_DESCRIPTOR* const descriptors[DescriptorsRead] = {first, second};
    for (size_t n = 0; n < wanted; ++n)
        in.copyOut(Page::FirstDescriptor + n * Page::DescriptorSize, descriptors[n]->bytes, sizeof descriptors[n]->bytes);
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
        if (FsaHasConfigSnapshot(context->m_generalInfo))
            return FsaNewGetDiskSasPhyInfo(handle, &info->device, first, second);
        return fromModePage(handle, &info->device, first, second);
    });
}
