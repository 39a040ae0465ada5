// The check of a write the guard refused, over the configuration rig.
#pragma once

#include "tests/support/rigs/ConfigRig.h"

#include <gtest/gtest.h>

#include <string>

namespace ConfigTest {

// What a perform the guard refused answers: a failure with the filter's
// `reason`, and nothing written to `rig`'s controller (no request carrying
// data to it) since its requests were last cleared. A guard may sense what
// it checks.
inline void expectRefusedWithNothingWritten(const ControllerRig& rig, const Core::OperationReturn& result,
                                            const std::string& reason, const std::string& what = std::string())
{
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS")) << what;
    EXPECT_EQ(reason, result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON")) << what;
    for (const auto& request : rig.bmic->requests())
        EXPECT_NE(Sim::BmicController::Direction::Out, request.direction)
            << what << ": opcode " << static_cast<unsigned>(request.opcode) << " written";
}

} // namespace ConfigTest
