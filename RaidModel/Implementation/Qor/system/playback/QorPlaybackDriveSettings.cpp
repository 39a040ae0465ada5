// Playback of the saved drive settings onto the live drives of the same
// device number: the drive write cache, the JBOD state, hot spares (array
// spares on framework-family controllers, global and logical-drive spares
// on firmware-API ones) and membership of the SSD-cache pool.
#include "RaidLib/types/AddrCollection.h"
#include "RaidModel/Implementation/Qor/system/playback/QorPlayback.h"
#include "RaidModel/Implementation/Qor/system/playback/QorPlaybackMembers.h"
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "core/devicemodel/Device.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using QorPlaybackMembers::controllerNumber;
using QorPlaybackMembers::hardDrivesOf;

constexpr const char* DriveKind = "Physical Drive";
constexpr EnumHardDriveCacheMode DriveCacheWriteBack = static_cast<EnumHardDriveCacheMode>(0);
constexpr EnumHardDriveCacheMode DriveCacheWriteThrough = static_cast<EnumHardDriveCacheMode>(1);

// The array of `adapter` numbered `number`; null when it has none.
Array* arrayNumbered(const Adapter& adapter, uint64_t number)
{
    for (unsigned long i = 0; adapter.getArray(i) != nullptr; ++i)
        if (adapter.getArray(i)->getAddr().getArrayID() == number)
            return adapter.getArray(i);
    return nullptr;
}

// The logical drive of `adapter` numbered `number`; null when it has none.
LogicalDrive* logicalDriveNumbered(const Adapter& adapter, uint64_t number)
{
    for (unsigned long i = 0; adapter.getLogicalDrive(i) != nullptr; ++i)
        if (adapter.getLogicalDrive(i)->getAddr().getLogicalDriveID() == number)
            return adapter.getLogicalDrive(i);
    return nullptr;
}

// `spare` listed among `array`'s spares and `array` among the arrays it
// spares, each once: the creation of the spare may have listed them
// already, and a drive listed twice reads as the spare of two arrays, which
// an array in auto-replace mode leaves out of its spare set.
void linkSpare(HardDrive& spare, Array& array)
{
    const std::vector<Array*>& arrays = spare.getAssignedArrays();
    if (std::find(arrays.begin(), arrays.end(), &array) == arrays.end())
        spare.addAssignedArray(&array);
    std::vector<HardDrive*>& spares = array.spareHardDrives;
    if (std::find(spares.begin(), spares.end(), &spare) == spares.end())
        spares.push_back(&spare);
}

// A saved array's spare rebuild mode names auto replace: "Auto Replace",
// as a save writes it, or "Roaming", the framework's word for it.
bool isAutoReplace(const std::string& mode)
{
    return mode == "Auto Replace" || mode == "Roaming";
}

} // namespace

