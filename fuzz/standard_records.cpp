// Any bytes as each standard record the two families read from a device:
// SCSI sense in both formats, a log page with its parameters and
// supported-pages list, the READ DEFECT DATA headers, mode parameter data
// with its pages, and the NVMe Identify Controller, Identify Namespace and
// health log structures. Every reader is given an exact-size copy, so a
// read past the bytes delivered is caught, and what a reader says arrived
// must lie inside them.
#include "common/records/DefectListHeaderLayouts.h"
#include "common/records/LogPageLayouts.h"
#include "common/records/ModeParameterLayouts.h"
#include "common/records/NormalisedSense.h"
#include "transport/records/nvme/NvmeHealthLogLayout.h"
#include "transport/records/nvme/NvmeIdentifyControllerLayout.h"
#include "transport/records/nvme/NvmeIdentifyNamespaceLayout.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// A volatile sink, so that the decoded values cannot be optimized away.
volatile uint64_t sink = 0;

void require(bool holds)
{
    if (!holds)
        std::abort();
}

void senseOf(const unsigned char* bytes, std::size_t size)
{
    namespace Sense = StructureLayouts::Sense;
    const Sense::NormalisedSense sense = Sense::normalise(bytes, size);
    for (const Sense::Descriptor& descriptor : sense.descriptors) {
        if (descriptor.arrived)
            require(descriptor.offset + descriptor.size <= size);
        sink += descriptor.type;
    }
    require(!sense.hasKey || size > 0);
    sink += sense.key + sense.asc + sense.ascq + sense.information + sense.progress() + sense.ataRegistersReturned();
}

void logPageOf(const unsigned char* bytes, std::size_t size)
{
    namespace Log = StructureLayouts::LogPageLayout;
    Log::walkParameters(bytes, size, [&](const StructureLayouts::LogParameterLayout::Parameter& parameter) {
        require(parameter.offset + StructureLayouts::LogParameterLayout::RecordSize + parameter.length <= size);
        sink += parameter.code + parameter.length;
        return true;
    });
    sink += Log::supportedPages(bytes, size).listed;
    namespace Defects = StructureLayouts::DefectListLayout;
    for (Defects::Header header : {Defects::Header::Ten, Defects::Header::Twelve}) {
        const Defects::DefectListHeader read = Defects::readHeader(bytes, size, header);
        sink += read.arrived + read.counted + read.elements;
    }
}

void modePagesOf(const unsigned char* bytes, std::size_t size)
{
    namespace Mode = StructureLayouts::ModeParameterLayout;
    for (Mode::Header header : {Mode::Header::Six, Mode::Header::Ten}) {
        for (const Mode::Page& page : Mode::pages(bytes, size, header)) {
            require(page.size == 0 || (page.bytes >= bytes && page.bytes + page.size <= bytes + size));
            sink += page.code + page.subpage + page.whole;
        }
    }
}

void nvmeOf(const unsigned char* bytes, std::size_t size)
{
    namespace Nvme = StructureLayouts::NvmeLayout;
    const Nvme::IdentifyController::Identity identity = Nvme::IdentifyController::read(bytes, size);
    sink += identity.serialNumber.size() + identity.modelNumber.size() + identity.firmwareRevision.size();
    const Nvme::IdentifyNamespace::Capacity capacity = Nvme::IdentifyNamespace::read(bytes, size);
    sink += capacity.valid + capacity.blocks + capacity.blockLength;
    const Nvme::HealthLog::Health health = Nvme::HealthLog::read(bytes, size);
    sink += health.criticalWarning + health.kelvin + health.powerOnHours;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<unsigned char> answer(data, data + size);
    const unsigned char* bytes = answer.empty() ? nullptr : answer.data();
    senseOf(bytes, answer.size());
    logPageOf(bytes, answer.size());
    modePagesOf(bytes, answer.size());
    nvmeOf(bytes, answer.size());
    return 0;
}
