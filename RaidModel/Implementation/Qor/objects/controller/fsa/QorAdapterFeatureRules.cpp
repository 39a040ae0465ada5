// The feature flags of a firmware-API controller, derived from its general
// information in one pass of rules. The rules run in table order and a
// later rule may overwrite what an earlier one set, so the order is part
// of the rule set.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/objects/controller/fsa/QorAdapterOemVendors.h"
#include "RaidModel/Implementation/Qor/objects/controller/fsa/QorAdapterValueSteps.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/objects/controller/fsa/QorGeneralInfoFields.h"
#include "fsaapi/ctrequests/logical/CtSsdCachePool.h"

#include <cstdio>
#include <cstring>

// What a rule tests.
enum class Source : uint8_t {
    // Reads nothing from the record; it also fills the unused slots of a rule's three tests.
    Always,
    Options,  // SupportedOptions bit
    Options2, // SupportedOptions2 bit
    Options3,
    Options4,
    Options5,
    Raid,     // RaidSupportMask bit
    Morph,    // MorphSupportMask bit
    SuperCap, // SuperCapFlags bit
    Power,    // PowerManagementFlags bit
    Fairness, // FairnessFlags bit
    SataNcq,  // SataNcqFlags bit
    Flag,     // the feature flag of that index is nonzero
    // From here on each source is a fixed condition spelled out in holds(), and the test's index
    // is ignored.
    ClusterPartner,
    Raid6RS,  // the RAID-6 options name the RS algorithm
    NotListedWithoutRaid50,
    InfoVersionAbove13,
    UartControl,
    ExtendedLimitsV1,
    VerifyWriteReported,
};

// One condition of a rule. With expect false the test is inverted: {Options2, 5, false} holds when
// bit 5 of SupportedOptions2 is clear.
struct Test {
    Source source;
    uint16_t index; // bit number, or flag index
    bool expect;    // true: must hold; false: must not hold
};

// The actions that rules can trigger, plus the evaluator. Flags live in m_features and are cleared
// at the start of a pass, but the plain members written by these effects are not: when a rule's
// tests fail its effect does not run, and the members keep the values they had.
struct QorAdapterFeatureEffects {
    // Every effect below sees the adapter and the record.
    using Effect = void (*)(QorAdapter&, const QorGeneralInfoFields&);

    static bool holds(QorAdapter& a, const QorGeneralInfoFields& f, const Test& t);
    static void apply(QorAdapter& a, const FSA_GENERAL_INFO2& info);

