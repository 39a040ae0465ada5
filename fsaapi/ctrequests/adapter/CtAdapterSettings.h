// Adapter settings and logs reached through container commands: the SMART
// history buffer and its dictionary, the statistics, the clearing of the
// controller's non-volatile settings memory, the error-tuning profiles,
// the preserved cache of logical drives that lost their disks and the
// controller-wide device cache policy.
#pragma once

#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstddef>
#include <cstdint>

// Subcommands of these calls.
enum : uint32_t {
    CT_GET_STATISTIC_DATA = 244,
    CT_CLEAR_PRESERVED_CACHE = 258,
    CT_GET_PRESERVED_CACHE_ENTRIES = 259,
    CT_GET_PRESERVED_CACHE_SUMMARY = 262,
};

// Adapter statuses of a history-data chunk.
enum : uint32_t {
    CT_HISTORY_DATA_FOLLOWS = 150,
    CT_HISTORY_NO_LOG = 151,
};

// The largest chunk of history data or dictionary one exchange carries.
constexpr uint32_t CT_HISTORY_CHUNK = 432;

typedef _FSA_ERROR_TUNABLE_SET_VELDRAN_PARA_LIST FSA_ERROR_TUNABLE_SET_VELDRAN_PARA_LIST;

// The error-tuning profiles.
enum : uint32_t {
    FSA_ERROR_TUNABLE_USER_PROFILE = 15,
};

constexpr uint32_t FSA_PRESERVED_CACHE_MAX_ENTRIES = 64;
constexpr uint32_t FSA_PRESERVED_CACHE_ENTRY_SIZE = 16;

struct FSA_PRESERVED_CACHE_INFO {
    uint32_t version; // 1 or 2
    uint32_t count;   // at most 64
    uint32_t extra;   // version 2 only
    uint8_t entries[FSA_PRESERVED_CACHE_MAX_ENTRIES][FSA_PRESERVED_CACHE_ENTRY_SIZE];
};

// The SMART history as the controller hands it out. The descriptors name
// each firmware module and how many message templates its dictionary
// holds; a dictionary is that many templates of fixed size, NUL-padded
// text; the history data is a run of fixed-size records. Fields are
// little-endian at the offsets named.
struct FSA_SMART_HISTORY_DESCRIPTOR {
    enum Field : std::size_t {
        Module = 4,
        TemplateCount = 8,
    };
    uint8_t bytes[12];
};
static_assert(sizeof(FSA_SMART_HISTORY_DESCRIPTOR) == 12, "history descriptor is 12 bytes");
constexpr std::size_t FSA_SMART_HISTORY_TEMPLATE_SIZE = 80;
struct FSA_SMART_HISTORY_RECORD {
    // The tick count a word of 8 bytes, the identifiers and the parameters
    // words of 4, the rest single bytes.
    enum Field : std::size_t {
        Ticks = 0,
        LogType = 8,
        IdentifierKind = 10,
        Module = 11,
        Message = 12,
        Severity = 13,
        DeviceId = 16,
        Nexus = 20,
        HorizontalId = 24,
        VerticalId = 28,
        Parameters = 32,
    };
    static constexpr unsigned ParameterCount = 8;
    uint8_t bytes[64];
};
static_assert(sizeof(FSA_SMART_HISTORY_RECORD) == 64, "history record is 64 bytes");

// Five words: dictionary kind, a further word, buffer size, length of the
// stored history data, clock ticks per second.
FSA_STATUS FsaGetSmartHistoryBufferStatus(FSA_HANDLE handle, uint32_t* kind, uint32_t* word, uint32_t* bufferSize,
                                          uint32_t* dataLength, uint32_t* clockRate);
FSA_STATUS FsaGetSmartHistoryModuleCount(FSA_HANDLE handle, uint32_t kind, uint32_t* count);
// Reads `size` bytes of module descriptors into `descriptors`.
FSA_STATUS FsaGetSmartHistoryDescriptor(FSA_HANDLE handle, uint32_t kind, uint32_t size, void* descriptors);
FSA_STATUS FsaGetSmartHistoryDictionary(FSA_HANDLE handle, uint32_t kind, uint32_t dictionary, uint32_t bufferSize,
                                        void* buffer);
// `*length` receives the length read, at most `bufferSize`.
FSA_STATUS FsaGetSmartHistoryBufferData(FSA_HANDLE handle, uint32_t bufferSize, uint32_t* length, void* buffer);
// `delivered`, when given, takes the number of bytes of the buffer the
// controller answered.
FSA_STATUS FsaGetControllerStats(FSA_HANDLE handle, uint32_t type, void* buffer, const uint32_t* bufferSize,
                                 uint32_t* delivered = nullptr);
FSA_STATUS FsaResetControllerStatsCounters(FSA_HANDLE handle);
FSA_STATUS FsaClearControllerNvsRam(FSA_HANDLE handle);
FSA_STATUS FsaGetErrorTunableParamList(FSA_HANDLE handle, uint32_t kind, FSA_ERROR_TUNABLE_SET_VELDRAN_PARA_LIST* record);
FSA_STATUS FsaSetErrorTunableParams(FSA_HANDLE handle, FSA_ERROR_TUNABLE_SET_VELDRAN_PARA_LIST* record);
FSA_STATUS FsaSetErrorTunableProfile(FSA_HANDLE handle, FSA_ERROR_TUNABLE_SET_VELDRAN_PARA_LIST* record,
                                     uint32_t profile);
FSA_STATUS FsaGetErrorTunableProfileID(FSA_HANDLE handle, uint32_t* profile);
FSA_STATUS FsaGetPreservedLogicalDriveInfo(FSA_HANDLE handle, FSA_PRESERVED_CACHE_INFO* info);
FSA_STATUS FsaClearPreservedLogicalDriveCache(FSA_HANDLE handle, uint32_t container);
FSA_STATUS FsaSetControllerDeviceCachePolicy(FSA_HANDLE handle, uint32_t first, uint32_t second);
