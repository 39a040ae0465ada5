// The I/O fairness mode and its four parameters, and the controller's
// functional mode (RAID, HBA, simple volume and the others) with the
// checks the configuration must pass before the mode can change.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/types/ControllerTuningRecords.h"
#include "RaidLib/library/FilterCollection.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "fsaapi/adapter/FsaSetDynamicProperties.h"

namespace {

// Changes the I/O fairness settings and the controller's functional mode. Each setter passes
// through a row of checks in which the first failure fills the call's result and ends the call, so
// a write handle is opened and the single request sent only when all have passed. The checks
// compare the request with what the adapter object already holds, read through its getters and,
// for the functional mode, through its logical and hard drives. None of the setters itself stores
// the new value in the adapter.
constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";

// The model counts one above the firmware: the feature rules turn firmware mode 0 into 1 and mode
// 1 into 2, and setFairnessMode() turns them back before sending.
constexpr uint32_t FairnessDisabled = 1;
constexpr uint32_t FairnessEnabled = 2;
// These statuses are given out by the checks in this file, without a request having been sent.
constexpr FSA_STATUS InvalidFairnessMode = 734;
constexpr FSA_STATUS SameFairnessMode = 735;
constexpr FSA_STATUS FairnessIsDisabled = 736;
constexpr FSA_STATUS ModeNotSupported = 702;

// Refusals of the functional-mode change, which the front end words.
constexpr int NeedsNoLogicalDrivesNorReadyDrives = -18;
constexpr int AlreadyInMode = -19;
constexpr int CacheContainerExists = -20;
constexpr int RaidLogicalDriveExists = -21;
constexpr int HotSparesExist = -22;

bool fairnessOffered(QorAdapter& adapter, FsaCallScope& call)
{
    if (adapter.getFeature(featFairnessParamSupport) == 1)
        return true;
    fsaApiError(SourceFile, __LINE__, call.result(),
                "Fairness settings is not supported on the controller.", FSA_STS_NOT_SUPPORTED);
    return false;
}

// A parameter byte of 255 keeps the controller's current value.
void keepCurrent(uint8_t& value, uint8_t current)
{
    // The value is a reference into the caller's structure, so the substitution is visible to the
    // caller: 255 with a current value of 10 becomes 10.
    if (value == FairnessParamDetails::KeepCurrent)
        value = current;
}

// The code of the first configuration fact that keeps the controller out
// of `mode`; 0 when the mode may be set.
int configurationRefusal(QorAdapter& adapter, int mode)
{
    // Only modes 1, 2 and 4 have conditions. Any other mode number passes through all the blocks
    // below and gets 0.
    const bool noSparesModes = mode == 1 || mode == 2 || mode == 4;
    if (noSparesModes && adapter.getHotSpareCount() != 0)
        return HotSparesExist;
    // Mode 2 is the strictest: a single logical drive of whatever kind refuses it, and so does one
    // hard drive in the ready state. Drives in other states do not count.
    if (mode == 2) {
        FilterCollection logical(&adapter);
        logical.apply("LogicalDrive", false);
        for (int i = 0; i < logical.size(); ++i)
            if (logical.elementAt(i) != nullptr)
                return NeedsNoLogicalDrivesNorReadyDrives;
        FilterCollection drives(&adapter);
        drives.apply("HardDrive", false);
        for (int i = 0; i < drives.size(); ++i) {
            auto* drive = dynamic_cast<HardDrive*>(drives.elementAt(i));
            if (drive == nullptr) {
                QorTracePrintf("setFunctionalMode():hardDrive object is null");
                continue;
            }
            if (drive->getState() == PD_STATE_READY)
                return NeedsNoLogicalDrivesNorReadyDrives;
        }
    }
    // Modes 1 and 4 tolerate logical drives as long as each one is a simple volume and none is a
    // cache container.
    if (mode == 1 || mode == 4) {
        FilterCollection logical(&adapter);
        logical.apply("LogicalDrive", true);
        for (int i = 0; i < logical.size(); ++i) {
            auto* drive = dynamic_cast<LogicalDrive*>(logical.elementAt(i));
            if (drive == nullptr) {
                QorTracePrintf("setFunctionalMode():logical object is null");
                continue;
            }
            // Tested before the RAID level, so a cache container is reported as -20 even if its
            // level would also have been refused with -21.
            if (drive->isTembra)
                return CacheContainerExists;
            if (drive->getRaidLevel() != RAID_SIMPLE_VOLUME)
                return RaidLogicalDriveExists;
        }
    }
    return 0;
}

} // namespace

