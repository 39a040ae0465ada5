#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/base/tracing/FsaEnableDebugLogs.h"

#include "fsaapi/base/tracing/FsaTraceFile.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <string>

namespace {

constexpr const char* CallTrace = "/var/log/fsaapi.txt";
constexpr unsigned IndentSlots = 10;
constexpr int64_t MaxIndent = 15;

std::atomic<bool> fsaDisableDebugLog{false};

// The nesting depth of each tracing thread (thread 0 marks a free slot),
// and the pending depth change of the next line.
struct IndentSlot {
    std::atomic<uint64_t> thread{0};
    int64_t depth = 0;
};
IndentSlot tIndent[IndentSlots];
std::atomic<int32_t> indent{0};

IndentSlot* slotOf(uint64_t thread)
{
    for (IndentSlot& slot : tIndent)
        if (slot.thread == thread)
            return &slot;
    for (IndentSlot& slot : tIndent) {
        uint64_t free = 0;
        if (slot.thread.compare_exchange_strong(free, thread)) {
            slot.depth = 0;
            return &slot;
        }
    }
    return nullptr;
}

void writeLine(uint64_t thread, const char* name, const char* text)
{
    if (fsaDisableDebugLog)
        return;
    std::string blanks;
    if (IndentSlot* slot = slotOf(thread)) {
        int64_t depth = slot->depth + indent.exchange(0);
        if (depth < 0)
            depth = 0;
        slot->depth = depth;
        blanks.assign(static_cast<size_t>(2 * (depth <= MaxIndent ? depth : MaxIndent)), ' ');
    }
    char head[64];
    std::snprintf(head, sizeof head, "%.4llX | ", static_cast<unsigned long long>(thread));
    std::string line = head + FsaTraceTimeText() + " | " + blanks + " " + name + " " + text + "\n";
    FsaAppendToTraceFile(CallTrace, line);
}

} // namespace

FsaApiEntryExit::FsaApiEntryExit(const char* name) : m_threadId(static_cast<uint64_t>(pthread_self()))
{
    // The name is copied only for a call whose lines the trace may take:
    // once the file was asked and is not there, no line of this call is
    // written (the answer stays for the whole run), and nearly every call
    // runs so.
    m_name[0] = '\0';
    bool lines = true;
    if (!fsaDisableDebugLog) {
        m_traced = FsaTraceFileUsable(CallTrace);
        m_asked = true;
        lines = m_traced;
    }
    if (lines) {
        const char* text = name != nullptr ? name : "";
        const size_t length = strnlen(text, MaxNameLength);
        std::memcpy(m_name, text, length);
        m_name[length] = '\0';
        try {
            logLine("In");
        } catch (...) {
        }
    }
    indent = 1;
}

FsaApiEntryExit::~FsaApiEntryExit()
{
    indent = indent != 0 ? 0 : -1;
    // A call that found no file writes no line.
    if (!m_asked || m_traced) {
        try {
            logLine("Out");
        } catch (...) {
        }
    }
}

bool FsaApiEntryExit::traced() const
{
    if (fsaDisableDebugLog)
        return false;
    if (!m_asked) {
        m_traced = FsaTraceFileUsable(CallTrace);
        m_asked = true;
    }
    return m_traced;
}

void FsaApiEntryExit::logLine(const char* text) const
{
    // Without the file nothing is written and no depth changes.
    if (traced())
        writeLine(m_threadId, m_name, text);
}

void FsaApiEntryExit::logToFile(const char* text) const { logLine(text != nullptr ? text : ""); }

void FsaApiEntryExit::logToFileV(const char* format, ...) const
{
    // Nothing is formatted for a file that takes no line.
    if (format == nullptr || !traced())
        return;
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    logToFile(text);
}

FSA_STATUS FsaDisableDebugLogs()
{
    fsaDisableDebugLog = true;
    return FSA_STS_SUCCESS;
}

bool FsaDebugLogsDisabled() { return fsaDisableDebugLog; }

void FsaEnableDebugLogs() { fsaDisableDebugLog = false; }

int FsaDebugPrintf(const char* format, ...)
{
    if (fsaDisableDebugLog || format == nullptr)
        return 0;
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    const std::string line = FsaTraceTimeText() + " " + text + "\n";
    return FsaAppendToTraceFile(CallTrace, line) ? static_cast<int>(line.size()) : 0;
}
