// Any bytes as what the configuration-data read takes from a controller and
// its drives: a controller's unit count and its identify answer, whose
// drive-present map (the extended one at the offset its word gives) is
// read for that count, then a drive's configuration area, as its first
// chunk and whole: the first-character test, the clearing of the bytes
// that change, the signature and the creation ID. Both answers sit on the
// heap at exactly their length, so any field taken past the end would be
// read past them.
#include "fuzz/FuzzInput.h"
#include "operations/diagnostics/decoders/devices/ConfigurationAreaContent.h"
#include "operations/discovery/ControllerAnswerFields.h"
#include "common/bytes/WireBytes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    const uint16_t units = input.u16();
    const uint16_t identifyLength = input.u16();
    std::vector<uint8_t> identify = input.bytes(identifyLength);
    const Common::WireBytes answer(identify.data(), identify.size());
    const PhysicalDriveMap present = Operations::AnswerMap::DrivesPresent.read(answer, units);
    if (present.count() > present.size())
        __builtin_trap();

    const std::vector<uint8_t> rest = input.bytes(size);
    const std::size_t firstChunk = rest.size() < 4096 ? rest.size() : 4096;
    const bool looksLikeArea = ConfigurationArea::looksLikeArea(rest.data(), firstChunk);
    std::string area(rest.begin(), rest.end());
    ConfigurationArea::clearChangingBytes(area);
    const std::string signature = ConfigurationArea::signatureOf(area);
    std::string id;
    if (ConfigurationArea::creationIdOf(area, id) && id.size() != ConfigurationArea::CreationIdLength)
        __builtin_trap();
    if (signature.size() > 8 || (!signature.empty() && !looksLikeArea))
        __builtin_trap();
    return 0;
}
