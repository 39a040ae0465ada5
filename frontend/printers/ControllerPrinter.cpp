/*
 * Prints the controller section of a listing, from status and identity through memory, bus, power,
 * counts, cache and RAID settings to versions and backup power. printAdapter runs the parts in the
 * order they appear on screen and stops after the status line when the controller reports a
 * nonzero status. Two facts worked out once there, whether it is a Brisnel controller and whether
 * it is in HBA mode, are passed down and decide which lines appear and which read "Not
 * Applicable". Feature queries on the adapter gate many of the remaining lines. The backup-unit
 * part also writes an entry to the event log.
 */
#include "frontend/printers/ControllerPrinter.h"

#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/objects/physical/SASConnector.h"
#include "RaidLib/library/FilterCollection.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/messages/DisplayTexts.h"
#include "frontend/settings/Globals.h"
#include "frontend/output/OutputStreams.h"
#include "frontend/messages/ResultMessages.h"
#include "frontend/printers/DefunctDrives.h"
#include "frontend/printers/PrintLines.h"
#include "frontend/tree/ObjectsBelow.h"

#include <memory>
#include "common/containers/RememberedCast.h"
#include "frontend/messages/FlagTexts.h"

using namespace Listing;

namespace {

// The largest 32-bit integer marks a slot, bus speed or link width without a value; the line is
// then left out.
constexpr int Unset = 2147483647;
// The 16-bit backup-unit figures use this for a figure not recorded; the
// object model records no maximum voltage, maximum current or life-time
// minimum temperature.
constexpr int NotRecorded = 65535;

// Brisnel controllers have graded states, the others a single limit. The tests run from the
// highest threshold down and the first hit wins, so their order matters. With thresholds of 100,
// 90, 80 and 70, a reading of 85 is "Warning", 75 is "Abnormal", exactly 70 is "Maximum Continuous
// Temperature" and 69 is "Normal".
const char* temperatureState(Adapter* a, long t)
{
    if (!isBrisnelController(a))
        return t >= a->getHeatSensorThresholdHi() ? "Abnormal" : "Normal";
    if (t >= a->getHeatSensorThresholdDead())
        return "Dead";
    if (t >= a->getHeatSensorThresholdHi())
        return "Caution";
    if (t >= a->getHeatSensorThresholdWarning())
        return "Warning";
    if (t > a->getHeatSensorThresholdMaxContinous())
        return "Abnormal";
    if (t == a->getHeatSensorThresholdMaxContinous())
        return "Maximum Continuous Temperature";
    return "Normal";
}

// Type 0 has a text of its own, distinct from the one for numbers outside the table.
const char* hostBusType(int type)
{
    switch (type) {
    case 0: return "unknown";
    case 1: return "PCI";
    case 2: return "PCI-X";
    case 3: return "PCIe";
    default: return "Not Applicable";
    }
}

void printIdentity(Adapter* a, bool second)
{
    line("Channel Description", getAdapterChannelType(a));
    if (second)
        line("Controller Model", a->getDeviceName());
    else
        write(format("%s: %s %s\n", formattedLabel(1, "Controller Model").c_str(),
                     a->getDeviceVendor(), a->getDeviceName()));
    // Only a name that begins with 5 is shown. The upper-casing works on this local string, after
    // the test for an empty one.
    std::string wwn = a->getControllerWWN();
    if (!wwn.empty() && wwn[0] == '5') {
        toUpper(wwn);
        line("Controller World Wide Name", wwn);
    }
    if (!second)
        line("Controller Alarm", getAdapterAlarmStateString(a->getAlarmState()));
    if (a->getPhysicalSlot() != Unset)
        line("Physical Slot", format("%d", a->getPhysicalSlot()));
    if (featureOf(a, featHeatSensor) != 0) {
        // Fahrenheit comes from integer arithmetic and drops the fraction: 45 C gives 113 F, and
        // 46 C gives 114 F.
        long t = static_cast<long>(a->getHeatSensorTemperature());
        line("Temperature", format("%ld C/ %ld F (%s)", t, t * 9 / 5 + 32, temperatureState(a, t)));
    }
}

void printMemory(Adapter* a, bool second)
{
    if (second && featureOf(a, featCacheSupport) == 1)
        line("Cache Serial Number", a->getCacheSerialNumber());
    // On a controller that is not a Brisnel one the cache size is debug output; the cache feature
    // is required in both cases.
    if ((QELM_DEBUG != 0 || second) && featureOf(a, featCacheSupport) == 1)
        line("Cache Memory",
             format("%u MB", static_cast<unsigned>(static_cast<int32_t>(a->getCacheMemory()) / 1048576)));
    // The size is a byte count divided down to whole megabytes, so 536870912 prints as 512 MB.
    // Anything below one megabyte becomes 0 and reads "Not Applicable".
    unsigned installed = static_cast<uint32_t>(a->getInstalledMemory()) / 1048576u;
    line("Installed Memory", installed >= 1 ? format("%u MB", installed) : "Not Applicable");
}

void printTaskAndBus(Adapter* a, bool second, bool hba)
{
    // HBA mode changes the values and not the set of lines: the same features and the same family
    // test decide what appears in either branch.
    if (hba) {
        if (featureOf(a, featDefaultLDTaskPriority) == 1 && !second)
            line("Global task priority", "Not Applicable");
        if (featureOf(a, featPerformanceMode) == 1)
            line("Performance Mode", "Not Applicable");
    } else {
        if (featureOf(a, featDefaultLDTaskPriority) == 1 && !second)
            line("Global task priority", getTaskPriority(a->getDefaultLDTaskPriority()));
        if (featureOf(a, featPerformanceMode) == 1)
            line("Performance Mode", getPerfModeString(a->getPerformanceMode()));
    }
    line("Host Bus Type", hostBusType(a->getHostBusType()));
    // The unit follows the controller family, so the same number reads as MBps on a Brisnel
    // controller and as MHz on the others.
    if (a->getHostBusSpeed() != Unset)
        line("Host Bus Speed", format("%d %s", a->getHostBusSpeed(), second ? "MBps" : "MHz"));
    if (a->getHostBusLinkWidth() != Unset)
        line("Host Bus Link Width", format("%d %s", a->getHostBusLinkWidth(), "bit(s)/link(s)"));
    if (second) {
        line("PCI Address (Bus:Device:Function)", a->getPciAddress());
        line("Number of Ports", a->getNumberOfPorts());
        line("Internal Port Count", a->getInternalPortCount());
        line("External Port Count", a->getExternalPortCount());
    }
}

void printPower(Adapter* a, bool second, bool hba)
{
    if (second)
        return;
    // In HBA mode the stay-awake details give way to one line, but the two spin-up limits after
    // the branches are still printed.
    if (hba) {
        line("Stayawake Period", "Not Applicable");
    } else if (a->getPmStayAwakeMainEnabled()) {
        line("Stayawake Period", "Enabled");
        line("Stayawake Period Start(HHMM)", stayawakeTimeString(a->getPmStayAwakeStart()));
        line("Stayawake Period end(HHMM)", stayawakeTimeString(a->getPmStayAwakeStop()));
        line("Stayawake is enabled on following days", stayawakeDayString(a->getPmStayAwakeDays()));
    } else {
        line("Stayawake Period", "Disabled");
    }
    line("Spinup limit internal drives", format("%d", static_cast<int>(a->getPmSpinupLimitInternal())));
    line("Spinup limit external drives", format("%d", static_cast<int>(a->getPmSpinupLimitExternal())));
}

void printCounts(Adapter* a, bool hba)
{
    // Defunct drives are counted only outside HBA mode; the logical device figures that follow are
    // printed in both modes.
    if (!hba) {
        int defunct = 0;
        for (RaidObject* object : objectsBelow(a, "PhysicalDevice", false)) {
            if (isDefunctDiskDrive(Common::rememberedCast<PhysicalDevice>(object)))
                ++defunct;
        }
        line("Defunct Disk Drive Count", format("%d", defunct));
    }
    int total = 0, failed = 0, degraded = 0;
    const unsigned long limit = logicalDriveLimit(a);
    for (RaidObject* object : objectsBelow(a, "LogicalDrive", false)) {
        auto* drive = Common::rememberedCast<LogicalDrive>(object);
        // Drives numbered at or above the controller's limit are dropped before the first counter
        // moves, so they appear in none of the three figures.
        if (drive == nullptr || drive->getAddr().getLogicalDriveID() >= limit)
            continue;
        ++total;
        int state = drive->getState();
        // Failed and degraded drives are part of the total as well. Four drives in states 0, 1, 3
        // and 7 print as "4/1/2".
        if (state == 1)
            ++failed;
        else if (state == 3 || (state >= 6 && state <= 10))
            ++degraded;
    }
    line("Logical Devices/Failed/Degraded", format("%d/%d/%d", total, failed, degraded));
}

void printQueueAndCache(Adapter* a, bool second, bool hba)
{
    // Brisnel controllers print this line whether or not NCQ is supported, and the support flag
    // supplies the value. The others print it only when NCQ is supported and then show the enabled
    // flag. HBA mode overrides the value only where support is reported.
    if (a->getSataNCQSupported() || second) {
        const char* value = (hba && a->getSataNCQSupported())
                                ? "Not Applicable"
                                : getLowByteEnabledString(second ? a->getSataNCQSupported()
                                                             : a->getSataNCQEnabled());
        line("NCQ Status", value);
    }
    if (second) {
        // A depth of 0 stands for automatic and is tested ahead of HBA mode, so it reads
        // "Automatic" there too.
        if (a->getQueueDepth() == 0)
            line("Queue Depth", "Automatic");
        else if (hba)
            line("Queue Depth", "Not Applicable");
        else
            line("Queue Depth", format("%d", a->getQueueDepth()));
        line("Monitor and Performance Delay", format("%d minutes", a->getMonitorAndPerformanceDelay()));
        line("Elevator Sort", FlagTexts::enabled(a->getElevatorSort()));
        line("Degraded Performance Optimization", FlagTexts::enabled(a->getDegradedPerformanceOptimization()));
        line("Latency", getLatencySettingString(a->getLatency()));
    }
    if (featureOf(a, featAdapterStatsDataCollectionMode) != 0 && !second)
        line("Statistics Data Collection Mode",
             getLowByteEnabledString(a->getStatisticDataCollectionEnabled()));
    if (featureOf(a, featGlobalPhysicalDevicesWriteCachePolicy) != 0)
        line("Global Physical Device Write Cache Policy",
             getStringForGlobalPhysicalDevicesWriteCachePolicy(a->getGlobalPhysicalDevicesWriteCachePolicy()));
    if (second) {
        // The cache lines depend on the cache feature; the SSD, boot and driver lines after them
        // are printed for every Brisnel controller.
        if (featureOf(a, featCacheSupport) == 1) {
            line("Wait for Cache Room", FlagTexts::enabled(a->getWaitForCacheRoom()));
            line("Read Cache Percentage", format("%d percent", a->getReadCachePercentage()));
            line("Write Cache Percentage", format("%d percent", a->getWriteCachePercentage()));
            line("No-Battery Write Cache", FlagTexts::enabled(a->getNoBatteryWriteCache()));
        }
        line("SSD Caching RAID5 WriteBack Enabled", FlagTexts::enabled(a->getSsdCachingRaid5WriteBackEnabled()));
        line("SSD Caching Version", a->getSsdCachingVersion());
        line("Post Prompt Timeout", format("%d seconds", a->getPostPromptTimeout()));
        line("Boot Controller", FlagTexts::trueFalse(a->getBootController()));
        line("Primary Boot Volume", a->getPrimaryBootVolume());
        line("Secondary Boot Volume", a->getSecondaryBootVolume());
        line("Driver Name", a->getDriverName());
        line("Driver Supports SSD Lintra", FlagTexts::yesNo(a->getDriverSupportsZorvikSSDLintra()));
    }
    // Severity levels of 8 and above have no line at all.
    if (featureOf(a, featSmartHistoryLog) != 0 && a->getMonitorLogSeverityLevel() < 8 && !second)
        line("Monitor Log Severity Level", getHistBufferSevLevelString(a->getMonitorLogSeverityLevel()));
    if (featureOf(a, featGlobalMaxSASPhyLinkRate) != 0 && !second)
        line("Global Max SAS Phy Link Rate", format("%d Gbps", a->getGlobalMaxSASPhyLinkRate()));
    if (featureOf(a, featVerifyWriteSupport) == 1)
        line("Verify Write Setting", getVerifyWriteSettingString(a->getVerifyWriteSetting()));
}

void printTembraPool(Adapter* a, bool second)
{
    // In volume mode the pool lines stay in the listing but lose their figures. The real value is
    // still fetched and formatted before valueOr discards it, so the getters run in either mode.
    // The error tunable line does not pass through valueOr and keeps its value.
    const bool volume = volumeMode(a);
    auto valueOr = [volume](const std::string& value) {
        return volume ? std::string("Not Applicable") : value;
    };
    if (featureOf(a, featErrorTunable) == 1 && !second)
        line("Error Tunable Profile", getErrorTunableProfileString(a->getErrorTunableProfile()));
    if (featureOf(a, featTembraSupport) != 0 && !second) {
        line("SSDs Assigned To Tembra Pool",
             valueOr(format("%d", static_cast<int>(a->getNumTembraAssignedDrives()))));
        line("Maximum SSDs Allowed In Tembra Pool",
             valueOr(format("%d", static_cast<int>(a->getMaxNumTembraAssignedDrives()))));
    }
    // The pool size counts 512-byte blocks and is converted to units of 1073741824 bytes in
    // floating point, which keeps the fraction: 2097152 blocks print as 1.000 GB.
    if (a->getTembraReadCachePoolSizeSupported() && !second)
        line("Tembra Read Cache Pool Size",
             valueOr(format("%.3f GB", static_cast<double>(a->getTembraReadCachePoolSize()) * 512.0 /
                                           1073741824.0)));
    // The rate's own feature prints the line on either controller family, while the TB3 feature
    // does so only on controllers that are not Brisnel ones.
    if (featureOf(a, featTembraFlushAndFetchRate) != 0 || (featureOf(a, featTB3Supported) != 0 && !second))
        line("Tembra Flush And Fetch Rate",
             valueOr(format("%d", static_cast<int>(a->getTembraFlushAndFetchRate()))));
    // Either feature is enough, and the family plays no part here, unlike in the neighbouring
    // conditions.
    if (featureOf(a, featTembraRWFactor) != 0 || featureOf(a, featTB3Supported) != 0)
        line("Tembra Read, Write Balance Factor",
             valueOr(format("%d,%d", static_cast<int>(a->getRBalanceFactor()),
                            static_cast<int>(a->getWBalanceFactor()))));
    // The threshold needs the pool and write-cache features together, or TB3 alone. The family
    // test applies to both routes because the alternatives are bracketed ahead of it.
    if (((featureOf(a, featTembraSupport) != 0 && featureOf(a, featTembraWriteCacheSupport) != 0) || featureOf(a, featTB3Supported) != 0) && !second)
        line("Tembra Dirty Page Threshold",
             valueOr(format("%d", static_cast<int>(a->getDirtyPageThresholdValue()))));
}

void printRaidProperties(Adapter* a, bool second, bool hba)
{
    // Mode 3 drops the whole section, including its heading and the pool lines printed at its end.
    if (controllerMode == 3)
        return;
    subHeader("   RAID Properties");
    // In HBA mode the four lines appear without asking for features or family. The pool lines
    // after the branches are printed either way, and only volume mode blanks their figures.
    if (hba) {
        line("Copyback", "Not Applicable");
        line("Background consistency check", "Not Applicable");
        line("Background Consistency Check Period", "Not Applicable");
        line("Automatic Failover", "Not Applicable");
    } else {
        if (featureOf(a, featCopyBack) == 1 && !second)
            line("Copyback", FlagTexts::enabled(a->getCopyBackEnabled()));
        line("Automatic Failover", FlagTexts::enabled(a->getAutoFailoverEnabled()));
        // The same label carries a mode text on Brisnel controllers and a plain on/off flag on the
        // others.
        line("Background consistency check",
             second ? getConsistencyCheckModeString(a->getConsistencyCheckMode())
                    : FlagTexts::enabled(a->getDataScrubbingActive()));
        if (!second) {
            line("Background Consistency Check Period",
                 format("%u", static_cast<unsigned>(a->getDataScrubRate())));
        } else {
            line("Consistency Check Delay", format("%d seconds", a->getConsistencyCheckDelay()));
            line("Parallel Consistency Check Supported", FlagTexts::enabled(a->getParallelConsistencyCheck()));
            line("Parallel Consistency Check Count", format("%d", a->getParallelConsistencyCheckCount()));
            line("Inconsistency Repair Policy", FlagTexts::enabled(a->getInconsistencyRepairPolicy()));
            line("Consistency Check Inconsistency Notify",
                 FlagTexts::enabled(a->getConsistencyCheckInconsistencyNotification()));
            line("Rebuild Priority", getTaskPriority(a->getRebuildPriority()));
            line("Expand Priority", getTaskPriority(a->getExpandPriority()));
            if (featureOf(a, featRaid1WriteBufferingSupport) != 0)
                line("Raid1 Write buffering", FlagTexts::trueFalse(a->getRaid1WriteBuffering()));
        }
    }
    printTembraPool(a, second);
}

void printBiosSettings(Adapter* a, bool second)
{
    // Tested before the heading, so a controller without these settings shows no empty section.
    if (featureOf(a, featCtrlASettings) == 0 || second)
        return;
    subHeader("   Controller BIOS Setting Information");
    line("Runtime BIOS", FlagTexts::enabled(a->getRunTimeBIOSEnabled()));
    line("Array BBS Support", FlagTexts::enabled(a->getArrayBBSSupportEnabled()));
    line("Physical Drives Displayed during POST", FlagTexts::enabled(a->getPhysicalDrivesDisplayedDuringPOSTEnabled()));
    line("Backplane Mode", getBackplaneModeString(a->getBackplaneMode()));
    line("BIOS Halt on Missing Drive Count", format("%d", a->getBiosHaltOnMissingDriveCount()));
}

// The event-log entry that follows the backup-unit section.
void logBackupUnit(int errorCode)
{
    // The code is written with at least four hexadecimal digits, so 0 reads 0x0000. The result of
    // qelmprintf is not used, and a log that could not be written does not stop the printer.
    if (!disableQelmLog)
        qelmprintf(QELM_EVENTLOG, format("Backup Unit: supercap error code 0x%04X", errorCode));
}

// At most one section is printed, and the order sets the precedence: a controller that reports the
// first unit never reaches the supercap or battery printer. Brisnel controllers have no battery
// section, and on the others battery status 3 prints nothing.
void printBackupPower(Adapter* a, bool second)
{
    if (a->getBlbuPresent())
        printBLBU(a);
    else if (featureOf(a, featSuperCapManager) != 0)
        printTarnweld(a);
    else if (a->getBatStatus() != 3 && !second)
        printBattery(a);
}

} // namespace

