// The controller object of a framework-family controller: built from the
// controller's framework device, with the capability flags and limits every
// controller of this family has and the device's attributes translated into
// the controller fields the printers, writers and command checks read. The
// constructor reads attributes only: it performs no framework operation and
// sends nothing to the controller. A missing attribute leaves its field at
// the default; a value the translation does not know changes nothing.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorAttributeText.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorTextCodes.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorReturnCodes.h"
#include "RaidModel/Implementation/Qor/translations/QorSmartNameMaps.h"
#include "RaidModel/Implementation/Qor/translations/QorTextCopies.h"
#include "common/text/Conversion.h"
#include "core/devicemodel/Device.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int FrameworkMemberLimit = 128;
constexpr int FrameworkMinStripeSize = 8;
constexpr int FrameworkMaxStripeSize = 1024;
constexpr unsigned long FrameworkSupportedPerformanceModes = 0x20200001UL;
constexpr std::size_t DriverVersionLength = 11;
constexpr const char* NoBootVolume = "00000000000000000000000000000000";

// A value text and the number it stands for.
struct ValueCode {
    const char* value;
    int code;
};

constexpr ValueCode RebuildPriorities[] = {
    {"ATTR_VALUE_REBUILD_PRIORITY_LOW", 0},         {"ATTR_VALUE_REBUILD_PRIORITY_RAPID_LOW", 0},
    {"ATTR_VALUE_REBUILD_PRIORITY_MEDIUM", 1},      {"ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM", 1},
    {"ATTR_VALUE_REBUILD_PRIORITY_HIGH", 2},        {"ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH", 2},
    {"ATTR_VALUE_REBUILD_PRIORITY_MEDIUM_HIGH", 3}, {"ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM_HIGH", 3},
};
constexpr ValueCode ExpandPriorities[] = {
    {"ATTR_VALUE_EXPAND_PRIORITY_LOW", 0},
    {"ATTR_VALUE_EXPAND_PRIORITY_MEDIUM", 1},
    {"ATTR_VALUE_EXPAND_PRIORITY_HIGH", 2},
};
constexpr ValueCode ControllerModes[] = {
    {"ATTR_VALUE_CONTROLLER_MODE_HBA", 2},
    {"ATTR_VALUE_CONTROLLER_MODE_BRISNEL", 3},
    {"ATTR_VALUE_CONTROLLER_MODE_MIXED", 5},
};
constexpr ValueCode PerformanceProfiles[] = {
    {"ATTR_VALUE_PERFORMANCE_PROFILE_DEFAULT", 0},
    {"ATTR_VALUE_PERFORMANCE_PROFILE_VOD", 21},
    {"ATTR_VALUE_PERFORMANCE_PROFILE_CUSTOM", 29},
};
constexpr ValueCode PcieLaneSpeeds[] = {
    {"ATTR_VALUE_PCIE_GEN_GEN1", 250},
    {"ATTR_VALUE_PCIE_GEN_GEN2", 500},
    {"ATTR_VALUE_PCIE_GEN_GEN3", 985},
};
constexpr ValueCode LatencySettings[] = {
    {"ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_DEFAULT", 0},
    {"ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_LOW_250", 1},
    {"ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_100", 2},
    {"ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_50", 3},
    {"ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_AGGRESSIVE_30", 4},
    {"ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_AGGRESSIVE_10", 5},
};

// The code of `value` in `table`; false when the table does not list it.
template <std::size_t N>
bool codeOf(const ValueCode (&table)[N], const std::string& value, int& code)
{
    for (const ValueCode& row : table) {
        if (value == row.value) {
            code = row.code;
            return true;
        }
    }
    return false;
}

