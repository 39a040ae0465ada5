#include "schema/PortsBelow.h"

#include "schema/Port.h"
#include "schema/PortVocabulary.h"

namespace Schema {
namespace {

void collect(const Common::shared_ptr<Core::Device>& device, Core::DeviceList& ports)
{
    if (!device || !device->isValid())
        return;
    if (dynamic_cast<const Port*>(device.get()) != nullptr &&
        device->hasAttributeAndIs("ATTR_NAME_TYPE", Interface::StorageMod::Port::ATTR_VALUE_TYPE_PORT))
        ports.push_back(device);
    for (Core::Device::ChildIterator it = device->beginChild(); it != device->endChild(); ++it)
        collect(*it, ports);
}

} // namespace

Core::DeviceList portsBelow(const Common::shared_ptr<Core::Device>& start)
{
    Core::DeviceList ports;
    collect(start, ports);
    return ports;
}

} // namespace Schema
