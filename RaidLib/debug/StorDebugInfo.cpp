#include "RaidLib/debug/StorDebugInfo.h"

#include "RaidLib/debug/DebugEntryText.h"
#include "RaidLib/locks/OsThreadLocker.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorTimeInfo.h"
#include "RaidLib/locks/UnixLocker.h"
#include "common/streams/ReplacedFile.h"
#include "common/text/DigitText.h"
#include "platform/Kernel.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <pthread.h>
#include <sys/stat.h>

namespace {

// Adapter types whose lock file names the process locks of families 7 and 12.
constexpr int Family7LockType = 512;
constexpr int Family12LockType = 1792;

unsigned threadNumber()
{
    return static_cast<unsigned>(static_cast<uint64_t>(pthread_self()) & 0xffffffffu);
}

const char* baseName(const char* path)
{
    if (path == nullptr)
        return "???";
    if (const char* slash = std::strrchr(path, '/'))
        return slash + 1;
    if (const char* backslash = std::strrchr(path, '\\'))
        return backslash + 1;
    return path;
}

const char* scopeName(const char* name) { return name != nullptr ? name : "???" "()"; }

// Writes an entry built in one text with one write.
// A debug file's lock, given up when the write ends, by return or by
// exception.
struct HeldFile {
    osFileWriter& file;
    ~HeldFile() { file.UnLock(); }
};

void writeEntry(osFileWriter& file, const std::string& entry)
{
    file.Write(entry.data(), static_cast<unsigned>(entry.size()));
}

} // namespace

StorDebugInfo::StorDebugInfo(EnumNexlorType type, osThreadLocker* locker)
    : libType(type), threadLocker(locker)
{
    if (threadLocker == nullptr)
        threadLocker = new (std::nothrow) osThreadLocker();
    if (type == 7)
        processLocker = new (std::nothrow) UnixLocker(Family7LockType, nullptr);
    else if (type == 12)
        processLocker = new (std::nothrow) UnixLocker(Family12LockType, nullptr);
    if (libType < 0 || libType >= StorDebugFamilies || libType == 3 || libType == 4)
        libType = NEXLOR_TYPE_UNKNOWN;

    std::snprintf(gStorDebugFilePath, sizeof gStorDebugFilePath, "%s",
                  Platform::path("/var/log/").c_str());
    const std::string base = std::string(gStorDebugFilePath) + storDebugFilePrefix[libType];
    errorPath = base + "error.txt";
    tracePath = base + "trace.txt";
    configPath = base + "config.xml";
    eventPath = base + "events.txt";
}

StorDebugInfo::~StorDebugInfo()
{
    if (threadLocker != pNexlorGlobalThreadLocker)
        delete threadLocker;
    delete processLocker;
}

bool StorDebugInfo::FlagsEnabled(uint64_t mask) const
{
    return ((defaultFlags | runtimeFlags) & mask) == mask;
}

size_t StorDebugInfo::traceDepth() const { return traceStack_.depth(); }

// Only the thread that holds the thread lock changes the stack and opens
// or closes the trace file, so it reads both without the state lock (other
// threads only read them, the file under the state lock), and the process
// lock is waited for without blocking other threads' prints.
// The thread lock is taken by a thread's outermost scope and given up at
// its exit; the scopes inside it run while the thread holds it and take no
// level of their own: an exit that leaves the stack empty gives it up.
// (A scope whose name found no room on the stack takes a level, which the
// exit that finds the stack empty gives up again.)
// Lock order: the thread lock, then the process lock; the object model's
// locks (a System's) only after the thread lock (see StorDebugTraceLock).
// A context without a thread lock keeps its threads' scopes apart with the
// state lock instead.
void StorDebugInfo::TraceStackPush(uint64_t mask, const char* name)
{
    name = scopeName(name);
    if (threadLocker == nullptr) {
        const bool outermost = traceStack_.depth() == 0;
        if (outermost && processLocker != nullptr)
            processLocker->getLock();
        std::lock_guard<std::recursive_mutex> guard(state_);
        enterScope(mask, name, outermost);
        return;
    }
    if (inOwnScope()) {
        if (!enterScope(mask, name, false))
            threadLocker->Lock();
        return;
    }
    threadLocker->Lock();
    const bool outermost = traceStack_.depth() == 0;
    if (outermost) {
        scopeThread_.store(pthread_self(), std::memory_order_relaxed);
        if (processLocker != nullptr)
            processLocker->getLock();
    }
    enterScope(mask, name, outermost);
}

