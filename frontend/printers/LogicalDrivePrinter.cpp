/*
 * Renders one logical drive, or one Tembra device, as labelled text lines, and turns its raw codes
 * for caches, stripes, timers and power into words. Both block printers first resolve the drive's
 * controller through listedController and print nothing when that yields null. The controller then
 * decides the route: printLogicalDrive writes a common head and splits on isBrisnelController into
 * the first-family cache, protection and segment lines or the second-family tail. Hot-spare lines
 * in both blocks rest on findSpares, which walks the controller's hard drives anew at each call.
 * Nothing is cached between calls; the state lives in the model objects, and the one global
 * consulted is QELM_DEBUG.
 */
#include "frontend/printers/LogicalDrivePrinter.h"

#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/records/controller/Progress.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/messages/DisplayTexts.h"
#include "frontend/settings/Globals.h"
#include "frontend/printers/ControllerPrinter.h"
#include "frontend/printers/PhysicalDevicePrinter.h"
#include "frontend/printers/PrintLines.h"
#include "frontend/tree/ObjectsBelow.h"
#include "frontend/printers/SegmentPrinter.h"
#include "frontend/messages/FlagTexts.h"

#include <memory>

using namespace Listing;

namespace {

// Stands for "no value" in two places: a chunk without a group position and a logical drive
// without an array number. It is the largest signed 32-bit integer, held as 64 bits to compare
// with the model's wider fields.
constexpr uint64_t Unset = 2147483647;

// Decides both the unit of the size figures and which segment printer runs, so the two must stay
// in step for a class of drive.
bool isBasic(LogicalDrive* drive)
{
    return drive->isInstanceOf("QorBasicLogicalDrive");
}

} // namespace

unsigned long long logicalDriveMegabytes(LogicalDrive* drive, unsigned long long blocks)
{
    // Drives of other classes pass through unchanged, because their figures are taken as megabytes
    // already.
    if (!isBasic(drive))
        return blocks;
    // With 4096-byte blocks, 2560 blocks become 10485760 bytes, which is 10 MB.
    if (drive->blockSize == 4096)
        return blocks * 4096 / 1048576;
    // Any other block size is counted in 512-byte sectors, 2048 to the megabyte: 20480 blocks give
    // 10 MB. The division drops a remainder, so 2047 blocks give 0.
    return blocks / 2048;
}

