// The controller event log: a firmware-API controller's NVRAM log from the
// simulated adapter, and a framework-family controller's notify-on-event
// answers from the simulated BMIC controller.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidLib/text/VStream.h"
#include "schema/controllers/ArrayController.h"
#include "tests/RaidModel/Implementation/Qor/CissBmicController.h"
#include "tests/RaidModel/Implementation/Qor/LogControllerWorld.h"
#include "simulator/aac/AacEventRecords.h"
#include "simulator/aac/services/AacNvram.h"
#include "simulator/bmic/BmicControlNode.h"
#include "simulator/bmic/BmicController.h"
#include "simulator/scsi/StorageModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QorTest {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Cuts the simulated record to its first 136 bytes, the form in which the tests hand entries to
// the NVRAM service. The record must hold at least that many.
std::vector<unsigned char> eventRecord(const Sim::AacEventRecord& record)
{
    return std::vector<unsigned char>(record.bytes().begin(), record.bytes().begin() + 136);
}

// The text of `read` through a stream of `capacity` bytes.
template <class Read>
Ret readInto(Read&& read, std::string& text, size_t capacity = 65536)
{
    // Filled with 'x' so that the terminator check below cannot pass on memory that merely started
    // as zero.
    std::vector<char> buffer(capacity, 'x');
    VStream stream(buffer.data(), buffer.size());
    // A value no test expects: a successful read has to overwrite it with the real text length.
    unsigned long length = 12345;
    Ret ret = read(&stream, &length);
    text.clear();
    // Code -14, a stream too small, goes on to the checks below: the callers expect an empty text,
    // so the length must have been set to 0. After other failures the length is not used at all.
    if (ret.ReturnCode != 0 && ret.ReturnCode != -14)
        return ret;
    text.assign(buffer.data(), length);
    EXPECT_EQ(buffer[length], '\0');
    return ret;
}

class QorFirmwareEventLogTest : public LogControllerWorld {
protected:
    void SetUp() override
    {
        // The option is put into the model before the base set-up runs, so anything that set-up
        // reads from the controller already includes it.
        model().options2 |= 0x10; // NVRAM event log
        LogControllerWorld::SetUp();
    }
    Ret read(std::string& text, size_t capacity = 65536)
    {
        return readInto([&](VStream* s, unsigned long* n) { return controller->getEventLog(s, n); }, text, capacity);
    }
    // Built with the fixture, before SetUp, so the adapter must already exist once the base class
    // is constructed.
    Sim::AacNvram nvram{*adapter};
};

TEST_F(QorFirmwareEventLogTest, EmptyAndFilledLogs)
{
    std::string text;
    ASSERT_EQ(read(text).ReturnCode, 0) << errors();
    EXPECT_THAT(text, StartsWith("<ControllerLog controllerID=\"0\" type=\"6\" time=\""));
    // An empty log still has its eventlog element, with nothing between the tags.
    EXPECT_THAT(text, EndsWith("\">\n    <eventlog>\n    </eventlog>\n</ControllerLog>\n"));

    // The numbers 1000 and 1001 are the entry times, which must come back as the Date attributes.
    nvram.addEntry(1000, eventRecord(Sim::AacEventRecord(3).words({9, 9})));
    nvram.addEntry(1001, eventRecord(Sim::AacEventRecord(3)));
    ASSERT_EQ(read(text).ReturnCode, 0) << errors();
    EXPECT_THAT(text, HasSubstr("    <eventlog>\n    \t<event"));
    EXPECT_THAT(text, HasSubstr(" Date=\"1000\""));
    EXPECT_THAT(text, HasSubstr(" Date=\"1001\""));
    EXPECT_THAT(text, EndsWith("/>\n    </eventlog>\n</ControllerLog>\n"));

    // Too small a stream: -14 and an empty text.
    EXPECT_EQ(read(text, 200).ReturnCode, -14);
    EXPECT_EQ(text, "");
}

// Neither sets the event log option nor attaches the NVRAM service, so the log request itself
// fails.
class QorFirmwareEventLogMissingTest : public LogControllerWorld {};