    // Has to be the first rule. Most entries only ever raise a flag, so without this a flag from
    // an earlier pass would survive after the controller stopped reporting its bit.
    static void clearAll(QorAdapter& a, const QorGeneralInfoFields&) { a.m_features.setAll(0); }
    // Runs when bit 10 of the RAID mask is set and must come before the rules that test Raid6RS,
    // since those look at the options this call loads.
    static void readRaid6(QorAdapter& a, const QorGeneralInfoFields&) { a.readRaid6Options(); }
    // Keeps the policy field whole; driveCacheModes() takes bits 0 and 1 of the same field, under
    // a different option bit.
    static void writeCachePolicy(QorAdapter& a, const QorGeneralInfoFields& f)
    {
        a.globalPhysicalDevicesWriteCachePolicy = static_cast<int>(f.DeviceCachePolicy());
    }
    static void heatSensor(QorAdapter& a, const QorGeneralInfoFields& f)
    {
        a.heatSensorTemperature = f.HeatSensorTemperature();
        a.heatSensorThresholdLo = f.HeatSensorThresholdLo();
        a.heatSensorThresholdHi = f.HeatSensorThresholdHi();
    }
    static void optionData(QorAdapter& a, const QorGeneralInfoFields& f)
    {
        a.m_optionData[0] = f.OptionData(0);
        a.m_optionData[1] = f.OptionData(1);
    }
    // The bits are inverted on the way in: a set bit gives mode 0 and a clear bit gives mode 1. A
    // policy of 2, with bit 0 clear and bit 1 set, yields 1 for SAS and 0 for SATA.
    static void driveCacheModes(QorAdapter& a, const QorGeneralInfoFields& f)
    {
        a.sasHDCacheMode = static_cast<EnumHardDriveCacheMode>(qorBit(f.DeviceCachePolicy(), 0) ? 0 : 1);
        a.sataHDCacheMode = static_cast<EnumHardDriveCacheMode>(qorBit(f.DeviceCachePolicy(), 1) ? 0 : 1);
    }
    // Runs for every controller, so these members are filled whether or not the matching feature
    // flags end up set; the default task priority, for instance, has its own flag under bit 0 of
    // SupportedOptions3.
    static void modes(QorAdapter& a, const QorGeneralInfoFields& f)
    {
        a.supportedPerformanceModes = f.SupportedPerformanceModes();
        a.controllerModeSupportsTembra = f.ControllerModeSupportsTembra() != 0;
        a.performanceMode = static_cast<EnumPerformanceMode>(f.PerformanceMode());
        a.functionalMode = static_cast<EnumFunctionalMode>(f.FunctionalMode());
        a.defaultLDTaskPriority = static_cast<EnumPriorityLevel>(f.DefaultTaskPriority());
        a.m_controllerWord = f.ControllerWord();
    }
    static void statistics(QorAdapter& a, const QorGeneralInfoFields& f)
    {
        a.StatisticDataCollectionEnabled = f.StatisticsCollection() != 0;
    }
    static void spinupLimits(QorAdapter& a, const QorGeneralInfoFields& f)
    {
        a.pmSpinupLimitInternal = f.PmSpinupLimitInternal();
        a.pmSpinupLimitExternal = f.PmSpinupLimitExternal();
    }
    // Reached only when bit 2 of SupportedOptions4 and power flags 1 and 0 are all set. With power
    // flag 0 clear the feature gets -1 instead and these times are not read.
    static void stayAwake(QorAdapter& a, const QorGeneralInfoFields& f)
    {
        a.pmStayAwakeStart = f.PmStayAwakeStart();
        a.pmStayAwakeStop = f.PmStayAwakeStop();
        QorAdapterValueSteps::stayAwakeFlags(a, f);
    }
    static void tembraCounts(QorAdapter& a, const QorGeneralInfoFields& f)
    {
        a.numTembraAssignedDrives = f.NumTembraAssignedDrives();
        a.maxNumTembraAssignedDrives = f.MaxNumTembraAssignedDrives();
    }
    // Repeats the drive counts because its option bit, 15, is independent of bit 6, which loads
    // them on its own; a controller that reports only bit 15 still gets them.
    static void tembraWriteCache(QorAdapter& a, const QorGeneralInfoFields& f)
    {
        tembraCounts(a, f);
        a.dirtyPageThresholdValue = f.DirtyPageThreshold();
    }
    static void flushAndFetchRate(QorAdapter& a, const QorGeneralInfoFields& f)
    {
        a.TembraFlushAndFetchRate = f.TembraFlushAndFetchRate();
    }
    static void balanceFactors(QorAdapter& a, const QorGeneralInfoFields& f)
    {
        QorAdapterValueSteps::balanceFactors(a, f);
    }
    // Supported and enabled are separate facts: bit 7 of the NCQ flags leads here and sets the
    // first, while the second comes from its own field and may be false.
    static void sataNcq(QorAdapter& a, const QorGeneralInfoFields& f)
    {
        a.sataNCQSupported = true;
        a.sataNCQEnabled = f.SataNcqEnabled() != 0;
    }
    static void readCachePoolSize(QorAdapter& a, const QorGeneralInfoFields&)
    {
        a.TembraReadCachePoolSizeSupported = true;
    }
    static void tembraCapacity(QorAdapter& a, const QorGeneralInfoFields& f)
    {
        a.TembraCapacitySupported = true;
        a.TembraCapacity = f.TembraCapacity();
    }
    static void diskTasks(QorAdapter& a, const QorGeneralInfoFields& f)
    {
        a.maxDiskXtasksSupported = true;
        a.maxDiskXtasks = f.MaxDiskXtasks();
    }
    static void superCap(QorAdapter& a, const QorGeneralInfoFields& f) { QorAdapterValueSteps::superCapValues(a, f); }
    // Collects the SSD caching levels in two steps: some values come from the general information,
    // the rest from a separate firmware query. It loads the flush rate and balance factors again
    // because its option bit, 17, does not depend on bits 7 and 9, which load them elsewhere.
    static void tembraLevels(QorAdapter& a, const QorGeneralInfoFields& f)
    {
        a.TembraBgCheckEnabled = qorBit(f.TembraFlags(), 3);
        a.TembraFlushAndFetchRate = f.TembraFlushAndFetchRate();
        QorAdapterValueSteps::balanceFactors(a, f);
        TembraFeatures levels;
        std::memset(&levels, 0, sizeof levels);
        // A failed query leaves the level flags at 0, as the rules just before this one set them,
        // and the capacity at its earlier value; featTB3Supported stays 1 because the flag is set
        // before the effect runs.
        if (FsaGetTembraFeatures(a.m_hAdapter, &levels) != FSA_STS_SUCCESS)
            return;
        static constexpr FeatureEnum byBit[] = {featTB3RaidSV, featTB3Raid0, featTB3Raid1, featTB3Raid1E,
                                                featTB3Raid5};
        // Only the low 16 bits of word0 are used. For 0x2003, byte 0 is 0x03 and sets the RaidSV
        // and Raid0 flags, and byte 1 is 0x20, whose bit 5 sets featTB3ForceOnline.
        const uint8_t byte0 = static_cast<uint8_t>(levels.word0);
        const uint8_t byte1 = static_cast<uint8_t>(levels.word0 >> 8);
        // The position in byBit is the bit number, so the array's order must not change and the
        // limit of 5 must match its length.
        for (unsigned bit = 0; bit < 5; ++bit)
            if (qorBit(byte0, bit))
                a.setFeature(byBit[bit], 1);
        if (qorBit(byte1, 5))
            a.setFeature(featTB3ForceOnline, 1);
        if (qorBit(byte1, 4))
            a.setFeature(featTB3PowerManagement, 1);
        // Replaces the capacity that tembraCapacity() may have taken from the general information
        // earlier in the pass.
        a.TembraCapacity = levels.capacity;
    }
    static void cpldVersions(QorAdapter& a, const QorGeneralInfoFields& f)
    {
        a.cpldVersionLoaded = f.CpldVersionLoaded();
        a.cpldVersionInFlash = f.CpldVersionInFlash();
    }
    // Tied to the version of the general information, not to the option bit for SEEPROM updates,
    // so the versions can be known on a controller that offers no update.
    static void seepromVersions(QorAdapter& a, const QorGeneralInfoFields& f)
    {
        a.seepromVersionLoaded = f.SeepromVersionLoaded();
        a.seepromVersionInFlash = f.SeepromVersionInFlash();
    }
    static void ddrCache(QorAdapter& a, const QorGeneralInfoFields& f)
    {
        a.ddrCacheState = static_cast<int>(f.DdrCacheState());
        a.ddrCachePreservationEnabled = f.DdrCachePreservationEnabled() != 0;
    }
    // These log levels come under the same option bit as the SMART history log; when it is clear
    // they are not read.
    static void severityLevels(QorAdapter& a, const QorGeneralInfoFields& f)
    {
        a.monitorLogSeverityLevel = static_cast<EnumHistoryBufferLogSevLevel>(f.MonitorLogSeverityLevel());
        a.m_maxMonitorLogSeverityLevel = f.MaxMonitorLogSeverityLevel();
    }
    static void maxLinkRate(QorAdapter& a, const QorGeneralInfoFields& f)
    {
        a.globalMaxSASPhyLinkRate = f.GlobalMaxSasPhyLinkRate();
    }
    static void biosSettings(QorAdapter& a, const QorGeneralInfoFields& f)
    {
        a.runTimeBIOSEnabled = f.RunTimeBiosEnabled() != 0;
        a.arrayBBSSupportEnabled = f.ArrayBbsSupportEnabled() != 0;
        a.physicalDrivesDisplayedDuringPOSTEnabled = f.PhysicalDrivesDisplayedDuringPost() != 0;
        a.backplaneMode = static_cast<EnumBackplaneMode>(f.BackplaneMode());
        a.biosHaltOnMissingDriveCount = f.BiosHaltOnMissingDriveCount();
    }
    static void identityText(QorAdapter& a, const QorGeneralInfoFields& f)
    {
        uint8_t bytes[8];
        f.IdentityBytes(bytes);
        // Each step writes two hex digits and a terminator, which the next step overwrites. Bytes
        // 0x0A and 0xFF give "0AFF"; all eight give 16 digits and a final null, so the text needs
        // 17 bytes.
        for (unsigned k = 0; k < 8; ++k)
            std::snprintf(a.m_identityText + 2 * k, 3, "%02X", bytes[k]);
    }
    static void connectorModeSupport(QorAdapter& a, const QorGeneralInfoFields& f)
    {
        // Takes back three flags that the RAID 0, RAID 5 and RAID 10 rules may have set, so the
        // rule with this effect must stay behind them in the table.
        a.setFeature(featMorphRaid5ToRaid5, 0);
        a.setFeature(featMorphRaid0ToRaid0, 0);
        a.setFeature(featMorphRaid10ToRaid10, 0);
        a.m_hbaModeValue = f.HbaModeValue();
        std::memcpy(a.m_hbaModeBytes, f.HbaModeBytes(), sizeof a.m_hbaModeBytes);
    }
    // Runs only for limits version exactly 1, which is why the version can be stored as a
    // constant. For any other version none of these limits is touched.
    static void extendedLimits(QorAdapter& a, const QorGeneralInfoFields& f)
    {
        a.extendedLimitVersion = 1;
        a.maxRaid0PerAdapter = f.MaxRaid0PerAdapter();
        a.maxRaid1PerAdapter = f.MaxRaid1PerAdapter();
        a.maxRaid10PerAdapter = f.MaxRaid10PerAdapter();
        a.maxRaid1EPerAdapter = f.MaxRaid1EPerAdapter();
        a.maxRaid5PerAdapter = f.MaxRaid5PerAdapter();
        a.maxRaid50PerAdapter = f.MaxRaid50PerAdapter();
        a.maxRaid6PerAdapter = f.MaxRaid6PerAdapter();
        a.maxRaid60PerAdapter = f.MaxRaid60PerAdapter();
        a.maxRaidCapableDrivesPerAdapter = f.MaxRaidCapableDrivesPerAdapter();
        a.maxDrivesPerAdapter = f.MaxDrivesPerAdapter();
        a.maxRaidConnectorDrives = f.MaxRaidConnectorDrives();
        a.maxHbaConnectorDrives = f.MaxHbaConnectorDrives();
        a.maxExpanders = f.MaxExpanders();
        a.maxSpares = f.MaxSpares();
        a.maxDedicatedSpares = f.MaxDedicatedSparesExt();
        a.maxPooledSpares = f.MaxPooledSpares();
        a.maxArraysPerDrive = f.MaxArraysPerDrive();
        a.maxLogicalDrives = f.MaxLogicalDrives();
        // Both logical-drive limits come from the same field.
        a.maxTopLevelLogicalDrives = f.MaxLogicalDrives();
        a.maxGlobalSpares = f.MaxGlobalSparesExt();
    }
    static void functionalModes(QorAdapter& a, const QorGeneralInfoFields& f)
    {
        a.m_supportedFunctionalModes = f.SupportedFunctionalModes();
    }
    static void passthroughSize(QorAdapter& a, const QorGeneralInfoFields& f)
    {
        // Stands in when the controller reports a size of 0, so the member is nonzero after every
        // pass; 0x40000 is 262144.
        constexpr uint32_t DefaultSize = 0x40000;
        if (f.MaxPassthroughBufferSize() != 0) {
            a.maxPassthroughBufferSize = f.MaxPassthroughBufferSize();
            QorTracePrintf("maxPassthroughBufferSize: %d", static_cast<int>(a.maxPassthroughBufferSize));
        } else {
            a.maxPassthroughBufferSize = DefaultSize;
            QorTracePrintf("Assigning default value maxPassthroughBufferSize: %d", static_cast<int>(DefaultSize));
        }
    }
    static void pbsi(QorAdapter& a, const QorGeneralInfoFields& f)
    {
        a.m_pbsi.value3 = f.PbsiValue3();
        a.m_pbsi.value1 = f.PbsiValue1() != 0;
        a.m_pbsi.value0 = f.PbsiValue0();
        a.m_pbsi.value2 = f.PbsiValue2();
        a.m_pbsi.value4 = f.PbsiValue4();
        // A value3 of 0 counts as not set; the mark is derived here so that users need not compare
        // it themselves.
        a.m_pbsi.value3Set = f.PbsiValue3() != 0;
    }
    static void fairness(QorAdapter& a, const QorGeneralInfoFields& f)
    {
        // Shifts the firmware's mode up by one so that 0 is free to mean an unknown mode: 0, 1 and
        // 2 become 1, 2 and 3, and anything else becomes 0. The fairness setters compare against
        // these shifted numbers.
        switch (f.FairnessMode()) {
        case 0:
            a.fairnessMode = 1;
            break;
        case 1:
            a.fairnessMode = 2;
            break;
        case 2:
            a.fairnessMode = 3;
            break;
        default:
            a.fairnessMode = 0;
            break;
        }
        a.fairnessReadIo256KTo512K = f.FairnessParameter(0);
        a.fairnessWriteIo256KTo512K = f.FairnessParameter(1);
        a.fairnessReadIoAbove512K = f.FairnessParameter(2);
        a.fairnessWriteIoAbove512K = f.FairnessParameter(3);
    }
    // Runs only when the field differs from 0xFFFFFFFF, so that marker is never stored as a
    // setting.
    static void verifyWrite(QorAdapter& a, const QorGeneralInfoFields& f)
    {
        a.verifyWriteSetting = static_cast<EnumVerifyWriteSetting>(f.VerifyWriteSetting());
    }
};

