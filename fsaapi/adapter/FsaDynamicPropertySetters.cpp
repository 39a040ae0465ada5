// The public setters of single dynamic adapter properties.
#include "fsaapi/adapter/FsaGeneralInformation.h"
#include "fsaapi/adapter/FsaSetDynamicProperties.h"
#include "fsaapi/handles/FsaApiFrame.h"

namespace {

constexpr FSA_STATUS FSA_STS_SSD_WRITE_ALREADY = 645;
constexpr FSA_STATUS FSA_STS_SSD_CHECK_ALREADY = 646;
constexpr FSA_STATUS FSA_STS_BAD_FUNCTIONAL_MODE = 653;
constexpr FSA_STATUS FSA_STS_BAD_VERIFY_SETTING = 747;
constexpr FSA_STATUS FSA_STS_VERIFY_REFUSED = 749;
constexpr uint8_t LINK_RATE_6G = 0x0A;
constexpr uint8_t LINK_RATE_12G = 0x0B;

// The frame of a setter around `body(context)`.
template <typename Body>
FSA_STATUS setter(const char* name, FSA_HANDLE handle, Body&& body)
{
    FsaCallNeeds needs;
    needs.kind = FsaCallKind::Write;
    return FsaApiCall(name, handle, needs, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS { return body(context); });
}

// Sends `record` for a setter whose feature test is `supported`.
FSA_STATUS send(FSAAPI_CONTEXT* context, QORIO_DYN_ADAP_PROPS_INTERFACE_TYPE& record, bool supported = true)
{
    if (!supported)
        return FSA_STS_NOT_SUPPORTED;
    return SendSetDynamicAdapterPropertiesFib(context, &record);
}

// One property whose value is a single field of `width` bytes at `offset`.
FSA_STATUS setField(const char* name, FSA_HANDLE handle, uint32_t property, uint32_t offset, unsigned width, uint32_t value)
{
    return setter(name, handle, [&](FSAAPI_CONTEXT* context) {
        QORIO_DYN_ADAP_PROPS_INTERFACE_TYPE record(property);
        FsaByteWriter out = record.writer();
        if (width == 1)
            out.u8(offset, static_cast<uint8_t>(value));
        else if (width == 2)
            out.u16(offset, static_cast<uint16_t>(value));
        else
            out.u32(offset, value);
        return send(context, record);
    });
}

// One property carried as bit `bit` of the switch byte at `offset`.
FSA_STATUS setSwitch(FSAAPI_CONTEXT* context, uint32_t property, uint32_t offset, unsigned bit, uint32_t on,
                     bool marked = true)
{
    QORIO_DYN_ADAP_PROPS_INTERFACE_TYPE record(property, marked);
    record.writer().u8(offset, static_cast<uint8_t>((on & 1u) << bit));
    return send(context, record);
}

const FSA_GENERAL_INFO2& refreshed(FSAAPI_CONTEXT* context)
{
    FsaGetGeneralInformation2(context->m_hAdapter, nullptr, 0);
    return context->m_generalInfo;
}

} // namespace

FSA_STATUS FsaSetVerifyWrite(FSA_HANDLE handle, uint32_t setting)
{
    return setter("FsaSetVerifyWrite", handle, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (setting > 1)
            return FSA_STS_BAD_VERIFY_SETTING;
        const FSA_STATUS status = setSwitch(context, DYN_PROP_VERIFY_WRITE, DYN_SWITCHES_C, 2, setting);
        return status == FSA_STS_INVALID_REQUEST ? FSA_STS_VERIFY_REFUSED : status;
    });
}

FSA_STATUS FsaSetFairnessMode(FSA_HANDLE handle, uint32_t mode)
{
    return setField("FsaSetFairnessMode", handle, DYN_PROP_FAIRNESS, DYN_FAIRNESS_MODE, 1, mode & 0xFFu);
}

FSA_STATUS FsaSetFairnessParameters(FSA_HANDLE handle, const void* ignored, uint32_t packedParameters)
{
    (void)ignored;
    return setter("FsaSetFairnessParameters", handle, [&](FSAAPI_CONTEXT* context) {
        QORIO_DYN_ADAP_PROPS_INTERFACE_TYPE record(DYN_PROP_FAIRNESS);
        FsaByteWriter out = record.writer();
        out.u8(DYN_FAIRNESS_MODE, 2);
        for (unsigned i = 0; i < 4; ++i)
            out.u16(DYN_FAIRNESS_PARAMETERS + 2 * i, static_cast<uint16_t>((packedParameters >> (8 * i)) & 0xFFu));
        return send(context, record);
    });
}

