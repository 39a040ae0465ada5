// The files a controller-log reader writes in the debug directory (the
// monitor log and its CSV form): each is written beside its name and put
// in place only once whole, so that a full disk or a failed write leaves
// no cut file under the name, and the reader fails instead of naming it.
#pragma once

#include "RaidLib/types/Ret.h"
#include "common/streams/ReplacedFile.h"

namespace QorLogFile {

// The permissions of a log file the readers create.
constexpr mode_t Mode = 0600;

// Puts `file` in place. When it could not be written whole (or not even
// opened), `ret` fails with -3 and the errno as its signed value, and the
// error line names the file; the first failure `ret` already holds stays.
bool placed(Common::ReplacedFile& file, Ret& ret, const char* source, int line);

} // namespace QorLogFile
