// The disks an aacraid adapter presents for its containers, as the host
// sees them: sd nodes that answer the SCSI address query and the partition
// re-read, the driver's disk query and delete ioctls on the adapter node,
// and the SCSI host files and folders of sysfs and procfs through which
// the kernel adds and drops disks.
#pragma once

#include "simulator/aac/AacAdapter.h"
#include "simulator/kernel/SimDevice.h"
#include "simulator/kernel/SimKernel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Sim {

// An sd node: SCSI_IOCTL_GET_IDLUN gives its host, channel, id and lun;
// BLKRRPART and reads are counted (a read gives one zero byte).
class SdDiskNode : public Device {
public:
    SdDiskNode(int host, int channel, int id, int lun) : host_(host), channel_(channel), id_(id), lun_(lun) {}

    unsigned partitionRereads() const;
    unsigned bytesRead() const;

    int ioctl(unsigned long request, void* argument, int& error) override;
    ssize_t read(void* buffer, size_t length, off_t offset, int& error) override;

private:
    int host_, channel_, id_, lun_;
    mutable std::mutex mutex_;
    unsigned rereads_ = 0;
    unsigned bytesRead_ = 0;
};

// What the driver answers FSACTL_QUERY_DISK with for one container.
struct AacPresentedDisk {
    int32_t bus = 0;
    int32_t target = 0;
    int32_t lun = 0;
    uint32_t valid = 1;
    uint32_t locked = 0;
    uint32_t deleted = 0;
    int32_t instance = 0;
    std::string diskName;
    uint32_t unmapped = 0;
};

// The driver's disk ioctls on an adapter node. Containers not presented
// are answered with the caller's fields untouched and valid 0. A delete
// marks the container deleted (and no longer valid) and is recorded.
class AacDiskDriver {
public:
    explicit AacDiskDriver(AacAdapter& adapter);

    void present(uint32_t container, const AacPresentedDisk& disk);
    // The container numbers of the delete requests that succeeded, in order,
    // and the number of query requests seen.
    std::vector<uint32_t> deleted() const;
    unsigned queries() const;

private:
    int query(void* argument, int& error);
    int remove(void* argument, int& error);

    mutable std::mutex mutex_;
    std::map<uint32_t, AacPresentedDisk> disks_;
    std::vector<uint32_t> deleted_;
    unsigned queries_ = 0;
};

// The name the kernel gives its `index`th sd disk: sda to sdz, then sdaa.
std::string sdDiskName(unsigned index);

// The driver's ioctl numbers and the kernel's disk ioctls.
constexpr unsigned long AacQueryDisk = 0x173;
constexpr unsigned long AacDeleteDisk = 0x163;
constexpr unsigned long ScsiGetIdLun = 0x5382;
constexpr unsigned long BlockRereadPartitions = 0x125F;

// /sys/class/scsi_host/host<host>/scan as an empty real file.
void addScsiHostScanFile(Kernel& kernel, int host);
// /proc/scsi/scsi as a real file holding `contents`.
void addProcScsiFile(Kernel& kernel, const std::string& contents = "Attached devices:\n");

// How a SCSI device folder shows its disk in sysfs.
enum class SysfsDiskLayout {
    BlockFolder,        // .../target<h>:<b>:<t>/<h>:<b>:<t>:<l>/block/<disk>/
    BlockLink,          // .../target<h>:<b>:<t>/<h>:<b>:<t>:<l>/block -> /sys/block/<disk>
    DeviceBlockFolder,  // .../<h>:<b>:<t>:<l>/block/<disk>/ (no target folder)
};
// The device folder of host `host` at bus, target, lun naming `disk`, below
// /sys/class/scsi_host/host<host>/device.
void addSysfsDisk(Kernel& kernel, int host, int bus, int target, int lun, const std::string& disk,
                  SysfsDiskLayout layout);

} // namespace Sim
