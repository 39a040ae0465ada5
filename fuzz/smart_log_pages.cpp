// Drive answers that SMARTSTATS decodes, read as it reads them: any bytes
// as a SATA drive's SMART READ DATA sector, as a SCSI log page (the
// supported pages listed, the parameters it looks up read, the
// informational exception, the temperatures and the cache page walked) and
// as a READ DEFECT DATA (12) and (10) header.
#include "frontend/commands/logs/SmartDecoding.h"

#include "common/records/DefectListHeaderLayouts.h"
#include "common/records/LogPageLayouts.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

namespace LogPage = StructureLayouts::LogPageLayout;
namespace Defects = StructureLayouts::DefectListLayout;
using StructureLayouts::LogParameterLayout::Parameter;

// A volatile sink, so that the decoded values cannot be optimized away.
volatile uint64_t sink = 0;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so a read past the answer is caught.
    const std::vector<unsigned char> answer(data, data + size);
    const unsigned char* bytes = answer.empty() ? nullptr : answer.data();

    for (bool ssd : {false, true})
        for (const SmartAttribute& attribute : smartAttributes(bytes, answer.size()))
            sink += attribute.raw + attribute.current + attribute.worst + (smartAttributeName(attribute.id, ssd) != nullptr);

    sink += LogPage::headerArrived(answer.size());
    const LogPage::SupportedPages pages = LogPage::supportedPages(bytes, answer.size());
    sink += pages.arrived + pages.listed;
    for (uint16_t code : {0x0000, 0x0001, 0x0002, 0x0003, 0x0006, 0x0008, 0x8000}) {
        Parameter found;
        if (LogPage::findParameter(bytes, answer.size(), code, found)) {
            sink += found.value();
            uint8_t celsius = 0;
            if (StructureLayouts::TemperatureParameterLayout::reading(found, celsius))
                sink += celsius;
        }
    }
    const StructureLayouts::InformationalExceptionsParameterLayout::InformationalException exception =
        StructureLayouts::InformationalExceptionsParameterLayout::read(bytes, answer.size());
    sink += exception.found + exception.asc + exception.ascq + exception.temperature;
    std::size_t walked = 0;
    LogPage::walkParameters(bytes, answer.size(), [&](const Parameter& parameter) {
        sink += parameter.value();
        return ++walked < 64;
    });

    for (Defects::Header header : {Defects::Header::Twelve, Defects::Header::Ten}) {
        const Defects::DefectListHeader list = Defects::readHeader(bytes, answer.size(), header);
        if (list.counted)
            sink += list.elements;
    }
    return 0;
}