bool QorPlayback::applyDriveSettings(Adapter& saved, Adapter& live)
{
    const uint64_t number = controllerNumber(live);
    const std::vector<HardDrive*> savedDrives = hardDrivesOf(saved);
    const std::vector<HardDrive*> liveDrives = hardDrivesOf(live);
    if (savedDrives.size() != liveDrives.size()) {
        lineDriveCountDiffers(number);
        result_.ReturnCode = -1;
        return passOver(true, false);
    }
    const bool frameworkFamily = isBrisnelController(&live);
    for (HardDrive* sd : savedDrives) {
        bool found = false;
        for (HardDrive* ld : liveDrives) {
            if (ld->getDeviceID() != sd->getDeviceID())
                continue;
            found = true;
            const uint64_t device = ld->getDeviceID();
            auto step = [&](const Ret& answer, const char* success, const char* failure, bool blank) {
                result_ = answer;
                lineF4(number, DriveKind, device, answer.ReturnCode == 0 ? success : failure, blank);
                return answer.ReturnCode == 0 || passOver(true, false);
            };
            // The drive's own cache is on in write-back mode (0) and off in
            // write-through mode (1); a mode not read from the drive is not
            // sent.
            const EnumHardDriveCacheMode cache = sd->getWriteCacheEnable();
            if (sd->getWriteCacheEnableSupported() && ld->getWriteCacheEnableSupported() &&
                (cache == DriveCacheWriteBack || cache == DriveCacheWriteThrough) &&
                cache != ld->getWriteCacheEnable() &&
                !step(ld->setWriteCacheEnable(cache == DriveCacheWriteBack),
                      "Physical drive write cache has been enabled successfully",
                      "Error in enabling physical drive write cache", true))
                return false;
            if (sd->jbod != ld->jbod &&
                !step(ld->createJBOD(), "JBOD has been created successfully", "Error in JBOD creation", true))
                return false;

            if (frameworkFamily) {
                const Addr2& at = sd->getAddr();
                if (sd->getState() == PD_STATE_HOT_SPARE && ld->getAddr().getChannelID() == at.getChannelID() &&
                    ld->getAddr().getDeviceID() == at.getDeviceID() && ld->getSpareType() == SPARE_NONE &&
                    ld->getState() == PD_STATE_READY) {
                    for (Array* savedArray : sd->getAssignedArrays()) {
                        const uint64_t arrayNumber = savedArray == nullptr ? Addr::Unset : savedArray->getAddr().getArrayID();
                        if (arrayNumber == Addr::Unset)
                            continue;
                        // The spare goes to the live array of the saved
                        // array's members, made now or before; with none
                        // it has nowhere to go and is left out.
                        Array* savedWithNumber = arrayNumbered(saved, arrayNumber);
                        Array* liveArray = savedWithNumber == nullptr
                                               ? nullptr
                                               : QorPlaybackMembers::arrayMadeOf(live, QorPlaybackMembers::membersOf(*savedWithNumber));
                        if (liveArray == nullptr || liveArray->getAddr().getArrayID() == Addr::Unset)
                            continue;
                        const Addr arrayAddress(controllerNumber(saved), liveArray->getAddr().getArrayID(), Addr::Unset, Addr::Unset, Addr::Unset,
                                                Addr::UnsetChunk, Addr::Unset, Addr::Unset);
                        AddrCollection targets;
                        targets.addAddr(arrayAddress);
                        const Ret answer = ld->createAssignedHotSpare(targets, SPARE_NONE);
                        targets.removeAddr();
                        result_ = answer;
                        if (answer.ReturnCode != 0) {
                            lineF4(number, DriveKind, device, "Error in creating dedicated hot spare", false);
                            if (!passOver(true, false))
                                return false;
                            continue;
                        }
                        linkSpare(*ld, *liveArray);
                        if (live.getFrameworkDevice())
                            live.getFrameworkDevice()->Reenumerate(Core::Device::ReenumeratePredicate());
                        if (isAutoReplace(savedWithNumber->spareRebuildMode))
                            liveArray->setSpareType(SPARE_AUTO_REPLACE);
                        lineF6(number, arrayNumber, device, "Dedicated hot spare has been created successfully");
                    }
                }
            } else if (ld->getSpareType() == SPARE_NONE) {
                ld->setSpareTypeProperty(sd->getSpareType());
                if (sd->getSpareType() == SPARE_GLOBAL) {
                    if (!step(ld->createGlobalHotSpare(), "Global hotspare has been created successfully",
                              "Error in creating global hot spare", true))
                        return false;
                } else if (sd->getSpareType() == SPARE_DEDICATED) {
                    for (unsigned long i = 0; i < sd->getAssignedLogicalDriveCount(); ++i) {
                        LogicalDrive* savedLogical = sd->getAssignedLogicalDrive(i);
                        if (savedLogical == nullptr)
                            continue;
                        // The spare goes to the live logical drive made
                        // from the saved one, or standing for it where the
                        // logical drives were kept; with none it has
                        // nowhere to go and is left out.
                        uint64_t liveNumber = 0;
                        LogicalDrive* liveLogical =
                            madeLogicalDrives_.find(number, savedLogical->getAddr().getLogicalDriveID(), liveNumber)
                                ? logicalDriveNumbered(live, liveNumber)
                                : nullptr;
                        if (liveLogical == nullptr || !liveLogical->isInstanceOf("QorBasicLogicalDrive"))
                            continue;
                        if (!step(ld->createAssignedHotSpare(liveLogical), "Dedicated hot spare has been created successfully",
                                  "Error in creating dedicated hot spare", false))
                            return false;
                    }
                }
            }

            if (sd->nonSpinning && ld->nonSpinning && sd->TembraCapable && ld->TembraCapable &&
                sd->TembraAssigned != ld->TembraAssigned) {
                AddrCollection pool;
                pool.addAddr(ld->getAddr());
                if (!step(live.addDriveToTembraPool(pool), "Adding drive(s) to Tembra poolhas been created successfully",
                          "Error in adding drives to Tembra pool", false))
                    return false;
            }
        }
        if (!found) {
            lineDriveNotFound(number, sd->getDeviceID());
            result_.ReturnCode = -1;
            if (!passOver(true, false))
                return false;
        }
    }
    return true;
}
