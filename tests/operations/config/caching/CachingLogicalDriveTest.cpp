// The SSD caching logical drive on the simulated BMIC controller: created
// from the caching array and from the data drive it caches, the filter's
// refusals, the algorithm list and the capability trees.
#include "core/capabilities/Capability.h"
#include "operations/config/caching/WriteCreateCachingLogicalDrive.h"
#include "tests/operations/config/CachingControllerRig.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;
using namespace ConfigTest::CachingController;
using Caching = Operations::WriteCreateCachingLogicalDrive;
using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;

// Algorithms 1 and 2 of the caching table: 512 cache lines of 2^20 blocks
// (200,000,000 blocks by the memory bound) over data lines of 2^24.
Attributes bothAlgorithms(const std::string& bytesPerLineOfTwo = "16")
{
    Attributes table = cachingController();
    // The last entry sets the line size of the other algorithm. Passing "0" for it leaves no
    // usable algorithm for the 400,000,000 block drive, and the two "no algorithm" refusals below
    // rest on that.
    table.insert(table.end(), {{"ATTR_NAME_SSD_CACHING_ALGO1_TYPE", "1"},
                               {"ATTR_NAME_SSD_CACHING_ALGO1_FIXED_HEADER_SIZE", "1000"},
                               {"ATTR_NAME_SSD_CACHING_ALGO1_BYTES_PER_CACHE_LINE", "16"},
                               {"ATTR_NAME_SSD_CACHING_ALGO1_DATAVOLS_PER_CACHEVOL", "1"},
                               {"ATTR_NAME_SSD_CACHING_ALGO1_TEMBRAVOL_BITS", "20"},
                               {"ATTR_NAME_SSD_CACHING_ALGO1_MAXDATAVOL_BITS", "24"},
                               {"ATTR_NAME_SSD_CACHING_ALGO0_BYTES_PER_CACHE_LINE", bytesPerLineOfTwo}});
    return table;
}

