// The flags and parameters of a performance mode as the performance-mode
// commands name, show, save and read them, and the fields of the 64-byte
// parameter record (PERF_MODE_PARAMS) exchanged with the library, read and
// written at their offsets.
#pragma once

#include "fsaapi/adapter/FsaSpmParameters.h"

#include <cstdint>

class Adapter;
class NexlorPlugin;

namespace Performance {

constexpr int FlagCount = 8;
constexpr int ParameterCount = 13;

// The record's fields.
constexpr uint32_t FlagValidMask = PERF_MASK;          // bit n-1: flag n carried
constexpr uint32_t ParameterValidMask = PERF_MASK + 4; // bit n-1: parameter n carried
constexpr uint32_t FlagValueMask = PERF_VALUES + 4;    // bit n-1: flag n enabled
constexpr uint32_t ByteParameters = PERF_VALUES + 8;   // parameters 1 to 12
constexpr uint32_t WordParameter = ByteParameters + 12; // parameter 13

struct Flag {
    int number;
    const char* word; // on the command line
    const char* key;  // in files and listings
};

enum class Storage { Byte, SizeExponent, Word };

struct Parameter {
    int number;
    const char* word;
    const char* key;
    const char* helpKey; // as the help text names it
    Storage storage;
};

// In flag and in parameter order.
const Flag* flags();
const Parameter* parameters();
const Flag* flagByWord(const char* word);
const Parameter* parameterByWord(const char* word);

// The user-facing mode numbers 1 to 4 as modes; -1 for another number.
int modeOfNumber(int number);
constexpr int UserDefined = 29;
constexpr int MinimumValues = 30;
constexpr int MaximumValues = 31;

// Field access of a record.
uint32_t mask(const PERF_MODE_PARAMS& record, uint32_t field);
void setMask(PERF_MODE_PARAMS& record, uint32_t field, uint32_t value);
bool flagCarried(const PERF_MODE_PARAMS& record, int flag);
bool flagEnabled(const PERF_MODE_PARAMS& record, int flag);
bool parameterCarried(const PERF_MODE_PARAMS& record, int parameter);
// The stored value: the byte (for sizes the exponent) or the 32-bit word.
uint32_t storedValue(const PERF_MODE_PARAMS& record, const Parameter& parameter);
void store(PERF_MODE_PARAMS& record, const Parameter& parameter, uint32_t value);
// The value as shown and saved: sizes in KB (2 to the stored power).
uint64_t shownValue(const PERF_MODE_PARAMS& record, const Parameter& parameter);
void clear(PERF_MODE_PARAMS& record);

// The tests GETPERFORM and SETCUSTOMMODE make before they read: the
// controller (no tree 1, none 6), its family (2), the performance-mode
// feature when asked for and the user-defined mode feature (2), and its
// supported modes (17). 0 with the controller when every test passes.
int checkController(NexlorPlugin* library, int32_t number, bool performanceModeFeature, Adapter*& controller);

} // namespace Performance
