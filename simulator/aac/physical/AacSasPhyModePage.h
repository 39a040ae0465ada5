// Drives of a simulated adapter that answer MODE SENSE(6) for their Phy
// Control and Discover mode page (19h, subpage 1): a 4-byte header, an
// 8-byte block descriptor (its length in header byte 3), the page head
// with the PHY count in its byte 7 and 48-byte PHY descriptors from its
// byte 8. The drives join the storage model the adapter's raw SRBs are
// answered from (srb()), so a drive given a generic node there answers on
// it the same; each drive's answer carries what the drive and the sg node
// report with it (status, sense, host and driver status, a residual) and
// can be cut short.
#pragma once

#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/AacRawSrb.h"
#include "simulator/scsi/ScsiTarget.h"
#include "simulator/scsi/StorageModel.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Sim {

struct AacSasPhyDrive {
    std::vector<std::array<unsigned char, 48>> phys;
    uint8_t pageCode = 0x19;  // page byte 0 as sent (its top bits are flags)
    uint8_t subpage = 1;
    uint8_t blockDescriptorLength = 8; // the descriptor's bytes are zero
    // The answer's status, sense and transport statuses; its data is the
    // mode data, cut to `answered` bytes when that is not negative.
    ScsiAnswer answer;
    int answered = -1;

    // The whole mode data of the page, header and block descriptor first.
    std::vector<uint8_t> modeData() const;
};

class AacSasPhyModePage {
public:
    // Answers the raw SRBs of `adapter` from the drives set here.
    explicit AacSasPhyModePage(AacAdapter& adapter);

    void set(uint32_t bus, uint32_t target, uint32_t lun, const AacSasPhyDrive& drive);
    // The CDBs the drives received, drive by drive in the order they were set.
    std::vector<std::vector<unsigned char>> cdbs() const;
    // The adapter's raw SRB front end, for its SRB statuses and for giving
    // a drive its generic node.
    AacRawSrb& srb() { return *srb_; }

private:
    std::shared_ptr<StorageModel> model_ = std::make_shared<StorageModel>();
    std::unique_ptr<AacRawSrb> srb_;
    std::vector<std::shared_ptr<ScsiTarget>> drives_;
};

} // namespace Sim
