/*
 * Picks a transport from the drive's interface attribute and publishes what its log pages report.
 * The SAS and SATA paths first ask which pages exist, then read the wear page and pass utilization
 * and power-on hours on to the wear-out estimate. They share the decoding of that page, but only
 * the SAS path reads the exception page, where a signalled wear-out suppresses the estimate. A
 * command that fails leaves its own values unpublished and does not fail the visit.
 */
#include "operations/info/drives/ReadExtendedInfo.h"

#include "operations/info/drives/ExtendedInfoPages.h"
#include "operations/discovery/module/AttributeWriting.h"
#include "operations/info/drives/SsdWearEstimate.h"
#include "transport/commands/ATACommand.h"
#include "transport/records/scsi/WorkloadLogLayout.h"
#include "transport/scsi/FixedScsiCommand.h"
#include "transport/scsi/ScsiCommandRecords.h"
#include "common/records/LogPageLayouts.h"

namespace Operations {

using namespace AttributeWriting;
using Common::WireBytes;

namespace {

constexpr const char* SasSsd = "ATTR_VALUE_INTERFACE_SAS_SSD";
constexpr const char* SataSsd = "ATTR_VALUE_INTERFACE_SATA_SSD";
constexpr const char* Nvme = "ATTR_VALUE_INTERFACE_NVME";

constexpr unsigned char SmartPage = StructureLayouts::LogPageCodes::InformationalExceptions;
// The wear page is the drive's workload log, the same in the bytes used on
// SAS and SATA drives.
namespace Wear = StructureLayouts::WorkloadLogLayout;

constexpr unsigned char WearPage = Wear::SasLogPage;
constexpr unsigned char LogDirectory = 0x00;
constexpr unsigned char WearLog = Wear::SataLogAddress;
// One log page. As the directory has one 16-bit word per address, 512 bytes hold exactly the 256
// addresses.
constexpr unsigned short AtaPageLength = 512;

// Page 2Fh parameter 4: the power cycles, big-endian.
constexpr std::size_t PowerCycles = 8;
// The informational exception of a worn-out solid-state drive.
constexpr unsigned char WearoutAsc = 0x5D;
constexpr unsigned char WearoutAscq = 0x73;

// Handed back to the caller because the SAS path can decide on the estimate only after a later
// command.
struct WearFigures {
    double utilization = 0;
    unsigned powerOnHours = 0;
};

// Power-on hours and utilization; the log-full marker is published by the
// caller at the point its sequence gives.
WearFigures publishWearFigures(Core::Device& drive, const Common::WireBytes& page)
{
    constexpr std::size_t PowerOnHours = Wear::at("PowerOnHours");
    constexpr std::size_t Utilization = Wear::at("Utilization");
    WearFigures figures;
    figures.powerOnHours = page.be16(PowerOnHours);
    // The page holds hundredths of a percent: 1234 becomes 12.34.
    figures.utilization = page.be16(Utilization) / 100.0;
    publish(drive, "ATTR_NAME_EXINFO_POWER_ON_HOURS", std::to_string(figures.powerOnHours));
    publish(drive, "ATTR_NAME_EXINFO_SSD_UTILIZATION", Core::AttributeValue(figures.utilization));
    return figures;
}

void publishLogFull(Core::Device& drive, const Common::WireBytes& page)
{
    constexpr std::size_t LogFull = Wear::at("LogFull");
    // Only the exact marker value means full; every other word is published as false.
    publish(drive, "ATTR_NAME_EXINFO_LOG_FULL",
            flagOf("ATTR_NAME_EXINFO_LOG_FULL", page.be16(LogFull) == Wear::LogFullMarker));
}

} // namespace

Core::FilterReturn ReadExtendedInfoFilter::applyImpl(Common::shared_ptr<Core::Device> drive) const
{
    Core::FilterReturn result;
    // A match returns the default result, which means available. A null drive matches nothing and
    // ends as not applicable.
    for (const char* interface : {SasSsd, SataSsd, Nvme})
        if (drive && drive->hasAttributeAndIs("ATTR_NAME_INTERFACE", interface))
            return result;
    result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
    return result;
}

Common::shared_ptr<Core::Filter> ReadExtendedInfo::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new ReadExtendedInfoFilter());
}

// Takes the two solid-state interfaces only; for any other interface it sends nothing. The casts
// select the SCSI or the ATA side of the same drive object.
Core::OperationReturn ReadExtendedInfo::visit(Schema::PhysicalDrive& drive)
{
    if (drive.hasAttributeAndIs("ATTR_NAME_INTERFACE", SasSsd))
        PublishLogInfoSAS(drive, static_cast<SCSIDevice&>(drive));
    else if (drive.hasAttributeAndIs("ATTR_NAME_INTERFACE", SataSsd))
        PublishLogInfoSATA(drive, static_cast<ATADevice&>(drive));
    return Core::OperationReturn();
}

Core::OperationReturn ReadExtendedInfo::visit(Schema::NonBrisnelPhysicalDrive& drive)
{
    // This visit also accepts plain SAS and SATA, which the filter above does not. For NVMe the
    // same drive is passed twice, once for each kind of command.
    const auto is = [&drive](const char* interface) { return drive.hasAttributeAndIs("ATTR_NAME_INTERFACE", interface); };
    if (is("ATTR_VALUE_INTERFACE_SAS") || is(SasSsd))
        PublishLogInfoSAS(drive, static_cast<SCSIDevice&>(drive));
    else if (is("ATTR_VALUE_INTERFACE_SATA") || is(SataSsd))
        PublishLogInfoSATA(drive, static_cast<ATADevice&>(drive));
    else if (is(Nvme))
        PublishLogInfoNVME(drive, static_cast<NVMEDevice&>(drive), static_cast<SCSIDevice&>(drive));
    return Core::OperationReturn();
}

