// The fields of a BMIC identify-physical-drive answer (2560 bytes) that
// place an enclosure processor: its product text, firmware revision, port
// and box, world-wide id and redundant paths; and the rules for which port
// names and box numbers count.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"
#include "transport/bmic/BMICDevice.h"

#include <cstdint>
#include <string>

namespace Operations {

struct SepIdentity {
    static constexpr std::size_t Paths = 8;

    std::string product;       // 16 characters of the model text
    std::string firmware;      // 8 characters
    std::string port;          // 2 characters
    uint8_t box = 0;
    std::string wwid;          // 8 bytes as 16 hexadecimal digits
    uint8_t pathPresentMap = 0;
    uint8_t activePath = 0;
    std::string pathPort[Paths];
    uint8_t pathBox[Paths] = {};

    // Read from an answer; missing bytes read as zero.
    static SepIdentity decode(const unsigned char* bytes, std::size_t size);
    // The identify answer of device `index` through `bmic`; false when the
    // read failed, and `identity` then holds what zeroed bytes give.
    static bool read(const Common::shared_ptr<Core::Device>& controller, BMICDevice& bmic, unsigned short index,
                     SepIdentity& identity);

    // The active path is present.
    bool activePathPresent() const { return activePath < Paths && (pathPresentMap >> activePath & 1) != 0; }
};

// A port name that is not empty, not two blanks and not "??".
bool portCounts(const std::string& port);
// A box number from 1 to 254.
bool boxCounts(uint8_t box);

} // namespace Operations