TEST_F(QorFirmwareEventLogMissingTest, AFailedLogRequestIsMinus5WithItsStatus)
{
    std::string text;
    Ret ret = readInto([&](VStream* s, unsigned long* n) { return controller->getEventLog(s, n); }, text);
    EXPECT_EQ(ret.ReturnCode, -5);
    // The status of the failed request is passed on beside the general -5, and the same 37 appears
    // in the error text.
    EXPECT_EQ(ret.APIReturnCode, 37);
    EXPECT_THAT(errors(), HasSubstr("FsaGetNvsramEventLog(x, x, x) fsaStatus=37"));
}

class QorFrameworkEventLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const CissBmicController cciss = addCissBmicController(sim.kernel());
        bmic = cciss.bmic;
        device = Common::shared_ptr<Core::Device>(new Schema::ArrayController(cciss.handle, false, 1, 1, "k"));
        controller.reset(new QorAdapter(device, nullptr, 0));
    }
    // Events answered one per request, then class 0.
    void answerEvents(std::vector<std::vector<uint8_t>> events)
    {
        // The queue is shared because the handler outlives this call and must still remove events
        // from it on later requests.
        auto queue = std::make_shared<std::vector<std::vector<uint8_t>>>(std::move(events));
        bmic->onRead(0xD0, [queue](const Sim::BmicController::Request&) {
            // An all-zero block has class code 0, which ends the log.
            if (queue->empty())
                return std::vector<uint8_t>(512, 0);
            std::vector<uint8_t> next = queue->front();
            queue->erase(queue->begin());
            return next;
        });
    }
    // Builds a 512-byte answer with the fields at fixed offsets. Class code and tag get their low
    // byte alone, so values stay below 256, and a message has 80 bytes before it would run into
    // the tag at 154.
    static std::vector<uint8_t> event(uint16_t classCode, const std::string& message, uint32_t tag)
    {
        std::vector<uint8_t> bytes(512, 0);
        bytes[0] = 7;
        bytes[4] = static_cast<uint8_t>(classCode);
        bytes[6] = 2;
        bytes[8] = 3;
        for (size_t k = 0; k < message.size(); ++k)
            bytes[74 + k] = static_cast<uint8_t>(message[k]);
        bytes[154] = static_cast<uint8_t>(tag);
        return bytes;
    }
    Ret read(std::string& text, size_t capacity = 65536)
    {
        return readInto([&](VStream* s, unsigned long* n) { return controller->getEventLog(s, n); }, text, capacity);
    }

    // Members are destroyed in reverse order, so the controller goes before the device and the
    // simulation it was built on.
    Sim::Environment sim;
    std::shared_ptr<Sim::BmicController> bmic;
    Common::shared_ptr<Core::Device> device;
    std::unique_ptr<QorAdapter> controller;
};

TEST_F(QorFrameworkEventLogTest, EventsUntilClassZeroWithEscapedMessages)
{
    answerEvents({event(5, "Drive \"3\" <failed>", 9), event(6, "ok", 10)});
    std::string text;
    ASSERT_EQ(read(text).ReturnCode, 0);
    EXPECT_THAT(text, StartsWith("<ControllerLog controllerID=\"0\" time=\""));
    EXPECT_THAT(text, HasSubstr(">\n    <eventlog>\n        <event message=\"Drive &quot;3&quot; &lt;failed&gt;\""
                                " eventTag=\"9\" relativeControllerTime=\"7\" eventClassCode=\"5\""
                                " eventSubClassCode=\"2\" eventDetailCode=\"3\"/>\n        <event message=\"ok\""));
    EXPECT_THAT(text, EndsWith("/>\n    </eventlog>\n</ControllerLog>\n"));
    size_t notifies = 0;
    for (const auto& request : bmic->requests())
        notifies += request.opcode == 0xD0;
    // Two events take two requests, and a third fetches the class 0 answer that ends the loop.
    EXPECT_EQ(notifies, 3u);
}

TEST_F(QorFrameworkEventLogTest, AControllerThatNeverEndsStopsAtAFullBuffer)
{
    // The same event is returned for every request and class 0 never comes, so the full 4096-byte
    // stream is what has to end the loop.
    bmic->onRead(0xD0, [](const Sim::BmicController::Request&) { return event(1, "again", 1); });
    std::string text;
    EXPECT_EQ(read(text, 4096).ReturnCode, -14);
    EXPECT_EQ(text, "");
}

} // namespace
} // namespace QorTest
