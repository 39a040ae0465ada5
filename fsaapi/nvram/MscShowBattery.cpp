#include "fsaapi/checks/PckAdapterKind.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/devicerequest/ScsiSendFib.h"
#include "fsaapi/nvram/NvramBatteryRead.h"
#include "fsaapi/nvram/NvramScsiMethod.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t STATUS_REPORT_SIZE = 24;
constexpr uint32_t SMALL_ANSWER_SIZE = 2;

// The item labels; each takes the item's text.
constexpr const char* SERIAL_LINE = "\nBattery Serial Number:     %s";
constexpr const char* FULL_LINE = "\nFull Charge Capacity:      %s";
constexpr const char* DESIGN_LINE = "\nDesign capacity:           %s";
constexpr const char* REMAINING_LINE = "\nRemaining Capacity:        %s";
constexpr const char* CURRENT_LINE = "\nCurrent:                   %s";
constexpr const char* SPECIFICATION_LINE = "\nSpecification Information: %s";
constexpr const char* TEMPERATURE_LINE = "\nTemperature:               %s";
constexpr const char* LAST_DATE_LINE = "\nLast recondition date:     %s";
constexpr const char* NEXT_DATE_LINE = "\nNext recondition date:     %s";

template <typename... Values>
std::string formatted(const char* format, Values... values)
{
    char text[64];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

struct Printer {
    FSA_PRINT_CALLBACK callback;
    void* user;
    void line(const char* format, const std::string& text) const { MSC_DTprintf(callback, user, format, text.c_str()); }
};

// A small battery answer (serial number, specification) or nothing.
bool readSmall(FSAAPI_CONTEXT* context, uint32_t command, uint16_t& value)
{
    unsigned char data[SMALL_ANSWER_SIZE] = {};
    if (SCSI_sendfib(context, 0, command, data, sizeof data, 0) != FSA_STS_SUCCESS)
        return false;
    value = FsaByteReader(data, sizeof data).u16(0);
    return true;
}

// The report of the boards whose firmware manages the battery alone.
void showStatusReport(FSAAPI_CONTEXT* context, const Printer& out)
{
    unsigned char data[STATUS_REPORT_SIZE] = {};
    const bool read = SCSI_sendfib(context, 0, BATTERY_CTL_STATUS_REPORT, data, sizeof data, 0) == FSA_STS_SUCCESS;
    const FsaByteReader in(data, sizeof data);
    auto value = [&](uint32_t offset, const char* unit) {
        return read ? formatted(unit, static_cast<int>(static_cast<int16_t>(in.u16(offset)))) : std::string("Unknown");
    };
    MSC_DTprintf(out.callback, out.user, "%s", "\nBattery Serial Number:     NONE");
    out.line(FULL_LINE, value(16, "%d mAh"));
    out.line(DESIGN_LINE, value(14, "%d mAh"));
    out.line(REMAINING_LINE, value(18, "%d mAh"));
    out.line("\nVoltage:                   %s", value(10, "%d mV"));
    out.line(CURRENT_LINE, value(12, "%d mA"));
    MSC_DTprintf(out.callback, out.user, "%s", "\nSpecification Information: NONE");
    out.line(TEMPERATURE_LINE, value(8, "%d C"));
    MSC_DTprintf(out.callback, out.user, "%s", "\nLast recondition date:     NONE");
    MSC_DTprintf(out.callback, out.user, "%s", "\nNext recondition date:     NONE");
}

void showBatteryRecord(FSAAPI_CONTEXT* context, const Printer& out)
{
    const std::string placeholder = PCK_IsHarvoServerRomb(context) ? "Not Available" : "Unknown";
    FSA_BATTERY_INFO record{};
    if (NvramReadBattery(context, 2, &record) != FSA_STS_SUCCESS)
        record.valid = 0;
    auto item = [&](uint32_t bit, const std::string& text) { return (record.valid & bit) != 0 ? text : placeholder; };

    uint16_t serial = 0;
    out.line(SERIAL_LINE, readSmall(context, BATTERY_CTL_SERIAL, serial) ? formatted("%d", serial) : placeholder);
    out.line(FULL_LINE, item(FSA_BATT_VALID_FULL_CHARGE, formatted("%hu mAh", record.fullChargeCapacity)));
    out.line(DESIGN_LINE, item(FSA_BATT_VALID_DESIGN, formatted("%hu mAh", record.designCapacity)));
    out.line(REMAINING_LINE, item(FSA_BATT_VALID_REMAINING, formatted("%hu mAh", record.remainingCapacity)));
    out.line("\nVoltage:                    %s", item(FSA_BATT_VALID_VOLTAGE, formatted("%hu mV", record.voltage)));
    out.line(CURRENT_LINE, item(FSA_BATT_VALID_CURRENT, formatted("%hd mA", record.current)));
    uint16_t specification = 0;
    std::string specificationText = placeholder;
    if (readSmall(context, BATTERY_CTL_SPECIFICATION, specification))
        specificationText = (specification & 0x8000) != 0 ? formatted("%d mA", 65536 - specification)
                                                          : formatted("%d", specification);
    out.line(SPECIFICATION_LINE, specificationText);
    out.line(TEMPERATURE_LINE, item(FSA_BATT_VALID_TEMPERATURE, formatted("%.1f K", record.temperature / 10.0)));
    out.line(LAST_DATE_LINE, item(FSA_BATT_VALID_DATES, formatted("0x%x", record.lastRecondition)));
    out.line(NEXT_DATE_LINE, item(FSA_BATT_VALID_DATES, formatted("0x%x", record.nextRecondition)));
}

} // namespace

void MSC_ShowBattery(FSAAPI_CONTEXT* context, FSA_PRINT_CALLBACK callback, void* user)
{
    FsaApiEntryExit trace("MSC_ShowBattery");
    if (context == nullptr || callback == nullptr)
        return;
    const Printer out{callback, user};
    MSC_DTprintf(callback, user, "%s", "\n\nBattery Information");
    MSC_DTprintf(callback, user, "%s", "\n-------------------");
    NvramScsiMethodHold method(context);
    if (NvramSelfManagedBattery(context))
        showStatusReport(context, out);
    else
        showBatteryRecord(context, out);
}