namespace {

using E = QorAdapterFeatureEffects;

// When every test holds the flag gets `value` and `effect` runs; otherwise,
// with `orZero`, the flag gets 0. A rule without a flag (index -1) only
// runs its effect.
struct FeatureRule {
    // All three must hold; the helpers below pad unused slots with Always.
    Test when[3];
    // Signed so that -1 can mean no flag; apply() tests for this before it touches the feature
    // table.
    int16_t flag;
    // Not just on or off: featSnapshot can get 2 and featPowerManagement can get -1, so code that
    // reads a flag may need to compare the value. It must fit in eight signed bits.
    int8_t value;
    // Without this, a rule whose tests fail leaves the flag as the earlier rules left it.
    bool orZero;
    QorAdapterFeatureEffects::Effect effect;
};

constexpr Test Always{Source::Always, 0, true};
// These short helpers build one bit test each; O2(25), for example, holds when bit 25 of
// SupportedOptions2 is set. The Not forms hold when the bit is clear.
constexpr Test O(unsigned bit) { return {Source::Options, static_cast<uint16_t>(bit), true}; }
constexpr Test O2(unsigned bit) { return {Source::Options2, static_cast<uint16_t>(bit), true}; }
constexpr Test NotO2(unsigned bit) { return {Source::Options2, static_cast<uint16_t>(bit), false}; }
constexpr Test O3(unsigned bit) { return {Source::Options3, static_cast<uint16_t>(bit), true}; }
constexpr Test O4(unsigned bit) { return {Source::Options4, static_cast<uint16_t>(bit), true}; }
constexpr Test O5(unsigned bit) { return {Source::Options5, static_cast<uint16_t>(bit), true}; }
constexpr Test R(unsigned bit) { return {Source::Raid, static_cast<uint16_t>(bit), true}; }
constexpr Test M(unsigned bit) { return {Source::Morph, static_cast<uint16_t>(bit), true}; }
constexpr Test NotM(unsigned bit) { return {Source::Morph, static_cast<uint16_t>(bit), false}; }
constexpr Test SC(unsigned bit) { return {Source::SuperCap, static_cast<uint16_t>(bit), true}; }
constexpr Test PM(unsigned bit) { return {Source::Power, static_cast<uint16_t>(bit), true}; }
constexpr Test NotPM(unsigned bit) { return {Source::Power, static_cast<uint16_t>(bit), false}; }
// Tests the flag as it stands at that point of the pass, so the rule that sets it must come
// earlier in the table. Any nonzero value counts, including -1 and 2.
constexpr Test Flag(FeatureEnum flag) { return {Source::Flag, static_cast<uint16_t>(flag), true}; }
// For sources that need no bit number; the index of 0 is only a filler.
constexpr Test Is(Source source) { return {source, 0, true}; }
constexpr Test IsNot(Source source) { return {source, 0, false}; }

constexpr FeatureRule rule(Test a, FeatureEnum flag, int value = 1, E::Effect effect = nullptr)
{
    return {{a, Always, Always}, static_cast<int16_t>(flag), static_cast<int8_t>(value), false, effect};
}
constexpr FeatureRule rule(Test a, Test b, FeatureEnum flag, int value = 1, E::Effect effect = nullptr)
{
    return {{a, b, Always}, static_cast<int16_t>(flag), static_cast<int8_t>(value), false, effect};
}
// This form takes no effect. A rule that needs three tests and an effect is written out as a plain
// initializer, as the first featPowerManagement entry is.
constexpr FeatureRule rule(Test a, Test b, Test c, FeatureEnum flag, int value = 1)
{
    return {{a, b, c}, static_cast<int16_t>(flag), static_cast<int8_t>(value), false, nullptr};
}
// The flag is 1 when the tests hold and 0 otherwise.
constexpr FeatureRule bit(Test a, FeatureEnum flag, E::Effect effect = nullptr)
{
    // With orZero true the flag follows the test both ways and overwrites any earlier value, while
    // the effect still runs only when the test holds.
    return {{a, Always, Always}, static_cast<int16_t>(flag), 1, true, effect};
}
constexpr FeatureRule bit(Test a, Test b, Test c, FeatureEnum flag)
{
    return {{a, b, c}, static_cast<int16_t>(flag), 1, true, nullptr};
}
// Only the effect, when the tests hold.
constexpr FeatureRule effect(Test a, E::Effect what) { return {{a, Always, Always}, -1, 0, false, what}; }

// Moving an entry can change the outcome. Take featMorphRaid10ToRaid10: RAID bits 5 and 7 set it,
// a later rule clears it if morph bit 3 is off, and connectorModeSupport() clears it again if bit
// 25 of SupportedOptions is set. The super-capacitor and SSD caching groups first force their
// flags to 0 and then raise them, so new entries for those flags belong after the zeroing ones.
// Entries made with bit() set their flag either way and undo whatever stood before.
constexpr FeatureRule FeatureRules[] = {
    // Every flag clear, then the flags every controller has.
    effect(Always, E::clearAll),
    rule(Always, featFlashBios),
    rule(O2(25), featLongSerialNumber),
    bit(Is(Source::ClusterPartner), featClustering),
    // RAID 0
    rule(R(3), featRaid0),
    rule(R(3), R(7), featMorphRaid0ToRaid0),
    rule(R(3), M(0), featExpandRaid0),
    rule(R(3), M(8), R(7), featMorphRaid0ToRaid5),
    rule(R(3), M(10), featMorphRaid0ToRaid10),
    // Simple volume
    rule(R(0), featSimpleVolume),
    rule(R(0), M(20), featMorphSimpleVolumeToRaid1),
    // RAID 1
    rule(R(4), featRaid1),
    rule(R(4), M(4), featExpandRaid1),
    rule(R(4), M(7), featMorphRaid1ToRaid0),
    rule(R(4), M(21), featMorphRaid1ToSimpleVolume),
    rule(R(4), M(18), R(7), featMorphRaid1ToRaid5),
    rule(R(4), M(19), featMorphRaid1ToRaid10),
    // RAID 5
    rule(R(7), featRaid5),
    rule(R(7), featMorphRaid5ToRaid5),
    rule(R(7), M(1), featExpandRaid5),
    rule(R(7), M(9), featMorphRaid5ToRaid0),
    rule(R(7), M(17), featMorphRaid5ToRaid10),
    // RAID 10
    rule(R(5), featRaid10),
    rule(R(5), R(7), featMorphRaid10ToRaid10),
    rule(O3(6), featCopyBack),
    // RAID 5EE
    rule(R(7), R(9), featRaid5EE),
    rule(R(7), R(9), featMorphRaid5EEToRaid5EE),
    // RAID 1E
    rule(R(6), featRaid1E),
    rule(R(6), M(5), featExpandRaid1E),
    rule(R(6), M(5), featMorphRaid1EToRaid1E),
    // RAID 6: the options say which algorithm the controller uses.
    effect(R(10), E::readRaid6),
    rule(R(10), Is(Source::Raid6RS), featRaid6RS),
    rule(R(10), Is(Source::Raid6RS), featMorphRaid6RSToRaid6RS),
    rule(R(10), Is(Source::Raid6RS), featMorphRaid6ToRaid6RS),
    rule(R(10), IsNot(Source::Raid6RS), featRaid6),
    rule(R(10), IsNot(Source::Raid6RS), featMorphRaid6ToRaid6),
    rule(R(11), Is(Source::Raid6RS), featRaid60RS),
    rule(R(11), IsNot(Source::Raid6RS), featRaid60),
    rule(O2(4), featPersistentEventLog),
    rule(O2(2), featEnableHDDCache),
    rule(O2(27), featJBOD),
    rule(O3(7), featJBODDriver),
    rule(Flag(featRaid5EE), M(14), featMorphRaid5ToRaid5EE),
    rule(Flag(featRaid5EE), M(6), featExpandRaid5EE),
    rule(Flag(featRaid5EE), M(15), featMorphRaid5EEToRaid5),
    rule(Flag(featRaid6), M(12), featMorphRaid5ToRaid6),
    rule(Flag(featRaid6), M(2), featExpandRaid6),
    rule(Flag(featRaid6), M(13), featMorphRaid6ToRaid5),
    rule(Flag(featRaid6RS), M(12), featMorphRaid5ToRaid6RS),
    rule(Flag(featRaid6RS), M(2), featExpandRaid6RS),
    rule(Flag(featRaid6RS), M(13), featMorphRaid6RSToRaid5),
    rule(M(3), featExpandRaid10),
    rule(NotM(3), featMorphRaid10ToRaid10, 0),
    rule(M(11), featMorphRaid10ToRaid0),
    rule(M(16), R(7), featMorphRaid10ToRaid5),
    bit(R(7), O(5), Is(Source::NotListedWithoutRaid50), featRaid50),
    rule(R(1), featSpannedVolume),
    rule(R(2), featRaidVolume),
    rule(Always, featCacheSupport),
    rule(Always, featReadCacheChangeable),
    bit(O4(26), featGlobalPhysicalDevicesWriteCachePolicy, E::writeCachePolicy),
    rule(Always, featBuildNormal),
    rule(Always, featBuildClear),
    rule(Always, featQuickInit),
    rule(O(0), O2(22), featSnapshot, 2),
    rule(O(0), NotO2(22), featSnapshot, 1),
    rule(O(18), feat64BitLBA),
    rule(O2(23), featFastInit),
    bit(NotO2(5), featMixedArrays),
    bit(NotO2(5), featSasProtectSataArrays),
    bit(NotO2(5), featSataProtectSasArrays),
    rule(O(19), featHeatSensor, 1, E::heatSensor),
    rule(O2(6), featSecureErase),
    rule(O2(26), featBkgrndScrubInDays),
    effect(O2(7), E::optionData),
    rule(O2(12), featMonitorArchive),
    rule(O2(9), featForceOnline),
    rule(O2(9), featNoBuild),
    effect(O2(15), E::driveCacheModes),
    rule(O3(0), featDefaultLDTaskPriority),
    rule(Always, featPerformanceMode),
    effect(Always, E::modes),
    rule(O2(18), featFWRawBlink),
    rule(O2(17), featATAPassThru),
    rule(O(26), featAdapterStats, 1, E::statistics),
    rule(O(26), featAdapterStatsDataCollectionMode),
    effect(Always, E::spinupLimits),
    {{O4(2), PM(1), PM(0)}, static_cast<int16_t>(featPowerManagement), 1, false, E::stayAwake},
    rule(O4(2), PM(1), NotPM(0), featPowerManagement, -1),
    rule(O2(10), featMultiInit),
    rule(O4(5), featProtectUnprotect),
    rule(O4(6), featTembraSupport, 1, E::tembraCounts),
    rule(O5(3), featPhysicalDeviceTemperatureSupport),
    rule(O5(4), featTarnweldCommand),
    rule(O4(15), featTembraWriteCacheSupport, 1, E::tembraWriteCache),
    rule(O4(7), featTembraFlushAndFetchRate, 1, E::flushAndFetchRate),
    rule(O4(9), featTembraRWFactor, 1, E::balanceFactors),
    effect({Source::SataNcq, 7, true}, E::sataNcq),
    rule(O4(8), featAdapterStatsResetCounters),
    rule(O(27), featSecondGenExpander),
    effect(O4(10), E::readCachePoolSize),
    effect(O4(12), E::tembraCapacity),
    effect(O4(13), E::diskTasks),
    bit(O4(16), featHBAMode),
    // The capacitor backup unit.
    rule(Always, featSuperCapManager, 0),
    rule(Always, featSuperCapTempThreshold, 0),
    rule(Always, featSuperCapLifeEstimation, 0),
    rule(SC(2), featSuperCapTempThreshold),
    rule(SC(0), featSuperCapManager, 1, E::superCap),
    rule(SC(0), SC(5), featSuperCapLifeEstimation),
    rule(Always, featSuperCapLearnStatus, 0),
    rule(SC(0), SC(6), featSuperCapLearnStatus),
    // SSD caching levels.
    rule(Always, featTB3Supported, 0),
    rule(Always, featTB3RaidSV, 0),
    rule(Always, featTB3Raid0, 0),
    rule(Always, featTB3Raid1, 0),
    rule(Always, featTB3Raid1E, 0),
    rule(Always, featTB3Raid5, 0),
    rule(Always, featTB3PowerManagement, 0),
    rule(Always, featTB3ForceOnline, 0),
    rule(O4(17), featTB3Supported, 1, E::tembraLevels),
    bit(O2(29), featUserdefinedSPM),
    bit(O4(19), featSMPPassthrough),
    bit(O4(18), feat4KSupport),
    bit(O4(20), featControllerLogExtract),
    rule(O4(21), featCpldUpdate, 1, E::cpldVersions),
    rule(O4(22), featSeepromUpdateFeature),
    bit(Is(Source::InfoVersionAbove13), featSeepromVersion, E::seepromVersions),
    rule(Is(Source::UartControl), featUARTControlSupport),
    bit(O4(23), featSMPPassthroughGeneric),
    bit(O4(24), featDDRCachePreservation, E::ddrCache),
    bit(O4(25), featSmartHistoryLog, E::severityLevels),
    bit(O4(27), featGlobalMaxSASPhyLinkRate, E::maxLinkRate),
    bit(O4(29), featAifNotificationGrouping),
    bit(O4(28), featSimpleVolumeMode),
    bit(O2(30), featCtrlASettings, E::biosSettings),
    effect(Always, E::identityText),
    bit(O4(30), featErrorTunable),
    bit(O(11), featAlarmSupport),
    bit(O(25), featOstquinSupport, E::connectorModeSupport),
    effect(Is(Source::ExtendedLimitsV1), E::extendedLimits),
    effect(Always, E::functionalModes),
    bit(O4(31), featDeleteContainerAll),
    bit(O5(1), featSupportDiagnosticTest),
    bit(O5(2), featSerdesDfeInfoCommand),
    effect(Always, E::passthroughSize),
    bit(O5(6), featPhysicalDriveMaxSpeed),
    bit(O5(5), featPBSISupport, E::pbsi),
    bit({Source::Fairness, 0, true}, featFairnessParamSupport, E::fairness),
    bit(O5(7), featHardwareLog),
    bit(O5(8), featDriveErrorCounterSupport),
    bit(Is(Source::VerifyWriteReported), featVerifyWriteSupport, E::verifyWrite),
};

} // namespace

