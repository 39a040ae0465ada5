// Any bytes as a controller's performance-monitoring sample: converted into
// host order by its structure version for the controller's numbers of
// logical and physical units, then read into the attribute tree of the
// controller's counters and those of the drives the tree names. The first
// bytes choose those unit numbers, whether the request asked for the
// records' offsets, and which drive numbers the tree holds; the rest is the
// answer.
#include "common/text/CompoundList.h"
#include "common/containers/Map.h"
#include "core/attributes/AttributeComposite.h"
#include "fuzz/CompositeWalk.h"
#include "fuzz/FuzzInput.h"
#include "operations/diagnostics/performance/ReadPMSData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A list of the numbers below `count` whose bits the next bytes set.
Common::CompoundList numbersFrom(FuzzInput& input, unsigned count)
{
    Common::CompoundList numbers(false);
    for (unsigned base = 0; base < count; base += 8) {
        const uint8_t bits = input.u8();
        for (unsigned bit = 0; bit < 8; ++bit)
            if ((bits >> bit) & 1)
                numbers.Add(std::to_string(base + bit));
    }
    return numbers;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    const unsigned short logicalUnits = static_cast<unsigned short>(input.u8() % 65);
    const unsigned short physicalUnits = static_cast<unsigned short>(input.u16() % 257);
    const bool offsets = (input.u8() & 1) != 0;
    const Common::CompoundList logical = numbersFrom(input, logicalUnits);
    const Common::CompoundList physical = numbersFrom(input, physicalUnits);
    std::vector<uint8_t> answer = input.bytes(size);
    Operations::PmsSample::View view;
    view.bytes = answer.data();
    view.size = answer.size();
    view.layout = convertPowerManagementSample(answer.data(), answer.size(), offsets, logicalUnits, physicalUnits);
    const auto tree =
        Operations::ReadPMSData::sampleTree(view, "fuzzed", logicalUnits, physicalUnits, logical, physical);
    return walkComposite(tree) == 0 ? 0 : 0;
}