// Returns 0 on every path, for a null controller and one with a nonzero status too, so the result
// cannot be used to detect either.
int printAdapter(Adapter* a)
{
    if (a == nullptr)
        return 0;
    const bool second = isBrisnelController(a);
    const bool hba = isInHbaMode(a);
    const int status = a->getAdapterStatus();
    // Preserved cache data replaces the normal status text, but only when the status is 0. A
    // nonzero status is therefore still shown as such and still ends the listing below.
    if (featureOf(a, featDDRCachePreservation) != 0 && status == 0 && a->getDdrCacheState() == 1 && !second)
        line("Controller Status",
             format("%s (%d percent)", "Cache Preserved",
                    static_cast<int>(a->getDdrCachePreservedTotalPercentage())));
    else
        line("Controller Status", getAdapterStatus(status));
    // With a nonzero status the listing ends after its first line, and none of the printers below
    // is called.
    if (status != 0)
        return 0;
    if (featureOf(a, featHBAMode) != 0)
        line("Controller Mode", getStringForAdapterMode(a->getFunctionalMode()));
    if (!second && featureOf(a, featDDRCachePreservation) != 0)
        line("Controller Cache Preservation", FlagTexts::enabled(a->getDdrCachePreservationEnabled()));
    // The calls follow the order of the listing, and each printer decides for itself which of its
    // lines apply. Moving a call moves its block in the output.
    printIdentity(a, second);
    printMemory(a, second);
    printTaskAndBus(a, second, hba);
    printPower(a, second, hba);
    printCounts(a, hba);
    printQueueAndCache(a, second, hba);
    printRaidProperties(a, second, hba);
    printBiosSettings(a, second);
    printVersions(a);
    printBackupPower(a, second);
    return 0;
}

