#include "simulator/machines/description/MachineCatalog.h"

#include "simulator/bmic/CissStatus.h"

#include <cstdio>

namespace Sim {
namespace Machines {

namespace {

constexpr uint64_t GiB = 2097152; // 512-byte blocks
constexpr uint64_t MiB = 2048;
// A volume of about 200 GiB that a framework-family controller holds as
// asked and a saved configuration carries whole: below the geometry's
// limit of 65535 cylinders the controller keeps whole cylinders of
// 255 x 32 blocks, and a saved size is in whole MiB (255 MiB is the least
// of both).
constexpr uint64_t WholeCylinderVolume = 803 * 255 * MiB;

// A drive of controller `controller`, number `number`: its identity is made
// from both, so no two drives of a machine share a serial number or name.
DriveSpec drive(unsigned controller, unsigned number, DriveInterface interface, uint64_t blocks)
{
    DriveSpec d;
    d.interface = interface;
    char serial[21];
    std::snprintf(serial, sizeof serial, "SIM%02X%04XZ", controller, number);
    d.serial = serial;
    switch (interface) {
    case DriveInterface::Sas:
        d.vendor = "SIMDISK";
        d.product = "SAS 600G 12G";
        d.firmware = "S101";
        break;
    case DriveInterface::Sata:
        d.vendor = "ATA";
        d.product = "SIMSATA 1T";
        d.firmware = "A201";
        break;
    case DriveInterface::Nvme:
        d.vendor = "SIMNVME";
        d.product = "NVMe 2T";
        d.firmware = "N301";
        break;
    }
    d.worldWideName = 0x5000C0DE00000000ull | (uint64_t(controller) << 16) | number;
    d.blocks = blocks;
    return d;
}

LogicalDriveSpec logical(uint16_t number, int level, std::vector<uint16_t> members, uint64_t memberBlocks,
                         LogicalDriveState state = LogicalDriveState::Ok)
{
    LogicalDriveSpec ld;
    ld.number = number;
    ld.raidLevel = level;
    ld.members = std::move(members);
    ld.memberBlocks = memberBlocks;
    ld.state = state;
    ld.name = "Logical Drive " + std::to_string(number + 1);
    return ld;
}

// A controller's head: its family, model and serial number, and whether
// it has a cache module with its battery.
ControllerSpec controllerHead(ControllerFamily family, const char* model, const char* serial, bool cached)
{
    ControllerSpec c;
    c.family = family;
    c.model = model;
    c.serial = serial;
    c.cacheModule = cached;
    c.battery = cached;
    return c;
}

// The framework-family array controller of "mixed", of a family that
// reports its PCIe link: two arrays, a RAID 1 in the first; a RAID 10 being
// rebuilt onto drive 5 and a RAID 5 waiting for that rebuild in the second;
// SAS drive 8 the first array's spare, the SATA drives 6 and 7, the SAS
// drive 9 and the SAS solid-state drive 10 unassigned; all eleven in one
// cage behind an expander.
ControllerSpec mixedArrayController()
{
    ControllerSpec c = controllerHead(ControllerFamily::Framework, "Trollan R1", "PSIM0A1000", true);
    for (unsigned n = 0; n < 11; ++n) {
        const bool sata = n == 6 || n == 7;
        c.drives.push_back(drive(0, n, sata ? DriveInterface::Sata : DriveInterface::Sas,
                                 sata ? 1953525168ull : 1172123568ull));
    }
    c.drives[5].state = DriveState::Rebuilding;
    // Drive 10 is a solid-state drive that has used 12.34 % of its
    // endurance.
    c.drives[10].solidState = true;
    c.drives[10].enduranceUsed = 1234;
    ArraySpec a;
    a.drives = {0, 1};
    a.spares = {8};
    a.logicalDrives = {logical(0, 1, {0, 1}, WholeCylinderVolume)};
    ArraySpec b;
    b.drives = {2, 3, 4, 5};
    b.logicalDrives = {logical(1, 10, {2, 3, 4, 5}, WholeCylinderVolume / 2, LogicalDriveState::Rebuilding),
                       logical(2, 5, {2, 3, 4, 5}, 150 * GiB, LogicalDriveState::Degraded)};
    c.arrays = {a, b};
    EnclosureSpec cage;
    cage.bayCount = 12;
    cage.drives = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    cage.expanderAddress = 0x500C0DE0000E0001ull;
    c.enclosures = {cage};
    // Its console's output since the host started, and the dump of the
    // lockup it recovered from before.
    c.serialOutputLog = "PSIM0A1000 console\n"
                        "Controller reset: lockup recovered\n"
                        "Cache module: 2048 MiB, battery charged\n"
                        "Drives found: 11, logical drives: 3\n"
                        "Logical drive 2 (RAID 5): interim recovery, waiting for logical drive 1\n";
    c.lastLockupCode = 0xAB;
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(c.lastLockupCode));
    c.lastCrashDump = "LOCKUP PSIM0A1000\ncode " + std::string(code) + " at 0x0040F1C0, uptime 86400 s\n" +
                      std::string(8, '\0') + "stack 0x0040F1C0 0x0040E800 0x00401000\n";
    return c;
}

// The arrays of a firmware-API adapter of six drives or more: a RAID 5 over
// drives 0 to 2, a RAID 1 over 3 and 4, drive 5 the hot spare.
std::vector<ArraySpec> firmwareAdapterArrays()
{
    ArraySpec a;
    a.drives = {0, 1, 2};
    a.spares = {5};
    a.logicalDrives = {logical(0, 5, {0, 1, 2}, 300 * GiB)};
    ArraySpec b;
    b.drives = {3, 4};
    b.logicalDrives = {logical(1, 1, {3, 4}, 400 * GiB)};
    return {a, b};
}

// The firmware-API adapter of "mixed": its six SAS drives in the arrays
// above.
ControllerSpec mixedFirmwareAdapter()
{
    ControllerSpec c = controllerHead(ControllerFamily::FirmwareApi, "Sim RAID 8i", "FSIM8I0001", true);
    for (unsigned n = 0; n < 6; ++n)
        c.drives.push_back(drive(1, n, DriveInterface::Sas, 1172123568ull));
    c.arrays = firmwareAdapterArrays();
    return c;
}

// A firmware-API adapter in HBA mode, its drives reached by the host.
ControllerSpec mixedHba()
{
    ControllerSpec c = controllerHead(ControllerFamily::FirmwareApi, "Sim HBA 8e", "FSIMHBA001", false);
    c.hbaMode = true;
    c.drives = {drive(2, 0, DriveInterface::Sas, 1172123568ull), drive(2, 1, DriveInterface::Sas, 1172123568ull),
                drive(2, 2, DriveInterface::Sata, 1953525168ull)};
    return c;
}

MachineSpec mixed()
{
    MachineSpec m;
    m.name = "mixed";
    m.summary = "an array controller, a firmware-API adapter and a controller in HBA mode (with an NVMe drive on the PCIe bus that no command lists)";
    m.controllers = {mixedArrayController(), mixedFirmwareAdapter(), mixedHba()};
    m.nvmeDrives = {drive(9, 0, DriveInterface::Nvme, 3907029168ull)};
    return m;
}

// A framework-family array controller behind the aacraid driver: a RAID 1
// over drives 0 and 1 and a RAID 5 over drives 2 to 4, drive 5 the
// array's spare, the SATA drive 6 and the SAS drive 7 unassigned; all
// eight in one cage of twelve bays behind an expander, which the
// controller reaches by SMP. Drive 7 refuses every firmware piece.
MachineSpec frameworkOnAacraid()
{
    MachineSpec m;
    m.name = "framework-aac";
    m.summary = "an array controller behind the aacraid driver, its cage behind an expander it reaches by SMP";
    ControllerSpec c = controllerHead(ControllerFamily::Framework, "Stellix A2", "PSIM0A2000", true);
    c.driver = FrameworkDriver::Aacraid;
    for (unsigned n = 0; n < 8; ++n) {
        const bool sata = n == 6;
        c.drives.push_back(drive(6, n, sata ? DriveInterface::Sata : DriveInterface::Sas,
                                 sata ? 1953525168ull : 1172123568ull));
    }
    c.drives[7].refusesEveryFirmwarePiece = true;
    ArraySpec mirror;
    mirror.drives = {0, 1};
    mirror.logicalDrives = {logical(0, 1, {0, 1}, WholeCylinderVolume)};
    ArraySpec parity;
    parity.drives = {2, 3, 4};
    parity.spares = {5};
    parity.logicalDrives = {logical(1, 5, {2, 3, 4}, 150 * GiB)};
    c.arrays = {mirror, parity};
    EnclosureSpec cage;
    cage.bayCount = 12;
    cage.drives = {0, 1, 2, 3, 4, 5, 6, 7};
    cage.expanderAddress = 0x500C0DE0000E0601ull;
    c.enclosures = {cage};
    m.controllers = {c};
    return m;
}

// A firmware-API adapter that manages its drive cage: the arrays of the
// adapter of "mixed", the SATA drive 6 and the SAS drive 7 unassigned; all
// eight in a cage of twelve bays behind an expander, which the adapter
// reaches by SMP, and whose enclosure processor it manages.
MachineSpec firmwareCage()
{
    MachineSpec m;
    m.name = "firmware-cage";
    m.summary = "a firmware-API adapter whose drives sit in a cage behind an expander it reaches by SMP";
    ControllerSpec c = controllerHead(ControllerFamily::FirmwareApi, "Sim RAID 8i", "FSIM8I0007", true);
    for (unsigned n = 0; n < 8; ++n) {
        const bool sata = n == 6;
        c.drives.push_back(drive(7, n, sata ? DriveInterface::Sata : DriveInterface::Sas,
                                 sata ? 1953525168ull : 1172123568ull));
    }
    c.arrays = firmwareAdapterArrays();
    EnclosureSpec cage;
    cage.bayCount = 12;
    cage.drives = {0, 1, 2, 3, 4, 5, 6, 7};
    cage.expanderAddress = 0x500C0DE0000E0701ull;
    c.enclosures = {cage};
    c.managesEnclosure = true;
    m.controllers = {c};
    return m;
}

MachineSpec failing()
{
    MachineSpec m = mixed();
    m.name = "failing";
    m.summary = "mixed with a failed drive, a failed logical drive, a drive locked by an older release, a "
                "drive past a SMART threshold, a drive that refuses a piece of its firmware, an array controller "
                "that takes a segment of its firmware in part, a controller whose information read fails and one "
                "that times out";
    // Drive 1 of the array controller has failed: its RAID 1 runs degraded.
    ControllerSpec& array = m.controllers[0];
    // Its array controller of a family that does not report its PCIe link.
    array.model = "Stellix A1";
    array.drives[1].state = DriveState::Failed;
    // Its SATA drive 6 holds the ATA password "Old-pw-6", set the way older
    // releases placed it in the security block.
    array.drives[6].ataPassword = "Old-pw-6";
    array.drives[6].ataPasswordBlockOffset = 1;
    // Its SATA drive 7 is past a SMART threshold: it has reallocated so
    // many sectors that SMART RETURN STATUS reports the threshold exceeded.
    array.drives[7].smartThresholdExceeded = true;
    // Its SAS drive 0 refuses the firmware piece at offset 32768 (the
    // second of the default transfer size) as an invalid command.
    array.drives[0].refusedFirmwarePieceOffset = 32768;
    array.drives[0].refusedFirmwarePieceCommandStatus = CissStatus::Invalid;
    // It takes 4096 of the 16384 bytes of the second segment of its own
    // firmware image, so an image of more than one segment is not flashed.
    array.partlyTakenFirmwareSegment = 2;
    array.firmwareSegmentBytesTaken = 4096;
    array.arrays[0].logicalDrives[0].state = LogicalDriveState::Degraded;
    // Both members of the adapter's RAID 1 have failed, and with them it.
    ControllerSpec& adapter = m.controllers[1];
    adapter.drives[3].state = DriveState::Failed;
    adapter.drives[4].state = DriveState::Failed;
    adapter.arrays[1].logicalDrives[0].state = LogicalDriveState::Failed;
    // Its flash refuses the second chunk of an image written to it.
    adapter.refusedFlashChunk = 2;

    ControllerSpec broken = controllerHead(ControllerFamily::Framework, "Stellix A5", "PSIM0A5000", false);
    broken.drives = {drive(3, 0, DriveInterface::Sas, 1172123568ull)};
    broken.failure = ControllerFailure::InformationReadFails;
    ControllerSpec silent = controllerHead(ControllerFamily::FirmwareApi, "Sim RAID 4i", "FSIM4I0001", false);
    silent.drives = {drive(4, 0, DriveInterface::Sas, 1172123568ull)};
    silent.failure = ControllerFailure::TimesOut;
    m.controllers.push_back(broken);
    m.controllers.push_back(silent);
    return m;
}

// One controller of `family` with `count` drives: arrays of eight drives,
// each with a RAID 5 and a RAID 10 (a RAID 6 on the firmware-API adapter,
// whose RAID 10 is a logical drive of logical drives); one enclosure per
// 24 drives, each behind its own expander.
ControllerSpec largeController(ControllerFamily family, unsigned index, unsigned count)
{
    const bool framework = family == ControllerFamily::Framework;
    ControllerSpec c = controllerHead(family, framework ? "Trollan R1" : "Sim RAID 8i",
                                      framework ? "PSIMLARGE1" : "FSIMLARGE1", true);
    for (unsigned n = 0; n < count; ++n)
        c.drives.push_back(drive(index, n, DriveInterface::Sas, 1172123568ull));
    uint16_t number = 0;
    for (unsigned first = 0; first + 8 <= count; first += 8) {
        ArraySpec a;
        for (unsigned n = first; n < first + 8; ++n)
            a.drives.push_back(static_cast<uint16_t>(n));
        const int second = framework ? 10 : 6;
        a.logicalDrives = {logical(number, 5, a.drives, 100 * GiB),
                           logical(static_cast<uint16_t>(number + 1), second, a.drives, 100 * GiB)};
        number = static_cast<uint16_t>(number + 2);
        c.arrays.push_back(a);
    }
    for (unsigned first = 0; first < count; first += 24) {
        EnclosureSpec e;
        e.bayCount = 24;
        for (unsigned n = first; n < count && n < first + 24; ++n)
            e.drives.push_back(static_cast<uint16_t>(n));
        e.expanderAddress = 0x500C0DE000100000ull | (uint64_t(index) << 12) | (first / 24);
        c.enclosures.push_back(e);
    }
    return c;
}

bool largeCount(const std::string& name, unsigned& count)
{
    const std::string prefix = "large-";
    // A count has one spelling, without leading zeros: "large-08" would be
    // a machine of its own, its state kept apart from large-8's.
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() == prefix.size() || name.size() > prefix.size() + 3 ||
        name[prefix.size()] == '0')
        return false;
    unsigned value = 0;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(name[i] - '0');
    }
    count = value;
    return value >= LargeMinimum && value <= LargeMaximum;
}

