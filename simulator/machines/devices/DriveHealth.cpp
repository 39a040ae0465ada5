#include "simulator/machines/devices/DriveHealth.h"

#include "simulator/kernel/SimBytes.h"
#include "simulator/scsi/SimAtaCommands.h"
#include "simulator/scsi/SimScsiOperations.h"

#include <algorithm>
#include <initializer_list>

namespace Sim {
namespace Machines {

namespace {

using ScsiOperation::AtaPassThrough12;
using AtaCommand::ReadLogExt;
constexpr uint8_t PhyEventCountersLog = 0x11;
using ScsiOperation::ModeSense6;
// LOG SENSE's CDB byte 2 for the cumulative values of a page.
constexpr uint8_t Cumulative = 0x40;
// The phy descriptor of the port page after the page header, the
// parameter header and the port's four bytes.
constexpr std::size_t PortPagePhy = 4 + 4 + 4;

// A log parameter: its code, the control byte of a binary counter, and
// its value bytes.
void addParameter(std::vector<uint8_t>& page, uint16_t code, const std::vector<uint8_t>& value)
{
    page.push_back(static_cast<uint8_t>(code >> 8));
    page.push_back(static_cast<uint8_t>(code));
    page.push_back(0x02);
    page.push_back(static_cast<uint8_t>(value.size()));
    page.insert(page.end(), value.begin(), value.end());
}

std::vector<uint8_t> counter(uint32_t value)
{
    std::vector<uint8_t> bytes(4, 0);
    putBe(bytes.data(), 0, 4, value);
    return bytes;
}

// A page header before its parameters, the page length filled in.
std::vector<uint8_t> logPage(uint8_t code, std::vector<uint8_t> parameters)
{
    std::vector<uint8_t> page(4 + parameters.size(), 0);
    page[0] = code;
    putBe(page.data(), 2, 2, parameters.size());
    std::copy(parameters.begin(), parameters.end(), page.begin() + 4);
    return page;
}

// Error counter pages 02h and 03h: corrected and total counts, and
// parameter 0006h, the uncorrected errors.
std::vector<uint8_t> errorCounterPage(uint8_t code, uint32_t corrected)
{
    std::vector<uint8_t> parameters;
    addParameter(parameters, 0x0000, counter(corrected));
    addParameter(parameters, 0x0003, counter(corrected));
    addParameter(parameters, 0x0006, counter(0));
    return logPage(code, parameters);
}

std::vector<uint8_t> temperaturePage()
{
    std::vector<uint8_t> parameters;
    addParameter(parameters, 0x0000, {0, DriveTemperature});
    addParameter(parameters, 0x0001, {0, DriveTripTemperature});
    return logPage(0x0D, parameters);
}

// Protocol-specific port page 18h: the one port (relative target port 1)
// of a SAS drive, its phy 0 attached to the controller's initiator at 12
// Gbps with its error counters.
std::vector<uint8_t> protocolPortPage(const DriveSpec& drive)
{
    std::vector<uint8_t> port(4 + 48, 0);
    port[0] = 0x06;               // SAS
    port[2] = 1;                  // generation code
    port[3] = 1;                  // number of phys
    std::vector<uint8_t>::size_type d = 4;
    port[d + 1] = 0;              // phy identifier
    port[d + 3] = 44;             // descriptor length
    port[d + 4] = 0x10;           // attached: an end device
    port[d + 5] = 0x0B;           // 12 Gbps
    port[d + 6] = 0x08;           // attached SSP initiator
    port[d + 7] = 0x00;
    putBe(port.data(), d + 8, 8, drive.worldWideName);
    putBe(port.data(), d + 16, 8, attachedInitiatorAddress(drive));
    port[d + 24] = static_cast<uint8_t>(drive.worldWideName & 0x07); // the initiator phy
    putBe(port.data(), d + 32, 4, DriveInvalidDwords);
    putBe(port.data(), d + 40, 4, DriveLossOfSync);
    std::vector<uint8_t> parameters;
    addParameter(parameters, 0x0001, port);
    parameters[2] = 0x01; // a list parameter
    return logPage(0x18, parameters);
}

// Informational exceptions page 2Fh: no failure predicted (ASC and ASCQ 0),
// the most recent temperature.
std::vector<uint8_t> exceptionsPage()
{
    std::vector<uint8_t> parameters;
    addParameter(parameters, 0x0000, {0x00, 0x00, DriveTemperature});
    return logPage(0x2F, parameters);
}

// The Phy Event Counters log: a counter's word is its identifier and, in
// bits 12 to 14, its size in words; a zero word ends the list.
std::vector<uint8_t> phyEventCountersLog()
{
    std::vector<uint8_t> log(512, 0);
    std::size_t at = 4;
    struct Counter {
        uint16_t id;
        uint8_t bytes;
        uint32_t value;
    };
    for (const Counter& c : {Counter{0x0001, 4, 2},     // command failed, ICRC error
                             Counter{0x0009, 4, 5},     // PHYRDY to PHYRDYn transitions
                             Counter{0x000A, 4, 4},     // D2H register FISes for COMRESET
                             Counter{0x000B, 2, 0}}) {  // CRC errors in host-to-device FISes
        const uint16_t word = static_cast<uint16_t>(c.id | ((c.bytes / 2) << 12));
        putLe16(log.data(), at, word);
        putLe(log.data(), at + 2, c.bytes, c.value);
        at += 2u + c.bytes;
    }
    return log;
}

// The Phy Control and Discover mode page (19h, subpage 1) after the mode
// parameter header of MODE SENSE (6) and one block descriptor: the phy of
// the port page, its first 32 bytes laid out alike, with the link rates
// from 1.5 to 12 Gbps; empty when the drive has no port page.
std::vector<uint8_t> phyControlModeData(const SimDisk& disk)
{
    const auto port = disk.logPages.find(Cumulative | 0x18);
    if (port == disk.logPages.end() || port->second.size() < PortPagePhy + 48)
        return {};
    constexpr std::size_t Page = 4 + 8;
    constexpr std::size_t Phy = Page + 8;
    std::vector<uint8_t> data(Phy + 48, 0);
    data[0] = static_cast<uint8_t>(data.size() - 1); // mode data length
    data[3] = 8;                                       // one block descriptor
    putBe(data.data(), 4 + 5, 3, disk.blockSize);
    data[Page] = 0x40 | 0x19;                          // a subpage follows
    data[Page + 1] = 0x01;
    putBe(data.data(), Page + 2, 2, data.size() - Page - 4);
    data[Page + 5] = 0x06;                             // SAS
    data[Page + 7] = 1;                                // number of phys
    std::copy(port->second.begin() + PortPagePhy, port->second.begin() + PortPagePhy + 32, data.begin() + Phy);
    data[Phy + 3] = 0;
    data[Phy + 32] = 0x88; // programmed and hardware minimum: 1.5 Gbps
    data[Phy + 33] = 0xBB; // programmed and hardware maximum: 12 Gbps
    return data;
}

} // namespace

void attachToExpander(SimDisk& disk, uint64_t expanderAddress, uint8_t expanderPhy)
{
    const auto page = disk.logPages.find(Cumulative | 0x18);
    constexpr std::size_t Descriptor = PortPagePhy;
    if (page == disk.logPages.end() || page->second.size() < Descriptor + 48)
        return;
    std::vector<uint8_t>& bytes = page->second;
    bytes[Descriptor + 4] = 0x20; // attached: an expander device
    bytes[Descriptor + 6] = 0x00; // which is no initiator
    bytes[Descriptor + 7] = 0x02; // but an SMP target
    putBe(bytes.data(), Descriptor + 16, 8, expanderAddress);
    bytes[Descriptor + 24] = expanderPhy;
}

uint64_t attachedInitiatorAddress(const DriveSpec& drive)
{
    return (drive.worldWideName & ~0xFFFFull) | 0xFF00;
}

void addHealthAnswers(const DriveSpec& drive, HealthReportingDisk& disk)
{
    if (drive.interface == DriveInterface::Sata) {
        const SmartEntry reallocated =
            drive.smartThresholdExceeded ? SmartEntry{5, WornReallocatedValue, WornReallocatedValue, WornReallocatedSectors}
                                         : SmartEntry{5, 100, 100, 0};
        disk.smartThresholdExceeded = drive.smartThresholdExceeded;
        disk.smartData = smartPage({{1, 100, 100, 0},
                                    reallocated,
                                    {9, 98, 98, DrivePowerOnHours},
                                    {12, 100, 100, DrivePowerCycles},
                                    {194, 100 - DriveTemperature, 100 - 38, DriveTemperature | (38ull << 32)},
                                    {199, 200, 200, 0}});
        disk.phyEventCounters = phyEventCountersLog();
        return;
    }
    if (drive.interface != DriveInterface::Sas)
        return;
    // A solid-state drive that reports its wear has its Solid State Media
    // page (11h) too: the endurance used, in whole percent.
    std::vector<uint8_t> supported = {0x00, 0x02, 0x03, 0x0D, 0x18, 0x2F};
    if (reportsWear(drive)) {
        supported.insert(supported.begin() + 4, 0x11);
        std::vector<uint8_t> parameters;
        addParameter(parameters, 0x0001, {0, 0, 0, static_cast<uint8_t>(drive.enduranceUsed / 100)});
        disk.logPages[Cumulative | 0x11] = logPage(0x11, parameters);
    }
    disk.logPages[Cumulative | 0x00] = logPage(0x00, supported);
    disk.logPages[Cumulative | 0x02] = errorCounterPage(0x02, 0);
    disk.logPages[Cumulative | 0x03] = errorCounterPage(0x03, 7);
    disk.logPages[Cumulative | 0x0D] = temperaturePage();
    disk.logPages[Cumulative | 0x18] = protocolPortPage(drive);
    disk.logPages[Cumulative | 0x2F] = exceptionsPage();
    // Grown list (bit 3) in format 5, no entries.
    disk.defectData12 = {0x00, 0x08 | 0x05, 0, 0, 0, 0, 0, 0};
}

ScsiAnswer HealthReportingDisk::answer(const ScsiExchange& exchange)
{
    const std::vector<uint8_t>& cdb = exchange.cdb;
    if (cdb.size() >= 6 && cdb[0] == ModeSense6 && (cdb[2] & 0x3F) == 0x19 && cdb[3] == 0x01) {
        ScsiAnswer answer;
        answer.dataIn = phyControlModeData(*this);
        if (answer.dataIn.empty())
            return SimSmartDisk::answer(exchange);
        answer.dataIn.resize(std::min<std::size_t>({answer.dataIn.size(), cdb[4], exchange.dataInLength}));
        return answer;
    }
    if (cdb.size() < 12 || cdb[0] != AtaPassThrough12 || cdb[9] != ReadLogExt || cdb[5] != PhyEventCountersLog ||
        phyEventCounters.empty())
        return SimSmartDisk::answer(exchange);
    ScsiAnswer answer;
    answer.dataIn = phyEventCounters;
    if (answer.dataIn.size() > exchange.dataInLength)
        answer.dataIn.resize(exchange.dataInLength);
    return answer;
}

} // namespace Machines
} // namespace Sim