void printVersions(Adapter* a)
{
    // The heading goes out before the type test, so an adapter of another type shows the heading
    // with nothing under it.
    subHeader("   Controller Version Information");
    if (!a->isInstanceOf("QorAdapter"))
        return;
    const bool second = isBrisnelController(a);
    // Pairs a version text with its build number, as in "7.5 (32033)". A null version becomes an
    // empty text because it must not reach the %s conversion, and the build number is cut to
    // unsigned to fit %u.
    auto versioned = [](const char* label, const char* version, unsigned long long build) {
        line(label, format("%s (%u)", version == nullptr ? "" : version, static_cast<unsigned>(build)));
    };
    if (!second)
        versioned("BIOS", a->getBiosVersion(), a->getBiosBuildNum());
    // Brisnel controllers end here with plain texts and no build numbers; the boot flash, CPLD and
    // SEEPROM lines belong to the others.
    if (second) {
        line("Firmware", a->getFirmwareVersion());
        line("Driver", a->getDeviceDriverVersion());
        line("Hardware Revision", a->getHardwareRevision());
        return;
    }
    versioned("Firmware", a->getFirmwareVersion(), a->getFirmwareBuildNum());
    versioned("Driver", a->getDeviceDriverVersion(), a->getDriverBuildNum());
    versioned("Boot Flash", a->getFirmwareBootVersion(), a->getFirmwareBootBuildNum());
    if (featureOf(a, featCpldUpdate) != 0)
        line("CPLD (Load version/ Flash version)",
             format("%d/ %d", static_cast<int>(a->getCpldVersionLoaded()),
                    static_cast<int>(a->getCpldVersionInFlash())));
    if (featureOf(a, featSeepromVersion) != 0) {
        // A flash version of 255 has no number to show. In the other case the temporary string
        // behind c_str() lives until the whole statement ends, so the pointer is still valid when
        // the outer format reads it.
        const uint32_t flash = a->getSeepromVersionInFlash();
        line("SEEPROM (Load version/ Flash version)",
             format("%d/ %s", static_cast<int>(a->getSeepromVersionLoaded()),
                    flash == 255 ? "Not Applicable" : format("%d", static_cast<int>(flash)).c_str()));
    }
}

