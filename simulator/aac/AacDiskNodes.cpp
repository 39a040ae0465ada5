/*
 * Keeps one table of presented disks behind the adapter's query and delete ioctls, and separately
 * gives sd nodes and kernel files for the same disks. The two sides are not linked: a delete
 * changes what the next query answers, but no node, sysfs file or procfs file. Each node holds its
 * own address and counters, and the driver and each node guard their data with their own mutex.
 * The file helpers keep no state and only add entries to the kernel they are given.
 */
#include "simulator/aac/AacDiskNodes.h"

#include "simulator/kernel/SimBytes.h"

#include <algorithm>
#include <cstring>

namespace Sim {

std::string sdDiskName(unsigned index)
{
    std::string letters;
    // Counts in base 26 without a zero digit, which is why 1 is taken off before each division.
    // Index 25 gives "sdz"; index 27 starts with n = 28, puts down 'b', goes on with n = 1, puts
    // 'a' in front and gives "sdab".
    for (unsigned n = index + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('a' + (n - 1) % 26));
    return "sd" + letters;
}

unsigned SdDiskNode::partitionRereads() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return rereads_;
}

unsigned SdDiskNode::bytesRead() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return bytesRead_;
}

// The error is set only together with a result of -1. The address query writes 8 bytes, so the
// argument must have room for two words.
int SdDiskNode::ioctl(unsigned long request, void* argument, int& error)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (request == BlockRereadPartitions) {
        ++rereads_;
        return 0;
    }
    if (request != ScsiGetIdLun) {
        error = ENOTTY;
        return -1;
    }
    if (argument == nullptr) {
        error = EFAULT;
        return -1;
    }
    // One byte each, from the lowest: id, lun, channel, host. Host 2, channel 1, id 3, lun 0 gives
    // 0x02010003. The masks keep a value above 255 from spilling into its neighbour.
    const uint32_t word = (static_cast<uint32_t>(id_) & 0xFFu) | ((static_cast<uint32_t>(lun_) & 0xFFu) << 8) |
                          ((static_cast<uint32_t>(channel_) & 0xFFu) << 16) |
                          ((static_cast<uint32_t>(host_) & 0xFFu) << 24);
    auto* bytes = static_cast<unsigned char*>(argument);
    putLe32(bytes, 0, word);
    putLe32(bytes, 4, static_cast<uint32_t>(host_ + 1));
    return 0;
}

// Gives one byte at any offset and for any length above zero, so a reader never meets an end of
// file. A read of length 0 touches neither the buffer nor the counter.
ssize_t SdDiskNode::read(void* buffer, size_t length, off_t offset, int& error)
{
    (void)offset;
    (void)error;
    std::lock_guard<std::mutex> lock(mutex_);
    if (length == 0)
        return 0;
    static_cast<unsigned char*>(buffer)[0] = 0;
    ++bytesRead_;
    return 1;
}

// The handlers hold a bare pointer to this object, so it must live as long as the adapter can
// still receive these ioctls.
AacDiskDriver::AacDiskDriver(AacAdapter& adapter)
{
    adapter.setIoctlHandler(AacQueryDisk, [this](void* argument, int& error) { return query(argument, error); });
    adapter.setIoctlHandler(AacDeleteDisk, [this](void* argument, int& error) { return remove(argument, error); });
}

// Replaces the whole entry, so presenting a deleted container again also resets its deleted and
// valid marks to those of the new record.
void AacDiskDriver::present(uint32_t container, const AacPresentedDisk& disk)
{
    std::lock_guard<std::mutex> lock(mutex_);
    disks_[container] = disk;
}

std::vector<uint32_t> AacDiskDriver::deleted() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return deleted_;
}

unsigned AacDiskDriver::queries() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return queries_;
}

int AacDiskDriver::query(void* argument, int& error)
{
    if (argument == nullptr) {
        error = EFAULT;
        return -1;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Counts queries for unknown containers too, but not those with a null argument, which have
    // already returned.
    ++queries_;
    auto* bytes = static_cast<unsigned char*>(argument);
    const uint32_t container = le32At(bytes, 0);
    auto it = disks_.find(container);
    if (it == disks_.end()) {
        putLe32(bytes, 16, 0);
        return 0;
    }
    const AacPresentedDisk& disk = it->second;
    putLe32(bytes, 4, static_cast<uint32_t>(disk.bus));
    putLe32(bytes, 8, static_cast<uint32_t>(disk.target));
    putLe32(bytes, 12, static_cast<uint32_t>(disk.lun));
    putLe32(bytes, 16, disk.valid);
    putLe32(bytes, 20, disk.locked);
    putLe32(bytes, 24, disk.deleted);
    putLe32(bytes, 28, static_cast<uint32_t>(disk.instance));
    // The name field is 10 bytes. Clearing it and copying at most 9 keeps the name terminated; a
    // longer one is cut. Bytes 42 and 43 stay as the caller left them, and the last word follows
    // at 44.
    std::memset(bytes + 32, 0, 10);
    std::memcpy(bytes + 32, disk.diskName.data(), std::min<size_t>(disk.diskName.size(), 9));
    putLe32(bytes, 44, disk.unmapped);
    return 0;
}

int AacDiskDriver::remove(void* argument, int& error)
{
    if (argument == nullptr) {
        error = EFAULT;
        return -1;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // A delete carries the container number at byte 4, whereas a query carries it at byte 0.
    const uint32_t container = le32At(static_cast<unsigned char*>(argument), 4);
    auto it = disks_.find(container);
    if (it != disks_.end()) {
        it->second.deleted = 1;
        it->second.valid = 0;
    }
    // A container that was never presented is recorded and answered with success as well, and a
    // repeated delete is recorded again.
    deleted_.push_back(container);
    return 0;
}

void addScsiHostScanFile(Kernel& kernel, int host)
{
    kernel.addFile("/sys/class/scsi_host/host" + std::to_string(host) + "/scan", "");
}

void addProcScsiFile(Kernel& kernel, const std::string& contents) { kernel.addFile("/proc/scsi/scsi", contents); }

void addSysfsDisk(Kernel& kernel, int host, int bus, int target, int lun, const std::string& disk,
                  SysfsDiskLayout layout)
{
    const std::string h = std::to_string(host);
    // Host 1, bus 0, target 2, lun 3 gives "1:0:2" here and "1:0:2:3" below, so the first two
    // layouts place the device in target1:0:2/1:0:2:3.
    const std::string hbt = h + ":" + std::to_string(bus) + ":" + std::to_string(target);
    const std::string device = "/sys/class/scsi_host/host" + h + "/device/";
    const std::string hctl = hbt + ":" + std::to_string(lun);
    switch (layout) {
    case SysfsDiskLayout::BlockFolder:
        kernel.addFile(device + "target" + hbt + "/" + hctl + "/block/" + disk + "/size", "2048\n");
        kernel.addFile(device + "target" + hbt + "/" + hctl + "/model", "Logical\n");
        break;
    case SysfsDiskLayout::BlockLink:
        kernel.addFile("/sys/block/" + disk + "/size", "2048\n");
        kernel.addFile(device + "target" + hbt + "/" + hctl + "/model", "Logical\n");
        kernel.addSymlink(device + "target" + hbt + "/" + hctl + "/block", "/sys/block/" + disk);
        break;
    case SysfsDiskLayout::DeviceBlockFolder:
        kernel.addFile(device + hctl + "/block/" + disk + "/size", "2048\n");
        break;
    }
}

} // namespace Sim
