// Flushing or disabling the controller cache: the flag each text sends,
// the missing argument, a refused command, the cache-board filter and the
// capability.
#include "operations/config/caching/WriteFlushDisableCache.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/support/rigs/ConfigRig.h"

#include <gtest/gtest.h>

namespace {

// The tests use this opcode both to check the request that was sent and to aim the injected
// refusal at that command.
constexpr uint8_t FlushDisable = 0xC2;
// Reported to the rig before performing, because without it the filter refuses the operation and
// no argument is looked at.
const ConfigTest::Attributes BoardPresent = {{"ATTR_NAME_CACHE_BOARD_PRESENT", "ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE"}};

Core::OperationReturn perform(ConfigTest::ControllerRig& rig, const ConfigTest::Attributes& arguments)
{
    // Through the device, as a framework client performs it.
    return ConfigTest::performOn<Operations::WriteFlushDisableCache>(*rig.controller, arguments);
}

// Only the exact DISABLE text sets the flag. A near miss such as DISABLED is not an argument
// error: it succeeds and goes out as a flush, with flag 0.
TEST(FlushDisableCache, DisableSendsFlagOneAndEveryOtherTextFlushes)
{
    const struct {
        const char* flag;
        uint8_t disable;
    } cases[] = {
        {"ATTR_VALUE_CACHE_FLAG_DISABLE", 1},
        {"ATTR_VALUE_CACHE_FLAG_FLUSH", 0},
        {"ATTR_VALUE_CACHE_FLAG_DISABLED", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        // A new rig for each row keeps the request list to that row's single command.
        ConfigTest::ControllerRig rig;
        rig.says(BoardPresent);
        const Core::OperationReturn result = perform(rig, {{"ATTR_NAME_CACHE_FLAG", c.flag}});
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
        // An assertion, because front() below needs a non-empty list.
        ASSERT_EQ(1u, rig.bmic->requests().size());
        const Sim::BmicController::Request request = rig.bmic->requests().front();
        EXPECT_EQ(FlushDisable, request.opcode);
        EXPECT_EQ(Sim::BmicController::Direction::Out, request.direction);
        EXPECT_EQ(0u, request.driveIndex);
        // Comparing the whole buffer checks three things at once: the length of 512 bytes, the
        // flag in byte 0 and zeros in the other 511.
        std::vector<uint8_t> expected(512, 0);
        expected[0] = c.disable;
        EXPECT_EQ(expected, request.dataOut);
    }
}

TEST(FlushDisableCache, NothingIsSentWithoutTheFlagOrTheBoardAndARefusalIsTheResult)
{
    ConfigTest::ControllerRig rig;
    rig.says(BoardPresent);
    // The board is present here, so the missing argument is the only thing that can stop the
    // command.
    Core::OperationReturn result = perform(rig, {});
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_MISSING", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_NAME_CACHE_FLAG", result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
    EXPECT_TRUE(rig.bmic->requests().empty());

    // Sense key 5 is an illegal request in SCSI, and 0x24 is the additional sense code. The result
    // gives both as decimal text, so 0x24 is expected as "36".
    rig.bmic->injectFaultFor(FlushDisable, Sim::checkCondition(5, 0x24, 0));
    result = perform(rig, {{"ATTR_NAME_CACHE_FLAG", "ATTR_VALUE_CACHE_FLAG_FLUSH"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
    EXPECT_EQ("36", result.getValueFor("ATTR_NAME_SCSI_ASC"));

    // Performed where it is not offered: refused with the filter's reason.
    ConfigTest::ControllerRig bare;
    // This rig was never told of a cache board. The argument is valid, so the refusal comes from
    // the filter alone.
    result = perform(bare, {{"ATTR_NAME_CACHE_FLAG", "ATTR_VALUE_CACHE_FLAG_DISABLE"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_CACHE_BOARD_NOT_PRESENT",
              result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    EXPECT_TRUE(bare.bmic->requests().empty());
}

TEST(FlushDisableCache, IsOfferedOnlyWithACacheBoard)
{
    const struct {
        const char* present; // nullptr: absent
        bool available;
    } cases[] = {
        {"ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE", true},
        {"ATTR_VALUE_CACHE_BOARD_PRESENT_FALSE", false},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.present ? c.present : "absent");
        ConfigTest::ControllerRig rig;
        // A null row leaves the attribute unset, which is a different input from FALSE but must
        // give the same reason.
        if (c.present)
            rig.says({{"ATTR_NAME_CACHE_BOARD_PRESENT", c.present}});
        // The controller's health is not the filter's business.
        rig.says({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"}});
        const Core::FilterReturn result =
            Operations::WriteFlushDisableCache().pFilterImpl()->applyImpl(rig.controller->getDevicePtr());
        EXPECT_EQ(c.available ? "" : "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_BOARD_NOT_PRESENT",
                  ConfigTest::reasonOf(result));
        // The reason stands alone in all three rows, with neither a comment nor advice beside it.
        EXPECT_FALSE(result.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
        EXPECT_FALSE(result.hasAttribute("ATTR_NAME_FIX_ADVICE"));
    }
}

TEST(FlushDisableCache, CapabilityOffersBothFlagsFlushTheDefaultNeitherCurrent)
{
    // No cache board is reported to this rig, yet both flags are listed: the capability is asked
    // for directly, without the filter. The (d) marks the default.
    ConfigTest::ControllerRig rig;
    EXPECT_EQ((std::vector<std::string>{
                  "ATTR_NAME_CACHE_FLAG: ATTR_VALUE_CACHE_FLAG_DISABLE ATTR_VALUE_CACHE_FLAG_FLUSH(d)"}),
              ConfigTest::capabilityLines(
                  *Operations::WriteFlushDisableCache().getCapabilityPtr(rig.controller->getDevicePtr())));
}

} // namespace
