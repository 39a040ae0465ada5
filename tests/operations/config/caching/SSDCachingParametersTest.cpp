// Changing an SSD caching pair's parameters on the simulated controller:
// the change performed on either member of the pair, the configured values
// sent again, the command counts, the refusals that send nothing, the
// filter and the capability.
#include "operations/config/caching/WriteManageSSDCaching.h"
#include "transport/bmic/BmicCommand.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/support/rigs/ConfigRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;

// These opcodes select requests in the rig's log and choose which command a fault hits, so a test
// can fail the configuration read and the change separately.
constexpr uint8_t Sense = 0x50;
constexpr uint8_t Change = 0xC0;
constexpr const char* Policy = "ATTR_NAME_CACHE_WRITE_POLICY";
constexpr const char* Writes = "ATTR_NAME_MAX_LU_WRITE_COMMANDS";
constexpr const char* Reads = "ATTR_NAME_MAX_LU_READ_COMMANDS";

// A logical drive that counts the commands sent through it.
class CountingLogicalDrive : public Schema::LogicalDrive {
public:
    using Schema::LogicalDrive::LogicalDrive;
    // Records the opcode before forwarding, so a command that then fails is still counted. The
    // overridden method is const, which is why the list is mutable. Keeping a list per drive shows
    // which device carried a command, something the rig's shared log of opcodes does not tell.
    bool sendBMICCommand(BmicCommand& command) const override
    {
        opcodes.push_back(command.Request().opcode);
        return Schema::LogicalDrive::sendBMICCommand(command);
    }
    mutable std::vector<uint8_t> opcodes;
};

// A configuration whose caching fields differ per drive: caching algorithm
// `seed`, write policy 2 (write-through), cache lines of `seed` << 16 + 0x0102
// blocks and warm depth `seed` + 1, every other byte distinct.
std::vector<uint8_t> configuration(uint8_t seed)
{
    std::vector<uint8_t> block(1024);
    // The sum is cut to 8 bits, and neighbouring bytes differ by 13, so a field copied from a
    // wrong offset shows up. With seed 0x30, byte 298 is 0x52 while the warm depth beside it at
    // 299 is 0x31.
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(i * 13 + seed);
    block[273] = seed;
    block[274] = 2;
    // The four bytes from 275 hold the cache line size, low byte first: seed 0x30 gives 02 01 30
    // 00, which is 0x00300102.
    block[275] = 0x02;
    block[276] = 0x01;
    block[277] = seed;
    block[278] = 0;
    block[299] = static_cast<uint8_t>(seed + 1);
    return block;
}

