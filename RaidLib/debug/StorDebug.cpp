/*
 * Keeps a counted debug context for each initialized family and routes prints to it.
 * Initialization creates the context when its slot is empty, and the cleanup that brings the count
 * to zero deletes it, both under the global lock. The printf-style functions pack their arguments
 * into a va_list, and StorDebugContext picks the context that formats and writes them. Prints for
 * a family without a context are dropped.
 */
#include "RaidLib/debug/StorDebug.h"

#include "RaidLib/locks/OsThreadLocker.h"
#include "RaidLib/debug/StorDebugInfo.h"

#include <cstdarg>
#include <new>

StorDebugInfo* storDebugInfo[StorDebugFamilies] = {};
// Family 9 starts counted once, so that cleanups alone never end it.
uint64_t storDebugInstanceCounter[StorDebugFamilies] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
                                                        0, 0, 0, 0, 0};
// Indexed by family number and put before the file names by StorDebugInfo, so family 9 writes its
// errors to qorerror.txt.
const char* const storDebugFilePrefix[16] = {
    "unk",  "lib1",  "lib2",  "lib3",  "lib4",  "lib5",  "lib6",  "lib7",
    "lib8", "qor",   "lib10", "lib11", "lib12", "lib13", "lib14", "end"};
char gStorDebugFilePath[528] = "";
int gStorDebugDefaultNexlorType = NEXLOR_TYPE_QOR;
const char* pNexlorAppName = "veldran";
const char* const pSkipTime = "                   ";
char debugAlignChars[62];
bool debugAlignCharsInit = false;
bool disableDebugLog = false;
osThreadLocker* pNexlorGlobalThreadLocker = nullptr;

// Gives each of the first 62 scope depths its own mark in trace lines: depth 0 is '0', 10 is 'a',
// 36 is 'A' and 61 is 'Z'.
void InitDebugAlignChars()
{
    int level = 0;
    for (char c = '0'; c <= '9'; ++c)
        debugAlignChars[level++] = c;
    for (char c = 'a'; c <= 'z'; ++c)
        debugAlignChars[level++] = c;
    for (char c = 'A'; c <= 'Z'; ++c)
        debugAlignChars[level++] = c;
    debugAlignCharsInit = true;
}

namespace {

bool isFamily(int type) { return type >= 0 && type < StorDebugFamilies; }

} // namespace

void doStorDebugInitialization(EnumNexlorType type)
{
    if (!isFamily(type))
        return;
    try {
        osThreadLockerGrabber guard(pNexlorGlobalThreadLocker);
        if (!debugAlignCharsInit)
            InitDebugAlignChars();
        if (storDebugInfo[type] == nullptr) {
            try {
                // With a null locker the context makes its own thread lock, so tracing in one
                // family does not hold up another.
                storDebugInfo[type] = new StorDebugInfo(type, nullptr);
            } catch (...) {
                storDebugInfo[type] = nullptr;
            }
        }
        // Counted even when the context could not be created, so that every initialization can be
        // paired with one cleanup; the next initialization tries again.
        ++storDebugInstanceCounter[type];
    } catch (...) {
    }
}

void doStorDebugCleanup(EnumNexlorType type)
{
    if (!isFamily(type))
        return;
    osThreadLockerGrabber guard(pNexlorGlobalThreadLocker);
    if (storDebugInstanceCounter[type] == 0)
        return;
    // After two initializations of a family that started at 0, the first cleanup goes from 2 to 1
    // and keeps the context; the second deletes it.
    if (--storDebugInstanceCounter[type] == 0 && storDebugInfo[type] != nullptr) {
        delete storDebugInfo[type];
        storDebugInfo[type] = nullptr;
    }
}

void StorDebugDeleteAll()
{
    // Taken by reference so that the slot itself is cleared. The counters stay as they are.
    for (StorDebugInfo*& context : storDebugInfo) {
        delete context;
        context = nullptr;
    }
}

StorDebugInfo* StorDebugContext(int type)
{
    if (type <= 0 || type >= StorDebugFamilies)
        type = gStorDebugDefaultNexlorType;
    // The default is a changeable global, so it is checked too before it indexes the array.
    return isFamily(type) ? storDebugInfo[type] : nullptr;
}

osThreadLocker* StorDebugTraceLock(int type)
{
    StorDebugInfo* context = StorDebugContext(type);
    // Also null when the context exists but its lock could not be allocated.
    return context != nullptr ? context->threadLocker : nullptr;
}

namespace {

// Exceptions end here, so the variadic callers always reach their va_end.
void traceLine(int type, uint64_t mask, const char* fmt, va_list args)
{
    try {
        if (StorDebugInfo* context = StorDebugContext(type))
            context->TraceVPrintf(mask, fmt, args, false);
    } catch (...) {
    }
}

void errorEntry(int type, const char* file, int line, const char* fmt, va_list args)
{
    try {
        if (StorDebugInfo* context = StorDebugContext(type))
            context->ErrorVPrintf(file, line, fmt, args);
    } catch (...) {
    }
}

// Both bits, 0x40 and 0x20, must be enabled, because FlagsEnabled asks for the whole mask.
constexpr uint64_t SecondLevelMask = 0x60;

} // namespace

void StorEventPrintf(EnumNexlorType type, const char* text)
{
    try {
        if (StorDebugInfo* context = StorDebugContext(type))
            context->EventPrintf(text);
    } catch (...) {
    }
}

void StorConfigPrintf(EnumNexlorType type, const char* text)
{
    try {
        // Replaces the family's configuration file as a whole, where events are appended.
        if (StorDebugInfo* context = StorDebugContext(type))
            context->ConfigPrintf(text);
    } catch (...) {
    }
}

void QorTracePrintf(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    traceLine(NEXLOR_TYPE_QOR, StorDebugInfo::TraceMask, fmt, args);
    va_end(args);
}

void QorTracePrintfL2(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    traceLine(NEXLOR_TYPE_QOR, SecondLevelMask, fmt, args);
    va_end(args);
}

void STORDBG(EnumNexlorType type, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    traceLine(type, StorDebugInfo::TraceMask, fmt, args);
    va_end(args);
}

void STORDBGL2(EnumNexlorType type, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    traceLine(type, SecondLevelMask, fmt, args);
    va_end(args);
}

void StorTracePrintf(EnumNexlorType type, uint64_t mask, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    traceLine(type, mask, fmt, args);
    va_end(args);
}

void QorErrorPrintf(const char* file, int line, const char* fmt, ...)
{
    // Leaves before va_start, which would need a matching va_end.
    if (disableDebugLog)
        return;
    va_list args;
    va_start(args, fmt);
    errorEntry(NEXLOR_TYPE_QOR, file, line, fmt, args);
    va_end(args);
}

void StorErrorPrintf(EnumNexlorType type, const char* file, int line, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    errorEntry(type, file, line, fmt, args);
    va_end(args);
}

void QorExtraErrorPrintf(const char* fmt, ...)
{
    if (disableDebugLog)
        return;
    va_list args;
    va_start(args, fmt);
    // Caught inside the function so that va_end still runs. This entry has no date, source line or
    // scope list, just the indented message.
    try {
        if (StorDebugInfo* context = StorDebugContext(NEXLOR_TYPE_QOR))
            context->ExtraErrorVPrintf(fmt, args);
    } catch (...) {
    }
    va_end(args);
}
