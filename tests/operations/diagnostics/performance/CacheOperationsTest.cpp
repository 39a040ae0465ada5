// The diagnostic module's cache operations on a simulated BMIC controller:
// recovering the cache module, and the SSD cache statistics of a cache or
// primary logical drive by layout revision, with their filters, and both
// performed by name once a front end enables them.
#include "core/devicemodel/Device.h"
#include "core/devicemodel/OperationRegistry.h"
#include "operations/diagnostics/module/DiagnosticModule.h"
#include "operations/diagnostics/performance/ReadSSDCacheStats.h"
#include "operations/diagnostics/recovery/WriteRecoverCacheModule.h"
#include "tests/support/rigs/ConfigRig.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;
using Request = Sim::BmicController::Request;
// The opcodes the tests expect. They serve to file replies, to inject faults and to recognise what
// was sent.
constexpr uint8_t Recover = 0xC3, Statistics = 0xC1;
constexpr const char* Allows = "ATTR_NAME_FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE";

// A return's attributes by name.
std::map<std::string, std::string> attributesOf(const Core::OperationReturn& result)
{
    // Collecting all attributes lets a test compare the whole return at once, so an unexpected
    // extra attribute fails it just as a missing one does.
    std::map<std::string, std::string> found;
    for (auto it = result.beginAttribute(); it != result.endAttribute(); ++it)
        found[it->first] = result.getValueFor(it->first);
    return found;
}

// A controller whose firmware allows the recovery, which is the condition the operation's filter
// looks at.
struct RecoverRig : ConfigTest::ControllerRig {
    RecoverRig() { says({{Allows, "ATTR_VALUE_FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE_TRUE"}}); }
};

