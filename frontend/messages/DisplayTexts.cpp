/*
 * Turns the numeric states, modes and types of controllers and drives into the fixed words shown
 * for them. Most of the public functions pass one table, the code and a fallback word to the
 * template find, which returns the text of the first matching row or the fallback. Two choose by
 * more than the code: getLogicalState weighs a sub-state, and getTaskType looks at the address for
 * one code. Two flag functions reduce their value to its low byte and leave the wording to
 * FlagTexts. The tables are constant, so calls share no changing state and need no order.
 */
#include "frontend/messages/DisplayTexts.h"

#include "RaidModel/Interface/tree/ModelEnums.h"
#include "frontend/messages/FlagTexts.h"

#include <cstdint>

namespace {

// One row of a display table. The text is a string literal, so a caller may keep the pointer but
// must not free it.
struct Text {
    // Wide enough for the int, unsigned short and enumeration codes that the functions below look
    // up.
    long code;
    const char* text;
};

// Takes the table as a reference to an array, so the compiler supplies N and no row count has to
// be kept in step. A plain pointer to rows would not match this parameter.
template <size_t N> const char* find(const Text (&table)[N], long code, const char* fallback)
{
    // Codes are compared and not used as an index, so tables may have gaps and start at any
    // number: BootVolume starts at 1 and Speed jumps from 7 to 300.
    for (const Text& row : table)
        if (row.code == code)
            return row.text;
    // The fallback also covers gaps inside a table, such as adapter status 6 or physical state 12.
    return fallback;
}

// The usual fallback. Where an unlisted code has a meaning of its own, the function passes another
// word, as getSupportStatus and getBUStatusString do.
constexpr const char* Unknown = "Unknown";

constexpr Text AdapterStatus[] = {{0, "OK"}, {1, "Failed"}, {2, "Passive"}, {3, "Removed"},
    {4, "Signature Error"}, {5, "Inaccessible"}, {7, "Down"}, {8, "Driver Update Required"}};
// Looked up on its own by getLogicalSubState, and by getLogicalState when a sub-state takes the
// place of the main state.
constexpr Text LogicalSubState[] = {{5, "Uninitialized"}, {6, "Clearing"}, {7, "Impacted"}};
constexpr Text LogicalState[] = {{0, "Does Not Exist"}, {1, "Failed"}, {2, "Optimal"},
    {3, "Degraded"}, {4, "Logical device Reconfiguring"}, {5, "System"},
    {6, "Degraded, Reconfiguring"}, {7, "Degraded, System"}, {8, "Suboptimal, Fault Tolerant"},
    {9, "Suboptimal, Reconfiguring"}, {10, "Suboptimal, System"}, {11, "Degraded, Rebuilding"},
    {12, "Flushing"}, {13, "Suboptimal, Rebuilding"}};
constexpr Text PhysicalState[] = {{0, "Ready"}, {1, "Online"}, {2, "Failed"}, {3, "Standby"},
    {4, "Hot Spare"}, {5, "Rebuilding"}, {6, "Partitioned"}, {7, "Does Not Exist"},
    {8, "Unsupported"}, {9, "Copying Back"}, {10, "Raw (Pass Through)"}, {11, "Raw (Ostquin)"},
    {13, "Erase In Progress"}};
constexpr Text TaskPriority[] = {{0, "Low"}, {1, "Medium"}, {2, "High"}, {3, "MediumHigh"}};
constexpr Text BackplaneMode[] = {{0, "IBPI"}, {1, "SGPIO"}, {2, "N/A"}, {3, "Disabled"}};
constexpr Text PerfMode[] = {{0, "Default/Dynamic"}, {1, "Media/Application Server"},
    {2, "Media Capture/Virtual Tape Library"}, {3, "OLTP/Database"},
    {4, "E-Mail/Decision Support Systems"}, {5, "Web Services"},
    {6, "Content Creation/Backup/Reference Data"}, {7, "File and Print Server"},
    {8, "Workstation/Business Productivity"}, {9, "Gaming"}, {10, "Benchmarking"},
    {11, "Big Block Bypass"}, {20, "Default Setting"}, {21, "Video On Demand"},
    {22, "Custom Setting"}, {29, "User Defined"},
    {30, "Performance Parameters (Minimum Values)"},
    {31, "Performance Parameters (Maximum Values)"}};
constexpr Text PowerState[] = {{1, "Full RPM"}, {2, "Reduced RPM"}, {3, "Powered Off"}};
constexpr Text TaskState[] = {{0, "None"}, {1, "Complete"}, {2, "In Progress"}, {3, "Failed"},
    {4, "Paused"}, {5, "Aborted"}, {6, "Preempted"}, {7, "Pending"}};
// Code 4 has no row because getTaskType answers it before the lookup. The other gaps, 14 and 15,
// give "Unknown".
constexpr Text TaskType[] = {{0, "None"}, {1, "Clear"}, {2, "Format"}, {3, "Verify with fix"},
    {5, "Verify"}, {6, "Rebuild"}, {7, "Reconfiguration"}, {8, "Snapshot"}, {9, "Copyback"},
    {10, "Compacting"}, {11, "Expanding"}, {12, "Backup Snapshot"}, {13, "Secure Erase"},
    {16, "Flush"}, {17, "Coherency check"}, {18, "ATA Secure Erase"},
    {19, "Rapid Parity Initialization"}};
constexpr Text Raid5EE[] = {{0, "Expanded"}, {1, "Compacted"}, {2, "Compacting"}, {3, "Expanding"}};
// Holds only the reasons against support; the lookup answers "Yes" for every other code.
constexpr Text Support[] = {{1, "No, Known data integrity issues"},
    {2, "No, Unsupported sector size"}};
constexpr Text SafteFan[] = {{0, "OK"}, {1, "Malfunctioning"}, {2, "Not Installed"}};
// Codes are matched as whole numbers and not bit by bit, so a value such as 34 gives "Unknown".
constexpr Text SafteSupply[] = {{0, "On / Operational"}, {1, "Off / Operational"},
    {16, "On / Malfunctioning"}, {17, "Off / Malfunctioning"}, {32, "Not Installed"},
    {33, "Installed"}};
constexpr Text Ses2[] = {{0, "Not Supported"}, {1, "OK"}, {2, "Critical"}, {3, "Not Critical"},
    {4, "Malfunctioning"}, {5, "Not Installed"}, {7, "Not Available"}};
// Three codes share one word here: 2, 3 and 4, which Ses2 tells apart, all read "Abnormal".
constexpr Text Ses2Temp[] = {{1, "Normal"}, {2, "Abnormal"}, {3, "Abnormal"}, {4, "Abnormal"},
    {5, "Not Installed"}};
// From 300 on, the hundreds choose the interface and the last digit the rate: 0 to 3 stand for
// 1.5, 3.0, 6.0 and 12.0 Gb/s. So 402 is "SAS 6.0 Gb/s" and 502 is "SATA on SAS 6.0 Gb/s".
constexpr Text Speed[] = {{1, "Basic SCSI"}, {2, "SCSI 2"}, {3, "Fast SCSI 2"}, {4, "Ultra SCSI"},
    {5, "Ultra2 SCSI"}, {6, "Ultra160"}, {7, "Ultra320"}, {300, "SATA 1.5 Gb/s"},
    {301, "SATA 3.0 Gb/s"}, {302, "SATA 6.0 Gb/s"}, {303, "SATA 12.0 Gb/s"},
    {400, "SAS 1.5 Gb/s"}, {401, "SAS 3.0 Gb/s"}, {402, "SAS 6.0 Gb/s"}, {403, "SAS 12.0 Gb/s"},
    {500, "SATA on SAS 1.5 Gb/s"}, {501, "SATA on SAS 3.0 Gb/s"}, {502, "SATA on SAS 6.0 Gb/s"},
    {503, "SATA on SAS 12.0 Gb/s"}};
constexpr Text DeviceType[] = {{0, "Hard drive"}, {1, "Tape drive"}, {3, "Enclosure"},
    {5, "CD ROM"}, {7, "Optical"}, {8, "Media changer"}, {12, "Storage Array Controller"},
    {13, "Enclosure Services Device"}};
// The codes are the model's own constants, so these rows follow the model's numbering.
constexpr Text RaidLevel[] = {
    {RAID_0, "0"}, {RAID_1, "1"}, {RAID_1E, "1E"},
    {RAID_5, "5"}, {RAID_5E, "5E"}, {RAID_5EE, "5EE"},
    {RAID_00, "00"}, {RAID_10, "10"}, {RAID_1E0, "1E0"},
    {RAID_50, "50"}, {RAID_5E0, "5E0"}, {RAID_SPANNED_VOLUME, "Spanned_volume"},
    {RAID_RAID_VOLUME, "RAID_volume"}, {RAID_SIMPLE_VOLUME, "Simple_volume"}, {RAID_6, "6"},
    {RAID_60, "60"}, {RAID_6_REED_SOLOMON, "6 Reed-Solomon"}, {RAID_60_REED_SOLOMON, "60 Reed-Solomon"},
    {RAID_1ZDQ, "1ZDQ"}, {RAID_10ZDQ, "10ZDQ"}, {RAID_51, "51"},
    {RAID_61, "61"},
};
// The codes are not in order of the latency shown: 2 gives "100", 4 gives "30" and 5 gives "10".
constexpr Text Latency[] = {{0, "Default"}, {1, "Low"}, {2, "100"}, {3, "High"}, {4, "30"},
    {5, "10"}};
constexpr Text BackupUnit[] = {{0, "Not Present"}, {1, "Not Ready"}, {2, "Ready"}, {3, "Failed"},
    {4, "Fatal"}, {5, "Preparing"}, {6, "Health Normal"}, {7, "Health Low"}, {8, "Health Dead"}};
constexpr Text Learn[] = {{0, "Not Ready"}, {1, "Idle"}, {2, "Pending"}, {3, "Active, Scheduled"},
    {4, "Active, Requested"}, {5, "Active, Manual"}, {6, "Passed"}, {7, "Failed"}, {8, "Fatal"},
    {9, "Not Present"}};
constexpr Text AdapterMode[] = {{0, "RAID (Expose RAW)"}, {1, "Auto Volume"}, {2, "HBA"},
    {3, "RAID (Hide RAW)"}, {4, "Simple Volume"}, {5, "Mixed"}};
// Numbered differently from AdapterMode, so the two tables cannot stand in for each other: "HBA"
// is 1 here and 2 there, and "Mixed" is 3 here and 5 there.
constexpr Text ConnectorMode[] = {{0, "RAID (Expose RAW)"}, {1, "HBA"}, {2, "RAID (Hide RAW)"},
    {3, "Mixed"}};
constexpr Text WriteCachePolicy[] = {{0, "Disabled"}, {1, "Enabled"}, {2, "Drive Specific"}};
constexpr Text BootVolume[] = {{1, "Primary"}, {2, "Secondary"}, {3, "None"}};
constexpr Text DriveConfig[] = {{0, "Data"}, {1, "Cache"}, {2, "Unassigned"}, {3, "HBA"},
    {4, "In Transit"}, {5, "Spare"}};
constexpr Text DisabledEnabled[] = {{0, "Disabled"}, {1, "Enabled"}};
constexpr Text LinkRate[] = {{1, "PHY disabled"}, {2, "PHY failed"},
    {3, "PHY enabled - SATA spinup hold state"}, {8, "PHY enabled - 1.5 Gbps"},
    {9, "PHY enabled - 3 Gbps"}, {10, "PHY enabled - 6 Gbps"}, {11, "PHY enabled - 12 Gbps"}};
// Counts from 1, unlike DisabledEnabled: 1 is "Disabled" here and "Enabled" there, and 0 takes the
// fallback.
constexpr Text PreferredSetting[] = {{1, "Disabled"}, {2, "Enabled"}};
constexpr Text TembraStatus[] = {{1, "Off"}, {2, "On"}};
constexpr Text WriteCachePolicySetting[] = {{1, "Write Back"}, {2, "Instant Write Back"},
    {3, "Write Through"}, {4, "Write Back with Write Through"}};
constexpr Text Severity[] = {{0, "Emergency"}, {1, "Alert"}, {2, "Critical"}, {3, "Error"},
    {4, "Warning"}, {5, "Notification"}, {6, "Informational"}, {7, "Debug"}};
// The order is the reverse of PreferredSetting: 1 is "Enabled" and 2 is "Disabled".
constexpr Text Alarm[] = {{0, "Not Available"}, {1, "Enabled"}, {2, "Disabled"}};
constexpr Text ConsistencyCheck[] = {{0, "Disabled"}, {1, "Idle"}, {2, "High"}};
constexpr Text InterfaceType[] = {{0, "SCSI"}, {1, "SATA"}, {2, "IDE"}, {3, "FIBRE"}, {4, "SAS"},
    {5, "SATA on SAS"}, {6, "SATA SSD"}, {7, "SAS SSD"}};

// Only the lowest eight bits count: 0x101 is true, while 0x100 is false although it is not zero.
bool lowByte(unsigned value)
{
    return (value & 0xFF) != 0;
}

} // namespace

