#include "fsaapi/base/sync/FauxSignals.h"

#include "fsaapi/base/tracing/FauxDebugFile.h"
#include "platform/Kernel.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

// The front end's functions, read by the handler (lock-free loads).
std::atomic<FAUX_FRONT_END_FUNCTION> exitFunction{nullptr};
std::atomic<FAUX_FRONT_END_FUNCTION> resetFunction{nullptr};
static_assert(std::atomic<FAUX_FRONT_END_FUNCTION>::is_always_lock_free, "read inside a signal handler");

void setAction(int signal, void (*handler)(int)) { (void)Platform::current().setSignalHandler(signal, handler); }

// The kernel seam the handler raises its signal through is made here, before
// the handler can first run: made inside it, it would allocate and take
// locks in signal context.
void installGeneral(int signal)
{
    (void)Platform::current();
    setAction(signal, faux_generalHandler);
}

void callIfSet(const std::atomic<FAUX_FRONT_END_FUNCTION>& function)
{
    if (FAUX_FRONT_END_FUNCTION call = function.load())
        call();
}

} // namespace

const FAUX_SIGNAL_ENTRY faux_clsSignals[] = {
    {SIGHUP, "SIGHUP", faux_catchKillAifThread, FAUX_SIG_GENERAL},
    {SIGWINCH, "SIGWINCH", faux_catchResetWindow, FAUX_SIG_GENERAL},
    {SIGINT, "SIGINT", faux_cleanUpCurses, FAUX_SIG_DEFAULT},
    {SIGABRT, "SIGABRT", faux_cleanUpCurses, FAUX_SIG_DEFAULT},
    {SIGBUS, "SIGBUS", faux_cleanUpCurses, FAUX_SIG_DEFAULT},
    {SIGFPE, "SIGFPE", faux_cleanUpCurses, FAUX_SIG_DEFAULT},
    {SIGSEGV, "SIGSEGV", faux_cleanUpCurses, FAUX_SIG_DEFAULT},
    {SIGTERM, "SIGTERM", faux_cleanUpCurses, FAUX_SIG_DEFAULT},
    {SIGSTKFLT, "SIGSTKFLT", faux_cleanUpCurses, FAUX_SIG_DEFAULT},
    {SIGXCPU, "SIGXCPU", nullptr, FAUX_SIG_NO_CHANGE},
    {SIGXFSZ, "SIGXFSZ", nullptr, FAUX_SIG_NO_CHANGE},
    {SIGPWR, "SIGPWR", faux_cleanUpCurses, FAUX_SIG_DEFAULT},
    {0, nullptr, nullptr, FAUX_SIG_NO_CHANGE},
};

const FAUX_SIGNAL_ENTRY* faux_findSignal(int signal)
{
    if (signal == 0)
        return nullptr;
    for (const FAUX_SIGNAL_ENTRY* entry = faux_clsSignals; entry->signal != 0; ++entry)
        if (entry->signal == signal)
            return entry;
    return nullptr;
}

const char* faux_mbSignalName(int signal)
{
    const FAUX_SIGNAL_ENTRY* entry = faux_findSignal(signal);
    return entry != nullptr ? entry->name : nullptr;
}

void FsaUxInitSignal(FAUX_FRONT_END_FUNCTION exit, FAUX_FRONT_END_FUNCTION reset, const char* detail)
{
    FsaUxDbgFilePrintf(FAUX_DBG_SIGNAL, 2, "-- FsaUxInitSignal: %s\n", detail != nullptr ? detail : "");
    exitFunction = exit;
    resetFunction = reset;
    faux_InitSignal();
}

void faux_InitSignal()
{
    for (const FAUX_SIGNAL_ENTRY* entry = faux_clsSignals; entry->signal != 0; ++entry) {
        FsaUxDbgFilePrintf(FAUX_DBG_SIGNAL, 3, "-- faux_InitSignal: %s\n", entry->name);
        installGeneral(entry->signal);
    }
}

void FsaUxInitWindowResizeSignal(const char* detail)
{
    FsaUxDbgFilePrintf(FAUX_DBG_SIGNAL, 2, "-- FsaUxInitWindowResizeSignal: %s\n", detail != nullptr ? detail : "");
    if (faux_findSignal(SIGWINCH) != nullptr)
        installGeneral(SIGWINCH);
}

// Runs in signal context: only the table read, the front end's function,
// and the seam's sigaction and kill.
void faux_generalHandler(int signal)
{
    const int savedErrno = errno;
    const FAUX_SIGNAL_ENTRY* entry = faux_findSignal(signal);
    if (entry != nullptr) {
        if (entry->callback != nullptr)
            entry->callback();
        switch (entry->disposition) {
        case FAUX_SIG_DEFAULT:
            setAction(signal, SIG_DFL);
            (void)Platform::current().raiseSignal(signal);
            break;
        case FAUX_SIG_GENERAL:
            installGeneral(signal);
            break;
        case FAUX_SIG_NO_CHANGE:
            break;
        }
    }
    errno = savedErrno;
}

// Its only work would be a trace line, which a signal handler may not write.
void faux_catchKillAifThread() {}

void faux_catchResetWindow() { callIfSet(resetFunction); }

void faux_cleanUpCurses() { callIfSet(exitFunction); }

void faux_catchLeftOverSignal(int signal)
{
    const char* name = faux_mbSignalName(signal);
    FsaUxDbgFilePrintf(FAUX_DBG_SIGNAL, 1, "-- faux_catchLeftOverSignal: %s\n", name != nullptr ? name : "unknown");
    callIfSet(exitFunction);
}