namespace {

// A cache mode of the read or the write cache: 0 is not supported, 2 and 3
// are on.
const char* cacheModeText(int value)
{
    return value == 0 ? "Not Supported" : FlagTexts::onOff(value == 2 || value == 3);
}

// Levels that keep no stripe of their own get no stripe-unit line. The test is a list of
// exclusions, so a level added to the enum is treated as striped until it is named here.
bool hasStripe(int level)
{
    return level != RAID_1 && level != RAID_SPANNED_VOLUME && level != RAID_RAID_VOLUME && level != RAID_SIMPLE_VOLUME && level != RAID_LEVEL_NONE;
}

// The spares that can serve one logical drive. The pointers belong to the controller's object tree
// and are borrowed, so this must not outlive the tree.
struct Spares {
    std::vector<HardDrive*> dedicated;
    std::vector<HardDrive*> global;
};

// True when the candidate already carries a positioned chunk of this drive. Channel and device
// number together identify the disk; a chunk whose group position is Unset does not count, so such
// a disk can still be offered as a spare.
bool servesDrive(LogicalDrive* drive, HardDrive* candidate)
{
    for (Chunk* chunk : below<Chunk>(drive, "Chunk", false))
        if (chunk->getAddr().getChannelID() == candidate->getAddr().getChannelID() &&
            chunk->getAddr().getDeviceID() == candidate->getAddr().getDeviceID() &&
            chunk->getGroupPosition() != Unset)
            return true;
    return false;
}

// Sorts the controller's hard drives into those assigned to this logical drive and those that
// could serve it without assignment. The rule for fitting depends on the spare type, so a drive
// can pass the filters and still land in neither list.
Spares findSpares(Adapter* a, LogicalDrive* drive, bool solidStateOnly)
{
    Spares spares;
    const uint64_t id = drive->getAddr().getLogicalDriveID();
    for (HardDrive* candidate : below<HardDrive>(a, "HardDrive", false)) {
        // A drive stays in play when it is in state 4 or has a spare type. Hence type 0 in the
        // switch below is reached by state-4 drives alone.
        if (candidate->getState() != 4 && candidate->getSpareType() == 0)
            continue;
        // Set for Tembra devices, where a spinning disk is not accepted as a spare.
        if (solidStateOnly && !candidate->nonSpinning)
            continue;
        // A disk that already holds part of this logical drive cannot also stand in for a failed
        // member of it.
        if (servesDrive(drive, candidate))
            continue;
        switch (candidate->getSpareType()) {
        case 1: {
            // A differing block size rules the disk out before a hole is requested, so no chunk is
            // allocated for it.
            if (candidate->blockSize != drive->blockSize)
                break;
            // The hole is a new chunk this printer owns.
            std::unique_ptr<Chunk> hole(candidate->getLargestHole());
            Chunk* smallest = drive->getSmallestChunk();
            // Without a smallest chunk the need is 0 sectors and any hole will do. Otherwise the
            // hole must hold at least that chunk: for a need of 1000 sectors, 1000 passes and 999
            // does not.
            unsigned long long need = smallest == nullptr ? 0 : smallest->getNumSector();
            if (hole != nullptr && hole->getNumSector() >= need)
                spares.global.push_back(candidate);
            break;
        }
        // A type 2 spare lists the logical drives it is assigned to. The signed entry is widened
        // to 64 bits to compare with the id, so a negative entry turns into a huge number and
        // matches no ordinary id.
        case 2:
            for (int32_t assigned : candidate->getSpareList())
                if (static_cast<uint64_t>(assigned) == id)
                    spares.dedicated.push_back(candidate);
            break;
        // An unassigned state-4 disk is listed as global when its whole size covers the data space
        // of the logical drive, a test on the full drive rather than on one chunk.
        case 0:
            if (candidate->getSize() >= drive->getDataSpace64())
                spares.global.push_back(candidate);
            break;
        default:
            break;
        }
    }
    return spares;
}

// Writes one line per spare as channel,device, repeating the label each time; an empty list writes
// nothing. The mask keeps the low 16 bits of the device number.
void spareLines(const char* label, const std::vector<HardDrive*>& drives)
{
    for (HardDrive* spare : drives)
        write(format("%s: %d,%d\n", formattedLabel(1, label).c_str(),
                     static_cast<int>(spare->getAddr().getChannelID()),
                     static_cast<int>(spare->getAddr().getDeviceID() & 0xFFFF)));
}

void printProtection(Adapter* a, LogicalDrive* drive)
{
    // Spinning and solid-state spares both count for an ordinary logical drive.
    Spares spares = findSpares(a, drive, false);
    // RAID 5EE in state 0 counts as protected even when both spare lists are empty.
    bool isProtected = !spares.dedicated.empty() || !spares.global.empty() ||
                       (drive->getRaidLevel() == RAID_5EE && drive->raid5EEState == 0);
    bool tolerant = hasFaultTolerance(drive->getRaidLevel(), drive->getParitySpace64());
    // A level without fault tolerance gets neither the yes/no line nor the global spares, since no
    // spare could rebuild it. Dedicated spares are still shown because they were assigned by
    // number.
    if (tolerant)
        line("Protected by Hot-Spare", FlagTexts::yesNo(isProtected));
    spareLines("Dedicated Hot-Spare", spares.dedicated);
    if (tolerant)
        spareLines("Global Hot-Spare", spares.global);
}

void printPowerSettings(LogicalDrive* drive)
{
    line("Power Settings", FlagTexts::enabled(drive->pmEnabled));
    // The timers and the power state are left out when power management is off.
    if (!drive->pmEnabled)
        return;
    line("Slow down after(Minutes)", timeString(drive->pmStandbyTimer));
    line("Power off after(Minutes)", timeString(drive->pmOffTimer));
    line("Verify after(Hours)", timeString(drive->pmVerifyTimer));
    line("Power State", getPMStateDisplayString(drive, drive->pmState));
}

void printStatus(LogicalDrive* drive, bool second)
{
    // State 20 bypasses the general state texts. The second family then shows the status text
    // stored in the drive, while the first shows how the drive was initialized, except for RAID 0
    // and simple volumes, which get no line.
    if (drive->getState() == 20) {
        if (second)
            line("Status of Logical Device", drive->brisnelLDStatus);
        else if (drive->getRaidLevel() != RAID_0 && drive->getRaidLevel() != RAID_SIMPLE_VOLUME)
            line("Additional details", "Initialized with Build/Clear");
        return;
    }
    line("Status of Logical Device", getLogicalState(drive->getState(), drive->getSubState()));
    // Quick initialization takes precedence: a drive with both flags set is reported as quick
    // initialized.
    if (drive->quickInitialized)
        line("Additional details", "Quick initialized");
    else if (drive->noBuild)
        line("Additional details", "Created without initialization");
}

void printFirstFamilyCaches(Adapter* a, LogicalDrive* drive)
{
    // In volume mode the Tembra lines keep their place in the listing but read "Not Applicable"
    // instead of showing the drive's values.
    const bool volume = volumeMode(a);
    // A value of 0 drops the line here, so the "Not Supported" text of the getter does not appear
    // for this setting. The two tests that follow work alike.
    if (drive->getReadCacheSetting() != 0)
        line("Read-cache setting", getReadCacheSetting(drive));
    if (drive->getReadCacheMode() != 0)
        line("Read-cache status", getReadCacheMode(drive));
    if (drive->getWriteCacheSetting() != 0)
        line("Write-cache setting", getWriteCacheSetting(drive));
    // This line depends on the controller's feature and not on the drive's value, so a mode of 0
    // does print as "Not Supported".
    if (featureOf(a, featCacheSupport) != 0)
        line("Write-cache status", getWriteCacheMode(drive));
    if (featureOf(a, featTembraSupport) != 0 || featureOf(a, featTB3Supported) != 0) {
        line("Tembra read cache setting",
             volume ? "Not Applicable" : getTembraPreferredSettingString(drive->TembraPreferredSetting));
        line("Tembra read cache status", volume ? "Not Applicable" : getTembraStatus(drive->TembraSetting));
    }
    // TB3 support enables this group as well as the read-cache group above, even when the separate
    // write-cache feature is absent.
    if (featureOf(a, featTembraWriteCacheSupport) != 0 || featureOf(a, featTB3Supported) != 0) {
        if (volume) {
            line("Tembra write cache status", "Not Applicable");
        } else {
            line("Tembra write cache setting",
                 getTembraPreferredSettingString(drive->TembraWriteCachePreferredSetting));
            // An active write cache outranks the protected flag: with both fields at 2 the line
            // reads "On".
            line("Tembra write cache status", drive->TembraWriteCacheSetting == 2 ? "On"
                                              : drive->TembraWCProtected == 2    ? "Protected"
                                                                                 : "Off");
            if (drive->TembraWriteCachePreferredSetting == 2)
                line("Tembra write cache policy",
                     getTembraWriteCachePolicySettingString(drive->TembraWriteCachePolicySetting));
        }
    }
    // Values other than 0 and 1 mean that the partition state could not be told and print as
    // "Unknown".
    const int partition = drive->getHasPartition();
    line("Partitioned", partition == 0 ? "No" : partition == 1 ? "Yes" : "Unknown");
    if (a->isRedundantRaidLevelSupported())
        printProtection(a, drive);
    else
        line("Protected by Hot-Spare", "Not Applicable");
}

// Reports whether no other logical drive of the controller has a lower number; printLogicalDrive
// shows the answer as "Bootable". With drives 0, 1 and 3 the answer is yes for 0 alone. The
// comparison is strict, so meeting the drive itself does no harm.
bool smallestOnController(Adapter* a, LogicalDrive* drive)
{
    for (LogicalDrive* other : below<LogicalDrive>(a, "LogicalDrive", false))
        if (other->getAddr().getLogicalDriveID() < drive->getAddr().getLogicalDriveID())
            return false;
    return true;
}

void printFailedStripes(LogicalDrive* drive)
{
    line("Failed Stripes", FlagTexts::yesNo(drive->failedStripeCount >= 1));
    if (QELM_DEBUG != 0)
        line("Failed Stripe Count", format("%d", drive->failedStripeCount));
}

void printSecondFamilyTail(Adapter* a, LogicalDrive* drive)
{
    line("Full Stripe Size", getStripeSize(drive->fullStripeSize));
    line("Boot Type", getStringForBootVolumeType(drive->bootType));
    line("Heads", drive->heads);
    line("Sectors Per Track", drive->sectorsPerTrack);
    line("Cylinders", drive->cylinders);
    if (featureOf(a, featCacheSupport) == 1)
        line("Caching", FlagTexts::enabled(drive->caching));
    line("Mount Points", drive->mountPoints);
    line("Type", drive->driveType);
    // The creation timestamp has meaning for a backup of a split mirror, so other drive types omit
    // the line.
    if (sameWord(drive->driveType.c_str(), "Split Mirror Set Backup"))
        line("Backup Creation Timestamp", drive->backupCreationTimeStamp);
    line("LD Acceleration Method", drive->logicalDeviceAccelerationMethod);
    line("Volume Unique Identifier", drive->volumeUniqueID);
    // The drive holds just the number of its array, so the array object is looked up under the
    // controller to print its segments. With no match, the block ends without segment lines.
    for (Array* array : below<Array>(a, "Array", true))
        if (array->getAddr().getArrayID() == drive->arrayID)
            printQorSegmentStatus(array);
}

// The controller of a drive the listing shows; null for none and for a
// drive in the System state, which is never listed.
Adapter* listedController(LogicalDrive* drive)
{
    if (drive == nullptr || drive->getState() == 5)
        return nullptr;
    Adapter* a = drive->getAdapter();
    // The adapter stored in the drive is preferred; the search through the tree is the fallback
    // when there is none.
    return a != nullptr ? a : controllerOf(drive);
}

} // namespace

