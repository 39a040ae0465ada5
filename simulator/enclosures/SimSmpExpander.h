// A simulated SAS expander answering Serial Management Protocol requests
// from its model: REPORT GENERAL (its phy count), REPORT MANUFACTURER
// INFORMATION (its vendor, product and revision), DISCOVER (what each phy
// is attached to) and REPORT PHY ERROR LOG (each phy's four counters). A
// phy number beyond its phys answers PHY DOES NOT EXIST (10h), a vacant phy
// PHY VACANT (16h), any other function UNKNOWN SMP FUNCTION (01h). The
// answer is the whole response frame, its four CRC bytes left zero, as a
// transport hands it back. Every request is kept.
#pragma once

#include "simulator/scsi/StorageModel.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Sim {

class SimSmpExpander {
public:
    struct PhyCounters {
        uint32_t invalidDwords = 0;
        uint32_t runningDisparity = 0;
        uint32_t lossOfSync = 0;
        uint32_t resetProblems = 0;
    };
    struct Phy {
        SasLink link;            // deviceType: SAS code 0 (none), 1 (end device), 2 or 3 (expander)
        uint8_t initiatorFlags = 0; // the attached device's initiator protocols (SSP 8, STP 4, SMP 2)
        uint8_t linkRate = 0;    // negotiated logical link rate code (8h 1.5, 9h 3, Ah 6, Bh 12 Gbps)
        uint8_t attachedPhy = 0;
        bool vacant = false;
        PhyCounters counters;
    };

    Address8 sasAddress{};
    std::string vendor = "SIMEXP";  // 8 characters at most
    std::string product;            // 16 characters at most
    std::string revision = "0100";  // 4 characters
    uint16_t changeCount = 1;
    std::vector<Phy> phys;
    // Every answer cut to this many bytes, as a transport that lost the
    // rest hands it back (0: whole).
    std::size_t cutAnswersTo = 0;

    std::vector<uint8_t> answer(const std::vector<uint8_t>& request);
    const std::vector<std::vector<uint8_t>>& requests() const { return requests_; }

private:
    std::vector<uint8_t> wholeAnswer(const std::vector<uint8_t>& request);

    std::vector<std::vector<uint8_t>> requests_;
};

} // namespace Sim
