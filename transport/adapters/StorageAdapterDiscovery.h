// Discovery of the host's storage adapters: the PCI functions in sysfs,
// the CSMI control nodes of the mpt2sas driver and the SCSI hosts, each
// described as a 27-slot adapter record and sorted into four lists.
#pragma once

#include "common/containers/List.h"
#include "common/containers/Map.h"
#include "transport/handles/DeviceHandleFields.h"
#include "transport/handles/StorageAdapterType.h"

#include <string>

namespace Interface {
namespace SysMod {
namespace Discovery {

using StorageAdapterDriverList = Common::map<std::string, EnStorageAdapterType>;

// Driver name to adapter kind; filled by discovery when empty.
extern StorageAdapterDriverList StorageAdapterDriverWhiteList;
// Never filled here; predicates may read it.
extern StorageAdapterDriverList StorageAdapterDriverBlackList;

// Decides whether an adapter is wanted and of which kind. This one wants
// every adapter, as a generic one.
class StorageAdapterDiscoveryPredicate {
public:
    virtual ~StorageAdapterDiscoveryPredicate() = default;
    virtual bool CanDiscoverStorageAdapter(const std::string (&record)[Core::SysMod::HandleFieldCount],
                                           EnStorageAdapterType& kind);
};

// Appends the adapters found to the four lists (controllers, CSMI adapters,
// NVMe controllers, all others), each in discovery order. The count of
// records listed as NVMe or generic in the PCI pass, unmatched CSMI
// adapters and SCSI hosts examined.
unsigned DiscoverStorageAdapters(Common::list<std::string>& controllers, Common::list<std::string>& csmiAdapters,
                                 Common::list<std::string>& nvmeAdapters, Common::list<std::string>& otherAdapters,
                                 StorageAdapterDiscoveryPredicate& predicate);

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