void printLogicalDrive(LogicalDrive* drive)
{
    Adapter* a = listedController(drive);
    if (a == nullptr)
        return;
    const uint64_t id = drive->getAddr().getLogicalDriveID();
    // On a QorAdapter, ids at or above the controller's limit are skipped silently, before the
    // heading is written, so no partial block appears.
    if (a->isInstanceOf("QorAdapter") && id >= logicalDriveLimit(a))
        return;
    const bool second = isBrisnelController(a);
    write(format("Logical Device Number %u\n", static_cast<unsigned>(id)));
    line("Logical Device Name", drive->getName());
    line("Disk Name", drive->driveLetter.empty() ? "Not Applicable" : drive->driveLetter);
    if (!second)
        line("Block Size Of Member Drives ", blockSizeText(drive->blockSize));
    if (second && drive->arrayID != Unset)
        line("Array", format("%d", static_cast<int>(drive->arrayID)));
    line("RAID Level", getRAIDLevelString(drive->getRaidLevel()));
    // An id of 0 means none and is not printed. Others become eight upper-case hex digits, so
    // 0x1a2b prints as 00001A2B.
    if (drive->getUniqueID() != 0) {
        std::string unique = format("%08x", static_cast<unsigned>(drive->getUniqueID()));
        toUpper(unique);
        line("Unique Identifier", unique);
    }
    printStatus(drive, second);
    if (!second) {
        if (drive->getRaidLevel() == RAID_5EE)
            line("Status of RAID 5EE", getRaid5EEState(drive->raid5EEState));
        // The dirty-data query goes to the drive, so it is made just when a TB3 write cache is on
        // outside volume mode. A return code other than the two below prints no line.
        if (!volumeMode(a) && featureOf(a, featTB3Supported) != 0 && drive->TembraWriteCacheSetting == 2) {
            int api = drive->isTembraHasDirtyData().APIReturnCode;
            if (api == 639)
                line("Tembra Status", "Dirty");
            else if (api == 640)
                line("Tembra Status", "Clean");
        }
    }
    const unsigned long long size = logicalDriveMegabytes(drive, drive->getDataSpace64());
    line("Size", u64ToString(size) + " MB");
    if (!second) {
        if (drive->getParitySpace64() == 0)
            line("Parity Space", "Not Applicable");
        else {
            unsigned long long parity = logicalDriveMegabytes(drive, drive->getParitySpace64());
            // Parity space is expected not to exceed the data size by more than 10 MB; beyond that
            // the figure is not believed. With a size of 1000, a parity of 1010 is printed and
            // 1011 becomes "Unknown".
            line("Parity Space", parity > size + 10 ? "Unknown" : u64ToString(parity) + " MB");
        }
    }
    if (hasStripe(drive->getRaidLevel()))
        line("Stripe-unit Size", getStripeSize(drive->getStripeSize()));
    if (!second) {
        printFirstFamilyCaches(a, drive);
        if (isBasic(drive)) {
            line("Bootable", FlagTexts::yesNo(smallestOnController(a, drive)));
            printFailedStripes(drive);
            if (drive->snapshotType == 1)
                line("Snapshot type", "Parent");
            else if (drive->snapshotType == 2)
                line("Snapshot type", "Child");
            printPowerSettings(drive);
            printQorSegmentStatus(drive);
        } else {
            printTirvoSegmentStatus(drive);
        }
        // Ends the first-family block; the tail below reads fields that are printed for the second
        // family alone.
        return;
    }
    printSecondFamilyTail(a, drive);
}

