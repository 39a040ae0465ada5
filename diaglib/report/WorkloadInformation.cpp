// A drive's workload as one structure of the report: its power-on hours and
// blocks read and written as it reports them, its rated workload, and the
// months, terabytes and rates derived from them, with the remaining usage
// of a solid-state drive.
#include "diaglib/report/CReportGenerator.h"

#include "common/text/Conversion.h"
#include "diaglib/present/CKWTPresenter.h"
#include "diaglib/report/ReportVocabulary.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace KVXSDL_PRIVATE {

namespace {

// 365 days of 24 hours, so a month counts as 730 hours here.
constexpr double kHoursPerYear = 8760.0;
constexpr double kMonthsPerYear = 12.0;
constexpr std::uint64_t kBlockBytes = 512;
// The decimal terabyte, not 2 to the power 40.
constexpr double kTerabyte = 1e12;

// printf's text of one value, however long.
template <class... Values>
std::string formatted(const char* format, Values... values)
{
    // The first pass only measures. For 1.5 with "%f" it returns 8, the buffer gets 9 for the
    // terminator snprintf writes, and the resize drops that again. A format error or an empty
    // result gives an empty string.
    const int length = std::snprintf(nullptr, 0, format, values...);
    if (length <= 0)
        return std::string();
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(&text[0], text.size(), format, values...);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Each figure becomes a member of text type, and its size is the length of that text, so "8760"
// has size "4".
void addMember(const PropertyPtr& structure, const std::string& label, const std::string& value)
{
    PropertyPtr member = makeProperty(CKWTPresenter::displayName("ATTR_NAME_MEMBER"));
    member->AddAttribute(ReportKey::Id, label);
    member->AddAttribute(ReportKey::Value, value);
    member->AddAttribute(ReportKey::Size, formatted("%lu", static_cast<unsigned long>(value.size())));
    member->AddAttribute(ReportKey::Type, "char []");
    structure->AddChild(member);
}

std::string decimal(double value) { return formatted("%f", value); }

} // namespace

void CReportGenerator::AddWorkloadInformation(Common::shared_ptr<Core::Device> device, PropertyPtr target)
{
    const Common::shared_ptr<Core::DeviceOperation> operation =
        device->getOperation("OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO");
    // A drive that does not offer the operation gets no workload section at all.
    if (operation.isNull())
        return;
    // Performed before the workload attributes are read, and its failure ends the section without
    // touching the target.
    const Core::OperationReturn result = device->perform(operation);
    // Compares the text, so only a plain "0" stops here; "00" passes and is dealt with where the
    // rate is formed.
    if (!result || !device->hasAttribute("ATTR_NAME_WLL_POWER_ON_HOURS") ||
        device->getValueFor("ATTR_NAME_WLL_POWER_ON_HOURS") == "0")
        return;

    const std::string hoursText = device->getValueFor("ATTR_NAME_WLL_POWER_ON_HOURS");
    const std::string readText = device->getValueFor("ATTR_NAME_WLL_TOTAL_LBA_READ");
    const std::string writtenText = device->getValueFor("ATTR_NAME_WLL_TOTAL_LBA_WRITTEN");
    const std::uint64_t hours = Conversion::toNumber<std::uint64_t>(hoursText);
    // Byte counts wrap as 64-bit numbers, as the drive's counters do.
    const std::uint64_t readBytes = Conversion::toNumber<std::uint64_t>(readText) * kBlockBytes;
    const std::uint64_t writtenBytes = Conversion::toNumber<std::uint64_t>(writtenText) * kBlockBytes;

    // For example, 17520 hours are 2 years and so 24 months.
    const double months = (static_cast<double>(hours) / kHoursPerYear) * kMonthsPerYear;
    const double readTB = static_cast<double>(readBytes) / kTerabyte;
    const double writtenTB = static_cast<double>(writtenBytes) / kTerabyte;
    // The byte counts are added as integers before the conversion, so the sum wraps at 64 bits
    // too. With 2,000,000,000 blocks read and none written it is 1.024 TB.
    const double combinedTB = static_cast<double>(readBytes + writtenBytes) / kTerabyte;
    // Hours that read as zero ("00") give no months: the rate is then what
    // IEEE division gives (nan for no bytes, infinity for some), written out
    // so that no division by zero is made.
    const double perMonth = months != 0.0 ? combinedTB / months
                            : combinedTB == 0.0 ? std::numeric_limits<double>::quiet_NaN()
                                                : std::numeric_limits<double>::infinity();
    // The average so far carried over a year: 48 TB in 24 months give 2 TB a month and 24 TB a
    // year. A nan or an infinity carries through to this figure.
    const double perYear = perMonth * kMonthsPerYear;

    PropertyPtr structure = makeProperty(CKWTPresenter::displayName("ATTR_NAME_STRUCTURE"));
    structure->AddAttribute(ReportKey::Id, "Workload Information");
    addMember(structure, "Power-on Hours", hoursText);
    addMember(structure, "Total LBA Read", readText);
    addMember(structure, "Total LBA Written", writtenText);
    // The member appears only when the drive has the attribute. A rating of zero is shown as "None
    // Available", any other in the drive's own text.
    if (device->hasAttribute("ATTR_NAME_WLL_MAX_RATED_TB_PER_YEAR")) {
        const std::string rating = device->getValueFor("ATTR_NAME_WLL_MAX_RATED_TB_PER_YEAR");
        addMember(structure, "Workload Rating (TB/Yr)",
                  Conversion::toNumber<std::uint64_t>(rating) != 0 ? rating : std::string("None Available"));
    }
    addMember(structure, "Month(s) of Operation", decimal(months));
    addMember(structure, "Total Bytes Read (TB)", decimal(readTB));
    addMember(structure, "Total Bytes Written (TB)", decimal(writtenTB));
    addMember(structure, "Total Combined Read/Write Bytes (TB)", decimal(combinedTB));
    addMember(structure, "Workload Rate (TB/Month)", decimal(perMonth));
    addMember(structure, "Projected Rate (TB/Year)", decimal(perYear));

    std::string remaining = "Not Applicable";
    const std::string interface = device->getValueFor("ATTR_NAME_INTERFACE");
    // Both conditions are needed: a utilization value on a drive with another interface still
    // reads "Not Applicable".
    if (device->hasAttribute("ATTR_NAME_WLL_SSD_UTILIZATION") &&
        (interface == "ATTR_VALUE_INTERFACE_SAS_SSD" || interface == "ATTR_VALUE_INTERFACE_SATA_SSD")) {
        const float used = static_cast<float>(
            std::strtod(device->getValueFor("ATTR_NAME_WLL_SSD_UTILIZATION").c_str(), nullptr));
        // The attribute counts what is used up, so 3.5 is shown as "96.50". Text that strtod
        // cannot read counts as 0 and gives "100.00".
        remaining = formatted("%01.2f", static_cast<double>(100.0f - used));
    }
    addMember(structure, "SSD Usage Remaining (%)", remaining);
    // Attached only once complete, so the early returns above leave no partial structure in the
    // report.
    target->AddChild(structure);
}

} // namespace KVXSDL_PRIVATE
