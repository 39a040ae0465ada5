// Display texts sampled from each kind of table, with their fallbacks.
#include "frontend/messages/DisplayTexts.h"

#include <gtest/gtest.h>

#include <string>

// Calls the text functions with known codes and with codes outside their tables, and compares the
// returned C strings by content. Out-of-range codes, negative ones included, must give a fallback
// text and not a null pointer. The fallback differs by table: "Unknown" for an adapter status,
// "Invalid" for a BU status.
TEST(DisplayTexts, SampledCodesAndFallbacks)
{
    struct Case {
        const char* got;
        const char* expected;
    } cases[] = {
        {getAdapterStatus(0), "OK"},
        {getAdapterStatus(6), "Unknown"},
        {getAdapterStatus(-1), "Unknown"},
        {getBUStatusString(9), "Invalid"},
        {getBUStatusString(-1), "Invalid"},
        {getSupportStatus(0), "Yes"},
        {getSupportStatus(2), "No, Unsupported sector size"},
        {getPhysicalState(11), "Raw (Ostquin)"},
        {getPhysicalState(12), "Unknown"},
        {getTaskPriority(3), "MediumHigh"},
        {getRAIDLevelString(3), "Unknown"},
        {getRAIDLevelString(20), "1ZDQ"},
        {getRAIDLevelString(19), "60 Reed-Solomon"},
        {getTransferSpeed(503), "SATA on SAS 12.0 Gb/s"},
        {getStringForConnectorMode(1), "HBA"},
        {getStringForAdapterMode(2), "HBA"},
        {getStringForGlobalPhysicalDevicesWriteCachePolicy(3), "Not Supported"},
        {getTembraPreferredSettingString(0), "Not supported"},
        {getPerfModeString(31), "Performance Parameters (Maximum Values)"},
        {getPerfModeString(12), "Unknown"},
        {getNegotiatedPhyLinkRateString(11), "PHY enabled - 12 Gbps"},
        {getSES2TempSensorState(3), "Abnormal"},
        {getSAFTEPowerSupplyState(33), "Installed"},
        {getHistBufferSevLevelString(7), "Debug"},
        {getDeviceType(13), "Enclosure Services Device"},
        {getDeviceType(2), "Unknown"},
    };
    // All pointers were collected before the first comparison, so the functions must return text
    // that survives later calls; a shared scratch buffer would fail here.
    for (const Case& c : cases)
        EXPECT_STREQ(c.got, c.expected);
}

// The sub-state is read together with the state: 7 gives "Failed" under state 1 but "Impacted"
// under state 2. A sub-state without a text of its own leaves the plain one, as 2147483647 does
// for state 2.
TEST(DisplayTexts, LogicalStateIsRefinedBySubState)
{
    EXPECT_STREQ(getLogicalState(1, 5), "Uninitialized");
    EXPECT_STREQ(getLogicalState(1, 6), "Clearing");
    EXPECT_STREQ(getLogicalState(1, 7), "Failed");
    EXPECT_STREQ(getLogicalState(2, 7), "Impacted");
    EXPECT_STREQ(getLogicalState(2, 2147483647), "Optimal");
    EXPECT_STREQ(getLogicalState(3, 5), "Degraded");
    EXPECT_STREQ(getLogicalState(14, 0), "Unknown");
}

// Only the address differs between the first two calls; a code outside the table stays "Unknown"
// even with a drive's address.
TEST(DisplayTexts, TaskTypeFourDependsOnTheAddress)
{
    Addr drive(0, Addr::Unset, 3, Addr::Unset, Addr::Unset, Addr::UnsetChunk, Addr::Unset, Addr::Unset);
    EXPECT_STREQ(getTaskType(4, drive), "Build/Verify");
    EXPECT_STREQ(getTaskType(4, Addr(0)), "Background consistency check");
    EXPECT_STREQ(getTaskType(14, drive), "Unknown");
}

TEST(DisplayTexts, TruthValuesAndShortCodesReadOnlyTheirLowBits)
{
    // 256 is 0x100, whose low byte is 0, hence "No"; 257 has low byte 1, hence "Yes".
    EXPECT_STREQ(getTembraSettingString(256), "No");
    EXPECT_STREQ(getTembraSettingString(257), "Yes");
    EXPECT_STREQ(getLowByteEnabledString(256), "Disabled");
    EXPECT_STREQ(getLowByteEnabledString(1), "Enabled");
    // The cast keeps 16 bits: 65537 - 65536 = 1, the code for "OK".
    EXPECT_STREQ(getSES2State(static_cast<unsigned short>(65537)), "OK");
}
