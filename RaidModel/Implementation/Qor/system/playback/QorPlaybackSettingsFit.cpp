// The saved controller and drive settings held against the live controller
// they are played on, before the first change: a value whose setter the
// live controller reports it does not offer would be refused by that
// setter after the controllers played before it (and this one's arrays
// and logical drives, for the drive settings) were made. What the
// controller alone judges when the change is sent (its mode's refusal of
// the drives it holds, a failed drive) is left to the setters.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/system/playback/QorPlaybackLiveFit.h"
#include "RaidModel/Implementation/Qor/system/playback/QorPlaybackMembers.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "schema/controllers/PredictiveSpareRebuild.h"

#include <set>
#include <utility>
#include <vector>

namespace QorPlaybackLiveFit {

namespace {

using Place = std::pair<uint64_t, uint64_t>;

Place placeOf(const HardDrive& drive)
{
    return {drive.getAddr().getChannelID(), drive.getAddr().getDeviceID()};
}

// The firmware-API setter takes a mode only where the adapter offers mode
// changes and, when it lists the modes it supports, lists this one; the
// framework family's takes none.
bool offersMode(Adapter& live, EnumFunctionalMode mode)
{
    if (isBrisnelController(&live) || live.getFeature(featHBAMode) == 0)
        return false;
    const auto* adapter = dynamic_cast<const QorAdapter*>(&live);
    return adapter == nullptr || adapter->getSupportedFunctionalModes() == 0 ||
           adapter->isFunctionalModeSupported(mode);
}

// The places of the drives the saved controller's logical drives (their
// legs too) stand on or are spared by.
std::set<Place> drivesInLogicalDrives(const Adapter& saved)
{
    std::set<Place> places;
    RaidObjectList logicalDrives;
    saved.getChildren(logicalDrives, "LogicalDrive", true, true);
    for (const RaidObject* node : logicalDrives)
        for (const HardDrive* member : static_cast<const LogicalDrive*>(node)->getHardDriveVector())
            if (member != nullptr)
                places.insert(placeOf(*member));
    return places;
}

// Whether a logical drive of the array can be rebuilt onto a spare: the
// framework adds a dedicated spare to an array holding logical drives only
// when one of them is fault tolerant (every level but RAID 0), or when the
// controller rebuilds onto spares before a drive fails.
bool takesSpare(const Adapter& saved, const Array& array)
{
    const std::vector<LogicalDrive*> onArray = saved.logicalDrivesOn(array);
    if (onArray.empty())
        return true;
    for (const LogicalDrive* drive : onArray)
        if (drive->getRaidLevel() != RAID_0)
            return true;
    return false;
}

// The saved array of `number`: a spare's list names its arrays by number.
const Array* arrayNumbered(const Adapter& adapter, uint64_t number)
{
    for (unsigned long i = 0; adapter.getArray(i) != nullptr; ++i)
        if (adapter.getArray(i)->getAddr().getArrayID() == number)
            return adapter.getArray(i);
    return nullptr;
}

} // namespace

void settingsUnfit(const Adapter& saved, Adapter& live, std::vector<Refusal>& refusals)
{
    const bool framework = isBrisnelController(&live);
    // A saved "not available" is not sent (the setter refuses it).
    const EnumAlarmState alarm = saved.getAlarmState();
    if (alarm != ALARM_NOT_AVAILABLE && alarm != live.getAlarmState() &&
        (framework || live.getAlarmState() == ALARM_NOT_AVAILABLE))
        refusals.push_back({"alarm state of a controller that reports none", alarm});
    const EnumFunctionalMode mode = saved.getFunctionalMode();
    if (mode != live.getFunctionalMode() && !offersMode(live, mode))
        refusals.push_back({"functional mode the controller does not offer", mode});
    if (saved.getCopyBackEnabled() != live.getCopyBackEnabled() &&
        (framework || live.getFeature(featCopyBack) == 0))
        refusals.push_back({"copy back the controller does not offer", saved.getCopyBackEnabled() ? 1 : 0});
}

void drivesUnfit(const Adapter& saved, Adapter& live, std::vector<Refusal>& refusals)
{
    const bool framework = isBrisnelController(&live);
    const std::vector<HardDrive*> liveDrives = QorPlaybackMembers::hardDrivesOf(live);
    const std::set<Place> used = framework ? std::set<Place>() : drivesInLogicalDrives(saved);
    const bool predictive = framework && Schema::predictiveSpareRebuildOn(live.getFrameworkDevice());
    for (const HardDrive* drive : QorPlaybackMembers::hardDrivesOf(saved)) {
        const auto device = static_cast<int64_t>(drive->getDeviceID());
        for (const HardDrive* there : liveDrives) {
            if (there->getDeviceID() != drive->getDeviceID() || there->jbod == drive->jbod)
                continue;
            // The framework family makes no JBOD; a firmware-API adapter
            // none of a drive that holds a logical drive or serves as a
            // spare.
            if (framework || there->jbod ||
                (drive->jbod && (used.count(placeOf(*drive)) != 0 || drive->getSpareType() != SPARE_NONE ||
                                 drive->getState() == PD_STATE_HOT_SPARE)))
                refusals.push_back({"JBOD the controller does not make of the drive", device});
            break;
        }
        if (!framework || predictive || drive->getState() != PD_STATE_HOT_SPARE)
            continue;
        for (const Array* served : drive->getAssignedArrays()) {
            const Array* array = served == nullptr ? nullptr : arrayNumbered(saved, served->getAddr().getArrayID());
            if (array != nullptr && !takesSpare(saved, *array))
                refusals.push_back({"dedicated spare of an array without a fault-tolerant logical drive", device});
        }
    }
}

} // namespace QorPlaybackLiveFit
