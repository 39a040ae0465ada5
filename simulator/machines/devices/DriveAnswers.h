// What one drive of a machine description answers on each path: SCSI
// INQUIRY with its serial-number and device-identification pages, ATA
// IDENTIFY DEVICE, NVMe identify controller, and the controller's BMIC
// Identify Physical Device record. All are made from the one DriveSpec.
#pragma once

#include "simulator/machines/description/MachineDescription.h"

#include "simulator/drives/SimDisk.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Sim {
namespace Machines {

std::vector<uint8_t> standardInquiry(const DriveSpec& drive);
std::vector<uint8_t> serialNumberPage(const DriveSpec& drive);      // VPD 80h
std::vector<uint8_t> deviceIdentificationPage(const DriveSpec& drive); // VPD 83h, one NAA designator
std::vector<uint8_t> ataIdentify(const DriveSpec& drive);           // 512 bytes
std::vector<uint8_t> nvmeIdentifyController(const DriveSpec& drive); // 4096 bytes
// Where a controller sees a drive: its connector, its box (enclosure) and
// bay, and the box's index, 0xFF where it is in none.
struct DrivePlace {
    std::string port = "1I";
    uint8_t box = 0xFF;
    uint8_t bay = 0xFF;
    uint8_t boxIndex = 0xFF;  // the bus of its box as the controller numbers them
};
std::vector<uint8_t> bmicPhysicalDevice(const DriveSpec& drive, const DrivePlace& place); // 2560 bytes

// The drive as a SCSI target: INQUIRY with its pages, READ CAPACITY, and
// ATA IDENTIFY through the SAT pass-through for a SATA drive; a SAS drive
// refuses the pass-through and takes only firmware images made for it.
std::shared_ptr<SimDisk> simulatedDisk(const DriveSpec& drive);

// The ATA string of `words` words at word `first` (byte pairs swapped), as
// a drive writes it: for reading it back in tests.
std::string ataString(const std::vector<uint8_t>& identify, unsigned first, unsigned words);

} // namespace Machines
} // namespace Sim
