// Setting one dynamic adapter property: the 480-byte property record, the
// set request with its one resend and its answer mapping, the clock
// setters and the clock synchronisation, and the public setters.
#pragma once

#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

class FSAAPI_CONTEXT;

constexpr uint32_t FSA_DYN_PROPS_RECORD_SIZE = 480;
constexpr uint32_t VM_SetDynAdapProps = 26;

// Property numbers.
enum : uint32_t {
    DYN_PROP_TASK_PRIORITY = 0,
    DYN_PROP_DEVICE_WRITE_CACHE = 3,
    DYN_PROP_PERFORMANCE_MODE = 10,
    DYN_PROP_STATISTICS = 11,
    DYN_PROP_TIME_QUALIFIER = 13,
    DYN_PROP_UTC_TO_LOCAL = 16,
    DYN_PROP_ADAPTER_TIME = 17,
    DYN_PROP_SATA_NCQ = 19,
    DYN_PROP_SSD_FLUSH_FETCH = 21,
    DYN_PROP_SSD_RW_FACTOR = 22,
    DYN_PROP_DIRTY_PAGE_THRESHOLD = 23,
    DYN_PROP_SSD_WRITE = 24,
    DYN_PROP_FUNCTIONAL_MODE = 25,
    DYN_PROP_SSD_BACKGROUND_CHECK = 32,
    DYN_PROP_DDR_PRESERVATION = 35,
    DYN_PROP_MONITOR_LOG_LEVEL = 39,
    DYN_PROP_MAX_LINK_RATE = 40,
    DYN_PROP_CONNECTOR_MODE = 46,
    DYN_PROP_FAIRNESS = 47,
    DYN_PROP_VERIFY_WRITE = 49,
};

// Offsets of the record.
enum : uint32_t {
    DYN_COMMAND = 0,
    DYN_MASK = 4,
    DYN_PROPERTY = 36,
    DYN_DETAIL = 40,
    DYN_TASK_PRIORITY = 44,
    DYN_SWITCHES_A = 48,
    DYN_SWITCHES_B = 49,
    DYN_SWITCHES_C = 50,
    DYN_DEVICE_WRITE_CACHE = 52,
    DYN_SSD_FLUSH_FETCH = 54,
    DYN_SSD_READ_FACTOR = 58,
    DYN_SSD_WRITE_FACTOR = 59,
    DYN_PERFORMANCE_MODE = 88,
    DYN_PM_WORD = 92,
    DYN_UTC_TO_LOCAL = 112,
    DYN_ADAPTER_TIME = 116,
    DYN_DIRTY_PAGE_THRESHOLD = 120,
    DYN_FUNCTIONAL_MODE = 121,
    DYN_MAX_LINK_RATE = 184,
    DYN_MONITOR_LOG_LEVEL = 185,
    DYN_CONNECTOR_MODE = 200,
    DYN_FAIRNESS_MODE = 208,
    DYN_FAIRNESS_PARAMETERS = 212,
};

// The property record of a set request: all zero but the header and the
// one property's field.
struct QORIO_DYN_ADAP_PROPS_INTERFACE_TYPE {
    unsigned char bytes[FSA_DYN_PROPS_RECORD_SIZE];

    // A zeroed record that sets property `number` (with its mask bit when
    // `marked`).
    explicit QORIO_DYN_ADAP_PROPS_INTERFACE_TYPE(uint32_t number, bool marked = true);
    FsaByteWriter writer() { return FsaByteWriter(bytes, sizeof bytes); }
};

// 1, 31 without the option, the transport's status after one resend, 72
// for a refusing answer, or the status of the answer's detail code.
FSA_STATUS SendSetDynamicAdapterPropertiesFib(FSAAPI_CONTEXT* context, QORIO_DYN_ADAP_PROPS_INTERFACE_TYPE* record);
FSA_STATUS SendSetDynPropAdapterTime(FSAAPI_CONTEXT* context, uint32_t seconds);
FSA_STATUS SendSetDynPropPMUTCToLocalTimeDiff(FSAAPI_CONTEXT* context, int32_t minutes);
FSA_STATUS SendSetDynPropPMTimeQualifier(FSAAPI_CONTEXT* context, uint32_t first, uint32_t second);
// Keeps the adapter's clock in step with the host's.
FSA_STATUS FsaSyncTimeStructs(FSAAPI_CONTEXT* context);

FSA_STATUS FsaSetVerifyWrite(FSA_HANDLE handle, uint32_t setting);
FSA_STATUS FsaSetFairnessMode(FSA_HANDLE handle, uint32_t mode);
FSA_STATUS FsaSetFairnessParameters(FSA_HANDLE handle, const void* ignored, uint32_t packedParameters);
FSA_STATUS FsaSetGlobalMaxSASPhyLinkRate(FSA_HANDLE handle, uint32_t rate);
FSA_STATUS FsaSetMonitorLogSeverityLevel(FSA_HANDLE handle, uint32_t level);
FSA_STATUS FsaSetGlobalPhysicalDevicesWriteCachePolicy(FSA_HANDLE handle, uint32_t policy);
FSA_STATUS FsaSetDDRCachePreservation(FSA_HANDLE handle, uint32_t on);
FSA_STATUS FsaSetConnectorFunctionalMode(FSA_HANDLE handle, uint32_t mode);
FSA_STATUS FsaSetFunctionalMode(FSA_HANDLE handle, uint32_t mode);
FSA_STATUS FsaSetSataNCQ(FSA_HANDLE handle, uint32_t on);
FSA_STATUS FsaSetControllerStats(FSA_HANDLE handle, uint32_t on);
FSA_STATUS FsaSetPerformanceMode(FSA_HANDLE handle, uint32_t mode);
FSA_STATUS FsaSetDefaultLDTaskPriority(FSA_HANDLE handle, uint32_t level, uint32_t flag);
FSA_STATUS FsaSetTembraRWFactor(FSA_HANDLE handle, uint32_t readFactor, uint32_t writeFactor);
FSA_STATUS FsaSetDirtyPageThresholdValue(FSA_HANDLE handle, uint32_t value);
FSA_STATUS FsaSetTembraFlushAndFetchRate(FSA_HANDLE handle, uint32_t rate);
FSA_STATUS FsaSetTembraBgCheck(FSA_HANDLE handle, uint32_t on);
FSA_STATUS FsaSetTembraWrite(FSA_HANDLE handle, uint32_t on);
