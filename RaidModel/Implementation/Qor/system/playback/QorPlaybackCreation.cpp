// Playback of a saved controller's arrays and logical drives: on a
// framework-family controller each saved array is made of its member
// drives and its logical drives are created on it; on a firmware-API
// controller each saved logical drive is created from the creation record
// (`LogicalDriveSpec`) the RAID arithmetic builds, a RAID volume after its second-level drives,
// and its power-management settings follow.
#include "RaidLib/types/AddrCollection.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidLib/types/LogicalDriveSpec.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/system/playback/QorPlayback.h"
#include "RaidModel/Implementation/Qor/system/playback/QorPlaybackMembers.h"
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/system/System.h"
#include "core/devicemodel/Device.h"
#include "schema/logical/LogicalDrive.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using QorPlaybackMembers::controllerNumber;
using QorPlaybackMembers::membersOf;

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorPlaybackCreation";
constexpr const char* LogicalKind = "Logical Drive";
constexpr const char* VolumeKind = "RaidVolume";
// A framework logical drive's saved size is in MB.
constexpr uint64_t BytesPerMB = 1048576;

// Heads of the geometry a framework logical drive is made of.
constexpr uint64_t Heads = 255;

// The blocks to ask for a saved data logical drive of `saved` blocks. Up
// to the geometry's last cylinder the controller makes a drive of whole
// cylinders (255 heads of `sectors`), and the saved size is that drive cut
// down to whole MB: asked for as it stands, it is one cylinder short of
// the drive it came from and the drive shrinks at every save and playback.
// The request is rounded up to the cylinder that holds the saved size, but
// never past the largest drive the array offers (`largest`, 0 when
// unknown); a size already beyond that is asked for as saved, for the
// creation to refuse. A larger drive is made of exactly the blocks asked
// for and is asked for as saved.
uint64_t wholeCylinderRequest(uint64_t saved, int32_t sectors, uint64_t largest)
{
    if (sectors <= 0)
        return saved;
    const uint64_t cylinder = Heads * static_cast<uint64_t>(sectors);
    if (saved > Schema::LogicalDrive::MAX_CYLINDERS * cylinder)
        return saved;
    const uint64_t rounded = (saved + cylinder - 1) / cylinder * cylinder;
    if (largest != 0 && rounded > largest)
        return std::max(saved, largest);
    return rounded;
}

// The blocks to ask for the last logical drive of a saved array: its
// saved size is the drive cut down to whole MB, and when the largest drive
// the array offers (`largest`, 0 when unknown) lies within the MB above
// the request, the drive was made at that largest size (its array full,
// or the controller's largest logical drive reached).
uint64_t fillingRequest(uint64_t request, uint64_t largest, uint64_t blocksPerMB)
{
    return largest > request && largest - request < blocksPerMB ? largest : request;
}

uint64_t logicalNumber(const LogicalDrive& drive)
{
    return drive.getAddr().getLogicalDriveID();
}

uint64_t decimal(const std::string& text)
{
    if (text.empty())
        return 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    return end != nullptr && *end == '\0' ? value : 0;
}

// The bytes of a block of the logical drives the controller makes on
// `array`: the block size of the array's drives, 512 when it reports
// none, as the create operation takes it. The saved size is made in these
// blocks whatever block size the file gives: the create operation takes no
// block size, and counted in other blocks the drive would be made larger
// or smaller than the megabytes saved.
uint64_t drivesBlockSize(const Core::Device& array)
{
    const uint64_t size = decimal(array.getValueFor("ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE"));
    return size == 0 ? 512 : size;
}

// A logical drive of a controller as a creation tells it from those made
// before: its number and its RAID level.
using LogicalKey = std::pair<uint64_t, int>;

LogicalKey keyOf(const LogicalDrive& drive)
{
    return {logicalNumber(drive), static_cast<int>(drive.getRaidLevel())};
}

// The logical drives of `adapter` (not those nested in others).
std::set<LogicalKey> logicalDrivesOf(const Adapter& adapter)
{
    std::set<LogicalKey> keys;
    for (unsigned long i = 0; adapter.getLogicalDrive(i) != nullptr; ++i)
        keys.insert(keyOf(*adapter.getLogicalDrive(i)));
    return keys;
}

