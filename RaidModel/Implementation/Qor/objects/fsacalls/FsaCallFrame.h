// The one sequence every firmware-API operation of the back end follows:
// a trace scope, a result that starts as 0, the family test (framework-
// family controllers answer -1), one guard around everything else that
// turns any exception into -13 (a return code thrown by a request buffer,
// which has written its own line, stays the result), the operation's own
// parameter checks (-2),
// a read-write handle for the length of the call (-6 without one, keeping
// the open's status), and each call's status (-5 with the call's text).
//
//     return runFsaCall("QorAdapter::clearNvsRam()", SourceFile, __LINE__, this,
//                       [&](FsaCallScope& call) {
//                           FSA_HANDLE handle = call.openWriteHandle(__LINE__);
//                           if (handle != nullptr)
//                               call.check(__LINE__, "FsaClearControllerNvsRam(x)",
//                                          FsaClearControllerNvsRam(handle));
//                       });
#pragma once

#include "RaidLib/types/Ret.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/familycalls/fsa/FsaThrownReturnCode.h"
#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <memory>

class FsaWriteHandleGrabber;
class RaidObject;

// The part of the frame an operation's body works with.
class FsaCallScope {
public:
    FsaCallScope(const char* source, const RaidObject* object, Ret& ret);
    ~FsaCallScope();
    FsaCallScope(const FsaCallScope&) = delete;
    FsaCallScope& operator=(const FsaCallScope&) = delete;

    // A failed parameter check: -2 with `value`, the "Bad Parameter" line.
    // Always false, so a body can write `return call.badParameter(...)`.
    bool badParameter(int line, const char* text, int value);
    // What the controller does not offer: -1 with `value`, the "Not
    // Supported" line. Always false, as above.
    bool notSupported(int line, const char* text, int value = 0);
    // Opens the read-write handle on the object's controller; without one
    // the result is -6 with the "Busy" line and the answer null. The handle
    // stays open until the scope ends.
    FSA_HANDLE openWriteHandle(int line);
    // A call's status: true for 1; otherwise -5 with the status and the
    // "FSA API Error" line naming `callText`.
    bool check(int line, const char* callText, FSA_STATUS status);

    Ret& result() { return ret_; }
    const char* source() const { return source_; }

private:
    const char* source_;
    const RaidObject* object_;
    Ret& ret_;
    std::unique_ptr<FsaWriteHandleGrabber> grabber_;
};

// True when the controller that owns `object` (or `object` itself) is a
// framework-family controller (feature 329 is 1).
bool isFrameworkFamilyObject(const RaidObject* object);

// A failed firmware-API call outside a scope: -5 with the status and the
// "FSA API Error" line naming `text`, keeping the other fields.
void fsaApiError(const char* source, int line, Ret& ret, const char* text, FSA_STATUS status);
// The same failure as a fresh result.
Ret fsaApiError(const char* source, int line, const char* text, FSA_STATUS status);

// Writes the "Exception Caught" line and sets -13, keeping the other fields.
void fsaCallCaughtException(const char* source, int line, Ret& ret);

// The guarded part of the frame: `body(FsaCallScope&)` with its handle
// scope; a thrown return code becomes the result, any other exception -13.
// The handle is closed before either is recorded.
template <class Body>
void runGuardedFsaBody(const char* source, int line, const RaidObject* object, Ret& ret, Body&& body)
{
    try {
        FsaCallScope scope(source, object, ret);
        body(scope);
    } catch (const FsaThrownReturnCode& thrown) {
        ret.ReturnCode = thrown.returnCode;
    } catch (...) {
        fsaCallCaughtException(source, line, ret);
    }
}

// Runs `body(FsaCallScope&)` inside the frame for an operation that serves
// firmware-API controllers only.
template <class Body>
Ret runFsaCall(const char* operation, const char* source, int line, const RaidObject* object, Body&& body)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, operation);
    Ret ret(0);
    if (isFrameworkFamilyObject(object))
        ret.ReturnCode = -1;
    else
        runGuardedFsaBody(source, line, object, ret, body);
    return ret;
}

// The frame without the family test, for an operation whose body serves
// whichever family reports the feature.
template <class Body>
Ret runFsaCallAnyFamily(const char* operation, const char* source, int line, const RaidObject* object, Body&& body)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, operation);
    Ret ret(0);
    runGuardedFsaBody(source, line, object, ret, body);
    return ret;
}

// The same for an operation that serves both families: on a framework-
// family controller `framework(Ret&)` runs instead of the firmware-API body.
template <class Body, class Framework>
Ret runFsaCallOrFramework(const char* operation, const char* source, int line, const RaidObject* object,
                          Body&& body, Framework&& framework)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, operation);
    Ret ret(0);
    if (isFrameworkFamilyObject(object))
        framework(ret);
    else
        runGuardedFsaBody(source, line, object, ret, body);
    return ret;
}
