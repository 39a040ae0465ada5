// SAS PHY counters: one PHY of the adapter (read, optionally reset, or
// cleared through the SasRequestPhyInfo FIB) and the first two PHY
// descriptors of a drive (from the configuration snapshot, or from the
// drive's Phy Control and Discover mode page on older adapters).
#pragma once

#include "fsaapi/core/FsaStatus.h"
#include "fsaapi/core/FsaTypes.h"

#include <cstdint>

struct FSA_STORAGE_DEVICE_INFO;

constexpr uint16_t SasRequestPhyInfo = 612;

enum : FSA_STATUS {
    // The drive's answer to the mode page was refused.
    FSA_STS_SCSI_REQUEST_REFUSED = 58,
    // The adapter refused to clear the PHY's counters.
    FSA_STS_SAS_PHY_CLEAR_REFUSED = 708,
};

// One PHY of the adapter as the SasRequestPhyInfo answer reports it; bytes
// 0 and 36 hold the high nibbles of the answer's bytes.
struct FSA_SAS_PHY_INFO {
    uint8_t bytes[80];
};
static_assert(sizeof(FSA_SAS_PHY_INFO) == 80, "adapter PHY record is 80 bytes");

// One SAS phy mode descriptor of the Phy Control and Discover mode page.
struct FSA_SAS_PHY_DESCRIPTOR {
    uint8_t bytes[48];
};
static_assert(sizeof(FSA_SAS_PHY_DESCRIPTOR) == 48, "PHY descriptor is 48 bytes");

// PHY `phy` of the adapter into `record` (cleared first); with `withReset`
// 1 the adapter resets the PHY's counters after the read.
FSA_STATUS FsaGetAdapterSasPhyInfo(FSA_HANDLE handle, uint32_t phy, FSA_SAS_PHY_INFO* record, int withReset);
// Clears the counters of PHY `phy` of the adapter: 708 when refused.
FSA_STATUS FsaClearAdapterSasPhyInfo(FSA_HANDLE handle, uint32_t phy);

// The first two PHY descriptors of the drive `info` describes (cleared
// when the drive reports fewer).
FSA_STATUS FsaGetDiskSasPhyInfo(FSA_HANDLE handle, const FSA_STORAGE_DEVICE_INFO* info, FSA_SAS_PHY_DESCRIPTOR* first,
                                FSA_SAS_PHY_DESCRIPTOR* second);
// The snapshot form: 6 when the snapshot has no entry for `device`.
FSA_STATUS FsaNewGetDiskSasPhyInfo(FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device, FSA_SAS_PHY_DESCRIPTOR* first,
                                   FSA_SAS_PHY_DESCRIPTOR* second);