// The logical drive of `adapter` that was not there `before`: the one a
// creation made. The controller numbers the drive it makes itself: after a
// gap in the saved numbers, not as saved; a RAID volume takes the number
// of one of its second-level drives, which are nested in it since, so it
// is told from that drive by its level. Null when there is none.
LogicalDrive* madeSince(const Adapter& adapter, const std::set<LogicalKey>& before)
{
    for (unsigned long i = 0; adapter.getLogicalDrive(i) != nullptr; ++i) {
        LogicalDrive* drive = adapter.getLogicalDrive(i);
        if (before.count(keyOf(*drive)) == 0)
            return drive;
    }
    return nullptr;
}

} // namespace

bool QorPlayback::createArrays(Adapter& saved)
{
    const uint64_t number = controllerNumber(saved);
    auto* live = dynamic_cast<QorAdapter*>(QorPlaybackMembers::lastWithNumber(live_, number));
    if (live == nullptr)
        return true;
    for (unsigned long a = 0; saved.getArray(a) != nullptr; ++a) {
        Array& array = *saved.getArray(a);
        AddrCollection drives;
        for (HardDrive* member : membersOf(array)) {
            const Addr2& at = member->getAddr();
            drives.addAddr(Addr(number, Addr::Unset, Addr::Unset, at.getChannelID(), at.getDeviceID(), Addr::UnsetChunk,
                                Addr::Unset, Addr::Unset));
        }
        const auto type = static_cast<EnumLogicalDriveType>(array.arrayType == "Cache" ? 1 : 0);
        Common::shared_ptr<Core::Device> arrayDevice = live->createArray(drives, type, std::string(), Ret(0));
        if (!arrayDevice) {
            QorOperationChecks::badParameter(SourceFile, __LINE__, result_,
                                             "specific array object is not found to create logicaldrive on it  ");
            return false;
        }
        const int32_t kind = array.arrayType == "Data" ? 0 : array.arrayType == "Cache" ? 1 : 0;
        const uint64_t blockSize = drivesBlockSize(*arrayDevice);
        const std::vector<LogicalDrive*> onArray = saved.logicalDrivesOn(array);
        for (LogicalDrive* drive : onArray) {
            if (drive->blockSize == 0 || drive->blockSize > BytesPerMB || blockSize > BytesPerMB) {
                // No whole number of blocks in a MB: refused like an
                // unknown size unit.
                result_.ReturnCode = -2;
                lineF4(number, LogicalKind, logicalNumber(*drive),
                       "Error in creating logical drive due to invalid input block size", true,
                       "Invalid input block size");
                if (!passOver(true, true))
                    return false;
                continue;
            }
            LogicalDriveSpec spec;
            spec.setName(drive->getName());
            spec.raidLevel = drive->getRaidLevel();
            spec.readCache = drive->getReadCacheSetting();
            spec.sectors = static_cast<int32_t>(decimal(drive->sectorsPerTrack));
            spec.blockSize = static_cast<int32_t>(blockSize);
            spec.stripeSize = drive->getStripeSize();
            spec.initMethod = drive->getInitMethod();
            spec.usableBlocks = (BytesPerMB / blockSize) * drive->size;
            spec.driveKind = kind;
            if (kind == 0) {
                const uint64_t largest = live->largestDataLogicalDrive(spec, arrayDevice);
                spec.usableBlocks = wholeCylinderRequest(spec.usableBlocks, spec.sectors, largest);
                if (drive == onArray.back())
                    spec.usableBlocks = fillingRequest(spec.usableBlocks, largest, BytesPerMB / blockSize);
            }
            const Ret answer = live->createlogicalDriveForBrisnelController(spec, arrayDevice);
            result_ = answer;
            if (answer.ReturnCode == 0) {
                lineF4(number, LogicalKind, logicalNumber(*drive), "Logical drive created successfully", true);
                continue;
            }
            lineF4(number, LogicalKind, logicalNumber(*drive), "Error in logical drive creating", true);
            if (!passOver(true, true))
                return false;
        }
    }
    return true;
}

