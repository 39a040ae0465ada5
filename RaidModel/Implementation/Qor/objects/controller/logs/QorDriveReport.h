// The frame of a controller's drive health reports (the SATA drives' SMART
// report and the SAS drives' one): an empty buffer refused with "Buffer
// must be greater than zero in size", the start tag naming the controller,
// the time and the controller's vendor, name and serial number, each
// drive's part, the closing tag, the "Exception Caught" line for anything
// thrown, and the caller's buffer finished (-14 with an empty text for a
// report it cannot hold).
#pragma once

#include "RaidLib/types/Ret.h"

#include <functional>

class QorAdapter;
class VStream;

// `getter` names the report's function ("getSmartStats") in the trace and
// the overflow line; `tag` is the report's element. `drives` writes the
// drives' parts. `whole`, when given, tells whether the report reached
// the caller whole.
Ret writeQorDriveReport(const QorAdapter& adapter, const char* getter, const char* tag, char* out,
                        unsigned long& size, const std::function<void(VStream&, Ret&)>& drives,
                        bool* whole = nullptr);