FSA_STATUS FsaSetGlobalMaxSASPhyLinkRate(FSA_HANDLE handle, uint32_t rate)
{
    return setField("FsaSetGlobalMaxSASPhyLinkRate", handle, DYN_PROP_MAX_LINK_RATE, DYN_MAX_LINK_RATE, 1,
                    (rate & 0xFFu) == 6 ? LINK_RATE_6G : LINK_RATE_12G);
}

FSA_STATUS FsaSetMonitorLogSeverityLevel(FSA_HANDLE handle, uint32_t level)
{
    return setField("FsaSetMonitorLogSeverityLevel", handle, DYN_PROP_MONITOR_LOG_LEVEL, DYN_MONITOR_LOG_LEVEL, 1,
                    level & 0xFFu);
}

FSA_STATUS FsaSetGlobalPhysicalDevicesWriteCachePolicy(FSA_HANDLE handle, uint32_t policy)
{
    return setField("FsaSetGlobalPhysicalDevicesWriteCachePolicy", handle, DYN_PROP_DEVICE_WRITE_CACHE,
                    DYN_DEVICE_WRITE_CACHE, 1, policy & 0xFFu);
}

FSA_STATUS FsaSetDDRCachePreservation(FSA_HANDLE handle, uint32_t on)
{
    return setter("FsaSetDDRCachePreservation", handle,
                  [&](FSAAPI_CONTEXT* context) { return setSwitch(context, DYN_PROP_DDR_PRESERVATION, DYN_SWITCHES_B, 0, on); });
}

FSA_STATUS FsaSetConnectorFunctionalMode(FSA_HANDLE handle, uint32_t mode)
{
    return setter("FsaSetConnectorFunctionalMode", handle, [&](FSAAPI_CONTEXT* context) {
        QORIO_DYN_ADAP_PROPS_INTERFACE_TYPE record(DYN_PROP_CONNECTOR_MODE);
        record.writer().u32(DYN_CONNECTOR_MODE, mode);
        return send(context, record, FsaBit(context->m_generalInfo.fsaSupportedOptions, FSA_OPT_CONNECTOR_MODE));
    });
}

FSA_STATUS FsaSetFunctionalMode(FSA_HANDLE handle, uint32_t mode)
{
    static constexpr uint8_t Codes[] = {2, 6, 3, 0, 8, 18};
    return setter("FsaSetFunctionalMode", handle, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (mode >= sizeof Codes)
            return FSA_STS_BAD_FUNCTIONAL_MODE;
        QORIO_DYN_ADAP_PROPS_INTERFACE_TYPE record(DYN_PROP_FUNCTIONAL_MODE);
        record.writer().u8(DYN_FUNCTIONAL_MODE, Codes[mode]);
        return send(context, record);
    });
}

FSA_STATUS FsaSetSataNCQ(FSA_HANDLE handle, uint32_t on)
{
    return setter("FsaSetSataNCQ", handle, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (!FsaBit(refreshed(context).ncqSupportFlags, 7))
            return FSA_STS_NOT_SUPPORTED;
        return setSwitch(context, DYN_PROP_SATA_NCQ, DYN_SWITCHES_A, 5, on);
    });
}

FSA_STATUS FsaSetControllerStats(FSA_HANDLE handle, uint32_t on)
{
    return setter("FsaSetControllerStats", handle, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (!FsaBit(context->m_generalInfo.fsaSupportedOptions, FSA_OPT_STATISTICS))
            return FSA_STS_NOT_SUPPORTED;
        return setSwitch(context, DYN_PROP_STATISTICS, DYN_SWITCHES_A, 4, on, on != 0);
    });
}

FSA_STATUS FsaSetPerformanceMode(FSA_HANDLE handle, uint32_t mode)
{
    return setField("FsaSetPerformanceMode", handle, DYN_PROP_PERFORMANCE_MODE, DYN_PERFORMANCE_MODE, 4, mode);
}

