// Any bytes as an enclosure processor's NVRAM segment, decoded as the
// enclosure information read does: from its start, then once more from the
// offset an offset item gives when it lies inside the segment. The segment
// sits on the heap at exactly its length, so a tagged item whose length or
// fixed fields run past the end would be read past it.
#include "core/devicemodel/Device.h"
#include "fuzz/FuzzInput.h"
#include "operations/diagnostics/data/ReadSEPInfo.h"
#include "schema/enclosures/SEP.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Operations::ReadSEPInfo::SegmentNames names = {
        "BOARD", "SERIAL", "PART", "SPARE", "SKU", "SERVICE", "POST", "RUNTIME", "CODE", "DESCRIPTION"};
    FuzzInput input(data, size);
    std::vector<uint8_t> segment = input.bytes(size);
    Schema::SEP sep("fuzz");
    const std::size_t offset =
        Operations::ReadSEPInfo::ReadNVRAMSegment(segment.data(), segment.size(), 0, sep, names);
    if (offset < segment.size())
        Operations::ReadSEPInfo::ReadNVRAMSegment(segment.data(), segment.size(), offset, sep, names);
    return 0;
}
