/*
 * Checks the general information a controller object holds, from two sides. The first fixture sets
 * fields of the simulated adapter's model, opens a controller on it and compares what the getters
 * give, so the model has to be changed before open(). The second fixture skips the opening: it
 * fills an FSA_GENERAL_INFO2 record by hand and gives it to setFsaGeneralInfo(), which turns the
 * record's bits into feature flags and limits. One controller serves all the apply() calls of such
 * a test, so a later call also shows that flags from an earlier record are withdrawn.
 */
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "tests/RaidModel/Implementation/Qor/QorAdapterWorld.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>

namespace QorTest {
namespace {

// Each open() builds a new controller, so a test that changes model() afterwards opens again to
// see the change.
class QorAdapterGeneralInfoTest : public QorAdapterWorld {
protected:
    std::unique_ptr<QorAdapter> open()
    {
        // The record is a local of open(), so the address given to the constructor is good only
        // until this call returns.
        _tagFSA_ADAPTER_ENUM_INFO record = enumerationRecord();
        auto controller = std::make_unique<QorAdapter>(&record, nullptr, 0, nullptr, nullptr);
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and open()
        // has to return the controller.
        EXPECT_NE(controller->getAdapterHandle(), nullptr);
        return controller;
    }
};

TEST_F(QorAdapterGeneralInfoTest, TypeTextsSplitIntoVendorAndModel)
{
    struct Case {
        const char* text;
        const char* vendor;
        const char* model;
    };
    // The split is at the first blank: later blanks stay in the model ("RAID 8i"), a text without
    // a blank is all vendor, and a leading blank gives an empty vendor.
    const Case cases[] = {{"Sim RAID 8i", "Sim", "RAID 8i"}, {"SimRAID", "SimRAID", ""}, {" RAID 8i", "", "RAID 8i"}};
    for (const Case& c : cases) {
        model().typeText = c.text;
        auto controller = open();
        EXPECT_STREQ(controller->getDeviceVendor(), c.vendor) << c.text;
        EXPECT_STREQ(controller->getDeviceName(), c.model) << c.text;
    }
}

TEST_F(QorAdapterGeneralInfoTest, LongSerialNumberIsTheTwelveBytesOfTheThreeWords)
{
    // This option bit is what the test pairs with featLongSerialNumber; with it set the serial
    // number is text, not a hexadecimal number.
    model().options2 |= 1u << 25;
    // The lowest byte is the first character: 0x41 is 'A', then 0x42, 0x43 and 0x44 follow.
    model().mfgSerial[0] = 0x44434241; // "ABCD"
    model().mfgSerial[1] = 0x48474645; // "EFGH"
    // With all twelve bytes in use the words bring no terminator, so the getter's text has to
    // supply its own after the "L".
    model().longSerial = 0x4C4B4A49;   // "IJKL": no zero byte anywhere
    auto controller = open();
    EXPECT_EQ(controller->getFeature(featLongSerialNumber), 1);
    EXPECT_STREQ(controller->getSerialNumber(), "ABCDEFGHIJKL");
    EXPECT_EQ(controller->getLongSerialNum(), 0x4C4B4A49u);

    // The bytes are 49 4A 00 00, so the text stops after ten characters. The temporary controller
    // lives to the end of the full expression, which keeps the returned pointer usable during the
    // comparison.
    model().longSerial = 0x00004A49; // "IJ" and zeros
    EXPECT_STREQ(open()->getSerialNumber(), "ABCDEFGHIJ");
}

TEST_F(QorAdapterGeneralInfoTest, ShortSerialNumberIsTheFirstWordInHexadecimal)
{
    // The hexadecimal text is in lower case and drops the leading zeros, six digits here instead
    // of eight.
    model().serial[0] = 0x00C0FFEE;
    auto controller = open();
    EXPECT_EQ(controller->getFeature(featLongSerialNumber), 0);
    EXPECT_STREQ(controller->getSerialNumber(), "c0ffee");
    EXPECT_EQ(controller->getSerialNum0(), 0x00C0FFEEu);
}

TEST_F(QorAdapterGeneralInfoTest, UnknownSlotAndNoPortsComeFromTheBusFields)
{
    // 255 is not passed on as a slot number; the getter gives the largest 32-bit signed integer in
    // its place.
    model().physicalSlot = 255; // the firmware's "unknown"
    // With no ports reported, the channel count comes from busCount and the highest ID from
    // devicesPerBus, while the phy count stays 0.
    model().maxPorts = 0;
    model().busCount = 3;
    model().devicesPerBus = 15;
    auto controller = open();
    EXPECT_EQ(controller->getPhysicalSlot(), 2147483647);
    EXPECT_EQ(controller->getMaxChannels(), 3);
    EXPECT_EQ(controller->getMaxID(), 15);
    EXPECT_EQ(controller->getMaxNumPhy(), 0u);
}

TEST_F(QorAdapterGeneralInfoTest, VersionsAndLimitsFromTheModel)
{
    // The text takes the fourth field, the third and then the first: 6, 1 and 2 give "6.1-2". The
    // fifth field is the build number and is not part of the text.
    model().bios = {2, 0, 1, 6, 123};
    model().flashFirmware = {0, 0, 3, 6, 5555}; // staged
    model().flashFirmwareBoot = {4, 0, 9, 1, 77};
    // The last two bytes of the revision are joined as hexadecimal digits, 0x92 before 0x34,
    // giving "9234"; the second and first fields follow as ".1.3".
    model().hardware = {3, 1, 0x34, 0x92, 0};
    auto controller = open();
    EXPECT_STREQ(controller->getBiosVersion(), "6.1-2");
    EXPECT_STREQ(controller->getStagedFwVersion(), "6.3-0");
    EXPECT_EQ(controller->getStagedFwBuildNum(), 5555u);
    EXPECT_STREQ(controller->getFirmwareBootVersion(), "1.9-4");
    EXPECT_EQ(controller->getFirmwareBootBuildNum(), 77u);
    EXPECT_EQ(controller->getHardwareRevision(), "9234.1.3 (B3)");
    EXPECT_EQ(controller->getDriverBuildNum(), model().driverBuild);
    EXPECT_EQ(controller->getMaxRaid0Members(), 32);
    EXPECT_EQ(controller->getMaxRaid5Members(), 32);
    // The getters give half the block count.
    EXPECT_EQ(controller->getMinStripeSize(), 8);   // 16 blocks
    EXPECT_EQ(controller->getMaxStripeSize(), 1024); // 2048 blocks
    EXPECT_EQ(controller->getMaxGlobalSpares(), 8);
    // The limits are asked for by raw number, so renumbering the Limit enum would change which
    // values these lines check.
    EXPECT_EQ(controller->getLimit(static_cast<Limit>(8)), 8);
    EXPECT_EQ(controller->getLimit(static_cast<Limit>(9)), 64);
    EXPECT_EQ(controller->getLimit(static_cast<Limit>(11)), 8);
    EXPECT_EQ(controller->getMaxSasPorts(), 8u);
}

TEST_F(QorAdapterGeneralInfoTest, DataScrubRateAndActivity)
{
    const struct {
        uint32_t setting;
        uint64_t rate;
    } cases[] = {{2, 1}, {3, 2}, {1, 0}};
    // In these cases the rate is the setting less one: 2 gives 1, 3 gives 2 and 1 gives 0.
    for (const auto& c : cases) {
        logicalDrives->verifyDelay = c.setting;
        auto controller = open();
        EXPECT_EQ(controller->getDataScrubRate(), c.rate) << c.setting;
        EXPECT_FALSE(controller->getDataScrubbingActive());
    }
    // verifyDelay still holds 1 from the last case, whose rate was 0, so the activity follows this
    // option and not the rate.
    logicalDrives->containerOptions = 1; // the background verify runs
    EXPECT_TRUE(open()->getDataScrubbingActive());
}

// General information handed straight to a controller object that was never
// opened (a record of availability 4).
class QorAdapterFeatureTest : public ::testing::Test {
protected:
    QorAdapterFeatureTest()
    {
        std::memset(&record, 0, sizeof record);
        record.availability = static_cast<FSA_ADAPTER_AVAIL_TYPE>(4);
        controller = std::make_unique<QorAdapter>(&record, nullptr, 0, nullptr, nullptr);
        std::memset(&info, 0, sizeof info);
        // Has to come after the memset, which would leave 0 here instead of the -1.
        info.dynBit32_2 = -1; // verify-write not reported
    }
    QorAdapter& apply()
    {
        controller->setFsaGeneralInfo(&info);
        return *controller;
    }

