// Initializing, uninitializing and protecting a set of hard drives with one
// firmware request. The caller's collection comes back holding the drives
// the firmware did not handle: the firmware API rewrites the device array
// to the records of the drives it handled, each known by its bus and device
// (target + LUN x 65536), and every address whose drive is not among them
// stays in the collection. Framework-family controllers initialize by
// clearing each drive's reserved information sectors.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidLib/types/AddrCollection.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaWriteHandleGrabber.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorAttachmentCalls.h"
#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorDriveSetRequest.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkWrite.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "core/devicemodel/Device.h"
#include "fsaapi/drivesets/FsaDriveSets.h"

#include <vector>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";

enum class SetOperation { Initialize, Uninitialize, Protect };

// The address of the drive a returned record names, among those not yet
// matched; -1 when none.
long matchRecord(const FSA_STORAGE_DEVICE& record, const AddrCollection& drives, const std::vector<bool>& taken)
{
    const uint64_t device = static_cast<uint64_t>(record.target) + static_cast<uint64_t>(record.lun) * 65536u;
    for (size_t i = 0; i < drives.getAddrCount(); ++i) {
        const Addr address = drives.getAddr(i);
        if (!taken[i] && address.getChannelID() == record.bus && address.getDeviceID() == device)
            return static_cast<long>(i);
    }
    return -1;
}

Ret runDriveSet(QorAdapter& adapter, AddrCollection& drives, bool allDrives, SetOperation operation, bool protect)
{
    Ret ret(0);
    FsaWriteHandleGrabber grabber(&adapter, &ret);
    if (operation != SetOperation::Uninitialize && allDrives) {
        ret = QorOperationChecks::badParameter(SourceFile, __LINE__, "True option is not supported for bAllDrives", 0);
        return ret;
    }
    QorDriveSetRequest request(adapter, drives, SourceFile);
    if (!request.collect(ret))
        return ret;
    uint32_t count = request.count();
    FSA_STORAGE_DEVICE* array = request.records();
    FSA_STATUS status = FSA_STS_SUCCESS;
    const char* callName = nullptr;
    switch (operation) {
    case SetOperation::Initialize:
    case SetOperation::Uninitialize:
        callName = "FsaInitStorageDeviceSetForFsa()";
        status = FsaInitStorageDeviceSetForFsa(grabber.getHandle(), 1, 1, &array, &count, 0,
                                               operation == SetOperation::Uninitialize ? 1 : 0);
        break;
    case SetOperation::Protect:
        callName = "FsaProtectStorageDeviceSet()";
        status = FsaProtectStorageDeviceSet(grabber.getHandle(), &array, &count, 0, protect ? 1 : 0);
        break;
    }
    // Only a success names the drives handled: any other status (6 among
    // them, the firmware having handled none of the set) leaves the
    // caller's set as it was.
    if (status != FSA_STS_SUCCESS) {
        ret = Ret(-5);
        ret.APIReturnCode = static_cast<int32_t>(status);
        QorErrorPrintf(SourceFile, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***", callName,
                       static_cast<int>(status));
        return ret;
    }
    if (array == nullptr || count > request.count())
        count = 0;
    std::vector<bool> handled(drives.getAddrCount(), false);
    for (uint32_t i = 0; i < count; ++i) {
        const long at = matchRecord(array[i], drives, handled);
        if (at >= 0)
            handled[static_cast<size_t>(at)] = true;
    }
    AddrCollection failed;
    for (size_t i = 0; i < drives.getAddrCount(); ++i)
        if (!handled[i])
            failed.addAddr(drives.getAddr(i));
    if (failed.getAddrCount() != 0) {
        ret = Ret(-5);
        ret.APIReturnCode = static_cast<int32_t>(status);
        QorErrorPrintf(SourceFile, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***",
                       operation == SetOperation::Protect ? "FsaProtectStorageDeviceSet()"
                                                          : "FsaInitStorageDeviceSetForFsa() failedDrives.getAddrCount()",
                       static_cast<int>(status));
    }
    drives = failed;
    return ret;
}

// Every drive's reserved information sectors cleared; the result carries
// the last failure.
Ret initializeOnFramework(QorAdapter& adapter, AddrCollection& drives)
{
    Ret ret(0);
    for (size_t i = 0; i < drives.getAddrCount(); ++i) {
        RaidObject* object = adapter.getObject(drives.getAddr(i));
        if (object == nullptr || !object->isInstanceOf("HardDrive")) {
            ret = QorOperationChecks::badParameter(SourceFile, __LINE__, "One or more addresses are wrong",
                                                   static_cast<int>(i));
            return ret;
        }
        Common::shared_ptr<Core::Device> device;
        if (object->isInstanceOf("QorHardDrive"))
            device = static_cast<QorHardDrive*>(object)->getDevicePtr();
        Ret one = QorFrameworkWrite::write(device, "OPERATION_WRITE_CLEAR_RIS", {});
        if (one.ReturnCode != 0) {
            ret.ReturnCode = one.ReturnCode;
            ret.APIReturnCode = one.APIReturnCode;
        }
    }
    return ret;
}

} // namespace

Ret QorAdapter::initializeHardDriveSet(AddrCollection& drives, bool allDrives)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::initializeHardDriveSet()");
    if (isBrisnelController(this))
        return initializeOnFramework(*this, drives);
    return runDriveSet(*this, drives, allDrives, SetOperation::Initialize, false);
}

Ret QorAdapter::uninitializeHardDriveSet(AddrCollection& drives)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::uninitializeHardDriveSet()");
    if (isBrisnelController(this))
        return Ret(-1);
    return runDriveSet(*this, drives, false, SetOperation::Uninitialize, false);
}

Ret QorAdapter::protectHardDriveSet(AddrCollection& drives, bool allDrives, bool protect)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::protectHardDriveSet()");
    if (isBrisnelController(this))
        return Ret(-1);
    return runDriveSet(*this, drives, allDrives, SetOperation::Protect, protect);
}
