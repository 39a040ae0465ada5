// The frame every public call of the firmware API runs in: trace guard,
// handle lookup, open-mode check, pause check, API mutex, option check,
// and a status thrown inside returned at the boundary.
#pragma once

#include "fsaapi/base/FsaApiBoundary.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/CtReadMemoKeeping.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "fsaapi/base/FsaStatus.h"

#include <new>

// What a call does to the adapter, which decides the open modes it accepts.
enum class FsaCallKind {
    Read,    // only queries the adapter: modes 0 to 6, else 123
    Write,   // changes the adapter: modes 1, 3 and 6, else 122
    RawFib,  // sends a caller-built FIB: modes 1, 3 and 6, else 124
};

// 1 when `access` permits a call of `kind`, else the refusing status.
FSA_STATUS FsaCheckAccess(FSA_ACCESS access, FsaCallKind kind);

// What a call needs beyond its kind.
struct FsaCallNeeds {
    FsaCallKind kind = FsaCallKind::Read;
    bool pauseCheck = true;
    // The option bit the adapter must offer (31 otherwise); none when null.
    uint32_t FSA_GENERAL_INFO2::*optionWord = nullptr;
    unsigned optionBit = 0;
};

// The needs of a call of `kind`, with or without the pause check, and no
// option bit.
inline FsaCallNeeds FsaCallNeedsOf(FsaCallKind kind, bool pauseCheck = true)
{
    FsaCallNeeds needs;
    needs.kind = kind;
    needs.pauseCheck = pauseCheck;
    return needs;
}

// Holds a context's API mutex and busy mark for one public call: modes 2
// and 6 only set the busy mark; other modes take the mutex, and a call made
// from within another call of the same context runs without ownership.
class FsaApiMutexHold {
public:
    explicit FsaApiMutexHold(FSAAPI_CONTEXT* context);
    ~FsaApiMutexHold();
    FsaApiMutexHold(const FsaApiMutexHold&) = delete;
    FsaApiMutexHold& operator=(const FsaApiMutexHold&) = delete;

private:
    FSAAPI_CONTEXT* context_;
    bool busyOnly_;
    bool owner_;
};

// The checks of the frame in their order, without the body; returns the
// context or throws the refusing status.
FSAAPI_CONTEXT* FsaApiFrameEnter(FSA_HANDLE handle, const FsaCallNeeds& needs);
// The option check made once the mutex is held (31 when the bit is clear).
void FsaApiFrameCheckOption(const FSAAPI_CONTEXT* context, const FsaCallNeeds& needs);

// The whole frame around `body(FSAAPI_CONTEXT*)`, which returns a status.
template <typename Body>
FSA_STATUS FsaApiCall(const char* name, FSA_HANDLE handle, const FsaCallNeeds& needs, Body&& body)
{
    FsaApiEntryExit trace(name);
    return FsaApiBoundary([&]() -> FSA_STATUS {
        FSAAPI_CONTEXT* context = FsaApiFrameEnter(handle, needs);
        struct ScratchRelease {
            FSAAPI_CONTEXT* context;
            ~ScratchRelease() { context->releaseScratch(); }
        } scratch{context};
        FsaApiMutexHold hold(context);
        const CtReadMemoScope reads(context);
        FsaApiFrameCheckOption(context, needs);
        return body(context);
    });
}
