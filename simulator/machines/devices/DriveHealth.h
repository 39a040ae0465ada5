// What a machine's drive tells of its health and its link when asked
// through a pass-through, made from its DriveSpec so that it agrees with
// what the controllers report of it (31 degrees now, a 60-degree limit,
// the world-wide name as its SAS address):
// - a SAS drive: the LOG SENSE pages of its supported-pages list (write
//   and read error counters, temperature, the protocol-specific port page
//   with its one phy, informational exceptions), an empty grown defect
//   list (READ DEFECT DATA (12), format 5) and, through MODE SENSE (6),
//   its Phy Control and Discover mode page (19h, subpage 1) with the same
//   phy as the port page names;
// - a SATA drive: its SMART attribute table (SMART READ DATA) and the SATA
//   Phy Event Counters log (READ LOG EXT of log 11h), both through ATA
//   PASS-THROUGH (12) and ending GOOD, as a drive does when the command
//   does not ask for the registers back; SMART RETURN STATUS gives its
//   verdict in the registers (a drive past its threshold says so there
//   and in its reallocated sectors count).
#pragma once

#include "simulator/drives/SimSmartDisk.h"
#include "simulator/machines/description/MachineDescription.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Sim {
namespace Machines {

// The drive's temperatures, as its identify record gives them too.
constexpr uint8_t DriveTemperature = 31;
constexpr uint8_t DriveTripTemperature = 60;
// The counters of the drive's one phy.
constexpr uint32_t DriveInvalidDwords = 3;
constexpr uint32_t DriveLossOfSync = 1;
// A drive past its SMART threshold: the normalized value of its
// reallocated sectors count and the sectors it has reallocated.
constexpr uint8_t WornReallocatedValue = 5;
constexpr uint64_t WornReallocatedSectors = 1900;
// Its power-on hours and power cycles.
constexpr uint32_t DrivePowerOnHours = 12000;
constexpr uint32_t DrivePowerCycles = 41;

class HealthReportingDisk : public SimSmartDisk {
public:
    // SATA Phy Event Counters (log 11h, page 0): 512 bytes; none: aborted.
    std::vector<uint8_t> phyEventCounters;

protected:
    ScsiAnswer answer(const ScsiExchange& exchange) override;
};

// The drive's health answers put into `disk`.
void addHealthAnswers(const DriveSpec& drive, HealthReportingDisk& disk);

// The SAS address the drive's phy is attached to: the initiator of its
// controller, one per controller.
uint64_t attachedInitiatorAddress(const DriveSpec& drive);

// A SAS drive behind an expander: its port page names the expander's
// address and phy, and an expander device as what it is attached to.
void attachToExpander(SimDisk& disk, uint64_t expanderAddress, uint8_t expanderPhy);

} // namespace Machines
} // namespace Sim
