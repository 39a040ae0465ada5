// The SMART history log: the restricted template expansion, the dictionary
// and history records of the simulated adapter decoded into the monitor-log
// text and CSV files, and the element that names them.
#include "RaidLib/text/VStream.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/translations/QorHistoryTemplate.h"
#include "tests/RaidModel/Implementation/Qor/LogControllerWorld.h"
#include "simulator/aac/services/AacAdapterSettingsHistory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sys/resource.h>
#include <string>
#include <vector>

namespace QorTest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

TEST(QorHistoryTemplateTest, OnlyIntegerConversionsAreCarriedOut)
{
    const uint32_t p[8] = {3, 0xFFFFFFFF, 0x1F, 65, 7, 8, 9, 10};
    struct Case {
        const char* text;
        const char* expanded;
    };
    const Case cases[] = {
        {"Drive %d failed", "Drive 3 failed"},
        {"%d %i %u", "3 -1 31"},
        {"%x %X %#x %o", "3 FFFFFFFF 0x1f 101"},
        {"[%5d] [%-4u] [%05u] [%.3d]", "[    3] [4294967295] [00031] [065]"},
        {"%u%u%u%c and %hd", "3429496729531A and 7"},
        {"100%% %s %n %p %f", "100% %s %n %p %f"},
        {"%d%d%d%d%d%d%d%d%d", "3-13165789100"},
        {"%999999999d", "                                                               3"},
        {"trailing %", "trailing %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qorExpandHistoryTemplate(c.text, p), c.expanded) << c.text;
}

std::vector<unsigned char> entries(const std::vector<std::string>& templates)
{
    std::vector<unsigned char> bytes(80 * templates.size(), 0);
    for (size_t k = 0; k < templates.size(); ++k)
        std::copy(templates[k].begin(), templates[k].end(), bytes.begin() + static_cast<std::ptrdiff_t>(80 * k));
    return bytes;
}

struct Record {
    uint64_t ticks = 0;
    uint8_t logType = 0, idKind = 0, module = 0, message = 0, severity = 0;
    uint32_t ids[4] = {0, 0, 0, 0};
    uint32_t parameters[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};

void append(std::vector<unsigned char>& data, const Record& r)
{
    std::vector<unsigned char> bytes(64, 0);
    auto put = [&](size_t at, size_t width, uint64_t value) {
        for (size_t k = 0; k < width; ++k)
            bytes[at + k] = static_cast<unsigned char>(value >> (8 * k));
    };
    put(0, 8, r.ticks);
    put(8, 1, r.logType);
    put(10, 1, r.idKind);
    put(11, 1, r.module);
    put(12, 1, r.message);
    put(13, 1, r.severity);
    for (size_t k = 0; k < 4; ++k)
        put(16 + 4 * k, 4, r.ids[k]);
    for (size_t k = 0; k < 8; ++k)
        put(32 + 4 * k, 4, r.parameters[k]);
    data.insert(data.end(), bytes.begin(), bytes.end());
}

class QorSmartHistoryTest : public LogControllerWorld {
protected:
    void SetUp() override
    {
        LogControllerWorld::SetUp();
        controller->setFeature(featSmartHistoryLog, 1);
        history = std::make_unique<Sim::AacSmartHistory>(*adapter);
        history->modules = {{6, entries({"Drive %d failed", "Temp %u C"})}, {2, entries({"Cmd %x"})}};
        history->bufferSize = 4096;
    }
    Ret read(std::string& text, size_t capacity = 4096)
    {
        std::vector<char> buffer(capacity, 'x');
        unsigned long size = capacity;
        Ret ret = controller->getControllerLog(static_cast<EnumLogTypeRequest>(8), buffer.data(), size, true, 0,
                                               static_cast<EnumHardwareType>(255));
        text = ret.ReturnCode == 0 || ret.ReturnCode == -14 ? std::string(buffer.data(), size) : "";
        return ret;
    }
    std::string textFile() { return sim->readFile("/var/log/Controller 1 Monitor_log.txt"); }
    std::string csvFile() { return sim->readFile("/var/log/Controller 1 Monitor_log.csv"); }

    std::unique_ptr<Sim::AacSmartHistory> history;
};

TEST_F(QorSmartHistoryTest, RecordsAreDecodedIntoBothFiles)
{
    Record failed;
    failed.ticks = 0x123456789;
    failed.module = 6;
    failed.severity = 9;
    failed.idKind = 2;
    failed.ids[0] = 0x10;
    failed.ids[2] = 0x1F;
    failed.parameters[0] = 5;
    Record unknownModule;
    unknownModule.module = 9;
    Record beyondModule;
    beyondModule.module = 2;
    beyondModule.message = 1; // module 2 has one template
    Record cmd;
    cmd.module = 2;
    cmd.idKind = 3;
    cmd.ids[3] = 0xAB;
    cmd.parameters[0] = 0xBEEF;
    for (const Record& r : {failed, unknownModule, beyondModule, cmd})
        append(history->data, r);
    std::string text;
    ASSERT_EQ(read(text).ReturnCode, 0) << errors();
    EXPECT_THAT(text, StartsWith("<ControllerLog controllerID=\"0\" type=\"8\" time=\""));
    EXPECT_THAT(text, HasSubstr("csvFileName=\""));
    EXPECT_THAT(text, HasSubstr("Controller 1 Monitor_log.txt\"/>\n"));

    EXPECT_EQ(textFile(), "0000000123456789: Drive 5 failed\n0000000000000000: Cmd beef\n");
    const std::string csv = csvFile();
    EXPECT_EQ(csv.substr(0, 221).size(), 221u);
    EXPECT_EQ(csv.find("Description\n"), 209u);
    EXPECT_THAT(csv, HasSubstr("\n,0000000123456789,,Firmware,6,Container,0,9,,00000010,00000000,1f,,"
                               "0x00000005,0x00000000,"));
    EXPECT_THAT(csv, HasSubstr(",Drive 5 failed\n"));
    EXPECT_THAT(csv, HasSubstr(",2,Command Thread,0,0,Emergency,00000000,00000000,0,000000ab,0x0000BEEF,"));
    EXPECT_THAT(errors() + "", Not(HasSubstr("Cmd %x")));
}

// The program names both history files: a link at either name (to a
// private file elsewhere) is refused, the file behind it unchanged, and
// the read fails.
TEST_F(QorSmartHistoryTest, NeitherFileIsWrittenThroughALinkAtItsName)
{
    Record cmd;
    cmd.module = 2;
    append(history->data, cmd);
    sim->addDirectory("/root/private");
    for (const char* name : {"/var/log/Controller 1 Monitor_log.txt", "/var/log/Controller 1 Monitor_log.csv"}) {
        SCOPED_TRACE(name);
        sim->addFile("/root/private/passwd", "root:x:0:0\n");
        sim->addSymlink(name, "/root/private/passwd");
        std::string text;
        EXPECT_NE(read(text).ReturnCode, 0);
        EXPECT_EQ(sim->readFile("/root/private/passwd"), "root:x:0:0\n");
        struct stat info {};
        ASSERT_EQ(::lstat(Platform::path(name).c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode));
        sim->removePath(name);
    }
}

long peakResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A controller that claims a 1 GiB buffer for one 64-byte record: the read
// takes in that record and costs no more than what it holds.
TEST_F(QorSmartHistoryTest, AClaimedBufferSizeCostsOnlyTheDataStored)
{
    history->bufferSize = 1u << 30;
    Record r;
    r.module = 6;
    r.parameters[0] = 8;
    append(history->data, r);
    const long before = peakResidentKilobytes();
    std::string text;
    ASSERT_EQ(read(text).ReturnCode, 0) << errors();
    EXPECT_LT(peakResidentKilobytes() - before, 256L * 1024);
    EXPECT_EQ(textFile(), "0000000000000000: Drive 8 failed\n");
}

TEST_F(QorSmartHistoryTest, AKnownClockGivesDatesAndTimes)
{
    history->clockRate = 1000;
    Record r;
    r.ticks = 1500; // 1.5 seconds
    r.module = 6;
    r.message = 1;
    r.parameters[0] = 40;
    append(history->data, r);
    std::string text;
    ASSERT_EQ(read(text).ReturnCode, 0) << errors();
    EXPECT_THAT(textFile(), HasSubstr(" 00:00:01.500000: Temp 40 C\n"));
}

TEST_F(QorSmartHistoryTest, AnotherDictionaryKindLeavesTheFilesEmpty)
{
    history->kind = 2;
    append(history->data, Record{});
    std::string text;
    ASSERT_EQ(read(text).ReturnCode, 0) << errors();
    EXPECT_THAT(text, StartsWith("<ControllerLog"));
    EXPECT_EQ(textFile(), "");
    EXPECT_EQ(csvFile(), "");
}

TEST_F(QorSmartHistoryTest, FailuresAndAnElementThatDoesNotFit)
{
    std::string text;
    EXPECT_EQ(read(text, 600).ReturnCode, 0);
    EXPECT_EQ(read(text, 512).ReturnCode, 0);
    std::vector<char> small(100, 'x');
    VStream stream(small.data(), small.size());
    unsigned long size = 7;
    EXPECT_EQ(controller->getSmartHistoryLog(&stream, &size).ReturnCode, -14);
    EXPECT_EQ(size, 0u);

    history->modules.clear();
    Ret ret = read(text);
    EXPECT_EQ(ret.ReturnCode, -5);
    EXPECT_EQ(ret.APIReturnCode, 682);
    EXPECT_THAT(errors(), HasSubstr("Could not retrieve any dictionary from firmware fsaStatus=681"));

    history->statusAnswer = 226;
    ret = read(text);
    EXPECT_EQ(ret.ReturnCode, -5);
    EXPECT_NE(ret.APIReturnCode, 682);
}

} // namespace
} // namespace QorTest
