// The PHY error logs on CONFIGOUT: of a SAS drive (the Protocol-Specific
// Port log page 18h read with LOG SENSE), of a SATA drive (the Phy Event
// Counters log 11h read with READ LOG EXT through ATA PASS-THROUGH), and of
// the controller's own phys as the object model holds them.
#pragma once

#include "RaidLib/types/Buffer.h"
#include "RaidLib/types/Ret.h"

#include <cstddef>

class Adapter;
class HardDrive;
class SASPhy;
namespace Common {
class WireBytes;
}

// The state of the drive log requests: true while a command prints the
// logs of all drives (a separator closes each), the bytes of the last log
// read. The result of the last request is `internalRet`.
extern bool allDevices;
extern Buffer phyErrorReadData;

// Reads and prints one drive's log. A failed pass-through gives its Ret and
// prints nothing; a non-zero SCSI status gives -9; a SAS page with a
// parameter of another protocol prints that and gives -9.
Ret getSASPhyErrorLog(HardDrive* drive, bool allDevicesIN);
Ret getSATAPhyErrorLog(HardDrive* drive, bool allDevicesIN);

// The printers of the log in phyErrorReadData.
void printSASPhyErrorLog(HardDrive* drive);
// One parameter of the SAS page: its header and first phy descriptor,
// read within the parameter's bytes.
void printSasProtocolSpecificData(const Common::WireBytes& parameter);
void printSATAPhyErrorLog(HardDrive* drive);

// The texts of the SAS codes, written into `buffer` (at least
// CodeTextSize characters) and returned.
constexpr size_t CodeTextSize = 40;
char* getAttachedDeviceTypeString(unsigned code, char* buffer);
char* getNegotiatedLinkRateString(unsigned code, char* buffer);
char* getAttachedDeviceReasonString(unsigned code, char* buffer);

// The description of a SATA phy event counter ("Unknown" for one not
// listed).
const char* getDescFromID(unsigned short id);

// The controller PHY error log: its banner and one phy's counters.
void displayControllerPHYLogBanner(Adapter* controller);
void displayControllerPHYInfo(SASPhy* phy);