    // Members are destroyed in reverse order, so the controller goes before the record and the
    // simulated environment it was built with.
    Sim::Environment sim;
    _tagFSA_ADAPTER_ENUM_INFO record;
    std::unique_ptr<QorAdapter> controller;
    FSA_GENERAL_INFO2 info;
};

TEST_F(QorAdapterFeatureTest, NoRaidLevelsLeaveOnlyTheAlwaysSetFlags)
{
    QorAdapter& a = apply();
    for (FeatureEnum flag : {featFlashBios, featBuildNormal, featBuildClear, featQuickInit, featCacheSupport,
                             featReadCacheChangeable, featPerformanceMode, featMixedArrays, featSasProtectSataArrays,
                             featSataProtectSasArrays})
        EXPECT_EQ(a.getFeature(flag), 1) << flag;
    // Counting over the whole enum shows that no flag beyond the ten listed above is set. The test
    // is for non-zero because a feature can also hold 2 or -1.
    int set = 0;
    for (int flag = 0; flag < featMaxIndex; ++flag)
        set += a.getFeature(static_cast<FeatureEnum>(flag)) != 0;
    EXPECT_EQ(set, 10);
    EXPECT_EQ(a.getMaxPassthroughBufferSize(), 262144u);
    EXPECT_FALSE(a.isRedundantRaidLevelSupported());
}

// One pattern of record bits and the flags (or values) it must give.
struct FeatureCase {
    const char* name;
    // Sets bits in a record that the loop has just cleared, so a case states just what differs
    // from zero.
    std::function<void(FSA_GENERAL_INFO2&)> set;
    std::vector<std::pair<FeatureEnum, int>> flags;
};

TEST_F(QorAdapterFeatureTest, BitPatternsGiveTheirFlagsInRuleOrder)
{
    const FeatureCase cases[] = {
        {"RAID 10 with RAID 5 migrates 10 to 10", [](FSA_GENERAL_INFO2& i) {
             i.raidSupportMask = (1u << 5) | (1u << 7);
             i.fsaMorphSupportMask = 1u << 3;
         },
         {{featRaid10, 1}, {featMorphRaid10ToRaid10, 1}, {featExpandRaid10, 1}, {featRaid5, 1}}},
        {"morph bit 3 clear takes the 10-to-10 migration back", [](FSA_GENERAL_INFO2& i) {
             // The morph mask stays 0 here. The previous case left the migration and expansion
             // flags at 1 in the same controller, so both must be taken back while RAID 10 itself
             // remains.
             i.raidSupportMask = (1u << 5) | (1u << 7);
         },
         {{featRaid10, 1}, {featMorphRaid10ToRaid10, 0}, {featExpandRaid10, 0}}},
        {"connector modes take the same-level migrations back", [](FSA_GENERAL_INFO2& i) {
             i.raidSupportMask = (1u << 3) | (1u << 5) | (1u << 7);
             // Morph bit 3 is set as in the first case, so the missing 10-to-10 migration is due
             // to option bit 25.
             i.fsaMorphSupportMask = 1u << 3;
             i.fsaSupportedOptions = 1u << 25;
         },
         {{featOstquinSupport, 1}, {featMorphRaid10ToRaid10, 0}, {featMorphRaid5ToRaid5, 0},
          {featMorphRaid0ToRaid0, 0}, {featRaid0, 1}}},
        {"bit 9 without bit 7 gives no RAID 5EE", [](FSA_GENERAL_INFO2& i) { i.raidSupportMask = 1u << 9; },
         {{featRaid5EE, 0}, {featMorphRaid5EEToRaid5EE, 0}}},
        {"bits 7 and 9 give RAID 5EE", [](FSA_GENERAL_INFO2& i) {
             i.raidSupportMask = (1u << 7) | (1u << 9);
             i.fsaMorphSupportMask = 1u << 6;
         },
         {{featRaid5EE, 1}, {featMorphRaid5EEToRaid5EE, 1}, {featExpandRaid5EE, 1}}},
        {"RAID 50 needs RAID 5 and the option", [](FSA_GENERAL_INFO2& i) {
             i.raidSupportMask = 1u << 7;
             i.fsaSupportedOptions = 1u << 5;
         },
         {{featRaid50, 1}, {featMorphRaid50ToRaid0, 0}}},
        {"RAID 6 without RS options", [](FSA_GENERAL_INFO2& i) {
             i.raidSupportMask = (1u << 10) | (1u << 11);
             i.fsaMorphSupportMask = 1u << 2;
         },
         {{featRaid6, 1}, {featMorphRaid6ToRaid6, 1}, {featRaid60, 1}, {featRaid6RS, 0}, {featExpandRaid6, 1}}},
        {"snapshots in their second form", [](FSA_GENERAL_INFO2& i) {
             i.fsaSupportedOptions = 1u;
             // Both bits together give the value 2 instead of a plain 1.
             i.fsaSupportedOptions2 = 1u << 22;
         },
         {{featSnapshot, 2}}},
        {"mixed arrays refused", [](FSA_GENERAL_INFO2& i) { i.fsaSupportedOptions2 = 1u << 5; },
         {{featMixedArrays, 0}, {featSasProtectSataArrays, 0}, {featSataProtectSasArrays, 0}}},
        {"power management present but off", [](FSA_GENERAL_INFO2& i) {
             i.fsaSupportedOptions3 = 1u << 2;
             // Bit 1 without bit 0 gives -1; the next case sets both bits (3) and gives 1. Code
             // that tests this feature for non-zero would take both as on.
             i.fsaPowerManagementFlags = 1u << 1;
         },
         {{featPowerManagement, -1}}},
        {"power management on", [](FSA_GENERAL_INFO2& i) {
             i.fsaSupportedOptions3 = 1u << 2;
             i.fsaPowerManagementFlags = 3u;
         },
         {{featPowerManagement, 1}}},
        {"information version 13 has no SEEPROM versions", [](FSA_GENERAL_INFO2& i) {
             // 14 is the first version that gives the flag. A filled bootBus does not make up for
             // the lower version.
             i.supplementVersion = 13;
             i.bootBus = 5;
         },
         {{featSeepromVersion, 0}}},
        {"information version 14 has them", [](FSA_GENERAL_INFO2& i) { i.supplementVersion = 14; },
         {{featSeepromVersion, 1}}},
        {"the capacitor unit with learn status", [](FSA_GENERAL_INFO2& i) { i.dynGroupFlags = 1u | (1u << 6); },
         {{featSuperCapManager, 1}, {featSuperCapLearnStatus, 1}, {featSuperCapLifeEstimation, 0}}},
        {"verify-write reported", [](FSA_GENERAL_INFO2& i) { i.dynBit32_2 = 2; }, {{featVerifyWriteSupport, 1}}},
        {"framework-family flags stay clear", [](FSA_GENERAL_INFO2& i) { i.fsaSupportedOptions3 = 0xFFFFFFFFu; },
         {{featBrisnelController, 0}, {featHBAMode, 1}, {featDeleteContainerAll, 1}}},
    };
    for (const FeatureCase& c : cases) {
        // Without this reset the bits of earlier cases would add up; the -1 has to be put back
        // after it each time.
        std::memset(&info, 0, sizeof info);
        info.dynBit32_2 = -1;
        c.set(info);
        QorAdapter& a = apply();
        for (const auto& [flag, value] : c.flags)
            EXPECT_EQ(a.getFeature(flag), value) << c.name << ", flag " << flag;
    }
}

TEST_F(QorAdapterFeatureTest, FairnessModesAndPassThroughSize)
{
    const uint32_t reported[] = {0, 1, 2, 3};
    // The stored mode is the reported one plus 1, wrapped at 4: 0 becomes 1, and 3 becomes 0.
    const uint32_t stored[] = {1, 2, 3, 0};
    for (int k = 0; k < 4; ++k) {
        info.dynPresence = 1; // fairness parameters supported
        info.dynPropD0 = reported[k];
        info.dynPropD4 = 9;
        QorAdapter& a = apply();
        EXPECT_EQ(a.getFeature(featFairnessParamSupport), 1);
        EXPECT_EQ(a.getFairnessMode(), stored[k]) << reported[k];
        EXPECT_EQ(a.getFairnessReadIo256KTo512K(), 9);
    }
    info.maxPassthroughBufferSize = 4096;
    EXPECT_EQ(apply().getMaxPassthroughBufferSize(), 4096u);
    // A size of 0 brings back the default of 262144 (256 * 1024), so the 4096 from the previous
    // record does not stick.
    info.maxPassthroughBufferSize = 0;
    EXPECT_EQ(apply().getMaxPassthroughBufferSize(), 262144u);
}

TEST_F(QorAdapterFeatureTest, RedundancyAndFunctionalModes)
{
    info.raidSupportMask = 1u << 4; // RAID 1
    // Bit 1 of the mask answers for functional mode 2, so mode numbers are one higher than their
    // bit here.
    info.supportedControllerModes = 1u << 1; // HBA mode
    QorAdapter& a = apply();
    EXPECT_TRUE(a.isRedundantRaidLevelSupported());
    EXPECT_TRUE(a.isFunctionalModeSupported(static_cast<EnumFunctionalMode>(2)));
    EXPECT_FALSE(a.isFunctionalModeSupported(static_cast<EnumFunctionalMode>(0)));
    // Even with sixteen bits set, mode 5 is still refused, so a set bit alone does not make a mode
    // supported.
    a.setSupportedFunctionalModes(0xFFFF);
    EXPECT_FALSE(a.isFunctionalModeSupported(static_cast<EnumFunctionalMode>(5)));
    EXPECT_EQ(a.getFeature(static_cast<FeatureEnum>(334)), 0);
    // The write to index 334 has no effect: the feature reads 0 before and after it.
    a.setFeature(static_cast<FeatureEnum>(334), 1);
    EXPECT_EQ(a.getFeature(static_cast<FeatureEnum>(334)), 0);
}

} // namespace
} // namespace QorTest
