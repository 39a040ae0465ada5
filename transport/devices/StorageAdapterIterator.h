// The storage adapters of the host, discovered once per iterator under the
// allowed-controller policy and kept as four lists of adapter handles.
#pragma once

#include "common/containers/List.h"
#include "transport/adapters/StorageAdapterDiscovery.h"

#include <string>

class StorageAdapterIterator {
public:
    // Array controllers only when the policy enables them; CSMI and NVMe
    // adapters by their driver; everything else as a generic adapter.
    class IteratorDiscoveryPredicate : public Interface::SysMod::Discovery::StorageAdapterDiscoveryPredicate {
    public:
        bool CanDiscoverStorageAdapter(const std::string (&table)[Core::SysMod::HandleFieldCount],
                                       Interface::SysMod::Discovery::EnStorageAdapterType& kind) override;
    };

    StorageAdapterIterator();

    Common::list<std::string> arrayControllerList;
    Common::list<std::string> csmiAdapterList;
    Common::list<std::string> nvmeDeviceList;
    Common::list<std::string> otherAdapterList;
};
