// Finding the kernel disk the driver presents for a container, and the
// container's special file.
#include "fsaapi/os/container/FaosContainerOs.h"

#include "fsaapi/context/CtReadMemoKeeping.h"
#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/context/FauxCommContext.h"
#include "fsaapi/base/tracing/FauxDebugFile.h"
#include "fsaapi/os/container/FauxDiskQuery.h"
#include "platform/Kernel.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>

namespace {

// The SCSI address of an open sd node as SCSI_IOCTL_GET_IDLUN gives it:
// target in bits 0-7, lun 8-15, channel 16-23, host 24-31.
struct ScsiAddress {
    int instance;
    int bus;
    int target;
    int lun;
};

bool addressOfDisk(int fd, ScsiAddress& address)
{
    // The ioctl fills two 32-bit words, hence eight bytes, although only the first one holds the
    // address.
    unsigned char idlun[8] = {};
    if (Platform::current().ioctl(fd, FAUX_SCSI_IOCTL_GET_IDLUN, idlun) != 0)
        return false;
    // A word of 0x02010003 gives host 2, channel 1, target 3 and lun 0.
    const uint32_t word = FsaByteReader(idlun, sizeof idlun).u32(0);
    address.instance = static_cast<int32_t>(word) >> 24;
    address.bus = static_cast<int>((word >> 16) & 0xFFu);
    address.target = static_cast<int>(word & 0xFFu);
    address.lun = static_cast<int>((word >> 8) & 0xFFu);
    return true;
}

// The SCSI address of the disk node `name`: false when the node does not
// open or does not tell. Within one discovery (a caller holding the
// adapter's answers) each node is opened once and its answer kept.
bool addressOfNode(FSAAPI_CONTEXT* context, const std::string& name, ScsiAddress& address)
{
    // A search asks about up to 26 nodes for every container: the key and
    // the answer are made in buffers kept per thread.
    thread_local std::string key;
    thread_local std::string kept;
    key.assign("disk address ");
    key += name;
    if (CtHeldFact(context, key, kept)) {
        // A node that did not open or did not answer is kept as an empty text. Its size differs
        // from that of an address, so the node is reported as unknown without being opened again.
        if (kept.size() != sizeof address)
            return false;
        std::memcpy(&address, kept.data(), sizeof address);
        return true;
    }
    FauxDescriptor disk(Platform::current().open(Platform::path("/dev/" + name), O_RDONLY));
    bool known = false;
    if (disk.get() > 0) {
        known = addressOfDisk(disk.get(), address);
        disk.close();
    }
    CtKeepHeldFact(context, key, known ? std::string(reinterpret_cast<const char*>(&address), sizeof address) : "");
    return known;
}

} // namespace

// All four parts must match, and the first matching letter wins. Nodes beyond sdz are not tried,
// which is why callers turn to faux_SysfsDiskAtAddress when the result is empty.
std::string faux_SdNodeAtAddress(FSAAPI_CONTEXT* context, int instance, int bus, int target, int lun)
{
    std::string name = "sd?";
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        name[2] = letter;
        ScsiAddress address{};
        if (addressOfNode(context, name, address) && address.instance == instance && address.bus == bus &&
            address.target == target && address.lun == lun)
            return name;
    }
    return {};
}

std::string faux_SysfsDiskAtAddress(int instance, int bus, int target, int lun)
{
    // A failed query or an unplaced container carries -1, which the unsigned conversions below
    // would turn into a huge number in the path.
    if (instance < 0 || bus < 0 || target < 0 || lun < 0)
        return {};
    const unsigned host = static_cast<unsigned>(instance);
    const unsigned channel = static_cast<unsigned>(bus);
    const unsigned id = static_cast<unsigned>(target);
    const unsigned unit = static_cast<unsigned>(lun);
    // Each number has at most ten digits, so the longest path, the first, needs 125 characters and
    // its terminator.
    char folders[3][160];
    // For host 0, channel 0, target 2, lun 0 this is
    // /sys/class/scsi_host/host0/device/target0:0:2/0:0:2:0, the folder of the SCSI device itself.
    // The other two paths name its "block" entry directly, and the first folder that yields a name
    // ends the search.
    std::snprintf(folders[0], sizeof folders[0], "/sys/class/scsi_host/host%u/device/target%u:%u:%u/%u:%u:%u:%u",
                  host, host, channel, id, host, channel, id, unit);
    std::snprintf(folders[1], sizeof folders[1], "/sys/class/scsi_host/host%u/device/%u:%u:%u:%u/block", host,
                  host, channel, id, unit);
    std::snprintf(folders[2], sizeof folders[2], "/sys/class/scsi_device/%u:%u:%u:%u/device/block", host, channel,
                  id, unit);
    for (const char* folder : folders) {
        const std::string name = faux_DiskNameInScsiFolder(Platform::path(folder));
        if (!name.empty())
            return name;
    }
    return {};
}

