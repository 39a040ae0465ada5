/*
 * Turns a raw 16-byte list entry into a typed record, and wraps such a record as a logical drive
 * object whose preserved cache can be discarded. The drive number taken from the entry is what the
 * clear request later sends to the controller.
 */
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorPreservedLogicalDrive.h"

#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "fsaapi/ctrequests/adapter/CtAdapterSettings.h"
#include "fsaapi/base/fib/FsaBytes.h"

#include <cstddef>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorPreservedLogicalDrive";

} // namespace

_FSA_PRESERVED_CACHE_INFO_ENTRIES_V1 preservedCacheEntry(const uint8_t (&bytes)[16])
{
    using Entry = _FSA_PRESERVED_CACHE_INFO_ENTRIES_V1;
    // The field offsets double as byte positions in the raw entry, so moving a field in the struct
    // would read the wrong bytes; this stops the build instead.
    static_assert(offsetof(Entry, logicalDriveNumber) == 0 && offsetof(Entry, percentage) == 2 &&
                      offsetof(Entry, pageCount) == 4 && offsetof(Entry, word) == 8,
                  "preserved-cache entry layout");
    FsaByteReader reader(bytes, sizeof bytes);
    Entry entry{};
    entry.logicalDriveNumber = reader.u16(offsetof(Entry, logicalDriveNumber));
    entry.percentage = reader.u16(offsetof(Entry, percentage));
    entry.pageCount = reader.u32(offsetof(Entry, pageCount));
    entry.word = reader.u64(offsetof(Entry, word));
    return entry;
}

// The entry's values go to the base class. The adapter is kept as a plain pointer that this class
// does not delete, so it must outlive the object if the cache is to be cleared.
QorPreservedLogicalDrive::QorPreservedLogicalDrive(_FSA_PRESERVED_CACHE_INFO_ENTRIES_V1 entry, QorAdapter* adapter)
    : PreservedLogicalDrive(entry.logicalDriveNumber, entry.percentage, entry.pageCount, entry.word),
      controller(adapter)
{
}

QorPreservedLogicalDrive::~QorPreservedLogicalDrive() = default;

// Answers to its own name first and then to whatever names the base class accepts.
bool QorPreservedLogicalDrive::isInstanceOf(const char* name) const
{
    return isClassName(name, "QorPreservedLogicalDrive") || PreservedLogicalDrive::isInstanceOf(name);
}

const char* QorPreservedLogicalDrive::typeName() const { return "QorPreservedLogicalDrive"; }

const char* QorPreservedLogicalDrive::serializedName() const { return "QorPreservedLogicalDrive"; }

// Discarding cache contents changes the controller, so the request goes
// out on a read-write handle held for this call; the controller's own
// handle is opened for reading only.
Ret QorPreservedLogicalDrive::clearPreservedLogicalDriveCache()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                          "QorPreservedLogicalDrive::clearPreservedLogicalDriveCache()");
    Ret ret(0);
    // The body reports through ret, which starts at 0 and so stays a success unless a step in the
    // guarded call records an error.
    runGuardedFsaBody(SourceFile, __LINE__, controller, ret, [&](FsaCallScope& call) {
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        // Without a handle the request is not sent.
        if (handle != nullptr)
            call.check(__LINE__, "FsaClearPreservedLogicalDriveCache()",
                       FsaClearPreservedLogicalDriveCache(handle, getLogicalDriveNumber()));
    });
    return ret;
}
