// The PCI location an adapter handle carries (HandleField::PciLocation): ten
// hexadecimal characters, domain (4), bus, device and function (2 each).
#pragma once

#include <cstddef>
#include <string>

namespace Operations {

constexpr std::size_t PciLocationLength = 10;

struct PciLocation {
    // False for a location that is not exactly ten characters; the parts
    // are then empty.
    bool valid = false;
    // Each part as decimal text; empty when the part is all F's (not known).
    std::string domain, bus, device, function;

    explicit PciLocation(const std::string& location);
    // A valid location with every part all F's: the adapter is on no PCI
    // function (a SCSI host of a pseudo or virtual-bus driver).
    bool onNoPciFunction() const { return valid && domain.empty() && bus.empty() && device.empty() && function.empty(); }
};

} // namespace Operations
