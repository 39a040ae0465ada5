// The controller debug log on a simulated BMIC controller that keeps one:
// the size request and the data requests of at most 16384 bytes, the log
// returned whole with its zero bytes, the arguments, failed requests and
// answers that came back short, sizes the controller claims beyond what
// can be taken, the filter, the capability, and the read performed by name
// once the module is started.
#include "operations/diagnostics/debuglog/ReadDebugLog.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/support/rigs/ConfigRig.h"
#include "tests/operations/diagnostics/EnabledControllerOperation.h"
#include "simulator/bmic/ControllerDebugLog.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Request = Sim::BmicController::Request;
using Operations::ReadDebugLog;
// The opcode that requests() demands of every request, and the one the faults below are injected
// for.
constexpr uint8_t DebugLog = 0x77;
constexpr const char* LogType = "ATTR_NAME_LOG_TYPE";
constexpr const char* Clear = "ATTR_NAME_CLEAR_CRASH_DUMP_LOG";
constexpr const char* CrashDump = "ATTR_VALUE_LOG_TYPE_LAST_CRASH_DUMP";
constexpr const char* KeepDump = "ATTR_VALUE_CLEAR_CRASH_DUMP_LOG_FALSE";
// The default arguments of a read. Both are needed: with the crash dump as type, a missing clear
// choice is an error.
const ConfigTest::Attributes ReportAsks = {{LogType, CrashDump}, {Clear, KeepDump}};

// A log of `size` bytes in which every 7th byte is zero.
std::vector<uint8_t> logOf(std::size_t size)
{
    // Byte 0 is zero, so handling the log as a C string would give an empty text. The values
    // repeat every 1792 bytes, which does not divide 16384, so a chunk put at the wrong place
    // changes the text as well.
    std::vector<uint8_t> log(size);
    for (std::size_t i = 0; i < size; ++i)
        log[i] = i % 7 == 0 ? 0 : static_cast<uint8_t>(i * 31 + 1);
    return log;
}

