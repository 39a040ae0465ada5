// A controller's attributes in the configuration XML: every
// attribute (writeTo) and the user-configuration ones (writeToXML), each
// after the base's and before the feature flags'. The names and their
// order are the output format.
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/objects/controller/fsa/QorGeneralInfoFields.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/serialisation/Writer.h"
#include "common/bytes/WireBytes.h"

#include <string>

namespace {

// The RAID-6 drive-count table at `table` as "a,b,c;a,b,c...".
std::string raid6Table(const FSA_RAID6_OPTIONS& options, size_t table)
{
    // WireBytes is built from a non-const pointer, hence the cast; the function only reads through
    // it. The view covers the whole option block, so `table` is an offset from the start of that
    // block.
    const Common::WireBytes bytes(const_cast<unsigned char*>(options.bytes), sizeof options.bytes);
    // The count sits at a fixed place in the block and does not depend on `table`, so the same
    // count serves whichever table is asked for. A count of zero gives an empty string.
    uint32_t count = bytes.le32(RAID6_ENTRY_COUNT);
    // The count is data taken from the block, so it is capped before it drives the loop. Without
    // the cap a large count would carry the reads past the entries: k = 1000 would read at table +
    // 4000.
    if (count > FSA_RAID6_MAX_ENTRIES)
        count = FSA_RAID6_MAX_ENTRIES;
    std::string text;
    for (uint32_t k = 0; k < count; ++k) {
        // An entry takes four bytes: two single-byte numbers, then one 16-bit little-endian
        // number. Entry 2 therefore starts 8 bytes into the table.
        const size_t at = table + 4 * k;
        // The separator goes in front of every entry but the first, so the text never ends in a
        // semicolon.
        if (k != 0)
            text += ";";
        // The bytes 04 02 10 00 become "4,2,16", as the last two are read low byte first. A second
        // entry of 06 02 00 01 makes the text "4,2,16;6,2,256".
        text += std::to_string(bytes.u8(at)) + "," + std::to_string(bytes.u8(at + 1)) + "," +
                std::to_string(bytes.le16(at + 2));
    }
    return text;
}

// 228 is a byte offset, while the options are indexed by four-byte word, so the limit is found at
// index 57.
constexpr size_t MaxRaid10MembersWord = 228 / 4;
// writeTo puts this value out when the matching feature flag is 0, whatever the member holds;
// writeToXML does not use it.
constexpr int GlobalWriteCachePolicyDefault = 3;
// The same kind of substitute for globalMaxSASPhyLinkRate, again in writeTo only.
constexpr int GlobalMaxSASPhyLinkRateDefault = 13;

} // namespace