bool StorDebugInfo::enterScope(uint64_t mask, const char* name, bool outermost)
{
    if (outermost) {
        // Opened as the error file is (a regular file only, a link at the
        // name not followed, for appending: every line lands whole at the
        // end, whatever other runs wrote since) and kept open while the
        // name stands for it, so that its lock is found once; a trace file
        // past its limit takes no more.
        std::lock_guard<std::recursive_mutex> guard(state_);
        if (traceFile_.IsOpen() && !traceFile_.StillNamed())
            traceFile_.Close();
        if (!traceFile_.IsOpen())
            traceFile_.OpenToAppend(tracePath.c_str(), false);
        if (traceFile_.IsOpen() && traceFile_.Size() > TraceFileLimit)
            traceFile_.Close();
        if (traceFile_.IsOpen())
            runtimeFlags |= TraceMask;
    }
    if (traceFile_.IsOpen() && FlagsEnabled(mask))
        TracePrintf(mask, outermost, "%s IN", name);
    return traceStack_.push(name);
}

void StorDebugInfo::TraceStackPop(uint64_t mask, const char* name)
{
    name = scopeName(name);
    bool outermost = false;
    if (threadLocker != nullptr) {
        outermost = leaveScope(mask, name);
    } else {
        std::lock_guard<std::recursive_mutex> guard(state_);
        outermost = leaveScope(mask, name);
    }
    if (!outermost)
        return;
    if (processLocker != nullptr)
        processLocker->releaseLock();
    if (threadLocker != nullptr)
        threadLocker->UnLock();
}

bool StorDebugInfo::leaveScope(uint64_t mask, const char* name)
{
    traceStack_.pop();
    if (traceFile_.IsOpen() && FlagsEnabled(mask))
        TracePrintf(mask, false, "%s OUT", name);
    const bool outermost = traceStack_.depth() == 0;
    if (outermost && (runtimeFlags & TraceMask)) {
        std::lock_guard<std::recursive_mutex> guard(state_);
        runtimeFlags &= ~TraceMask;
    }
    return outermost;
}

void StorDebugInfo::appendTraceLineStart(std::string& entry, size_t depth) const
{
    StorTimeInfo now(false);
    DebugEntryText::appendTimePrefix(entry, threadNumber(), now, pNexlorAppName);
    for (size_t level = 0; level < depth; ++level) {
        if (level < sizeof debugAlignChars) {
            entry += debugAlignChars[level];
            entry += "   ";
        } else {
            entry += "|   ";
        }
    }
}

void StorDebugInfo::TraceVPrintf(uint64_t mask, const char* fmt, va_list args, bool dateLine)
{
    std::lock_guard<std::recursive_mutex> guard(state_);
    if (!traceFile_.IsOpen() || !FlagsEnabled(mask) || fmt == nullptr)
        return;
    // A trace file another process keeps locked past the run's one wait
    // takes the line unlocked, as a writer that takes no lock writes it.
    traceFile_.Lock();
    const HeldFile held{traceFile_};
    entry_.clear();
    if (dateLine)
        DebugEntryText::appendDateLine(entry_, threadNumber(), StorTimeInfo(false));
    appendTraceLineStart(entry_, traceStack_.depth());
    DebugEntryText::appendFormatted(entry_, fmt, args);
    entry_ += '\n';
    writeEntry(traceFile_, entry_);
}

void StorDebugInfo::TracePrintf(uint64_t mask, bool dateLine, const char* fmt, ...)
{
    try {
        va_list args;
        va_start(args, fmt);
        TraceVPrintf(mask, fmt, args, dateLine);
        va_end(args);
    } catch (...) {
    }
}

bool StorDebugInfo::beginErrorEntry()
{
    // The file is opened without a stream (the entry is written as one
    // block) and measured through the descriptor just opened (a new file
    // holds 0 bytes). A link put in place of the file is not followed. It
    // stays open from one entry to the next while the name stands for it,
    // so that its lock is found once a run. A file found full is measured
    // once a run: it takes no more entries in this run.
    if (errorFileFull_)
        return false;
    if (errorFile_.IsOpen() && !errorFile_.StillNamed())
        errorFile_.Close();
    if (!errorFile_.IsOpen() && !errorFile_.OpenUnbuffered(errorPath.c_str(), "a+", false))
        return false;
    if (errorFile_.Size() > ErrorFileLimit) {
        errorFile_.Close();
        errorFileFull_ = true;
        return false;
    }
    // Opened to append: every write lands at the end without a seek. An
    // error file another process keeps locked past the run's one wait
    // takes the entry unlocked.
    errorFile_.Lock();
    entry_.clear();
    return true;
}

