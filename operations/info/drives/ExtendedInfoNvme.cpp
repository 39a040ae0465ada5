// The NVMe branch of the extended drive read: the SMART / health log page
// (status, the five critical warnings, temperature, use, power-on hours and
// the wear-out estimate), or, when the drive does not give it, the SCSI log
// pages of its translation layer for the page list and a temperature.
#include "operations/info/drives/ExtendedInfoPages.h"
#include "operations/discovery/module/AttributeWriting.h"
#include "operations/info/drives/ReadExtendedInfo.h"
#include "transport/scsi/FixedScsiCommand.h"
#include "transport/commands/NVMECommand.h"
#include "transport/scsi/ScsiCommandRecords.h"
#include "common/records/LogPageLayouts.h"

namespace Operations {

using namespace AttributeWriting;
using Common::WireBytes;

namespace {

constexpr unsigned ReliabilityDegraded = 0x04;
constexpr unsigned PredictiveBits = 0x0F; // bit 4 (backup device) does not count
constexpr unsigned ZeroCelsius = 273;     // kelvin
constexpr unsigned char SmartPage = StructureLayouts::LogPageCodes::InformationalExceptions;

// The five warnings in critical-warning bit order.
constexpr const char* WarningNames[] = {
    "ATTR_NAME_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD",
    "ATTR_NAME_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD",
    "ATTR_NAME_WARNING_DEVICE_RELIABILITY_DEGRADED",
    "ATTR_NAME_WARNING_MEDIA_IN_READ_ONLY_MODE",
    "ATTR_NAME_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED",
};

void publishHealth(Core::Device& drive, const StructureLayouts::NvmeLayout::HealthLog::Health& page)
{
    publish(drive, "ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_NVME");
    const unsigned warning = page.criticalWarning;
    publish(drive, "ATTR_NAME_STATUS",
            (warning & PredictiveBits) != 0 ? "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE" : "ATTR_VALUE_STATUS_OK");
    for (unsigned bit = 0; bit < sizeof WarningNames / sizeof WarningNames[0]; ++bit)
        publish(drive, WarningNames[bit], flagOf(WarningNames[bit], (warning & (1u << bit)) != 0));

    // A reading at or below 0 degrees Celsius (0 K from a drive that does
    // not report one) gives no temperature rather than a wrapped one.
    const unsigned kelvin = page.kelvin;
    if (kelvin > ZeroCelsius)
        publish(drive, "ATTR_NAME_CURRENT_TEMPERATURE", Core::AttributeValue(static_cast<unsigned short>(kelvin - ZeroCelsius)));

    const unsigned used = page.percentageUsed;
    publish(drive, "ATTR_NAME_EXINFO_SSD_UTILIZATION", std::to_string(used));
    const unsigned long long hours = page.powerOnHours;
    publish(drive, "ATTR_NAME_EXINFO_POWER_ON_HOURS", std::to_string(hours));

    const bool trip = (warning & ReliabilityDegraded) != 0 && used >= 100;
    if (!trip)
        ReadExtendedInfo::PublishDaysUntilWearout(drive, used, static_cast<double>(hours));
    publish(drive, "ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT",
            flagOf("ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT", trip));
}

void publishTranslatedPages(Core::Device& drive, SCSIDevice& scsi)
{
    Common::bitset<512> pages;
    ReadNVMESupportedLogPages supported(pages);
    if (!ExtendedInfoPages::send(supported, scsi))
        return;
    set(drive, "ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST", ExtendedInfoPages::pageList(pages));
    if (!pages.test(SmartPage))
        return;
    _WLL_PAGE_2F_PARAM_0 exception = {};
    ReadWLLSmartPageParam0 read(exception);
    if (!ExtendedInfoPages::send(read, scsi))
        return;
    // Page 2Fh parameter 0's latest reading, degrees Celsius.
    const StructureLayouts::InformationalExceptionsParameterLayout::InformationalException reported =
        StructureLayouts::InformationalExceptionsParameterLayout::readAtPointer(exception.bytes, read.received());
    const unsigned char celsius = reported.hasTemperature ? reported.temperature : 0;
    if (celsius >= 1 && celsius <= 254)
        publish(drive, "ATTR_NAME_CURRENT_TEMPERATURE", Core::AttributeValue(celsius));
}

} // namespace

void ReadExtendedInfo::PublishLogInfoNVME(Core::Device& drive, NVMEDevice& nvme, SCSIDevice& scsi)
{
    NVMEGetLogPage health;
    const bool read = health(nvme);
    publish(drive, "ATTR_NAME_EXINFO_SUPPORTED", flagOf("ATTR_NAME_EXINFO_SUPPORTED", read));
    if (read)
        publishHealth(drive, health.health());
    else
        publishTranslatedPages(drive, scsi);
}

} // namespace Operations
