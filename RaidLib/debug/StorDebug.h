// The library's debug module: one debug context per library family, and
// the free functions through which every layer writes trace lines, error
// entries, event texts and configuration XML to its family's files.
//
// The print functions resolve the family (0, negative or above 14 means
// gStorDebugDefaultNexlorType), do nothing when the family has no context,
// and never let a failure or an exception out.
#pragma once

#include "RaidLib/library/NexlorType.h"

#include <cstdint>

class StorDebugInfo;
class osThreadLocker;

constexpr int StorDebugFamilies = 15;

extern StorDebugInfo* storDebugInfo[StorDebugFamilies];
extern uint64_t storDebugInstanceCounter[StorDebugFamilies];
extern const char* const storDebugFilePrefix[16];
extern char gStorDebugFilePath[528];
extern int gStorDebugDefaultNexlorType;
extern const char* pNexlorAppName;
extern const char* const pSkipTime;
extern char debugAlignChars[62];
extern bool debugAlignCharsInit;
// Set once by the library object when debug logs are switched off.
extern bool disableDebugLog;
// The library's global lock; guards creation and deletion of contexts.
extern osThreadLocker* pNexlorGlobalThreadLocker;

void InitDebugAlignChars();
void doStorDebugInitialization(EnumNexlorType type);
void doStorDebugCleanup(EnumNexlorType type);
void StorDebugDeleteAll();

// The context of a family after resolving it; null when there is none.
StorDebugInfo* StorDebugContext(int type);

// The family's trace lock, which every traced scope of the family holds
// from its entry to its exit; null when the family has no context. Lock
// order: this lock before any lock of the object model (a System's lock).
// Code that takes such a lock and then opens traced scopes (deleting
// objects does) takes this one first.
osThreadLocker* StorDebugTraceLock(int type);

void StorEventPrintf(EnumNexlorType type, const char* text);
void StorConfigPrintf(EnumNexlorType type, const char* text);
void QorTracePrintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void QorTracePrintfL2(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void STORDBG(EnumNexlorType type, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void STORDBGL2(EnumNexlorType type, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void StorTracePrintf(EnumNexlorType type, uint64_t mask, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));
// Nothing while disableDebugLog is set.
void QorErrorPrintf(const char* file, int line, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));
// Written also while disableDebugLog is set.
void StorErrorPrintf(EnumNexlorType type, const char* file, int line, const char* fmt, ...)
    __attribute__((format(printf, 4, 5)));
void QorExtraErrorPrintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