// Why `name`, which begins with "large-", names no large machine: a count
// that is no number (none, or other than digits) is refused for that, a
// count in range written with leading zeros for them (its one spelling
// named), any other for the range.
std::string largeRefusal(const std::string& name)
{
    const std::string digits = name.substr(std::string("large-").size());
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        return "a large machine's drive count is not a number: " + name + " (large-N, N from " +
               std::to_string(LargeMinimum) + " to " + std::to_string(LargeMaximum) + ")";
    const std::size_t first = digits.find_first_not_of('0');
    unsigned count = 0;
    if (digits.size() > 1 && digits[0] == '0' && first != std::string::npos &&
        largeCount("large-" + digits.substr(first), count))
        return "a large machine's drive count is written without leading zeros: " + name + " (large-" +
               std::to_string(count) + ")";
    return "a large machine has from " + std::to_string(LargeMinimum) + " to " + std::to_string(LargeMaximum) +
           " drives: " + name;
}

} // namespace

std::vector<std::pair<std::string, std::string>> machineList()
{
    return {
        {"mixed", mixed().summary + " (the default)"},
        {"large-N", "N drives (8 to 256) on one controller of each family, in N/8 arrays of N/4 logical drives"},
        {"failing", failing().summary},
        {"framework-aac", frameworkOnAacraid().summary},
        {"firmware-cage", firmwareCage().summary},
    };
}

bool describeMachine(const std::string& name, MachineSpec& machine, std::string& error)
{
    unsigned count = 0;
    if (name == "mixed") {
        machine = mixed();
    } else if (name == "failing") {
        machine = failing();
    } else if (name == "framework-aac") {
        machine = frameworkOnAacraid();
    } else if (name == "firmware-cage") {
        machine = firmwareCage();
    } else if (largeCount(name, count)) {
        machine = MachineSpec();
        machine.name = name;
        machine.summary = std::to_string(count) + " drives on one controller of each family";
        machine.controllers = {largeController(ControllerFamily::Framework, 0, count),
                               largeController(ControllerFamily::FirmwareApi, 1, count)};
    } else {
        error = name.compare(0, 6, "large-") == 0 ? largeRefusal(name) : "no simulated machine is called " + name;
        return false;
    }
    return true;
}

} // namespace Machines
} // namespace Sim
