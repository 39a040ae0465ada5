// A firmware-API controller's attributes in the order the configuration
// XML carries them, and the ones only some controllers write.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Interface/serialisation/Writer.h"
#include "tests/RaidModel/Implementation/Qor/FirmwareControllerWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every attribute written, as name and text, in order.
class RecordingWriter : public Writer {
public:
    // Kept as a list rather than a map, so that both the order and any repeated name survive for
    // the checks.
    std::vector<std::pair<std::string, std::string>> attributes;

    // Every value is reduced to text here, so a test compares strings and does not see which write
    // method was used, except where the text differs.
    void put(const char* name, std::string value) { attributes.emplace_back(name, std::move(value)); }
    // The character is promoted to int, so 'A' is recorded as "65", not as the letter.
    void writeChar(const char* n, char v) override { put(n, std::to_string(v)); }
    void writeUChar(const char* n, unsigned char v) override { put(n, std::to_string(v)); }
    void writeLong(const char* n, long v) override { put(n, std::to_string(v)); }
    void writeULong(const char* n, unsigned long v) override { put(n, std::to_string(v)); }
    void writeShort(const char* n, short v) override { put(n, std::to_string(v)); }
    void writeUShort(const char* n, unsigned short v) override { put(n, std::to_string(v)); }
    void writeInt(const char* n, int v) override { put(n, std::to_string(v)); }
    void writeUInt(const char* n, unsigned int v) override { put(n, std::to_string(v)); }
    // Recorded in decimal like the other integers: 0x10 becomes "16". Expected values must
    // therefore not be given in hex.
    void writeUIntHex(const char* n, unsigned int v) override { put(n, std::to_string(v)); }
    // std::to_string gives six decimals, so 1.5 is recorded as "1.500000".
    void writeFloat(const char* n, float v) override { put(n, std::to_string(v)); }
    void writeDouble(const char* n, double v) override { put(n, std::to_string(v)); }
    void writeU64(const char* n, unsigned long long v) override { put(n, std::to_string(v)); }
    void writeI64(const char* n, long long v) override { put(n, std::to_string(v)); }
    void writeBlockT(const char* n, unsigned long long v) override { put(n, std::to_string(v)); }
    void writeBool(const char* n, bool v) override { put(n, v ? "true" : "false"); }
    // A null text is recorded as an empty one, since building a std::string from null is
    // undefined. The two cannot be told apart afterwards.
    void writeString(const char* n, const char* v) override { put(n, v != nullptr ? v : ""); }
    void writeASCIIString(const char* n, char* v) override { put(n, v != nullptr ? v : ""); }
    // Nested objects, addresses, trees, raw strings and tags leave no record, so the list holds
    // just what is written as a named attribute.
    void writeObject(const RaidObject*) override {}
    void writeObject(const RaidObject&) override {}
    void writeObject(const Addr*) override {}
    void writeObject(const Addr&) override {}
    void writeAddr(const Addr*) override {}
    void writeAddrDefinedIDsOnly(const Addr&) override {}
    void writeAddr(const Addr&) override {}
    void writeTree(const RaidObject*) override {}
    void writeTree(const RaidObject&) override {}
    void writeRawString(const char*) override {}
    // The name is kept for the order checks, but the bytes are dropped; a value check on a binary
    // attribute would see "".
    void writeBinary(const char* n, const char*, unsigned long) override { put(n, ""); }
    void addTag(const char*) override {}

    // The names from `first` on, `count` of them.
    std::vector<std::string> namesFrom(const std::string& first, size_t count) const
    {
        std::vector<std::string> names;
        // The run starts at the first attribute of that name. If there is none, the result is
        // empty; if the list ends early, it is shorter than asked. Either way the comparison with
        // the expected names fails rather than reading past the end.
        auto at = std::find_if(attributes.begin(), attributes.end(), [&](const auto& a) { return a.first == first; });
        for (; at != attributes.end() && names.size() < count; ++at)
            names.push_back(at->first);
        return names;
    }
    bool has(const std::string& name) const
    {
        return std::any_of(attributes.begin(), attributes.end(), [&](const auto& a) { return a.first == name; });
    }
    std::string value(const std::string& name) const
    {
        // With a repeated name, the first one written wins.
        for (const auto& a : attributes)
            if (a.first == name)
                return a.second;
        // A marker instead of "" keeps a missing attribute apart from one written with empty text,
        // which the RAID 6 test relies on.
        return "<absent>";
    }
};

using QorAdapterWritersTest = QorTest::FirmwareControllerWorld;

