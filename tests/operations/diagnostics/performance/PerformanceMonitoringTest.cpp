// Performance monitoring on a simulated BMIC controller: switching it on
// and off (the requests, the arguments, the refusals and their reasons, the
// filter), and reading a sample (the request flags, the size learning, the
// tree decoded from a sample's bytes by its structure version, a short
// answer, the arguments and the filter).
#include "common/containers/Map.h"
#include "core/attributes/AttributeComposite.h"
#include "operations/diagnostics/performance/ReadPMSData.h"
#include "operations/diagnostics/performance/WriteSetPMSState.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/support/rigs/ConfigRig.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Request = Sim::BmicController::Request;
using AttributeMap = Common::map<std::string, Core::AttributeValue>;
using CompositePtr = Common::shared_ptr<Core::AttributeComposite>;
// The opcodes of the three monitoring commands: 0xA7 switches it on, 0xA8 fetches a sample and
// 0xA9 switches it off.
constexpr uint8_t Start = 0xA7, Sample = 0xA8, Stop = 0xA9;
constexpr const char* Stellix = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX";

// Sets the arguments and calls visit directly, which bypasses the availability filter; many tests
// here use a bare rig that the filter would refuse. The cast is to a reference, so an operation
// that does not visit array controllers throws std::bad_cast instead of giving a null pointer.
Core::OperationReturn perform(Core::DeviceOperation& operation, Schema::ArrayController& controller,
                              const ConfigTest::Attributes& arguments)
{
    ConfigTest::setArguments(operation, arguments);
    return dynamic_cast<Schema::VisitorArrayController&>(operation).visit(controller);
}

Core::OperationReturn setState(ConfigTest::ControllerRig& rig, const ConfigTest::Attributes& arguments)
{
    // A new operation for each call, so arguments from one call cannot leak into the next.
    Operations::WriteSetPMSState operation;
    return perform(operation, *rig.controller, arguments);
}

Core::OperationReturn readData(ConfigTest::ControllerRig& rig, const char* reset, const char* type)
{
    // The operation object ends with the call. Anything that one sample teaches the next, such as
    // the buffer size, therefore has to be kept outside of it.
    Operations::ReadPMSData operation;
    return perform(operation, *rig.controller,
                   {{"ATTR_NAME_RESET_PMS_COUNTERS", reset}, {"ATTR_NAME_PMS_DATA_TYPE", type}});
}

// Gathers just the names, for tests that check which attributes a return has without fixing their
// values.
std::set<std::string> attributeNames(const Core::OperationReturn& result)
{
    std::set<std::string> names;
    for (auto it = result.beginAttribute(); it != result.endAttribute(); ++it)
        names.insert(it->first);
    return names;
}

TEST(PmsState, EnablingStartsAndDisablingStopsWithACommandWithoutData)
{
    for (const auto& c : {std::make_pair("ATTR_VALUE_PMS_STATE_ENABLED", Start),
                          std::make_pair("ATTR_VALUE_PMS_STATE_DISABLED", Stop)}) {
        SCOPED_TRACE(c.first);
        ConfigTest::ControllerRig rig;
        const Core::OperationReturn result = setState(rig, {{"ATTR_NAME_PMS_STATE", c.first}});
        // The status must be the only attribute; a successful switch reports nothing else.
        EXPECT_EQ(std::set<std::string>{"ATTR_NAME_STATUS"}, attributeNames(result));
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
        const std::vector<Request> sent = rig.bmic->requests();
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(c.second, sent[0].opcode);
        EXPECT_EQ(Sim::BmicController::Direction::None, sent[0].direction);
        EXPECT_EQ(0u, sent[0].parameter);
        EXPECT_EQ(0u, sent[0].length);
        EXPECT_EQ(0u, sent[0].driveIndex);
    }
}

