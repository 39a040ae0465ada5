// Making the kernel's SCSI layer add or drop a container's disk, and
// re-reading the disk's partition table.
#include "fsaapi/os/container/FaosContainerOs.h"

#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/os/container/FauxDiskQuery.h"
#include "platform/Kernel.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>

namespace {

struct DiskAddress {
    int instance = 0;
    int bus = 0;
    int target = 0;
    int lun = 0;
    // False when the driver placed the container nowhere (a negative part).
    bool placed() const { return bus >= 0 && target >= 0 && lun >= 0; }
};

// The address of container `ctr`'s disk: false when the number is beyond
// the container limit or the driver placed the container nowhere.
bool placedAddress(FSAAPI_CONTEXT* context, uint32_t ctr, DiskAddress& address)
{
    if (ctr >= faos_ContainerLimit(context))
        return false;
    char name[32];
    faux_CtrGetInstanceBusTargetLunAndDiskDeviceName(context, ctr, &address.instance, &address.bus, &address.target,
                                                     &address.lun, name, sizeof name);
    return address.placed();
}

// Writes `line` to the kernel file `absolute`: false when it cannot be
// opened; else `result` is the result of closing it, or -1 when the line
// was not taken whole.
bool writeKernelFile(const char* absolute, const std::string& line, int& result)
{
    Platform::Kernel& kernel = Platform::current();
    FauxDescriptor file(kernel.open(Platform::path(absolute), O_WRONLY));
    if (!file.valid())
        return false;
    const ssize_t written = kernel.write(file.get(), line.data(), line.size());
    result = file.close();
    if (written != static_cast<ssize_t>(line.size()))
        result = -1;
    return true;
}

// Writes the line "scsi <verb>-single-device" of the disk to the kernel's
// SCSI list, as writeKernelFile.
bool writeProcScsi(const char* verb, const DiskAddress& address, int& result)
{
    char line[96];
    std::snprintf(line, sizeof line, "scsi %s-single-device %d %d %d %d\n", verb, address.instance, 0, address.target,
                  address.lun);
    return writeKernelFile("/proc/scsi/scsi", line, result);
}

} // namespace

int faux_ExposeCtrToOs(FSAAPI_CONTEXT* context, uint32_t ctr, int flag)
{
    FsaApiEntryExit trace("faux_ExposeCtrToOs");
    (void)flag;
    DiskAddress address;
    if (!placedAddress(context, ctr, address))
        return 0;
    char scan[64];
    char line[48];
    std::snprintf(scan, sizeof scan, "/sys/class/scsi_host/host%d/scan", address.instance);
    std::snprintf(line, sizeof line, "%d %d %d\n", address.bus, address.target, address.lun);
    int result = 0;
    if (writeKernelFile(scan, line, result) || writeProcScsi("add", address, result))
        return result;
    return 0;
}

void faos_ExposeCtrToOs(FSAAPI_CONTEXT* context, uint32_t ctr, int flag)
{
    FsaApiEntryExit trace("faos_ExposeCtrToOs");
    faux_ExposeCtrToOs(context, ctr, flag);
    faos_ReReadPartitionTable(context, ctr);
}

int faux_UnExposeCtrToOs(FSAAPI_CONTEXT* context, uint32_t ctr)
{
    FsaApiEntryExit trace("faux_UnExposeCtrToOs");
    DiskAddress address;
    if (!placedAddress(context, ctr, address))
        return 0;
    int result = 0;
    const bool listOpened = writeProcScsi("remove", address, result);
    if (listOpened && result == 0)
        return result;
    // Kernels whose SCSI list takes no commands drop a device through its
    // own delete file.
    char remove[96];
    std::snprintf(remove, sizeof remove, "/sys/class/scsi_device/%d:%d:%d:%d/device/delete", address.instance,
                  address.bus, address.target, address.lun);
    int removed = 0;
    if (writeKernelFile(remove, "1", removed))
        return removed;
    return listOpened ? result : 0;
}

int faos_UnExposeCtrToOs(FSAAPI_CONTEXT* context, uint32_t ctr)
{
    FsaApiEntryExit trace("faos_UnExposeCtrToOs");
    return faux_UnExposeCtrToOs(context, ctr);
}

void faux_ReReadPartitionTable(FSAAPI_CONTEXT* context, uint32_t ctr)
{
    FsaApiEntryExit trace("faux_ReReadPartitionTable");
    char special[64];
    try {
        faos_ContainerSpecialFile(context, nullptr, special, sizeof special, ctr);
    } catch (FSA_STATUS) {
        return;
    }
    if (special[0] == '\0')
        return;
    Platform::Kernel& kernel = Platform::current();
    FauxDescriptor disk(kernel.open(Platform::path(special), O_RDONLY));
    if (!disk.valid())
        return;
    (void)kernel.ioctl(disk.get(), FAUX_BLKRRPART, nullptr);
}

void faos_ReReadPartitionTable(FSAAPI_CONTEXT* context, uint32_t ctr)
{
    FsaApiEntryExit trace("faos_ReReadPartitionTable");
    faux_ReReadPartitionTable(context, ctr);
}