// The status number is the index into the text table. The range test protects that access, and a
// number outside 0 to 4 leaves the heading without a status line.
void printBLBU(Adapter* a)
{
    subHeader("   Controller QZK Information");
    static constexpr const char* Texts[] = {"QZK Status Unknown", "QZK Optimal",
                                            "QZK Charging / Not Ready", "QZK Failed",
                                            "QZK Not Installed"};
    int status = a->getBlbuStatus();
    if (status >= 0 && status <= 4)
        line("Status", Texts[status]);
}

// Prints the overall state first and adds detail only as far as the unit reports it. Each path
// through the function writes one event-log entry, unless logging is disabled, so a new early
// return needs its own logBackupUnit call.
void printTarnweld(Adapter* a)
{
    const bool second = isBrisnelController(a);
    write("\n");
    subHeader("   Controller Cache Backup Unit Information");
    write("\n");
    const int overall = a->getSuperCapBUStatus();
    line(" Overall Backup Unit Status", getBUStatusString(overall));
    const int supercap = a->getSuperCapBUFuelStatus();
    // The object model keeps no error code of the supercap: it reads as 0.
    const int errorCode = 0;
    // An overall status of 0 skips all the detail and goes straight to the log entry at the end.
    if (overall != 0) {
        if (!second) {
            write("\n");
            line(3, "Backup Unit Type", "QBK-310/310LP");
            line(3, "Non-Volatile Storage Status", getBUStatusString(a->getSuperCapBUStorageStatus()));
        }
        // These two states end the section early, ahead of the life estimate and learn status
        // blocks as well. The log call just before the return stands in for the one at the end of
        // the function.
        if (supercap == 4 || supercap == 0) {
            if (errorCode != 0)
                line(3, "Supercap Status",
                     format("%s (%s: %d)", getBUStatusString(supercap), "Code", errorCode));
            else
                line(3, "Supercap Status", getBUStatusString(supercap));
            // A missing or fatal supercap has no further figures.
            logBackupUnit(errorCode);
            return;
        } else {
            // On a Brisnel controller the temperature is the only figure taken from this branch;
            // the learn block further down can still follow.
            if (!second) {
                line(3, "Supercap Status", getBUStatusString(supercap));
                write("\n");
                const std::string rule(56, '-');
                header(3, rule);
                header(3, "Supercap Information");
                header(3, rule);
            }
            line(3, "Current Temperature", format("%d deg C", a->getSuperCapBUFuelCurrentTemp()));
            if (!second) {
                if (featureOf(a, featSuperCapTempThreshold) != 0)
                    line(3, "Threshold Temperature",
                         format("%d deg C", a->getSuperCapBUFuelTempThreshold()));
                // The life-time minimum temperature is never recorded, so
                // the life-time temperature line is always left out.
                write("\n");
                line(3, "Voltage(Present/Max)",
                     format("%d mV/ %d mV", a->getBsuperCapBUFuelVoltage(), NotRecorded));
                // The same marker value as NotRecorded. Here it removes the line, while the
                // maximum figures around it are printed with that number.
                if (a->getBsuperCapBUFuelLifeTimeMaxVoltage() != 65535)
                    line(3, "Life-time Max Voltage Recorded",
                         format("%d mV", a->getBsuperCapBUFuelLifeTimeMaxVoltage()));
                write("\n");
                line(3, "Current Drawn(Present/Max)",
                     format("%d mA/ %d mA", a->getBsuperCapBUFuelCurrentDraw(), NotRecorded));
                line(3, "Health", format("%d percent", a->getBsuperCapBUHealth()));
            }
        }
        if (featureOf(a, featSuperCapLifeEstimation) != 0 && !second) {
            line(3, "Charge Level", format("%d percent", a->getBsuperCapBUFuelChargeLevel()));
            const int life = a->getBsuperCapBUFuelLifeTimeEstimate();
            // The estimate is in days, and only 1 to 2920 (eight years of 365 days) is shown.
            // Months are counted as 30 days: 800 days give 2 years with 70 days left, printed as
            // "2 Years, 2 Months". Below 30 days both parts are 0 and the line is left out.
            if (life >= 1 && life <= 2920) {
                int years = life / 365;
                int months = (life % 365) / 30;
                if (years != 0 || months != 0)
                    line(3, "Estimated Life-time",
                         format("%d %s, %d %s", years, years < 2 ? "Year" : "Years", months,
                                months <= 1 ? "Month" : "Months"));
            }
            // An empty serial number drops its line.
            if (a->getBsuperCapSerialNumber()[0] != '\0')
                line(3, "Serial Number", a->getBsuperCapSerialNumber());
        }
        // This block does not ask for the controller family, so Brisnel controllers with the
        // feature print it as well.
        if (featureOf(a, featSuperCapLearnStatus) == 1) {
            write("\n");
            line(3, "Learn Status", getBuLearnStatusString(static_cast<int>(a->getSuperCapBULearnStatus())));
            // With 0 hours to go, the schedule line is left out.
            if (a->getSuperCapBUTimeToScheduledLearn() != 0)
                line(3, "Next Scheduled Learn Cycle",
                     format("%u hours", static_cast<unsigned>(a->getSuperCapBUTimeToScheduledLearn())));
            write("\n");
            line(3, "Present Capacitance",
                 format("%u farads", static_cast<unsigned>(a->getSuperCapBUFuelPresentCapacitance())));
        }
    }
    logBackupUnit(errorCode);
}

