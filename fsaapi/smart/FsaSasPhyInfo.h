// SAS PHY counters: one PHY of the adapter (read, optionally reset, or
// cleared through the SasRequestPhyInfo FIB) and the first two PHY
// descriptors of a drive (from the configuration snapshot, or from the
// drive's Phy Control and Discover mode page on older adapters).
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstddef>
#include <cstdint>

struct FSA_STORAGE_DEVICE_INFO;

enum : FSA_STATUS {
    // The drive's answer to the mode page was refused.
    FSA_STS_SCSI_REQUEST_REFUSED = 58,
    // The adapter refused to clear the PHY's counters.
    FSA_STS_SAS_PHY_CLEAR_REFUSED = 708,
};

// One PHY of the adapter as the SasRequestPhyInfo answer reports it; bytes
// 0 and 36 hold the high nibbles of the answer's bytes.
struct FSA_SAS_PHY_INFO {
    // Where the fields lie in `bytes`: single bytes, the two SAS addresses
    // eight bytes each (most significant first), the counters little-endian
    // words.
    enum Field : std::size_t {
        FirstNibble = 0,
        InitiatorProtocols = 2,
        TargetProtocols = 3,
        SasAddress = 12,
        PhyIdentifier = 20,
        NegotiatedLinkRate = 29,
        HardwareMinLinkRate = 30,
        HardwareMaxLinkRate = 31,
        PhyChangeCount = 32,
        AttachedDeviceType = 36,
        AttachedInitiatorProtocols = 38,
        AttachedTargetProtocols = 39,
        AttachedSasAddress = 48,
        AttachedPhyIdentifier = 56,
        InvalidDwordCount = 64,
        RunningDisparityErrorCount = 68,
        LossOfDwordSyncCount = 72,
        PhyResetProblemCount = 76,
    };
    uint8_t bytes[80];
};
static_assert(sizeof(FSA_SAS_PHY_INFO) == 80, "adapter PHY record is 80 bytes");

// One SAS phy mode descriptor of the Phy Control and Discover mode page.
struct FSA_SAS_PHY_DESCRIPTOR {
    // Where the fields lie in `bytes`. The attached device type is bits 4
    // to 6 of its byte, the negotiated rate the low nibble of its byte; a
    // programmed rate is the high nibble of its byte, the hardware rate the
    // low one. The SAS addresses are eight bytes, most significant first.
    enum Field : std::size_t {
        PhyIdentifier = 1,
        AttachedDeviceType = 4,
        NegotiatedLinkRate = 5,
        AttachedInitiatorProtocols = 6,
        AttachedTargetProtocols = 7,
        SasAddress = 8,
        AttachedSasAddress = 16,
        AttachedPhyIdentifier = 24,
        MinLinkRates = 32,
        MaxLinkRates = 33,
    };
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
