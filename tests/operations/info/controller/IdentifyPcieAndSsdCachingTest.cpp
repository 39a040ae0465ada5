/*
 * Checks the PCIe link attributes and the SSD caching attributes that follow an identify reply.
 * The PCIe rows go straight through runIdentifyCase. The caching test cannot, because caching
 * details come from a second source: when the identify reply announces support, the publishing
 * step sends a further request for the cache RAM information, and the test must also inspect what
 * was sent. It therefore builds the simulation, the controller and the reply itself and reads the
 * request log afterwards. The last test covers the capability switch that turns caching off.
 */
#include "tests/operations/info/controller/IdentifyInfoSupport.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

using namespace InfoTest;
using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;

namespace {

const std::string Trollan = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TROLLAN";
const std::string Stellix = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX";

TEST(IdentifyPcie, GenerationAndWidthForTwoFamilies)
{
    // The inner lambda captures both numbers by value, because it is stored in the row and runs
    // long after link has returned.
    auto link = [](unsigned generation, unsigned width) {
        return [generation, width](IdentifyBlock& b) {
            b.field("bPCIEGeneration", generation).field("bPCIEWidth", width);
        };
    };
    // Generation decides for both attributes: 0 and 4 suppress the width too, although it is a
    // plausible 16. A width of 0 drops only the width and leaves GEN2 in place. The STELLIX row
    // shows that a valid link is not published for that family.
    const IdentifyCase cases[] = {
        {"generation 3, width 8", Trollan, 128, link(3, 8),
         {{"ATTR_NAME_PCIE_GEN", "ATTR_VALUE_PCIE_GEN_GEN3"}, {"ATTR_NAME_PCIE_WIDTH", "8"}}},
        {"generation 2, width 0", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOXTRAL", 128, link(2, 0),
         {{"ATTR_NAME_PCIE_GEN", "ATTR_VALUE_PCIE_GEN_GEN2"}, {"ATTR_NAME_PCIE_WIDTH", ""}}},
        {"generation 0", Trollan, 128, link(0, 16), {{"ATTR_NAME_PCIE_GEN", ""}, {"ATTR_NAME_PCIE_WIDTH", ""}}},
        {"generation 4", Trollan, 128, link(4, 16), {{"ATTR_NAME_PCIE_GEN", ""}, {"ATTR_NAME_PCIE_WIDTH", ""}}},
        {"another family", Stellix, 128, link(3, 8), {{"ATTR_NAME_PCIE_GEN", ""}, {"ATTR_NAME_PCIE_WIDTH", ""}}},
    };
    for (const IdentifyCase& c : cases)
        runIdentifyCase(c);
}

// The cache RAM information with `valid` bytes after its length and four
// algorithms whose bytes are their own number plus 1.
Block cacheRamInfo(uint16_t valid)
{
    Block block(512);
    // Multi-byte values are stored low byte first. Offset 3 holds the memory used and offset 7 the
    // memory available, whose 0xFFFFFFFF must come out as 4294967295 and not as a negative number.
    block.set(0, 2, valid).set(3, 4, 1000).set(7, 4, 0xFFFFFFFF);
    for (unsigned k = 0; k < 4; ++k)
        for (unsigned i = 0; i < 7; ++i)
            block.set(11 + 7 * k + i, 1, k + 1);
    // This has to follow the loop, which has already put 1 in both bytes. Without it the size
    // would read 0x0101, or 257, and a swapped byte order would go unnoticed; now the right order
    // gives 258 and the wrong one 513.
    block.set(13, 2, 0x0102); // algorithm 0's fixed header size: bytes 02 01
    return block;
}

std::string algorithm(unsigned k, const char* field)
{
    return "ATTR_NAME_SSD_CACHING_ALGO" + std::to_string(k) + "_" + field;
}

TEST(IdentifySsdCaching, TheCachingFlagsVersionAndAlgorithms)
{
    // Bit 0x01 announces caching, since 0x1E reports it as unsupported. The other bits count from
    // version 2 on in these rows: the same 0x1F gives FALSE for the RAID levels at version 1 and
    // TRUE at version 2.
    auto caching = [](uint8_t bits, uint8_t version) {
        return [bits, version](IdentifyBlock& b) { b.feature(6, bits).feature(7, version); };
    };
    struct Case {
        IdentifyCase identify;
        int validLength; // of the cache RAM information; -1: the sense fails
        // Number of algorithms that must be published. Nine valid bytes precede the first and each
        // takes seven, so 16 gives 1, 30 gives 3 and 37 gives 4. A partial one is dropped (15
        // gives 0), 8 must not wrap below zero, and 200 stops at 4.
        unsigned algorithms;
        // Whether a request must go out. It is true even for the failing sense, where the version,
        // known from the identify reply, stays published and the memory figures are absent.
        bool sensed;
    } const cases[] = {
        {{"version 1", Stellix, 128, caching(0x1F, 1),
          {{"ATTR_NAME_SSD_CACHING_SUPPORTED", "ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE"},
           {"ATTR_NAME_SSD_CACHING_RAID1_RAID10_ENABLED", "ATTR_VALUE_SSD_CACHING_RAID1_RAID10_ENABLED_FALSE"},
           {"ATTR_NAME_SSD_CACHING_RAID5_WRITEBACK_ENABLED", "ATTR_VALUE_SSD_CACHING_RAID5_WRITEBACK_ENABLED_FALSE"},
           {"ATTR_NAME_SSD_CACHING_VERSION", "1"},
           {"ATTR_NAME_SSD_CACHING_MEMORY_AVAILABLE", "4294967295"},
           {"ATTR_NAME_SSD_CACHING_MEMORY_USED", "1000"}}},
         37, 4, true},
        {{"version 2", Stellix, 128, caching(0x1F, 2),
          {{"ATTR_NAME_SSD_CACHING_RAID1_RAID10_ENABLED", "ATTR_VALUE_SSD_CACHING_RAID1_RAID10_ENABLED_TRUE"},
           {"ATTR_NAME_SSD_CACHING_RAID5_RAID50_ENABLED", "ATTR_VALUE_SSD_CACHING_RAID5_RAID50_ENABLED_TRUE"},
           {"ATTR_NAME_SSD_CACHING_RAID6_RAID60_ENABLED", "ATTR_VALUE_SSD_CACHING_RAID6_RAID60_ENABLED_TRUE"},
           {"ATTR_NAME_SSD_CACHING_RAID5_WRITEBACK_ENABLED", "ATTR_VALUE_SSD_CACHING_RAID5_WRITEBACK_ENABLED_TRUE"},
           {"ATTR_NAME_SSD_CACHING_ALGO0_FIXED_HEADER_SIZE", "258"},
           {"ATTR_NAME_SSD_CACHING_ALGO0_TYPE", "1"}}},
         16, 1, true},
        {{"valid length 9", Stellix, 128, caching(0x01, 2), {{"ATTR_NAME_SSD_CACHING_MEMORY_USED", "1000"}}}, 9, 0,
         true},
        {{"valid length 8", Stellix, 128, caching(0x01, 2), {{"ATTR_NAME_SSD_CACHING_MEMORY_USED", "1000"}}}, 8, 0,
         true},
        {{"valid length 15", Stellix, 128, caching(0x01, 2), {}}, 15, 0, true},
        {{"valid length 30", Stellix, 128, caching(0x01, 2), {}}, 30, 3, true},
        {{"valid length 200", Stellix, 128, caching(0x01, 2), {}}, 200, 4, true},
        {{"the sense fails", Stellix, 128, caching(0x01, 2),
          {{"ATTR_NAME_SSD_CACHING_VERSION", "2"}, {"ATTR_NAME_SSD_CACHING_MEMORY_USED", ""}}},
         -1, 0, true},
        {{"not supported", Stellix, 128, caching(0x1E, 2),
          {{"ATTR_NAME_SSD_CACHING_SUPPORTED", "ATTR_VALUE_SSD_CACHING_SUPPORTED_FALSE"},
           {"ATTR_NAME_SSD_CACHING_VERSION", ""}}},
         37, 0, false},
        {{"not in RAID mode", Stellix, 128,
          [](IdentifyBlock& b) { b.filledTo(512).field("bCurrentControllerMode", 1).feature(6, 0x1F); },
          {{"ATTR_NAME_SSD_CACHING_SUPPORTED", ""}}},
         37, 0, false},
    };
    for (const Case& c : cases) {
        ControllerProfile profile;
        if (c.validLength >= 0)
            profile.cacheRamInfo.push_back(cacheRamInfo(static_cast<uint16_t>(c.validLength)));
        else
            profile.replies.erase(0xC1); // nothing answers the cache sub-reads
        Expected expected = c.identify.expected;
        // Adds 20 expectations to the row's own: algorithm k shows k + 1 in its one-byte fields,
        // and those from c.algorithms on must be absent, so a surplus algorithm fails too.
        for (unsigned k = 0; k < 4; ++k)
            for (const char* field : {"TYPE", "BYTES_PER_CACHE_LINE", "DATAVOLS_PER_CACHEVOL", "TEMBRAVOL_BITS",
                                      "MAXDATAVOL_BITS"})
                expected[algorithm(k, field)] = k < c.algorithms ? std::to_string(k + 1) : "";
        IdentifyCase run = c.identify;
        run.expected = expected;
        Sim::Environment sim;
        ControllerTree tree(sim.kernel());
        profile.install(*tree.rig.controller);
        tree.controller->Receive(Core::Attribute("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", run.family));
        IdentifyBlock block;
        run.setup(block);
        Operations::ReadArrayControllerInfo read;
        read.publishIdentifyInfo(*tree.controller, Operations::ReadArrayControllerInfo::Identify(
                                                       block.bytes.data(), block.bytes.size()));
        expectAttributes(*tree.controller, run.expected, run.name);
        const auto requests = tree.rig.controller->requests();
        // ASSERT rather than EXPECT, because requests[0] is read next and must exist. The exact
        // count also shows that the publishing step sends nothing besides this one request.
        ASSERT_EQ(c.sensed ? 1u : 0u, requests.size()) << run.name;
        if (c.sensed) {
            EXPECT_EQ(0xC1, requests[0].opcode) << run.name;
            EXPECT_EQ(0x30000u, requests[0].parameter) << run.name;
            EXPECT_EQ(1, requests[0].driveIndex) << run.name;
            EXPECT_EQ(512u, requests[0].length) << run.name;
        }
    }
}

TEST(IdentifySsdCaching, SwitchedOffSsdCachingSendsNothing)
{
    // The reply is one that enables caching at version 2, so the FALSE comes from the switch. The
    // RAID flags are then absent, not FALSE. The switch is static and must be set back for other
    // tests.
    Mask::m_OrvaneSupport = false;
    ControllerProfile profile;
    runIdentifyCase({"switched off", Stellix, 128, [](IdentifyBlock& b) { b.feature(6, 0x1F).feature(7, 2); },
                     {{"ATTR_NAME_SSD_CACHING_SUPPORTED", "ATTR_VALUE_SSD_CACHING_SUPPORTED_FALSE"},
                      {"ATTR_NAME_SSD_CACHING_RAID1_RAID10_ENABLED", ""}}},
                    profile);
    Mask::m_OrvaneSupport = true;
}

} // namespace
