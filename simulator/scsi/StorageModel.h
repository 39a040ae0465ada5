// One simulated storage configuration: the SCSI devices it holds, named by
// CISS LUN address, SAS address or aacraid bus/target/LUN, and the SAS
// topology a CSMI adapter sees (its phys and the expanders behind them).
// Protocol front ends (SgDevice, CissDevice, CsmiHba, ...) answer from it,
// so every path sees the same world.
#pragma once

#include "simulator/scsi/ScsiTarget.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace Sim {

using Address8 = std::array<uint8_t, 8>;

// What one phy sees at its other end.
struct SasLink {
    uint8_t deviceType = 0;     // adapter phys: CSMI code (0x10 end, 0x20/0x30 expander); expander phys: SAS code 0-3
    uint8_t targetProtocol = 0; // SATA 1, SMP 2, STP 4, SSP 8
    Address8 sasAddress{};
    bool virtualPhy = false;
};

struct SasExpander {
    Address8 sasAddress{};
    std::vector<SasLink> phys;
};

class StorageModel {
public:
    void attachLun(const Address8& lun, std::shared_ptr<ScsiTarget> target);
    void attachSas(const Address8& sasAddress, std::shared_ptr<ScsiTarget> target);
    void attachBtl(uint8_t bus, uint8_t target, uint8_t lun, std::shared_ptr<ScsiTarget> device);
    std::shared_ptr<ScsiTarget> atLun(const Address8& lun) const;
    std::shared_ptr<ScsiTarget> atSas(const Address8& sasAddress) const;
    std::shared_ptr<ScsiTarget> atBtl(uint8_t bus, uint8_t target, uint8_t lun) const;
    // Each device it holds once, however many addresses name it.
    std::vector<const ScsiTarget*> targets() const;

    // The adapter's phys, in phy order, and the expanders by SAS address.
    std::vector<SasLink> adapterPhys;
    void addExpander(const SasExpander& expander);
    const SasExpander* expanderAt(const Address8& sasAddress) const;

private:
    // The order of the bytes as one big-endian number, which is the order of
    // the byte arrays themselves, found without a byte-by-byte compare: a
    // controller's every command is routed through this lookup.
    struct ByAddress {
        static uint64_t number(const Address8& address)
        {
            uint64_t value;
            std::memcpy(&value, address.data(), sizeof value);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
            value = __builtin_bswap64(value);
#endif
            return value;
        }
        bool operator()(const Address8& left, const Address8& right) const { return number(left) < number(right); }
    };
    std::map<Address8, std::shared_ptr<ScsiTarget>, ByAddress> luns_;
    std::map<Address8, std::shared_ptr<ScsiTarget>, ByAddress> sas_;
    std::map<uint32_t, std::shared_ptr<ScsiTarget>> btl_;
    std::map<Address8, SasExpander> expanders_;
};

// A SAS address from a 64-bit number, most significant byte first.
Address8 sasAddress(uint64_t value);

} // namespace Sim
