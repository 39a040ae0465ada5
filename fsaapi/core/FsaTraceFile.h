// Appending one piece of text to a trace file that already exists: the
// file is opened for each piece, without following a link, with the
// process's file-creation mask 077 during the open, and closed again.
#pragma once

#include <string>

// True when the trace file `absolute` (a kernel path such as
// "/var/log/fsaapi.txt") exists, is a regular file and is readable and
// writable, and `text` was appended to it.
// True when the trace file `absolute` exists and is readable and writable.
bool FsaTraceFileUsable(const char* absolute);
bool FsaAppendToTraceFile(const char* absolute, const std::string& text);

// "hh:mm:ss.mmm" of the current local time, as "%02d:%02d:%02d.%03d".
std::string FsaTraceTimeText();
