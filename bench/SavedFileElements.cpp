/*
 * Holds attribute texts for the start tags of controllers, drives, logical drives and an array,
 * and turns one into a tag with chosen values changed. A caller passes a constant to
 * writtenElement with name and value pairs; the function edits a copy, so the constant stays as it
 * is for the next call. There are two sets, Framework with controllerID 0 and FirmwareApi with
 * controllerID 1, and only the first has an array. The header has to come before the definitions:
 * its extern declarations give the constants external linkage, which a const at namespace scope
 * lacks by default.
 */
#include "bench/SavedFileElements.h"

#include <cstring>

namespace Bench {

// clang-format off
const char* const FrameworkController =
    "typeName=\"QorAdapter\" nexlorType=\"9\" controllerID=\"0\" controllerType=\"1280\" biosVersion=\"0\" "
    "firmwareVersion=\"1.00[0]\" driverVersion=\"1.2.0.50000\" kavuVersion=\"8.4.12.5\" "
    "firmwareBootVersion=\"0\" buildNum=\"0\" firmwareBuildNum=\"0\" biosBuildNum=\"0\" driverBuildNum=\"0\" "
    "alarmState=\"0\" defaultLDTaskPriority=\"0\" performanceMode=\"0\" functionalMode=\"0\" "
    "pmStayAwakeStart=\"0\" pmStayAwakeStop=\"0\" pmSpinupLimitInternal=\"0\" pmSpinupLimitExternal=\"0\" "
    "pmUTCtoLocalTimeDiff=\"0\" verifyWriteSetting=\"-1\" runTimeBIOSEnabled=\"false\" "
    "arrayBBSSupportEnabled=\"false\" physicalDrivesDisplayedDuringPOSTEnabled=\"false\" "
    "bsuperCapSerialNumber=\"\" backplaneMode=\"0\" biosHaltOnMissingDriveCount=\"2147483647\" "
    "cacheSerialNumber=\"Not Applicable\" raid6QVGStatus=\"false\" hardwareRevision=\"B\" "
    "rebuildPriority=\"0\" expandPriority=\"4\" consistencyCheckDelay=\"0\" "
    "parallelConsistencyCheck=\"false\" queueDepth=\"0\" monitorAndPerformanceDelay=\"0\" "
    "elevatorSort=\"true\" latency=\"6\" consistencyCheckMode=\"0\" "
    "degradedPerformanceOptimization=\"false\" inconsistencyRepairPolicy=\"false\" "
    "waitForCacheRoom=\"false\" consistencyCheckInconsistencyNotification=\"false\" "
    "postPromptTimeout=\"0\" cacheRatio=\"Not Applicable\" noBatteryWriteCache=\"false\" "
    "ssdCachingRaid5WriteBackEnabled=\"false\" ssdCachingVersion=\"Not Applicable\" "
    "cacheBackupPowerSource=\"Not Applicable\" batteryOrCapacitorCount=\"1\" "
    "batteryOrCapacitorStatus=\"Ok\" capacitorTemperature=\"Not Applicable\" numberOfPorts=\"1\" "
    "bootController=\"false\" primaryBootVolume=\"None\" secondaryBootVolume=\"None\" "
    "encryption=\"Not Applicable\" driverName=\"aacraid\" driverSupportsZorvikSSDLintra=\"false\" "
    "pciAddress=\"Not Applicable\" hostSerialNumber=\"Not Applicable\" "
    "controllerZMRMode=\"Not Applicable\" arrayCount=\"NA\" logicalDriveCount=\"NA\" "
    "physicalDriveCount=\"8\" dataLogicalDriveCount=\"2\" cacheArrayCount=\"NA\" "
    "cacheLogicalDriveCount=\"0\" dataPhysicalDriveCount=\"5\" cachePhysicalDriveCount=\"0\" "
    "sparePhysicalDriveCount=\"1\" unassignedPhysicalDriveCount=\"2\" encryptionPhysicalDriveCount=\"NA\" "
    "encryptedLogicalDriveCount=\"NA\" internalPortCount=\"Not Applicable\" "
    "externalPortCount=\"Not Applicable\" readCachePercentage=\"10\" writeCachePercentage=\"90\" "
    "raid1WriteBuffering=\"false\" maxParallelConsistencyCheckCount=\"0\" "
    "parallelConsistencyCheckCount=\"0\" deviceName=\"SIMCTRL Stellix A2\" dataScrubbingActive=\"false\" "
    "dataScrubRate=\"0\" copyBackEnabled=\"false\" pmStayAwakeEnabled=\"false\" pmEnabled=\"false\" "
    "pmStayAwakeDaysSupported=\"false\" pmStayAwakeMainEnabled=\"false\" pmStayAwakeDays=\"0\" "
    "numTembraAssignedDrives=\"0\" TembraFlushAndFetchRate=\"0\" dirtyPageThresholdValue=\"0\" "
    "sataNCQSupported=\"false\" sataNCQEnabled=\"false\" isTembraDirtyStatus=\"false\" "
    "StatisticDataCollectionEnabled=\"false\" TembraReadCachePoolSize=\"0\" TembraBgCheckEnabled=\"false\" "
    "automaticFailOver=\"true\" globalPhysicalDevicesWriteCachePolicy=\"3\" globalMaxSASPhyLinkRate=\"13\" "
    "ddrCachePreservationEnabled=\"Disabled\" cpldVersionLoaded=\"0\" cpldVersionInFlash=\"0\" "
    "seepromVersionLoaded=\"0\" seepromVersionInFlash=\"0\" featRaid0=\"1\" featRaid1=\"1\" featRaid5=\"1\" "
    "featRaid10=\"1\" featEnableHDDCache=\"1\" feat64BitLBA=\"1\" featForceOnline=\"1\" "
    "featAdapterStatsDataCollectionMode=\"1\" featAdapterStatsResetCounters=\"-1\" "
    "featSMPPassthrough=\"1\" featUARTControlSupport=\"1\" feat4KSupport=\"1\" "
    "featGlobalPhysicalDevicesWriteCachePolicy=\"1\" featBrisnelController=\"1\"";

// Each literal but the last ends in a space, and the language joins them into one text; without
// that space two attributes would run together and writtenElement would not find the second. Here
// size is 1258291200, which as 512-byte blocks is 600 GiB (600 times 2097152), while
// numOfUsableBlocks is the smaller 1172123568. Giving a drive another size leaves
// numOfUsableBlocks as it is unless that is named too.
const char* const FrameworkDrive =
    "typeName=\"QorHardDrive\" nexlorType=\"9\" controllerID=\"0\" channelID=\"0\" deviceID=\"0\" "
    "deviceType=\"0\" state=\"1\" physicalDriveName=\"\" size=\"1258291200\" bootType=\"3\" "
    "driveConfigType=\"0\" writeCacheEnable=\"4\" writeCacheEnableSupported=\"false\" "
    "numOfUsableBlocks=\"1172123568\" spareType=\"0\" jbod=\"false\" rawDevice=\"false\" "
    "maxUsableBlocks=\"0\" isCandidateSpare=\"false\" pmState=\"0\" pmSupportedState=\"0\" "
    "nonSpinning=\"false\" TembraCapable=\"false\" TembraAssigned=\"false\" sataNCQEnabled=\"false\" "
    "isOSPartitionPresent=\"false\" blockSize=\"512\"";

// Size and geometry agree here: 255 heads times 32 sectors times 51392 cylinders is 419358720
// blocks of 512 bytes, and at 2048 blocks to the MB that is 204765. To keep them in agreement, a
// new size needs a new value for cylinders as well. The drive's name stands twice, as name and as
// logicalName, so a renamed drive needs both. Tags made from this text also share one
// volumeUniqueID unless each is given its own.
const char* const FrameworkLogicalDrive =
    "typeName=\"QorBasicLogicalDrive\" nexlorType=\"9\" controllerID=\"0\" logicalDriveID=\"0\" "
    "raidLevel=\"1\" size=\"204765\" sizeUnit=\"MB\" stripeSize=\"256\" taskPriority=\"0\" initMethod=\"2\" "
    "name=\"Logical Drive 1\" pmEnabled=\"false\" pmStandbyTimer=\"0\" pmOffTimer=\"0\" pmVerifyTimer=\"0\" "
    "blockSize=\"512\" pmState=\"0\" TembraPreferredSetting=\"0\" TembraSetting=\"0\" "
    "TembraWriteCachePreferredSetting=\"0\" TembraWriteCacheSetting=\"0\" "
    "TembraWriteCachePolicySetting=\"9\" TembraWCProtected=\"0\" heads=\"255\" sectorsPerTrack=\"32\" "
    "cylinders=\"51392\" fullStripeSize=\"256\" multiDomainStatus=\"Not Applicable\" caching=\"true\" "
    "mountPoints=\"Not Applicable\" driveType=\"Data\" "
    "logicalDeviceAccelerationMethod=\"Controller Cache\" bootType=\"3\" "
    "backupCreationTimeStamp=\"Not Applicable\" brisnelLDStatus=\"Ok\" "
    "volumeUniqueID=\"600C0DE0514000000000000000000000\" logicalName=\"Logical Drive 1\" "
    "writeCacheSetting=\"0\" readCacheSetting=\"0\"";

// Names have to be given in exactly the spelling and case used here, accelarationMode and
// unUsedSpace included: any other form is not found and is added as a further attribute. Truth
// values come in two forms, True and False for faultTolerantDrive and unalignedLogicals but true
// for accelarationMode, so a new value should keep the form of the one it replaces.
const char* const FrameworkArray =
    "typeName=\"QorArray\" nexlorType=\"9\" controllerID=\"0\" arrayID=\"0\" size=\"0\" freeSpace=\"0\" "
    "nestedLevel=\"0\" stripeSize=\"0\" blockSize=\"512\" arrayName=\"A\" interfaceType=\"Sas\" "
    "faultTolerantDrive=\"True\" status=\"Ok\" unUsedSpace=\"1505529696\" "
    "multiDomainStatus=\"Not Applicable\" arrayHasGaps=\"Not Applicable\" unalignedLogicals=\"False\" "
    "failedDrivesFromPredictiveSpareBuild=\"Not Applicable\" alignmentSize=\"512\" "
    "transformingStatus=\"Not Applicable\" accelarationMode=\"true\" driveTypeMixing=\"Not Applicable\" "
    "arrayType=\"Data\" spareRebuildMode=\"Dedicated\" concatenate=\"Not Applicable\" "
    "totalUsableSize=\"Not Applicable\" featRaid0Support=\"1\" featRaid1Support=\"1\"";

// Differs from FrameworkController in its attributes and not just in their values: the feat list
// is longer, with entries such as featRaid5EE and featSeepromVersion, and lacks others such as
// feat4KSupport. The counts from arrayCount to encryptedLogicalDriveCount are all NA here, so they
// say nothing about the elements written below. In FrameworkController some are numbers that add
// up: 8 physical drives are 5 data, 1 spare and 2 unassigned.
const char* const FirmwareApiController =
    "typeName=\"QorAdapter\" nexlorType=\"9\" controllerID=\"1\" controllerType=\"1280\" biosVersion=\"5.2-0\" "
    "firmwareVersion=\"5.2-0\" driverVersion=\"1.2-0\" kavuVersion=\"\" firmwareBootVersion=\"5.2-0\" "
    "buildNum=\"4100\" firmwareBuildNum=\"4100\" biosBuildNum=\"4000\" driverBuildNum=\"50000\" "
    "alarmState=\"0\" defaultLDTaskPriority=\"0\" performanceMode=\"0\" functionalMode=\"0\" "
    "pmStayAwakeStart=\"0\" pmStayAwakeStop=\"0\" pmSpinupLimitInternal=\"0\" pmSpinupLimitExternal=\"0\" "
    "pmUTCtoLocalTimeDiff=\"0\" verifyWriteSetting=\"-1\" runTimeBIOSEnabled=\"false\" "
    "arrayBBSSupportEnabled=\"false\" physicalDrivesDisplayedDuringPOSTEnabled=\"false\" "
    "bsuperCapSerialNumber=\"\" backplaneMode=\"0\" biosHaltOnMissingDriveCount=\"2147483647\" "
    "cacheSerialNumber=\"Not Applicable\" raid6QVGStatus=\"false\" hardwareRevision=\"0100.0.0\" "
    "rebuildPriority=\"4\" expandPriority=\"4\" consistencyCheckDelay=\"0\" "
    "parallelConsistencyCheck=\"false\" queueDepth=\"-1\" monitorAndPerformanceDelay=\"0\" "
    "elevatorSort=\"false\" latency=\"6\" consistencyCheckMode=\"3\" "
    "degradedPerformanceOptimization=\"false\" inconsistencyRepairPolicy=\"false\" "
    "waitForCacheRoom=\"false\" consistencyCheckInconsistencyNotification=\"false\" "
    "postPromptTimeout=\"0\" cacheRatio=\"Not Applicable\" noBatteryWriteCache=\"false\" "
    "ssdCachingRaid5WriteBackEnabled=\"false\" ssdCachingVersion=\"Not Applicable\" "
    "cacheBackupPowerSource=\"Not Applicable\" batteryOrCapacitorCount=\"Not Applicable\" "
    "batteryOrCapacitorStatus=\"Not Applicable\" capacitorTemperature=\"Not Applicable\" "
    "numberOfPorts=\"Not Applicable\" bootController=\"false\" primaryBootVolume=\"Not Applicable\" "
    "secondaryBootVolume=\"Not Applicable\" encryption=\"Not Applicable\" driverName=\"Not Applicable\" "
    "driverSupportsZorvikSSDLintra=\"false\" pciAddress=\"Not Applicable\" "
    "hostSerialNumber=\"Not Applicable\" controllerZMRMode=\"Not Applicable\" arrayCount=\"NA\" "
    "logicalDriveCount=\"NA\" physicalDriveCount=\"NA\" dataLogicalDriveCount=\"NA\" cacheArrayCount=\"NA\" "
    "cacheLogicalDriveCount=\"NA\" dataPhysicalDriveCount=\"NA\" cachePhysicalDriveCount=\"NA\" "
    "sparePhysicalDriveCount=\"NA\" unassignedPhysicalDriveCount=\"NA\" "
    "encryptionPhysicalDriveCount=\"NA\" encryptedLogicalDriveCount=\"NA\" "
    "internalPortCount=\"Not Applicable\" externalPortCount=\"Not Applicable\" readCachePercentage=\"0\" "
    "writeCachePercentage=\"0\" raid1WriteBuffering=\"false\" maxParallelConsistencyCheckCount=\"0\" "
    "parallelConsistencyCheckCount=\"0\" deviceName=\"RAID 8i\" dataScrubbingActive=\"false\" "
    "dataScrubRate=\"0\" copyBackEnabled=\"false\" pmStayAwakeEnabled=\"false\" pmEnabled=\"true\" "
    "pmStayAwakeDaysSupported=\"true\" pmStayAwakeMainEnabled=\"false\" pmStayAwakeDays=\"0\" "
    "numTembraAssignedDrives=\"0\" TembraFlushAndFetchRate=\"0\" dirtyPageThresholdValue=\"0\" "
    "sataNCQSupported=\"false\" sataNCQEnabled=\"false\" isTembraDirtyStatus=\"false\" "
    "StatisticDataCollectionEnabled=\"false\" TembraReadCachePoolSize=\"0\" TembraBgCheckEnabled=\"false\" "
    "automaticFailOver=\"false\" globalPhysicalDevicesWriteCachePolicy=\"3\" "
    "globalMaxSASPhyLinkRate=\"13\" ddrCachePreservationEnabled=\"Disabled\" cpldVersionLoaded=\"0\" "
    "cpldVersionInFlash=\"0\" seepromVersionLoaded=\"0\" seepromVersionInFlash=\"0\" featRaid0=\"1\" "
    "featRaid1=\"1\" featRaid5=\"1\" featRaid10=\"1\" featRaid5EE=\"1\" featRaid1E=\"1\" featRaid6=\"1\" "
    "featSimpleVolume=\"1\" featSpannedVolume=\"1\" featQuickInit=\"1\" featBuildClear=\"1\" "
    "featBuildNormal=\"1\" featFlashBios=\"1\" featReadCacheChangeable=\"1\" featCacheSupport=\"1\" "
    "featMorphRaid0ToRaid0=\"1\" featMorphRaid5ToRaid0=\"1\" featMorphRaid5ToRaid5=\"1\" "
    "featMixedArrays=\"1\" featSasProtectSataArrays=\"1\" featSataProtectSasArrays=\"1\" featRaid60=\"1\" "
    "featRaidVolume=\"1\" featExpandRaid1=\"1\" featExpandRaid1E=\"1\" featExpandRaid6=\"1\" "
    "featMorphRaid1EToRaid1E=\"1\" featMorphRaid5ToRaid6=\"1\" featMorphRaid5EEToRaid5EE=\"1\" "
    "featMorphRaid6ToRaid6=\"1\" featPersistentEventLog=\"1\" featPerformanceMode=\"1\" "
    "featPowerManagement=\"1\" featProtectUnprotect=\"1\" featUserdefinedSPM=\"1\" "
    "featUARTControlSupport=\"1\" featSeepromVersion=\"1\"";

// Here size is 1172123568 and both usable figures are 1172123440, which is 128 less; in
// FrameworkDrive maxUsableBlocks is 0. A drive of another size therefore needs three values to
// stay consistent: size, numOfUsableBlocks and maxUsableBlocks.
const char* const FirmwareApiDrive =
    "typeName=\"QorHardDrive\" nexlorType=\"9\" controllerID=\"1\" channelID=\"0\" deviceID=\"0\" "
    "deviceType=\"0\" state=\"1\" physicalDriveName=\"\" size=\"1172123568\" bootType=\"0\" "
    "driveConfigType=\"0\" writeCacheEnable=\"3\" writeCacheEnableSupported=\"false\" "
    "numOfUsableBlocks=\"1172123440\" spareType=\"0\" jbod=\"false\" rawDevice=\"false\" "
    "maxUsableBlocks=\"1172123440\" isCandidateSpare=\"false\" pmState=\"0\" pmSupportedState=\"0\" "
    "nonSpinning=\"false\" TembraCapable=\"false\" TembraAssigned=\"false\" sataNCQEnabled=\"false\" "
    "isOSPartitionPresent=\"false\" blockSize=\"512\"";

// The geometry is Not Applicable in this text, so size can change without touching heads,
// sectorsPerTrack or cylinders. brisnelLDStatus is empty, and writtenElement can still fill it:
// the closing quote follows the opening one at once, so zero characters are replaced and the value
// is inserted.
const char* const FirmwareApiLogicalDrive =
    "typeName=\"QorBasicLogicalDrive\" nexlorType=\"9\" controllerID=\"1\" logicalDriveID=\"0\" "
    "raidLevel=\"5\" size=\"614400\" sizeUnit=\"MB\" stripeSize=\"256\" taskPriority=\"2\" initMethod=\"2\" "
    "name=\"Logical Drive 1\" pmEnabled=\"false\" pmStandbyTimer=\"0\" pmOffTimer=\"0\" pmVerifyTimer=\"0\" "
    "blockSize=\"512\" pmState=\"0\" TembraPreferredSetting=\"1\" TembraSetting=\"1\" "
    "TembraWriteCachePreferredSetting=\"1\" TembraWriteCacheSetting=\"0\" "
    "TembraWriteCachePolicySetting=\"9\" TembraWCProtected=\"0\" heads=\"Not Applicable\" "
    "sectorsPerTrack=\"Not Applicable\" cylinders=\"Not Applicable\" fullStripeSize=\"1\" "
    "multiDomainStatus=\"Not Applicable\" caching=\"false\" mountPoints=\"Not Applicable\" "
    "driveType=\"Not Applicable\" logicalDeviceAccelerationMethod=\"Not Applicable\" bootType=\"0\" "
    "backupCreationTimeStamp=\"Not Applicable\" brisnelLDStatus=\"\" volumeUniqueID=\"Not Applicable\" "
    "logicalName=\"Logical Drive 1\" writeCacheSetting=\"3\" readCacheSetting=\"2\"";
// clang-format on

std::string writtenElement(const char* element, const char* written,
                           const std::vector<std::pair<const char*, std::string>>& values, bool empty)
{
    // The pairs are applied to this copy in the order given. A name that comes twice ends with its
    // last value, even when the first one had to be appended.
    std::string text = written;
    for (const auto& [name, value] : values) {
        // The equals sign and the quote are part of the key so that a name does not match the
        // start of a longer one: size finds size=" but not sizeUnit=". Values go in without
        // escaping, so they must not contain a double quote, which would end the attribute early.
        const std::string key = std::string(name) + "=\"";
        std::size_t at = text.find(key);
        // A whole attribute name, not the end of a longer one.
        while (at != std::string::npos && at != 0 && text[at - 1] != ' ')
            at = text.find(key, at + 1);
        if (at == std::string::npos) {
            // The leading space sets the new attribute apart and lets a later pair with the same
            // name find it.
            text += " " + key + value + "\"";
            continue;
        }
        const std::size_t start = at + key.size();
        // For size="204765" the start is at the digit 2 and the length up to the next quote is 6.
        // Both quotes stay, and the new value may be longer or shorter.
        text.replace(start, text.find('"', start) - start, value);
    }
    // A tag that is not empty is left open, so the caller has to write the end tag after the
    // content.
    return "<" + std::string(element) + " " + text + (empty ? "/>\n" : ">\n");
}

} // namespace Bench
