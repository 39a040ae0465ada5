/*
 * Sums the changes taken by a machine's devices and adapters, gathering the devices by address
 * first so that shared ones add up once.
 */
#include "simulator/machines/built/BuiltMachine.h"

#include <set>

namespace Sim {
namespace Machines {

uint64_t changesTaken(const BuiltMachine& machine)
{
    // A drive behind several paths, or a controller its own model holds,
    // is counted once.
    std::set<const ScsiTarget*> devices;
    // These may also be among their models' targets; a device with 3 changes found twice still
    // adds 3.
    for (const std::shared_ptr<BmicController>& controller : machine.frameworkControllers)
        devices.insert(controller.get());
    for (const std::shared_ptr<StorageModel>& model : machine.frameworkModels)
        for (const ScsiTarget* device : model->targets())
            devices.insert(device);
    for (const std::shared_ptr<AacRawSrb>& passThrough : machine.passThroughs)
        for (const ScsiTarget* device : passThrough->model()->targets())
            devices.insert(device);
    uint64_t changes = 0;
    for (const ScsiTarget* device : devices)
        changes += device->changesTaken();
    // Adapters are not in the set, so their own configuration counts are added here, for both
    // families.
    for (const auto* adapters : {&machine.adapters, &machine.frameworkAacAdapters})
        for (const std::shared_ptr<AacAdapter>& adapter : *adapters)
            changes += adapter->configurationChanges();
    return changes;
}

} // namespace Machines
} // namespace Sim
