// The one configuration change a transformation of logical drive 0 sent
// on the simulated controller, after the one sense of its configuration:
// the whole 1024-byte record, or nothing (with a failure) when the
// controller was sent anything else.
#pragma once

#include "tests/support/rigs/ConfigRig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace ConfigTest {

inline std::vector<uint8_t> soleChangeOfDrive0(const ControllerRig& rig)
{
    constexpr uint8_t Sense = 0x50, Change = 0x54;
    EXPECT_EQ(rig.opcodes(), (std::vector<uint8_t>{Sense, Change}));
    const auto change = rig.sent(Change);
    if (change.size() != 1 || change[0].driveIndex != 0 || change[0].dataOut.size() != 1024) {
        ADD_FAILURE() << "not one whole change of logical drive 0";
        return {};
    }
    return change[0].dataOut;
}

} // namespace ConfigTest
