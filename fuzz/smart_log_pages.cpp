// Drive answers that SMARTSTATS decodes: any bytes as a SATA drive's SMART
// READ DATA sector, as a SCSI log page (every parameter looked up, walked
// and read), and as a READ DEFECT DATA header's format and list length.
#include "frontend/commands/logs/SmartDecoding.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// A volatile sink, so that the decoded values cannot be optimized away.
volatile uint64_t sink = 0;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so a read past the answer is caught.
    const std::vector<unsigned char> answer(data, data + size);
    const unsigned char* bytes = answer.empty() ? nullptr : answer.data();

    for (const SmartAttribute& attribute : smartAttributes(bytes, answer.size()))
        sink += attribute.raw + attribute.current + attribute.worst + (smartAttributeName(attribute.id, true) != nullptr);

    for (const LogParameter& parameter : logParameters(bytes, answer.size(), 64))
        sink += logParameterValue(bytes, answer.size(), parameter);
    for (uint16_t code : {0x0000, 0x0001, 0x0002, 0x0003, 0x0006, 0x0008, 0x8000}) {
        LogParameter found;
        if (findLogParameter(bytes, answer.size(), code, found))
            sink += logParameterValue(bytes, answer.size(), found);
    }

    if (size >= 5) {
        uint64_t length = 0;
        for (size_t i = 1; i < 5; ++i)
            length = (length << 8) | data[i];
        uint64_t elements = 0;
        if (defectElements(data[0], length, elements))
            sink += elements;
    }
    return 0;
}
