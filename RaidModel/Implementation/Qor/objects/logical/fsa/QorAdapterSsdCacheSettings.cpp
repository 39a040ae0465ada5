// The controller-wide settings and queries of the SSD cache: thresholds
// and rates, the write-cache switch of every logical drive, the background
// coherency check, the cache capacity, the list of cache containers and
// the dirty-data state, each one firmware request; and the coherency-check
// status the child building derives from the SSD-cache logical drives.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/library/FilterCollection.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/translations/fsa/QorFsaValueMaps.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/records/controller/Progress.h"
#include "fsaapi/adapter/FsaSetDynamicProperties.h"
#include "fsaapi/drivesets/FsaDriveSets.h"
#include "fsaapi/logical/changes/FsaContainerCacheSettings.h"

namespace {

// Sends controller-wide SSD cache requests and turns their answers into a Ret. The setters, the
// capacity query and the check starters go through cacheCall(), which tests a precondition, opens
// a write handle and sends one request. The container list and the dirty-data query use the
// adapter's own handle m_hAdapter instead. Two methods also leave state on the controller: the
// dirty flag and the background coherency status, the latter worked out from the child logical
// drives and not from a request made here.
constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";
// The two answers of the dirty-data query that report unwritten cache data.
constexpr FSA_STATUS DirtyData = 639;
constexpr FSA_STATUS DirtyDataOfAll = 640;
// Compared with the status of a drive's task. It is a different scale from the coherency status 0,
// 1 or 2 set on the controller, although the number 2 occurs in both.
constexpr int32_t InProgress = 2;

// One request on a read-write handle, after `allowed()` (false: refused,
// with what it put into the result).
template <class Allowed, class Send>
Ret cacheCall(const QorAdapter* adapter, const char* trace, const char* label, Allowed&& allowed, Send&& send)
{
    // The __LINE__ values below belong to this helper and are the same for all its callers, so
    // trace and label are what tell one request from another in a report.
    return runFsaCall(trace, SourceFile, __LINE__, adapter, [&](FsaCallScope& call) {
        // The precondition runs before the handle is opened, so a refused request never asks for
        // write access.
        if (!allowed(call))
            return;
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        if (handle != nullptr)
            call.check(__LINE__, label, send(handle));
    });
}

// Precondition for requests that need neither a feature nor a range check.
bool always(FsaCallScope&) { return true; }

} // namespace

bool QorAdapter::tembra3Supported(FsaCallScope& call, const char* text)
{
    // On a missing feature the refusal goes into the call's result, and the caller must stop
    // without sending its request.
    if (getFeature(featTB3Supported) != 0)
        return true;
    return call.notSupported(__LINE__, text);
}

Ret QorAdapter::setDirtyPageThresholdValue(unsigned long value)
{
    return cacheCall(this, "QorAdapter::setDirtyPageThresholdValue()", "setDirtyPageThresholdValue()", always,
                     [&](FSA_HANDLE handle) { return FsaSetDirtyPageThresholdValue(handle, static_cast<uint32_t>(value)); });
}

Ret QorAdapter::setTembraFlushAndFetchRate(unsigned long rate)
{
    return cacheCall(this, "QorAdapter::setTembraFlushAndFetchRate()", "setTembraFlushAndFetchRate()", always,
                     [&](FSA_HANDLE handle) { return FsaSetTembraFlushAndFetchRate(handle, static_cast<uint32_t>(rate)); });
}

Ret QorAdapter::setTembraRWFactor(unsigned long readFactor, unsigned long writeFactor)
{
    return cacheCall(
        this, "QorAdapter::setTembraRWFactor()", "setTembraRWFactor()",
        [&](FsaCallScope& call) {
            // Both ends are inclusive and both factors must fit: 1 and 10 pass, while 0 and 5 or 5
            // and 11 are refused before a handle is opened.
            if (readFactor >= 1 && readFactor <= 10 && writeFactor >= 1 && writeFactor <= 10)
                return true;
            return call.badParameter(__LINE__, "The read, write balance factor should be in the range of 1 to 10", 0);
        },
        [&](FSA_HANDLE handle) {
            return FsaSetTembraRWFactor(handle, static_cast<uint32_t>(readFactor), static_cast<uint32_t>(writeFactor));
        });
}

Ret QorAdapter::getTembraMaxSize(unsigned long long* size)
{
    return cacheCall(
        this, "QorAdapter::getTembraMaxSize()", "FsaGetTembraFeatures()",
        [&](FsaCallScope& call) { return tembra3Supported(call, "Tembra 3.0 is not supported by this controller"); },
        [&](FSA_HANDLE handle) {
            // Zeroed first, so the structure holds no stray values when the request fails.
            TembraFeatures features{};
            const FSA_STATUS status = FsaGetTembraFeatures(handle, &features);
            // The caller's variable is written only on success and keeps its old value otherwise.
            // A null size is accepted; the request is still sent and its status reported.
            if (status == FSA_STS_SUCCESS && size != nullptr)
                *size = features.capacity;
            return status;
        });
}