const char* getAdapterStatus(int code) { return find(AdapterStatus, code, Unknown); }
const char* getLogicalSubState(int code) { return find(LogicalSubState, code, Unknown); }

// A sub-state is shown only in the pairs tested here, where it says more than the main state;
// otherwise it is ignored. State 3 with sub-state 7 is still "Degraded".
const char* getLogicalState(int state, int subState)
{
    // State 1 alone reads "Failed". With sub-state 5 it reads "Uninitialized" and with 6
    // "Clearing", while sub-state 7 leaves it at "Failed".
    if (state == 1 && (subState == 5 || subState == 6))
        return getLogicalSubState(subState);
    // State 2 with sub-state 7 reads "Impacted" in place of "Optimal".
    if (state == 2 && subState == 7)
        return getLogicalSubState(subState);
    return find(LogicalState, state, Unknown);
}

const char* getPhysicalState(int code) { return find(PhysicalState, code, Unknown); }
const char* getTaskPriority(int code) { return find(TaskPriority, code, Unknown); }
const char* getBackplaneModeString(int code) { return find(BackplaneMode, code, Unknown); }
const char* getPerfModeString(int code) { return find(PerfMode, code, Unknown); }
const char* getPowerMgtStateString(unsigned long code)
{
    // A value too large for long becomes negative, matches no row and gives "Unknown".
    return find(PowerState, static_cast<long>(code), Unknown);
}
const char* getTaskState(int code) { return find(TaskState, code, Unknown); }

