#include "RaidModel/Implementation/Qor/objects/controller/logs/QorSasLogPages.h"

#include "common/records/DefectListHeaderLayouts.h"
#include "common/records/LogPageLayouts.h"

namespace {

namespace Pages = StructureLayouts::LogPageCodes;
namespace LogPage = StructureLayouts::LogPageLayout;
namespace Defects = StructureLayouts::DefectListLayout;
using StructureLayouts::LogParameterLayout::Parameter;

bool defectHeader(const unsigned char* data, size_t length, Defects::Header form, unsigned char& format,
                  unsigned int& count)
{
    const Defects::DefectListHeader header = Defects::readHeader(data, length, form);
    if (!header.arrived)
        return false;
    format = header.format;
    if (!header.counted)
        return false;
    count = static_cast<unsigned int>(header.elements);
    return true;
}

} // namespace

void getSupportedLogSensePages(const unsigned char* page, size_t length, SasLogPageSupport& support)
{
    const LogPage::SupportedPages pages = LogPage::supportedPages(page, length);
    const struct {
        uint8_t code;
        bool SasLogPageSupport::*flag;
    } listed[] = {
        {Pages::WriteErrorCounter, &SasLogPageSupport::supportWriteErrCountLogPage},
        {Pages::ReadErrorCounter, &SasLogPageSupport::supportReadErrCountLogPage},
        {Pages::Temperature, &SasLogPageSupport::supportTempLogPage},
        {Pages::InformationalExceptions, &SasLogPageSupport::supportInfoExceptionLogPage},
        {Pages::VendorCacheStatistics, &SasLogPageSupport::supportSeagateCacheInfoLogPage},
    };
    for (const auto& entry : listed)
        if (pages.lists(entry.code))
            support.*entry.flag = true;
}

void processSCSIInfoExceptionLogPage(const unsigned char* page, size_t length, bool& found, unsigned char& asc,
                                     unsigned char& ascq)
{
    const StructureLayouts::InformationalExceptionsParameterLayout::InformationalException exception =
        StructureLayouts::InformationalExceptionsParameterLayout::read(page, length);
    if (!exception.hasSense)
        return;
    found = true;
    asc = exception.asc;
    ascq = exception.ascq;
}

void processSCSITempLogPage(const unsigned char* page, size_t length, bool& found, unsigned char& current,
                            unsigned char& trip)
{
    namespace Reading = StructureLayouts::TemperatureParameterLayout;
    LogPage::walkParameters(page, length, [&](const Parameter& parameter) {
        uint8_t celsius = 0;
        if ((parameter.code == Reading::Current || parameter.code == Reading::Reference) &&
            Reading::reading(parameter, celsius)) {
            found = true;
            (parameter.code == Reading::Current ? current : trip) = celsius;
        }
        return true;
    });
}

void processSCSIReadWriteErrorCounterLogPage(const unsigned char* page, size_t length, bool& found,
                                             unsigned long long& value)
{
    Parameter parameter;
    if (!LogPage::findParameter(page, length, StructureLayouts::ErrorCounterPageLayout::TotalUncorrectedErrors,
                                parameter) ||
        parameter.length > 8)
        return;
    found = true;
    value = parameter.value();
}

void processSCSISeagateCacheInfoLogPage(const unsigned char* page, size_t length, bool& found,
                                        unsigned long long* values)
{
    size_t slot = 0;
    LogPage::walkParameters(page, length, [&](const Parameter& parameter) {
        found = true;
        values[slot++] = parameter.value();
        return slot < 5;
    });
}

void processSCSISeagateFactoryInfoLogPage(const unsigned char* page, size_t length, bool& found,
                                          unsigned long long* values)
{
    namespace Factory = StructureLayouts::VendorFactoryPageLayout;
    found = false;
    size_t slot = 0;
    LogPage::walkParameters(page, length, [&](const Parameter& parameter) {
        if (parameter.code != Factory::PowerOnMinutes && parameter.code != Factory::MinutesUntilSmartTest)
            return true;
        found = true;
        const unsigned long long value = parameter.value();
        values[slot++] = parameter.code == Factory::PowerOnMinutes ? value / 60 : value;
        return slot < 2;
    });
}

bool processReadDefectData12(const unsigned char* data, size_t length, unsigned char& format, unsigned int& count)
{
    return defectHeader(data, length, Defects::Header::Twelve, format, count);
}

bool processReadDefectData10(const unsigned char* data, size_t length, unsigned char& format, unsigned int& count)
{
    return defectHeader(data, length, Defects::Header::Ten, format, count);
}
