/*
 * Turns a physical device into the path of its host disk by working out its SCSI address,
 * searching the sd nodes first and sysfs second, and letting faux_ContainerSpecialFile check the
 * name and build the path.
 */
#include "fsaapi/os/container/FaosDeviceDisk.h"

#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FauxCommContext.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/os/container/FauxDiskQuery.h"

#include <string>

char* faos_DeviceSpecialFile(FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE& device, char* buffer,
                             size_t bufferSize)
{
    FsaApiEntryExit trace("faos_DeviceSpecialFile");
    if (buffer == nullptr || bufferSize == 0)
        return buffer;
    buffer[0] = '\0';
    const int host = context != nullptr && context->m_osComm != nullptr ? context->m_osComm->scsiHostNumber : -1;
    if (host < 0)
        return buffer;
    // A device that carries a host address is looked up by it unchanged. Otherwise the adapter's
    // bus is shifted past the containers' channel: bus 0, target 5 becomes channel 1, target 5.
    const bool osAddress = device.addressKind != 0;
    const int channel = static_cast<int>(osAddress ? device.osChannel : device.bus + 1);
    const int target = static_cast<int>(osAddress ? device.osTarget : device.target);
    const int lun = static_cast<int>(osAddress ? device.osLun : device.lun);
    std::string name = faux_SdNodeAtAddress(context, host, channel, target, lun);
    if (name.empty())
        name = faux_SysfsDiskAtAddress(host, channel, target, lun);
    return faux_ContainerSpecialFile(buffer, bufferSize, host, channel, target, lun, name.c_str());
}
