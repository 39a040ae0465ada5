// The process-wide settings of one invocation. The program entry sets them
// before any command runs; commands, prompts, printers and log writers only
// read them.
#pragma once

#include "RaidLib/types/Ret.h"

#include <cstdint>
#include <cstdio>
#include <string>

extern int32_t QELM_DEVELOPER_MODE; // hidden commands listed, their help shown
extern int32_t QELM_DEBUG;          // commands' debug lines on standard error
extern int32_t prompt;              // 0 after noprompt: confirmations answer yes
extern bool disableQelmLog;         // nologs: no event or error-log entries

extern bool useUserEventLog;
extern std::string userEventLog;
extern bool useUserErrorLog;
extern std::string userErrorLog;

extern std::string logFilePath;    // the log folder, under the kernel root
extern std::string logEntryAction; // prefix of the outcome entry
extern std::string cliEchoStr;     // the echo of the command line

extern char** argv2;
extern int argc2;

// 0 both families or none, 1 first family only, 2 second family only.
extern int32_t controllerType;
// 3 every controller in HBA mode, 4 otherwise.
extern int32_t controllerMode;

extern Ret returnCodes; // the result of the command's last library call
extern Ret internalRet;

// The stream of the configuration printers.
extern FILE* CONFIGOUT;

namespace Frontend {

// The longest texts the settings keep.
constexpr size_t LogPathLimit = 528;
constexpr size_t LogEntryActionLimit = 103;
constexpr size_t EchoLimit = 1024;

// Every setting back to its value at process start.
void resetSettings();

// Flushes standard output.
void flushAll();

} // namespace Frontend