Ret QorAdapter::setFairnessMode(EnumFairnessMode mode)
{
    return runFsaCallAnyFamily("QorAdapter::setFairnessMode()", SourceFile, __LINE__, this, [&](FsaCallScope& call) {
        if (!fairnessOffered(*this, call))
            return;
        const uint32_t value = static_cast<uint32_t>(mode);
        // Lets only 1 and 2 through, which is why the conversion at the request can treat
        // everything that is not enabled as 0.
        if (value != FairnessDisabled && value != FairnessEnabled) {
            fsaApiError(SourceFile, __LINE__, call.result(),
                        "Invalid fairnessMode passed as input.", InvalidFairnessMode);
            return;
        }
        if (value == getFairnessMode()) {
            fsaApiError(SourceFile, __LINE__, call.result(),
                        "Input fairness mode is same as existing mode.", SameFairnessMode);
            return;
        }
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        if (handle != nullptr)
            call.check(__LINE__, "FsaSetFairnessMode()", FsaSetFairnessMode(handle, value == FairnessEnabled ? 1 : 0));
    });
}

Ret QorAdapter::setFairnessParameters(FairnessParamDetails& params)
{
    return runFsaCallAnyFamily("QorAdapter::setFairnessParameters()", SourceFile, __LINE__, this, [&](FsaCallScope& call) {
        if (!fairnessOffered(*this, call))
            return;
        // Only the value 1 refuses; the parameters can be set in any other reported mode.
        if (getFairnessMode() == FairnessDisabled) {
            fsaApiError(SourceFile, __LINE__, call.result(),
                        "Cannot set fairness parametes if fairness mode is disabled.", FairnessIsDisabled);
            return;
        }
        // The substitution must come before packing, or 255 would be sent as a real value. With
        // 10, 20, 255, 255 given and 30 and 40 current for the last two, the bytes become 10, 20,
        // 30, 40 and the word 0x281E140A. The caller's structure keeps the filled-in values even
        // if the request then fails.
        keepCurrent(params.readIo256KTo512K, getFairnessReadIo256KTo512K());
        keepCurrent(params.writeIo256KTo512K, getFairnessWriteIo256KTo512K());
        keepCurrent(params.readIoAbove512K, getFairnessReadIoAbove512K());
        keepCurrent(params.writeIoAbove512K, getFairnessWriteIoAbove512K());
        // The call takes the four bytes in one word, the first lowest.
        const uint32_t packed = static_cast<uint32_t>(params.readIo256KTo512K) |
                                static_cast<uint32_t>(params.writeIo256KTo512K) << 8 |
                                static_cast<uint32_t>(params.readIoAbove512K) << 16 |
                                static_cast<uint32_t>(params.writeIoAbove512K) << 24;
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        if (handle != nullptr)
            call.check(__LINE__, "FsaSetFairnessParameters()", FsaSetFairnessParameters(handle, nullptr, packed));
    });
}

Ret QorAdapter::setFunctionalMode(EnumFunctionalMode mode)
{
    return runFsaCall("QorAdapter::setFunctionalMode()", SourceFile, __LINE__, this, [&](FsaCallScope& call) {
        // Any nonzero flag value passes here, unlike the fairness check, which wants exactly 1.
        if (getFeature(featHBAMode) == 0) {
            call.notSupported(__LINE__, "!getFeature(FeatHBAMode)");
            return;
        }
        // A mask of zero skips this check, so on a controller that lists no modes the firmware
        // decides whether the mode is acceptable.
        if (getSupportedFunctionalModes() != 0 && !isFunctionalModeSupported(mode)) {
            fsaApiError(SourceFile, __LINE__, call.result(), "FsaSetFunctionalMode()", ModeNotSupported);
            return;
        }
        if (mode == getFunctionalMode()) {
            // Only the return code is set for this and the configuration refusals; there is no
            // firmware status because nothing was sent.
            call.result().ReturnCode = AlreadyInMode;
            return;
        }
        const int refusal = configurationRefusal(*this, static_cast<int>(mode));
        if (refusal != 0) {
            call.result().ReturnCode = refusal;
            return;
        }
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        if (handle != nullptr)
            call.check(__LINE__, "FsaSetFunctionalMode()", FsaSetFunctionalMode(handle, static_cast<uint32_t>(mode)));
    });
}
