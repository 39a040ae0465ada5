#include "common/records/NormalisedSense.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

namespace Sense = StructureLayouts::Sense;

// Descriptor sense as the kernel's ATA layer answers a command that asked
// for its registers: RECOVERED ERROR, 00h/1Dh, the ATA Status Return
// descriptor with LBA mid 4Fh, high C2h, status 50h; `before` bytes of
// another descriptor ahead of it.
std::vector<uint8_t> descriptorSense(uint8_t before = 0)
{
    std::vector<uint8_t> sense = {0x72, 0x01, 0x00, 0x1D, 0, 0, 0, 0};
    if (before != 0) {
        sense.push_back(0x00); // information descriptor
        sense.push_back(static_cast<uint8_t>(before - 2));
        sense.resize(sense.size() + before - 2, 0xEE);
    }
    const std::vector<uint8_t> status = {0x09, 0x0C, 0x00, 0x00, 0, 0x01, 0, 0x02, 0, 0x4F, 0, 0xC2, 0xA0, 0x50};
    sense.insert(sense.end(), status.begin(), status.end());
    sense[7] = static_cast<uint8_t>(sense.size() - 8);
    return sense;
}

// Fixed sense with the registers: error 00h, status 50h, device A0h,
// count 01h in the information bytes; LBA low 02h, mid 4Fh, high C2h in
// the command-specific bytes.
std::vector<uint8_t> fixedSense(uint8_t asc = 0x00, uint8_t ascq = 0x1D)
{
    return {0x70, 0, 0x01, 0x00, 0x50, 0xA0, 0x01, 10, 0x00, 0x02, 0x4F, 0xC2, asc, ascq, 0, 0, 0, 0};
}

} // namespace

TEST(AtaStatusReturnDecode, RegistersOnlyFromSenseThatCarriesThemWhole)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> sense;
        std::size_t delivered;
        bool found;
    };
    std::vector<uint8_t> shortLength = descriptorSense();
    shortLength[7] = 10; // the additional length stops inside the descriptor
    std::vector<uint8_t> shortDescriptor = descriptorSense();
    shortDescriptor[9] = 0x0A;
    std::vector<uint8_t> fixedShortLength = fixedSense();
    fixedShortLength[7] = 3; // the command-specific bytes not counted
    const Case cases[] = {
        {"descriptor", descriptorSense(), 22, true},
        {"after another descriptor", descriptorSense(12), 34, true},
        {"descriptor cut inside the registers", descriptorSense(), 21, false},
        {"descriptor header cut", descriptorSense(), 6, false},
        {"additional length short of the descriptor", shortLength, 22, false},
        {"descriptor shorter than the registers", shortDescriptor, 22, false},
        {"fixed", fixedSense(), 18, true},
        {"fixed cut before its qualifier", fixedSense(), 13, false},
        {"fixed without the registers' code", fixedSense(0x24, 0x00), 18, false},
        {"fixed, additional length short", fixedShortLength, 18, false},
        {"nothing", {}, 0, false},
        {"another response code", {0x7F, 0, 0, 0, 0, 0, 0, 14, 0x09, 0x0C}, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Sense::NormalisedSense sense = Sense::normalise(c.sense.data(), c.delivered);
        const Sense::AtaRegisters& registers = sense.ata;
        EXPECT_EQ(c.found, sense.ataRegistersReturned());
        if (!c.found)
            continue;
        EXPECT_EQ(0x00, registers.error);
        EXPECT_EQ(0x50, registers.status);
        EXPECT_EQ(0xA0, registers.device);
        EXPECT_EQ(0x01, registers.count);
        EXPECT_EQ(0x02, registers.lbaLow);
        EXPECT_EQ(0x4F, registers.lbaMid);
        EXPECT_EQ(0xC2, registers.lbaHigh);
    }
}
