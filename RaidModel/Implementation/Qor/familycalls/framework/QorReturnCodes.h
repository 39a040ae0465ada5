// The translation of the framework's status and unavailable-reason texts
// into firmware-API status codes, so that a framework-family controller's
// failures reach callers in the same status record as a firmware-API
// controller's.
#pragma once

#include "fsaapi/base/FsaStatus.h"

#include <cstddef>
#include <map>
#include <string>

// One text with its code; the table ends with the marker text, which has
// no code of its own.
struct QorReturnCodeRow {
    const char* text;
    FSA_STATUS code;
};

// Every framework text with a code, in table order, then the end marker.
const QorReturnCodeRow* returnCodeString();
std::size_t returnCodeStringCount();
extern const char* const ReturnCodeEndMarker;

// The process-wide table, empty until the first framework-family
// controller is built.
extern std::map<std::string, FSA_STATUS> returnCodeMap;

// Stores every row of the table in returnCodeMap; filling twice leaves the
// same table.
void IntializeReturnCodesForBrisnelController();

// The code of `text`. A text the table does not hold (a new reason, the
// empty reason of a failure that names none) is a general failure (6),
// never success.
FSA_STATUS getFsaReturnCode(const char* text);
inline FSA_STATUS getFsaReturnCode(const std::string& text) { return getFsaReturnCode(text.c_str()); }