FSA_STATUS FsaSetDefaultLDTaskPriority(FSA_HANDLE handle, uint32_t level, uint32_t flag)
{
    static constexpr uint32_t Codes[] = {4, 2, 0};
    return setter("FsaSetDefaultLDTaskPriority", handle, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        // Only the three levels have a code; another level is not sent.
        if (level >= 3)
            return FSA_STS_BAD_PARAMETER;
        QORIO_DYN_ADAP_PROPS_INTERFACE_TYPE record(DYN_PROP_TASK_PRIORITY);
        record.writer().u32(DYN_TASK_PRIORITY, (flag != 0 ? 1u : 0u) | Codes[level]);
        return send(context, record);
    });
}

FSA_STATUS FsaSetTembraRWFactor(FSA_HANDLE handle, uint32_t readFactor, uint32_t writeFactor)
{
    return setter("FsaSetTembraRWFactor", handle, [&](FSAAPI_CONTEXT* context) {
        const uint32_t options3 = context->m_generalInfo.fsaSupportedOptions3;
        QORIO_DYN_ADAP_PROPS_INTERFACE_TYPE record(DYN_PROP_SSD_RW_FACTOR);
        FsaByteWriter out = record.writer();
        out.u8(DYN_SSD_READ_FACTOR, static_cast<uint8_t>(readFactor));
        out.u8(DYN_SSD_WRITE_FACTOR, static_cast<uint8_t>(writeFactor));
        return send(context, record, FsaBit(options3, 17) || FsaBit(options3, 9));
    });
}

FSA_STATUS FsaSetDirtyPageThresholdValue(FSA_HANDLE handle, uint32_t value)
{
    return setter("FsaSetDirtyPageThresholdValue", handle, [&](FSAAPI_CONTEXT* context) {
        QORIO_DYN_ADAP_PROPS_INTERFACE_TYPE record(DYN_PROP_DIRTY_PAGE_THRESHOLD);
        record.writer().u8(DYN_DIRTY_PAGE_THRESHOLD, static_cast<uint8_t>(value));
        return send(context, record, FsaBit(context->m_generalInfo.fsaSupportedOptions3, 15));
    });
}

FSA_STATUS FsaSetTembraFlushAndFetchRate(FSA_HANDLE handle, uint32_t rate)
{
    return setter("FsaSetTembraFlushAndFetchRate", handle, [&](FSAAPI_CONTEXT* context) {
        const uint32_t options3 = context->m_generalInfo.fsaSupportedOptions3;
        QORIO_DYN_ADAP_PROPS_INTERFACE_TYPE record(DYN_PROP_SSD_FLUSH_FETCH);
        record.writer().u16(DYN_SSD_FLUSH_FETCH, static_cast<uint16_t>(rate));
        return send(context, record, FsaBit(options3, 17) || FsaBit(options3, 7));
    });
}

FSA_STATUS FsaSetTembraBgCheck(FSA_HANDLE handle, uint32_t on)
{
    return setter("FsaSetTembraBgCheck", handle, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        const uint32_t state = refreshed(context).ssdCacheStateBits;
        if (!FsaBit(state, 10))
            return FSA_STS_NOT_SUPPORTED;
        if (FsaBit(state, 11) == (on != 0))
            return FSA_STS_SSD_CHECK_ALREADY;
        return setSwitch(context, DYN_PROP_SSD_BACKGROUND_CHECK, DYN_SWITCHES_A, 7, on);
    });
}

FSA_STATUS FsaSetTembraWrite(FSA_HANDLE handle, uint32_t on)
{
    return setter("FsaSetTembraWrite", handle, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        const FSA_GENERAL_INFO2& info = refreshed(context);
        bool current = FsaBit(info.fsaSupportedOptions3, 15);
        if (FsaBit(info.fsaSupportedOptions3, 17)) {
            if (!FsaBit(info.fsaSupportedOptions3, 15) || !FsaBit(info.ssdCacheStateBits, 8))
                return FSA_STS_NOT_SUPPORTED;
            current = FsaBit(info.ssdCacheStateBits, 9);
        }
        if (current == (on != 0))
            return FSA_STS_SSD_WRITE_ALREADY;
        return setSwitch(context, DYN_PROP_SSD_WRITE, DYN_SWITCHES_A, 6, on);
    });
}