bool QorPlayback::createLogicalDrives(Adapter& saved)
{
    const uint64_t number = controllerNumber(saved);
    Adapter* live = QorPlaybackMembers::lastWithNumber(live_, number);
    if (live == nullptr)
        return true;
    for (unsigned long d = 0; saved.getLogicalDrive(d) != nullptr; ++d) {
        LogicalDrive* drive = saved.getLogicalDrive(d);
        const uint64_t driveNumber = logicalNumber(*drive);
        if (drive->getHardDriveVector().empty()) {
            result_.ReturnCode = -1;
            lineNoMembers(number, driveNumber);
            if (!passOver(true, true))
                return false;
            continue;
        }
        system_.m_userSize = 0;
        system_.m_raidLevel = drive->getRaidLevel();
        Ret created(0);
        const char* kind = LogicalKind;
        std::set<LogicalKey> before;
        if (drive->getRaidLevel() == RAID_RAID_VOLUME) {
            system_.m_logicalNumVector = drive->getSecondLevelLogicalVector();
            for (LogicalDrive* second : system_.m_logicalNumVector) {
                if (second == nullptr)
                    continue;
                if (!system_.sizeInSectors(second->size, second->sizeUnit)) {
                    result_.ReturnCode = -2;
                    lineF5(number, driveNumber, logicalNumber(*second),
                           "Error in creating logical drive due to invalid input size unit", "Invalid input size unit");
                    if (!passOver(true, true))
                        return false;
                    continue;
                }
                const Ret answer = system_.createLogical(live, second);
                result_ = answer;
                if (answer.ReturnCode == 0) {
                    lineF5(number, driveNumber, logicalNumber(*second), "Logical drive has been applied successfully",
                           "Second level logical drive has been applied successfully");
                    continue;
                }
                lineF5(number, driveNumber, logicalNumber(*second), "Error in creating logical drive",
                       "Error in creating  second levellogical drive");
                if (!passOver(true, true))
                    return false;
            }
            live_.buildChildren(system_.m_library, result_);
            live = QorPlaybackMembers::lastWithNumber(live_, number);
            if (live == nullptr)
                return true;
            kind = VolumeKind;
            before = logicalDrivesOf(*live);
            created = system_.createLogical(live, drive);
            result_ = created;
            if (created.ReturnCode != 0) {
                lineF4(number, kind, driveNumber, "Error in Raid Volume creation", true);
                if (!passOver(true, true))
                    return false;
                continue;
            }
            lineF4(number, kind, driveNumber, "Raid Volume has been created successfully", true);
        } else {
            if (!system_.sizeInSectors(drive->size, drive->sizeUnit)) {
                result_.ReturnCode = -2;
                lineF4(number, kind, driveNumber, "Error in creating logical drive due to invalid input size unit",
                       true, "Invalid input size unit");
                if (!passOver(true, true))
                    return false;
                continue;
            }
            before = logicalDrivesOf(*live);
            created = system_.createLogical(live, drive);
            result_ = created;
            if (created.ReturnCode != 0) {
                lineF4(number, kind, driveNumber, "Error in creating logical drive", true);
                if (!passOver(true, true))
                    return false;
                continue;
            }
            lineF4(number, kind, driveNumber, "Logical drive has been applied successfully", true);
        }

        live_.buildChildrenForSingleAdapter(system_.m_library, static_cast<unsigned long>(number), result_);
        live = QorPlaybackMembers::lastWithNumber(live_, number);
        if (live == nullptr)
            return true;
        LogicalDrive* made = madeSince(*live, before);
        if (made != nullptr)
            madeLogicalDrives_.note(number, driveNumber, logicalNumber(*made));
        if (made == nullptr || !drive->pmEnabled)
            continue;
        Ret answer = made->setPMEnabled(true);
        result_ = answer;
        if (answer.ReturnCode == 0) {
            lineF4(number, LogicalKind, driveNumber, "Logical drive setPMEnabled() has been applied successfully", true);
        } else {
            lineF4(number, LogicalKind, driveNumber, "Error in applying logical drive setPMEnabled()", true);
            if (!passOver(true, true))
                return false;
        }
        answer = made->setPMTimers(static_cast<unsigned long>(drive->pmStandbyTimer),
                                   static_cast<unsigned long>(drive->pmOffTimer),
                                   static_cast<unsigned long>(drive->pmVerifyTimer));
        result_ = answer;
        if (answer.ReturnCode == 0) {
            lineF4(number, LogicalKind, driveNumber,
                   "Logical drive power management timers has been applied successfully", true);
        } else {
            lineF4(number, LogicalKind, driveNumber, "Error in applying logical drive power management timers", true);
            if (!passOver(true, true))
                return false;
        }
        made->setPMState(drive->pmState);
    }
    return true;
}