void printTembra(LogicalDrive* drive)
{
    Adapter* a = listedController(drive);
    if (a == nullptr)
        return;
    write(format("Tembra Device Number %u\n", static_cast<unsigned>(drive->getAddr().getLogicalDriveID())));
    line("Tembra Device Name", drive->getName());
    line("Block Size Of Member Drives ", blockSizeText(drive->blockSize));
    line("Tembra Dirty Status", a->getTembraDirty() ? "Dirty" : "Clean");
    if (QELM_DEBUG != 0 && drive->getArray() != nullptr)
        line("Array", format("%d", static_cast<int>(drive->getArray()->getAddr().getArrayID())));
    line("RAID Level", getRAIDLevelString(drive->getRaidLevel()));
    line("Background Coherency Check", getCoherencyCheckStatus(drive));
    line("Status of Tembra", getLogicalState(drive->getState(), drive->getSubState()));
    unsigned long long size = isBasic(drive) ? drive->getDataSpace64() / 2048 : drive->getDataSpace64();
    line("Size", u64ToString(size) + " MB");
    if (hasStripe(drive->getRaidLevel()))
        line("Stripe-unit Size", format("%u KB", static_cast<unsigned>(drive->getStripeSize())));
    // The order of the tests sets the priority, and the first field equal to 2 wins. The two
    // reasons for a disabled cache come after "On" and "Protected", so they show just when neither
    // of those applies.
    if (drive->TembraWriteCacheSetting == 2)
        line("Tembra write cache status", "On");
    else if (drive->TembraWCProtected == 2)
        line("Tembra write cache status", "Protected");
    else if (drive->TembraWCNoBattery == 2)
        line("Tembra write cache status", format("%s %s", "Disabled", "(No Battery Protection)"));
    else if (drive->TembraWCNonRedundant == 2)
        line("Tembra write cache status", format("%s %s", "Off", "(Non Redundant Tembra Container)"));
    else
        line("Tembra write cache status", "Off");
    // Spares are restricted to solid-state disks here, unlike for an ordinary logical drive.
    Spares spares = findSpares(a, drive, true);
    bool found = !spares.dedicated.empty() || !spares.global.empty();
    // A spare that fits does not make the answer yes by itself: the RAID level must be able to
    // rebuild onto it.
    line("Protected by Hot-Spare",
         FlagTexts::yesNo(hasFaultTolerance(drive->getRaidLevel(), drive->getParitySpace64()) && found));
    spareLines("Dedicated Hot-Spare", spares.dedicated);
    spareLines("Global Hot-Spare", spares.global);
    if (isBasic(drive)) {
        printFailedStripes(drive);
        // Power lines depend on a controller feature here, whereas printLogicalDrive prints them
        // for a basic drive without asking.
        if (featureOf(a, featTB3PowerManagement) != 0)
            printPowerSettings(drive);
        printQorSegmentStatus(drive);
    } else {
        printTirvoSegmentStatus(drive);
    }
}

