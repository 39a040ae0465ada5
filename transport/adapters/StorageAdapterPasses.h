// The three passes of storage adapter discovery, and the texts they share.
#pragma once

#include "common/containers/List.h"
#include "common/containers/Map.h"
#include "transport/adapters/StorageAdapterDiscovery.h"

#include <string>

namespace Interface {
namespace SysMod {
namespace Discovery {
namespace AdapterPass {

constexpr const char* ControllerAddress = "CISS:0000000000000000";

using Record = std::string[Core::SysMod::HandleFieldCount];
// CSMI candidates by PCI location (domain, bus, device, function: ten hex
// digits).
using CsmiCandidates = Common::map<std::string, std::string>;

// Pass 1. CSMI candidates go to `held`.
unsigned discoverPciFunctions(Common::list<std::string>& controllers, Common::list<std::string>& nvmeAdapters,
                              Common::list<std::string>& otherAdapters, CsmiCandidates& held,
                              StorageAdapterDiscoveryPredicate& predicate);
// Pass 2. Unmatched candidates go to the generic list.
unsigned matchCsmiControlNodes(CsmiCandidates& held, Common::list<std::string>& csmiAdapters,
                               Common::list<std::string>& otherAdapters);
// Pass 3.
unsigned discoverScsiHosts(Common::list<std::string>& controllers, Common::list<std::string>& otherAdapters,
                           StorageAdapterDiscoveryPredicate& predicate);

// The location of a PCI address name "DDDD:BB:DD.F"; "" for another form.
std::string pciLocation(const std::string& name);

} // namespace AdapterPass
} // namespace Discovery
} // namespace SysMod
} // namespace Interface
