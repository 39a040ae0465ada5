/*
 * Sorts the host's storage adapters into the iterator's four lists. The constructor runs the
 * discovery once and passes it a predicate, which judges an adapter by its handle fields. The
 * driver name settles most of it; the controller policy has its say on Bmic and Aac drivers.
 */
#include "transport/devices/StorageAdapterIterator.h"

#include "common/text/Conversion.h"
#include "transport/adapters/AllowedControllerPolicy.h"
#include "transport/devices/CommandCacheDiscovery.h"

using namespace Interface::SysMod::Discovery;
namespace Field = Core::SysMod::HandleField;

bool StorageAdapterIterator::IteratorDiscoveryPredicate::CanDiscoverStorageAdapter(
    const std::string (&table)[Core::SysMod::HandleFieldCount], EnStorageAdapterType& kind)
{
    unsigned subsystem = 0;
    unsigned pci = 0;
    const bool parsed = Conversion::xtoi(table[Field::PciSubsystemIdentity], subsystem) == 0 &&
                        Conversion::xtoi(table[Field::PciIdentity], pci) == 0;
    if (parsed) {
        auto listed = StorageAdapterDriverWhiteList.find(table[Field::DriverName]);
        if (listed != StorageAdapterDriverWhiteList.end()) {
            const EnStorageAdapterType found = listed->second;
            if (found != StorageAdapterBmic && found != StorageAdapterAac) {
                kind = found;
                return true;
            }
            // The policy is asked with the parsed numbers in decimal, not with the handle's text:
            // hex 1A goes in as 26.
            const std::string name = AllowedControllerPolicy::controllerIDTostring(std::to_string(subsystem),
                                                                                   std::to_string(pci));
            // A controller the policy names and refuses is not discovered
            // at all, not even as a plain adapter.
            if (!name.empty()) {
                if (!AllowedControllerPolicy::isControllerEnabled(name))
                    return false;
                kind = found;
                return true;
            }
        }
    }
    // Unlisted drivers, identities that do not parse and controllers the policy has no name for
    // all end here, and become generic adapters unless the black list holds their driver.
    if (StorageAdapterDriverBlackList.find(table[Field::DriverName]) != StorageAdapterDriverBlackList.end())
        return false;
    kind = StorageAdapterGeneric;
    return true;
}

StorageAdapterIterator::StorageAdapterIterator()
{
    IteratorDiscoveryPredicate predicate;
    ProcessStorageAdapterIterator(arrayControllerList, csmiAdapterList, nvmeDeviceList, otherAdapterList, predicate);
}
