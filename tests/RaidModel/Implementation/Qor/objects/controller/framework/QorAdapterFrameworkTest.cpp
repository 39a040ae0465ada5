// The framework-family controller object: fixed flags and limits, the
// attribute translation case by case, and the SMART name maps.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Implementation/Qor/translations/QorSmartNameMaps.h"
#include "tests/RaidModel/Implementation/Qor/QorSystemFixture.h"

#include <functional>
#include <map>
#include <memory>

namespace {

using Attributes = std::map<std::string, std::string>;

// Scripts one controller into the framework module, lets a QorSystem discover it and wraps the
// device found in a QorAdapter. The system and the device are kept in the fixture because the
// adapter is built on both. An adapter should be used only until the next call of controller(),
// which replaces them.
class QorAdapterFrameworkTest : public QorSystemTest {
protected:
    // The controller object of one scripted controller with `attributes`.
    std::unique_ptr<QorAdapter> controller(const Attributes& attributes, const char* withheld = nullptr)
    {
        // Every call starts from an empty script. Without this the table test would pile up
        // controllers, and the front one taken below would be that of an earlier row.
        module().reset();
        // The operation stays known to the module but is marked unavailable, so the device does
        // not report having it.
        if (withheld != nullptr)
            module().answers[withheld].unavailableReason = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED";
        Sim::ScriptedController& scripted = module().addController("ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1");
        scripted.attributes = attributes;
        // A fresh system, so that discovery holds nothing from the previous call.
        system.reset(new QorSystem());
        Ret ret(0);
        system->brisnelBuild(0);
        // Null tells the caller that discovery found nothing; the tests assert on it before they
        // use the adapter.
        if (system->getFrameworkControllers().empty())
            return nullptr;
        device = system->getFrameworkControllers().front();
        // The 3 is the adapter number that getAddr() is expected to return.
        return std::unique_ptr<QorAdapter>(new QorAdapter(device, system.get(), 3));
    }

