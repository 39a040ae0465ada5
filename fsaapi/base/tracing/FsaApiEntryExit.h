// The guard every API function opens with its own name for the whole of
// its run. It writes the call trace "/var/log/fsaapi.txt" when that file
// exists (readable and writable): an "In" line at entry and an "Out" line
// at exit, indented by the calling thread's nesting depth, and free lines
// from inside the call. Nothing is ever created, and no failure of tracing
// reaches the caller.
#pragma once

#include "fsaapi/base/FsaStatus.h"

#include <cstdint>

class FsaApiEntryExit {
public:
    explicit FsaApiEntryExit(const char* name);
    ~FsaApiEntryExit();
    FsaApiEntryExit(const FsaApiEntryExit&) = delete;
    FsaApiEntryExit& operator=(const FsaApiEntryExit&) = delete;

    uint64_t threadId() const { return m_threadId; }

    // One trace line with `text` after the call's name.
    void logToFile(const char* text) const;
    // One formatted trace line (cut at 511 characters). Texts that come from
    // the adapter are passed as arguments, never as the format.
    void logToFileV(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    static constexpr unsigned MaxNameLength = 255;

private:
    // Whether the call trace takes lines in this call, and one line when
    // it does.
    bool traced() const;
    void logLine(const char* text) const;

    uint64_t m_threadId;
    // Whether the call trace takes lines, asked at entry unless the logs
    // are off then (and at the first line after they are turned on): the
    // answer stays the one the run found, so the guard keeps it for its
    // other line.
    mutable bool m_asked = false;
    mutable bool m_traced = false;
    char m_name[MaxNameLength + 1];
};

// Turns both trace files off for the rest of the process.
FSA_STATUS FsaDisableDebugLogs();
bool FsaDebugLogsDisabled();
// Writes a time-stamped formatted line to the call trace: the characters
// written, or 0.
int FsaDebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