// The values come from three places: the adapter's own members, the general-info structure, and
// the raw option blocks, which are decoded here. A feature that is off is handled in one of three
// ways, and a reader of the XML must expect each: its attributes are left out (RAID limits, heat
// sensor), a fixed default is written (write-cache policy, link rate), or a zero mode is written
// alone (fairness).
void QorAdapter::writeTo(Writer* w) const
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::writeTo()");
    Adapter::writeTo(w);
    // getFeature and isBrisnelController are called through this non-const alias because the
    // method itself is const. Nothing in this method assigns through it.
    QorAdapter& self = const_cast<QorAdapter&>(*this);
    // g gives access to the fields of m_generalInfo by name; it is used further down for the "fsa"
    // attributes and the power-management bits.
    const QorGeneralInfoFields g(m_generalInfo);

    // The quoted strings are what a reader of the XML sees, so a member can be renamed freely but
    // its string cannot. The two already differ in places: buildNum goes out as "fsaBuildNum" and
    // pciSubVendorID as "pciSubVendor".
    w->writeBool("hasFilterDriver", m_bHasFilterDriver);
    w->writeInt("maxConfiguredDrives", m_maxConfiguredDrives);
    w->writeInt("maxGlobalSpares", maxGlobalSpares);
    w->writeString("deviceVendor", deviceVendor);
    w->writeString("deviceName", deviceName);
    w->writeInt("pciVendorID", static_cast<int>(pciVendorID));
    w->writeInt("pciDeviceID", static_cast<int>(pciDeviceID));
    w->writeInt("pciSubVendor", static_cast<int>(pciSubVendorID));
    w->writeInt("pciSubDevice", static_cast<int>(pciSubDeviceID));
    w->writeInt("reservedInBeginning", static_cast<int>(reservedInBeginning));
    w->writeInt("reservedInEnd", static_cast<int>(reservedInEnd));
    w->writeUInt("installedMemory", m_installedMemory);
    w->writeInt("cacheMemory", m_cacheMemory);
    w->writeBool("isClustered", isClustered);
    w->writeInt("batStatus", batStatus);
    w->writeBool("batTempWarning", batTempWarning);
    w->writeBool("batReconditionRequired", batReconditionRequired);
    w->writeULong("batFullCapacity", static_cast<unsigned long>(batFullCapacity));
    w->writeULong("batRemainingCapacity", static_cast<unsigned long>(batRemainingCapacity));
    w->writeULong("batCurrentDraw", static_cast<unsigned long>(batCurrentDraw));
    w->writeBool("blbuPresent", blbuPresent);
    w->writeInt("blbuStatus", blbuStatus);
    w->writeInt("maxDedicatedSparesPerLogicalDrive", m_maxDedicatedSparesPerLogicalDrive);
    w->writeInt("maxLogicalDriveMembers", m_maxLogicalDriveMembers);
    w->writeInt("maxRaid0Members", m_maxRaid0Members);
    w->writeInt("maxRaid5Members", m_maxRaid5Members);
    w->writeInt("maxRaidVolumeMembers", m_maxRaidVolumeMembers);
    w->writeInt("maxSpannedVolumeMembers", m_maxSpannedVolumeMembers);
    w->writeInt("maxStripeSize", maxStripeSize);
    w->writeInt("maxTopLevelLogicalDrives", maxTopLevelLogicalDrives);
    w->writeInt("maxSnapshots", maxSnapshots);
    w->writeInt("minStripeSize", minStripeSize);
    w->writeInt("fsaBuildNum", static_cast<int>(buildNum));
    w->writeBool("asyncRescanActive", asyncRescanActive);
    w->writeBool("dataScrubbingActive", dataScrubbingActive);
    w->writeBool("copyBackEnabled", copyBackEnabled);
    w->writeInt("versionMatchStatus", m_versionMatchStatus);
    w->writeULong("maxNumPhy", maxNumPhy);
    w->writeULong("maxSasPorts", maxSasPorts);
    w->writeULong("serialNum0", serialNum0);
    w->writeULong("serialNum1", serialNum1);
    w->writeString("serialNumber", serialNumber);
    w->writeString("vpdAssemblyPn", m_vpdAssemblyPn);
    w->writeString("vpdFruPn", m_vpdFruPn);
    w->writeString("vpdBatteryFruPn", m_vpdBatteryFruPn);
    w->writeString("vpdECVersion", m_vpdECVersion);
    w->writeULong("dataScrubErrCount", m_dataScrubErrCount);
    w->writeULong("dataScrubFixedErrCount", m_dataScrubFixedErrCount);
    w->writeULong("dataScrubRate", dataScrubRate);
    w->writeULong("fsaApiBuildNum", m_fsaApiBuildNum);
    w->writeString("fsaApiVersion", m_fsaApiVersion);
    w->writeULong("stagedFwBuildNum", m_stagedFwBuildNum);
    w->writeString("stagedFwVersion", stagedFwVersion);

    // The attribute is missing, not zero, when the flag is 0. The cast by way of long sign-extends
    // a negative limit, so -1 would be written as the largest unsigned long.
    if (self.getFeature(featRaid1E) != 0)
        w->writeULong("maxRaid1EMembers", static_cast<unsigned long>(static_cast<long>(m_maxRaid1EMembers)));
    if (self.getFeature(featRaid5EE) != 0)
        w->writeULong("maxRaid5EEMembers", static_cast<unsigned long>(static_cast<long>(m_maxRaid5EEMembers)));
    // Either flag is enough to bring in the RAID-6 group; the RS flag alone also yields the plain
    // RAID-6 attributes.
    const bool raid6 = self.getFeature(featRaid6) != 0 || self.getFeature(featRaid6RS) != 0;
    // A Brisnel controller gets none of the RAID-6 attributes below, even with both flags set.
    if (raid6 && !isBrisnelController(&self)) {
        // A second view of the block that raid6Table reads, needed here for one 32-bit word
        // outside the tables' text.
        const Common::WireBytes options(const_cast<unsigned char*>(m_raid6Options.bytes),
                                              sizeof m_raid6Options.bytes);
        w->writeULong("maxRaid6Members", static_cast<unsigned long>(static_cast<long>(m_maxRaid6Members)));
        w->writeULong("maxRaid6MajorCycle", options.le32(RAID6_WORD_B));
        // The string returned by raid6Table is a temporary that lives until the end of the full
        // statement, so its c_str() pointer stays valid for the call but must not be kept in a
        // variable.
        w->writeString("raid6DriveCounts", raid6Table(m_raid6Options, RAID6_ENTRIES).c_str());
        // The RS table differs from the plain one only in its starting offset; its length comes
        // from the same count. It needs its own flag, as the outer test also passes with RAID-6
        // alone.
        if (self.getFeature(featRaid6RS) != 0)
            w->writeString("raid6RSDriveCounts", raid6Table(m_raid6Options, RAID6_EXTRA_ENTRIES).c_str());
    }
    // One word of the container options supplies all three limits below, and no feature flag is
    // consulted: a value of 16 is written for RAID 10, 50 and 60 alike.
    const unsigned long raid10 = m_containerOptions[MaxRaid10MembersWord];
    w->writeULong("maxRaid10Members", raid10);
    w->writeULong("maxRaid50Members", raid10);
    w->writeULong("maxRaid60Members", raid10);

    // The whole sensor group is left out without the feature. The temperature and the low
    // threshold come from the general info, the other thresholds from the adapter's own members.
    if (self.getFeature(featHeatSensor) != 0) {
        w->writeUShort("heatSensorTemperature", m_generalInfo.heatSensorTemperature);
        w->writeUShort("heatSensorThresholdLo", m_generalInfo.heatSensorThresholdLo);
        // Just the low 16 bits are written, to fit the unsigned short: 0x10041 would go out as
        // 0x0041, which is 65.
        w->writeUShort("heatSensorThresholdHi", static_cast<unsigned short>(heatSensorThresholdHi & 0xFFFF));
        w->writeULong("heatSensorThresholdDead", static_cast<unsigned long>(heatSensorThresholdDead));
        w->writeULong("heatSensorThresholdWarning", static_cast<unsigned long>(heatSensorThresholdWarning));
        w->writeULong("heatSensorThresholdMaxContinous", static_cast<unsigned long>(heatSensorThresholdMaxContinous));
    }

    // The flags word is fetched once and split into three booleans below: bit 0 is pmEnabled, bit
    // 1 pmDriverSupport and bit 2 pmStayAwakeEnabled.
    const uint32_t pm = g.PowerManagementFlags();
    w->writeInt("fsaAvailability", static_cast<int>(m_fsaAvailability));
    // Some fields are read directly from m_generalInfo and others through g, but both routes lead
    // to the same structure.
    w->writeULong("fsaOem", m_generalInfo.fsaOem);
    w->writeULong("fsaOemId", m_generalInfo.fsaOemId);
    w->writeULong("fsaSupportedOptions", g.SupportedOptions());
    w->writeULong("fsaSupportedOptions2", g.SupportedOptions2());
    w->writeULong("fsaMaxContainerNumber", g.MaxContainerNumber());
    w->writeULong("fsaMaxAccessibleContainers", g.MaxAccessibleContainers());
    w->writeULong("fsaLongSerialNum", g.LongSerialNumber());
    w->writeULong("fsaNumOfSnapshots", g.NumOfSnapshots());
    // The bus and slot numbers pass through long first, so a negative number would appear as a
    // very large unsigned one.
    w->writeULong("fsaPCIBusID", static_cast<unsigned long>(static_cast<long>(g.PciBusId())));
    w->writeULong("fsaPCIPhysicalSlotNumber", g.PciPhysicalSlotNumber());
    w->writeULong("fsaPCISlotNumber", static_cast<unsigned long>(static_cast<long>(g.PciSlotNumber())));
    w->writeInt("fsaAdapAlarmState", static_cast<int>(m_generalInfo.fsaAdapAlarmState));
    w->writeULong("fsaMaxNumberPorts", g.MaxNumberPorts());
    w->writeULong("fsaNumSasPorts", g.NumSasPorts());
    w->writeULong("fsaMorphSupportMask", g.MorphSupportMask());
    w->writeULong("fsaProcessorClockSpeedInMhz", g.ProcessorClockSpeedInMhz());
    w->writeULong("fsaAdapterMemorySizeInBytes", g.AdapterMemorySizeInBytes());
    w->writeULong("fsaAdapterExecutionMemoryInBytes", m_generalInfo.fsaAdapterExecutionMemoryInBytes);
    w->writeULong("fsaAdapterBufferMemoryInBytes", g.AdapterBufferMemoryInBytes());
    w->writeULong("fsaNumberOfBuses", g.NumberOfBuses());
    w->writeULong("fsaDevicesAvailablePerBus", g.DevicesAvailablePerBus());
    w->writeULong("fsaDeviceCachePolicy", g.DeviceCachePolicy());
    // A flags word of 5 gives true for pmStayAwakeEnabled and pmEnabled and false for
    // pmDriverSupport.
    w->writeBool("pmStayAwakeEnabled", (pm & 4u) != 0);
    w->writeBool("pmEnabled", (pm & 1u) != 0);
    w->writeBool("pmDriverSupport", (pm & 2u) != 0);
    w->writeInt("fsaHostBusType", g.HostBusType());
    w->writeInt("fsaHostBusWidth", g.HostBusWidth());
    w->writeInt("fsaHostBusSpeed", g.HostBusSpeed());
    w->writeBool("pmStayAwakeDaysSupported", pmStayAwakeDaysSupported);
    w->writeBool("pmStayAwakeMainEnabled", pmStayAwakeMainEnabled);
    w->writeLong("pmStayAwakeDays", pmStayAwakeDays);
    w->writeULong("numTembraAssignedDrives", numTembraAssignedDrives);
    w->writeULong("maxNumTembraAssignedDrives", maxNumTembraAssignedDrives);
    w->writeULong("TembraFlushAndFetchRate", TembraFlushAndFetchRate);
    w->writeULong("dirtyPageThresholdValue", dirtyPageThresholdValue);
    w->writeBool("sataNCQSupported", sataNCQSupported);
    w->writeBool("sataNCQEnabled", sataNCQEnabled);
    w->writeBool("isTembraDirtyStatus", TembraDirty);
    w->writeBool("smartStatsSupported", smartStatsSupported);
    w->writeBool("StatisticDataCollectionEnabled", StatisticDataCollectionEnabled);
    w->writeULong("rBalanceFactor", rBalanceFactor);
    w->writeULong("wBalanceFactor", wBalanceFactor);
    w->writeBool("TembraReadCachePoolSizeSupported", TembraReadCachePoolSizeSupported);
    w->writeBool("TembraBgCheckEnabled", TembraBgCheckEnabled);
    w->writeInt("isBackgroundCoherencyCheckStatus", isBackgroundCoherencyCheckStatus);
    w->writeU64("TembraReadCachePoolSize", TembraReadCachePoolSize);
    w->writeU64("TembraCapacity", TembraCapacity);
    w->writeBool("TembraCapacitySupported", TembraCapacitySupported);
    w->writeUInt("maxDiskXtasks", maxDiskXtasks);
    w->writeBool("maxDiskXtasksSupported", maxDiskXtasksSupported);
    w->writeUShort("bsuperCapBUFuelChargeLevel", bsuperCapBUFuelChargeLevel);
    w->writeShort("bsuperCapBUFuelCurrentDraw", bsuperCapBUFuelCurrentDraw);
    w->writeInt("bsuperCapBUFuelLifeTimeEstimate", bsuperCapBUFuelLifeTimeEstimate);
    w->writeInt("bsuperCapBUFuelLifeTimeMaxTemperature", bsuperCapBUFuelLifeTimeMaxTemperature);
    w->writeUShort("bsuperCapBUFuelLifeTimeMaxVoltage", bsuperCapBUFuelLifeTimeMaxVoltage);
    w->writeUShort("bsuperCapBUFuelVoltage", bsuperCapBUFuelVoltage);
    w->writeUShort("bsuperCapBUHealth", bsuperCapBUHealth);
    // The serial may fill its array with no terminator, so the length is bounded by the array size
    // and the copy supplies the terminator c_str() needs. The sizeof works only while the member
    // is an array; for a pointer it would give the pointer's size.
    const std::string capacitorSerial(bsuperCapSerialNumber,
                                      strnlen(bsuperCapSerialNumber, sizeof bsuperCapSerialNumber));
    w->writeString("bsuperCapSerialNumber", capacitorSerial.c_str());
    w->writeInt("superCapBUFuelCurrentTemp", superCapBUFuelCurrentTemp);
    w->writeInt("superCapBUFuelStatus", superCapBUFuelStatus);
    w->writeInt("superCapBUFuelTempThreshold", superCapBUFuelTempThreshold);
    w->writeInt("superCapBUStatus", superCapBUStatus);
    w->writeInt("superCapBUStorageStatus", superCapBUStorageStatus);
    w->writeUInt("superCapBULearnStatus", superCapBULearnStatus);
    w->writeUShort("superCapBUFuelPresentCapacitance", superCapBUFuelPresentCapacitance);
    w->writeUShort("superCapBUTimeToScheduledLearn", superCapBUTimeToScheduledLearn);
    w->writeBool("automaticFailOver", autoFailoverEnabled);
    w->writeU64("cpldVersionLoaded", cpldVersionLoaded);
    w->writeU64("cpldVersionInFlash", cpldVersionInFlash);
    w->writeU64("seepromVersionLoaded", seepromVersionLoaded);
    w->writeU64("seepromVersionInFlash", seepromVersionInFlash);
    // This attribute is always present. With the flag at 0 it shows the default of 3, so the
    // output alone does not tell a default from a member that really holds 3.
    w->writeInt("globalPhysicalDevicesWriteCachePolicy",
                self.getFeature(featGlobalPhysicalDevicesWriteCachePolicy) != 0
                    ? globalPhysicalDevicesWriteCachePolicy
                    : GlobalWriteCachePolicyDefault);
    // The same rule with its own flag and a default of 13.
    w->writeInt("globalMaxSASPhyLinkRate", self.getFeature(featGlobalMaxSASPhyLinkRate) != 0
                                               ? globalMaxSASPhyLinkRate
                                               : GlobalMaxSASPhyLinkRateDefault);
    w->writeInt("maxSimpleVolumes", static_cast<int>(maxSimpleVolumes));
    w->writeBool("controllerModeSupportsTembra", controllerModeSupportsTembra);

    // This flag is compared with 1, where the tests above compare with 0, so any value other than
    // 1 takes the else branch.
    if (self.getFeature(featFairnessParamSupport) == 1) {
        w->writeUInt("fairnessMode", fairnessMode);
        w->writeUInt("fainressReadIo256KTo512K", fairnessReadIo256KTo512K);
        w->writeUInt("fairnessWriteIo256KTo512K", fairnessWriteIo256KTo512K);
        w->writeUInt("fairnessReadIoAbove512K", fairnessReadIoAbove512K);
        w->writeUInt("fairnessWriteIoAbove512K", fairnessWriteIoAbove512K);
    } else {
        // Only the mode is written here; the four size-band attributes are absent, so a reader
        // must not count on them when the mode is 0.
        w->writeUInt("fairnessMode", 0);
    }
    m_features.writeTo(w);
}

