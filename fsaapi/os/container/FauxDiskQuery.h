// The pieces the container OS layer shares: the driver's disk query, the
// test of a disk name before it goes into a /dev path, the one-byte read
// that wakes a disk, and a descriptor closed with its scope.
#pragma once

#include "fsaapi/os/container/FaosContainerOs.h"

#include <cstdint>
#include <string>

class FSAAPI_CONTEXT;

// FSACTL_QUERY_DISK for container `ctr`, the caller's fields as the driver
// expects them (-1 for the address, 0 for the flags and the name). False
// with `error` set (the errno) when the ioctl fails; throws 479 when the
// context has no OS channel.
bool faux_QueryDisk(FSAAPI_CONTEXT* context, uint32_t ctr, UNIX_QUERY_DISK& query, int& error);

// One trace line of a query record.
void faux_TraceQueryDisk(const char* title, const UNIX_QUERY_DISK& query);

// True for a plain file name that may follow "/dev/": not empty, at most
// 31 characters, no "/", no control characters, not "." or "..".
bool faux_IsPlainDiskName(const std::string& name);

// Opens "/dev/<name>" read-only, reads one byte and closes it; failures
// are ignored.
void faux_ReadOneByteOfDisk(const std::string& name);

// A descriptor of the kernel seam, closed when the scope ends unless it
// was closed before.
class FauxDescriptor {
public:
    explicit FauxDescriptor(int fd) : fd_(fd) {}
    ~FauxDescriptor();
    FauxDescriptor(const FauxDescriptor&) = delete;
    FauxDescriptor& operator=(const FauxDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now: the result of the close (0 when nothing was open).
    int close();

private:
    int fd_;
};

// The kernel disk at a SCSI address (host, channel, target, lun), without
// "/dev/", or "" when none is found: the first of sda to sdz whose
// SCSI_IOCTL_GET_IDLUN gives the address (see FauxContainerDisk.cpp), and
// the disk sysfs lists below the SCSI device (its folder under the SCSI
// host, or /sys/class/scsi_device/<address>/device/block).
std::string faux_SdNodeAtAddress(FSAAPI_CONTEXT* context, int instance, int bus, int target, int lun);
std::string faux_SysfsDiskAtAddress(int instance, int bus, int target, int lun);

// The disk named by a SCSI device's sysfs folder `folder` (already placed
// under the root), or "" (see FauxDiskSysfs.cpp).
std::string faux_DiskNameInScsiFolder(const std::string& folder);
