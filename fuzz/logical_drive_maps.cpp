// Any bytes as a logical drive's diagnostic record with one of its drive
// maps taken out: the first byte chooses the map, the next two the
// controller's physical units, the rest is the record, as long or as short
// as it comes. The map reads every entry it holds, prepares a copy of the
// record for writing and stores itself back into it; nothing is read or
// written outside the record.
#include "fuzz/FuzzInput.h"
#include "operations/diagnostics/decoders/LogicalDriveDiagnosticMaps.h"
#include "common/bytes/WireBytes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace M = LogicalDriveDiagnosticMaps;
    FuzzInput input(data, size);
    const M::Instance& row = M::Instances[input.u8() % M::InstanceCount];
    const auto units = static_cast<unsigned short>(input.u16() % 1025);
    // The record on the heap at exactly its length.
    std::vector<uint8_t> record = input.bytes(size);
    const Common::WireBytes reply(record.empty() ? nullptr : record.data(), record.size());
    const DriveMapTemplateBase map(row.field, reply, units);
    uint64_t sum = map.count();
    for (uint64_t i = 0; i < map.size(); ++i)
        sum += map.entry(i);
    std::vector<uint8_t> copy = record;
    if (!copy.empty()) {
        map.WriteToPreProcess(copy.data());
        map.store(Common::WireBytes(copy.data(), copy.size()));
    }
    return sum == 0 ? 0 : 0;
}
