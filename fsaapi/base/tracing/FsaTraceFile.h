// Appending one piece of text to a trace file that already exists. Each
// file is looked up once a run, at its first use: only a regular file of
// that very name that the process may read and write is taken (a link at
// the name is not followed, a FIFO, device node or folder there is
// refused unopened and never waited on), and nothing is ever made. A file
// found stays open for the run and takes each piece with one appending
// write, so that a crash loses no piece written; a file missing at the
// run's first look takes nothing in that run.
#pragma once

#include <string>

// True when the trace file `absolute` (a kernel path such as
// "/var/log/fsaapi.txt") was found for this run.
bool FsaTraceFileUsable(const char* absolute);
// True when the trace file is usable and took `text` whole.
bool FsaAppendToTraceFile(const char* absolute, const std::string& text);

// "hh:mm:ss.mmm" of the current local time, as "%02d:%02d:%02d.%03d".
std::string FsaTraceTimeText();