    // Declared before the device, so the device reference is dropped first at the end of a test.
    std::unique_ptr<QorSystem> system;
    Common::shared_ptr<Core::Device> device;
};

// With no attribute to translate, what remains are the constants and the value each field has when
// its attribute is absent. The table test below is best read against these numbers, since many of
// its rows show how an attribute moves a field away from them.
TEST_F(QorAdapterFrameworkTest, ADeviceWithoutAttributesGetsTheFixedFlagsLimitsAndDefaults)
{
    std::unique_ptr<QorAdapter> adapter = controller({});
    ASSERT_TRUE(adapter);
    // The message prints the flag, because the loop reports every failure from the same line.
    for (FeatureEnum flag : {featBrisnelController, featRaid0, featRaid1, featRaid10, featRaid5, feat64BitLBA,
                             featForceOnline, featUARTControlSupport, feat4KSupport, featAdapterStatsDataCollectionMode,
                             featSMPPassthrough, featGlobalPhysicalDevicesWriteCachePolicy, featEnableHDDCache})
        EXPECT_EQ(1, adapter->getFeature(flag)) << flag;
    // This flag starts at -1, not at 0 like the two below it. The "modes and priorities" row,
    // which carries ATTR_NAME_PMS_RUNNING, gets 1.
    EXPECT_EQ(-1, adapter->getFeature(featAdapterStatsResetCounters));
    EXPECT_EQ(0, adapter->getFeature(featHeatSensor));
    EXPECT_EQ(0, adapter->getFeature(featPerformanceMode));
    EXPECT_EQ(1280, static_cast<int>(adapter->getAdapterType()));
    EXPECT_EQ(3u, adapter->getAddr().getAdapterID());
    EXPECT_EQ(128, adapter->getMaxRaid6Members());
    EXPECT_EQ(128, adapter->getMaxLogicalDriveMembers());
    EXPECT_EQ(8, adapter->getMinStripeSize());
    EXPECT_EQ(1024, adapter->getMaxStripeSize());
    EXPECT_STREQ("8.4.12.5", adapter->getKavuApiVersion());
    // Absent texts do not share one placeholder: versions give "0", the boot volume gives "NA" and
    // the PCI address gives "Not Applicable". Code that tests for a missing value has to know
    // which one applies.
    EXPECT_STREQ("0", adapter->getBiosVersion());
    EXPECT_STREQ("0", adapter->getVpdFruPn());
    EXPECT_STREQ("0", adapter->getFsaApiVersion());
    EXPECT_EQ(0x20200001u, adapter->getSupportedPerformanceModes());
    // 3 stands for an absent attribute; the rows below get 0 or 1 for a relaxed check and 2 for an
    // aggressive one.
    EXPECT_EQ(3, static_cast<int>(adapter->getConsistencyCheckMode()));
    EXPECT_EQ(4, static_cast<int>(adapter->getRebuildPriority()));
    EXPECT_EQ(6, static_cast<int>(adapter->getLatency()));
    // -1 means that no depth was reported, while the automatic setting is translated to 0.
    EXPECT_EQ(-1, adapter->getQueueDepth());
    // 3 is the value without an attribute; an enabled drive write cache gives 1.
    EXPECT_EQ(3, adapter->getGlobalPhysicalDevicesWriteCachePolicy());
    EXPECT_EQ("NA", adapter->getPrimaryBootVolume());
    EXPECT_EQ("Not Applicable", adapter->getPciAddress());
    EXPECT_FALSE(adapter->getStatisticDataCollectionEnabled());
    // The adapter hands back the very device it was built from, not a copy.
    EXPECT_EQ(adapter->getFrameworkDevice().get(), device.get());
    // A framework controller has no firmware-API handle, so callers must expect null here.
    EXPECT_EQ(nullptr, adapter->getAdapterHandle());
    ASSERT_NE(nullptr, adapter->getSmartNameMaps());
    EXPECT_EQ(75u, adapter->getSmartNameMaps()->general.size());
}

// Attributes in, fields out.
TEST_F(QorAdapterFrameworkTest, TranslatesAttributesCaseByCase)
{
    // A row holds a label, the attributes given to the scripted controller and the checks on the
    // finished adapter. Attributes not listed are absent, so a row also shows what happens when a
    // partner attribute is missing.
    struct Case {
        const char* what;
        Attributes attributes;
        std::function<void(QorAdapter&)> check;
    };
    // A run of five blanks turns the serial number into "NA", while four blanks inside "A    B"
    // are kept. PCI numbers arrive in decimal and are shown in hex, so bus 12 becomes c. Of
    // function 17 only the low bits are used, leaving 1. The domain is put in front when it is
    // present, but without the function there is no address at all.
    const Case cases[] = {
        {"firmware without build", {{"ATTR_NAME_FIRMWARE_VERSION", "1.98"}},
         [](QorAdapter& a) { EXPECT_STREQ("1.98[0]", a.getFirmwareVersion()); }},
        {"firmware with build", {{"ATTR_NAME_FIRMWARE_VERSION", "1.98"}, {"ATTR_NAME_FIRMWARE_BUILD", "7"}},
         [](QorAdapter& a) { EXPECT_STREQ("1.98[7]", a.getFirmwareVersion()); }},
        {"five blanks", {{"ATTR_NAME_CONTROLLER_SERIAL_NUMBER", "     ABC"}},
         [](QorAdapter& a) { EXPECT_STREQ("NA", a.getSerialNumber()); }},
        {"four blanks", {{"ATTR_NAME_CONTROLLER_SERIAL_NUMBER", "A    B"}},
         [](QorAdapter& a) { EXPECT_STREQ("A    B", a.getSerialNumber()); }},
        {"vendor alone", {{"ATTR_NAME_CONTROLLER_VENDOR_ID", "0x9005"}},
         [](QorAdapter& a) { EXPECT_STREQ("0x9005", a.getDeviceName()); }},
        {"vendor and product",
         {{"ATTR_NAME_CONTROLLER_VENDOR_ID", "0x9005"}, {"ATTR_NAME_CONTROLLER_PRODUCT_ID", "0x028F"}},
         [](QorAdapter& a) { EXPECT_STREQ("0x9005 0x028F", a.getDeviceName()); }},
        {"controller name", {{"ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1"}},
         [](QorAdapter& a) { EXPECT_STREQ("STELLIX_A1", a.getDeviceVendor()); }},
        {"cache ratio", {{"ATTR_NAME_CACHE_RATIO", "ATTR_VALUE_CACHE_RATIO_10_90"}},
         [](QorAdapter& a) {
             // The two numbers at the end of "10_90" are the read share and then the write share.
             // With nothing after the prefix, as in the next row, the read share is 0.
             EXPECT_EQ(10, a.getReadCachePercentage());
             EXPECT_EQ(90, a.getWriteCachePercentage());
         }},
        {"cache ratio without number", {{"ATTR_NAME_CACHE_RATIO", "ATTR_VALUE_CACHE_RATIO_"}},
         [](QorAdapter& a) { EXPECT_EQ(0, a.getReadCachePercentage()); }},
        {"pci with domain",
         {{"ATTR_NAME_PCI_BUS", "12"}, {"ATTR_NAME_PCI_DEVICE", "0"}, {"ATTR_NAME_PCI_FUNCTION", "17"},
          {"ATTR_NAME_PCI_DOMAIN", "1"}},
         [](QorAdapter& a) { EXPECT_EQ("1:c:0:1", a.getPciAddress()); }},
        {"pci without domain",
         {{"ATTR_NAME_PCI_BUS", "12"}, {"ATTR_NAME_PCI_DEVICE", "0"}, {"ATTR_NAME_PCI_FUNCTION", "17"}},
         [](QorAdapter& a) { EXPECT_EQ("c:0:1", a.getPciAddress()); }},
        {"pci without function", {{"ATTR_NAME_PCI_BUS", "12"}, {"ATTR_NAME_PCI_DEVICE", "0"}},
         [](QorAdapter& a) { EXPECT_EQ("Not Applicable", a.getPciAddress()); }},
        {"pcie gen3 x8", {{"ATTR_NAME_PCIE_WIDTH", "8"}, {"ATTR_NAME_PCIE_GEN", "ATTR_VALUE_PCIE_GEN_GEN3"}},
         [](QorAdapter& a) {
             // The speed is 985 for each third-generation lane, and 8 * 985 = 7880. The host bus
             // getters report the same figures as the PCIe ones.
             EXPECT_EQ(7880, a.getPcieSpeed());
             EXPECT_EQ(7880, a.getHostBusSpeed());
             EXPECT_EQ(8, a.getHostBusLinkWidth());
         }},
        {"pcie other generation", {{"ATTR_NAME_PCIE_WIDTH", "8"}, {"ATTR_NAME_PCIE_GEN", "ATTR_VALUE_PCIE_GEN_GEN9"}},
         [](QorAdapter& a) {
             // An unknown generation has no speed per lane, so the speed is 0 while the width is
             // kept. In the next row the generation is missing altogether, and then the width is
             // not taken either.
             EXPECT_EQ(0, a.getPcieSpeed());
             EXPECT_EQ(8, a.getPcieLinkWidth());
         }},
        {"pcie width alone", {{"ATTR_NAME_PCIE_WIDTH", "8"}},
         [](QorAdapter& a) { EXPECT_EQ(0, a.getPcieLinkWidth()); }},
        {"relaxed check, extended delay 35",
         {{"ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE", "ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE"},
          {"ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED", "35"},
          {"ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING", "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_50"}},
         [](QorAdapter& a) {
             // The extended delay is divided by ten with the remainder dropped, so 35 becomes 3,
             // and the nonzero result goes with mode 1.
             EXPECT_EQ(3, a.getConsistencyCheckDelay());
             EXPECT_EQ(1, static_cast<int>(a.getConsistencyCheckMode()));
             EXPECT_EQ(3, static_cast<int>(a.getLatency()));
         }},
        {"relaxed check, extended delay 5",
         {{"ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE", "ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE"},
          {"ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED", "5"}},
         [](QorAdapter& a) {
             // Here 5 / 10 is 0, and a delay of 0 goes with mode 0. A small extended delay
             // therefore does not count as a running check.
             EXPECT_EQ(0, a.getConsistencyCheckDelay());
             EXPECT_EQ(0, static_cast<int>(a.getConsistencyCheckMode()));
         }},
        {"aggressive check", {{"ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE", "ATTR_VALUE_X"}},
         [](QorAdapter& a) { EXPECT_EQ(2, static_cast<int>(a.getConsistencyCheckMode())); }},
        {"latency without the aggressive attribute",
         {{"ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING", "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_DEFAULT"}},
         [](QorAdapter& a) { EXPECT_EQ(6, static_cast<int>(a.getLatency())); }},
        {"cache size 1024", {{"ATTR_NAME_CACHE_SIZE_TOTAL", "1024"}, {"ATTR_NAME_CONTROLLER_MEMORY_SIZE", "2"}},
         [](QorAdapter& a) {
             EXPECT_EQ(524288u, a.getCacheMemory());
             EXPECT_EQ(1024u, a.getInstalledMemory());
         }},
        {"temperature", {{"ATTR_NAME_CONTROLLER_TEMPERATURE", "41.7"}},
         [](QorAdapter& a) {
             // One attribute switches the sensor flag on and fills both temperature getters, with
             // 41.7 cut to 41, not rounded to 42. The record carries no thresholds, so the four
             // limits below are values the adapter supplies itself.
             EXPECT_EQ(1, a.getFeature(featHeatSensor));
             EXPECT_EQ(41, a.getHeatSensorTemperature());
             EXPECT_EQ(41, a.getHeatSensorTemperature16());
             EXPECT_EQ(97, a.getHeatSensorThresholdHi());
             EXPECT_EQ(102, a.getHeatSensorThresholdDead());
             EXPECT_EQ(92, a.getHeatSensorThresholdWarning());
             EXPECT_EQ(87, a.getHeatSensorThresholdMaxContinous());
         }},
        {"a slot beyond 32 bits is clamped", {{"ATTR_NAME_SLOT", "99999999999"}},
         [](QorAdapter& a) { EXPECT_EQ(INT32_MAX, a.getPhysicalSlot()); }},
        {"modes and priorities",
         {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_MIXED"},
          {"ATTR_NAME_REBUILD_PRIORITY", "ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM_HIGH"},
          {"ATTR_NAME_EXPAND_PRIORITY", "ATTR_VALUE_EXPAND_PRIORITY_SOMETIMES"},
          {"ATTR_NAME_PERFORMANCE_PROFILE", "ATTR_VALUE_PERFORMANCE_PROFILE_VOD"},
          {"ATTR_NAME_QUEUE_DEPTH", "ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC"},
          {"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_DISABLED"},
          {"ATTR_NAME_DRIVE_WRITE_CACHE", "ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED"},
          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
          {"ATTR_NAME_PMS_RUNNING", "ATTR_VALUE_PMS_RUNNING_TRUE"}},
         [](QorAdapter& a) {
             // Each setting is translated on its own, so one value without a match does not
             // disturb the others.
             EXPECT_EQ(5, static_cast<int>(a.getFunctionalMode()));
             EXPECT_EQ(3, static_cast<int>(a.getRebuildPriority()));
             // "SOMETIMES" is no known priority and ends up as 4, the same number the rebuild
             // priority has when it is absent.
             EXPECT_EQ(4, static_cast<int>(a.getExpandPriority()));
             EXPECT_EQ(1, a.getFeature(featPerformanceMode));
             EXPECT_EQ(21, static_cast<int>(a.getPerformanceMode()));
             EXPECT_EQ(0, a.getQueueDepth());
             // The single predictive spare attribute drives both this getter and the next one.
             EXPECT_FALSE(a.getAutoFailoverEnabled());
             EXPECT_FALSE(a.getSpareActivationMode());
             EXPECT_EQ(1, a.getGlobalPhysicalDevicesWriteCachePolicy());
             EXPECT_EQ(1, static_cast<int>(a.getAdapterStatus()));
             EXPECT_EQ(1, a.getFeature(featAdapterStatsResetCounters));
             EXPECT_TRUE(a.getStatisticDataCollectionEnabled());
         }},
        {"boot volumes",
         {{"ATTR_NAME_IS_BOOT_CONTROLLER", "ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE"},
          {"ATTR_NAME_BOOT_VOLUME_PRIMARY", "00000000000000000000000000000000"},
          {"ATTR_NAME_BOOT_VOLUME_SECONDARY", "600508B1001C0000"}},
         [](QorAdapter& a) {
             // An id of zeros reads as "None", which differs from the "NA" of an absent attribute.
             // The secondary id matches no device in this script, so it is shown as it came. The
             // discovery test at the end shows an id that does match.
             EXPECT_TRUE(a.getBootController());
             EXPECT_EQ("None", a.getPrimaryBootVolume());
             EXPECT_EQ("600508B1001C0000", a.getSecondaryBootVolume());
         }},
        {"raid 50 needs both", {{"ATTR_NAME_RAID_50_SUPPORTED", "ATTR_VALUE_RAID_50_SUPPORTED_TRUE"},
                                {"ATTR_NAME_RAID_60_SUPPORTED", "ATTR_VALUE_RAID_60_SUPPORTED_TRUE"},
                                {"ATTR_NAME_RAID_60_ENABLED", "ATTR_VALUE_RAID_60_ENABLED_TRUE"}},
         [](QorAdapter& a) {
             // The support attribute alone is not enough. RAID 50 lacks its enabled attribute and
             // stays off, whereas RAID 60 has both and is on.
             EXPECT_EQ(0, a.getFeature(featRaid50));
             EXPECT_EQ(1, a.getFeature(featRaid60));
         }},
        {"counts and texts",
         {{"ATTR_NAME_PORTS", "4"}, {"ATTR_NAME_WWN_PORT", "5000ABC"}, {"ATTR_NAME_DRIVER_VERSION", "1.2.3.4-56789xyz"},
          {"ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_FULLY_CHARGED"}},
         [](QorAdapter& a) {
             EXPECT_EQ("4", a.getNumberOfPorts());
             EXPECT_EQ("5000ABC", a.getWwnPort());
             // The port's name is used as the controller's name as well.
             EXPECT_STREQ("5000ABC", a.getControllerWWN());
             EXPECT_STREQ("1.2.3.4-567", a.getDeviceDriverVersion());
             EXPECT_EQ("Fully Charged", a.getBatteryOrCapacitorStatus());
             EXPECT_EQ("NA", a.getDataPhysicalDriveCount());
         }},
    };
    for (const Case& c : cases) {
        // All rows run through the same lines, so the label identifies the failing one. A failure
        // inside a check function is covered too, as the trace stays active until the end of the
        // iteration.
        SCOPED_TRACE(c.what);
        // A controller per row keeps attributes from leaking into the next one.
        std::unique_ptr<QorAdapter> adapter = controller(c.attributes);
        ASSERT_TRUE(adapter);
        c.check(*adapter);
    }
}

// The cache flags come from the device offering an operation, not from an attribute: both
// controllers have empty attributes and differ only in the withheld operation.
TEST_F(QorAdapterFrameworkTest, CacheFlagsFollowTheCacheSettingsOperation)
{
    std::unique_ptr<QorAdapter> offered = controller({});
    ASSERT_TRUE(offered);
    EXPECT_TRUE(device->hasOperation("OPERATION_WRITE_CACHE_SETTINGS"));
    EXPECT_EQ(1, offered->getFeature(featCacheSupport));
    EXPECT_EQ(1, offered->getFeature(featReadCacheChangeable));

    // This call also replaces the fixture's device, so the checks on the first controller had to
    // come before it, and the hasOperation check below looks at the new device.
    std::unique_ptr<QorAdapter> withheld = controller({}, "OPERATION_WRITE_CACHE_SETTINGS");
    EXPECT_FALSE(device->hasOperation("OPERATION_WRITE_CACHE_SETTINGS"));
    ASSERT_TRUE(withheld);
    EXPECT_EQ(0, withheld->getFeature(featCacheSupport));
    EXPECT_EQ(0, withheld->getFeature(featReadCacheChangeable));
}

TEST(QorSmartNameMapsTest, TablesEnterByCaseSensitiveKeyWithoutEndRows)
{
    // Needs no controller; the maps are filled directly from their tables.
    QorSmartNameMaps maps;
    maps.fill();
    EXPECT_EQ(75u, maps.general.size());
    EXPECT_EQ(2u, maps.zorvik.size());
    EXPECT_EQ(30u, maps.ocz.size());
    EXPECT_EQ(25u, maps.toshiba.size());
    EXPECT_EQ(31u, maps.sandForce.size());
    EXPECT_EQ(17u, maps.samsung.size());
    EXPECT_EQ(2u, maps.models.size());
    // at() throws for a missing key, so an absent entry fails the test instead of yielding an
    // empty name.
    EXPECT_STREQ("Power-On Hours", maps.general.at("0x09"));
    EXPECT_STREQ("Free Fall Protection", maps.general.at("0xFE"));
    EXPECT_STREQ("Media Wearout Indicator", maps.zorvik.at("0xAD"));
    EXPECT_STREQ("Total LBA Written", maps.samsung.at("0xF1"));
    EXPECT_STREQ("INTEL", maps.models.at("SSDSA2SH064G1GC"));
    // Keys are compared as written: "0xFE" was found above, but "0xfe" is not. count() is used
    // because it looks a key up without inserting it.
    EXPECT_EQ(0u, maps.general.count("0xfe"));
    // The rows that close the source tables must not become entries, or they would also raise the
    // sizes checked above.
    EXPECT_EQ(0u, maps.general.count("attributeIDMax"));
    EXPECT_EQ(0u, maps.models.count("maxModels"));

    // Filling maps that are already full must neither add nor change entries. The copy keeps the
    // first result for comparison.
    QorSmartNameMaps again = maps;
    again.fill();
    EXPECT_EQ(maps.general, again.general);
    EXPECT_EQ(maps.models, again.models);
}

} // namespace