TEST(PmsState, AMissingOrUnknownStateSendsNothing)
{
    const struct {
        ConfigTest::Attributes arguments;
        const char* status;
    } cases[] = {
        {{}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING"},
        {{{"ATTR_NAME_PMS_STATE", "ATTR_VALUE_PMS_STATE_Enabled"}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {{{"ATTR_NAME_PMS_STATE", ""}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
    };
    for (const auto& c : cases) {
        ConfigTest::ControllerRig rig;
        const Core::OperationReturn result = setState(rig, c.arguments);
        EXPECT_EQ(c.status, result.getValueFor("ATTR_NAME_STATUS"));
        // The return names the argument at fault in the missing case as well as in the invalid
        // ones.
        EXPECT_EQ("ATTR_NAME_PMS_STATE", result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
}

// Only a start refused as illegal with additional sense 20h is "already
// enabled"; every other failed start is "not supported"; a failed stop
// carries no reason.
TEST(PmsState, ARefusedStartSaysWhyAndARefusedStopDoesNot)
{
    // A fault that fails the send with an error number and brings no sense data, unlike the check
    // conditions below.
    Sim::BmicController::Fault broken;
    broken.failErrno = 5;
    const struct {
        const char* state;
        uint8_t opcode;
        Sim::BmicController::Fault fault;
        // The second and third rows each differ from the first in one value, the additional code
        // or the sense key, so both must match for "already enabled". The stop gets the very sense
        // that explains a start and still must give no reason.
        const char* reason; // nullptr: none
    } cases[] = {
        {"ATTR_VALUE_PMS_STATE_ENABLED", Start, Sim::checkCondition(5, 0x20, 0),
         "ATTR_VALUE_OPERATION_FAILURE_REASON_PMS_ALREADY_ENABLED"},
        {"ATTR_VALUE_PMS_STATE_ENABLED", Start, Sim::checkCondition(5, 0x32, 0), "ATTR_VALUE_STATUS_NOT_SUPPORTED"},
        {"ATTR_VALUE_PMS_STATE_ENABLED", Start, Sim::checkCondition(4, 0x20, 0), "ATTR_VALUE_STATUS_NOT_SUPPORTED"},
        {"ATTR_VALUE_PMS_STATE_ENABLED", Start, broken, "ATTR_VALUE_STATUS_NOT_SUPPORTED"},
        {"ATTR_VALUE_PMS_STATE_DISABLED", Stop, Sim::checkCondition(5, 0x20, 0), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + (c.reason ? c.reason : "no reason"));
        ConfigTest::ControllerRig rig;
        // The fault is tied to the opcode of the case, so it takes effect only if the expected
        // command is sent.
        rig.bmic->injectFaultFor(c.opcode, c.fault);
        const Core::OperationReturn result = setState(rig, {{"ATTR_NAME_PMS_STATE", c.state}});
        EXPECT_FALSE(result);
        EXPECT_EQ(c.reason != nullptr, result.hasAttribute("ATTR_NAME_OPERATION_FAILURE_REASON"));
        if (c.reason) {
            EXPECT_EQ(c.reason, result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"));
        }
    }
}

TEST(PmsState, IsOfferedOnTheMonitoringFamiliesWithALogicalDrive)
{
    const struct {
        const char* family; // nullptr: absent
        const char* count;  // nullptr: absent
        // The family and the drive count must both fit. A count of 0, an absent one and one that
        // is not a number all mean that the controller is not configured; a family that is absent
        // is treated like one that does not support monitoring.
        const char* reason; // empty: available
    } cases[] = {
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SAS", "1", ""},
        {Stellix, "12", ""},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SAS", "0", "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED"},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SAS", nullptr, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED"},
        {Stellix, "many", "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED"},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OTHER", "4", "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
        {nullptr, "4", "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.family ? c.family : "no family") + " " + (c.count ? c.count : "no count"));
        ConfigTest::ControllerRig rig;
        // Attributes are set only when the case has a value, so that "absent" really tests a
        // missing attribute and not an empty one.
        if (c.family)
            rig.says({{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", c.family}});
        if (c.count)
            rig.says({{"ATTR_NAME_LOGICAL_DRIVE_COUNT", c.count}});
        // The operation is a temporary that lives until the end of this full statement, so its
        // filter can be used within it.
        const Core::FilterReturn result =
            Operations::WriteSetPMSState().pFilterImpl()->applyImpl(rig.controller->getDevicePtr());
        EXPECT_EQ(c.reason, ConfigTest::reasonOf(result));
        EXPECT_FALSE(result.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
    }
}

TEST(PmsState, CapabilityListsBothStatesUnmarked)
{
    ConfigTest::ControllerRig rig;
    // Neither value carries the "(d)" that marks a default in these lines, so the caller has to
    // choose a state.
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_PMS_STATE: ATTR_VALUE_PMS_STATE_ENABLED ATTR_VALUE_PMS_STATE_DISABLED"}),
              ConfigTest::capabilityLines(
                  *Operations::WriteSetPMSState().getCapabilityPtr(rig.controller->getDevicePtr())));
}

// --- samples

// A sample's bytes: the fixed part's words hold 7000000 plus their offset,
// a volume record's words 1000 x (unit + 1) plus their offset and a
// physical record's 500000 + 1000 x unit plus their offset; the version,
// the total length and the record offsets hold what they say.
struct SampleBytes {
    uint32_t version = 110;
    uint32_t volumeAt = 104;
    uint32_t physicalAt = 0; // 0: right after the volume records
    uint16_t logicalUnits = 32;
    uint16_t physicalUnits = 128;
    uint32_t total = 0; // 0: what the records need

    // The length of one volume record by structure version: 320 bytes from 110 on, 96 for 108 and
    // 109, and 64 before that.
    uint32_t volumeStride() const { return version >= 110 ? 320 : version >= 108 ? 96 : 64; }
    std::vector<uint8_t> bytes() const
    {
        // With the defaults, the physical records start at 104 + 32 * 320 = 10344.
        const uint32_t physical = physicalAt != 0 ? physicalAt : volumeAt + logicalUnits * volumeStride();
        // The size is at least 5464, the size of the operation's first buffer. The defaults need
        // 10344 + 128 * 52 = 17000 bytes, so such a sample takes two fetches, while 4 logical and
        // 8 physical units need 1800 and are padded to 5464.
        const uint32_t size = std::max<uint32_t>(5464, physical + physicalUnits * 52);
        std::vector<uint8_t> out(size, 0);
        // Writes a 32-bit word, least significant byte first. It does not check the range, so the
        // offsets must stay within the size computed above.
        auto put = [&](std::size_t at, uint32_t value) {
            for (int i = 0; i < 4; ++i)
                out[at + i] = static_cast<uint8_t>(value >> (8 * i));
        };
        // Fills whole words only and stops before the first volume record, so that the pattern
        // does not run into it.
        for (uint32_t o = 0; o < volumeAt && o + 4 <= volumeAt; o += 4)
            put(o, 7000000 + o);
        // The value tells where it was read from: the word at offset 56 of unit 2 is 3 * 1000 + 56
        // = 3056.
        for (uint32_t i = 0; i < logicalUnits; ++i)
            for (uint32_t o = 0; o < volumeStride(); o += 4)
                put(volumeAt + i * volumeStride() + o, 1000 * (i + 1) + o);
        // Unit 4's word at offset 24 holds 500000 + 4000 + 24 = 504024, well apart from the volume
        // values.
        for (uint32_t j = 0; j < physicalUnits; ++j)
            for (uint32_t o = 0; o < 52; o += 4)
                put(physical + j * 52 + o, 500000 + 1000 * j + o);
        // Written last because the pattern fill has already covered these words and would
        // otherwise overwrite them.
        put(4, version);
        put(72, total != 0 ? total : size);
        // Below version 105 the words at 80 and 84 keep their pattern values, 7000080 and 7000084.
        // A decoder that took those for offsets would land far outside the sample and find no
        // records.
        if (version >= 105) {
            put(80, volumeAt);
            put(84, physical);
        }
        return out;
    }
};

// A map's entries besides the type and the association.
std::map<std::string, std::string> counters(const CompositePtr& node)
{
    std::map<std::string, std::string> found;
    // The two names skipped below are not counters; leaving them out lets the tests compare plain
    // counter totals.
    const AttributeMap map = node->second.get<AttributeMap>();
    for (auto it = map.begin(); it != map.end(); ++it)
        if (it->first != "ATTR_NAME_TYPE" && it->first != "ATTR_NAME_ASSOCIATION")
            found[it->first] = it->second.text();
    return found;
}

std::string associationOf(const CompositePtr& node, const char* name)
{
    const AttributeMap map = node->second.get<AttributeMap>();
    // The node must have an association, as the result of this find is dereferenced unchecked.
    // Only a name missing inside it is tolerated and gives an empty text.
    const AttributeMap association = map.find("ATTR_NAME_ASSOCIATION")->second.get<AttributeMap>();
    const auto it = association.find(name);
    return it == association.end() ? std::string() : it->second.text();
}

std::vector<CompositePtr> children(const CompositePtr& tree)
{
    // Copies the child pointers in tree order, so that tests can index them and rely on that
    // order.
    return std::vector<CompositePtr>(tree->beginChild(), tree->endChild());
}

// A controller whose logical drives 0 and 2 and physical drives 1 and 4
// the tree holds, answering `sample` to A8h.
struct SampleRig : ConfigTest::ControllerRig {
    explicit SampleRig(const SampleBytes& sample)
    {
        says({{"ATTR_NAME_UNIQUE_ID", "CTRL-UID"}});
        // `this->` is needed because the new variable has the same name as the member function and
        // already hides it in its own initialiser.
        const auto array = this->array(0, PhysicalDriveMap(16));
        logicalDrive(array, 0, {});
        logicalDrive(array, 2, {});
        drive(1);
        drive(4);
        const std::vector<uint8_t> bytes = sample.bytes();
        // The lambda captures the bytes by value, as it is called long after this constructor's
        // local vector is gone. It answers each request with the same full sample, so a second
        // fetch sees the same data.
        bmic->onRead(Sample, [bytes](const Request&) { return bytes; });
    }
};

TEST(PmsData, TheArgumentsMakeTheRequestFlags)
{
    const struct {
        const char* reset;
        const char* type;
        uint32_t flags;
    } cases[] = {
        {"ATTR_VALUE_RESET_PMS_COUNTERS_FALSE", "ATTR_VALUE_PMS_DATA_TYPE_AVERAGES", 0x0C00},
        {"ATTR_VALUE_RESET_PMS_COUNTERS_TRUE", "ATTR_VALUE_PMS_DATA_TYPE_AVERAGES", 0x0D00},
        {"ATTR_VALUE_RESET_PMS_COUNTERS_FALSE", "ATTR_VALUE_PMS_DATA_TYPE_RAW", 0x0E00},
        {"ATTR_VALUE_RESET_PMS_COUNTERS_TRUE", "ATTR_VALUE_PMS_DATA_TYPE_RAW", 0x0F00},
    };
    for (const auto& c : cases) {
        // Four logical and eight physical units fit into the first buffer, so one request is
        // enough. With the default counts the sample would be 17000 bytes long and a second
        // request would follow.
        SampleBytes small;
        small.logicalUnits = 4;
        small.physicalUnits = 8;
        SampleRig rig(small);
        EXPECT_TRUE(readData(rig, c.reset, c.type));
        const std::vector<Request> sent = rig.bmic->requests();
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(Sample, sent[0].opcode);
        EXPECT_EQ(Sim::BmicController::Direction::In, sent[0].direction);
        EXPECT_EQ(c.flags, sent[0].parameter);
        EXPECT_EQ(0u, sent[0].driveIndex);
        EXPECT_EQ(5464u, sent[0].bufferSize);
    }
}

TEST(PmsData, OnlyTheFirstArgumentProblemIsRecordedAndNothingIsSent)
{
    const struct {
        ConfigTest::Attributes arguments;
        const char* status;
        const char* argument;
    } cases[] = {
        {{}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING", "ATTR_NAME_RESET_PMS_COUNTERS"},
        {{{"ATTR_NAME_RESET_PMS_COUNTERS", "ATTR_VALUE_RESET_PMS_COUNTERS_TRUE"}},
         "ATTR_VALUE_STATUS_ARGUMENT_MISSING", "ATTR_NAME_PMS_DATA_TYPE"},
        {{{"ATTR_NAME_RESET_PMS_COUNTERS", "yes"}, {"ATTR_NAME_PMS_DATA_TYPE", "no"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", "ATTR_NAME_RESET_PMS_COUNTERS"},
        {{{"ATTR_NAME_RESET_PMS_COUNTERS", "ATTR_VALUE_RESET_PMS_COUNTERS_FALSE"},
          {"ATTR_NAME_PMS_DATA_TYPE", "ATTR_VALUE_PMS_DATA_TYPE_raw"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", "ATTR_NAME_PMS_DATA_TYPE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        ConfigTest::ControllerRig rig;
        Operations::ReadPMSData operation;
        const Core::OperationReturn result = perform(operation, *rig.controller, c.arguments);
        EXPECT_EQ(c.status, result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(c.argument, result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
        EXPECT_FALSE(result.hasAttribute("ATTR_NAME_PMS_DATA"));
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
}

// The first sample learns the size the answer's total length asks for and
// fetches it again in a buffer of that size; later samples ask for it at
// once. A length of 0 or one within the first buffer is one send.
TEST(PmsData, ALongerSampleIsFetchedAgainWholeAndItsSizeIsKept)
{
    const struct {
        uint32_t total;
        std::vector<uint32_t> firstSizes;
        std::vector<uint32_t> laterSizes;
    } cases[] = {
        {20000, {5464, 20000}, {20000}},
        {5464, {5464}, {5464}},
        {100, {5464}, {5464}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        SampleBytes sample;
        sample.logicalUnits = 4;
        sample.physicalUnits = 8;
        sample.total = c.total;
        // A new rig for each case. The second case starts at 5464 again after the first one
        // reached 20000, so the size learned for one controller does not carry over to another.
        SampleRig rig(sample);
        // The same rig is read twice, with its request record cleared in between. Each read uses a
        // new operation object, so the second expectation holds only if the learned size outlives
        // the first.
        for (const auto& expected : {c.firstSizes, c.laterSizes}) {
            rig.bmic->clearRequests();
            EXPECT_TRUE(readData(rig, "ATTR_VALUE_RESET_PMS_COUNTERS_FALSE", "ATTR_VALUE_PMS_DATA_TYPE_RAW"));
            std::vector<uint32_t> sizes;
            for (const Request& request : rig.bmic->requests())
                sizes.push_back(request.bufferSize);
            EXPECT_EQ(expected, sizes);
        }
    }
}

// Version 110: the controller's 20 counters, 78 per logical drive the tree
// holds (22 counters and four arrays) and 7 per physical drive, by unit
// number, records where the fixed part places them.
TEST(PmsData, ASampleOfTheLatestVersionGivesEveryCounterOfTheDrivesTheTreeHolds)
{
    SampleBytes sample;
    // Moves the physical records to 10500, 156 bytes past the end of the volume records at 10344.
    // A decoder that ignored the offset in the fixed part would read the wrong values.
    sample.physicalAt = 104 + 32 * 320 + 52 * 3; // three records' room left over
    SampleRig rig(sample);
    const Core::OperationReturn result =
        readData(rig, "ATTR_VALUE_RESET_PMS_COUNTERS_FALSE", "ATTR_VALUE_PMS_DATA_TYPE_RAW");
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
    const CompositePtr tree = result.getPublicValueFor("ATTR_NAME_PMS_DATA").get<CompositePtr>();
    ASSERT_TRUE(tree);
    EXPECT_EQ("ATTR_NAME_PMS_DATA", tree->first);
    EXPECT_EQ("CTRL-UID", associationOf(tree, "ATTR_NAME_UNIQUE_ID"));
    const auto controller = counters(tree);
    EXPECT_EQ(20u, controller.size());
    // Controller values are 7000000 plus the word's offset, so these names are pinned to offsets
    // 0, 68 and 96. The version is the exception, since its own value replaced the pattern.
    EXPECT_EQ("7000000", controller.at("ATTR_NAME_SAMPLE_INTERVAL"));
    EXPECT_EQ("110", controller.at("ATTR_NAME_STRUCTURE_VERSION"));
    EXPECT_EQ("7000068", controller.at("ATTR_NAME_PERCENT_TIME_WAITING_FOR_DMA"));
    EXPECT_EQ("7000096", controller.at("ATTR_NAME_AVG_DIRTY_CACHE_LINES"));

    const std::vector<CompositePtr> drives = children(tree);
    // Logical drives come before physical ones, each in the order of their numbers. The other
    // units in the sample, 30 logical and 126 physical, get no node because the tree holds no such
    // drives.
    ASSERT_EQ(4u, drives.size());
    const char* expectedNames[] = {"ATTR_NAME_PMS_VOLUME_DATA", "ATTR_NAME_PMS_VOLUME_DATA",
                                   "ATTR_NAME_PMS_PHYSICAL_DATA", "ATTR_NAME_PMS_PHYSICAL_DATA"};
    const char* expectedNumbers[] = {"0", "2", "1", "4"};
    for (std::size_t k = 0; k < drives.size(); ++k) {
        EXPECT_EQ(expectedNames[k], drives[k]->first);
        // The first two children are identified by a logical drive number, the last two by a
        // device number.
        EXPECT_EQ(expectedNumbers[k],
                  associationOf(drives[k], k < 2 ? "ATTR_NAME_DRIVE_NUMBER" : "ATTR_NAME_DEVICE_NUMBER"));
    }
    // This is logical drive 2, the second child but the third record, so its values start at 3000.
    // Had records been matched by position in the list, they would start at 2000.
    const auto volume2 = counters(drives[1]);
    EXPECT_EQ(78u, volume2.size());
    EXPECT_EQ("3000", volume2.at("ATTR_NAME_LOGICAL_WRITES"));
    EXPECT_EQ("3056", volume2.at("ATTR_NAME_MAX_REQUEST_LATENCY"));
    EXPECT_EQ("3084", volume2.at("ATTR_NAME_COALESCED_REQUESTS"));
    EXPECT_EQ("3140", volume2.at("ATTR_NAME_READ_REQUEST_COUNT_BY_SIZE_2048_"));
    // Offset 316 is the last word of the 320-byte record, so the arrays are read right to its end.
    EXPECT_EQ("3316", volume2.at("ATTR_NAME_WRITE_REQUEST_COUNT_BY_LBA_ZONE_15"));
    const auto physical4 = counters(drives[3]);
    EXPECT_EQ(7u, physical4.size());
    // Drive 4 is the fourth child but its record is number 4 counted from 0, hence 504000. The
    // seven counters span offsets 0 to 24, which is the first 28 of the record's 52 bytes.
    EXPECT_EQ("504000", physical4.at("ATTR_NAME_READ_REQUESTS"));
    EXPECT_EQ("504024", physical4.at("ATTR_NAME_PHYSICAL_FLAGS"));
}

// Version 100: eight counters per logical drive, no physical drive;
// version 104: fourteen, and the physical records right after the volume
// records, whatever the offsets of the fixed part say.
TEST(PmsData, OlderVersionsGiveFewerCountersAndPlaceTheRecordsThemselves)
{
    const struct {
        uint32_t version;
        std::size_t volumeCounters;
        std::size_t physicalCounters; // 0: no physical composite
        const char* volumeLastName;
    } cases[] = {
        {100, 8, 0, "ATTR_NAME_SECTORS_WRITTEN"},
        {104, 14, 5, "ATTR_NAME_AVG_WRITE_LATENCY"},
        {107, 16, 6, "ATTR_NAME_MAX_WRITE_REQUEST_LATENCY"},
        {109, 21, 7, "ATTR_NAME_FLUSH_READ_REQUESTS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        SampleBytes sample;
        sample.version = c.version;
        // From 105 on the records sit at 200, away from the usual 104, so they are found only by
        // following the stored offset. Older samples have no such offset and must be found at 88.
        sample.volumeAt = c.version >= 105 ? 200 : 88;
        SampleRig rig(sample);
        const Core::OperationReturn result =
            readData(rig, "ATTR_VALUE_RESET_PMS_COUNTERS_FALSE", "ATTR_VALUE_PMS_DATA_TYPE_AVERAGES");
        ASSERT_TRUE(result);
        const CompositePtr tree = result.getPublicValueFor("ATTR_NAME_PMS_DATA").get<CompositePtr>();
        EXPECT_EQ(20u, counters(tree).size());
        const std::vector<CompositePtr> drives = children(tree);
        // Version 100 yields the two logical drives alone. For the others, index 2 below is
        // physical drive 1, whose values start at 501000.
        ASSERT_EQ(c.physicalCounters == 0 ? 2u : 4u, drives.size());
        const auto volume0 = counters(drives[0]);
        EXPECT_EQ(c.volumeCounters, volume0.size());
        EXPECT_EQ("1000", volume0.at("ATTR_NAME_LOGICAL_WRITES"));
        EXPECT_EQ(1u, volume0.count(c.volumeLastName));
        if (c.physicalCounters != 0) {
            const auto physical1 = counters(drives[2]);
            EXPECT_EQ(c.physicalCounters, physical1.size());
            EXPECT_EQ("501004", physical1.at("ATTR_NAME_WRITE_REQUESTS"));
        }
    }
}

// Records whose valid part would reach beyond the answer, or lie at
// offsets beyond it, have no composite; the fixed part's words beyond it
// read 0.
TEST(PmsData, RecordsOutsideAShortAnswerAreLeftOut)
{
    SampleBytes sample;
    sample.logicalUnits = 3;
    sample.physicalUnits = 5;
    std::vector<uint8_t> bytes = sample.bytes();
    // Three volume records of 320 bytes after the fixed part put the first physical record at
    // 1064.
    const uint32_t physicalAt = 104 + 3 * 320;
    Common::CompoundList logical(false), physical(false);
    for (const char* n : {"0", "2"})
        logical.Add(n);
    for (const char* n : {"1", "4"})
        physical.Add(n);
    const struct {
        std::size_t size;
        std::size_t children;
    } cases[] = {
        {physicalAt + 5 * 52, 4},          // whole
        {physicalAt + 4 * 52 + 27, 3},     // the last physical record one byte short
        {104 + 2 * 320 + 319, 1},          // logical drive 2 one byte short, no physical record
        {60, 0},                           // inside the fixed part
        {0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // A prefix of the full sample stands for the short answer. The generated sample is padded
        // to 5464 bytes, so each of these sizes lies within it.
        std::vector<uint8_t> answer(bytes.begin(), bytes.begin() + c.size);
        Operations::PmsSample::View view;
        // The view points into `answer` without owning it, so the vector has to live until the
        // tree is built. The layout is worked out from the same bytes and size, which keeps the
        // two in agreement.
        view.bytes = answer.data();
        view.size = answer.size();
        view.layout = convertPowerManagementSample(answer.data(), answer.size(), true, 3, 5);
        const CompositePtr tree = Operations::ReadPMSData::sampleTree(view, "UID", 3, 5, logical, physical);
        EXPECT_EQ(c.children, children(tree).size());
        // The controller's node keeps all of its counters even for an empty answer.
        EXPECT_EQ(20u, counters(tree).size());
        // This counter is the word at offset 96, so it needs an answer of at least 100 bytes;
        // below that it must read 0 and not whatever lies behind the buffer.
        if (c.size < 100) {
            EXPECT_EQ("0", counters(tree).at("ATTR_NAME_AVG_DIRTY_CACHE_LINES"));
        }
    }
}

TEST(PmsData, AFailedSampleHasNoDataAndTheFilterWantsALogicalDrive)
{
    SampleBytes sample;
    SampleRig rig(sample);
    // The sample itself is complete, so the missing data below is due to the refused command.
    rig.bmic->injectFaultFor(Sample, Sim::checkCondition(5, 0x2C, 0));
    const Core::OperationReturn result =
        readData(rig, "ATTR_VALUE_RESET_PMS_COUNTERS_TRUE", "ATTR_VALUE_PMS_DATA_TYPE_RAW");
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.hasAttribute("ATTR_NAME_PMS_DATA"));

    const struct {
        const char* count;
        const char* reason;
    } cases[] = {
        {"1", ""},
        {"0", "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED"},
        {nullptr, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED"},
    };
    for (const auto& c : cases) {
        ConfigTest::ControllerRig plain;
        // Reading a sample does not depend on the firmware family: OTHER is accepted here with one
        // logical drive, whereas the filter for switching the state refuses it.
        plain.says({{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OTHER"}});
        if (c.count)
            plain.says({{"ATTR_NAME_LOGICAL_DRIVE_COUNT", c.count}});
        EXPECT_EQ(c.reason, ConfigTest::reasonOf(Operations::ReadPMSData().pFilterImpl()->applyImpl(
                                plain.controller->getDevicePtr())));
    }
    ConfigTest::ControllerRig plain;
    // The root is not a controller, so the filter answers "not applicable" instead of "not
    // configured".
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE",
              ConfigTest::reasonOf(Operations::ReadPMSData().pFilterImpl()->applyImpl(plain.root)));
}

TEST(PmsData, CapabilityMarksNoResetAndAveragesDefault)
{
    ConfigTest::ControllerRig rig;
    // The "(d)" marks the default value: a caller who changes nothing gets averages and leaves the
    // counters running.
    EXPECT_EQ((std::vector<std::string>{
                  "ATTR_NAME_RESET_PMS_COUNTERS: ATTR_VALUE_RESET_PMS_COUNTERS_TRUE ATTR_VALUE_RESET_PMS_COUNTERS_FALSE(d)",
                  "ATTR_NAME_PMS_DATA_TYPE: ATTR_VALUE_PMS_DATA_TYPE_AVERAGES(d) ATTR_VALUE_PMS_DATA_TYPE_RAW"}),
              ConfigTest::capabilityLines(*Operations::ReadPMSData().getCapabilityPtr(rig.controller->getDevicePtr())));
}

} // namespace
