// The copyback option, the boot device, the BIOS parameters and the code
// version state.
#include "fsaapi/adapter/FsaGeneralInformation.h"
#include "fsaapi/adapter/FsaSetDynamicProperties.h"
#include "fsaapi/adapterlogs/FsaAdapterLogs.h"
#include "fsaapi/adapterlogs/FsaAdapterLogsFrame.h"
#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"

namespace {

constexpr uint32_t CT_COPYBACK_ENABLE = 216;
constexpr uint32_t COPYBACK_READ = 2;

constexpr uint32_t DYN_PROP_BOOT_DEVICE = 26;
constexpr uint32_t DYN_BOOT_DEVICE = 124;
constexpr uint32_t DYN_PROP_BIOS_VALUE = 38;
constexpr uint32_t DYN_BIOS_VALUE = 82;

// One copyback request: parameter 1 the action, parameter 2 the value in
// and out. 37 when the adapter answers with another status than success.
FSA_STATUS copyback(FSAAPI_CONTEXT* context, uint32_t action, uint32_t* value)
{
    uint32_t status = 0;
    uint32_t p1 = action;
    const FSA_STATUS sent = CT_SendReceiveFIB(context, CT_COPYBACK_ENABLE, &status, &p1, value, nullptr, 0, nullptr, 0,
                                              1, VM_ContainerConfig);
    if (sent != FSA_STS_SUCCESS)
        return sent;
    return status == CT_STATUS_OK ? FSA_STS_SUCCESS : FSA_STS_CT_BAD_STATUS;
}

// The property request after a refresh of the general information.
FSA_STATUS sendProperty(FSAAPI_CONTEXT* context, QORIO_DYN_ADAP_PROPS_INTERFACE_TYPE& record)
{
    FSA_GENERAL_INFO2 refreshed{};
    const FSA_STATUS refresh = FsaGetGeneralInformation2Ex(context->m_hAdapter, 0, &refreshed, 0);
    if (refresh != FSA_STS_SUCCESS)
        return refresh;
    return SendSetDynamicAdapterPropertiesFib(context, &record);
}

// The BIOS record of `kind`: its property number, and its switch in a
// byte of the record.
struct BiosKind {
    uint32_t property;
    uint32_t switchByte;
    uint8_t switchMask;
};
constexpr BiosKind BIOS_FLAG_KINDS[] = {
    {42, DYN_SWITCHES_B, 0x20},
    {43, DYN_SWITCHES_B, 0x40},
    {44, DYN_SWITCHES_B, 0x80},
};
constexpr uint32_t BIOS_KIND_TWO_BITS = 3;
constexpr uint32_t BIOS_PROP_TWO_BITS = 45;
constexpr uint32_t BIOS_KIND_VALUE = 4;

QORIO_DYN_ADAP_PROPS_INTERFACE_TYPE biosRecord(uint32_t kind, uint32_t flag, uint32_t value)
{
    if (kind < sizeof BIOS_FLAG_KINDS / sizeof BIOS_FLAG_KINDS[0]) {
        const BiosKind& row = BIOS_FLAG_KINDS[kind];
        QORIO_DYN_ADAP_PROPS_INTERFACE_TYPE record(row.property, false);
        if ((flag & 1) != 0)
            record.writer().u8(row.switchByte, row.switchMask);
        return record;
    }
    if (kind == BIOS_KIND_TWO_BITS) {
        QORIO_DYN_ADAP_PROPS_INTERFACE_TYPE record(BIOS_PROP_TWO_BITS, false);
        record.writer().u8(DYN_SWITCHES_C, static_cast<uint8_t>(value & 3));
        return record;
    }
    if (kind == BIOS_KIND_VALUE) {
        // The property's own mask bit: 0x40 of byte 8.
        QORIO_DYN_ADAP_PROPS_INTERFACE_TYPE record(DYN_PROP_BIOS_VALUE);
        record.writer().u8(DYN_BIOS_VALUE, static_cast<uint8_t>(value));
        return record;
    }
    return QORIO_DYN_ADAP_PROPS_INTERFACE_TYPE(0, false);
}

} // namespace

FSA_STATUS FsaGetCopyback(FSA_HANDLE handle, uint32_t* value)
{
    return FsaApiCall("FsaGetCopyback", handle, FsaAdapterLogCall(FsaCallKind::Read),
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
                          if (value == nullptr)
                              return FSA_STS_BAD_PARAMETER;
                          uint32_t read = *value;
                          const FSA_STATUS status = copyback(context, COPYBACK_READ, &read);
                          if (status == FSA_STS_SUCCESS)
                              *value = read;
                          return status;
                      });
}

FSA_STATUS FsaSetCopyback(FSA_HANDLE handle, uint32_t enable)
{
    return FsaApiCall("FsaSetCopyback", handle, FsaAdapterLogCall(FsaCallKind::Write),
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
                          uint32_t unused = 0;
                          return copyback(context, enable != 0 ? 1 : 0, &unused);
                      });
}

FSA_STATUS FsaGetVersionStatus(FSA_HANDLE handle, FSA_CODE_VERSION_STATUS*)
{
    return FsaApiCall("FsaGetVersionStatus", handle, FsaAdapterLogCall(FsaCallKind::Read, false),
                      [&](FSAAPI_CONTEXT*) -> FSA_STATUS { return FSA_STS_SUCCESS; });
}

// The boot device and the BIOS parameters change what the controller
// boots from: read-write opens only.
FSA_STATUS FsaInvokeSetBootDevice(FSA_HANDLE handle, const uint64_t* bootDevice)
{
    return FsaApiCall("FsaInvokeSetBootDevice", handle, FsaAdapterLogCall(FsaCallKind::Write, false),
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
                          if (bootDevice == nullptr)
                              return FSA_STS_BAD_PARAMETER;
                          QORIO_DYN_ADAP_PROPS_INTERFACE_TYPE record(DYN_PROP_BOOT_DEVICE);
                          record.writer().u64(DYN_BOOT_DEVICE, *bootDevice);
                          return sendProperty(context, record);
                      });
}

FSA_STATUS FsaInvokeSetBiosParamsCommand(FSA_HANDLE handle, uint32_t kind, uint32_t flag, uint32_t value)
{
    return FsaApiCall("FsaInvokeSetBiosParamsCommand", handle, FsaAdapterLogCall(FsaCallKind::Write, false),
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
                          QORIO_DYN_ADAP_PROPS_INTERFACE_TYPE record = biosRecord(kind, flag, value);
                          return sendProperty(context, record);
                      });
}
