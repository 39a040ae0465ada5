// Appending one piece of text to a trace file that already exists: the
// file is opened for each piece, without following a link, with the
// process's file-creation mask 077 during the open, and closed again.
#pragma once

#include <string>

// True when the trace file `absolute` (a kernel path such as
// "/var/log/fsaapi.txt") exists and is readable and writable. Inside an API
// call the answer is the one found at the first test of that file in the
// thread's outermost call: a trace switched on or off by creating or
// removing the file takes effect from the next call, and a call's nested
// calls and its FIBs do not test the file again.
bool FsaTraceFileUsable(const char* absolute);
// True when the trace file is usable, is a regular file, and `text` was
// appended to it.
bool FsaAppendToTraceFile(const char* absolute, const std::string& text);

// The calling thread enters and leaves an API call (nested calls count).
void FsaTraceCallBegins();
void FsaTraceCallEnds();
// FsaTraceCallBegins, then FsaTraceFileUsable(absolute): the call is
// entered even when the test fails.
bool FsaTraceCallBeginsTesting(const char* absolute);

// "hh:mm:ss.mmm" of the current local time, as "%02d:%02d:%02d.%03d".
std::string FsaTraceTimeText();
