// The debug context of one library family: its error, trace, events and
// configuration files under the debug directory, the stack of open traced
// scopes, and the locks that serialise its traced operations.
//
//   error file   created by the first error entry; written while it holds
//                at most ErrorFileLimit bytes, each entry whole or not at
//                all; never through a link
//   trace file   written only when it already exists (an empty file made
//                by hand switches tracing on) and is at most TraceFileLimit
//                bytes when an outermost scope opens it
//   events file  likewise switched on by its existence
//   config file  rewritten with the newest configuration XML
//
// Every file the context creates is private to its owner (mode 0600).
#pragma once

#include "RaidLib/debug/DebugTraceStack.h"
#include "RaidLib/library/NexlorType.h"
#include "RaidLib/locks/OsFileWriter.h"

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <mutex>
#include <pthread.h>
#include <string>
#include <vector>

class osThreadLocker;
class Locker;
class UnixLocker;

class StorDebugInfo {
public:
    static constexpr uint64_t ErrorFileLimit = 1048575;
    static constexpr uint64_t TraceFileLimit = 10485759;
    static constexpr uint64_t EventFileLimit = 10485759;
    static constexpr uint64_t EventWriteLimit = 10485760;

    // Output kinds: error entries and the configuration file are always
    // enabled; trace output while the trace file is open.
    static constexpr uint64_t ErrorMask = 0x1;
    static constexpr uint64_t TraceMask = 0x20;
    static constexpr uint64_t ConfigMask = 0x1000000;
    static constexpr uint64_t DefaultFlags = ErrorMask | ConfigMask;

    // A null `locker` gives the context a thread lock of its own.
    StorDebugInfo(EnumNexlorType type, osThreadLocker* locker);
    ~StorDebugInfo();
    StorDebugInfo(const StorDebugInfo&) = delete;
    StorDebugInfo& operator=(const StorDebugInfo&) = delete;

    // True when every bit of `mask` is enabled (a mask of 0 always is).
    bool FlagsEnabled(uint64_t mask) const;

    // Scope entry and exit: the entry holds the thread lock (and, for an
    // outermost scope, the process lock) until the matching exit. The
    // holder of the thread lock changes the stack without the state lock;
    // it takes the state lock to open or close the trace file and to write.
    void TraceStackPush(uint64_t mask, const char* name);
    void TraceStackPop(uint64_t mask, const char* name);
    // The same for a scope inside the calling thread's own open scopes while
    // no trace file is open, which only changes the stack (the thread holds
    // the locks already, and no line is written); false, with nothing done,
    // for any other scope.
    bool pushNested(const char* name)
    {
        if (threadLocker == nullptr || name == nullptr || traceFile_.IsOpen() || !inOwnScope())
            return false;
        // A push that finds no room is left to the full entry.
        return traceStack_.push(name);
    }
    // The exit of a scope that leaves the calling thread's outer scopes
    // open, while no trace file is open; false, with nothing done, for any
    // other exit.
    bool popNested()
    {
        if (threadLocker == nullptr || traceFile_.IsOpen() || traceStack_.depth() < 2)
            return false;
        traceStack_.pop();
        return true;
    }

    void TraceVPrintf(uint64_t mask, const char* fmt, va_list args, bool dateLine);
    void TracePrintf(uint64_t mask, bool dateLine, const char* fmt, ...)
        __attribute__((format(printf, 4, 5)));
    void ErrorVPrintf(const char* file, int line, const char* fmt, va_list args);
    void ExtraErrorVPrintf(const char* fmt, va_list args);
    // Event and configuration texts are written as data.
    void EventPrintf(const char* text);
    void ConfigPrintf(const char* text);

    size_t traceDepth() const;

    EnumNexlorType libType;
    osThreadLocker* threadLocker = nullptr;
    UnixLocker* processLocker = nullptr;
    std::string errorPath, tracePath, configPath, eventPath;
    uint64_t defaultFlags = DefaultFlags;
    uint64_t runtimeFlags = 0;

private:
    // A scope's entry after the locks: the trace file opened by an
    // outermost scope, the IN line and the push; and its exit before them:
    // the pop, the OUT line and the trace file closed when the stack is
    // empty (true then).
    bool enterScope(uint64_t mask, const char* name, bool outermost);
    bool leaveScope(uint64_t mask, const char* name);
    // True when the calling thread holds the thread lock for scopes of its
    // own that are still open (a non-empty stack shows the scope thread
    // that made it so).
    bool inOwnScope() const
    {
        return traceStack_.depth() != 0 &&
               pthread_equal(scopeThread_.load(std::memory_order_relaxed), pthread_self());
    }
    // The time prefix and the level markers of `depth` scopes.
    void appendTraceLineStart(std::string& entry, size_t depth) const;
    // Opens the error file when it is small enough, takes its lock and
    // empties the entry; false when it is not (or when a link stands in
    // its place).
    bool beginErrorEntry();
    // Writes the entry to the error file whole (or not at all, said once
    // on standard error) and closes it, giving up its lock.
    void endErrorEntry();
    // The error entry's message line (or an extra error line) at `depth`;
    // `args` is left as it was.
    void appendMessageLine(size_t depth, const char* fmt, va_list args);

    // Guards the stack and the files against threads that print outside a
    // traced scope of the family while another thread is inside one.
    mutable std::recursive_mutex state_;
    DebugTraceStack traceStack_;
    // The thread whose outermost scope took the thread lock; written by
    // that thread before the push that makes the stack non-empty.
    std::atomic<pthread_t> scopeThread_{};
    // The stack as an error entry lists it (under the state lock).
    std::vector<const char*> scopes_;
    // (The configuration file is opened and closed by each write.)
    osFileWriter errorFile_, traceFile_, eventFile_;
    // The error file was found past its limit in this run.
    bool errorFileFull_ = false;
    // The entry being written (under the state lock), built whole and
    // written at once; its storage is kept for the next entry.
    std::string entry_;
};