TEST(RecoverCacheModule, SendsOneCommandWithoutDataAndReportsOnlySuccess)
{
    RecoverRig rig;
    Operations::WriteRecoverCacheModule recover;
    // The argument has no influence on the command: parameter and length are still expected to be
    // 0 below, and the return does not repeat it.
    ConfigTest::setArguments(recover, {{"ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK"}});
    const Core::OperationReturn result = recover.visit(*rig.controller);
    EXPECT_EQ((std::map<std::string, std::string>{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SUCCESS"}}),
              attributesOf(result));
    // An ASSERT, because the next statement takes the first request and needs one to exist.
    ASSERT_EQ(std::vector<uint8_t>{Recover}, rig.opcodes());
    const Request sent = rig.bmic->requests()[0];
    EXPECT_EQ(Sim::BmicController::Direction::None, sent.direction);
    EXPECT_EQ(0u, sent.parameter);
    EXPECT_EQ(0u, sent.length);
    EXPECT_EQ(0u, sent.driveIndex);
    EXPECT_EQ("OPERATION_WRITE_RECOVER_CACHE_MODULE", recover.name());
    EXPECT_EQ(Core::DeviceOperation::OPERATION_TYPE_WRITE, recover.eType());
}

TEST(RecoverCacheModule, OfferedOnlyWhereTheFirmwareAllowsItAndRefusedWithNothingSentElsewhere)
{
    struct Case {
        const char* allows; // null: the attribute is absent
        const char* reason;
    };
    // An absent attribute counts the same as an explicit FALSE. The empty reason in the first row
    // stands for an operation that is available.
    const Case cases[] = {
        {"ATTR_VALUE_FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE_TRUE", ""},
        {"ATTR_VALUE_FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE_FALSE", "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
        {nullptr, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allows ? c.allows : "absent");
        ConfigTest::ControllerRig rig;
        if (c.allows)
            rig.says({{Allows, c.allows}});
        Operations::WriteRecoverCacheModule recover;
        const Core::FilterReturn verdict = recover.pFilter()->applyImpl(rig.controller->getDevicePtr());
        EXPECT_EQ(c.reason, ConfigTest::reasonOf(verdict));
        EXPECT_FALSE(verdict.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
        // The available case ends here; what follows checks the refusal.
        if (*c.reason == '\0')
            continue;
        // Goes through the device's perform instead of calling visit, since it is this path that
        // must turn the filter's verdict into a failed return. The reason has to match the one the
        // filter gave directly, and no request may reach the controller.
        const Core::OperationReturn result =
            rig.controller->perform(Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteRecoverCacheModule()));
        EXPECT_FALSE(result);
        EXPECT_EQ(c.reason, result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
}

TEST(RecoverCacheModule, ARefusedCommandIsAFailureWithItsSense)
{
    RecoverRig rig;
    // Sense key 5 with additional sense code 0x20. The return publishes both in decimal, which is
    // why the code is expected as "32".
    rig.bmic->injectFaultFor(Recover, Sim::checkCondition(5, 0x20, 0));
    const Core::OperationReturn result = Operations::WriteRecoverCacheModule().visit(*rig.controller);
    EXPECT_FALSE(result);
    EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
    EXPECT_EQ("32", result.getValueFor("ATTR_NAME_SCSI_ASC"));
}

// The statistics reply: the layout revision at 0, then 64-bit counters,
// the extended ones at offsets that are not multiples of eight.
struct Counters {
    uint16_t revision = 99;
    std::map<std::size_t, uint64_t> at;
};

std::vector<uint8_t> statisticsReply(const Counters& counters)
{
    // Builds the fixed 512-byte block that the operation asks for. The revision goes in low byte
    // first, so 99 becomes 0x63, 0x00.
    std::vector<uint8_t> reply(512, 0);
    reply[0] = static_cast<uint8_t>(counters.revision);
    reply[1] = static_cast<uint8_t>(counters.revision >> 8);
    // Each counter takes eight bytes, least significant first: 0x10000 at offset 92 sets byte 94
    // to 1. The index is not checked, so an offset may be at most 504.
    for (const auto& field : counters.at)
        for (int i = 0; i < 8; ++i)
            reply[field.first + i] = static_cast<uint8_t>(field.second >> (8 * i));
    return reply;
}

// The request's parameter for logical drive `number`: selector 1 above it.
constexpr uint32_t parameterFor(uint16_t number) { return (1u << 16) | number; }

// Cache logical drive 7 serving primary logical drive 3, on a controller
// with SSD caching enabled.
struct CacheRig : ConfigTest::ControllerRig {
    CacheRig()
    {
        says({{"ATTR_NAME_SSD_CACHING_ENABLED", "ATTR_VALUE_SSD_CACHING_ENABLED_TRUE"}});
        primary = logicalDrive(array(0, PhysicalDriveMap(16)), 3,
                               {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"},
                                {"ATTR_NAME_CACHE_LUN", "7"}});
        cache = logicalDrive(array(1, PhysicalDriveMap(16)), 7,
                             {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN"},
                              {"ATTR_NAME_PRIMARY_LUN", "3"}});
    }
    void answers(uint16_t number, const Counters& counters)
    {
        // The reply is filed under the opcode and the full parameter, which for logical drive 7 is
        // 0x10007. A counter that comes back thus also shows that the right number was asked for.
        bmic->setBlock(Statistics, parameterFor(number), 1, statisticsReply(counters));
    }
    Common::shared_ptr<Schema::LogicalDrive> primary;
    Common::shared_ptr<Schema::LogicalDrive> cache;
};

// Bytes 76 to 107 hold counters different from the sums of the misses, so
// a total read from the wrong place shows.
const Counters Sample = [] {
    Counters c;
    // The misses at 16, 24 and 32 add up to 6 while the total at 76 is 300; on the write side 10,
    // 20 and 30 make 60 against 600 at 84. The value at 100 has eight different bytes, so a
    // swapped or truncated one is noticed.
    c.at = {{8, 100},  {16, 1},  {24, 2},   {32, 3},   {40, 200},     {48, 10},
            {56, 20},  {64, 30}, {76, 300}, {84, 600}, {92, 0x10000}, {100, 0x1122334455667788}};
    return c;
}();

TEST(SSDCacheStats, RevisionsAbove98ReadTheControllersTotalsAndTheLockedMisses)
{
    struct Case {
        uint16_t revision;
        std::map<std::string, std::string> expected;
    };
    const std::map<std::string, std::string> common = {
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SUCCESS"},
        {"ATTR_NAME_READ_CACHE_HITS", "100"},
        {"ATTR_NAME_READ_CACHE_MISSES_DO_LOAD", "1"},
        {"ATTR_NAME_READ_CACHE_MISSES_LOADING", "2"},
        {"ATTR_NAME_READ_CACHE_MISSES_SKIP", "3"},
        {"ATTR_NAME_WRITE_CACHE_HITS", "200"},
        {"ATTR_NAME_WRITE_CACHE_MISSES_DO_LOAD", "10"},
        {"ATTR_NAME_WRITE_CACHE_MISSES_LOADING", "20"},
        {"ATTR_NAME_WRITE_CACHE_MISSES_SKIP", "30"},
    };
    // The map is taken by value and extended with the common entries. map::insert does not
    // overwrite, so a name given in `more` would keep its own value.
    auto with = [&common](std::map<std::string, std::string> more) {
        more.insert(common.begin(), common.end());
        return more;
    };
    // At revision 98 the misses are summed, and the read rate is 100 / (100 + 6) = 94.339623
    // percent. At 99 the stored total is used: 100 / (100 + 300) = 25. The 65536 locked misses do
    // not enter the rate. Since whole maps are compared, revisions 98 and 0 also prove that the
    // locked counters are not published there.
    const Case cases[] = {
        {98, with({{"ATTR_NAME_READ_CACHE_MISSES_TOTAL", "6"},
                   {"ATTR_NAME_READ_CACHE_HIT_RATE", "94.339623"},
                   {"ATTR_NAME_WRITE_CACHE_MISSES_TOTAL", "60"},
                   {"ATTR_NAME_WRITE_CACHE_HIT_RATE", "76.923077"}})},
        {99, with({{"ATTR_NAME_READ_CACHE_MISSES_TOTAL", "300"},
                   {"ATTR_NAME_READ_CACHE_MISSES_LOCKED", "65536"},
                   {"ATTR_NAME_READ_CACHE_HIT_RATE", "25.000000"},
                   {"ATTR_NAME_WRITE_CACHE_MISSES_TOTAL", "600"},
                   {"ATTR_NAME_WRITE_CACHE_MISSES_LOCKED", "1234605616436508552"},
                   {"ATTR_NAME_WRITE_CACHE_HIT_RATE", "25.000000"}})},
        {0, with({{"ATTR_NAME_READ_CACHE_MISSES_TOTAL", "6"},
                  {"ATTR_NAME_READ_CACHE_HIT_RATE", "94.339623"},
                  {"ATTR_NAME_WRITE_CACHE_MISSES_TOTAL", "60"},
                  {"ATTR_NAME_WRITE_CACHE_HIT_RATE", "76.923077"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.revision);
        CacheRig rig;
        // A copy, because Sample is shared by the tests and only the revision differs here.
        Counters counters = Sample;
        counters.revision = c.revision;
        rig.answers(7, counters);
        EXPECT_EQ(c.expected, attributesOf(Operations::ReadSSDCacheStats().visit(*rig.cache)));
    }
}

TEST(SSDCacheStats, HitRatesOnlyWhereThereWasTraffic)
{
    struct Case {
        uint64_t hits, total;
        const char* rate; // null: no rate
    };
    // The rate is hits / (hits + misses) * 100, so 3 and 1 give 75. With both at zero there is
    // nothing to divide by and the attribute is left out, which differs from 0 hits and 5 misses,
    // where a rate of 0.000000 is published.
    const Case cases[] = {{3, 1, "75.000000"}, {0, 0, nullptr}, {0, 5, "0.000000"}, {5, 0, "100.000000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hits) + " hits, " + std::to_string(c.total) + " misses");
        CacheRig rig;
        Counters counters;
        // The default revision of 99 makes the totals at 76 and 84 count, so the separate miss
        // counters can stay zero. Reads and writes get the same numbers and must give the same
        // rate.
        counters.at = {{8, c.hits}, {76, c.total}, {40, c.hits}, {84, c.total}};
        rig.answers(7, counters);
        const Core::OperationReturn result = Operations::ReadSSDCacheStats().visit(*rig.cache);
        for (const char* name : {"ATTR_NAME_READ_CACHE_HIT_RATE", "ATTR_NAME_WRITE_CACHE_HIT_RATE"}) {
            // Presence is checked in both directions, so a rate published without traffic fails as
            // well.
            EXPECT_EQ(c.rate != nullptr, result.hasAttribute(name)) << name;
            if (c.rate) {
                EXPECT_EQ(c.rate, result.getValueFor(name)) << name;
            }
        }
    }
}

// A cache logical drive is read with its own number, a primary with its
// cache's; a primary without a cache number is read as logical drive 0.
TEST(SSDCacheStats, ReadsTheCacheLogicalDrivesCountersWithSelectorOne)
{
    struct Case {
        const char* name;
        bool onCache;
        bool dropCacheLun;
        uint16_t read;
    };
    const Case cases[] = {
        {"cache", true, false, 7},
        {"primary", false, false, 7},
        {"primary without a cache number", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CacheRig rig;
        // The reply is filed only under the number this case should read.
        rig.answers(c.read, Sample);
        Schema::LogicalDrive& drive = c.onCache ? *rig.cache : *rig.primary;
        // Removing the number turns the fixture's ordinary primary into one that names no cache;
        // its own number 3 must not be used instead.
        if (c.dropCacheLun)
            drive.Clear("ATTR_NAME_CACHE_LUN");
        const Core::OperationReturn result = Operations::ReadSSDCacheStats().visit(drive);
        EXPECT_EQ("100", result.getValueFor("ATTR_NAME_READ_CACHE_HITS"));
        const auto sent = rig.sent(Statistics);
        // One request and no more: the counters are read in a single command, and sent[0] below
        // needs it to exist.
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(Sim::BmicController::Direction::In, sent[0].direction);
        EXPECT_EQ(parameterFor(c.read), sent[0].parameter);
        EXPECT_EQ(1u, sent[0].driveIndex);
        EXPECT_EQ(512u, sent[0].length);
        // Bytes 2 to 5 of the command hold the parameter, most significant byte first: 00 01 00 07
        // for drive 7. Byte 6 is the opcode, and bytes 7 and 8 are the length, 0x0200 = 512.
        EXPECT_EQ((std::vector<uint8_t>{0x26, 0x01, 0x00, 0x01, 0x00, static_cast<uint8_t>(c.read), 0xC1, 0x02, 0x00,
                                        0x00}),
                  sent[0].cdb);
    }
}

// A refused read is the operation's failure with the command's status, and
// no counter is published.
TEST(SSDCacheStats, ARefusedReadIsAFailureWithoutCounters)
{
    CacheRig rig;
    rig.answers(7, Sample);
    // The reply stays in place although the command is refused, so the missing counters follow
    // from the fault and not from a lack of data.
    rig.bmic->injectFaultFor(Statistics, Sim::checkCondition(5, 0x24, 0));
    const Core::OperationReturn result = Operations::ReadSSDCacheStats().visit(*rig.cache);
    EXPECT_FALSE(result);
    EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
    EXPECT_FALSE(result.hasAttribute("ATTR_NAME_READ_CACHE_HITS"));
    EXPECT_FALSE(result.hasAttribute("ATTR_NAME_WRITE_CACHE_MISSES_TOTAL"));
}

TEST(SSDCacheStats, FilterNeedsCachingOnTheControllerAndACachingDrive)
{
    struct Case {
        const char* name;
        Attributes controller;
        const char* association; // null: absent
        const char* reason;
    };
    // An empty attribute list leaves the fixture's enabled caching as it is. The last row pairs a
    // proper cache drive with a controller that has caching off, so its different reason can only
    // come from the controller's setting.
    const Case cases[] = {
        {"cache", {}, "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN", ""},
        {"primary", {}, "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN", ""},
        {"not caching", {}, "ATTR_VALUE_CACHING_ASSOCIATION_NONE", "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
        {"no association", {}, nullptr, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
        {"caching off", {{"ATTR_NAME_SSD_CACHING_ENABLED", "ATTR_VALUE_SSD_CACHING_ENABLED_FALSE"}},
         "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN", "ATTR_VALUE_UNAVAILABLE_REASON_FEATURE_NOT_SUPPORTED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CacheRig rig;
        // Said after the fixture is built, so that a case's value replaces the enabled state set
        // by the constructor.
        rig.says(c.controller);
        if (c.association)
            rig.set(*rig.cache, {{"ATTR_NAME_CACHING_ASSOCIATION", c.association}});
        else
            rig.cache->Clear("ATTR_NAME_CACHING_ASSOCIATION");
        Operations::ReadSSDCacheStats read;
        const Core::FilterReturn verdict = read.pFilter()->applyImpl(rig.cache->getDevicePtr());
        EXPECT_EQ(c.reason, ConfigTest::reasonOf(verdict));
        EXPECT_FALSE(verdict.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
    }
    Operations::ReadSSDCacheStats read;
    EXPECT_EQ("OPERATION_READ_SSD_CACHE_STATS", read.name());
    // The type is WRITE although the command only transfers data in.
    EXPECT_EQ(Core::DeviceOperation::OPERATION_TYPE_WRITE, read.eType());
}

// Enabled by type and name as the diagnostics library does, both are
// offered where their filters allow and performed by name.
TEST(DiagnosticModuleCacheOperations, PerformedByNameOnceEnabled)
{
    // The operation lists are static and shared by the whole process. They are held by reference
    // so the assignments at the end write to the real lists, and copied first so that those copies
    // can be put back.
    Core::OperationList& controllers = DeviceOperationRegistry<Schema::ArrayController>::sm_operations;
    Core::OperationList& drives = DeviceOperationRegistry<Schema::LogicalDrive>::sm_operations;
    const Core::OperationList savedControllers = controllers, savedDrives = drives;
    Interface::DiagnosticMod::InitializeModule();
    Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_RECOVER_CACHE_MODULE");
    Core::Device::RegisterOperation("ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_READ_SSD_CACHE_STATS");

    CacheRig rig;
    rig.says({{Allows, "ATTR_VALUE_FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE_TRUE"}});
    rig.answers(7, Sample);
    // The refresh comes after the registrations and after the attributes are set, because which
    // operations a device offers depends on both: the names that are enabled and the filters' view
    // of the device.
    rig.controller->RefreshOperations();
    rig.primary->RefreshOperations();
    ASSERT_TRUE(rig.controller->hasOperation("OPERATION_WRITE_RECOVER_CACHE_MODULE"));
    ASSERT_TRUE(rig.primary->hasOperation("OPERATION_READ_SSD_CACHE_STATS"));
    // Deciding what to offer must work from attributes alone and send no command.
    EXPECT_TRUE(rig.bmic->requests().empty());

    EXPECT_TRUE(static_cast<bool>(rig.controller->perform(rig.controller->getOperation("OPERATION_WRITE_RECOVER_CACHE_MODULE"))));
    const Core::OperationReturn stats = rig.primary->perform(rig.primary->getOperation("OPERATION_READ_SSD_CACHE_STATS"));
    // The stored total of the revision 99 layout, where summing the misses would give 6. It was
    // reached from the primary, so the cache's number was followed.
    EXPECT_EQ("300", stats.getValueFor("ATTR_NAME_READ_CACHE_MISSES_TOTAL"));
    // Exactly two commands in the order of the calls; performing by name adds no extra traffic.
    EXPECT_EQ((std::vector<uint8_t>{Recover, Statistics}), rig.opcodes());

    // Puts the shared lists back so that tests running later in this process do not see the two
    // operations enabled here.
    controllers = savedControllers;
    drives = savedDrives;
}

} // namespace
