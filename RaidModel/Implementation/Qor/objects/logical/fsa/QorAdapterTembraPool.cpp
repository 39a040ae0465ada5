// The controller's SSD cache pool: adding one drive (prepared for the
// firmware first when it is not yet), taking drives out, emptying it. Each
// is one firmware request on a read-write handle.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidLib/types/AddrCollection.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaWriteHandleGrabber.h"
#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorDriveSetRequest.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "fsaapi/drivesets/FsaDriveSets.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"

namespace {

// Changes the membership of the SSD cache pool. Adding and removing share one path: the address
// list is collected into firmware records by QorDriveSetRequest, and the same pool request is sent
// with a final flag of 1 or 0. Adding first brings a drive into a usable state where needed;
// clearing takes no drive list at all. Each method turns away a Brisnel controller with -1 before
// it asks for a write handle.
constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";

// Usage values of a drive's record: ready for the firmware, or to be
// prepared first.
bool readyForFirmware(int32_t usage) { return usage == 1; }
// Together with usage 1 these are the accepted values; a drive with usage 3 or 5, for example, is
// refused as an invalid member state.
bool needsPreparing(int32_t usage) { return usage == 0 || usage == 2 || usage == 4; }

} // namespace

Ret QorAdapter::addDriveToTembraPool(AddrCollection& drives)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::addDriveToTembraPool()");
    if (isBrisnelController(this))
        return Ret(-1);
    Ret ret(0);
    // Lives until the method returns, so the preparation and the pool request run on the same
    // handle.
    FsaWriteHandleGrabber grabber(this, &ret);
    // Only lists of two or more are refused here; an empty list goes on to collect().
    if (drives.getAddrCount() > 1) {
        ret = QorOperationChecks::notSupported(
            SourceFile, __LINE__, "Adding more than one drive to Tembra Pool in a single API call is not supported");
        return ret;
    }
    QorDriveSetRequest request(*this, drives, SourceFile);
    // On false the reason is already in ret, which is returned as it stands.
    if (!request.collect(ret))
        return ret;
    // attachment(i) and records()[i] describe the same drive, so the usage read from one decides
    // what is done with the other.
    for (uint32_t i = 0; i < request.count(); ++i) {
        const int32_t usage = static_cast<int32_t>(request.attachment(i)->getDevInfo().deviceUsage);
        if (readyForFirmware(usage))
            continue;
        if (!needsPreparing(usage)) {
            ret = QorOperationChecks::badParameter(SourceFile, __LINE__, "invalid member state", static_cast<int>(i));
            return ret;
        }
        // Must come before the pool request, which expects a prepared drive. A failure ends the
        // method, and the pool is not touched.
        const FSA_STATUS status = FsaInitStorageDeviceForFsa(grabber.getHandle(), 1, &request.records()[i], 1);
        if (status != FSA_STS_SUCCESS)
            return fsaApiError(SourceFile, __LINE__, "FsaInitStorageDeviceForFsa()", status);
    }
    // The request takes the addresses of the array pointer and of the count, so both need a local
    // variable.
    FSA_STORAGE_DEVICE* array = request.records();
    uint32_t count = request.count();
    const FSA_STATUS status = FsaStorageDeviceSetCachePool(grabber.getHandle(), &array, &count, 1);
    if (status != FSA_STS_SUCCESS)
        return fsaApiError(SourceFile, __LINE__, "addDriveToTembraPool()", status);
    return ret;
}

Ret QorAdapter::removeDriveFromTembraPool(AddrCollection& drives)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::removeDriveFromTembraPool()");
    if (isBrisnelController(this))
        return Ret(-1);
    Ret ret(0);
    FsaWriteHandleGrabber grabber(this, &ret);
    // No limit on the number of drives and no usage check apply here: the whole list leaves in one
    // request.
    QorDriveSetRequest request(*this, drives, SourceFile);
    if (!request.collect(ret))
        return ret;
    FSA_STORAGE_DEVICE* array = request.records();
    uint32_t count = request.count();
    // The closing 0 takes the drives out, where addDriveToTembraPool() passes 1.
    const FSA_STATUS status = FsaStorageDeviceSetCachePool(grabber.getHandle(), &array, &count, 0);
    if (status != FSA_STS_SUCCESS)
        return fsaApiError(SourceFile, __LINE__, "removeDriveFromTembraPool()", status);
    return ret;
}

Ret QorAdapter::clearTembraPool()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::clearTembraPool()");
    if (isBrisnelController(this))
        return Ret(-1);
    Ret ret(0);
    FsaWriteHandleGrabber grabber(this, &ret);
    // Acts on the pool as a whole, so no drives are collected first.
    const FSA_STATUS status = FsaClearTembraPool(grabber.getHandle());
    if (status != FSA_STS_SUCCESS)
        return fsaApiError(SourceFile, __LINE__, "clearTembraPool()", status);
    return ret;
}
