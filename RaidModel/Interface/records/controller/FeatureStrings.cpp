/*
 * Gives the attribute name of a capability flag from its number, and tells whether a saved
 * configuration restores the flag and whether it has a second, older name. The three lookups share
 * one numbering: a flag's index is its position in featureNames, and the two smaller tables refer
 * to that same index. All tables are constant and the functions keep no state, so calls may come
 * in any order and from several threads. Returned names are string literals that live as long as
 * the program and must not be freed. A null name is a normal answer, so callers have to test for
 * it.
 */
#include "RaidModel/Interface/records/controller/FeatureStrings.h"

namespace {

// Attribute names of the controller capability flags, in flag order.
constexpr const char* featureNames[featMaxIndex + 1] = {
    "featRaid0",  // 0
    "featRaid1",
    "featRaid4",
    "featRaid5",
    "featRaid10",
    "featRaid50",
    "featRaid5EE",
    "featRaid1E",
    "featRaid6",
    "featUltra160Scsi",
    "featUltra320Scsi",  // 10
    "featSimpleVolume",
    "featSpannedVolume",
    "featQuickInit",
    "featBuildClear",
    "featBuildNormal",
    "featEnableHDDCache",
    "featSATA150",
    "featDDFCoercion",
    "featDataScrubbing",
    "featAutoRebuild",  // 20
    "featFlashBios",
    "featDownDrive",
    "featClustering",
    "featMigrate",
    "featSnapshot",
    "featReadCacheChangeable",
    "featCacheSupport",
    "featExpand",
    "featExpandRaid0",
    "featExpandRaid5",  // 30
    "featMorphRaid0ToRaid0",
    "featMorphRaid0ToRaid10",
    "featMorphRaid0ToRaid5",
    "featMorphRaid1ToRaid0",
    "featMorphRaid1ToRaid10",
    "featMorphRaid1ToRaid5",
    "featMorphRaid5ToRaid0",
    "featMorphRaid5ToRaid10",
    "featMorphRaid5ToRaid5",
    "featCopyBack",  // 40
    "featMixedArrays",
    "featSasProtectSataArrays",
    "featSataProtectSasArrays",
    "featRaid60",
    "feat64BitLBA",
    "featSecureErase",
    "featHeatSensor",
    "featRaidVolume",
    "featExpandRaid1",
    "featExpandRaid1E",  // 50
    "featExpandRaid5EE",
    "featExpandRaid6",
    "featExpandRaid10",
    "featExpandRaid50",
    "featExpandRaid60",
    "featExpandSpannedVolume",
    "featExpandRaidVolume",
    "featExpandSimpleVolume",
    "featMorphRaid0ToRaid1",
    "featMorphRaid0ToRaid1E",  // 60
    "featMorphRaid0ToRaid5EE",
    "featMorphRaid0ToRaid6",
    "featMorphRaid0ToRaid50",
    "featMorphRaid0ToRaid60",
    "featMorphRaid0ToSpannedVolume",
    "featMorphRaid0ToRaidVolume",
    "featMorphRaid0ToSimpleVolume",
    "featMorphRaid1ToRaid1",
    "featMorphRaid1ToRaid1E",
    "featMorphRaid1ToRaid5EE",  // 70
    "featMorphRaid1ToRaid6",
    "featMorphRaid1ToRaid50",
    "featMorphRaid1ToRaid60",
    "featMorphRaid1ToSpannedVolume",
    "featMorphRaid1ToRaidVolume",
    "featMorphRaid1ToSimpleVolume",
    "featMorphRaid1EToRaid0",
    "featMorphRaid1EToRaid1",
    "featMorphRaid1EToRaid1E",
    "featMorphRaid1EToRaid5",  // 80
    "featMorphRaid1EToRaid5EE",
    "featMorphRaid1EToRaid6",
    "featMorphRaid1EToRaid10",
    "featMorphRaid1EToRaid50",
    "featMorphRaid1EToRaid60",
    "featMorphRaid1EToSpannedVolume",
    "featMorphRaid1EToRaidVolume",
    "featMorphRaid1EToSimpleVolume",
    "featMorphRaid5ToRaid1",
    "featMorphRaid5ToRaid1E",  // 90
    "featMorphRaid5ToRaid5EE",
    "featMorphRaid5ToRaid6",
    "featMorphRaid5ToRaid50",
    "featMorphRaid5ToRaid60",
    "featMorphRaid5ToSpannedVolume",
    "featMorphRaid5ToRaidVolume",
    "featMorphRaid5ToSimpleVolume",
    "featMorphRaid5EEToRaid0",
    "featMorphRaid5EEToRaid1",
    "featMorphRaid5EEToRaid1E",  // 100
    "featMorphRaid5EEToRaid5",
    "featMorphRaid5EEToRaid5EE",
    "featMorphRaid5EEToRaid6",
    "featMorphRaid5EEToRaid10",
    "featMorphRaid5EEToRaid50",
    "featMorphRaid5EEToRaid60",
    "featMorphRaid5EEToSpannedVolume",
    "featMorphRaid5EEToRaidVolume",
    "featMorphRaid5EEToSimpleVolume",
    "featMorphRaid6ToRaid0",  // 110
    "featMorphRaid6ToRaid1",
    "featMorphRaid6ToRaid1E",
    "featMorphRaid6ToRaid5",
    "featMorphRaid6ToRaid5EE",
    "featMorphRaid6ToRaid6",
    "featMorphRaid6ToRaid10",
    "featMorphRaid6ToRaid50",
    "featMorphRaid6ToRaid60",
    "featMorphRaid6ToSpannedVolume",
    "featMorphRaid6ToRaidVolume",  // 120
    "featMorphRaid6ToSimpleVolume",
    "featMorphRaid10ToRaid0",
    "featMorphRaid10ToRaid1",
    "featMorphRaid10ToRaid1E",
    "featMorphRaid10ToRaid5",
    "featMorphRaid10ToRaid5EE",
    "featMorphRaid10ToRaid6",
    "featMorphRaid10ToRaid10",
    "featMorphRaid10ToRaid50",
    "featMorphRaid10ToRaid60",  // 130
    "featMorphRaid10ToSpannedVolume",
    "featMorphRaid10ToRaidVolume",
    "featMorphRaid10ToSimpleVolume",
    "featMorphRaid50ToRaid0",
    "featMorphRaid50ToRaid1",
    "featMorphRaid50ToRaid1E",
    "featMorphRaid50ToRaid5",
    "featMorphRaid50ToRaid5EE",
    "featMorphRaid50ToRaid6",
    "featMorphRaid50ToRaid10",  // 140
    "featMorphRaid50ToRaid50",
    "featMorphRaid50ToRaid60",
    "featMorphRaid50ToSpannedVolume",
    "featMorphRaid50ToRaidVolume",
    "featMorphRaid50ToSimpleVolume",
    "featMorphRaid60ToRaid0",
    "featMorphRaid60ToRaid1",
    "featMorphRaid60ToRaid1E",
    "featMorphRaid60ToRaid5",
    "featMorphRaid60ToRaid5EE",  // 150
    "featMorphRaid60ToRaid6",
    "featMorphRaid60ToRaid10",
    "featMorphRaid60ToRaid50",
    "featMorphRaid60ToRaid60",
    "featMorphRaid60ToSpannedVolume",
    "featMorphRaid60ToRaidVolume",
    "featMorphRaid60ToSimpleVolume",
    "featMorphSpannedVolumeToRaid0",
    "featMorphSpannedVolumeToRaid1",
    "featMorphSpannedVolumeToRaid1E",  // 160
    "featMorphSpannedVolumeToRaid5",
    "featMorphSpannedVolumeToRaid5EE",
    "featMorphSpannedVolumeToRaid6",
    "featMorphSpannedVolumeToRaid10",
    "featMorphSpannedVolumeToRaid50",
    "featMorphSpannedVolumeToRaid60",
    "featMorphSpannedVolumeToSpannedVolume",
    "featMorphSpannedVolumeToRaidVolume",
    "featMorphSpannedVolumeToSimpleVolume",
    "featMorphRaidVolumeToRaid0",  // 170
    "featMorphRaidVolumeToRaid1",
    "featMorphRaidVolumeToRaid1E",
    "featMorphRaidVolumeToRaid5",
    "featMorphRaidVolumeToRaid5EE",
    "featMorphRaidVolumeToRaid6",
    "featMorphRaidVolumeToRaid10",
    "featMorphRaidVolumeToRaid50",
    "featMorphRaidVolumeToRaid60",
    "featMorphRaidVolumeToSpannedVolume",
    "featMorphRaidVolumeToRaidVolume",  // 180
    "featMorphRaidVolumeToSimpleVolume",
    "featMorphSimpleVolumeToRaid0",
    "featMorphSimpleVolumeToRaid1",
    "featMorphSimpleVolumeToRaid1E",
    "featMorphSimpleVolumeToRaid5",
    "featMorphSimpleVolumeToRaid5EE",
    "featMorphSimpleVolumeToRaid6",
    "featMorphSimpleVolumeToRaid10",
    "featMorphSimpleVolumeToRaid50",
    "featMorphSimpleVolumeToRaid60",  // 190
    "featMorphSimpleVolumeToSpannedVolume",
    "featMorphSimpleVolumeToRaidVolume",
    "featMorphSimpleVolumeToSimpleVolume",
    "featFastInit",
    "featLongSerialNumber",
    nullptr,  // 196: no flag
    "featMarkArrayBootable",
    "featReactivateArray",
    "featPersistentEventLog",
    "featBkgrndScrubInDays",  // 200
    "featMonitorArchive",
    "featForceOnline",
    "featNoBuild",
    "featRaid6RS",
    "featRaid60RS",
    "featExpandRaid6RS",
    "featExpandRaid60RS",
    "featMorphRaid0ToRaid6RS",
    "featMorphRaid0ToRaid60RS",
    "featMorphRaid1ToRaid6RS",  // 210
    "featMorphRaid1ToRaid60RS",
    "featMorphRaid1EToRaid6RS",
    "featMorphRaid1EToRaid60RS",
    "featMorphRaid5ToRaid6RS",
    "featMorphRaid5ToRaid60RS",
    "featMorphRaid5EEToRaid6RS",
    "featMorphRaid5EEToRaid60RS",
    "featMorphRaid6ToRaid6RS",
    "featMorphRaid6ToRaid60RS",
    "featMorphRaid10ToRaid6RS",  // 220
    "featMorphRaid10ToRaid60RS",
    "featMorphRaid50ToRaid6RS",
    "featMorphRaid50ToRaid60RS",
    "featMorphRaid60ToRaid6RS",
    "featMorphRaid60ToRaid60RS",
    "featMorphSpannedVolumeToRaid6RS",
    "featMorphSpannedVolumeToRaid60RS",
    "featMorphRaidVolumeToRaid6RS",
    "featMorphRaidVolumeToRaid60RS",
    "featMorphSimpleVolumeToRaid6RS",  // 230
    "featMorphSimpleVolumeToRaid60RS",
    "featMorphRaid6RSToRaid0",
    "featMorphRaid6RSToRaid1",
    "featMorphRaid6RSToRaid1E",
    "featMorphRaid6RSToRaid5",
    "featMorphRaid6RSToRaid5EE",
    "featMorphRaid6RSToRaid6",
    "featMorphRaid6RSToRaid6RS",
    "featMorphRaid6RSToRaid10",
    "featMorphRaid6RSToRaid50",  // 240
    "featMorphRaid6RSToRaid60",
    "featMorphRaid6RSToRaid60RS",
    "featMorphRaid6RSToSpannedVolume",
    "featMorphRaid6RSToRaidVolume",
    "featMorphRaid6RSToSimpleVolume",
    "featMorphRaid60RSToRaid0",
    "featMorphRaid60RSToRaid1",
    "featMorphRaid60RSToRaid1E",
    "featMorphRaid60RSToRaid5",
    "featMorphRaid60RSToRaid5EE",  // 250
    "featMorphRaid60RSToRaid6",
    "featMorphRaid60RSToRaid6RS",
    "featMorphRaid60RSToRaid10",
    "featMorphRaid60RSToRaid50",
    "featMorphRaid60RSToRaid60",
    "featMorphRaid60RSToRaid60RS",
    "featMorphRaid60RSToSpannedVolume",
    "featMorphRaid60RSToRaidVolume",
    "featMorphRaid60RSToSimpleVolume",
    "featDefaultLDTaskPriority",  // 260
    "featPerformanceMode",
    "featFWRawBlink",
    "featATAPassThru",
    "featJBOD",
    "featJBODDriver",
    "featAdapterStats",
    "featPowerManagement",
    "featMultiInit",
    "featProtectUnprotect",
    "featTembraSupport",  // 270
    "featSecondGenExpander",
    "featTembraFlushAndFetchRate",
    "featAdapterStatsDataCollectionMode",
    "featAdapterStatsResetCounters",
    "featTembraRWFactor",
    "featTembraWriteCacheSupport",
    "featHBAMode",
    "featSuperCapManager",
    "featSuperCapTempThreshold",
    "featVX3Supported",  // 280
    "featVX3NRWBCSupported",
    "featVX3RaidSV",
    "featVX3Raid0",
    "featVX3Raid1",
    "featVX3Raid1E",
    "featVX3Raid5",
    "featVX3PowerManagement",
    "featVX3ForceOnline",
    "featUserdefinedSPM",
    "featSMPPassthrough",  // 290
    "featControllerLogExtract",
    "featSuperCapLifeEstimation",
    "featCpldUpdate",
    "featSeepromUpdateFeature",
    "featUARTControlSupport",
    "featSMPPassthroughGeneric",
    "feat4KSupport",
    "featDDRCachePreservation",
    "featGlobalPhysicalDevicesWriteCachePolicy",
    "featSmartHistoryLog",  // 300
    "featGlobalMaxSASPhyLinkRate",
    "featAifNotificationGrouping",
    "featSimpleVolumeMode",
    "featCtrlASettings",
    "featErrorTunable",
    "featOstquinSupport",
    "featAlarmSupport",
    "featDeleteContainerAll",
    "featSupportDiagnosticTest",
    "featSerdesDfeInfoCommand",  // 310
    "featPhysicalDeviceTemperatureSupport",
    "featPhysicalDriveMaxSpeed",
    "featTarnweldCommand",
    "featPBSISupport",
    "featFairnessParamSupport",
    "featSeepromVersion",
    "featHardwareLog",
    "featDriveErrorCounterSupport",
    "featSuperCapLearnStatus",
    "featVerifyWriteSupport",  // 320
    "ReservedForFutureUse8",
    "ReservedForFutureUse7",
    "ReservedForFutureUse6",
    "ReservedForFutureUse5",
    "ReservedForFutureUse4",
    "ReservedForFutureUse3",
    "ReservedForFutureUse2",
    "ReservedForFutureUse1",
    "featBrisnelController",
    "featBrisnelRapidParityInitSupport",  // 330
    "featBrisnelEnhancedRapidParityInitSupport",
    "featBrisnelRapidRebuildSupport",
    "featRaid1WriteBufferingSupport",
    "featMaxIndex",
};

// Flags that a saved configuration does not restore: they keep the value
// the controller object already holds.
struct FlagRange {
    // Lowest flag index of the run. A run of one flag repeats its number in both fields, as {2, 2}
    // does for featRaid4.
    int first;
    // Highest flag index of the run, itself included: {9, 10} covers two flags and {17, 22} covers
    // six.
    int last;
};
// The runs are plain numbers, so inserting a name in the middle of featureNames shifts which flags
// they cover without any compile error. A flag in no run counts as restored, so a new flag is read
// unless a run is added for it. The gaps matter: 200 lies between {196, 199} and {201, 259}, which
// keeps featBkgrndScrubInDays restored. Including 196 means that an index reported as restored has
// a non-null name. The runs ascend and do not overlap, but the lookup does not depend on that.
constexpr FlagRange unreadFlags[] = {
    {2, 2},     {9, 10},    {17, 22},   {24, 24},   {28, 28},   {91, 91},
    {102, 102}, {114, 114}, {196, 199}, {201, 259}, {262, 262}, {281, 281},
    {290, 291}, {293, 295}, {297, 297}, {314, 314}, {321, 328}, {330, 333},
};

// Names older saved configurations carry for a flag besides its own.
struct OlderName {
    // Flag index in the numbering of featureNames. The rows fill it from the enum constants, so
    // unlike the numeric runs above they follow the enum if it is renumbered.
    int index;
    // The other spelling, a string literal whose pointer olderFeatureName hands out unchanged.
    const char* name;
};
// The two spellings of featCopyBack differ only in the case of one letter, so that row matters
// only where names are compared case-sensitively; featQuickInit has a different word altogether.
// Keep one row for each flag: the lookup stops at the first match, so a second row for the same
// flag would not be reached.
constexpr OlderName olderNames[] = {
    {featQuickInit, "featBuildQuick"},
    {featCopyBack, "featCopyback"},
};

}  // namespace

