// The advanced controller-parameter write on the simulated controller: the
// commands each set of arguments sends with the bytes they carry, refused
// values, failed commands, and the filter's reasons.
#include "operations/config/controller/WriteManageAdvancedControllerParameters.h"
#include "tests/support/rigs/ConfigRig.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using ConfigTest::Attributes;

// The write is run against a simulated controller that records the commands it gets, and the tests
// compare opcodes and payloads byte for byte. Command 0x64 reads the parameter block, 0x63 sends
// it back with edits, and 0x62 sends the delay. Most tests call the write directly through one
// helper, which passes by the check of what the controller offers; the last test goes through the
// controller to cover that check. Another test asks only the filter.
constexpr const char* Elevator = "ATTR_NAME_ELEVATOR_SORT";
constexpr const char* Latency = "ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING";
constexpr const char* Mnp = "ATTR_NAME_MNP_DELAY";
constexpr const char* QueueDepth = "ATTR_NAME_QUEUE_DEPTH";
constexpr const char* Coalescing = "ATTR_NAME_FIRMWARE_REQUEST_COALESCING";

// The sensed parameter block: every byte distinct enough to show that the
// set sends back what it did not edit.
std::vector<uint8_t> sensedBlock(std::size_t size)
{
    std::vector<uint8_t> block(size);
    // As 37 is odd, the values do not repeat within 256 bytes, so a byte moved by a few places
    // shows up. Byte 5, for example, is 5 * 37 + 11 = 196 (0xC4).
    for (std::size_t i = 0; i < size; ++i)
        block[i] = static_cast<uint8_t>(i * 37 + 11);
    // The pattern would give 125 here. A fixed 0 gives the elevator sort a known current value,
    // which the case that sets the same value again depends on.
    block[10] = 0; // elevator sort enabled
    return block;
}

// Prepares the simulated controller and calls visit directly, without the filter and without the
// check for offered settings. A setting the controller lacks is therefore dropped quietly here,
// while the last test sees it refused.
Core::OperationReturn perform(ConfigTest::ControllerRig& rig, const Attributes& arguments, bool fls = false,
                              std::size_t senseSize = 512)
{
    if (fls)
        rig.says({{"ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED",
                   "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED_TRUE"}});
    // A size other than 512 has to be stored before the write runs, and the block below is made
    // equally long, so that the expected and the sent block can match in length.
    if (senseSize != 512)
        rig.controller->WriteSizeToCacheFor(0x64, static_cast<unsigned>(senseSize));
    rig.bmic->setBlock(0x64, sensedBlock(senseSize));
    Operations::WriteManageAdvancedControllerParameters write;
    ConfigTest::setArguments(write, arguments);
    return write.visit(*rig.controller);
}

// One run of the write: what goes in, and the full list of opcodes in the order they must appear.
// A case that lists 0x63 without edits expects the sensed block back unchanged.
struct SequenceCase {
    const char* name;
    Attributes arguments;
    bool fls;
    std::size_t senseSize;
    std::vector<uint8_t> opcodes;
    std::map<std::size_t, uint8_t> edits; // bytes of the set that differ from the sensed block
    // Zero is a delay that can be sent, so it cannot also mean that none was sent.
    int mnpDelay;                         // the delay word sent, -1 when none
};