const char* getReadCacheSetting(LogicalDrive* drive)
{
    int value = drive->getReadCacheSetting();
    return value == 0 ? "Not Supported" : FlagTexts::enabled(value == 2 || value == 3);
}

const char* getReadCacheMode(LogicalDrive* drive)
{
    return cacheModeText(drive->getReadCacheMode());
}

// Unlike the read cache, where 2 and 3 share one text, value 3 has its own wording because caching
// then depends on the battery. Unlisted values read "Disabled".
const char* getWriteCacheSetting(LogicalDrive* drive)
{
    switch (drive->getWriteCacheSetting()) {
    case 2: return "Enabled";
    case 3: return "On when protected by battery/QZK";
    case 0: return "Not Supported";
    default: return "Disabled";
    }
}

const char* getWriteCacheMode(LogicalDrive* drive)
{
    return cacheModeText(drive->getWriteCacheMode());
}

bool hasFaultTolerance(int level, unsigned long long paritySpace)
{
    // A volume built from other volumes says nothing about redundancy by its level, so its parity
    // space decides: 0 means not tolerant.
    if (level == RAID_RAID_VOLUME)
        return paritySpace != 0;
    // The ranges rely on the numeric order of the level constants. A constant placed between
    // RAID_1 and RAID_5EE, or between RAID_6 and RAID_60_REED_SOLOMON, becomes fault tolerant here
    // without further change.
    return (level >= RAID_1 && level <= RAID_5EE) || level == RAID_10 || level == RAID_1E0 || level == RAID_50 ||
           (level >= RAID_6 && level <= RAID_60_REED_SOLOMON);
}