// Primary logical drive 3 on a data array, cached by logical drive 7 on the
// cache array, on a controller of the second SSD caching version.
struct PairRig : ConfigTest::ControllerRig {
    PairRig()
    {
        // Version 2 is the baseline because the filter refuses version 1 as not supported; tests
        // of that version override this value after construction.
        says({{"ATTR_NAME_SSD_CACHING_VERSION", "2"}});
        auto data = array(0, PhysicalDriveMap(16));
        auto cacheArray = array(1, PhysicalDriveMap(16));
        set(*cacheArray, {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"}});
        // The drive is made and attached by hand so that it is the counting type, whose list the
        // tests read to see the route of each command.
        primary = SchemaTest::attach(data->getDevicePtr(), SchemaTest::make<CountingLogicalDrive>(3, "logical-drive-handle"));
        set(*primary, {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"},
                       {"ATTR_NAME_CACHE_LUN", "7"},
                       {"ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH"},
                       {"ATTR_NAME_LU_CACHE_STATE", "ATTR_VALUE_LU_CACHE_STATE_GOOD"}});
        // The two drives name each other: the primary holds 7 as its cache and the cache holds 3
        // as its primary. Performing on the cache depends on the second link to find the device
        // that carries the change.
        cache = SchemaTest::attach(cacheArray->getDevicePtr(), SchemaTest::make<CountingLogicalDrive>(7, "logical-drive-handle"));
        set(*cache, {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN"},
                     {"ATTR_NAME_PRIMARY_LUN", "3"},
                     {"ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH"},
                     {"ATTR_NAME_LU_CACHE_STATE", "ATTR_VALUE_LU_CACHE_STATE_GOOD"}});
        // Different seeds reveal whose configuration was read: a record built from 0x30 came from
        // drive 3, one built from 0x70 from drive 7.
        bmic->setBlock(Sense, 0, 3, configuration(0x30));
        bmic->setBlock(Sense, 0, 7, configuration(0x70));
    }
    // Visits the drive directly with a new operation for each call, so no argument is left over
    // from an earlier one.
    Core::OperationReturn perform(Schema::LogicalDrive& drive, const Attributes& arguments)
    {
        Operations::WriteManageSSDCaching operation;
        ConfigTest::setArguments(operation, arguments);
        return operation.visit(drive);
    }
    Common::shared_ptr<CountingLogicalDrive> primary;
    Common::shared_ptr<CountingLogicalDrive> cache;
};

// The change record expected from the configuration of `seed` for primary
// logical drive 3, with the policy and counts given.
std::vector<uint8_t> expectedRecord(uint8_t seed, uint8_t policy, uint8_t writes = 0, uint8_t reads = 0)
{
    // Configuration byte 273 goes to record byte 3, 275 to 278 go to 7 to 10, and 299 goes to 75.
    // Byte 10 is already zero, like configuration byte 278. Byte 5 is the primary's number, 3,
    // even when the change is performed on the cache. Everything not assigned must stay zero, so
    // pattern bytes copied by mistake make the comparison fail.
    std::vector<uint8_t> record(512, 0);
    record[3] = seed;
    record[4] = policy;
    record[5] = 3;
    record[7] = 0x02;
    record[8] = 0x01;
    record[9] = seed;
    record[11] = writes;
    record[12] = reads;
    record[75] = static_cast<uint8_t>(seed + 1);
    return record;
}

TEST(SSDCachingParameters, EitherMemberOfThePairSendsTheChangeThroughThePrimary)
{
    struct Case {
        const char* name;
        bool onCache;
        Attributes arguments;
        std::vector<uint8_t> record;
    };
    // The policy bytes expected are 1 for read-only, 2 for write-through and 3 for write-back.
    // With no arguments the 2 comes from the configuration just read, while both counts are sent
    // as zero rather than taken from it. The value 64 is the largest count accepted; 65 is refused
    // in the bad argument cases.
    const Case cases[] = {
        {"primary, write-back", false, {{Policy, "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK"}}, expectedRecord(0x30, 3)},
        {"cache, write-back", true, {{Policy, "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK"}}, expectedRecord(0x70, 3)},
        {"primary, no arguments", false, {}, expectedRecord(0x30, 2)},
        {"cache, read-only and counts", true,
         {{Policy, "ATTR_VALUE_CACHE_WRITE_POLICY_READONLY"}, {Writes, "64"}, {Reads, "0"}},
         expectedRecord(0x70, 1, 64, 0)},
        {"primary, write-through and counts", false,
         {{Policy, "ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH"}, {Writes, "12"}, {Reads, "33"}},
         expectedRecord(0x30, 2, 12, 33)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PairRig rig;
        Schema::LogicalDrive& performed = c.onCache ? static_cast<Schema::LogicalDrive&>(*rig.cache) : *rig.primary;
        const Core::OperationReturn result = rig.perform(performed, c.arguments);
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
        // The read must come first, since the record is built from its answer. Stopping here on a
        // mismatch also protects the [0] lookups below.
        ASSERT_EQ((std::vector<uint8_t>{Sense, Change}), rig.opcodes());
        // The read addresses the member the operation was performed on, 7 or 3, which is why the
        // two members give records with different seeds.
        EXPECT_EQ(c.onCache ? 7u : 3u, rig.sent(Sense)[0].driveIndex);
        const auto change = rig.sent(Change)[0];
        // Byte 5 names the cache drive, 7, in every case. The command is thus about the cache even
        // though the primary's device carries it and the record names drive 3.
        EXPECT_EQ((std::vector<uint8_t>{0x27, 0x01, 0x00, 0x05, 0x00, 0x07, 0xC0, 0x02, 0x00, 0x00}), change.cdb);
        EXPECT_EQ(c.record, change.dataOut);
        // The change goes through the primary whichever member it was performed on.
        if (c.onCache) {
            EXPECT_EQ((std::vector<uint8_t>{Sense}), rig.cache->opcodes);
            EXPECT_EQ((std::vector<uint8_t>{Change}), rig.primary->opcodes);
        } else {
            EXPECT_EQ((std::vector<uint8_t>{Sense, Change}), rig.primary->opcodes);
        }
    }
}

TEST(SSDCachingParameters, BadArgumentsSendNothing)
{
    struct Case {
        const char* name;
        Attributes arguments;
        std::string argument;
    };
    // The last two cases fix how errors combine. A good count checked alongside a bad policy must
    // not hide the error, and when policy and read count are both bad the read count is reported,
    // so checking does not end at the first bad argument.
    const Case cases[] = {
        {"65 writes", {{Writes, "65"}}, Writes},
        {"65 reads", {{Reads, "65"}}, Reads},
        // Read as 8 bits, 320 would wrap to 64.
        {"320 writes", {{Writes, "320"}}, Writes},
        {"not a count", {{Reads, "many"}}, Reads},
        {"bad policy beside a good count", {{Policy, "ATTR_VALUE_CACHE_WRITE_POLICY_SOMETIMES"}, {Writes, "10"}}, Policy},
        {"the last bad argument named", {{Policy, "ATTR_VALUE_CACHE_WRITE_POLICY_SOMETIMES"}, {Reads, "99"}}, Reads},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PairRig rig;
        const Core::OperationReturn result = rig.perform(*rig.primary, c.arguments);
        EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(c.argument, result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
        // Only the change is ruled out here; the test does not say whether the configuration was
        // read before the arguments were refused.
        EXPECT_TRUE(rig.sent(Change).empty());
    }
}

TEST(SSDCachingParameters, FailsWithNothingSentOutsideAPairOrWhereRefused)
{
    struct Case {
        const char* name;
        bool onCache;
        Attributes drive;
        std::string reason;
    };
    // Drive 5 does not exist in the rig, so the cache's link to its primary leads nowhere. Only
    // the limited cache case expects a reason; the other two must fail without one.
    const Case cases[] = {
        {"no pair", false, {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_NONE"}}, ""},
        // The change has no device to go through.
        {"primary not found", true, {{"ATTR_NAME_PRIMARY_LUN", "5"}}, ""},
        {"limited cache", false, {{"ATTR_NAME_LU_CACHE_STATE", "ATTR_VALUE_LU_CACHE_STATE_LIMITED"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PairRig rig;
        Schema::LogicalDrive& performed = c.onCache ? static_cast<Schema::LogicalDrive&>(*rig.cache) : *rig.primary;
        // Only the member performed on is altered; its partner keeps the attributes of a working
        // pair.
        rig.set(performed, c.drive);
        const Core::OperationReturn result = rig.perform(performed, {{Policy, "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK"}});
        // FAILED and FAILURE are different status values. FAILED is expected when the operation
        // stops before sending the change, FAILURE when the controller rejects the change itself.
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILED", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(c.reason, result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
        // The configuration read still goes out once in each case, so "nothing sent" in the test's
        // name is about the change.
        EXPECT_EQ((std::vector<uint8_t>{Sense}), rig.opcodes());
    }

    // A failed read leaves the failure status alone, not the read's details.
    PairRig unread;
    unread.bmic->injectFaultFor(Sense, Sim::checkCondition(5, 0x24, 0));
    const Core::OperationReturn result = unread.perform(*unread.primary, {});
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILED", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_FALSE(result.hasAttribute("ATTR_NAME_SCSI_SENSE_KEY"));
    EXPECT_TRUE(unread.sent(Change).empty());

    PairRig refused;
    // The same fault as above, now on the change: this time the status is FAILURE and the sense
    // key reaches the caller.
    refused.bmic->injectFaultFor(Change, Sim::checkCondition(5, 0x24, 0));
    const Core::OperationReturn change = refused.perform(*refused.primary, {});
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", change.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("5", change.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
}

// A primary that does not name its caching logical drive has no pair to
// change: nothing goes to logical drive 0 in its place.
TEST(SSDCachingParameters, APrimaryWithoutItsCacheLunFailsWithNothingSent)
{
    PairRig rig;
    // The drive still claims to be a primary, so the absent number alone must stop the change.
    rig.primary->Clear("ATTR_NAME_CACHE_LUN");
    const Core::OperationReturn result = rig.perform(*rig.primary, {{Policy, "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILED", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_TRUE(rig.sent(Change).empty());
    // The read is still expected because it addresses drive 3 itself and needs no cache number.
    EXPECT_EQ((std::vector<uint8_t>{Sense}), rig.opcodes());
}

TEST(SSDCachingParameters, FilterCases)
{
    struct Case {
        const char* name;
        Attributes controller;
        Attributes drive;
        std::string reason;
    };
    // The version 1 case also has a limited cache, yet must answer not supported: the version
    // takes precedence over the cache state. Flushing is accepted just as a good state is.
    const Case cases[] = {
        {"good", {}, {}, ""},
        {"flushing", {}, {{"ATTR_NAME_LU_CACHE_STATE", "ATTR_VALUE_LU_CACHE_STATE_FLUSHING"}}, ""},
        {"limited", {}, {{"ATTR_NAME_LU_CACHE_STATE", "ATTR_VALUE_LU_CACHE_STATE_LIMITED"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK"},
        {"not caching", {}, {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_NONE"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_CACHING_VOLUME"},
        {"version 1", {{"ATTR_NAME_SSD_CACHING_VERSION", "1"}}, {{"ATTR_NAME_LU_CACHE_STATE", "ATTR_VALUE_LU_CACHE_STATE_LIMITED"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PairRig rig;
        rig.says(c.controller);
        // Both members must give the same answer. The primary is altered first and stays altered
        // while the cache is tested.
        for (Schema::LogicalDrive* member : {static_cast<Schema::LogicalDrive*>(rig.primary.get()),
                                             static_cast<Schema::LogicalDrive*>(rig.cache.get())}) {
            rig.set(*member, c.drive);
            const Core::FilterReturn result =
                Operations::WriteManageSSDCaching().pFilterImpl()->applyImpl(member->getDevicePtr());
            EXPECT_EQ(c.reason, ConfigTest::reasonOf(result));
            // A comment must accompany a reason exactly when there is one, so an accepted drive
            // carries neither.
            EXPECT_EQ(c.reason.empty(), result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT").empty());
        }
    }
    PairRig unpaired;
    // An absent association must be treated like the explicit NONE in the table, which can set
    // attributes but not remove them.
    unpaired.primary->Clear("ATTR_NAME_CACHING_ASSOCIATION");
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_CACHING_VOLUME",
              ConfigTest::reasonOf(
                  Operations::WriteManageSSDCaching().pFilterImpl()->applyImpl(unpaired.primary->getDevicePtr())));
}

TEST(SSDCachingParameters, CapabilityOffersWriteBackPastTheFirstVersion)
{
    struct Case {
        const char* version;
        const char* policy;
        std::string line;
    };
    // The (d) mark stays on write-through, while (c) follows the drive's configured policy. On
    // version 1 write-back is not offered, so a drive configured for it has no value to carry (c),
    // and the line shows only the default.
    const Case cases[] = {
        {"2", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH",
         "ATTR_NAME_CACHE_WRITE_POLICY: ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH(d)(c)"},
        {"2", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK",
         "ATTR_NAME_CACHE_WRITE_POLICY: ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK(c) ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH(d)"},
        {"1", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK",
         "ATTR_NAME_CACHE_WRITE_POLICY: ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH(d)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + c.policy);
        PairRig rig;
        // Replaces the version 2 set by the rig's constructor, so it must run before the
        // capability is built.
        rig.says({{"ATTR_NAME_SSD_CACHING_VERSION", c.version}});
        rig.set(*rig.primary, {{Policy, c.policy}});
        EXPECT_EQ(std::vector<std::string>{c.line},
                  ConfigTest::capabilityLines(
                      *Operations::WriteManageSSDCaching().getCapabilityPtr(rig.primary->getDevicePtr())));
    }
}

} // namespace
