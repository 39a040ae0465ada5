// A CSMI host bus adapter for the discovery tests: its SAS topology in a
// Sim::StorageModel (adapter phys and expanders), enclosure processors and
// drives answering as Sim::SimDisk by SAS address, and the adapter planted
// as the root's only CSMI adapter.
#pragma once

#include "tests/support/rigs/DiscoveryMachine.h"
#include "simulator/scsi/CsmiHba.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/scsi/StorageModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace DiscoveryTest {

class CsmiMachine {
public:
    CsmiMachine();

    // A standard INQUIRY answer of `type` with the identity fields given.
    static std::vector<uint8_t> inquiry(uint8_t type, const std::string& vendor, const std::string& product,
                                        const std::string& revision);
    // An enclosure processor with its unit serial number page (page length
    // and bytes as given).
    std::shared_ptr<Sim::SimDisk> addSep(uint64_t address, const std::string& product, const std::string& revision,
                                         const std::string& serialPage);
    // A SAS disk answering INQUIRY and READ CAPACITY.
    std::shared_ptr<Sim::SimDisk> addDisk(uint64_t address, const std::string& product, uint8_t type = 0);
    // An expander and what its phys see; end devices are SSP, expanders
    // SMP, enclosure processors on virtual phys.
    void addExpander(uint64_t address, const std::vector<std::pair<uint64_t, char>>& phys);
    // An adapter phy attached to an expander ('X') or an end device ('D').
    void addAdapterPhy(uint64_t address, char kind);
    // Plants the adapter's handle as the root's CSMI adapter list.
    void plant();

    // The host bus adapter found under the root.
    Common::shared_ptr<Core::Device> adapter() const;

    DiscoveryMachine machine;
    std::shared_ptr<Sim::StorageModel> model = std::make_shared<Sim::StorageModel>();
    std::shared_ptr<Sim::CsmiHba> hba;
    std::string handle;
};

// An address's text as the device layer writes it: 16 upper-case digits.
std::string addressText(uint64_t address);

} // namespace DiscoveryTest
