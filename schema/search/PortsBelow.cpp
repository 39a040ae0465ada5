#include "schema/search/PortsBelow.h"

#include "common/containers/RememberedCast.h"
#include "schema/controllers/Port.h"
#include "schema/controllers/PortVocabulary.h"
#include "schema/search/TrackedKindBelow.h"

namespace Schema {
namespace {

bool isPort(const Core::Device& device)
{
    // Asked of every device below the start as the walk is made: the cast
    // is remembered per class.
    return Common::rememberedCast<const Port>(&device) != nullptr;
}

// A drive read asks this of its controller for every drive, so one walk of
// a controller of a thousand drives serves all of them.
thread_local TrackedKindBelow t_ports(isPort, Interface::StorageMod::Port::ATTR_VALUE_TYPE_PORT);

} // namespace

Core::DeviceList portsBelow(const Common::shared_ptr<Core::Device>& start)
{
    return t_ports.all(start);
}

} // namespace Schema
