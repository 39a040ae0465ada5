// One simulated machine as one description of its hardware: controllers of
// both families with their drives, arrays, logical drives, spares and
// enclosures, and the NVMe drives on the host. Every protocol front end
// (BMIC over cciss, SCSI INQUIRY, ATA IDENTIFY, NVMe identify, firmware-API
// container and drive requests) answers from this one record, so a drive
// has the same identity on every path and a logical drive's size is what
// its members give at its RAID level.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Sim {
namespace Machines {

enum class DriveInterface { Sas, Sata, Nvme };
enum class DriveState { Ok, Failed, Rebuilding };

struct DriveSpec {
    DriveInterface interface = DriveInterface::Sas;
    std::string vendor;      // 8 characters at most
    std::string product;     // 16 characters at most
    std::string serial;      // 20 characters at most
    std::string firmware;    // 4 characters at most
    uint64_t worldWideName = 0;
    uint64_t blocks = 0;     // 512-byte blocks
    DriveState state = DriveState::Ok;
    // A SATA drive's ATA security password, set before the machine starts
    // with the text from byte `ataPasswordBlockOffset` of the block (2, the
    // password field; 1, as older releases placed it); empty: none.
    std::string ataPassword;
    std::size_t ataPasswordBlockOffset = 2;
    // A solid-state drive: its block device characteristics page says it
    // does not rotate.
    bool solidState = false;
    // A solid-state drive that reports its wear to its controller: the
    // endurance it has used, in hundredths of a percent (1234: 12.34 %);
    // 0: it reports none.
    uint16_t enduranceUsed = 0;
    // The piece of a firmware download (WRITE BUFFER) at this offset is
    // refused with this command status and GOOD SCSI status (none while
    // negative).
    int64_t refusedFirmwarePieceOffset = -1;
    uint16_t refusedFirmwarePieceCommandStatus = 0;
    // The drive refuses every firmware piece with CHECK CONDITION 05/26/00.
    bool refusesEveryFirmwarePiece = false;
    // A SATA drive past a SMART threshold: its reallocated sectors worn
    // below the threshold, as SMART RETURN STATUS reports it.
    bool smartThresholdExceeded = false;
};

enum class LogicalDriveState { Ok, Degraded, Rebuilding, Failed };

struct LogicalDriveSpec {
    uint16_t number = 0;
    int raidLevel = 0;                // 0, 1, 5, 6 or 10
    std::vector<uint16_t> members;    // drive numbers of the controller
    uint64_t memberBlocks = 0;        // the extent each member gives
    LogicalDriveState state = LogicalDriveState::Ok;
    std::string name;
    bool expandFailed = false;        // it failed during an expansion
};

struct ArraySpec {
    std::vector<uint16_t> drives;     // its data drives
    std::vector<uint16_t> spares;     // spares assigned to it
    std::vector<LogicalDriveSpec> logicalDrives;
};

struct EnclosureSpec {
    uint8_t bayCount = 0;
    std::vector<uint16_t> drives;     // the drives in its bays
    uint64_t expanderAddress = 0;     // the expander it sits behind
};

enum class ControllerFamily { Framework, FirmwareApi };
enum class ControllerFailure { None, InformationReadFails, TimesOut };
// The driver a framework-family controller sits behind: cciss, or aacraid
// (its commands then travel as raw SRBs, its drives' and expanders' in
// wrapped CSMI buffers).
enum class FrameworkDriver { Cciss, Aacraid };

struct ControllerSpec {
    ControllerFamily family = ControllerFamily::Framework;
    std::string model;
    std::string serial;
    bool hbaMode = false;
    bool cacheModule = false;
    bool battery = false;
    std::vector<DriveSpec> drives;    // by drive number
    std::vector<ArraySpec> arrays;
    std::vector<EnclosureSpec> enclosures;
    ControllerFailure failure = ControllerFailure::None;
    // The physical units a framework-family controller reports; 0: 128, or
    // 1024 for more than 128 drives.
    uint16_t physicalUnits = 0;
    // A framework-family controller whose firmware offers its SSD arrays the
    // I/O bypass path.
    bool ioBypass = false;
    FrameworkDriver driver = FrameworkDriver::Cciss;
    // What a framework-family controller on cciss leaves for the host: its
    // serial output (console) log, which the host keeps under the
    // controller's slot, and the last crash dump its debug log holds;
    // empty: none.
    std::string serialOutputLog;
    std::string lastCrashDump;
    // A framework-family controller that takes this segment of a firmware
    // image (1 for the first) only in part: it moves
    // `firmwareSegmentBytesTaken` bytes of it and answers a data under-run.
    // 0: every segment is taken whole.
    unsigned partlyTakenFirmwareSegment = 0;
    uint32_t firmwareSegmentBytesTaken = 0;
    // The code of the lockup that dump records, which its identify record
    // reports as its last lockup (0: none).
    uint32_t lastLockupCode = 0;
    // A firmware-API adapter whose flash refuses this chunk of an image
    // written to it (1 for the first), so that no image is flashed whole;
    // 0: it takes every chunk.
    unsigned refusedFlashChunk = 0;
    // A firmware-API adapter whose first enclosure (its drives on the first
    // bus) it manages: the enclosure's processor answers SES on the second
    // bus and its expander answers SMP, which the adapter offers. The
    // enclosures of any other firmware-API adapter are not built.
    bool managesEnclosure = false;
};

struct MachineSpec {
    std::string name;
    std::string summary;              // one line
    std::vector<ControllerSpec> controllers;
    std::vector<DriveSpec> nvmeDrives;
};

// The data members a logical drive of `level` over `members` drives has
// (0 for a level or member count the level does not allow).
unsigned dataMembers(int raidLevel, std::size_t members);
// Its size in blocks: what its members give at its level.
uint64_t logicalDriveBlocks(const LogicalDriveSpec& logicalDrive);

// Whether `drive` is a solid-state drive that reports its wear.
bool reportsWear(const DriveSpec& drive);

// The drives of `controller` in no array and no spare.
std::vector<uint16_t> unassignedDrives(const ControllerSpec& controller);

} // namespace Machines
} // namespace Sim
