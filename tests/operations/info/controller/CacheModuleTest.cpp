#include "transport/records/bmic/cache/CacheConfigStatusLayout.h"
#include "tests/operations/info/controller/IdentifyInfoSupport.h"

using namespace InfoTest;
using Operations::ReadArrayControllerInfo;

namespace {

namespace C = StructureLayouts::CacheConfigStatusLayout;

struct CacheCase {
    const char* name;
    std::function<void(Block& cache, IdentifyBlock& identify, Schema::ArrayController& controller)> setup;
    Expected expected;
    const char* controllerState = ""; // "" expects none
};

void runCacheCase(const CacheCase& c, const std::string& controllerName = "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1")
{
    auto controller = SchemaTest::controller("1");
    controller->Receive(Core::Attribute("ATTR_NAME_CONTROLLER_NAME", controllerName));
    Block cache(512);
    IdentifyBlock identify;
    c.setup(cache, identify, *controller);
    ReadArrayControllerInfo read;
    read.publishAcceleratorInfo(*controller, Common::copy_ptr<_CACHE_CONFIG_STATUS>(cache.bytes.data(), 512),
                                ReadArrayControllerInfo::Identify(identify.bytes.data(), identify.bytes.size()));
    expectAttributes(*controller, c.expected, c.name);
    EXPECT_EQ(c.controllerState, controller->getValueFor("ATTR_NAME_CONTROLLER_STATE")) << c.name;
}

void boardWith(Block& cache, uint32_t flags, uint16_t code = 0)
{
    cache.set(C::bBoardPresent, 1, 1).set(C::dwCacheFlags, 4, flags).set(C::wCacheDisableCode, 2, code);
}

TEST(CacheModule, StatusStateBatteriesAndPermissions)
{
    const CacheCase cases[] = {
        {"configured", [](Block& c, IdentifyBlock&, Schema::ArrayController&) { boardWith(c, 0x1); },
         {{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_OK"},
          {"ATTR_NAME_CACHE_DISABLED", "ATTR_VALUE_CACHE_DISABLED_FALSE"},
          {"ATTR_NAME_CACHE_STATE", ""},
          {"ATTR_NAME_CACHE_BOARD_PRESENT", "ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE"},
          {"ATTR_NAME_BATTERY_PACK_COUNT", "0"},
          {"ATTR_NAME_BATTERY_STATUS", ""},
          {"ATTR_NAME_WAIT_FOR_CACHE_ROOM", ""},
          {"ATTR_NAME_FIRMWARE_CAN_WAIT_FOR_CACHE_ROOM", "ATTR_VALUE_FIRMWARE_CAN_WAIT_FOR_CACHE_ROOM_FALSE"},
          {"ATTR_NAME_NO_BATTERY_WRITE_CACHE", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_DISABLED"},
          {"ATTR_NAME_VORUVADOVA_INSTALLED", ""}}},
        {"permanently disabled, low batteries", [](Block& c, IdentifyBlock&, Schema::ArrayController&) { boardWith(c, 0x6, 1); },
         {{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED"},
          {"ATTR_NAME_CACHE_DISABLED", "ATTR_VALUE_CACHE_DISABLED_TRUE"},
          {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES"}}},
        {"disabled but configured", [](Block& c, IdentifyBlock&, Schema::ArrayController&) { boardWith(c, 0x7, 1); },
         {{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_OK"},
          {"ATTR_NAME_CACHE_DISABLED", "ATTR_VALUE_CACHE_DISABLED_TRUE"},
          {"ATTR_NAME_CACHE_STATE", ""}}},
        {"not configured", [](Block& c, IdentifyBlock&, Schema::ArrayController&) { boardWith(c, 0x0, 17); },
         {{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED"}, {"ATTR_NAME_CACHE_STATE", ""}}},
        {"wrong board", [](Block& c, IdentifyBlock&, Schema::ArrayController&) { boardWith(c, 0x2, 0); },
         {{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED"},
          {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_WRONG_BOARD"}},
         "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
        {"wrong board with a dirty cache",
         [](Block& c, IdentifyBlock& i, Schema::ArrayController& ac) {
             boardWith(c, 0x2, 0);
             c.set(C::bDetailedVoruvadovaHardwareStatus + 2, 1, 1).set(C::bCacheAutoRev, 1, 9);
             i.feature(3, 0x06);
             ac.Receive(Core::Attribute("ATTR_NAME_LOGICAL_DRIVE_COUNT", "2"));
         },
         {{"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_DIRTY_MERCAN_CACHE"},
          {"ATTR_NAME_CACHE_AUTO_REVISION", "9"}}},
        {"dirty bit without logical drives",
         [](Block& c, IdentifyBlock& i, Schema::ArrayController& ac) {
             boardWith(c, 0x2, 0);
             c.set(C::bDetailedVoruvadovaHardwareStatus + 2, 1, 1);
             i.feature(3, 0x06);
             ac.Receive(Core::Attribute("ATTR_NAME_LOGICAL_DRIVE_COUNT", "0"));
         },
         {{"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_WRONG_BOARD"}},
         "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
        {"auto revision not reported", [](Block& c, IdentifyBlock& i, Schema::ArrayController&) { boardWith(c, 1); i.feature(3, 0x02); },
         {{"ATTR_NAME_CACHE_AUTO_REVISION", ""}}},
        {"read error, then an incompatible module",
         [](Block& c, IdentifyBlock&, Schema::ArrayController&) { boardWith(c, 0x80002, 17); },
         {{"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_INCOMPATIBLE_CACHE_MODULE"}},
         "ATTR_VALUE_CONTROLLER_STATE_INCOMPATIBLE_CACHE_MODULE_ATTACHED"},
        {"read error", [](Block& c, IdentifyBlock&, Schema::ArrayController&) { boardWith(c, 0x2, 17); },
         {{"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_READ_ERROR"}},
         "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
        {"code 40", [](Block& c, IdentifyBlock&, Schema::ArrayController&) { boardWith(c, 0x4, 40); },
         {{"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_RUN_KWT"}}},
        {"code 9", [](Block& c, IdentifyBlock&, Schema::ArrayController&) { boardWith(c, 0x2, 9); },
         {{"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_RUN_KWT"}}},
        {"bit 12 means nothing", [](Block& c, IdentifyBlock&, Schema::ArrayController&) { boardWith(c, 0x1001); },
         {{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_OK"}, {"ATTR_NAME_CACHE_STATE", ""}}},
        {"error bits and flash detached", [](Block& c, IdentifyBlock&, Schema::ArrayController&) { boardWith(c, 0x20019); },
         {{"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_ERROR_POSSIBLE_DATA_LOSS_FROM_LOW_BATT"},
          {"ATTR_NAME_FLASH_MEMORY_DETACHED", "ATTR_VALUE_FLASH_MEMORY_DETACHED_TRUE"}}},
        {"failsafe speed",
         [](Block& c, IdentifyBlock& i, Schema::ArrayController&) {
             boardWith(c, 0x1);
             i.filledTo(512).field("dwEvenMoreControllerFlags", 0x08000000);
         },
         {{"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DEGRADED_MODULE_RUNNING_AT_FAILSAFE_SPEED"}}},
        {"permissions and voruvadova",
         [](Block& c, IdentifyBlock& i, Schema::ArrayController&) {
             boardWith(c, 0x10001);
             c.set(C::bCacheSupportFlags, 1, 0x24).set(C::bCacheConfigurationFlags, 1, 0x06);
             i.field("dwYetMoreControllerFlags", 0x80000000u);
         },
         {{"ATTR_NAME_WAIT_FOR_CACHE_ROOM", "ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE"},
          {"ATTR_NAME_FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE", "ATTR_VALUE_FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE_TRUE"},
          {"ATTR_NAME_VORUVADOVA_SUPPORTED", "ATTR_VALUE_VORUVADOVA_SUPPORTED_TRUE"},
          {"ATTR_NAME_VORUVADOVA_INSTALLED", "ATTR_VALUE_VORUVADOVA_INSTALLED_TRUE"},
          {"ATTR_NAME_NO_BATTERY_WRITE_CACHE", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED"}}},
        {"two batteries charged", [](Block& c, IdentifyBlock&, Schema::ArrayController&) {
             boardWith(c, 1); c.set(C::wBatteryCount, 2, 2).set(C::wBatteryStatus, 2, 3); },
         {{"ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_OK"}, {"ATTR_NAME_BATTERY_PACK_COUNT", "2"},
          {"ATTR_NAME_BATTERY_FAILED_LIST", ""}}},
        {"one of two charged", [](Block& c, IdentifyBlock&, Schema::ArrayController&) {
             boardWith(c, 1); c.set(C::wBatteryCount, 2, 2).set(C::wBatteryStatus, 2, 1); },
         {{"ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_NOT_FULLY_CHARGED"}}},
        {"failed batteries", [](Block& c, IdentifyBlock&, Schema::ArrayController&) {
             boardWith(c, 1); c.set(C::wBatteryCount, 2, 3).set(C::wBatteryStatus, 2, 7).set(C::wFailedBatteries, 2, 5); },
         {{"ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_FAILED"}, {"ATTR_NAME_BATTERY_FAILED_LIST", "0 2"}}},
        {"no board",
         [](Block& c, IdentifyBlock&, Schema::ArrayController& ac) {
             c.set(C::wBatteryCount, 2, 2);
             ac.setTransformationMemorySize(300000);
             ac.Receive(Core::Attribute("ATTR_NAME_CACHE_SIZE_TOTAL", "stale"));
         },
         {{"ATTR_NAME_CACHE_STATUS", ""},
          {"ATTR_NAME_CACHE_BOARD_PRESENT", "ATTR_VALUE_CACHE_BOARD_PRESENT_FALSE"},
          {"ATTR_NAME_TRANSFORMATION_CACHE_SIZE", "600000"},
          {"ATTR_NAME_POWERLESS_TRANSFORMATION_SUPPORT", "ATTR_VALUE_POWERLESS_TRANSFORMATION_SUPPORT_FALSE"},
          {"ATTR_NAME_BATTERY_PACK_COUNT", ""},
          {"ATTR_NAME_CACHE_SIZE_TOTAL", ""},
          {"ATTR_NAME_CACHE_DISABLED", ""}}},
    };
    for (const CacheCase& c : cases)
        runCacheCase(c);
}

TEST(CacheModule, SizesTransformationMemoryAndRatio)
{
    auto sizes = [](uint16_t total, uint8_t shift, uint16_t nonBacked, uint8_t readPercent, uint8_t writePercent) {
        return [=](Block& c) {
            boardWith(c, 1);
            c.set(C::wTotalMemorySize, 2, total).set(C::bMemorySizeShiftFactor, 1, shift)
                .set(C::wNonBatteryBackedMemorySize, 2, nonBacked).set(C::wReadCacheSize, 2, total / 4)
                .set(C::wWriteCacheSize, 2, total / 2).set(C::bPercentReadCache, 1, readPercent)
                .set(C::bPercentWriteCache, 1, writePercent);
        };
    };
    struct Case {
        const char* name;
        std::function<void(Block&)> cache;
        std::function<void(IdentifyBlock&, Schema::ArrayController&)> other;
        Expected expected;
        std::string controllerName = "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1";
    } const cases[] = {
        {"shift 0, sum 98", sizes(1024, 0, 0, 25, 73), [](IdentifyBlock&, Schema::ArrayController&) {},
         {{"ATTR_NAME_CACHE_SIZE_TOTAL", "2048"}, {"ATTR_NAME_CACHE_SIZE_READ", "512"},
          {"ATTR_NAME_CACHE_SIZE_WRITE", "1024"}, {"ATTR_NAME_CACHE_SIZE_TOTAL_BBBWC", "2048"},
          {"ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC", "0"}, {"ATTR_NAME_CACHE_HAS_BBWC", "ATTR_VALUE_CACHE_HAS_BBWC_TRUE"},
          {"ATTR_NAME_CACHE_PARITY_READ_ERRORS", "0"}}},
        {"shift 2, sum 99", sizes(256, 2, 0, 25, 74), [](IdentifyBlock&, Schema::ArrayController&) {},
         {{"ATTR_NAME_CACHE_SIZE_TOTAL", "2048"}, {"ATTR_NAME_CACHE_SIZE_READ", ""}, {"ATTR_NAME_CACHE_SIZE_WRITE", ""}}},
        {"sum 100, ratio from the firmware", sizes(1024, 0, 0, 30, 70),
         [](IdentifyBlock& i, Schema::ArrayController&) { i.field("bConfiguredLogicalDrives", 1); },
         {{"ATTR_NAME_CACHE_SIZE_READ", ""}, {"ATTR_NAME_CACHE_RATIO", "ATTR_VALUE_CACHE_RATIO_30_70"},
          {"ATTR_NAME_DEFAULT_CACHE_RATIO", "ATTR_VALUE_CACHE_RATIO_50_50"}}},
        {"split sizes without a total", sizes(1024, 0, 0, 50, 50),
         [](IdentifyBlock& i, Schema::ArrayController&) { i.filledTo(512).field("dwEvenMoreControllerFlags", 0x2000); },
         {{"ATTR_NAME_CACHE_SIZE_TOTAL", ""}, {"ATTR_NAME_CACHE_SIZE_READ", "512"}}},
        {"nothing battery backed", sizes(1024, 0, 1024, 0, 0),
         [](IdentifyBlock& i, Schema::ArrayController&) { i.field("bConfiguredLogicalDrives", 1); },
         {{"ATTR_NAME_CACHE_SIZE_TOTAL_BBBWC", "0"}, {"ATTR_NAME_CACHE_HAS_BBWC", "ATTR_VALUE_CACHE_HAS_BBWC_FALSE"},
          {"ATTR_NAME_DEFAULT_CACHE_RATIO", "ATTR_VALUE_CACHE_RATIO_100_0"},
          {"ATTR_NAME_CACHE_RATIO", "ATTR_VALUE_CACHE_RATIO_25_50"}}},
        {"ratio shares rounded",
         [](Block& c) {
             boardWith(c, 1);
             c.set(C::wTotalMemorySize, 2, 1024).set(C::wReadCacheSize, 2, 337).set(C::wWriteCacheSize, 2, 687)
                 .set(C::bDefaultPercentReadCache, 1, 10);
         },
         [](IdentifyBlock& i, Schema::ArrayController&) { i.field("bConfiguredLogicalDrives", 0xFF).field("wExtendedLogicalUnitCount", 3); },
         {{"ATTR_NAME_CACHE_RATIO", "ATTR_VALUE_CACHE_RATIO_30_65"},
          {"ATTR_NAME_DEFAULT_CACHE_RATIO", "ATTR_VALUE_CACHE_RATIO_10_0"}}},
        {"no logical drive: the default ratio", sizes(1024, 0, 0, 30, 70),
         [](IdentifyBlock& i, Schema::ArrayController&) { i.field("bConfiguredLogicalDrives", 0xFF); },
         {{"ATTR_NAME_CACHE_RATIO", "ATTR_VALUE_CACHE_RATIO_50_50"}}},
        {"no sizes", [](Block& c) { boardWith(c, 1); c.set(C::wTotalMemorySize, 2, 64); },
         [](IdentifyBlock& i, Schema::ArrayController&) { i.field("bConfiguredLogicalDrives", 1); },
         {{"ATTR_NAME_CACHE_RATIO", "ATTR_VALUE_CACHE_RATIO_100_0"}}},
        {"sizes without a total", [](Block& c) { boardWith(c, 1); c.set(C::wReadCacheSize, 2, 10).set(C::wNonBatteryBackedMemorySize, 2, 1); },
         [](IdentifyBlock& i, Schema::ArrayController&) { i.field("bConfiguredLogicalDrives", 1); },
         {{"ATTR_NAME_CACHE_RATIO", "ATTR_VALUE_CACHE_RATIO_50_50"}}},
        {"no ratio for this model", sizes(1024, 0, 0, 30, 70), [](IdentifyBlock&, Schema::ArrayController&) {},
         {{"ATTR_NAME_CACHE_RATIO", ""}, {"ATTR_NAME_DEFAULT_CACHE_RATIO", ""}, {"ATTR_NAME_CACHE_SIZE_TOTAL", "2048"}},
         "ATTR_VALUE_CONTROLLER_NAME_TROLLAN_H1"},
        {"transformation memory capped without a board flag",
         [](Block& c) { boardWith(c, 1); c.set(C::wTotalMemorySize, 2, 40000).set(C::wBatteryCount, 2, 1).set(C::wBatteryStatus, 2, 1); },
         [](IdentifyBlock&, Schema::ArrayController&) {},
         {{"ATTR_NAME_TRANSFORMATION_CACHE_SIZE", "65535"}, {"ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_OK"}}},
        {"transformation memory with the board flag",
         [](Block& c) { boardWith(c, 1); c.set(C::wTotalMemorySize, 2, 40000).set(C::wBatteryCount, 2, 1).set(C::wBatteryStatus, 2, 1); },
         [](IdentifyBlock& i, Schema::ArrayController&) { i.field("bControllerFlags", 0x04); },
         {{"ATTR_NAME_TRANSFORMATION_CACHE_SIZE", "80000"}}},
        {"transformation memory of the controller",
         [](Block& c) { boardWith(c, 1); c.set(C::wTotalMemorySize, 2, 40000).set(C::wBatteryCount, 2, 1).set(C::wBatteryStatus, 2, 1); },
         [](IdentifyBlock& i, Schema::ArrayController& ac) { i.field("bControllerFlags", 0x04); ac.setTransformationMemorySize(100); },
         {{"ATTR_NAME_TRANSFORMATION_CACHE_SIZE", "200"}}},
        {"no battery, no powerless transform", sizes(1024, 0, 0, 0, 0), [](IdentifyBlock&, Schema::ArrayController&) {},
         {{"ATTR_NAME_TRANSFORMATION_CACHE_SIZE", "0"}}},
    };
    for (const Case& c : cases) {
        const auto cache = c.cache;
        const auto other = c.other;
        runCacheCase({c.name, [cache, other](Block& b, IdentifyBlock& i, Schema::ArrayController& ac) { cache(b); other(i, ac); },
                      c.expected},
                     c.controllerName);
    }
}

TEST(CacheModule, SurfaceAnalysisFirmwareByModelAndVersion)
{
    struct Case {
        const char* name;
        const char* version;
        const char* requiresUpdate;
    } const cases[] = {
        {"ATTR_VALUE_CONTROLLER_NAME_STELLIX_A5", "1.74", "ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_FALSE"},
        {"ATTR_VALUE_CONTROLLER_NAME_STELLIX_A5", "1.70", "ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_TRUE"},
        {"ATTR_VALUE_CONTROLLER_NAME_MERCAN_M1", "v5.20", "ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_TRUE"},
        {"ATTR_VALUE_CONTROLLER_NAME_MERCAN_M1", " 5.18 (b)", "ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_FALSE"},
        {"ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1", "0.1", "ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_FALSE"},
    };
    for (const Case& c : cases) {
        const std::string version = c.version;
        runCacheCase({c.name,
                      [version](Block& b, IdentifyBlock&, Schema::ArrayController& ac) {
                          boardWith(b, 1);
                          ac.Receive(Core::Attribute("ATTR_NAME_FIRMWARE_VERSION", version));
                      },
                      {{"ATTR_NAME_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE", c.requiresUpdate}}},
                     c.name);
    }
    // The early-firmware model's board flag: cleared below 1.22.
    for (const char* version : {"1.20", "1.30"}) {
        const std::string text = version;
        runCacheCase({version,
                      [text](Block& b, IdentifyBlock& i, Schema::ArrayController& ac) {
                          boardWith(b, 1);
                          b.set(C::wTotalMemorySize, 2, 40000).set(C::wBatteryCount, 2, 1).set(C::wBatteryStatus, 2, 1);
                          i.field("bControllerFlags", 0x04);
                          ac.Receive(Core::Attribute("ATTR_NAME_FIRMWARE_VERSION", text));
                      },
                      {{"ATTR_NAME_TRANSFORMATION_CACHE_SIZE", text == "1.20" ? "65535" : "80000"}}},
                     "ATTR_VALUE_CONTROLLER_NAME_DOZNER_D1");
    }
}

} // namespace