// Code 1 is a marker for no stripe size; other values are already in kilobytes, so 256 gives "256
// KB".
std::string getStripeSize(int code)
{
    return code == 1 ? std::string("Not Applicable") : format("%d KB", code);
}

// Splits minutes into hours and a rest and leaves out a part that is zero: 0 gives "never", 45
// gives "45m", 120 gives "2h" and 135 gives "2h,15m".
std::string timeString(unsigned long minutes)
{
    unsigned long hours = minutes / 60, rest = minutes % 60;
    if (hours == 0 && rest == 0)
        return "never";
    if (hours == 0)
        return format("%lum", rest);
    if (rest == 0)
        return format("%luh", hours);
    return format("%luh,%lum", hours, rest);
}

// A state with a known code is named directly; other codes are resolved from the power states of
// the member disks.
const char* getPMStateDisplayString(LogicalDrive* drive, int state)
{
    switch (state) {
    case LD_PM_ACTIVE: return "Active";
    case LD_PM_STANDBY: return "Standby";
    case LD_PM_OFF: return "Powered Off";
    case LD_PM_VERIFYING: return "Verifying";
    case LD_PM_STAY_AWAKE: return "Stay Awake";
    default: break;
    }
    // The logical drive is in the state of its liveliest member. A member
    // whose controller reports no power state for it (0: a controller that
    // describes its drives by their probe records carries none) has not
    // been slowed down or powered off: it counts as spinning.
    std::vector<HardDrive*> members;
    if (drive != nullptr)
        drive->getHardDrives(members);
    bool reduced = false;
    for (HardDrive* member : members) {
        // One spinning member settles the answer, so the loop stops at once.
        if (member->pmState == DrivePowerState::FullRpm || member->pmState == DrivePowerState::Unreported)
            return "Active";
        reduced = reduced || member->pmState == DrivePowerState::ReducedRpm;
    }
    // Reached when no member spins: one slowed and one stopped disk give "Standby". A null drive,
    // or one without members, reads "Powered Off".
    return reduced ? "Standby" : "Powered Off";
}

const char* getCoherencyCheckStatus(LogicalDrive* drive)
{
    Adapter* a = drive == nullptr ? nullptr : drive->getAdapter();
    if (a == nullptr)
        return "Unknown";
    // The permanent background check is a controller setting and is tested first, so no progress
    // query is made when it is on.
    if (a->getTembraBgCheckEnabled())
        return "Active Always";
    ProgressCollection progress;
    if (drive->getProgress(progress).ReturnCode != 0)
        return "Unknown";
    const auto& records = progress.getCollection();
    // Just the first progress record is examined, and it must have both type 17 and status 2 to
    // count as a single running check.
    if (!records.empty() && records.front().getType() == 17 && records.front().getStatus() == 2)
        return "Active Once";
    return "Inactive";
}