int32_t clampToInt32(long long value)
{
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// The longest leading decimal floating-point number in single precision,
// truncated toward zero; 0 for a text without one. Numbers beyond the
// 32-bit range are clamped to it.
int32_t realOf(const std::string& text)
{
    float value = static_cast<float>(std::strtod(text.c_str(), nullptr));
    if (!(value == value))
        return 0;
    if (value >= 2147483648.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// The longest leading decimal integer, clamped to 32 bits; 0 without one.
int32_t intOf(const std::string& text)
{
    errno = 0;
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    return clampToInt32(value);
}

// Memory sizes are reported in units of 2 KiB: value / 2048 MiB, in single
// precision.
uint32_t memorySizeOf(const std::string& text)
{
    float value = static_cast<float>(std::strtod(text.c_str(), nullptr));
    float bytes = value * (1.0f / 2048.0f) * 1024.0f * 1024.0f;
    if (!(bytes > 0.0f))
        return 0;
    if (bytes >= 4294967296.0f)
        return UINT32_MAX;
    return static_cast<uint32_t>(bytes);
}

} // namespace

// The attribute translation of the framework constructor, in the order the
// controller's fields are filled.
struct QorFrameworkAttributes {
    QorAdapter& a;
    const Common::shared_ptr<Core::Device>& device;

    bool read(const char* name, std::string& text) const { return GetValueForAttribute(device, name, text); }
    bool is(const char* name, const char* value) const { return device && device->hasAttributeAndIs(name, value); }
    bool present(const char* name) const { return device && device->hasAttribute(name); }
    // The text when the device has the attribute, for a field of text.
    void readText(const char* name, std::string& field) const
    {
        std::string text;
        if (read(name, text))
            field = text;
    }
    void setIf(bool condition, FeatureEnum flag) const
    {
        if (condition)
            a.setFeature(flag, 1);
    }
    // The readable form of an attribute's value.
    static std::string readable(const char* name, const std::string& value)
    {
        return QorTextCodes::displayed(name, value);
    }
    template <std::size_t N, typename Field>
    void readCode(const char* name, const ValueCode (&table)[N], Field& field) const
    {
        std::string text;
        int code = 0;
        if (read(name, text) && codeOf(table, text, code))
            field = static_cast<Field>(code);
    }
    // First of the two values gives `first`, else the second gives `second`.
    template <typename Field>
    void either(const char* name, const char* one, Field first, const char* other, Field second, Field& field) const
    {
        if (is(name, one))
            field = first;
        else if (is(name, other))
            field = second;
    }

    void identity()
    {
        std::string text;
        if (read("ATTR_NAME_CONTROLLER_NAME", text)) {
            Replace(text, "ATTR_VALUE_CONTROLLER_NAME_", "");
            a.setDeviceVendor(text.c_str());
        }
        std::string vendor;
        if (read("ATTR_NAME_CONTROLLER_VENDOR_ID", vendor)) {
            std::string product;
            if (present("ATTR_NAME_CONTROLLER_PRODUCT_ID") && read("ATTR_NAME_CONTROLLER_PRODUCT_ID", product))
                vendor += " " + product;
            a.setDeviceName(vendor.c_str());
        }
        if (read("ATTR_NAME_WWN_PORT", text))
            a.setControllerWWN(text.c_str());
        setIf(is("ATTR_NAME_OSTQUIN_MODE_SUPPORTED", "ATTR_VALUE_OSTQUIN_MODE_SUPPORTED_TRUE"), featOstquinSupport);
        readCode("ATTR_NAME_CONTROLLER_MODE", ControllerModes, a.functionalMode);
        setIf(is("ATTR_NAME_HBA_MODE_SUPPORTED", "ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE"), featHBAMode);
        setIf(is("ATTR_NAME_DRIVE_ERASE_SUPPORTED", "ATTR_VALUE_DRIVE_ERASE_SUPPORTED_TRUE"), featSecureErase);
        setIf(is("ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED",
                 "ATTR_VALUE_RAPID_PARITY_INITIALIZATION_SUPPORTED_TRUE"),
              featBrisnelRapidParityInitSupport);
        if (is("ATTR_NAME_RAID1_WRITE_BUFFERING", "ATTR_VALUE_RAID1_WRITE_BUFFERING_TRUE"))
            a.raid1WriteBuffering = true;
        setIf(is("ATTR_NAME_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING",
                 "ATTR_VALUE_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING_TRUE"),
              featRaid1WriteBufferingSupport);
        if (read("ATTR_NAME_SLOT", text))
            a.physicalSlot = realOf(text);
        if (read("ATTR_NAME_CONTROLLER_TEMPERATURE", text)) {
            int32_t temperature = realOf(text);
            a.setFeature(featHeatSensor, 1);
            a.heatSensorTemperature = temperature;
            a.m_heatSensorTemperature16 = static_cast<int16_t>(temperature);
            a.heatSensorThresholdHi = 97;
            a.heatSensorThresholdDead = 102;
            a.heatSensorThresholdWarning = 92;
            a.heatSensorThresholdMaxContinous = 87;
        }
        if (read("ATTR_NAME_CONTROLLER_SERIAL_NUMBER", text))
            a.setSerialNumber(text.find("     ") != std::string::npos ? "NA" : text.c_str());
    }

    void versions()
    {
        std::string version;
        if (read("ATTR_NAME_FIRMWARE_VERSION", version)) {
            std::string build = "0";
            if (present("ATTR_NAME_FIRMWARE_BUILD"))
                read("ATTR_NAME_FIRMWARE_BUILD", build);
            a.setFirmwareVersion((version + "[" + build + "]").c_str());
        }
        std::string driver;
        if (read("ATTR_NAME_DRIVER_VERSION", driver))
            a.setDriverVersion(driver.substr(0, DriverVersionLength).c_str());
        char kavu[32];
        std::snprintf(kavu, sizeof kavu, "%d.%d.%d.%d", 8, 4, 12, 5);
        a.setKavuApiVersion(kavu);
        a.setFeature(featGlobalPhysicalDevicesWriteCachePolicy, 1);
        a.setFeature(featEnableHDDCache, 1);
    }

    void settingsAndSizes()
    {
        std::string text;
        either("ATTR_NAME_DRIVE_WRITE_CACHE", "ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED", 0,
               "ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED", 1, a.globalPhysicalDevicesWriteCachePolicy);
        either("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK", EnumControllerStatus(0), "ATTR_VALUE_STATUS_NOT_OK",
               EnumControllerStatus(1), a.adapterStatus);
        if (read("ATTR_NAME_CACHE_SIZE_TOTAL", text))
            a.m_cacheMemory = static_cast<int>(memorySizeOf(text));
        if (read("ATTR_NAME_CONTROLLER_MEMORY_SIZE", text))
            a.m_installedMemory = memorySizeOf(text);
        if (read("ATTR_NAME_MAX_LOGICAL_VOLUMES", text))
            a.maxTopLevelLogicalDrives = realOf(text);
        if (read("ATTR_NAME_MAX_DRIVES_PER_ARRAY", text))
            a.maxDevicesPerArray = realOf(text);
        either("ATTR_NAME_NCQ_SUPPORTED", "ATTR_VALUE_NCQ_SUPPORTED_FALSE", false, "ATTR_VALUE_NCQ_SUPPORTED_TRUE",
               true, a.sataNCQSupported);
        either("ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED", true,
               "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_DISABLED", false, a.autoFailoverEnabled);
        a.spareActivationMode = a.autoFailoverEnabled;
        pcieLink();
        either("ATTR_NAME_CACHE_BOARD_PRESENT", "ATTR_VALUE_CACHE_BOARD_PRESENT_FALSE", 0,
               "ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE", 2, a.superCapBUStatus);
        if (is("ATTR_NAME_BUS_TYPE", "ATTR_VALUE_BUS_TYPE_PCI")) {
            a.m_pcieType = 1;
            a.hostBusType = 1;
        }
        if (present("ATTR_NAME_PERFORMANCE_PROFILE")) {
            a.setFeature(featPerformanceMode, 1);
            readCode("ATTR_NAME_PERFORMANCE_PROFILE", PerformanceProfiles, a.performanceMode);
        }
        a.supportedPerformanceModes |= FrameworkSupportedPerformanceModes;
        setIf(is("ATTR_NAME_RAID_50_SUPPORTED", "ATTR_VALUE_RAID_50_SUPPORTED_TRUE") &&
                        is("ATTR_NAME_RAID_50_ENABLED", "ATTR_VALUE_RAID_50_ENABLED_TRUE"),
                    featRaid50);
        setIf(is("ATTR_NAME_RAID_60_SUPPORTED", "ATTR_VALUE_RAID_60_SUPPORTED_TRUE") &&
                        is("ATTR_NAME_RAID_60_ENABLED", "ATTR_VALUE_RAID_60_ENABLED_TRUE"),
                    featRaid60);
    }

    void pcieLink()
    {
        if (!present("ATTR_NAME_PCIE_GEN") || !present("ATTR_NAME_PCIE_WIDTH"))
            return;
        std::string width;
        std::string generation;
        read("ATTR_NAME_PCIE_WIDTH", width);
        read("ATTR_NAME_PCIE_GEN", generation);
        int32_t lanes = realOf(width);
        a.m_pcieLinkWidth = lanes;
        a.hostBusLinkWidth = static_cast<uint8_t>(lanes);
        int perLane = 0;
        codeOf(PcieLaneSpeeds, generation, perLane);
        uint16_t speed = static_cast<uint16_t>(static_cast<uint8_t>(lanes) * perLane);
        a.hostBusSpeed = speed;
        a.m_pcieSpeed = speed;
    }

    void counts()
    {
        struct CountText {
            const char* name;
            std::string AdapterProperties::*field;
        };
        // Reached through the controller so that the protected fields of its
        // base may be named here.
        static const CountText rows[] = {
            {"ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT", &QorAdapter::cacheLogicalDriveCount},
            {"ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT", &QorAdapter::dataLogicalDriveCount},
            {"ATTR_NAME_PHYSICAL_DRIVE_COUNT", &QorAdapter::physicalDriveCount},
            {"ATTR_NAME_PORTS", &QorAdapter::numberOfPorts},
            {"ATTR_NAME_PORTS_INTERNAL", &QorAdapter::internalPortCount},
            {"ATTR_NAME_CACHE_PHYSICAL_DRIVE_COUNT", &QorAdapter::cachePhysicalDriveCount},
            {"ATTR_NAME_DATA_PHYSICAL_DRIVE_COUNT", &QorAdapter::dataPhysicalDriveCount},
            {"ATTR_NAME_SPARE_PHYSICAL_DRIVE_COUNT", &QorAdapter::sparePhysicalDriveCount},
            {"ATTR_NAME_UNASSIGNED_PHYSICAL_DRIVE_COUNT", &QorAdapter::unassignedPhysicalDriveCount},
            {"ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT", &QorAdapter::encryptionPhysicalDriveCount},
            {"ATTR_NAME_WWN_PORT", &QorAdapter::wwnPort},
            {"ATTR_NAME_PORTS_EXTERNAL", &QorAdapter::externalPortCount},
        };
        for (const CountText& row : rows)
            readText(row.name, a.*(row.field));
        // The cache module's serial number is read here but has no field
        // of this family to go to.
        std::string cacheSerial;
        read("ATTR_NAME_CONTROLLER_CACHE_SERIAL_NUMBER", cacheSerial);
    }

    void policies()
    {
        std::string text;
        if (read("ATTR_NAME_IS_QVG_SUPPORTED", text) && text == "ATTR_VALUE_IS_QVG_SUPPORTED_TRUE")
            a.raid6QVGStatus = true;
        readText("ATTR_NAME_HARDWARE_REVISION", a.hardwareRevision);
        readCode("ATTR_NAME_REBUILD_PRIORITY", RebuildPriorities, a.rebuildPriority);
        readCode("ATTR_NAME_EXPAND_PRIORITY", ExpandPriorities, a.expandPriority);
        if (read("ATTR_NAME_SURFACE_ANALYSIS_DELAY", text))
            a.consistencyCheckDelay = intOf(text);
        flag("ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED", "ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_TRUE",
             a.parallelConsistencyCheck);
        if (read("ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT", text))
            a.maxParallelConsistencyCheckCount = intOf(text);
        if (read("ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT", text))
            a.parallelConsistencyCheckCount = intOf(text);
        if (read("ATTR_NAME_QUEUE_DEPTH", text)) {
            std::string shown = readable("ATTR_NAME_QUEUE_DEPTH", text);
            a.queueDepth = shown == "Automatic" ? 0 : intOf(shown);
        }
        if (read("ATTR_NAME_MNP_DELAY", text))
            a.monitorAndPerformanceDelay = intOf(text);
        flag("ATTR_NAME_ELEVATOR_SORT", "ATTR_VALUE_ELEVATOR_SORT_ENABLED", a.elevatorSort);
        flag("ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION", "ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED",
             a.degradedPerformanceOptimization);
        flag("ATTR_NAME_INCONSISTENCY_REPAIR_POLICY", "ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_ENABLED",
             a.inconsistencyRepairPolicy);
        flag("ATTR_NAME_WAIT_FOR_CACHE_ROOM", "ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE", a.waitForCacheRoom);
        flag("ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION",
             "ATTR_VALUE_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION_TRUE",
             a.consistencyCheckInconsistencyNotification);
        if (read("ATTR_NAME_POST_PROMPT_TIMEOUT", text))
            a.postPromptTimeout = intOf(text);
        flag("ATTR_NAME_NO_BATTERY_WRITE_CACHE", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED", a.noBatteryWriteCache);
        flag("ATTR_NAME_SSD_CACHING_RAID5_WRITEBACK_ENABLED", "ATTR_VALUE_SSD_CACHING_RAID5_WRITEBACK_ENABLED_TRUE",
             a.ssdCachingRaid5WriteBackEnabled);
        if (read("ATTR_NAME_SSD_CACHING_VERSION", text))
            a.ssdCachingVersion = readable("ATTR_NAME_SSD_CACHING_VERSION", text);
    }

    // The field becomes true when the attribute reads exactly `value`.
    void flag(const char* name, const char* value, bool& field) const
    {
        std::string text;
        if (read(name, text) && text == value)
            field = true;
    }

    void boot()
    {
        std::string text;
        if (read("ATTR_NAME_IS_BOOT_CONTROLLER", text)) {
            a.bootController = text == "ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE";
        } else {
            a.bootController = false;
            a.primaryBootVolume = "NA";
            a.secondaryBootVolume = "NA";
        }
        if (read("ATTR_NAME_BOOT_VOLUME_PRIMARY", text))
            a.primaryBootVolume = text == NoBootVolume ? "None" : text;
        if (read("ATTR_NAME_BOOT_VOLUME_SECONDARY", text))
            a.secondaryBootVolume = text == NoBootVolume ? "None" : text;
    }

    void hostAndPower()
    {
        std::string text;
        readText("ATTR_NAME_DRIVER_NAME", a.driverName);
        if (read("ATTR_NAME_ENCRYPTION_ENABLED", text))
            a.encryption = readable("ATTR_NAME_ENCRYPTION_ENABLED", text);
        readText("ATTR_NAME_HOST_SERIAL_NUMBER", a.hostSerialNumber);
        pciAddress();
        flag("ATTR_NAME_DRIVER_SUPPORTS_VOLTRIM", "ATTR_VALUE_DRIVER_SUPPORTS_VOLTRIM_TRUE",
             a.driverSupportsZorvikSSDLintra);
        readText("ATTR_NAME_SUPERCAP_TEMPERATURE", a.capacitorTemperature);
        if (read("ATTR_NAME_BATTERY_STATUS", text))
            a.batteryOrCapacitorStatus = readable("ATTR_NAME_BATTERY_STATUS", text);
        readText("ATTR_NAME_BATTERY_PACK_COUNT", a.batteryOrCapacitorCount);
        if (read("ATTR_NAME_CACHE_RATIO", text))
            cacheRatio(text);
        if (present("ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE"))
            consistencyCheckMode();
    }

    void pciAddress()
    {
        if (!present("ATTR_NAME_PCI_BUS") || !present("ATTR_NAME_PCI_DEVICE") || !present("ATTR_NAME_PCI_FUNCTION"))
            return;
        a.pciAddress.clear();
        auto byteOf = [this](const char* name) {
            std::string text;
            read(name, text);
            return Conversion::toNumber<unsigned char>(text);
        };
        unsigned bus = byteOf("ATTR_NAME_PCI_BUS");
        unsigned slot = byteOf("ATTR_NAME_PCI_DEVICE");
        unsigned function = byteOf("ATTR_NAME_PCI_FUNCTION") & 0x0Fu;
        char text[64];
        if (present("ATTR_NAME_PCI_DOMAIN")) {
            std::string domain;
            read("ATTR_NAME_PCI_DOMAIN", domain);
            std::snprintf(text, sizeof text, "%x:%x:%x:%x", unsigned(Conversion::toNumber<unsigned short>(domain)), bus,
                          slot, function);
        } else {
            std::snprintf(text, sizeof text, "%x:%x:%x", bus, slot, function);
        }
        a.pciAddress = text;
    }

    // "ATTR_VALUE_CACHE_RATIO_25_75": the write share after the last
    // underscore, the read share the rest of 100.
    void cacheRatio(const std::string& value)
    {
        std::string::size_type underscore = value.rfind('_');
        if (underscore == std::string::npos || underscore + 1 >= value.size())
            return;
        int write = Conversion::toNumber<int>(value.substr(underscore + 1));
        a.writeCachePercentage = write;
        a.readCachePercentage = 100 - write;
    }

    void consistencyCheckMode()
    {
        if (!is("ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE", "ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE")) {
            a.consistencyCheckMode = EnumConsistencyCheckMode(2);
        } else {
            std::string text;
            a.consistencyCheckDelay = 0;
            if (present("ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED")) {
                read("ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED", text);
                a.consistencyCheckDelay = static_cast<int>(static_cast<uint32_t>(intOf(text)) / 10u);
            } else if (present("ATTR_NAME_SURFACE_ANALYSIS_DELAY")) {
                read("ATTR_NAME_SURFACE_ANALYSIS_DELAY", text);
                a.consistencyCheckDelay = intOf(text);
            }
            a.consistencyCheckMode = EnumConsistencyCheckMode(a.consistencyCheckDelay != 0 ? 1 : 0);
        }
        readCode("ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING", LatencySettings, a.latency);
    }
};

QorAdapter::QorAdapter(Common::shared_ptr<Core::Device> device, QorSystem* system, unsigned long index)
    : m_pSystem(system)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorAdapter::QorAdapter(Core::DevicePtr pDevice, QorSystem *pQorSystemIN ...)");
    setAdapterType(static_cast<EnumAdapterType>(FsaAdapterType));
    address.setAdapterID(index);
    m_cachedSmartStatXml.clear();
    IntializeReturnCodesForBrisnelController();

    std::memset(&m_generalInfo, 0, sizeof m_generalInfo);
    std::memset(&m_pciIds, 0, sizeof m_pciIds);
    std::memset(m_containerOptions, 0, sizeof m_containerOptions);
    std::memset(&m_raid6Options, 0, sizeof m_raid6Options);
    setBiosVersion("0");
    setFirmwareBootVersion("0");
    setStagedFwVersion("0");
    std::strcpy(m_vpdAssemblyPn, "0");
    std::strcpy(m_vpdFruPn, "0");
    std::strcpy(m_vpdBatteryFruPn, "0");
    std::strcpy(m_vpdECVersion, "0");
    std::strcpy(m_fsaApiVersion, "0");

    static constexpr FeatureEnum fixedFlags[] = {featBrisnelController, featRaid0,      featRaid1,
                                                 featRaid10,            featRaid5,      feat64BitLBA,
                                                 featForceOnline,       featUARTControlSupport, feat4KSupport};
    for (FeatureEnum flag : fixedFlags)
        setFeature(flag, 1);
    if (device && device->hasOperation("OPERATION_WRITE_CACHE_SETTINGS")) {
        setFeature(featCacheSupport, 1);
        setFeature(featReadCacheChangeable, 1);
    }

    m_maxLogicalDriveMembers = FrameworkMemberLimit;
    m_maxRaid0Members = FrameworkMemberLimit;
    m_maxRaid1EMembers = FrameworkMemberLimit;
    m_maxRaid5Members = FrameworkMemberLimit;
    m_maxRaid5EEMembers = FrameworkMemberLimit;
    m_maxRaid6Members = FrameworkMemberLimit;
    minStripeSize = FrameworkMinStripeSize;
    maxStripeSize = FrameworkMaxStripeSize;
    setFrameworkDevice(device);

    QorFrameworkAttributes translation{*this, device};
    translation.identity();
    translation.versions();
    translation.settingsAndSizes();
    translation.counts();
    translation.policies();
    translation.boot();
    translation.hostAndPower();

    fillSmartNameMaps();
    m_cachedSmartStatXml.clear();

    setFeature(featAdapterStatsDataCollectionMode, 1);
    if (translation.is("ATTR_NAME_PMS_RUNNING", "ATTR_VALUE_PMS_RUNNING_TRUE")) {
        setFeature(featAdapterStatsResetCounters, 1);
        StatisticDataCollectionEnabled = true;
    } else {
        setFeature(featAdapterStatsResetCounters, -1);
        StatisticDataCollectionEnabled = false;
    }
    setFeature(featSMPPassthrough, 1);
}

void QorAdapter::readControllerParametersAgain()
{
    const Common::shared_ptr<Core::Device> device = getFrameworkDevice();
    if (!device)
        return;
    const QorAdapter current(device, m_pSystem, address.getAdapterID());
    rebuildPriority = current.rebuildPriority;
    expandPriority = current.expandPriority;
    queueDepth = current.queueDepth;
    elevatorSort = current.elevatorSort;
    latency = current.latency;
    cacheRatio = current.cacheRatio;
    readCachePercentage = current.readCachePercentage;
    writeCachePercentage = current.writeCachePercentage;
    monitorAndPerformanceDelay = current.monitorAndPerformanceDelay;
    degradedPerformanceOptimization = current.degradedPerformanceOptimization;
    waitForCacheRoom = current.waitForCacheRoom;
    inconsistencyRepairPolicy = current.inconsistencyRepairPolicy;
    noBatteryWriteCache = current.noBatteryWriteCache;
    postPromptTimeout = current.postPromptTimeout;
    consistencyCheckMode = current.consistencyCheckMode;
    consistencyCheckDelay = current.consistencyCheckDelay;
    parallelConsistencyCheck = current.parallelConsistencyCheck;
    consistencyCheckInconsistencyNotification = current.consistencyCheckInconsistencyNotification;
}

void QorAdapter::fillSmartNameMaps()
{
    std::shared_ptr<QorSmartNameMaps> maps = std::make_shared<QorSmartNameMaps>();
    maps->fill();
    m_smartNameMaps = maps;
}
