#include "operations/diagnostics/data/ReadPhysicalDriveExtInfo.h"

#include "common/containers/Bitset.h"
#include "core/attributes/AttributePublisher.h"
#include "core/filters/Filter.h"
#include "operations/diagnostics/module/DiagnosticModuleNames.h"
#include "operations/info/drives/ExtendedInfoPages.h"
#include "transport/commands/ATACommand.h"
#include "transport/records/scsi/WorkloadLogLayout.h"
#include "transport/scsi/FixedScsiCommand.h"
#include "transport/scsi/ScsiCommandRecords.h"
#include "common/bytes/WireBytes.h"

#include <cstdio>
#include <string>

namespace Operations {

namespace {

using Common::WireBytes;

namespace Workload = StructureLayouts::WorkloadLogLayout;

constexpr unsigned char WorkloadPage = Workload::SasLogPage;
constexpr unsigned char LogDirectory = 0x00;
constexpr unsigned char WorkloadLog = Workload::SataLogAddress;
constexpr unsigned char DeviceStatisticsLog = 0x04;
constexpr unsigned char GeneralStatisticsPage = 1;
constexpr unsigned short AtaPageLength = 512;

// Device Statistics, General Statistics page, little-endian.
namespace GeneralStatistics {
constexpr std::size_t PowerOnHours = 16;   // 32 bits
constexpr std::size_t SectorsWritten = 24; // low 48 bits of 64
constexpr std::size_t SectorsRead = 40;    // low 48 bits of 64
constexpr uint64_t CountBits = (uint64_t(1) << 48) - 1;
} // namespace GeneralStatistics

struct RatedModel {
    const char* model;
    uint16_t terabytesPerYear;
};

constexpr RatedModel RatedModels[] = {
    {"ST3000NC002", 180},
    {"ST3000DM001", 55},
};

void set(Core::Device& drive, const char* name, const std::string& value)
{
    Core::AttributePublisher::Publish(drive, Core::Attribute(name, value), false);
}

std::string hundredths(uint16_t value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", value / 100.0);
    return text;
}

bool branded(const Core::Device& drive)
{
    return drive.hasAttribute("ATTR_NAME_FIRMWARE_REVISION") &&
           drive.getValueFor("ATTR_NAME_FIRMWARE_REVISION").compare(0, 2, "ZK") == 0;
}

// The five figures of a workload log page. The SAS page's record has
// already turned the rated workload and the two counts to host order in
// place (`inHostOrder`); the SATA log arrives as the drive sent it.
void publishWorkload(Core::Device& drive, const Common::WireBytes& page, bool inHostOrder)
{
    constexpr std::size_t PowerOnHours = Workload::at("PowerOnHours");
    constexpr std::size_t RatedWorkload = Workload::at("RatedWorkload");
    constexpr std::size_t Utilization = Workload::at("Utilization");
    constexpr std::size_t BlocksRead = Workload::at("BlocksRead");
    constexpr std::size_t BlocksWritten = Workload::at("BlocksWritten");
    set(drive, "ATTR_NAME_WLL_POWER_ON_HOURS", std::to_string(page.be16(PowerOnHours)));
    set(drive, "ATTR_NAME_WLL_SSD_UTILIZATION", hundredths(page.be16(Utilization)));
    uint16_t rated = inHostOrder ? page.le16(RatedWorkload) : page.be16(RatedWorkload);
    if (rated == 0)
        ReadPhysicalDriveExtInfo::GetMaxWorkloadForDevice(drive, rated);
    set(drive, "ATTR_NAME_WLL_MAX_RATED_TB_PER_YEAR", std::to_string(rated));
    const auto count = [&page, inHostOrder](std::size_t offset) {
        return std::to_string(inHostOrder ? page.le64(offset) : page.be64(offset));
    };
    set(drive, "ATTR_NAME_WLL_TOTAL_LBA_READ", count(BlocksRead));
    set(drive, "ATTR_NAME_WLL_TOTAL_LBA_WRITTEN", count(BlocksWritten));
}

bool readLog(ATADevice& transport, unsigned char address, unsigned char page, unsigned char (&buffer)[AtaPageLength])
{
    ATAReadLogExt read(address, page, 1, buffer, AtaPageLength);
    read.PassThrough(true);
    return read(transport);
}

template <class Drive>
Core::OperationReturn readWorkload(Drive& drive)
{
    const auto is = [&drive](const char* interface) { return drive.hasAttributeAndIs("ATTR_NAME_INTERFACE", interface); };
    if (is("ATTR_VALUE_INTERFACE_SAS") || is("ATTR_VALUE_INTERFACE_SAS_SSD"))
        ReadPhysicalDriveExtInfo::PublishLogInfoSAS(drive, static_cast<SCSIDevice&>(drive));
    else if (is("ATTR_VALUE_INTERFACE_SATA") || is("ATTR_VALUE_INTERFACE_SATA_SSD"))
        ReadPhysicalDriveExtInfo::PublishLogInfoSATA(drive, static_cast<ATADevice&>(drive));
    return Core::OperationReturn("ATTR_VALUE_STATUS_SUCCESS");
}

class ReadPhysicalDriveExtInfoFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device>) const override { return Core::FilterReturn(); }
};

} // namespace