// Indexes the table directly, without a search. Index 0 gives "featRaid0" and 40 gives
// "featCopyBack". Index 196 passes the range test and still gives null, because its entry is null,
// so a null result alone does not show that the index was out of range.
const char* featureName(int index)
{
    // The upper test is > rather than >= because the table has featMaxIndex + 1 entries, the last
    // of them holding the text "featMaxIndex". The index is signed, so negative values need their
    // own test; without it they would read in front of the array.
    if (index < 0 || index > featMaxIndex)
        return nullptr;
    // The array length comes from featMaxIndex and not from the number of names listed. One name
    // too many fails to compile, but one too few compiles and leaves a null at the end, with the
    // names behind the gap one place too low. A new flag's name therefore has to stand exactly at
    // its enum value, ahead of the closing "featMaxIndex" entry.
    return featureNames[index];
}

// Works by exclusion: an index in range is restored unless a run in unreadFlags covers it. It
// looks only at the number, so it does not tell whether a given configuration really contains the
// attribute.
bool isFeatureReadFromXML(int index)
{
    // Here featMaxIndex itself is refused, unlike in featureName: it has a name in the table but
    // is the end marker and not a flag that could be restored.
    if (index < 0 || index >= featMaxIndex)
        return false;
    // Both ends of a run belong to it. Index 18 misses {2, 2} and {9, 10}, then falls in {17, 22}
    // and gives false. Index 23 lies between {17, 22} and {24, 24}, matches no run and gives true.
    for (const FlagRange& range : unreadFlags)
        if (index >= range.first && index <= range.last)
            return false;
    // Reached only by an index in range that no run covers.
    return true;
}

// Gives the second name to try for a flag, in addition to the one from featureName. For
// featQuickInit, position 13 in the name table, the result is "featBuildQuick", while featureName
// gives "featQuickInit".
const char* olderFeatureName(int index)
{
    // No range test is needed, since the index is only compared and never used as a subscript. A
    // negative or too large value simply matches no row.
    for (const OlderName& older : olderNames)
        if (older.index == index)
            return older.name;
    // The usual outcome, as the table names just two flags. A caller must not pass this null on to
    // a string comparison.
    return nullptr;
}
