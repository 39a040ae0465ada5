#include "frontend/commands/tuning/PerformanceParameters.h"

#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "fsaapi/base/fib/FsaBytes.h"

namespace Performance {

namespace {

constexpr Flag Flags[FlagCount] = {
    {1, "REPPREFET", "CACHE_REPRESSPREFETCHING"},
    {2, "IOSORT", "CACHE_IO_SORTING"},
    {3, "INSLRU", "CACHE_INSERT_LRU"},
    {4, "DYNSHARE", "CACHE_DYNAMIC_SHARING"},
    {5, "RLOADBYPASS", "CACHE_READ_LOAD_BYPASS_VALID"},
    {6, "WLOADBYPASS", "CACHE_WRITE_LOAD_BYPASS_VALID"},
    {7, "LWRITEBYPASS", "CACHE_LARGE_WRITE_BYPASS"},
    {8, "IOCOAL", "IO_COALESCING"},
};

constexpr Parameter Parameters[ParameterCount] = {
    {1, "MAXDIRTY", "CACHE_MAX_DIRTY", "CACHE_MAX_DIRTY", Storage::Byte},
    {2, "DMDFLUSHTHR", "CACHE_DEMAND_FLUSH_THRESHOLD", "CACHE_DEMAND_FLUSH_THRESHOLD", Storage::Byte},
    {3, "PAGESIZE", "CACHE_PAGE_SIZE", "CACHE_PAGE_SIZE", Storage::SizeExponent},
    {4, "RFINACTIVE", "CACHE_RESERVED_FOR_INACTIVE", "CACHE_RESERVED_FOR_INACTIVE", Storage::Byte},
    {5, "ADDWRITES", "CACHE_ADDITIONAL_WRITES", "CACHE_ADDITIONAL_WRITES", Storage::Byte},
    {6, "MINFLUSHSTRIPE", "CACHE_MIN_FLUSH_STRIPE", "CACHE_MIN_FLUSH_STRIPE", Storage::SizeExponent},
    {7, "BYPASSWRIOSIZE", "CACHE_BYPASS_WRITE_IO_SIZE", "CACHE_BYPASS_WRITE_IO_SIZE", Storage::SizeExponent},
    {8, "IOLIMSATAHDD", "IO_LIMIT_SATA_HDD", "IO_LIMIT_SATA_HDD", Storage::Byte},
    {9, "IOLIMSATASSD", "IO_LIMIT_SATA_SSD", "IO_LIMIT_SATA_SSD", Storage::Byte},
    {10, "IOLIMSASHDD", "IO_LIMIT_SAS_HDD", "IO_LIMIT_SAS_HDD", Storage::Byte},
    {11, "IOLIMSASSSD", "IO_LIMIT_SAS_SSD", "IO_LIMIT_SAS_SSD", Storage::Byte},
    {12, "R1SEQRDLOQDTHR", "R1_SEQ_READ_LOW_QD_THRESHOLD", "RAID1_SEQUENTIAL_READ_LOW_QD_THRESHOLD", Storage::Byte},
    {13, "R1SEQDETTHR", "R1_SEQ_DETECTION_THRESHOLD", "RAID1_SEQUENTIAL_DETECTION_THRESHOLD", Storage::Word},
};

constexpr int UserModes[] = {0, 3, 11, 29};

uint32_t bit(int number)
{
    return 1u << (number - 1);
}

} // namespace

const Flag* flags()
{
    return Flags;
}

const Parameter* parameters()
{
    return Parameters;
}

const Flag* flagByWord(const char* word)
{
    for (const Flag& flag : Flags)
        if (sameWord(word, flag.word))
            return &flag;
    return nullptr;
}

const Parameter* parameterByWord(const char* word)
{
    for (const Parameter& parameter : Parameters)
        if (sameWord(word, parameter.word))
            return &parameter;
    return nullptr;
}

int modeOfNumber(int number)
{
    return number >= 1 && number <= 4 ? UserModes[number - 1] : -1;
}

uint32_t mask(const PERF_MODE_PARAMS& record, uint32_t field)
{
    return FsaByteReader(record.bytes, sizeof record.bytes).u32(field);
}

void setMask(PERF_MODE_PARAMS& record, uint32_t field, uint32_t value)
{
    FsaByteWriter(record.bytes, sizeof record.bytes).u32(field, value);
}

bool flagCarried(const PERF_MODE_PARAMS& record, int flag)
{
    return (mask(record, FlagValidMask) & bit(flag)) != 0;
}

bool flagEnabled(const PERF_MODE_PARAMS& record, int flag)
{
    return (mask(record, FlagValueMask) & bit(flag)) != 0;
}

bool parameterCarried(const PERF_MODE_PARAMS& record, int parameter)
{
    return (mask(record, ParameterValidMask) & bit(parameter)) != 0;
}

uint32_t storedValue(const PERF_MODE_PARAMS& record, const Parameter& parameter)
{
    const FsaByteReader in(record.bytes, sizeof record.bytes);
    if (parameter.storage == Storage::Word)
        return in.u32(WordParameter);
    return in.u8(ByteParameters + static_cast<uint32_t>(parameter.number - 1));
}

void store(PERF_MODE_PARAMS& record, const Parameter& parameter, uint32_t value)
{
    FsaByteWriter out(record.bytes, sizeof record.bytes);
    if (parameter.storage == Storage::Word)
        out.u32(WordParameter, value);
    else
        out.u8(ByteParameters + static_cast<uint32_t>(parameter.number - 1), static_cast<uint8_t>(value));
}

uint64_t shownValue(const PERF_MODE_PARAMS& record, const Parameter& parameter)
{
    const uint32_t stored = storedValue(record, parameter);
    if (parameter.storage != Storage::SizeExponent)
        return stored;
    // An exponent beyond what 64 bits hold shows as 0 rather than wrapping.
    return stored < 64 ? (uint64_t(1) << stored) : 0;
}

void clear(PERF_MODE_PARAMS& record)
{
    FsaByteWriter(record.bytes, sizeof record.bytes).clear(0, sizeof record.bytes);
}

int checkController(NexlorPlugin* library, int32_t number, bool performanceModeFeature, Adapter*& controller)
{
    const ControllerLookup found = lookUpController(library, number, true);
    controller = found.controller;
    if (found.outcome != 0)
        return found.outcome;
    if (isBrisnelController(controller)) {
        printNotSupported();
        return 2;
    }
    if ((performanceModeFeature && featureOf(controller, featPerformanceMode) == 0) ||
        featureOf(controller, featUserdefinedSPM) == 0) {
        printNotSupported(stderr);
        return 2;
    }
    if (controller->getSupportedPerformanceModes() == 0) {
        printNotSupported(stderr);
        return 17;
    }
    debugFeatureEnabled();
    return 0;
}

} // namespace Performance