std::string ReadPhysicalDriveExtInfo::nameImpl() const
{
    return Interface::DiagnosticMod::PhysicalDrive::OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO;
}

Common::shared_ptr<Core::Filter> ReadPhysicalDriveExtInfo::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<ReadPhysicalDriveExtInfoFilter>());
}

Core::OperationReturn ReadPhysicalDriveExtInfo::visit(Schema::PhysicalDrive& drive)
{
    return readWorkload(drive);
}

Core::OperationReturn ReadPhysicalDriveExtInfo::visit(Schema::NonBrisnelPhysicalDrive& drive)
{
    return readWorkload(drive);
}

void ReadPhysicalDriveExtInfo::GetMaxWorkloadForDevice(const Core::Device& drive, uint16_t& workload)
{
    workload = 0;
    if (!drive.hasAttribute("ATTR_NAME_DRIVE_MODEL"))
        return;
    const std::string model = drive.getValueFor("ATTR_NAME_DRIVE_MODEL");
    for (const RatedModel& rated : RatedModels) {
        if (model.find(rated.model) != std::string::npos) {
            workload = rated.terabytesPerYear;
            return;
        }
    }
}

void ReadPhysicalDriveExtInfo::PublishLogInfoSATA(Core::Device& drive, ATADevice& transport)
{
    const bool brandedFirmware = branded(drive);
    unsigned char directory[AtaPageLength] = {};
    if (!readLog(transport, LogDirectory, 0, directory) && !brandedFirmware)
        return;
    const Common::WireBytes words(directory, sizeof directory);
    if (words.le16(2 * WorkloadLog) != 0) {
        unsigned char workload[AtaPageLength] = {};
        if (readLog(transport, WorkloadLog, 0, workload))
            publishWorkload(drive, Common::WireBytes(workload, sizeof workload), false);
        return;
    }
    if (words.le16(2 * DeviceStatisticsLog) == 0 && !brandedFirmware)
        return;
    unsigned char statistics[AtaPageLength] = {};
    if (!readLog(transport, DeviceStatisticsLog, GeneralStatisticsPage, statistics))
        return;
    const Common::WireBytes page(statistics, sizeof statistics);
    set(drive, "ATTR_NAME_WLL_POWER_ON_HOURS", std::to_string(page.le32(GeneralStatistics::PowerOnHours)));
    set(drive, "ATTR_NAME_WLL_TOTAL_LBA_WRITTEN",
        std::to_string(page.le64(GeneralStatistics::SectorsWritten) & GeneralStatistics::CountBits));
    set(drive, "ATTR_NAME_WLL_TOTAL_LBA_READ",
        std::to_string(page.le64(GeneralStatistics::SectorsRead) & GeneralStatistics::CountBits));
    uint16_t rated = 0;
    GetMaxWorkloadForDevice(drive, rated);
    set(drive, "ATTR_NAME_WLL_MAX_RATED_TB_PER_YEAR", std::to_string(rated));
}

void ReadPhysicalDriveExtInfo::PublishLogInfoSAS(Core::Device& drive, SCSIDevice& transport)
{
    const bool brandedFirmware = branded(drive);
    Common::bitset<256> pages;
    ReadSupportedLogPages supported(pages);
    if (!ExtendedInfoPages::send(supported, transport))
        return;
    if (!pages.test(WorkloadPage) && !brandedFirmware)
        return;
    _WLL_PAGE_36 workload = {};
    ReadWLLPage read(workload);
    if (!ExtendedInfoPages::send(read, transport))
        return;
    publishWorkload(drive, Common::WireBytes(workload.bytes, sizeof workload.bytes), true);
}

} // namespace Operations