// The subset is written without consulting any feature flag in this method. A new user setting has
// to be added both here and in writeTo to appear in both forms.
void QorAdapter::writeToXML(Writer* w) const
{
    Adapter::writeToXML(w);
    // The field reader is a temporary, which is fine because the flags are copied into pm before
    // it goes away.
    const uint32_t pm = QorGeneralInfoFields(m_generalInfo).PowerManagementFlags();
    w->writeString("deviceName", deviceName);
    w->writeBool("dataScrubbingActive", dataScrubbingActive);
    w->writeULong("dataScrubRate", dataScrubRate);
    w->writeBool("copyBackEnabled", copyBackEnabled);
    // The same bits as in writeTo, but bit 1, pmDriverSupport, is not written in this form.
    w->writeBool("pmStayAwakeEnabled", (pm & 4u) != 0);
    w->writeBool("pmEnabled", (pm & 1u) != 0);
    w->writeBool("pmStayAwakeDaysSupported", pmStayAwakeDaysSupported);
    w->writeBool("pmStayAwakeMainEnabled", pmStayAwakeMainEnabled);
    w->writeLong("pmStayAwakeDays", pmStayAwakeDays);
    w->writeULong("numTembraAssignedDrives", numTembraAssignedDrives);
    w->writeULong("TembraFlushAndFetchRate", TembraFlushAndFetchRate);
    w->writeULong("dirtyPageThresholdValue", dirtyPageThresholdValue);
    w->writeBool("sataNCQSupported", sataNCQSupported);
    w->writeBool("sataNCQEnabled", sataNCQEnabled);
    w->writeBool("isTembraDirtyStatus", TembraDirty);
    w->writeBool("StatisticDataCollectionEnabled", StatisticDataCollectionEnabled);
    w->writeU64("TembraReadCachePoolSize", TembraReadCachePoolSize);
    w->writeBool("TembraBgCheckEnabled", TembraBgCheckEnabled);
    w->writeBool("automaticFailOver", autoFailoverEnabled);
    // The member goes out as it is here. With the feature off, this form and writeTo can therefore
    // show different values for the same attribute name, as writeTo would show 3.
    w->writeInt("globalPhysicalDevicesWriteCachePolicy", globalPhysicalDevicesWriteCachePolicy);
    w->writeInt("globalMaxSASPhyLinkRate", globalMaxSASPhyLinkRate);
    // Written as the words "Enabled" or "Disabled" and not through writeBool, unlike the other
    // switches here. writeTo does not write this attribute.
    w->writeString("ddrCachePreservationEnabled", ddrCachePreservationEnabled ? "Enabled" : "Disabled");
    w->writeU64("cpldVersionLoaded", cpldVersionLoaded);
    w->writeU64("cpldVersionInFlash", cpldVersionInFlash);
    w->writeU64("seepromVersionLoaded", seepromVersionLoaded);
    w->writeU64("seepromVersionInFlash", seepromVersionInFlash);
    // The flag set has a separate method for each form, so this call must stay paired with
    // writeToXML and the one above with writeTo.
    m_features.writeToXML(w);
}