namespace {

// The main road: discovery through the scripted framework module builds one
// framework-family controller object with its connectors and drives.
TEST_F(QorAdapterFrameworkTest, DiscoveryBuildsTheControllerWithItsChildren)
{
    // The controller() helper is left out on purpose, as it builds the adapter by hand; here
    // buildChildren has to create the adapter and its children by itself.
    Sim::ScriptedController& scripted = module().addController("ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1");
    // The boot volume "D1" is the unique id of the drive scripted below. That link is what later
    // marks the drive as a boot device and turns the id into a readable name. No build is given,
    // hence "2.10[0]".
    scripted.attributes = {{"ATTR_NAME_FIRMWARE_VERSION", "2.10"},
                           {"ATTR_NAME_BOOT_VOLUME_PRIMARY", "D1"},
                           {"ATTR_NAME_IS_BOOT_CONTROLLER", "ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE"}};
    Sim::ScriptedDevice port;
    port.type = "ATTR_VALUE_TYPE_PORT";
    port.number = 0;
    port.attributes = {{"ATTR_NAME_UNIQUE_ID", "PORT-0"}, {"ATTR_NAME_PORT_NAME", "1I"}};
    Sim::ScriptedDevice drive;
    drive.type = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
    // Becomes the device number in the drive's address and in the boot volume text.
    drive.number = 6;
    // The first eight characters of the model text, "VENDOR01", are split off as the vendor, which
    // leaves "MODEL-6" as the model.
    drive.attributes = {{"ATTR_NAME_SERIAL_NUMBER", "SN6"},
                        {"ATTR_NAME_DRIVE_MODEL", "VENDOR01MODEL-6"},
                        {"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA"},
                        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                        {"ATTR_NAME_DRIVE_UNIQUE_ID", "D1"}};
    // Assigned after both devices are complete, because the list receives copies.
    scripted.children = {port, drive};

    // A local system instead of the fixture's; the adapter and drive pointers taken from it below
    // are used only while it exists.
    QorSystem discovered;
    Ret ret(0);
    discovered.buildChildren(nullptr, ret);
    ASSERT_EQ(1u, discovered.getNumQorAdapters());
    QorAdapter* adapter = discovered.getQorAdapter(0);
    ASSERT_NE(nullptr, adapter);
    EXPECT_EQ(1, adapter->getFeature(featBrisnelController));
    EXPECT_STREQ("2.10[0]", adapter->getFirmwareVersion());
    EXPECT_EQ(1u, adapter->getConnectorCount());
    HardDrive* hardDrive = adapter->getHardDrive(0);
    ASSERT_NE(nullptr, hardDrive);
    EXPECT_STREQ("QorHardDrive", hardDrive->typeName());
    EXPECT_STREQ("SN6", hardDrive->getSerialNumber());
    EXPECT_STREQ("MODEL-6", hardDrive->getModel());
    EXPECT_EQ(6u, hardDrive->getAddr().getDeviceID());
    EXPECT_EQ(1, hardDrive->getState());
    // Shows the link from the other side: the drive itself knows that it is the primary boot
    // device.
    EXPECT_EQ(1, static_cast<int>(hardDrive->bootType));
    // The matched id is replaced by the drive's channel and device, 0 and 6, instead of being
    // shown raw as in the "boot volumes" row.
    EXPECT_EQ("Physical device 0:6", adapter->getPrimaryBootVolume());
}

} // namespace
