#include "schema/PortsBelow.h"

#include "core/DeviceTreeRevision.h"
#include "schema/Port.h"
#include "schema/PortVocabulary.h"

#include <cstddef>
#include <vector>

namespace Schema {
namespace {

using WeakDevice = Common::weak_ptr<Core::Device>;

// A port node below the start, with the devices from the start down to it:
// the walk reaches the port only while every one of them is valid.
struct PortPath {
    std::vector<WeakDevice> path;
};

// The port nodes below one start device, in walk order, whatever their
// attributes and validity: the shape of the tree that holds them, which
// stays as it is while the tracked-shape count stands still. A drive read
// asks this of its controller for every drive, so one walk of a controller
// of a thousand drives serves all of them.
struct KeptShape {
    WeakDevice start;
    unsigned long long revision = 0;
    std::vector<PortPath> ports;
};

// The shapes of the last few starts asked (a controller and its storage
// system); a new start takes the place of the oldest.
constexpr std::size_t KeptStarts = 4;
thread_local KeptShape t_kept[KeptStarts];
thread_local std::size_t t_nextKept = 0;

void collect(const Common::shared_ptr<Core::Device>& device, std::vector<WeakDevice>& path,
             std::vector<PortPath>& ports)
{
    if (!device)
        return;
    path.push_back(WeakDevice(device));
    if (dynamic_cast<const Port*>(device.get()) != nullptr)
        ports.push_back(PortPath{path});
    for (Core::Device::ChildIterator it = device->beginChild(); it != device->endChild(); ++it)
        collect(*it, path, ports);
    path.pop_back();
}

// Every device of the path still exists and is valid; false when one is
// gone, which a change of shape would have told (the kept shape is then
// walked again).
bool walkable(const PortPath& port, bool& gone, Common::shared_ptr<Core::Device>& node)
{
    for (const WeakDevice& step : port.path) {
        node = step.lock();
        if (!node) {
            gone = true;
            return false;
        }
        if (!node->isValid())
            return false;
    }
    return true;
}

const KeptShape& shapeBelow(const Common::shared_ptr<Core::Device>& start)
{
    const unsigned long long revision = Core::trackedShapeRevision();
    for (KeptShape& kept : t_kept)
        if (kept.revision == revision && kept.start.lock() == start)
            return kept;
    KeptShape& fresh = t_kept[t_nextKept];
    t_nextKept = (t_nextKept + 1) % KeptStarts;
    fresh.start = WeakDevice(start);
    fresh.revision = revision;
    fresh.ports.clear();
    std::vector<WeakDevice> path;
    collect(start, path, fresh.ports);
    return fresh;
}

bool portsFrom(const KeptShape& shape, Core::DeviceList& ports)
{
    for (const PortPath& port : shape.ports) {
        bool gone = false;
        Common::shared_ptr<Core::Device> node;
        if (walkable(port, gone, node)) {
            if (node->hasAttributeAndIs("ATTR_NAME_TYPE", Interface::StorageMod::Port::ATTR_VALUE_TYPE_PORT))
                ports.push_back(node);
        } else if (gone) {
            return false;
        }
    }
    return true;
}

} // namespace

Core::DeviceList portsBelow(const Common::shared_ptr<Core::Device>& start)
{
    Core::DeviceList ports;
    if (!start)
        return ports;
    if (portsFrom(shapeBelow(start), ports))
        return ports;
    // A device of the kept shape went without the shape changing (its tree
    // was freed whole): walk again.
    for (KeptShape& kept : t_kept)
        kept = KeptShape();
    ports.clear();
    portsFrom(shapeBelow(start), ports);
    return ports;
}

} // namespace Schema