TEST(AdvancedParameters, CommandSequencesAndTheBytesEachSetCarries)
{
    // Byte 5 holds several settings as single bits, so its expected values are derived from the
    // sensed byte and not written out.
    const uint8_t flags = sensedBlock(512)[5];
    // Three bits are set and two cleared, the rest kept. From 0xC4, setting 0x40, 0x08 and 0x80
    // gives 0xCC; clearing 0x10 changes nothing and clearing 0x04 gives 0xC8.
    const uint8_t everyFlag = static_cast<uint8_t>(((flags | 0x40 | 0x08 | 0x80) & ~0x10) & ~0x04);
    // The block is read even when there is nothing to set, and 0x63 follows only if a block
    // argument applies, even one equal to the current value. The delay travels alone in 0x62,
    // after the block. Request coalescing is stored inverted: TRUE clears bit 0x80 of byte 5 (0xC4
    // becomes 0x44). A queue depth takes bytes 6 and 7, with 0xFF in both for automatic. Delays
    // above 1440 are sent as 1440.
    const std::vector<SequenceCase> cases = {
        {"no argument", {}, false, 512, {0x64}, {}, -1},
        {"only the profile", {{"ATTR_NAME_PERFORMANCE_PROFILE", "ATTR_VALUE_PERFORMANCE_PROFILE_VOD"}}, false, 512,
         {0x64}, {}, -1},
        {"only the MNP delay", {{Mnp, "30"}}, false, 512, {0x64, 0x62}, {}, 30},
        {"a value equal to the current one", {{Elevator, "ATTR_VALUE_ELEVATOR_SORT_ENABLED"}}, false, 512,
         {0x64, 0x63}, {}, -1},
        {"the latency with FLS", {{Latency, "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_50"}}, true, 512,
         {0x64, 0x63}, {{204, 3}, {205, 0}}, -1},
        {"the latency without FLS", {{Latency, "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_50"}}, false, 512,
         {0x64}, {}, -1},
        {"every block argument",
         {{"ATTR_NAME_RAID1_WRITE_BUFFERING", "ATTR_VALUE_RAID1_WRITE_BUFFERING_TRUE"},
          {"ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION",
           "ATTR_VALUE_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION_FALSE"},
          {"ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION", "ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED"},
          {Elevator, "ATTR_VALUE_ELEVATOR_SORT_DISABLED"},
          {"ATTR_NAME_INCONSISTENCY_REPAIR_POLICY", "ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_DISABLED"},
          {QueueDepth, "ATTR_VALUE_QUEUE_DEPTH_16"},
          {Coalescing, "ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_FALSE"},
          {"ATTR_NAME_FAIL_DRIVES_WITH_SMART_ERRORS", "ATTR_VALUE_FAIL_DRIVES_WITH_SMART_ERRORS_ENABLED"},
          {Mnp, "45"}},
         false, 512, {0x64, 0x63, 0x62},
         {{5, everyFlag}, {6, 16}, {7, 0}, {10, 1}, {125, static_cast<uint8_t>(sensedBlock(512)[125] | 0x40)}}, 45},
        {"automatic queue depth", {{QueueDepth, "ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC"}}, false, 512, {0x64, 0x63},
         {{6, 0xFF}, {7, 0xFF}}, -1},
        {"a sensed size above 512", {{Coalescing, "ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_TRUE"}}, false, 600,
         {0x64, 0x63}, {{5, static_cast<uint8_t>(flags & ~0x80)}}, -1},
        {"an MNP delay above the maximum", {{Mnp, "2000"}}, false, 512, {0x64, 0x62}, {}, 1440},
        {"an MNP delay past 16 bits is not wrapped", {{Mnp, "65536"}}, false, 512, {0x64, 0x62}, {}, 1440},
        {"an MNP delay of zero", {{Mnp, "0"}}, false, 512, {0x64, 0x62}, {}, 0},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorded commands belong to the rig, so each case needs its own.
        ConfigTest::ControllerRig run;
        const Core::OperationReturn result = perform(run, c.arguments, c.fls, c.senseSize);
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(c.opcodes, run.opcodes());
        const auto sets = run.sent(0x63);
        // Cases that send no 0x63 have nothing to compare here. The opcode list above has already
        // shown that none was expected.
        if (!sets.empty()) {
            // The expectation starts as a copy of the sensed block and takes only the listed
            // edits, so a change to any other byte fails the comparison. The vectors must also
            // agree in length, which matters for the case with 600 bytes.
            std::vector<uint8_t> expected = sensedBlock(c.senseSize);
            for (const auto& edit : c.edits)
                expected[edit.first] = edit.second;
            EXPECT_EQ(expected, sets[0].dataOut);
        }
        const auto mnp = run.sent(0x62);
        if (c.mnpDelay >= 0) {
            // Stops before the first element is read if the command is missing.
            ASSERT_EQ(1u, mnp.size());
            // The delay command carries 512 bytes of its own, zero apart from the delay, and
            // nothing from the sensed block.
            std::vector<uint8_t> expected(512, 0);
            // The low byte goes first: 1440 is 0x05A0 and is sent as 0xA0, 0x05, while 30 is sent
            // as 0x1E, 0x00.
            expected[0] = static_cast<uint8_t>(c.mnpDelay);
            expected[1] = static_cast<uint8_t>(c.mnpDelay >> 8);
            EXPECT_EQ(expected, mnp[0].dataOut);
        }
    }
}