// Built from the range, not from a pointer, so zero bytes stay in the string.
std::string textOf(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A controller that answers from `log`. The base class is constructed first, so `bmic` exists when
// the log is installed on it. Tests change `log` after that, for example its claimed size, and the
// controller answers accordingly.
struct LogRig : ConfigTest::ControllerRig {
    explicit LogRig(std::vector<uint8_t> bytes = {}) : log(std::move(bytes)) { log.installOn(*bmic); }

    // Runs a new operation through visit, without the filter, so the rig needs no firmware family
    // for it.
    Core::OperationReturn read(const ConfigTest::Attributes& arguments = ReportAsks)
    {
        ReadDebugLog operation;
        ConfigTest::setArguments(operation, arguments);
        return operation.visit(*controller);
    }
    // The requests sent, as (mode, offset, length); each must be a read of
    // the debug log with selector 1.
    std::vector<std::tuple<unsigned, uint32_t, uint32_t>> requests() const
    {
        // driveIndex holds two values: the selector in its low byte and the mode above it. 0x0001
        // is the size request (mode 0) and 0x0101 a data request (mode 1), both with selector 1.
        // The parameter is the byte offset into the log.
        std::vector<std::tuple<unsigned, uint32_t, uint32_t>> sent;
        for (const Request& request : bmic->requests()) {
            EXPECT_EQ(DebugLog, request.opcode);
            EXPECT_EQ(Sim::BmicController::Direction::In, request.direction);
            EXPECT_EQ(1u, request.driveIndex & 0xFFu);
            EXPECT_EQ(request.length, request.bufferSize);
            sent.emplace_back(request.driveIndex >> 8, request.parameter, request.length);
        }
        return sent;
    }

    Sim::ControllerDebugLog log;
};

// Names without values, for tests that must show a result carries nothing beyond what they list.
std::set<std::string> attributeNames(const Core::OperationReturn& result)
{
    std::set<std::string> names;
    for (auto it = result.beginAttribute(); it != result.endAttribute(); ++it)
        names.insert(it->first);
    return names;
}

using Sent = std::vector<std::tuple<unsigned, uint32_t, uint32_t>>;

TEST(ControllerDebugLog, ReadInRequestsOfAtMost16384BytesAndReturnedWhole)
{
    // Sizes around the chunk limit: 16384 fits one data request, and one byte more needs a second
    // request for that single byte. 40000 splits into 16384, 16384 and 7232. The last request asks
    // for just the remainder, not for a full chunk.
    const struct {
        std::size_t size;
        Sent requests;
    } cases[] = {
        {16384, {{0, 0, 4}, {1, 0, 16384}}},
        {16385, {{0, 0, 4}, {1, 0, 16384}, {1, 16384, 1}}},
        {40000, {{0, 0, 4}, {1, 0, 16384}, {1, 16384, 16384}, {1, 32768, 7232}}},
        {1, {{0, 0, 4}, {1, 0, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        LogRig rig(logOf(c.size));
        const Core::OperationReturn result = rig.read();
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(c.requests, rig.requests());
        EXPECT_EQ(std::to_string(c.size), result.getValueFor("ATTR_NAME_DEBUG_LOG_SIZE"));
        const std::string text = result.getValueFor("ATTR_NAME_DEBUG_LOG_TEXT");
        EXPECT_EQ(c.size, text.size());
        // Compared inside EXPECT_TRUE, so a mismatch does not print tens of thousands of bytes;
        // the size check before it gives the first hint.
        EXPECT_TRUE(text == textOf(logOf(c.size)));
    }
}

TEST(ControllerDebugLog, AnEmptyLogGivesSizeZeroAndNoText)
{
    LogRig rig;
    const Core::OperationReturn result = rig.read();
    // The text attribute is missing altogether, not present and empty. The size is still reported,
    // so a caller can tell an empty log from a failed read.
    EXPECT_EQ((std::set<std::string>{"ATTR_NAME_STATUS", "ATTR_NAME_DEBUG_LOG_SIZE"}), attributeNames(result));
    EXPECT_EQ("0", result.getValueFor("ATTR_NAME_DEBUG_LOG_SIZE"));
    EXPECT_EQ((Sent{{0, 0, 4}}), rig.requests());
}

// Only the bytes asked for are taken from an answer, even when the
// controller runs on past the request.
TEST(ControllerDebugLog, AnAnswerPastTheRequestTakesNothingBeyondIt)
{
    // Needs two data requests, of 16384 and 3616 bytes. Surplus bytes kept from the first would
    // push the second chunk out of place, and those from the second would lengthen the text.
    LogRig rig(logOf(20000));
    rig.log.overrunRequests(true);
    const Core::OperationReturn result = rig.read();
    EXPECT_EQ("20000", result.getValueFor("ATTR_NAME_DEBUG_LOG_SIZE"));
    EXPECT_TRUE(result.getValueFor("ATTR_NAME_DEBUG_LOG_TEXT") == textOf(logOf(20000)));
}

// Each answer counts by the bytes the controller moved: a size answer or a
// chunk that came back short fails the read, with neither size nor text,
// and nothing is asked after it.
TEST(ControllerDebugLog, AnAnswerThatCameBackShortFailsTheRead)
{
    // A template for the cases below; each sets its own dataLength on a copy.
    Sim::BmicController::Fault shortAnswer;
    shortAnswer.commandStatus = 2; // under-run
    shortAnswer.dataLength = 100;
    const struct {
        const char* what;
        std::size_t size;
        uint32_t claimed; // 0: the log's own size
        // -2 means that no fault is injected. Otherwise it is the mode and selector of the request
        // to hit, as packed in driveIndex.
        int64_t driveIndex;
        int64_t offset;
        uint32_t moved;
        // Counts the requests up to and including the one that came back short.
        std::size_t requests;
    } cases[] = {
        {"a middle chunk of 100 bytes", 40000, 0, 0x0101, 16384, 100, 3},
        {"the last chunk", 40000, 0, 0x0101, 32768, 7000, 4},
        {"a size answer of 2 bytes", 40000, 0, 0x0001, 0, 2, 1},
        {"a log of 10 bytes that claims 20000", 10, 20000, -2, 0, 0, 2},
    };
    // The last chunk asks for 7232 bytes and gets 7000. In the claimed-size case the short answer
    // comes about without a fault: the first data request asks for 16384 bytes of a log that has
    // 10, so the read ends after two requests.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogRig rig(logOf(c.size));
        if (c.claimed != 0)
            rig.log.claimSize(c.claimed);
        if (c.driveIndex != -2) {
            Sim::BmicController::Fault fault = shortAnswer;
            fault.dataLength = c.moved;
            // The fault hits only requests with this opcode, drive index and offset. The requests
            // before it succeed, which is how a middle chunk can be singled out.
            rig.bmic->injectFaultFor(DebugLog, fault, Sim::BmicController::Forever, c.driveIndex, c.offset);
        }
        const Core::OperationReturn result = rig.read();
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_FALSE(result.hasAttribute("ATTR_NAME_DEBUG_LOG_SIZE"));
        EXPECT_FALSE(result.hasAttribute("ATTR_NAME_DEBUG_LOG_TEXT"));
        EXPECT_EQ(c.requests, rig.requests().size());
    }
}

// A size beyond the largest log taken is refused before any data request.
TEST(ControllerDebugLog, AClaimedSizeBeyondTheLimitIsRefusedBeforeAnyData)
{
    // The first size past the limit and the largest a 32-bit answer can hold. The log itself keeps
    // its 100 bytes; only the size it reports changes.
    for (uint32_t claimed : {ReadDebugLog::MaxLogBytes + 1, 0xFFFFFFFFu}) {
        SCOPED_TRACE(claimed);
        LogRig rig(logOf(100));
        rig.log.claimSize(claimed);
        const Core::OperationReturn result = rig.read();
        // The status stands alone: the refused size is not passed on to the caller.
        EXPECT_EQ(std::set<std::string>{"ATTR_NAME_STATUS"}, attributeNames(result));
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ((Sent{{0, 0, 4}}), rig.requests());
    }
}

TEST(ControllerDebugLog, AFailedRequestLeavesNeitherSizeNorText)
{
    // In the second case the size and the first 16384 bytes have already arrived. They are
    // dropped, and no request follows the failed one.
    const struct {
        const char* what;
        int64_t driveIndex;
        int64_t offset;
        std::size_t requests;
    } cases[] = {
        {"the size request", 0x0001, 0, 1},
        {"the second data request", 0x0101, 16384, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogRig rig(logOf(40000));
        rig.bmic->injectFaultFor(DebugLog, Sim::checkCondition(4, 0x44, 0), Sim::BmicController::Forever,
                                 c.driveIndex, c.offset);
        const Core::OperationReturn result = rig.read();
        EXPECT_FALSE(static_cast<bool>(result));
        EXPECT_FALSE(result.hasAttribute("ATTR_NAME_DEBUG_LOG_SIZE"));
        EXPECT_FALSE(result.hasAttribute("ATTR_NAME_DEBUG_LOG_TEXT"));
        // The sense key of the injected check condition must reach the caller, so a refused
        // command can be told from an answer that was merely short.
        EXPECT_EQ("4", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
        EXPECT_EQ(c.requests, rig.requests().size());
    }
}

TEST(ControllerDebugLog, ArgumentsAreCheckedBeforeAnythingIsSent)
{
    // The type is checked before the clear choice, so with neither given the type is the one
    // named. An empty type counts as invalid, not missing, and is reported although the clear
    // choice is absent too. Values are matched with their exact case.
    const struct {
        ConfigTest::Attributes arguments;
        const char* status;
        const char* argument;
    } refused[] = {
        {{}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING", LogType},
        {{{Clear, KeepDump}}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING", LogType},
        {{{LogType, CrashDump}}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING", Clear},
        {{{LogType, ""}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", LogType},
        {{{LogType, "ATTR_VALUE_LOG_TYPE_Last_Crash_Dump"}, {Clear, KeepDump}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID",
         LogType},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.status + std::string(" ") + c.argument);
        LogRig rig(logOf(10));
        const Core::OperationReturn result = rig.read(c.arguments);
        EXPECT_EQ(c.status, result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(c.argument, result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
        // A rejected argument must not cost even the size request.
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
    // Accepted: the requests are the same whatever the type and the clear
    // choice say.
    const ConfigTest::Attributes accepted[] = {
        {{LogType, "ATTR_VALUE_LOG_TYPE_CURRENT_STATE"}},
        {{LogType, "ATTR_VALUE_LOG_TYPE_PAL_SHIM_LOG"}},
        {{LogType, CrashDump}, {Clear, "ATTR_VALUE_CLEAR_CRASH_DUMP_LOG_TRUE"}},
        {{LogType, CrashDump}, {Clear, "anything"}},
    };
    // The clear choice is required only with the crash dump: the first two cases leave it out. Its
    // value is not checked, as "anything" is taken too. For the log of 10 bytes each case sends
    // the size request and one data request.
    for (const auto& arguments : accepted) {
        SCOPED_TRACE(arguments.begin()->second);
        LogRig rig(logOf(10));
        const Core::OperationReturn result = rig.read(arguments);
        EXPECT_EQ("10", result.getValueFor("ATTR_NAME_DEBUG_LOG_SIZE"));
        EXPECT_EQ((Sent{{0, 0, 4}, {1, 0, 10}}), rig.requests());
    }
}

TEST(ControllerDebugLog, OfferedOnTheThreeFamiliesThatKeepTheLog)
{
    // Family names are matched with their exact case, so the lower-case spelling is turned away
    // like an unknown family. A controller without the attribute is turned away with the same
    // reason.
    const struct {
        const char* family; // null: no family attribute
        bool available;
    } cases[] = {
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX", true},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOXTRAL", true},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TROLLAN", true},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_DOZNER", false},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_stellix", false},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family ? c.family : "none");
        LogRig rig;
        if (c.family)
            rig.says({{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", c.family}});
        const Core::FilterReturn result = ReadDebugLog().pFilter()->applyImpl(rig.controller->getDevicePtr());
        EXPECT_EQ(c.available, static_cast<bool>(result));
        EXPECT_EQ(c.available ? "" : "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", ConfigTest::reasonOf(result));
    }
}

TEST(ControllerDebugLog, TheCapabilityOffersTheClearChoiceUnderTheCrashDump)
{
    ReadDebugLog operation;
    // A null device is passed, so the capability must be built without looking at a controller.
    const auto root = operation.getCapabilityPtr(Common::shared_ptr<Core::Device>());
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_LOG_TYPE: ATTR_VALUE_LOG_TYPE_CURRENT_STATE "
                                        "ATTR_VALUE_LOG_TYPE_LAST_CRASH_DUMP(d) ATTR_VALUE_LOG_TYPE_PAL_SHIM_LOG"}),
              ConfigTest::capabilityLines(*root));
    // Below the type stand its three values in the order listed above, and `below` collects what
    // hangs under each. The clear choice belongs under the second, the crash dump, in step with
    // the argument check that demands it there alone.
    const auto type = *root->beginChild();
    std::vector<std::vector<std::string>> below;
    for (auto instance = type->beginChild(); instance != type->endChild(); ++instance)
        below.push_back(ConfigTest::capabilityLines(**instance));
    EXPECT_EQ((std::vector<std::vector<std::string>>{
                  {},
                  {"ATTR_NAME_CLEAR_CRASH_DUMP_LOG: ATTR_VALUE_CLEAR_CRASH_DUMP_LOG_TRUE "
                   "ATTR_VALUE_CLEAR_CRASH_DUMP_LOG_FALSE(d)"},
                  {}}),
              below);
    EXPECT_EQ("OPERATION_READ_DEBUG_LOG", operation.name());
    // The operation is classed as a write, although the requests it sends move data in.
    EXPECT_EQ(Core::DeviceOperation::OPERATION_TYPE_WRITE, operation.eType());
}

// As the report thread asks for it: by name, on a controller that offers it.
TEST(ControllerDebugLog, PerformedByNameOnceTheModuleIsStartedAndThePairEnabled)
{
    // A named object, so it lives to the end of the test; an unnamed temporary would be gone
    // before the rigs are built.
    const DiagnosticTest::EnabledControllerOperation enabled("OPERATION_READ_DEBUG_LOG");

    // The name is enabled here too, so it is the filter that keeps the operation off this
    // controller's list.
    LogRig other;
    other.says({{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_DOZNER"}});
    other.controller->RefreshOperations();
    EXPECT_FALSE(other.controller->hasOperation("OPERATION_READ_DEBUG_LOG"));

    LogRig rig(logOf(30000));
    rig.says({{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOXTRAL"}});
    // The family must be set before the refresh, because the filter decides by it whether the
    // operation is listed.
    rig.controller->RefreshOperations();
    ASSERT_TRUE(rig.controller->hasOperation("OPERATION_READ_DEBUG_LOG"));
    // Working out which operations are offered must not touch the controller.
    EXPECT_TRUE(rig.bmic->requests().empty());
    const auto operation = rig.controller->getOperation("OPERATION_READ_DEBUG_LOG");
    ConfigTest::setArguments(*operation, ReportAsks);
    const Core::OperationReturn result = rig.controller->perform(operation);
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_TRUE(result.getValueFor("ATTR_NAME_DEBUG_LOG_TEXT") == textOf(logOf(30000)));
    // The size request and two data requests, of 16384 and 13616 bytes.
    EXPECT_EQ(3u, rig.requests().size());
}

} // namespace