// The result is an exclusive bound, so callers refuse `ctr >= limit`. fsaMaxContainerNumber is the
// highest number and needs one added, 63 giving 64, while thirdContainerCount is already a count.
// A null context gives 0, which refuses every number.
uint32_t faos_ContainerLimit(const FSAAPI_CONTEXT* context)
{
    if (context == nullptr)
        return 0;
    const FSA_GENERAL_INFO2& info = context->m_generalInfo;
    const bool extended = FsaBit(info.fsaSupportedOptions3, FSA_OPT3_THIRD_COUNT) &&
                          (info.controllerModeCode == 1 || info.controllerModeCode == 4);
    return extended ? info.thirdContainerCount : info.fsaMaxContainerNumber + 1u;
}

// Only -1, an instance the driver did not give, is replaced; the adapter's name plays no part.
int faux_getAdapterInstance(const char* adapterName, int instance)
{
    (void)adapterName;
    return instance == -1 ? 99 : instance;
}

// The result is 1 or a throw, never a failure code. On a throw the address outputs are left
// untouched and `name` is empty. Each output pointer may be null.
int faux_CtrGetInstanceBusTargetLunAndDiskDeviceName(FSAAPI_CONTEXT* context, uint32_t ctr, int* instance, int* bus,
                                                     int* target, int* lun, char* name, size_t nameSize)
{
    FsaApiEntryExit trace("faux_CtrGetInstanceBusTargetLunAndDiskDeviceName");
    if (name != nullptr && nameSize != 0)
        name[0] = '\0';
    UNIX_QUERY_DISK query{};
    int error = 0;
    const bool answered = faux_QueryDisk(context, ctr, query, error);

    std::string disk;
    if (answered) {
        disk = faux_SdNodeAtAddress(context, query.instance, query.bus, query.target, query.lun);
        if (!disk.empty()) {
            // A disk found by its node is read only when the driver reports it unmapped.
            if (query.unmapped != 0)
                faux_ReadOneByteOfDisk(disk);
        } else {
            disk = faux_SysfsDiskAtAddress(query.instance, query.bus, query.target, query.lun);
            // A disk found through sysfs is read in any case. An empty name needs no test here,
            // since faux_ReadOneByteOfDisk refuses it.
            faux_ReadOneByteOfDisk(disk);
        }
    }
    // The record is traced before the failure is raised, so the log also shows the query that
    // failed, with its address parts at -1.
    faux_TraceQueryDisk("faux_CtrGetInstanceBusTargetLunAndDiskDeviceName", query);
    if (!answered) {
        FsaUxDbgFilePrintf(FAUX_DBG_IOCTL, 1,
                           "-- faux_CtrGetInstanceBusTargetLunAndDiskDeviceName, Failed ioctl:FSACTL_QUERY_DISK, "
                           "errno=%d:%s\n",
                           error, std::strerror(error));
        FsaThrow(FSA_STS_UX_IOCTL_FAILED);
    }

    if (bus != nullptr)
        *bus = query.bus;
    if (target != nullptr)
        *target = query.target;
    if (lun != nullptr)
        *lun = query.lun;
    // m_osComm needs no test: faux_QueryDisk has already thrown if it was null.
    if (instance != nullptr)
        *instance = faux_getAdapterInstance(context->m_osComm->shortName.c_str(), query.instance);
    // A name that does not fit with its terminator is left out rather than cut, as a shortened
    // name could be that of another disk.
    if (name != nullptr && disk.size() < nameSize)
        std::memcpy(name, disk.c_str(), disk.size() + 1);
    return 1;
}

// The path comes from the name alone; the address has no influence on it. A null, empty or
// unsuitable name gives an empty text.
char* faux_ContainerSpecialFile(char* buffer, size_t bufferSize, int instance, int bus, int target, int lun,
                                const char* name)
{
    (void)instance;
    (void)bus;
    (void)target;
    (void)lun;
    if (buffer == nullptr || bufferSize == 0)
        return buffer;
    buffer[0] = '\0';
    if (name == nullptr || !faux_IsPlainDiskName(name))
        return buffer;
    const int written = std::snprintf(buffer, bufferSize, "%s/%s", "/dev", name);
    // The return value of snprintf leaves out the terminator: "/dev/sdc" in an 8-byte buffer gives
    // 8, which is too long, and the cut text is emptied.
    if (written < 0 || static_cast<size_t>(written) >= bufferSize)
        buffer[0] = '\0';
    return buffer;
}

char* faos_ContainerSpecialFile(FSAAPI_CONTEXT* context, const char* ignored, char* buffer, size_t bufferSize,
                                uint32_t ctr)
{
    FsaApiEntryExit trace("faos_ContainerSpecialFile");
    (void)ignored;
    if (buffer == nullptr || bufferSize == 0)
        return buffer;
    // Emptied before the lookup, so a caller that catches the throw of a failed query still finds
    // a valid text.
    buffer[0] = '\0';
    if (ctr >= faos_ContainerLimit(context))
        return buffer;
    int instance = 0;
    int bus = 0;
    int target = 0;
    int lun = 0;
    char name[32];
    faux_CtrGetInstanceBusTargetLunAndDiskDeviceName(context, ctr, &instance, &bus, &target, &lun, name, sizeof name);
    return faux_ContainerSpecialFile(buffer, bufferSize, instance, bus, target, lun, name);
}
