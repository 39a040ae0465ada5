#include "schema/controllers/HostBusAdapter.h"

#include "common/containers/List.h"
#include "core/attributes/AttributeValue.h"
#include "core/devicemodel/TypedVisit.h"
#include "core/module/KAVUModVocabulary.h"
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
    // An adapter on no PCI function (a SCSI host of a pseudo, iSCSI or
    // virtual-bus driver) has the same device, subsystem and model texts as
    // every other host of its driver: the sysfs folder its handle names
    // tells it apart, and stays while the host does.
    const std::string adapterKey = Core::SysMod::getDeviceUniqueKey(handle());
    if (!adapterKey.empty())
        return prefix + ":Fallthru:" + adapterKey;
    for (const char* name : {ATTR_NAME_DEVICE_ID, ATTR_NAME_SUBSYSTEM_ID, ATTR_NAME_MARKETING_NAME}) {
        if (hasAttribute(name))
            return prefix + getValueFor(name);
    }
    // Nothing identifies the adapter: the whole handle keeps two such
    // adapters apart.
    return prefix + ":Fallthru:" + handle();
}

void HostBusAdapter::UpdateWith(Common::shared_ptr<Core::Device> newer)
{
    // The adapter found again may be reached through another node now (the
    // kernel numbers NVMe controllers anew on a rebind, a reset or a hot
    // plug): the kept adapter, and the drives discovered on its handle,
    // send where the newer one was found. Its attributes are merged by the
    // caller.
    if (const auto* found = dynamic_cast<const HostBusAdapter*>(newer.get()))
        UpdateHandle(found->handle());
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