void ReadExtendedInfo::PublishDaysUntilWearout(Core::Device& drive, double utilization, double powerOnHours)
{
    const SsdWearEstimate estimate = estimateSsdWear(utilization, powerOnHours);
    // Without an estimate there is no number of days to give, so only the two warnings below are
    // written.
    if (estimate.estimated)
        publish(drive, "ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT", std::to_string(estimate.days));
    publish(drive, "ATTR_NAME_EXINFO_HAS_56DAY_WARNING",
            flagOf("ATTR_NAME_EXINFO_HAS_56DAY_WARNING", estimate.within56Days));
    publish(drive, "ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", estimate.utilizationWarning);
}

void ReadExtendedInfo::PublishLogInfoSAS(Core::Device& drive, SCSIDevice& transport)
{
    Common::bitset<256> pages;
    ReadSupportedLogPages supported(pages);
    // The command fills the page set. If it fails nothing is published, not even the flag that
    // says whether the information is supported.
    if (!ExtendedInfoPages::send(supported, transport))
        return;
    set(drive, "ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST", ExtendedInfoPages::pageList(pages));

    bool wearRead = false;
    WearFigures figures;
    // The page is requested only from a drive that lists it.
    if (pages.test(WearPage)) {
        _WLL_PAGE_36 wear = {};
        ReadWLLPage read(wear);
        if (ExtendedInfoPages::send(read, transport)) {
            const Common::WireBytes page(wear.bytes, sizeof wear.bytes);
            figures = publishWearFigures(drive, page);
            publishLogFull(drive, page);
            wearRead = true;
        }
    }
    // Also false when the page is listed but its read failed, so true means that wear figures were
    // published in this run.
    publish(drive, "ATTR_NAME_EXINFO_SUPPORTED", flagOf("ATTR_NAME_EXINFO_SUPPORTED", wearRead));

    // Stays false when the exception page is missing or unreadable, and the estimate below is then
    // still made.
    bool trip = false;
    if (pages.test(SmartPage)) {
        _WLL_PAGE_2F_PARAM_0 exception = {};
        ReadWLLSmartPageParam0 readException(exception);
        if (ExtendedInfoPages::send(readException, transport)) {
            const StructureLayouts::InformationalExceptionsParameterLayout::InformationalException reported =
                StructureLayouts::InformationalExceptionsParameterLayout::readAtPointer(exception.bytes,
                                                                                        readException.received());
            // Both codes have to match and sense data must be present: 5Dh with a qualifier other
            // than 73h is published as no wear-out trip.
            trip = reported.hasSense && reported.asc == WearoutAsc && reported.ascq == WearoutAscq;
            publish(drive, "ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT",
                    flagOf("ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT", trip));
        }
        // A separate command for another parameter of the same page, sent even when the exception
        // read failed.
        _WLL_PAGE_2F_PARAM_4 cycles = {};
        ReadWLLSmartPageParam4 readCycles(cycles);
        if (ExtendedInfoPages::send(readCycles, transport))
            publish(drive, "ATTR_NAME_EXINFO_POWER_CYCLES",
                    std::to_string(Common::WireBytes(cycles.bytes, sizeof cycles.bytes).be32(PowerCycles)));
    }
    // Has to follow the exception read: a drive that already signals wear-out gets neither a count
    // of days nor the two warnings.
    if (wearRead && !trip)
        PublishDaysUntilWearout(drive, figures.utilization, figures.powerOnHours);
}

void ReadExtendedInfo::PublishLogInfoSATA(Core::Device& drive, ATADevice& transport)
{
    unsigned char directory[AtaPageLength] = {};
    ATAReadLogExt readDirectory(LogDirectory, 0, 1, directory, AtaPageLength);
    // Without the directory it is unknown which logs exist, so nothing is published.
    if (!readDirectory(transport))
        return;
    const Common::WireBytes words(directory, sizeof directory);
    Common::bitset<256> logs;
    // Each address has a little-endian word at twice its number, and a non-zero word means the log
    // is present. For address B6h, 182 in decimal, these are bytes 364 and 365.
    for (std::size_t address = 0; address < logs.size(); ++address)
        logs.set(address, words.le16(2 * address) != 0);
    set(drive, "ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST", ExtendedInfoPages::pageList(logs));

    bool wearRead = false;
    if (logs.test(WearLog)) {
        unsigned char wear[AtaPageLength] = {};
        ATAReadLogExt readWear(WearLog, 0, 1, wear, AtaPageLength);
        if (readWear(transport)) {
            const Common::WireBytes page(wear, sizeof wear);
            const WearFigures figures = publishWearFigures(drive, page);
            // Computed here only to decide on the call, which works it out again. On this path a
            // drive without an estimate therefore gets neither the days nor the two warnings,
            // while the SAS path still publishes the warnings.
            const SsdWearEstimate estimate = estimateSsdWear(figures.utilization, figures.powerOnHours);
            if (estimate.estimated)
                PublishDaysUntilWearout(drive, figures.utilization, figures.powerOnHours);
            publishLogFull(drive, page);
            wearRead = true;
        }
    }
    // Reached only after a successful directory read; false covers both a wear log that is not
    // listed and one that could not be read.
    publish(drive, "ATTR_NAME_EXINFO_SUPPORTED", flagOf("ATTR_NAME_EXINFO_SUPPORTED", wearRead));
}

} // namespace Operations
