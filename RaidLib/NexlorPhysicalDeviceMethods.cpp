// The plug-in's operations on physical devices.
#include "RaidLib/AdapterOperations.h"
#include "RaidLib/HardDriveOperations.h"
#include "RaidLib/NexlorPlugin.h"
#include "RaidLib/PhysicalDeviceOperations.h"

namespace {

// A device's IT-nexus loss time; a device that does not offer the
// operation does not support it.
Ret setLossTime(RaidObjectInterface* device, unsigned short time)
{
    auto* operations = dynamic_cast<PhysicalDeviceOperations*>(device);
    return operations != nullptr ? operations->setITNexusLossTime(time) : Ret(-1);
}

} // namespace

Ret NexlorPlugin::configureATAPassword(const Addr& addrIN, const char* password, bool set)
{
    return onHardDrive("Nexlor::configureATAPassword()", addrIN, [&](HardDriveOperations& hd) {
        return set ? hd.setATASecurePassword(password) : hd.clearATASecurePassword(password);
    });
}

Ret NexlorPlugin::setITNexusLossTime(const Addr& addrIN, unsigned short time)
{
    return forward("Nexlor::setITNexusLossTime()", addrIN, {"PhysicalDevice", "Adapter"},
                   [&](RaidObjectInterface& object) {
                       if (object.isInstanceOf("PhysicalDevice"))
                           return setLossTime(&object, time);
                       auto everyDevice = [&](AdapterOperations& adapter) {
                           Ret last(0);
                           for (unsigned long i = 0;
                                RaidObjectInterface* device = adapter.getPhysicalDevice(i); ++i) {
                               Ret answer = setLossTime(device, time);
                               if (answer != Ret(0))
                                   last = answer;
                           }
                           return last;
                       };
                       return callAs<AdapterOperations>(object, everyDevice);
                   });
}