const char* getTaskType(int code, const Addr& addr)
{
    // One code serves two tasks, told apart by the address: with a logical drive number set it is
    // the drive's build or verify, without one the background check.
    if (code == 4)
        return addr.getLogicalDriveID() != Addr::Unset ? "Build/Verify"
                                                       : "Background consistency check";
    return find(TaskType, code, Unknown);
}

const char* getRaid5EEState(int code) { return find(Raid5EE, code, Unknown); }
const char* getSupportStatus(unsigned long code)
{
    // Codes 1 and 2 give their reason; 0 and any unlisted code count as supported.
    return find(Support, static_cast<long>(code), "Yes");
}
const char* getSAFTEFanState(unsigned short code) { return find(SafteFan, code, Unknown); }
const char* getSAFTEPowerSupplyState(unsigned short code)
{
    return find(SafteSupply, code, Unknown);
}
const char* getSES2State(unsigned short code) { return find(Ses2, code, Unknown); }
const char* getSES2TempSensorState(unsigned short code) { return find(Ses2Temp, code, Unknown); }
const char* getTransferSpeed(int code) { return find(Speed, code, Unknown); }
const char* getDeviceType(int code) { return find(DeviceType, code, Unknown); }
const char* getRAIDLevelString(int code) { return find(RaidLevel, code, Unknown); }
const char* getLatencySettingString(int code) { return find(Latency, code, Unknown); }
const char* getBUStatusString(int code) { return find(BackupUnit, code, "Invalid"); }
const char* getBuLearnStatusString(int code) { return find(Learn, code, Unknown); }
const char* getStringForAdapterMode(int code) { return find(AdapterMode, code, Unknown); }
const char* getStringForConnectorMode(int code) { return find(ConnectorMode, code, Unknown); }
const char* getStringForGlobalPhysicalDevicesWriteCachePolicy(int code)
{
    return find(WriteCachePolicy, code, "Not Supported");
}
const char* getStringForBootVolumeType(int code) { return find(BootVolume, code, Unknown); }
const char* getStringForDriveConfigType(int code) { return find(DriveConfig, code, Unknown); }
const char* getVerifyWriteSettingString(int code) { return find(DisabledEnabled, code, Unknown); }
const char* getNegotiatedPhyLinkRateString(int code) { return find(LinkRate, code, Unknown); }
// Takes the raw value and tests its low byte, so 2 answers the same as 1.
const char* getTembraSettingString(unsigned value) { return FlagTexts::yesNo(lowByte(value)); }
const char* getLowByteEnabledString(unsigned value) { return FlagTexts::enabled(lowByte(value)); }
const char* getTembraPreferredSettingString(int code)
{
    return find(PreferredSetting, code, "Not supported");
}
const char* getTembraStatus(int code) { return find(TembraStatus, code, "Not supported"); }
const char* getTembraWriteCachePolicySettingString(int code)
{
    return find(WriteCachePolicySetting, code, "Not supported");
}
const char* getHistBufferSevLevelString(int code) { return find(Severity, code, Unknown); }
const char* getAdapterAlarmStateString(int code) { return find(Alarm, code, Unknown); }
const char* getConsistencyCheckModeString(int code)
{
    return find(ConsistencyCheck, code, Unknown);
}
const char* getStringForInterfaceType(int code) { return find(InterfaceType, code, Unknown); }