Ret QorAdapter::getTembraContainerList(int* list, int* count)
{
    return runFsaCall("QorAdapter::getTembraContainerList()", SourceFile, __LINE__, this, [&](FsaCallScope& call) {
        if (!tembra3Supported(call, "Tembra 3.0 is not supported by this controller"))
            return;
        // This query needs no write handle, which is why it does not go through cacheCall(). The
        // caller's list and count are handed on as they are.
        const FSA_STATUS status = FsaGetTembraIndexList(m_hAdapter, list, count);
        // An empty list is a valid answer, not an error, so it skips the check just as success
        // does.
        if (status == FSA_STS_SUCCESS || status == FSA_STS_TEMBRA_LIST_EMPTY)
            return;
        // The status is passed on unchanged either way; the condition picks only the label, so
        // that a list that did not fit can be told from other failures.
        call.check(__LINE__,
                   status == FSA_STS_TEMBRA_LIST_UNENDED ? "FsaGetTembraIndexList():FSA_TEMBRA_LIST_OVERFLOW"
                                                      : "FsaGetTembraIndexList()",
                   status);
    });
}

Ret QorAdapter::setTembraWriteDisableAll()
{
    return cacheCall(
        this, "QorAdapter::setTembraWriteDisableAll()", "FsaTembraWriteCacheDisableAll()",
        [&](FsaCallScope& call) { return tembra3Supported(call, "Tembra 3.0 is not supported by this controller"); },
        [](FSA_HANDLE handle) { return FsaTembraWriteCacheDisableAll(handle); });
}

Ret QorAdapter::StartTembraCoherencyCheck()
{
    return cacheCall(
        this, "QorAdapter::StartTembraCoherencyCheck()", "FsaStartTembraBgCheck()",
        [&](FsaCallScope& call) { return tembra3Supported(call, "!getFeature(FeatTB3Supported)"); },
        [](FSA_HANDLE handle) { return FsaStartTembraBgCheck(handle); });
}

Ret QorAdapter::setTembraBgCheck(bool on)
{
    return cacheCall(
        this, "QorAdapter::setTembraBgCheck()", "FsaSetTembraBgCheck()",
        [&](FsaCallScope& call) { return tembra3Supported(call, "!getFeature(FeatTB3Supported)"); },
        [&](FSA_HANDLE handle) { return FsaSetTembraBgCheck(handle, on ? 1 : 0); });
}

Ret QorAdapter::setTembraWrite(bool on)
{
    return cacheCall(
        this, "QorAdapter::setTembraWrite()", "FsaSetTembraWrite()",
        [&](FsaCallScope& call) {
            // Either feature is enough here, unlike the other switches, which insist on
            // featTB3Supported. The refusal text names just the first of the two.
            if (getFeature(featTembraSupport) != 0 || getFeature(featTB3Supported) != 0)
                return true;
            return call.notSupported(__LINE__, "!getFeature(FeatTembraSupport)");
        },
        [&](FSA_HANDLE handle) { return FsaSetTembraWrite(handle, on ? 1 : 0); });
}

Ret QorAdapter::isTembraHasDirtyData()
{
    return runFsaCall("QorAdapter::isTembraHasDirtyData()", SourceFile, __LINE__, this, [&](FsaCallScope& call) {
        Ret& ret = call.result();
        const FSA_STATUS status = FsaHasDirtyData(m_hAdapter);
        if (status == FSA_STS_SUCCESS) {
            setTembraDirty(false);
        } else if (status == DirtyData || status == DirtyDataOfAll) {
            // Both are the firmware's answers that cache data is still
            // unwritten (its answer for no dirty data is success): the
            // flag says so, the code which answer came.
            ret.ReturnCode = -5;
            // Set by hand instead of through call.check(), so that 639 or 640 reaches the caller
            // as an answer. A caller must look at this code to tell unwritten data from a failed
            // query.
            ret.APIReturnCode = status;
            setTembraDirty(true);
        } else {
            // The dirty flag is left alone here: a failed query says nothing about the data, so
            // the last known state stands.
            call.check(__LINE__, "isTembraHasDirtyData()", status);
        }
    });
}

void QorAdapter::setTembraBgCoherencyCheckStatus()
{
    // Reset first, because the loop only ever raises the value. A controller without SSD-cache
    // drives, or with idle ones and the background check off, ends at 0.
    setIsBackgroundCoherencyCheckStatus(0);
    FilterCollection drives(this);
    drives.apply("LogicalDrive", true);
    for (int i = 0; i < drives.size(); ++i) {
        auto* drive = dynamic_cast<LogicalDrive*>(drives.elementAt(i));
        if (drive == nullptr) {
            QorTracePrintf("setTembrabgCoherencyCheckStatus():logical object is NULL");
            continue;
        }
        if (!drive->isTembra)
            continue;
        // With the background check enabled, one SSD-cache drive is enough for status 1. The
        // drive's tasks are then not read, so a running check does not turn it into 2.
        if (getTembraBgCheckEnabled()) {
            setIsBackgroundCoherencyCheckStatus(1);
            continue;
        }
        ProgressCollection tasks;
        // A drive whose progress cannot be read counts as idle. The count test also guards front()
        // below, which must not be called on an empty collection.
        if (drive->getProgress(tasks).ReturnCode != 0 || tasks.getProgressCount() == 0)
            continue;
        const Progress first = tasks.getCollection().front();
        // Only the first task is looked at. With three cache drives of which just the second is
        // checking, the status goes from 0 to 2 and the third leaves it there.
        if (static_cast<int32_t>(first.getType()) == QOR_TASK_COHERENCY_CHECK && first.getStatus() == InProgress)
            setIsBackgroundCoherencyCheckStatus(2);
    }
}
