/*
 * Checks the publishing of surface analysis status and of the MNP delay from raw status blocks
 * combined with identify data. The surface tests build a block from four numbers, publish it
 * through a shared helper and compare attributes; one of them publishes twice to the same
 * controller to show what a later run clears and what it leaves. The MNP test runs a table in
 * which VOD support and the configured drive count decide whether the delay is published, replaced
 * by a default or removed. Controllers are often given old values first, so that a missing removal
 * shows up.
 */
#include "tests/operations/info/controller/IdentifyInfoSupport.h"

using namespace InfoTest;
using Operations::ReadArrayControllerInfo;

namespace {

struct SurfaceCase {
    const char* name;
    uint16_t delay;
    // Number of leading bytes of the status block that are defined; the parallel scan bytes count
    // only if they lie within it.
    uint32_t fixedLength;
    uint8_t maxParallel, currentParallel;
    Expected expected;
};

// Both sizes come from the buffers themselves, so a test can change a block's size without
// touching this call. A default IdentifyBlock leaves the alternate delay algorithm off.
void runSurface(Core::Device& controller, const Block& surface, const IdentifyBlock& identify)
{
    ReadArrayControllerInfo::publishSurfaceStatusInfo(
        controller, ReadArrayControllerInfo::Identify(identify.bytes.data(), identify.bytes.size()),
        Common::copy_ptr<_SURFACE_STATUS>(surface.bytes.data(), surface.bytes.size()));
}

Block surfaceStatus(uint16_t delay, uint32_t fixedLength, uint8_t maxParallel, uint8_t currentParallel)
{
    Block block(8192);
    // The two parallel scan bytes sit next to each other, maximum at 1446 and current at 1447, so
    // a defined length of 1448 is the smallest that covers both.
    block.set(100, 2, delay).set(1430, 4, fixedLength).set(1446, 1, maxParallel).set(1447, 1, currentParallel);
    return block;
}

TEST(SurfaceStatus, DelayAggressiveModeAndParallelScans)
{
    const std::string no = "ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE";
    const std::string yes = "ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_TRUE";
    const std::string unsupported = "ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_FALSE";
    // The extended delay is the raw number, while the plain one is a tenth of it, rounded down: 9
    // gives "0", 300 gives "30" and 65535 gives "6553". Of the delays checked for it, only 1 means
    // aggressive mode. Parallel scans need a maximum above one as well as a long enough block: at
    // length 1447 the maximum is covered but the current count is not, and neither is published.
    const SurfaceCase cases[] = {
        {"delay 0", 0, 0, 0, 0,
         {{"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "0"}, {"ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED", "0"},
          {"ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE", no}, {"ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED", unsupported}}},
        {"delay 1 is aggressive", 1, 0, 0, 0,
         {{"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "0"}, {"ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED", "1"},
          {"ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE", yes}}},
        {"delay 9", 9, 0, 0, 0,
         {{"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "0"}, {"ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED", "9"},
          {"ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE", no}}},
        {"delay 300", 300, 0, 0, 0,
         {{"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "30"}, {"ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED", "300"}}},
        {"delay 65535", 65535, 0, 0, 0,
         {{"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "6553"}, {"ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED", "65535"}}},
        {"parallel bytes outside the defined part", 5, 1447, 4, 2,
         {{"ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED", unsupported},
          {"ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT", ""}, {"ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT", ""}}},
        {"one drive at a time", 5, 1448, 1, 1,
         {{"ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED", unsupported},
          {"ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT", ""}}},
        {"parallel scans", 5, 1448, 2, 1,
         {{"ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED", "ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_TRUE"},
          {"ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT", "1"}, {"ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT", "2"}}},
    };
    for (const SurfaceCase& c : cases) {
        auto controller = SchemaTest::controller("1");
        // Counts of an earlier run go when this one finds no parallel scans.
        controller->Receive(Core::Attribute("ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT", "3"));
        // The old counts 3 and 4 differ from the 1 and 2 that the supported case expects, so a
        // leftover cannot pass for a new value.
        controller->Receive(Core::Attribute("ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT", "4"));
        runSurface(*controller, surfaceStatus(c.delay, c.fixedLength, c.maxParallel, c.currentParallel),
                   IdentifyBlock());
        expectAttributes(*controller, c.expected, c.name);
    }
}

TEST(SurfaceStatus, AlternateDelayAlgorithmPublishesNothing)
{
    auto controller = SchemaTest::controller("1");
    // This first run, with the flag off, fills in all six attributes checked below, which gives
    // the second run something to clear.
    runSurface(*controller, surfaceStatus(300, 1448, 4, 2), IdentifyBlock());
    IdentifyBlock identify;
    // Bit 11, or 0x800, selects the alternate delay algorithm.
    identify.field("dwYetMoreControllerFlags", 1u << 11);
    // A delay of 1 would normally publish an extended delay of "1" and aggressive mode. Finding
    // 300 and FALSE afterwards therefore shows that this run wrote neither.
    runSurface(*controller, surfaceStatus(1, 1448, 4, 2), identify);
    expectAttributes(*controller,
                     {{"ATTR_NAME_SURFACE_ANALYSIS_DELAY", ""},
                      {"ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED", ""},
                      {"ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT", ""},
                      {"ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT", ""},
                      // Never cleared: the earlier run's values stand.
                      {"ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED", "300"},
                      {"ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE", "ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE"}},
                     "alternate algorithm");
}

struct MnpCase {
    const char* name;
    const char* vod; // "" leaves it absent
    // 0xFF is a marker rather than a count: the number of drives is then taken from extendedCount.
    uint8_t configured;
    uint16_t extendedCount, delay;
    const char* expected;
};

TEST(MNPStatus, DelayWithVODSupportAndConfiguredDrives)
{
    // With VOD support and at least one drive, the block's delay is published as it is, even 0.
    // With no drive the result is "60" whatever the block says: 0xFF with an extended count of 0
    // ignores the 7.
    const MnpCase cases[] = {
        {"no VOD support", "", 2, 0, 30, ""},
        {"VOD support false", "ATTR_VALUE_VOD_SUPPORTED_FALSE", 2, 0, 30, ""},
        {"configured drives", "ATTR_VALUE_VOD_SUPPORTED_TRUE", 2, 0, 30, "30"},
        {"no configured drive takes the default", "ATTR_VALUE_VOD_SUPPORTED_TRUE", 0, 0, 30, "60"},
        {"extended count", "ATTR_VALUE_VOD_SUPPORTED_TRUE", 0xFF, 3, 0, "0"},
        {"extended count of none", "ATTR_VALUE_VOD_SUPPORTED_TRUE", 0xFF, 0, 7, "60"},
    };
    for (const MnpCase& c : cases) {
        auto controller = SchemaTest::controller("1");
        // The cases without VOD support expect an empty result, so this old value has to be
        // removed, not just left unwritten.
        controller->Receive(Core::Attribute("ATTR_NAME_MNP_DELAY", "99"));
        // Looks at the first character, so vod may be empty but must not be null.
        if (*c.vod)
            controller->Receive(Core::Attribute("ATTR_NAME_VOD_SUPPORTED", c.vod));
        IdentifyBlock identify;
        identify.field("bConfiguredLogicalDrives", c.configured).field("wExtendedLogicalUnitCount", c.extendedCount);
        Block mnp(512);
        // The words before the delay hold 1 and 2, results no case expects, so a read from the
        // wrong offset fails the comparison.
        mnp.set(0, 2, 1).set(2, 2, 2).set(4, 2, c.delay);
        ReadArrayControllerInfo::publishMNPStatusInfo(
            *controller, ReadArrayControllerInfo::Identify(identify.bytes.data(), identify.bytes.size()),
            Common::copy_ptr<_MNP_STATUS>(mnp.bytes.data(), mnp.bytes.size()));
        expectAttributes(*controller, {{"ATTR_NAME_MNP_DELAY", c.expected}}, c.name);
    }
}

} // namespace
