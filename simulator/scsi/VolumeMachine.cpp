/*
 * Fills a simulated kernel with an adapter, its disks, partitions and mount tables, and builds the
 * one disk that answers commands on /dev/sda. The constructor goes from the adapter down, since
 * each step needs the folder returned by the one before.
 */
#include "simulator/scsi/VolumeMachine.h"

#include "simulator/kernel/FakeSysfs.h"
#include "simulator/scsi/SgDevice.h"

#include <vector>

namespace Sim {

namespace {

void put(std::vector<uint8_t>& bytes, std::size_t offset, const std::string& text)
{
    // Text that runs past the end is cut; the buffer never grows.
    for (std::size_t i = 0; i < text.size() && offset + i < bytes.size(); ++i)
        bytes[offset + i] = static_cast<uint8_t>(text[i]);
}

// ATA text words carry their first character in the high byte.
void putAtaText(std::vector<uint8_t>& bytes, std::size_t offset, std::size_t length, std::string text)
{
    // Pads with spaces or cuts to the field's length, then swaps each pair: "SN-A" is stored as
    // "NSA-".
    text.resize(length, ' ');
    for (std::size_t i = 0; i + 1 < length; i += 2) {
        bytes[offset + i] = static_cast<uint8_t>(text[i + 1]);
        bytes[offset + i + 1] = static_cast<uint8_t>(text[i]);
    }
}

std::shared_ptr<SimDisk> diskOne()
{
    auto disk = std::make_shared<SimDisk>();
    disk->inquiry.assign(96, 0);
    // Additional length: 96 bytes less the first 5.
    disk->inquiry[4] = 91;
    put(disk->inquiry, 8, "ATA     Disk One        ");
    put(disk->inquiry, 32, "1.00");
    disk->vpdPages[0x00] = {0, 0, 0, 2, 0x00, 0x80};
    const std::string serial = "  SN-A ";
    // The fourth byte is the page length, 7 here, and counts the serial's padding spaces.
    std::vector<uint8_t> page = {0, 0x80, 0, static_cast<uint8_t>(serial.size())};
    page.insert(page.end(), serial.begin(), serial.end());
    disk->vpdPages[0x80] = page;
    disk->blockCount = 1000;
    disk->ataIdentify.assign(512, 0);
    putAtaText(disk->ataIdentify, 20, 20, "SN-A");
    putAtaText(disk->ataIdentify, 46, 8, "1.00");
    putAtaText(disk->ataIdentify, 54, 40, "Disk One");
    // Word 100, low byte first: 0x03E8 is 1000 and has to agree with blockCount.
    disk->ataIdentify[200] = 0xE8; // 1000 sectors
    disk->ataIdentify[201] = 0x03;
    return disk;
}

} // namespace

VolumeMachine::VolumeMachine(Kernel& k) : diskA(diskOne())
{
    PciFunction ahci{"0000:00:1f.2", "0x010601", "0xabcd", "0x0303", "0xabcd", "0x0c03", "ahci"};
    adapterFolder = addPciFunction(k, ahci);
    const std::string host = addScsiHost(k, adapterFolder + "/ata1", "host0", "ahci");
    sda = addBlockDevice(k, addScsiDevice(k, host, "0:0:0:0", "0"), {"sda", "1000", "0", "ATA", "Disk One", ""});
    addPartition(k, sda, "sda1", "2048", "500");
    addPartition(k, sda, "sda2", "4096", "400");
    addPartition(k, sda, "sda3", "8192", "100");
    addBlockDevice(k, addScsiDevice(k, host, "0:0:1:0", "0"), {"sdb", "2000", "1", "USB", "Stick", ""});
    addBlockDevice(k, addScsiDevice(k, host, "0:0:2:0", "0"), {"sdc", "0", "1", "Card", "Reader", ""});
    addBlockDevice(k, addScsiDevice(k, host, "0:0:3:0", "0"), {"sdf", "3000", "0", "", "", "UID-F"});
    k.addNode("/dev/sda", std::make_shared<SgDevice>(diskA));
    // The name /dev/sdaa1 begins like /dev/sda but belongs to another disk, so matching by prefix
    // alone would give sda a mount at /data.
    k.addFile("/etc/mtab", "/dev/sda1 / ext4 rw 0 0\n/dev/sdaa1 /data ext4 rw 0 0\n/dev/sda1 /also ext4 rw 0 0\n");
    // These numbers must fit the names: sdaa is the 27th disk, the 11th under major 65, so its
    // first partition has minor 10 * 16 + 1 = 161.
    setMountInfo(k, {"8:1 / /dev/sda1", "65:161 /data /dev/sdaa1", "8:1 /also /dev/sda1"});
    k.addFile("/etc/fstab", "/dev/sda2 swap swap defaults 0 0\n/dev/sda3 /home ext4 defaults 0 2\n");
}

} // namespace Sim