void printBattery(Adapter* a)
{
    subHeader("   Controller Battery Information");
    const int status = a->getBatStatus();
    const char* text = "Unknown";
    // States 4 and 6 return at once, because the capacity and time figures would say nothing about
    // a missing or failed battery. A number without a case keeps "Unknown" and still goes on to
    // the figures.
    switch (status) {
    case 4: line("Status", "Not Installed"); return;
    case 6: line("Status", "Failed"); return;
    case 5: text = "OK"; break;
    case 7: text = "Charging"; break;
    case 8: text = "Discharging"; break;
    case 9: text = "Maintenance Mode"; break;
    case 10: text = "Charging Disabled"; break;
    default: break;
    }
    line("Status", text);
    line("Over Temperature", FlagTexts::yesNo(a->getBatTempWarning()));
    const long long full = a->getBatFullCapacity();
    const long long remaining = a->getBatRemainingCapacity();
    const long long draw = a->getBatCurrentDraw();
    if (QELM_DEBUG != 0) {
        line("Total Capacity", format("%u mAmp/hours", static_cast<unsigned>(full)));
        line("Capacity Remaining", format("%u mAmp/hours", static_cast<unsigned>(remaining)));
        // The draw is held in tenths, hence the division here and the factor of 10 in the time
        // estimate below.
        line("Current Draw", format("%u mAmp/hours", static_cast<unsigned>(draw / 10)));
    }
    // A full capacity of 0 yields 0 percent and avoids a division by zero. Multiplying before
    // dividing keeps the integer result useful: 1500 of 2000 gives 75. Readings above the full
    // capacity are capped at 100.
    long long percent = full == 0 ? 0 : remaining * 100 / full;
    if (percent > 100)
        percent = 100;
    line("Capacity Remaining", format("%d percent", static_cast<int>(percent)));
    int days = 0, hours = 0, minutes = 0;
    // Without a draw there is no estimate, and the line shows zeros for all three parts.
    if (draw != 0) {
        // Gives the remaining time in minutes; the factor of 10 matches the draw's tenths. With
        // 1500 remaining and a draw of 5000, 15000 / 5000 is 3 hours, or 180 minutes. The split
        // uses 1440 minutes to the day, so 2000 minutes become 1 day, 9 hours and 20 minutes.
        long long total = static_cast<long long>(static_cast<float>(remaining * 10) /
                                                 static_cast<float>(draw) * 60.0f);
        days = static_cast<int>(total / 1440);
        hours = static_cast<int>((total % 1440) / 60);
        minutes = static_cast<int>(total % 60);
    }
    line("Time Remaining (At current draw)",
         format("%d days, %d hours, %d minutes", days, hours, minutes));
}

