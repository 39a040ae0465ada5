// A performance-monitoring sample as a controller answers it (after its
// conversion into host order): the controller-wide counters of its fixed
// part, and the counters of one logical or physical unit's record that the
// sample's structure version makes valid. A record is read only when its
// valid part lies inside the answer; one that would reach beyond it has no
// counters.
#pragma once

#include "transport/bmic/BmicPayloadConversion.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Operations {
namespace PmsSample {

using Counters = std::vector<std::pair<std::string, uint32_t>>;

struct View {
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
    PowerManagementSampleLayout layout;
};

// The request flags: reset the counters, raw counts (averages otherwise),
// and the two bits every request carries (the first of them asks for the
// offsets of the unit records in the fixed part).
constexpr uint32_t ResetCounters = 0x100;
constexpr uint32_t RawCounts = 0x200;
constexpr uint32_t RecordOffsets = 0x400;
constexpr uint32_t AlwaysSet = RecordOffsets | 0x800;

// The 20 controller counters, each from its offset (0 beyond the answer).
Counters controllerCounters(const View& sample);
// The valid counters of logical unit `index`; false, with nothing added,
// when its record's valid part is not inside the answer.
bool volumeCounters(const View& sample, unsigned index, Counters& counters);
// The same for physical unit `index`; false too when no field of a
// physical record is valid.
bool physicalCounters(const View& sample, unsigned index, Counters& counters);

} // namespace PmsSample
} // namespace Operations