// A value outside an argument's listed set would otherwise reach the
// controller as some other setting (an unknown elevator text disabling
// elevator sort, a delay of 65536 wrapping to 0): it is refused before
// anything is sent.
TEST(AdvancedParameters, ValuesOutsideTheListedSetAreRefusedBeforeAnythingIsSent)
{
    // The listed values must match exactly, including case, and a delay must be digits from start
    // to end: a sign, a leading space or trailing text is refused. A delay that is merely too
    // large is not among these, since it is reduced to the maximum and sent.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {Elevator, "ATTR_VALUE_ELEVATOR_SORT_OFF"},
        {Elevator, "attr_value_elevator_sort_enabled"},
        {Coalescing, ""},
        {QueueDepth, "ATTR_VALUE_QUEUE_DEPTH_64"},
        {"ATTR_NAME_FAIL_DRIVES_WITH_SMART_ERRORS", "ATTR_VALUE_FAIL_DRIVES_WITH_SMART_ERRORS_TRUE"},
        {Latency, "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_LOW_10"},
        {Mnp, "-1"},
        {Mnp, "abc"},
        {Mnp, " 30"},
        {Mnp, "30 minutes"},
        {Mnp, ""},
    };
    // Each bad value is paired with a valid setting, so a write that handled its arguments one at
    // a time would already have sent something. The latency scheduler is reported as supported,
    // which leaves the value as the only ground for refusing the latency case.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + "=" + c.second);
        ConfigTest::ControllerRig rig;
        // A valid argument beside the bad one changes nothing either.
        const Core::OperationReturn result =
            perform(rig, {{"ATTR_NAME_RAID1_WRITE_BUFFERING", "ATTR_VALUE_RAID1_WRITE_BUFFERING_TRUE"},
                          {c.first, c.second}},
                    true);
        EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID", result.getValueFor("ATTR_NAME_STATUS"));
        // The result has to name the bad argument, not the valid one given before it.
        EXPECT_EQ(c.first, result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
        // Not even the read of the parameter block may have gone out, so the values are checked
        // ahead of the first command.
        EXPECT_TRUE(rig.opcodes().empty());
    }
}

TEST(AdvancedParameters, AFailedCommandEndsTheSequence)
{
    // One block setting and the delay together call for all three commands, which gives each of
    // them a turn at failing.
    const Attributes both = {{Elevator, "ATTR_VALUE_ELEVATOR_SORT_DISABLED"}, {Mnp, "30"}};
    struct FailureCase {
        uint8_t failing;
        std::vector<uint8_t> opcodes;
    };
    // Each expected list ends with the command that fails. When 0x63 fails, for example, the delay
    // is not sent although it does not depend on the block.
    for (const FailureCase& c : std::vector<FailureCase>{{0x64, {0x64}}, {0x63, {0x64, 0x63}}, {0x62, {0x64, 0x63, 0x62}}}) {
        SCOPED_TRACE(c.failing);
        ConfigTest::ControllerRig rig;
        // The fault is set before the write runs and is tied to one opcode, so the commands before
        // it still succeed. In SCSI terms it is sense key 5 (illegal request) with additional code
        // 0x24 (invalid field in CDB).
        rig.bmic->injectFaultFor(c.failing, Sim::checkCondition(5, 0x24, 0));
        const Core::OperationReturn result = perform(rig, both);
        EXPECT_FALSE(result);
        // The sense key reaches the caller as decimal text, so a failed command can be told from a
        // refused argument.
        EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
        EXPECT_EQ(c.opcodes, rig.opcodes());
    }
}