void StorDebugInfo::endErrorEntry()
{
    // Whole or not at all: a part of an entry would run into the next. An
    // entry the file cannot take (a full disk, a size limit) is left out,
    // unsaid, as every failure of these files is.
    if (errorFile_.AppendWhole(entry_.data(), static_cast<unsigned>(entry_.size())) != 0) {
        // Left out.
    }
    // The file stays open for the next entry, with its lock file: each
    // entry takes and gives up the lock.
    errorFile_.UnLock();
}

void StorDebugInfo::appendMessageLine(size_t depth, const char* fmt, va_list args)
{
    DebugEntryText::appendIndent(entry_, pSkipTime, depth);
    DebugEntryText::appendFormatted(entry_, fmt, args);
    entry_ += '\n';
}

void StorDebugInfo::ErrorVPrintf(const char* file, int line, const char* fmt, va_list args)
{
    std::lock_guard<std::recursive_mutex> guard(state_);
    if (!FlagsEnabled(ErrorMask) || fmt == nullptr)
        return;
    if (beginErrorEntry()) {
        StorTimeInfo now(false);
        DebugEntryText::appendDateLine(entry_, threadNumber(), now);
        DebugEntryText::appendTimePrefix(entry_, threadNumber(), now, pNexlorAppName);
        entry_ += baseName(file);
        entry_ += ": Line #: ";
        Common::appendDecimal(entry_, line);
        entry_ += '\n';
        const size_t depth = traceStack_.copy(scopes_);
        for (size_t level = 0; level < depth; ++level) {
            DebugEntryText::appendIndent(entry_, pSkipTime, level);
            entry_ += scopes_[level];
            entry_ += '\n';
        }
        appendMessageLine(depth, fmt, args);
        endErrorEntry();
    }
    TraceVPrintf(TraceMask, fmt, args, false);
}

void StorDebugInfo::ExtraErrorVPrintf(const char* fmt, va_list args)
{
    std::lock_guard<std::recursive_mutex> guard(state_);
    if (!FlagsEnabled(ErrorMask) || fmt == nullptr)
        return;
    if (beginErrorEntry()) {
        appendMessageLine(traceStack_.depth(), fmt, args);
        endErrorEntry();
    }
    TraceVPrintf(TraceMask, fmt, args, false);
}

void StorDebugInfo::EventPrintf(const char* text)
{
    if (text == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> guard(state_);
    // Opened once for the run as the error file is: a regular file only,
    // a link at the name not followed, for appending.
    if (!eventFile_.IsOpen() && eventFile_.OpenToAppend(eventPath.c_str(), false) &&
        eventFile_.Size() > EventFileLimit)
        eventFile_.Close();
    if (!eventFile_.IsOpen())
        return;
    // Held past the run's one wait by another process: written unlocked.
    eventFile_.Lock();
    if (eventFile_.Size() <= EventWriteLimit) {
        const HeldFile held{eventFile_};
        eventFile_.WriteText(text);
        return;
    }
    eventFile_.WriteText("<!-- File size limit exceeded.  Event logging stopped. -->\n");
    eventFile_.Close();
}

void StorDebugInfo::ConfigPrintf(const char* text)
{
    std::lock_guard<std::recursive_mutex> guard(state_);
    if (!FlagsEnabled(ConfigMask) || text == nullptr)
        return;
    // Written whole beside the file and moved over it, by the rule of the
    // program's own files: a pipe, a device node, a folder or a link at the
    // name (one to nothing too) is refused unopened, and a failed write
    // leaves the previous file as it was; silent on failure.
    Common::ReplacedFile file(configPath, osFileWriter::CreateMode, Common::NamedFile::Links::Refused);
    // The file holds the whole configuration: keep it private even when it
    // was left readable by an earlier version.
    if (!file.isOpen() || Platform::current().changeMode(file.descriptor(), osFileWriter::CreateMode) != 0)
        return;
    StorTimeInfo now(false);
    char head[256];
    const int length = std::snprintf(head, sizeof head,
                                     "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<!-- %s %02d%s%04d (tz=%d) -->\n"
                                     "<!-- %02d:%02d:%02d.%03d %8.8s: -->\n",
                                     now.DayOfWeekAbbrev(), now.day, now.MonthAbbrev(), now.year, now.minutesWest,
                                     now.hour, now.minute, now.second, now.millisecond, pNexlorAppName);
    if (length < 0 || static_cast<size_t>(length) >= sizeof head)
        return;
    if (file.write(std::string(head, static_cast<size_t>(length)) + text + "\n"))
        file.commit();
}