// Evaluates one test by reading the field its source names, then comparing the outcome with what
// the test expects. It changes nothing itself, but the Flag and Raid6RS sources read adapter state
// that earlier rules have written, so the same test can give different answers at different points
// of the pass.
bool QorAdapterFeatureEffects::holds(QorAdapter& a, const QorGeneralInfoFields& f, const Test& t)
{
    bool value = true;
    switch (t.source) {
    case Source::Always:
        // Returns at once, so the expected value plays no part for this source.
        return true;
    case Source::Options:
        value = qorBit(f.SupportedOptions(), t.index);
        break;
    case Source::Options2:
        value = qorBit(f.SupportedOptions2(), t.index);
        break;
    case Source::Options3:
        value = qorBit(f.SupportedOptions3(), t.index);
        break;
    case Source::Options4:
        value = qorBit(f.SupportedOptions4(), t.index);
        break;
    case Source::Options5:
        value = qorBit(f.SupportedOptions5(), t.index);
        break;
    case Source::Raid:
        value = qorBit(f.RaidSupportMask(), t.index);
        break;
    case Source::Morph:
        value = qorBit(f.MorphSupportMask(), t.index);
        break;
    case Source::SuperCap:
        value = qorBit(f.SuperCapFlags(), t.index);
        break;
    case Source::Power:
        value = qorBit(f.PowerManagementFlags(), t.index);
        break;
    case Source::Fairness:
        value = qorBit(f.FairnessFlags(), t.index);
        break;
    case Source::SataNcq:
        value = qorBit(f.SataNcqFlags(), t.index);
        break;
    case Source::Flag:
        value = a.getFeature(static_cast<FeatureEnum>(t.index)) != 0;
        break;
    case Source::ClusterPartner:
        value = f.ClusterPartner() != 0;
        break;
    case Source::Raid6RS:
        // Looks at the adapter's stored RAID-6 options, not at the general information; bit 0 of
        // the flags byte selects the RS variants of the RAID 6 and RAID 60 flags.
        value = (a.m_raid6Options.bytes[RAID6_FLAGS] & 1u) != 0;
        break;
    case Source::NotListedWithoutRaid50:
        // True for a controller that is not on the list. Name and vendor are taken from the
        // adapter, so they must be in place before the rules run.
        value = !isListedWithoutRaid50(a.getDeviceName(), a.getDeviceVendor());
        break;
    case Source::InfoVersionAbove13:
        // Version 13 itself does not qualify; 14 is the first that does.
        value = f.GeneralInfoVersion() > 13;
        break;
    case Source::UartControl:
        value = f.UartControl() != 0;
        break;
    case Source::ExtendedLimitsV1:
        value = f.ExtendedLimitsVersion() == 1;
        break;
    case Source::VerifyWriteReported:
        // All bits set means the controller reports no setting; the flag then becomes 0 and the
        // stored setting is left alone.
        value = f.VerifyWriteSetting() != 0xFFFFFFFFu;
        break;
    }
    return value == t.expect;
}

