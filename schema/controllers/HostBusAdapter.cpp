#include "schema/controllers/HostBusAdapter.h"

#include "common/containers/List.h"
#include "core/attributes/AttributeValue.h"
#include "core/module/KAVUModVocabulary.h"
#include "core/operations/TypedVisit.h"
#include "schema/controllers/HostBusAdapterVocabulary.h"
#include "transport/handles/DeviceHandle.h"

namespace Schema {

using namespace Interface::StorageMod::HostBusAdapter;

HostBusAdapter::HostBusAdapter(const std::string& handle) : ConcreteSCSIDevice(handle)
{
    Receive(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE, ATTR_VALUE_TYPE_HBA));
}

std::string HostBusAdapter::toStringImpl() const
{
    const std::string prefix = "HBA:";
    if (hasAttribute(ATTR_NAME_WWN_PORT))
        return prefix + getValueFor(ATTR_NAME_WWN_PORT);
    if (hasAttribute(ATTR_NAME_SAS_ADDRESS)) {
        using ValueList = Common::list<Core::AttributeValue>;
        const Core::AttributeValue value = getPublicValueFor(ATTR_NAME_SAS_ADDRESS);
        const ValueList addresses = value.holds<ValueList>() ? value.get<ValueList>() : ValueList();
        return prefix + (addresses.empty() ? std::string() : addresses.begin()->text());
    }
    const char* const location[] = {ATTR_NAME_PCI_DOMAIN, ATTR_NAME_PCI_BUS, ATTR_NAME_PCI_DEVICE};
    bool located = hasAttribute(ATTR_NAME_PCI_FUNCTION);
    std::string pci;
    for (const char* part : location) {
        if (hasAttribute(part)) {
            pci += getValueFor(part) + "_";
            located = true;
        }
    }
    if (located)
        return prefix + pci + getValueFor(ATTR_NAME_PCI_FUNCTION);
    for (const char* name : {ATTR_NAME_DEVICE_ID, ATTR_NAME_SUBSYSTEM_ID, ATTR_NAME_MARKETING_NAME}) {
        if (hasAttribute(name))
            return prefix + getValueFor(name);
    }
    // Nothing identifies the adapter: its handle's adapter key (the whole
    // handle when that is empty) keeps two such adapters apart.
    const std::string adapterKey = Core::SysMod::getDeviceUniqueKey(handle());
    return prefix + ":Fallthru:" + (adapterKey.empty() ? handle() : adapterKey);
}

bool HostBusAdapter::operator==(const Core::Device& other) const
{
    return dynamic_cast<const HostBusAdapter*>(&other) != nullptr && other.toString() == toString();
}

Core::OperationReturn HostBusAdapter::performImpl(Core::VisitorDevice& visitor)
{
    return Core::TypedVisit<VisitorHostBusAdapter>(visitor, *this);
}

} // namespace Schema