// A caching controller with data logical drive 0 (400,000,000 blocks) on
// array 0 and an empty caching array 1 over drives 4 and 5.
struct CachingDriveRig : ConfigTest::CreationRig {
    // Builds a state in which the filter accepts both the caching array and the data drive. The
    // tests then spoil one condition at a time, so a refusal can be put down to that change.
    CachingDriveRig()
    {
        says(bothAlgorithms());
        // Conditions on the controller that the filter looks at: caching supported and exactly one
        // caching array. The refusal cases overwrite them through says().
        says({{"ATTR_NAME_SSD_CACHING_SUPPORTED", "ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE"},
              {"ATTR_NAME_CACHE_ARRAY_COUNT", "1"},
              {"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_OK"}});
        bmic->setBlock(0xC1, cacheStatus(0, 0));
        data = dataArray({0, 1}, {}, {0});
        // The vector is a temporary, but the shared pointer is copied out of it, so the drive
        // stays valid afterwards.
        primary = *logicalDrivesOf(data).begin();
        set(*primary, dataDrive("LD-0", "400000000"));
        const PhysicalDriveMap none(16);
        // Array 1 starts without logical drives, and its 900,000,000 free blocks are far above the
        // 200,000,000 that the caching memory allows. The size limits seen in the capability
        // therefore come from memory or from the data drive, not from disk space.
        cache = SchemaTest::attach(controller->getDevicePtr(),
                                   SchemaTest::make<Schema::Array>(1, LogicalDriveMap(4), SchemaTest::mapOf(16, {4, 5}),
                                                                   none, none, none, none,
                                                                   Common::list<Schema::Array::LogicalDriveDetails>(),
                                                                   Schema::Array::DEDICATED_SPARES, false));
        set(*cache, {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"},
                     {"ATTR_NAME_FREE_BLOCKS", "900000000"},
                     {"ATTR_NAME_NEXT_DATA_OFFSET", "2048"},
                     {"ATTR_NAME_ALIGNMENT_SIZE", "1048576"},
                     {"ATTR_NAME_UNIQUE_ID", "CACHE-ARRAY"},
                     {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
    }
    // A drive that may be cached: healthy, of type data and not yet associated. Useable and total
    // blocks start out equal; the refusal cases change one of them alone to show which one a check
    // reads.
    static Attributes dataDrive(const char* id, const char* blocks)
    {
        return {{"ATTR_NAME_UNIQUE_ID", id},
                {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                {"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_NONE"},
                {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"},
                {"ATTR_NAME_USEABLE_BLOCKS", blocks},
                {"ATTR_NAME_TOTAL_BLOCKS", blocks}};
    }
    static std::vector<Common::shared_ptr<Core::Device>> logicalDrivesOf(const Common::shared_ptr<Schema::Array>& array)
    {
        std::vector<Common::shared_ptr<Core::Device>> drives;
        for (auto it = array->beginChild(); it != array->endChild(); ++it)
            drives.push_back(*it);
        return drives;
    }
    // Asks a fresh operation's filter about the device. The tests take an empty reason to mean
    // that the operation is available.
    std::string reason(const Common::shared_ptr<Core::Device>& device)
    {
        return ConfigTest::reasonOf(Caching().pFilter()->applyImpl(device));
    }

    // The array that holds the drives to be cached; tests add a second drive to it.
    Common::shared_ptr<Schema::Array> data;
    Common::shared_ptr<Core::Device> primary;
    // The caching array. Changing its type to data leaves the controller without one.
    Common::shared_ptr<Schema::Array> cache;
};

// The debug flag is static and would carry over into later tests. The destructor clears it on
// every way out of the test, including the early return of a fatal assertion. It sets false and
// does not bring back an earlier value.
struct FlagGuard {
    ~FlagGuard() { Mask::m_EnableAcousticDebug = false; }
};

// The whole capability tree, one line per node, indented by depth:
// classes by name with their bounds, instances by value with (d).
void dump(const Core::Capability& node, const std::string& argument, int depth, std::vector<std::string>& lines)
{
    for (auto c = node.beginChild(); c != node.endChild(); ++c) {
        // Tells the two kinds of node apart: a class carries the name of its attribute, an
        // instance has none and is printed by its value.
        const std::string name = (*c)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME");
        std::string line(2 * depth, ' ');
        if (!name.empty()) {
            // Only a class with a range has bounds, printed like ATTR_NAME_USEABLE_BLOCKS
            // [33554432..200000000].
            if ((*c)->hasAttribute("ATTR_NAME_MAXIMUM_VALUE"))
                line += name + " [" + (*c)->getValueFor("ATTR_NAME_MINIMUM_VALUE") + ".." +
                        (*c)->getValueFor("ATTR_NAME_MAXIMUM_VALUE") + "]";
            else
                line += name;
            lines.push_back(line);
            // The class name goes down as the attribute under which its instances keep their
            // value. Without it the next level could not look the values up.
            dump(**c, name, depth + 1, lines);
            continue;
        }
        line += (*c)->getValueFor(argument);
        if ((*c)->hasAttribute("ATTR_NAME_DEFAULT_VALUE"))
            line += "(d)";
        lines.push_back(line);
        // An instance can have classes of its own, as a RAID level has its sizes. They replace the
        // argument by their own name one level further down.
        dump(**c, argument, depth + 1, lines);
    }
}

// The root itself gets no line, so an empty result means that it has no children.
std::vector<std::string> treeOf(const Common::shared_ptr<Core::Capability>& root)
{
    std::vector<std::string> lines;
    dump(*root, "", 0, lines);
    return lines;
}

} // namespace

TEST(CachingLogicalDrive, CreatedFromTheCachingArrayForTheNamedDrive)
{
    CachingDriveRig rig;
    ASSERT_EQ("", rig.reason(rig.cache->getDevicePtr()));
    Caching create;
    // 40,000,000 blocks is a tenth of LD-0, the size that the capability offers as default.
    ConfigTest::setArguments(create, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"},
                                      {"ATTR_NAME_USEABLE_BLOCKS", "40000000"},
                                      {"ATTR_NAME_PRIMARY_LUN_TO_CACHE", "LD-0"}});
    // On the array the drive to cache has to be named by its unique id, as the array itself does
    // not tell which one is meant.
    const Core::OperationReturn result = create.visit(*rig.cache);
    ASSERT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    // The operation returns the number it chose as text. It is the key to the written records and
    // part of the binding's parameter.
    const unsigned short number = static_cast<unsigned short>(std::stoul(result.getValueFor("ATTR_NAME_DRIVE_NUMBER")));
    // Number 0 belongs to the data drive, so the new drive gets the next one.
    EXPECT_EQ(1u, number);
    // The new drive's record is hidden (byte 87, bit 2) and written first;
    // the binding follows with sub-function 1 naming the cached drive 0.
    const auto records = rig.written();
    ASSERT_EQ(1u, records.count(number));
    EXPECT_NE(0, records.at(number)[87] & 0x04);
    const auto sets = rig.sent(0xC0);
    ASSERT_FALSE(sets.empty());
    // The sub-function stands in the upper 16 bits and the new drive in the lower: (1 << 16) | 1
    // is 65537. The last 0xC0 request is taken because the binding ends the sequence.
    EXPECT_EQ((1u << 16) | number, sets.back().parameter);
    // Bytes 5 and 6 hold the number of the cached drive, low byte first.
    EXPECT_EQ(0, le16(sets.back().dataOut, 5));
    const auto order = rig.opcodes();
    const auto firstRecord = std::find(order.begin(), order.end(), 0x51);
    // base() of a reverse iterator points one past the element found, so this is the position
    // after the last 0xC0. The comparison below then holds just when the first 0x51 comes before
    // it. It also fails when either is absent: a missing 0x51 gives the full length on the left, a
    // missing 0xC0 gives 0 on the right.
    const auto binding = std::find(order.rbegin(), order.rend(), 0xC0).base();
    EXPECT_LT(firstRecord - order.begin(), binding - order.begin());
}

TEST(CachingLogicalDrive, CreatedFromTheDataDriveOnTheControllersCachingArray)
{
    CachingDriveRig rig;
    auto second = rig.logicalDrive(rig.data, 2, CachingDriveRig::dataDrive("LD-2", "100000000"));
    // The binding has to carry this number, so it is set explicitly. It differs from 0, the number
    // of the other data drive, and a binding to the wrong drive would show.
    rig.set(*second, {{"ATTR_NAME_DRIVE_NUMBER", "2"}});
    ASSERT_EQ("", rig.reason(second));
    Caching create;
    // No drive to cache is named here: the visited drive is the one, and the caching array is
    // found through the controller.
    ConfigTest::setArguments(create, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"}, {"ATTR_NAME_USEABLE_BLOCKS", "33554432"}});
    const Core::OperationReturn result = create.visit(*second);
    ASSERT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    const auto sets = rig.sent(0xC0);
    ASSERT_FALSE(sets.empty());
    // The binding names drive 2, the one visited, and not the first drive of the array.
    EXPECT_EQ(2, le16(sets.back().dataOut, 5));
    const unsigned short number = static_cast<unsigned short>(std::stoul(result.getValueFor("ATTR_NAME_DRIVE_NUMBER")));
    ASSERT_EQ(1u, rig.written().count(number));
    EXPECT_NE(0, rig.written().at(number)[87] & 0x04);
}

TEST(CachingLogicalDrive, WithoutACachingArrayTheDrivePathFailsBeforeAnyCommand)
{
    CachingDriveRig rig;
    // The controller still reports a caching array count of 1, so the refusal rests on the type of
    // the arrays that are really there.
    rig.cache->Receive(Core::Attribute("ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA"));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NO_CACHING_ARRAY", rig.reason(rig.primary));
    // Requests may have been sent before this point, so the test compares counts and does not ask
    // for an empty list.
    const std::size_t before = rig.bmic->requests().size();
    Caching create;
    ConfigTest::setArguments(create, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"}, {"ATTR_NAME_USEABLE_BLOCKS", "33554432"}});
    // The member is held as a plain device, while the visit needs the logical drive type. The cast
    // gives null for another type, which the next check stops.
    auto* drive = dynamic_cast<Schema::LogicalDrive*>(rig.primary.get());
    ASSERT_NE(nullptr, drive);
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", create.visit(*drive).getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ(before, rig.bmic->requests().size());
}

TEST(CachingLogicalDrive, FilterRefusals)
{
    struct Case {
        const char* name;
        // Changes the working rig just before the filter is asked; whatever it leaves alone stays
        // acceptable.
        std::function<void(CachingDriveRig&)> setUp;
        bool onCache; // else on the data drive
        const char* reason;
    };
    // Limits are tried on both sides: 33554432 (2^25) blocks is accepted and 33554431 is not.
    // 9,000,000,000 lies above 512 data lines of 2^24 blocks, which come to 8,589,934,592. Too
    // small, too big and bypass each have their own reason on the drive, but on the array they all
    // end as no cacheable volumes, because its only candidate has dropped out. The case with two
    // caching arrays also lacks a battery, and the reason for the arrays replaces the earlier one.
    const Case cases[] = {
        {"caching unsupported", [](CachingDriveRig& r) { r.says({{"ATTR_NAME_SSD_CACHING_SUPPORTED", "ATTR_VALUE_SSD_CACHING_SUPPORTED_FALSE"}}); }, true, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED"},
        {"no battery", [](CachingDriveRig& r) { r.says({{"ATTR_NAME_BATTERY_PACK_COUNT", "0"}}); }, true, "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK"},
        {"two caching arrays win over an earlier refusal",
         [](CachingDriveRig& r) { r.says({{"ATTR_NAME_BATTERY_PACK_COUNT", "0"}, {"ATTR_NAME_CACHE_ARRAY_COUNT", "2"}}); }, true,
         "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_CONTROLLER_HAS_MULTIPLE_CACHE_ARRAYS"},
        {"a data array", [](CachingDriveRig& r) { r.cache->Receive(Core::Attribute("ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA")); }, true, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_CACHING_ARRAY"},
        {"cache memory exhausted", [](CachingDriveRig& r) { r.says({{"ATTR_NAME_SSD_CACHING_MEMORY_AVAILABLE", "16777215"}}); }, true, "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_MEMORY_EXHAUSTED"},
        {"nothing cacheable: too small", [](CachingDriveRig& r) { r.set(*r.primary, {{"ATTR_NAME_USEABLE_BLOCKS", "33554431"}}); }, true, "ATTR_VALUE_UNAVAILABLE_REASON_NO_CACHEABLE_VOLUMES"},
        {"nothing cacheable: total too big", [](CachingDriveRig& r) { r.set(*r.primary, {{"ATTR_NAME_TOTAL_BLOCKS", "9000000000"}}); }, true, "ATTR_VALUE_UNAVAILABLE_REASON_NO_CACHEABLE_VOLUMES"},
        {"nothing cacheable: bypass", [](CachingDriveRig& r) { r.set(*r.primary, {{"ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS"}}); }, true, "ATTR_VALUE_UNAVAILABLE_REASON_NO_CACHEABLE_VOLUMES"},
        {"smallest cacheable drive", [](CachingDriveRig& r) { r.set(*r.primary, {{"ATTR_NAME_USEABLE_BLOCKS", "33554432"}, {"ATTR_NAME_TOTAL_BLOCKS", "33554432"}}); }, false, ""},
        {"drive too small", [](CachingDriveRig& r) { r.set(*r.primary, {{"ATTR_NAME_USEABLE_BLOCKS", "33554431"}}); }, false, "ATTR_VALUE_UNAVAILABLE_REASON_SIZE_TOO_SMALL"},
        {"drive too big", [](CachingDriveRig& r) { r.set(*r.primary, {{"ATTR_NAME_USEABLE_BLOCKS", "9000000000"}}); }, false, "ATTR_VALUE_UNAVAILABLE_REASON_SIZE_TOO_BIG"},
        {"drive not ok", [](CachingDriveRig& r) { r.set(*r.primary, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}); }, false, "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK"},
        {"already cached", [](CachingDriveRig& r) { r.set(*r.primary, {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY"}}); }, false, "ATTR_VALUE_UNAVAILABLE_REASON_ALREADY_CACHED"},
        {"not a data drive", [](CachingDriveRig& r) { r.set(*r.primary, {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"}}); }, false, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_PRIMARY_VOLUME"},
        {"bypass drive", [](CachingDriveRig& r) { r.set(*r.primary, {{"ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS"}}); }, false, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED_WITH_IO_BYPASS"},
        {"no algorithm with 64 lines", [](CachingDriveRig& r) { r.says(bothAlgorithms("0")); }, false, "ATTR_VALUE_UNAVAILABLE_REASON_SIZE_TOO_BIG"},
        {"no algorithm with 64 lines, array", [](CachingDriveRig& r) { r.says(bothAlgorithms("0")); }, true, "ATTR_VALUE_UNAVAILABLE_REASON_NO_CACHEABLE_VOLUMES"},
    };
    for (const Case& c : cases) {
        // A new rig for each case, since the set-up changes attributes that would otherwise spoil
        // the cases after it.
        CachingDriveRig rig;
        c.setUp(rig);
        const Common::shared_ptr<Core::Device> device = c.onCache ? rig.cache->getDevicePtr() : rig.primary;
        const Core::FilterReturn result = Caching().pFilter()->applyImpl(device);
        EXPECT_EQ(c.reason, ConfigTest::reasonOf(result)) << c.name;
        // This refusal also carries a comment and advice for the user, and both texts are part of
        // what is checked.
        if (std::string(c.reason) == "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_CONTROLLER_HAS_MULTIPLE_CACHE_ARRAYS") {
            EXPECT_EQ("The array controller currently has more than one Orvane array",
                      result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
            EXPECT_EQ("Delete one or more Orvanes on this controller", result.getValueFor("ATTR_NAME_FIX_ADVICE"));
        }
        // Reached by several cases, on the array only: the shared text has to be there whichever
        // check ruled the drive out.
        if (std::string(c.reason) == "ATTR_VALUE_UNAVAILABLE_REASON_NO_CACHEABLE_VOLUMES") {
            EXPECT_EQ("No data volumes found to cache - may be too big or too small to cache",
                      result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"))
                << c.name;
        }
    }
}

TEST(CachingLogicalDrive, TheAlgorithmListFollowsTheVersionAndTheDebugFlag)
{
    // Declared before the first case sets the flag, so the flag is cleared however the test ends.
    FlagGuard guard;
    struct Case {
        const char* version;
        bool debug;
        std::vector<int> list;
    };
    // Only version "2" selects algorithm 2; "1", "3" and a missing version fall back to 1. The
    // debug flag appends 4 and then 3, and since vectors are compared the order counts.
    const Case cases[] = {{"2", false, {2}}, {"1", false, {1}}, {nullptr, false, {1}}, {"3", false, {1}},
                          {"2", true, {2, 4, 3}}, {"1", true, {1, 4, 3}}};
    for (const Case& c : cases) {
        ConfigTest::ControllerRig rig;
        if (c.version)
            rig.says({{"ATTR_NAME_SSD_CACHING_VERSION", c.version}});
        Mask::m_EnableAcousticDebug = c.debug;
        // The list is static and has to be built anew by each call. If entries were added to the
        // old ones, the second case would show 2 and 1 where only 1 is expected.
        Caching::UpdateAlgorithmList(rig.controller->getDevicePtr());
        std::vector<int> list;
        for (auto algorithm : Caching::m_supportedAlgorithms)
            list.push_back(algorithm);
        EXPECT_EQ(c.list, list) << (c.version ? c.version : "none") << " " << c.debug;
    }
}

TEST(CachingLogicalDrive, CapabilityOnTheCachingArrayAndOnTheDataDrive)
{
    CachingDriveRig rig;
    rig.offerControllerMenu();
    auto small = rig.logicalDrive(rig.data, 2, CachingDriveRig::dataDrive("LD-2", "100000000"));
    // Version 2: RAID 0 and 1 of the two caching drives, sized by a tenth.
    rig.says({{"ATTR_NAME_SSD_CACHING_RAID1_RAID10_ENABLED", "ATTR_VALUE_SSD_CACHING_RAID1_RAID10_ENABLED_TRUE"}});
    // Each drive's tree: RAID 0 and RAID 1 (the last one the default), the
    // size up to the smaller of the drive and the caching memory with a
    // tenth of the drive (at least 2^25 blocks) as default, and the write
    // policies of version 2.
    const auto drive = [](const char* id, const char* most, const char* standard) {
        // The lines start one level in, below the class of drives to cache. The id may already
        // carry its default mark, as "LD-0(d)" does.
        std::vector<std::string> lines = {std::string("  ") + id};
        lines.push_back("    ATTR_NAME_RAID");
        for (const char* level : {"ATTR_VALUE_RAID_0", "ATTR_VALUE_RAID_1(d)"}) {
            lines.push_back(std::string("      ") + level);
            lines.push_back(std::string("        ATTR_NAME_USEABLE_BLOCKS [33554432..") + most + "]");
            lines.push_back(std::string("          ") + standard + "(d)");
            lines.push_back("        ATTR_NAME_CACHE_WRITE_POLICY");
            lines.push_back("          ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK(d)");
            lines.push_back("          ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH");
        }
        return lines;
    };
    std::vector<std::string> expected = {"ATTR_NAME_PRIMARY_LUN_TO_CACHE"};
    // LD-0 has 400,000,000 blocks, more than the caching memory allows, so the upper bound is
    // 200,000,000. The default is a tenth of the drive, 40,000,000.
    const std::vector<std::string> first = drive("LD-0(d)", "200000000", "40000000");
    // LD-2 is smaller than the memory bound, so its own 100,000,000 is the limit. A tenth would be
    // 10,000,000, below the least size, and the default is raised to 33,554,432.
    const std::vector<std::string> second = drive("LD-2", "100000000", "33554432");
    expected.insert(expected.end(), first.begin(), first.end());
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(expected, treeOf(Caching().getCapabilityPtr(rig.cache->getDevicePtr())));

    // On the data drive the RAID class stands at the root.
    std::vector<std::string> onDrive(second.begin() + 1, second.end());
    for (std::string& line : onDrive)
        line.erase(0, 4);
    EXPECT_EQ(onDrive, treeOf(Caching().getCapabilityPtr(small)));

    // Version 1: only RAID 0, no write policy.
    rig.says({{"ATTR_NAME_SSD_CACHING_VERSION", "1"}});
    // RAID 1 is still enabled on the controller, but version 1 does not offer it. RAID 0 is then
    // the last level left and becomes the default.
    const std::vector<std::string> versionOne = treeOf(Caching().getCapabilityPtr(small));
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_RAID", "  ATTR_VALUE_RAID_0(d)",
                                        "    ATTR_NAME_USEABLE_BLOCKS [33554432..100000000]", "      33554432(d)"}),
              versionOne);

    // Too little caching memory for any level: an empty tree.
    rig.says({{"ATTR_NAME_SSD_CACHING_MEMORY_AVAILABLE", "16777215"}});
    // The same amount, one below 2^24, for which the filter reports exhausted memory on the array.
    // The capability gives no reason, only a root without children.
    EXPECT_TRUE(treeOf(Caching().getCapabilityPtr(small)).empty());
    // Another device type: an empty root.
    EXPECT_TRUE(treeOf(Caching().getCapabilityPtr(rig.controller->getDevicePtr())).empty());
}

TEST(CachingLogicalDrive, WritePoliciesOnVersionTwo)
{
    struct Case {
        const char* raid;
        // Applied on top of the version 2 rig. Left empty for RAID 0, which gets both policies
        // without any switch.
        Attributes switches;
        std::vector<std::string> policies;
    };
    // With both policies, writeback is the default. Turning off RAID 5 writeback leaves only
    // writethrough, which then becomes the default. Turning off the RAID 5 and 50 switch leaves
    // only writeback, for either level.
    const Case cases[] = {
        {"ATTR_VALUE_RAID_0", {}, {"ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK(d)", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH"}},
        {"ATTR_VALUE_RAID_5", {{"ATTR_NAME_SSD_CACHING_RAID5_WRITEBACK_ENABLED", "ATTR_VALUE_SSD_CACHING_RAID5_WRITEBACK_ENABLED_FALSE"}}, {"ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH(d)"}},
        {"ATTR_VALUE_RAID_5", {{"ATTR_NAME_SSD_CACHING_RAID5_RAID50_ENABLED", "ATTR_VALUE_SSD_CACHING_RAID5_RAID50_ENABLED_FALSE"}}, {"ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK(d)"}},
        {"ATTR_VALUE_RAID_50", {{"ATTR_NAME_SSD_CACHING_RAID5_RAID50_ENABLED", "ATTR_VALUE_SSD_CACHING_RAID5_RAID50_ENABLED_FALSE"}}, {"ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK(d)"}},
    };
    for (const Case& c : cases) {
        CachingDriveRig rig;
        rig.says(c.switches);
        // Stands in for the RAID level in the tree: the policy class is added below it. The dump
        // starts with its children, so the class is the first line.
        Common::shared_ptr<Core::Capability> instance(new CapabilityInstance(c.raid, false, false));
        Caching().PublishWritePolicy(rig.controller->getDevicePtr(), c.raid, instance);
        std::vector<std::string> lines;
        dump(*instance, "", 0, lines);
        std::vector<std::string> expected = {"ATTR_NAME_CACHE_WRITE_POLICY"};
        for (const std::string& p : c.policies)
            expected.push_back("  " + p);
        EXPECT_EQ(expected, lines) << c.raid;
    }
    CachingDriveRig rig;
    rig.says({{"ATTR_NAME_SSD_CACHING_VERSION", "1"}});
    Common::shared_ptr<Core::Capability> instance(new CapabilityInstance("ATTR_VALUE_RAID_0", false, false));
    Caching().PublishWritePolicy(rig.controller->getDevicePtr(), "ATTR_VALUE_RAID_0", instance);
    // Equal iterators mean that nothing was added: version 1 has no write policy to choose.
    EXPECT_EQ(instance->beginChild(), instance->endChild());
}