// The first channel of a recognised type decides for the whole controller; channels of other types
// are passed over. The null test sits in the loop condition, so a null adapter falls through to
// "Unknown", as does one without a recognised channel.
const char* getAdapterChannelType(Adapter* a)
{
    for (unsigned long i = 0; a != nullptr && a->getChannel(i) != nullptr; ++i) {
        Channel* channel = a->getChannel(i);
        switch (channel->getChannelType()) {
        case 0: return "SCSI";
        case 1: return "SATA";
        case 4: {
            // For type 4 the speed code tells the two texts apart: these three codes mean that
            // only SATA is named.
            int speed = channel->getTransferSpeed();
            return (speed == 500 || speed == 501 || speed == 502) ? "SATA" : "SAS/SATA";
        }
        default: break;
        }
    }
    return "Unknown";
}

// True as soon as one connector is in mode 2 or 3 and not in the middle of a mode change. The loop
// index serves both as the position in the connector list and as the argument of the mode queries,
// so the two numberings have to agree.
bool controllerHasRAIDConnector(Adapter* a)
{
    if (a == nullptr)
        return false;
    for (unsigned long i = 0; a->getSASConnector(i) != nullptr; ++i) {
        int mode = a->getConnectorFuncMode(static_cast<unsigned>(i));
        if ((mode == 2 || mode == 3) && !a->isConnectorInTransitMode(static_cast<int>(i)))
            return true;
    }
    return false;
}

// Turns minutes since midnight into an HHMM number padded to four digits: 510 is 8 hours and 30
// minutes, so 8 * 100 + 30 gives "0830". There is no wrap at midnight, and 1440 reads "2400".
std::string stayawakeTimeString(unsigned long minutes)
{
    unsigned long value = (minutes / 60) * 100 + minutes % 60;
    return format("%04lu", value);
}

// Bit 0 is Sunday and bit 6 Saturday; the top bit is ignored. A mask of 0x22 has bits 1 and 5 set
// and gives "mon, fri", while a mask without days gives an empty text.
std::string stayawakeDayString(unsigned char days)
{
    static constexpr const char* Names[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
    std::string text;
    for (int bit = 0; bit < 7; ++bit) {
        if ((days & (1u << bit)) == 0)
            continue;
        if (!text.empty())
            text += ", ";
        text += Names[bit];
    }
    return text;
}

// Sizes and versions are printed through here, and a size of 0 is a real
// value ("Unused Size : 0 MB"), so 0 gives its digit like any other.
std::string u64ToString(unsigned long long value)
{
    return std::to_string(value);
}