// The order is checked in separate runs of neighbouring names. Within a run an added, dropped or
// moved attribute fails the test; what stands between the runs is left open.
TEST_F(QorAdapterWritersTest, AttributesFollowTheBaseInTheirOrder)
{
    RecordingWriter w;
    controller->writeTo(&w);
    const std::vector<std::string> head = {
        "hasFilterDriver", "maxConfiguredDrives", "maxGlobalSpares", "deviceVendor", "deviceName",
        "pciVendorID", "pciDeviceID", "pciSubVendor", "pciSubDevice", "reservedInBeginning", "reservedInEnd",
        "installedMemory", "cacheMemory", "isClustered", "batStatus", "batTempWarning",
        "batReconditionRequired", "batFullCapacity", "batRemainingCapacity", "batCurrentDraw", "blbuPresent",
        "blbuStatus", "maxDedicatedSparesPerLogicalDrive", "maxLogicalDriveMembers", "maxRaid0Members",
        "maxRaid5Members", "maxRaidVolumeMembers", "maxSpannedVolumeMembers", "maxStripeSize",
        "maxTopLevelLogicalDrives", "maxSnapshots", "minStripeSize", "fsaBuildNum", "asyncRescanActive",
        "dataScrubbingActive", "copyBackEnabled", "versionMatchStatus", "maxNumPhy", "maxSasPorts", "serialNum0",
        "serialNum1", "serialNumber", "vpdAssemblyPn", "vpdFruPn", "vpdBatteryFruPn", "vpdECVersion",
        "dataScrubErrCount", "dataScrubFixedErrCount", "dataScrubRate", "fsaApiBuildNum", "fsaApiVersion",
        "stagedFwBuildNum", "stagedFwVersion"};
    EXPECT_EQ(w.namesFrom("hasFilterDriver", head.size()), head);
    EXPECT_EQ(w.namesFrom("maxRaid10Members", 4),
              (std::vector<std::string>{"maxRaid10Members", "maxRaid50Members", "maxRaid60Members", "fsaAvailability"}));
    // Starts at the name that ended the previous run, which joins the two into one sequence of
    // eight names from maxRaid10Members to fsaSupportedOptions2.
    EXPECT_EQ(w.namesFrom("fsaAvailability", 5),
              (std::vector<std::string>{"fsaAvailability", "fsaOem", "fsaOemId", "fsaSupportedOptions",
                                        "fsaSupportedOptions2"}));
    EXPECT_EQ(w.namesFrom("globalPhysicalDevicesWriteCachePolicy", 5),
              (std::vector<std::string>{"globalPhysicalDevicesWriteCachePolicy", "globalMaxSASPhyLinkRate",
                                        "maxSimpleVolumes", "controllerModeSupportsTembra", "fairnessMode"}));
    // Compared with the simulated controller's own option word, so the check follows the model
    // instead of repeating a constant.
    EXPECT_EQ(w.value("fsaSupportedOptions"), std::to_string(model().options));
    EXPECT_EQ(w.value("vpdFruPn"), "FRU00001");
    // Without the heat sensor, the fairness feature and the global link
    // rate feature.
    EXPECT_FALSE(w.has("heatSensorTemperature"));
    EXPECT_FALSE(w.has("fainressReadIo256KTo512K"));
    // The mode itself is written even without the fairness feature; the range attribute checked
    // above is not.
    EXPECT_EQ(w.value("fairnessMode"), "0");
    EXPECT_EQ(w.value("globalMaxSASPhyLinkRate"), "13");
    EXPECT_FALSE(w.has("raid6DriveCounts"));
}

TEST_F(QorAdapterWritersTest, RaidSixTablesOnlyOnFirmwareApiControllers)
{
    // Features are set on the controller object after it is built, and writeTo must consult them
    // on each call. The fixture is new for each test, so the settings do not reach the others.
    controller->setFeature(featRaid6, 1);
    controller->setFeature(static_cast<FeatureEnum>(47), 1);
    RecordingWriter w;
    controller->writeTo(&w);
    // An empty value still proves that the attribute was written, because a missing one would read
    // "<absent>".
    EXPECT_EQ(w.value("raid6DriveCounts"), "") << "an options record of no entries";
    EXPECT_FALSE(w.has("raid6RSDriveCounts"));
    // The test above finds heatSensorTemperature absent without these features; here the
    // temperature and its five thresholds must follow one another.
    EXPECT_EQ(w.namesFrom("heatSensorTemperature", 6),
              (std::vector<std::string>{"heatSensorTemperature", "heatSensorThresholdLo", "heatSensorThresholdHi",
                                        "heatSensorThresholdDead", "heatSensorThresholdWarning",
                                        "heatSensorThresholdMaxContinous"}));

    // The RAID 6 feature stays on, so the absences below come from this switch alone.
    controller->setFeature(featBrisnelController, 1);
    // A fresh recorder is needed, as the first one still holds raid6DriveCounts from the earlier
    // write.
    RecordingWriter framework;
    controller->writeTo(&framework);
    EXPECT_FALSE(framework.has("maxRaid6Members"));
    EXPECT_FALSE(framework.has("raid6DriveCounts"));
}

TEST_F(QorAdapterWritersTest, UserConfigurationCarriesItsOwnSet)
{
    RecordingWriter w;
    controller->writeToXML(&w);
    const std::vector<std::string> names = {
        "deviceName", "dataScrubbingActive", "dataScrubRate", "copyBackEnabled", "pmStayAwakeEnabled", "pmEnabled",
        "pmStayAwakeDaysSupported", "pmStayAwakeMainEnabled", "pmStayAwakeDays", "numTembraAssignedDrives",
        "TembraFlushAndFetchRate", "dirtyPageThresholdValue", "sataNCQSupported", "sataNCQEnabled",
        "isTembraDirtyStatus", "StatisticDataCollectionEnabled", "TembraReadCachePoolSize", "TembraBgCheckEnabled",
        "automaticFailOver", "globalPhysicalDevicesWriteCachePolicy", "globalMaxSASPhyLinkRate",
        "ddrCachePreservationEnabled", "cpldVersionLoaded", "cpldVersionInFlash", "seepromVersionLoaded",
        "seepromVersionInFlash"};
    // The comparison starts at the second expected name, hence size minus one: 25 of the 26 names,
    // in one unbroken run.
    EXPECT_EQ(w.namesFrom("dataScrubbingActive", names.size() - 1),
              std::vector<std::string>(names.begin() + 1, names.end()));
    // Written as a word; through writeBool it would have been recorded as "false".
    EXPECT_EQ(w.value("ddrCachePreservationEnabled"), "Disabled");
}

} // namespace