// Walks the table once from top to bottom, applying each rule before testing the next; this lets a
// rule depend on flags and options that an earlier one set.
void QorAdapterFeatureEffects::apply(QorAdapter& a, const FSA_GENERAL_INFO2& info)
{
    const QorGeneralInfoFields f(info);
    for (const FeatureRule& r : FeatureRules) {
        // Testing stops at the first condition that fails.
        const bool met = holds(a, f, r.when[0]) && holds(a, f, r.when[1]) && holds(a, f, r.when[2]);
        if (met) {
            // The flag is set before the effect runs, so an effect can still change flags
            // afterwards, as connectorModeSupport() and tembraLevels() do.
            if (r.flag >= 0)
                a.setFeature(static_cast<FeatureEnum>(r.flag), r.value);
            if (r.effect != nullptr)
                r.effect(a, f);
        } else if (r.orZero && r.flag >= 0) {
            // Only rules made with bit() get here. The effect is skipped, so the flag goes to 0
            // while members the effect would have filled stay as they are; readers should check
            // the flag first.
            a.setFeature(static_cast<FeatureEnum>(r.flag), 0);
        }
    }
}

// Rebuilds all flags from the given record. Some effects query the firmware through m_hAdapter
// during the pass, so the handle must already be open.
void QorAdapter::applyFeatureRules(const FSA_GENERAL_INFO2& info) { QorAdapterFeatureEffects::apply(*this, info); }

// Loads the options whose flags byte the Raid6RS test reads; the readRaid6 effect calls it in the
// middle of the rule pass.
void QorAdapter::readRaid6Options() { FsaGetRaid6Options(m_hAdapter, &m_raid6Options); }