TEST(AdvancedParameters, FilterReasonsFirstFailingTestFirst)
{
    // The attributes describe the controller alone. An empty reason stands for a controller the
    // filter accepts.
    struct FilterCase {
        const char* name;
        Attributes controller;
        std::string reason;
        std::string comment;
    };
    const Attributes configured = {{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "1"}};
    // Some cases fail more than one test, which fixes the order. The first has a bad status and no
    // logical drive, and the status is reported; the locked one also lacks both features, and the
    // lock is reported. The last two show that either feature is enough by itself.
    const std::vector<FilterCase> cases = {
        {"status not OK", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"}, {"ATTR_NAME_VOD_SUPPORTED", "ATTR_VALUE_VOD_SUPPORTED_TRUE"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK", "Controller attr ATTR_NAME_STATUS is not OK"},
        {"locked for its boot password",
         {{"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"},
          {"ATTR_NAME_LOGICAL_DRIVE_COUNT", "1"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED",
         "The controller is locked due to a missing Encryption boot password - (pBootPasswordStatus->wStatus & BIT1)"},
        {"no logical drives", {{"ATTR_NAME_VOD_SUPPORTED", "ATTR_VALUE_VOD_SUPPORTED_TRUE"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED", "There are no logical drives on this controller"},
        {"neither VOD nor FLS", {{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "2"}, {"ATTR_NAME_VOD_SUPPORTED", "ATTR_VALUE_VOD_SUPPORTED_FALSE"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED", "VOD and FLS are both not supported"},
        {"VOD", {{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "1"}, {"ATTR_NAME_VOD_SUPPORTED", "ATTR_VALUE_VOD_SUPPORTED_TRUE"}}, "", ""},
        {"FLS alone",
         {{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "1"},
          {"ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED", "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED_TRUE"}},
         "", ""},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigTest::ControllerRig rig;
        rig.drive(0, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
        rig.says(c.controller);
        // The filter is taken from the operation, so the test also covers which filter the
        // operation supplies.
        const Core::FilterReturn result =
            Operations::WriteManageAdvancedControllerParameters().pFilter()->applyImpl(rig.controller->getDevicePtr());
        EXPECT_EQ(c.reason, ConfigTest::reasonOf(result));
        EXPECT_EQ(c.comment, result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
        if (c.reason.empty()) {
            // An accepted controller carries no reason attribute at all, which comparing the text
            // alone would not show.
            EXPECT_FALSE(result.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON"));
        }
    }
}

// Performed as a client does, through the controller: a setting the
// controller does not offer (a feature it does not report, a value it does
// not publish) would be dropped by the write or sent for nothing, so it is
// refused as not supported before anything is sent; one it offers is sent.
// A profile alone is no setting the write takes.
TEST(AdvancedParameters, ASettingTheControllerDoesNotOfferIsRefusedBeforeAnythingIsSent)
{
    // Two kinds of entry make a setting available: a support attribute that says TRUE, or a
    // current value the controller reports, as with the queue depth and the delay. Taking out one
    // entry withdraws the setting tied to it.
    const Attributes offersAll = {
        {"ATTR_NAME_LOGICAL_DRIVE_COUNT", "1"},
        {"ATTR_NAME_VOD_SUPPORTED", "ATTR_VALUE_VOD_SUPPORTED_TRUE"},
        {"ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED", "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED_TRUE"},
        {"ATTR_NAME_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING",
         "ATTR_VALUE_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING_TRUE"},
        {"ATTR_NAME_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL",
         "ATTR_VALUE_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL_TRUE"},
        {"ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION", "ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_DISABLED"},
        {"ATTR_NAME_INCONSISTENCY_REPAIR_POLICY", "ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_DISABLED"},
        {QueueDepth, "ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC"},
        {Mnp, "60"},
    };
    // The controller offers everything but `missing` (its support or value
    // attribute left out).
    const auto offersAllBut = [&](const std::string& missing) {
        Attributes controller;
        for (const auto& attribute : offersAll)
            if (attribute.first != missing)
                controller.push_back(attribute);
        return controller;
    };
    struct Case {
        const char* what;
        std::string missing;
        Attributes arguments;
        bool refused;
    };
    const Attributes latency = {{Latency, "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_50"}};
    const Attributes notification = {{"ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION",
                                      "ATTR_VALUE_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION_TRUE"}};
    const Attributes buffering = {{"ATTR_NAME_RAID1_WRITE_BUFFERING", "ATTR_VALUE_RAID1_WRITE_BUFFERING_TRUE"}};
    const Attributes depth = {{QueueDepth, "ATTR_VALUE_QUEUE_DEPTH_8"}};
    const Attributes elevator = {{Elevator, "ATTR_VALUE_ELEVATOR_SORT_DISABLED"}};
    // Most settings come as a pair, once offered and once with their attribute taken out, so the
    // refusal can be traced to that attribute. In the mixed case one missing feature refuses the
    // whole request, including the elevator setting that would have been accepted. Elevator sort
    // needs no attribute and is still sent when the queue depth is not reported.
    const Case cases[] = {
        {"the latency with FLS", "", latency, false},
        {"the latency without FLS", "ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED", latency, true},
        {"the notification its firmware lets be set", "", notification, false},
        {"the notification its firmware does not let be set",
         "ATTR_NAME_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL", notification, true},
        {"RAID 1 write buffering it configures", "", buffering, false},
        {"RAID 1 write buffering it does not configure",
         "ATTR_NAME_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING", buffering, true},
        {"a queue depth it reports", "", depth, false},
        {"a queue depth it does not report", QueueDepth, depth, true},
        {"a delay it does not report", Mnp, {{Mnp, "30"}}, true},
        {"an offered setting beside one that is not", "ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED",
         {elevator.front(), latency.front()}, true},
        {"elevator sort, on every controller", QueueDepth, elevator, false},
        {"a profile alone", "", {{"ATTR_NAME_PERFORMANCE_PROFILE", "ATTR_VALUE_PERFORMANCE_PROFILE_VOD"}}, true},
        {"a profile with its parameters", "",
         {{"ATTR_NAME_PERFORMANCE_PROFILE", "ATTR_VALUE_PERFORMANCE_PROFILE_VOD"}, elevator.front()}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigTest::ControllerRig rig;
        rig.drive(0, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
        rig.says(offersAllBut(c.missing));
        // The accepted cases read this block before they send it back, so it has to be in place
        // although the refused ones do not reach it.
        rig.bmic->setBlock(0x64, sensedBlock(512));
        // Goes through the controller and not straight to visit, which brings in the check of
        // offered settings. The latency without its feature and the profile alone succeed without
        // a set in the direct test, and are refused here.
        const Core::OperationReturn result =
            ConfigTest::performOn<Operations::WriteManageAdvancedControllerParameters>(*rig.controller, c.arguments);
        if (c.refused) {
            EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
            EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED", result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
            // The refusal comes before the first read, so the controller sees no command.
            EXPECT_TRUE(rig.opcodes().empty());
        } else {
            EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
            // Every accepted case changes the parameter block, so exactly one set is expected,
            // also when a profile is given along with the setting.
            EXPECT_EQ(1u, rig.sent(0x63).size());
        }
    }
}

} // namespace
