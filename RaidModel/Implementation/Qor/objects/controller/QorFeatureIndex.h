// The feature flags the back end sets and tests, by their index in the
// controller's flag set (the attribute names come from the flag table).
#pragma once

#include "RaidModel/Interface/tree/ModelEnums.h"

// The flags the object model names itself (featRaid0 to featRaid6,
// featQuickInit, featCopyBack, featRaid60, featRaid6RS, featRaid60RS,
// featBrisnelController) keep their names from FeatureEnum.
namespace QorFeatures {

// Each number is a position in the flag set, so changing one makes every test of that name look at
// a different flag. The list runs in ascending order with gaps for indexes that have no name here.
// Keep that order when adding one: the compiler accepts two names with the same number, and a
// duplicate is easiest to spot in a sorted list.
constexpr FeatureEnum featSimpleVolume = static_cast<FeatureEnum>(11);
constexpr FeatureEnum featSpannedVolume = static_cast<FeatureEnum>(12);
constexpr FeatureEnum featBuildClear = static_cast<FeatureEnum>(14);
constexpr FeatureEnum featBuildNormal = static_cast<FeatureEnum>(15);
constexpr FeatureEnum featEnableHDDCache = static_cast<FeatureEnum>(16);
constexpr FeatureEnum featFlashBios = static_cast<FeatureEnum>(21);
constexpr FeatureEnum featClustering = static_cast<FeatureEnum>(23);
constexpr FeatureEnum featSnapshot = static_cast<FeatureEnum>(25);
constexpr FeatureEnum featReadCacheChangeable = static_cast<FeatureEnum>(26);
constexpr FeatureEnum featCacheSupport = static_cast<FeatureEnum>(27);
// The expansion flags are not one block: RAID 0 and 5 are here, 49 to 53 hold five more, and RAID
// 6RS is at 206. An index cannot be computed from the RAID level.
constexpr FeatureEnum featExpandRaid0 = static_cast<FeatureEnum>(29);
constexpr FeatureEnum featExpandRaid5 = static_cast<FeatureEnum>(30);
// The nine flags from 31 to 39 form a grid of source by target, with sources in the order 0, 1, 5
// and targets in the order 0, 10, 5. The index is 31 + 3 * source position + target position, so
// RAID 1 to RAID 5 is 31 + 3 + 2 = 36. Later migrations do not follow this formula.
constexpr FeatureEnum featMorphRaid0ToRaid0 = static_cast<FeatureEnum>(31);
constexpr FeatureEnum featMorphRaid0ToRaid10 = static_cast<FeatureEnum>(32);
constexpr FeatureEnum featMorphRaid0ToRaid5 = static_cast<FeatureEnum>(33);
constexpr FeatureEnum featMorphRaid1ToRaid0 = static_cast<FeatureEnum>(34);
constexpr FeatureEnum featMorphRaid1ToRaid10 = static_cast<FeatureEnum>(35);
constexpr FeatureEnum featMorphRaid1ToRaid5 = static_cast<FeatureEnum>(36);
constexpr FeatureEnum featMorphRaid5ToRaid0 = static_cast<FeatureEnum>(37);
constexpr FeatureEnum featMorphRaid5ToRaid10 = static_cast<FeatureEnum>(38);
constexpr FeatureEnum featMorphRaid5ToRaid5 = static_cast<FeatureEnum>(39);
constexpr FeatureEnum featMixedArrays = static_cast<FeatureEnum>(41);
constexpr FeatureEnum featSasProtectSataArrays = static_cast<FeatureEnum>(42);
constexpr FeatureEnum featSataProtectSasArrays = static_cast<FeatureEnum>(43);
constexpr FeatureEnum feat64BitLBA = static_cast<FeatureEnum>(45);
constexpr FeatureEnum featSecureErase = static_cast<FeatureEnum>(46);
// In writeTo, the flag of this name decides whether the heat sensor attributes appear at all.
constexpr FeatureEnum featHeatSensor = static_cast<FeatureEnum>(47);
constexpr FeatureEnum featRaidVolume = static_cast<FeatureEnum>(48);
// The second run of expansion flags, from 49 to 53.
constexpr FeatureEnum featExpandRaid1 = static_cast<FeatureEnum>(49);
constexpr FeatureEnum featExpandRaid1E = static_cast<FeatureEnum>(50);
constexpr FeatureEnum featExpandRaid5EE = static_cast<FeatureEnum>(51);
constexpr FeatureEnum featExpandRaid6 = static_cast<FeatureEnum>(52);
constexpr FeatureEnum featExpandRaid10 = static_cast<FeatureEnum>(53);
// From here to 183 the migration flags are sparse. Direction matters: RAID 1 to a simple volume is
// 76, while the way back is 183, so the two must be tested separately.
constexpr FeatureEnum featMorphRaid1ToSimpleVolume = static_cast<FeatureEnum>(76);
constexpr FeatureEnum featMorphRaid1EToRaid1E = static_cast<FeatureEnum>(79);
// RAID 5 has targets here as well as in the grid above, so its migrations cannot be covered by
// checking one range of indexes.
constexpr FeatureEnum featMorphRaid5ToRaid5EE = static_cast<FeatureEnum>(91);
constexpr FeatureEnum featMorphRaid5ToRaid6 = static_cast<FeatureEnum>(92);
constexpr FeatureEnum featMorphRaid5EEToRaid5 = static_cast<FeatureEnum>(101);
constexpr FeatureEnum featMorphRaid5EEToRaid5EE = static_cast<FeatureEnum>(102);
constexpr FeatureEnum featMorphRaid6ToRaid5 = static_cast<FeatureEnum>(113);
constexpr FeatureEnum featMorphRaid6ToRaid6 = static_cast<FeatureEnum>(115);
// The RAID 10 and RAID 50 sources have the same three targets, 12 indexes apart: RAID 10 to RAID 5
// is 125 and RAID 50 to RAID 5 is 137.
constexpr FeatureEnum featMorphRaid10ToRaid0 = static_cast<FeatureEnum>(122);
constexpr FeatureEnum featMorphRaid10ToRaid5 = static_cast<FeatureEnum>(125);
constexpr FeatureEnum featMorphRaid10ToRaid10 = static_cast<FeatureEnum>(128);
constexpr FeatureEnum featMorphRaid50ToRaid0 = static_cast<FeatureEnum>(134);
constexpr FeatureEnum featMorphRaid50ToRaid5 = static_cast<FeatureEnum>(137);
constexpr FeatureEnum featMorphRaid50ToRaid10 = static_cast<FeatureEnum>(140);
constexpr FeatureEnum featMorphSimpleVolumeToRaid1 = static_cast<FeatureEnum>(183);
constexpr FeatureEnum featFastInit = static_cast<FeatureEnum>(194);
constexpr FeatureEnum featLongSerialNumber = static_cast<FeatureEnum>(195);
constexpr FeatureEnum featPersistentEventLog = static_cast<FeatureEnum>(199);
constexpr FeatureEnum featBkgrndScrubInDays = static_cast<FeatureEnum>(200);
constexpr FeatureEnum featMonitorArchive = static_cast<FeatureEnum>(201);
constexpr FeatureEnum featForceOnline = static_cast<FeatureEnum>(202);
constexpr FeatureEnum featNoBuild = static_cast<FeatureEnum>(203);
// The RS variants of RAID 6 have indexes of their own, away from the plain ones: expansion is 206
// here against 52 for RAID 6. A test of the plain flag says nothing about the RS one.
constexpr FeatureEnum featExpandRaid6RS = static_cast<FeatureEnum>(206);
constexpr FeatureEnum featMorphRaid5ToRaid6RS = static_cast<FeatureEnum>(214);
constexpr FeatureEnum featMorphRaid6ToRaid6RS = static_cast<FeatureEnum>(218);
// With RAID 6RS as the source the indexes are 235 and 238; as the target, from RAID 5 and RAID 6,
// they are 214 and 218.
constexpr FeatureEnum featMorphRaid6RSToRaid5 = static_cast<FeatureEnum>(235);
constexpr FeatureEnum featMorphRaid6RSToRaid6RS = static_cast<FeatureEnum>(238);
// From here to 320 the indexes run on without a break except for 281, which has no name here.
constexpr FeatureEnum featDefaultLDTaskPriority = static_cast<FeatureEnum>(260);
constexpr FeatureEnum featPerformanceMode = static_cast<FeatureEnum>(261);
constexpr FeatureEnum featFWRawBlink = static_cast<FeatureEnum>(262);
constexpr FeatureEnum featATAPassThru = static_cast<FeatureEnum>(263);
// Two separate flags, 264 and 265, so one can be set without the other.
constexpr FeatureEnum featJBOD = static_cast<FeatureEnum>(264);
constexpr FeatureEnum featJBODDriver = static_cast<FeatureEnum>(265);
// The related statistics flags, for the collection mode and for resetting counters, are further on
// at 273 and 274.
constexpr FeatureEnum featAdapterStats = static_cast<FeatureEnum>(266);
constexpr FeatureEnum featPowerManagement = static_cast<FeatureEnum>(267);
constexpr FeatureEnum featMultiInit = static_cast<FeatureEnum>(268);
constexpr FeatureEnum featProtectUnprotect = static_cast<FeatureEnum>(269);
// The Tembra flags are spread out: 270, 272, 275 and 276, with other features between them. Do not
// treat them as a range.
constexpr FeatureEnum featTembraSupport = static_cast<FeatureEnum>(270);
constexpr FeatureEnum featSecondGenExpander = static_cast<FeatureEnum>(271);
constexpr FeatureEnum featTembraFlushAndFetchRate = static_cast<FeatureEnum>(272);
constexpr FeatureEnum featAdapterStatsDataCollectionMode = static_cast<FeatureEnum>(273);
constexpr FeatureEnum featAdapterStatsResetCounters = static_cast<FeatureEnum>(274);
constexpr FeatureEnum featTembraRWFactor = static_cast<FeatureEnum>(275);
constexpr FeatureEnum featTembraWriteCacheSupport = static_cast<FeatureEnum>(276);
constexpr FeatureEnum featHBAMode = static_cast<FeatureEnum>(277);
constexpr FeatureEnum featSuperCapManager = static_cast<FeatureEnum>(278);
constexpr FeatureEnum featSuperCapTempThreshold = static_cast<FeatureEnum>(279);
// The TB3 flags stand beside the general ones and do not replace them: power management is 267 in
// general and 287 for TB3, and force online is 202 and 288.
constexpr FeatureEnum featTB3Supported = static_cast<FeatureEnum>(280);
constexpr FeatureEnum featTB3RaidSV = static_cast<FeatureEnum>(282);
constexpr FeatureEnum featTB3Raid0 = static_cast<FeatureEnum>(283);
constexpr FeatureEnum featTB3Raid1 = static_cast<FeatureEnum>(284);
constexpr FeatureEnum featTB3Raid1E = static_cast<FeatureEnum>(285);
constexpr FeatureEnum featTB3Raid5 = static_cast<FeatureEnum>(286);
constexpr FeatureEnum featTB3PowerManagement = static_cast<FeatureEnum>(287);
constexpr FeatureEnum featTB3ForceOnline = static_cast<FeatureEnum>(288);
constexpr FeatureEnum featUserdefinedSPM = static_cast<FeatureEnum>(289);
constexpr FeatureEnum featSMPPassthrough = static_cast<FeatureEnum>(290);
constexpr FeatureEnum featControllerLogExtract = static_cast<FeatureEnum>(291);
// Belongs with the other SuperCap flags by name only; those are at 278, 279 and 319.
constexpr FeatureEnum featSuperCapLifeEstimation = static_cast<FeatureEnum>(292);
constexpr FeatureEnum featCpldUpdate = static_cast<FeatureEnum>(293);
constexpr FeatureEnum featSeepromUpdateFeature = static_cast<FeatureEnum>(294);
constexpr FeatureEnum featUARTControlSupport = static_cast<FeatureEnum>(295);
constexpr FeatureEnum featSMPPassthroughGeneric = static_cast<FeatureEnum>(296);
constexpr FeatureEnum feat4KSupport = static_cast<FeatureEnum>(297);
constexpr FeatureEnum featDDRCachePreservation = static_cast<FeatureEnum>(298);
// With this flag at 0, writeTo writes the default 3 in place of the stored policy.
constexpr FeatureEnum featGlobalPhysicalDevicesWriteCachePolicy = static_cast<FeatureEnum>(299);
constexpr FeatureEnum featSmartHistoryLog = static_cast<FeatureEnum>(300);
// With this flag at 0, writeTo writes the default 13 in place of the stored link rate.
constexpr FeatureEnum featGlobalMaxSASPhyLinkRate = static_cast<FeatureEnum>(301);
constexpr FeatureEnum featAifNotificationGrouping = static_cast<FeatureEnum>(302);
// Distinct from featSimpleVolume, which is index 11.
constexpr FeatureEnum featSimpleVolumeMode = static_cast<FeatureEnum>(303);
constexpr FeatureEnum featCtrlASettings = static_cast<FeatureEnum>(304);
constexpr FeatureEnum featErrorTunable = static_cast<FeatureEnum>(305);
constexpr FeatureEnum featOstquinSupport = static_cast<FeatureEnum>(306);
constexpr FeatureEnum featAlarmSupport = static_cast<FeatureEnum>(307);
constexpr FeatureEnum featDeleteContainerAll = static_cast<FeatureEnum>(308);
constexpr FeatureEnum featSupportDiagnosticTest = static_cast<FeatureEnum>(309);
constexpr FeatureEnum featSerdesDfeInfoCommand = static_cast<FeatureEnum>(310);
constexpr FeatureEnum featPhysicalDeviceTemperatureSupport = static_cast<FeatureEnum>(311);
constexpr FeatureEnum featPhysicalDriveMaxSpeed = static_cast<FeatureEnum>(312);
constexpr FeatureEnum featTarnweldCommand = static_cast<FeatureEnum>(313);
constexpr FeatureEnum featPBSISupport = static_cast<FeatureEnum>(314);
// writeTo writes the four size-band attributes only when this flag equals 1.
constexpr FeatureEnum featFairnessParamSupport = static_cast<FeatureEnum>(315);
constexpr FeatureEnum featSeepromVersion = static_cast<FeatureEnum>(316);
constexpr FeatureEnum featHardwareLog = static_cast<FeatureEnum>(317);
constexpr FeatureEnum featDriveErrorCounterSupport = static_cast<FeatureEnum>(318);
constexpr FeatureEnum featSuperCapLearnStatus = static_cast<FeatureEnum>(319);
// The highest index named here. It needs nine bits, so if FeatureEnum has no fixed underlying
// type, it must have an enumerator of at least 256 for this cast to be a valid constant
// expression.
constexpr FeatureEnum featVerifyWriteSupport = static_cast<FeatureEnum>(320);

} // namespace QorFeatures
