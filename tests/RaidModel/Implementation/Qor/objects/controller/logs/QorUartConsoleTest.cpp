// The controller console and the UART log: lines typed on the console's
// input sent through a scripted stand-in of the diagnostics library whose
// monitor thread delivers the answers, the per-controller log file under
// the seam's root, and the firmware-API dump wrapped in its element.
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/text/VStream.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/translations/QorCdataText.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "platform/Kernel.h"
#include "tests/RaidModel/Implementation/Qor/FrameworkStubDevice.h"
#include "tests/RaidModel/Implementation/Qor/FrameworkTree.h"
#include "tests/RaidModel/Implementation/Qor/LogControllerWorld.h"
#include "tests/RaidModel/Implementation/Qor/ScriptedDiagnosticsLibrary.h"
#include "simulator/aac/logical/AacPartitionTable.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace QorTest {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

constexpr const char* ControllerId = "50014380AAAA0001";

// The text of a stdio file from its start.
std::string contents(std::FILE* file)
{
    std::fflush(file);
    std::rewind(file);
    std::string text;
    int c;
    while ((c = std::fgetc(file)) != EOF)
        text += static_cast<char>(c);
    return text;
}

std::FILE* input(const std::string& text)
{
    std::FILE* file = std::tmpfile();
    std::fputs(text.c_str(), file);
    std::rewind(file);
    return file;
}

class QorUartConsoleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim->addDirectory("/var/log");
        library = std::make_shared<ScriptedDiagnosticsLibrary>();
        library->devices = {"OTHER", ControllerId};
        QorDiagnosticsLibrary::install(library);
    }
    void TearDown() override { QorDiagnosticsLibrary::install(nullptr); }

    std::unique_ptr<QorAdapter, FrameworkTree::TreeDeleter> controller(unsigned long index,
                                                                       const std::string& id = ControllerId)
    {
        auto* device = new FrameworkStubDevice();
        devices.push_back(Common::shared_ptr<Core::Device>(device));
        device->Receive(Core::Attribute("ATTR_NAME_UNIQUE_ID", id));
        return std::unique_ptr<QorAdapter, FrameworkTree::TreeDeleter>(
            new QorAdapter(devices.back(), nullptr, index));
    }
    // Runs the console on `typed`; the screen's text.
    std::string console(QorAdapter& adapter, const std::string& typed, Ret& ret)
    {
        std::FILE* in = input(typed);
        std::FILE* screen = std::tmpfile();
        ret = adapter.startUARTConsole(in, screen);
        const std::string shown = contents(screen);
        std::fclose(in);
        std::fclose(screen);
        return shown;
    }

    Sim::Environment sim;
    std::shared_ptr<ScriptedDiagnosticsLibrary> library;
    std::vector<Common::shared_ptr<Core::Device>> devices;
};

TEST_F(QorUartConsoleTest, LinesGoToTheControllerUntilExit)
{
    auto adapter = controller(0);
    Ret ret;
    const std::string shown = console(*adapter, "status\n exit\nEXIT\n\nexit \nexit\nnever sent\n", ret);
    EXPECT_EQ(Ret(0), ret);
    EXPECT_EQ((std::vector<std::string>{"status", " exit", "EXIT", "", "exit "}), library->sent());
    EXPECT_EQ((std::vector<std::string>{"init 001 2.20.3.5", "enumerate SDLClassAllDevices",
                                        std::string("select ") + ControllerId, "details", "start", "send [status]",
                                        "send [ exit]", "send [EXIT]", "send []", "send [exit ]", "stop"}),
              library->calls());

    const std::string path = Platform::path("/var/log/Controller_1_log.txt");
    EXPECT_THAT(shown, StartsWith("Content will be saved to file: " + path + "\n> "));
    // Each answer is shown before the next prompt.
    EXPECT_THAT(shown, HasSubstr("answer to [status]\n" + std::string(ControllerId) + "> > answer to [ exit]"));
    const std::string log = sim->readFile("/var/log/Controller_1_log.txt");
    EXPECT_THAT(log, StartsWith("\n\n**************************** "));
    EXPECT_THAT(log, HasSubstr(" ******************************* \n\nanswer to [status]\n"));
    EXPECT_THAT(log, Not(HasSubstr("never sent")));
    struct stat info {};
    ASSERT_EQ(0, ::stat(path.c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777) << "the log holds what was typed";
}

TEST_F(QorUartConsoleTest, TheEndOfInputEndsTheConsole)
{
    auto adapter = controller(9);
    Ret ret;
    console(*adapter, "one\ntwo", ret);
    EXPECT_EQ(Ret(0), ret);
    EXPECT_EQ((std::vector<std::string>{"one", "two"}), library->sent());
    EXPECT_EQ("stop", library->calls().back());
    EXPECT_TRUE(sim->exists("/var/log/Controller_10_log.txt"));
}

TEST_F(QorUartConsoleTest, UnlistedControllersAndLinkedLogs)
{
    // Not among the library's devices: the banner alone.
    auto stranger = controller(1, "NOT-LISTED");
    Ret ret;
    const std::string shown = console(*stranger, "status\n", ret);
    EXPECT_EQ(Ret(0), ret);
    EXPECT_EQ("", shown);
    EXPECT_TRUE(library->sent().empty());
    EXPECT_THAT(sim->readFile("/var/log/Controller_2_log.txt"), StartsWith("\n\n****"));

    // A link planted where the log should be is not followed.
    sim->addFile("/etc/target", "untouched");
    sim->addSymlink("/var/log/Controller_1_log.txt", Platform::path("/etc/target"));
    auto adapter = controller(0);
    const std::string linked = console(*adapter, "status\n", ret);
    EXPECT_THAT(linked, StartsWith("Unable to open file: "));
    EXPECT_THAT(linked, HasSubstr("answer to [status]"));
    EXPECT_EQ("untouched", sim->readFile("/etc/target"));
    unsigned long size = 77;
    std::vector<char> buffer(4096);
    VStream stream(buffer.data(), buffer.size());
    Ret log = adapter->getUARTLog(&stream, &size);
    EXPECT_EQ(-5, log.ReturnCode);
    EXPECT_EQ(162, log.APIReturnCode);
    EXPECT_EQ(77u, size);
}

// A pipe at the log's name is refused unopened, for writing and for
// reading back: the console goes on with the screen alone and the UART log
// request fails at once, neither waiting on the pipe nor writing into it.
TEST_F(QorUartConsoleTest, APipeAtTheLogIsRefusedNeverWaitedOn)
{
    const std::string path = Platform::path("/var/log/Controller_1_log.txt");
    ASSERT_EQ(0, ::mkfifo(path.c_str(), 0600));
    // Held open here, so that a writer would not wait but leave its bytes
    // (and a reader would take them).
    const int pipe = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_LE(0, pipe);
    ASSERT_EQ(6, ::write(pipe, "queued", 6));
    auto adapter = controller(0);
    Ret ret;
    EXPECT_THAT(console(*adapter, "status\n", ret), StartsWith("Unable to open file: " + path + "\n"));
    EXPECT_THAT(library->sent(), ::testing::ElementsAre("status"));
    std::vector<char> buffer(4096);
    VStream stream(buffer.data(), buffer.size());
    unsigned long size = 77;
    const Ret log = adapter->getUARTLog(&stream, &size);
    EXPECT_EQ(-5, log.ReturnCode);
    EXPECT_EQ(162, log.APIReturnCode);
    char back[16] = {};
    EXPECT_EQ(6, ::read(pipe, back, sizeof back)) << "the pipe holds what it held, nothing more";
    EXPECT_EQ("queued", std::string(back));
    ::close(pipe);
}

TEST_F(QorUartConsoleTest, FrameworkUartLogReturnsTheWholeFile)
{
    auto adapter = controller(0);
    Ret ret;
    console(*adapter, "first\nexit\n", ret);
    std::vector<char> buffer(65536, 'x');
    VStream stream(buffer.data(), buffer.size());
    unsigned long size = 0;
    ret = adapter->getUARTLog(&stream, &size);
    ASSERT_EQ(Ret(0), ret);
    const std::string text(buffer.data(), size);
    EXPECT_EQ('\0', buffer[size]);
    EXPECT_EQ(sim->readFile("/var/log/Controller_1_log.txt"), text);
    EXPECT_THAT(text, HasSubstr("answer to [first]"));
    EXPECT_THAT(text, EndsWith("answer to []\n" + std::string(ControllerId) + "> "));
    // Two banners: the console's and this request's.
    EXPECT_EQ(2u, library->sent().size());

    // A stream too small for the file: -14 and an empty text.
    std::vector<char> small(64);
    VStream tight(small.data(), small.size());
    size = 5;
    EXPECT_EQ(-14, adapter->getUARTLog(&tight, &size).ReturnCode);
    EXPECT_EQ(0u, size);

    // A controller the library does not list: success and an empty log,
    // never the caller's buffer as it was.
    auto stranger = controller(3, "NOT-LISTED");
    VStream untouched(buffer.data(), buffer.size());
    size = 99;
    EXPECT_EQ(Ret(0), stranger->getUARTLog(&untouched, &size));
    EXPECT_EQ(0u, size);
    EXPECT_EQ('\0', buffer[0]);
    // Without any library: the same.
    QorDiagnosticsLibrary::install(nullptr);
    VStream none(buffer.data(), buffer.size());
    size = 99;
    EXPECT_EQ(Ret(0), adapter->getUARTLog(&none, &size));
    EXPECT_EQ(0u, size);
}

// A controller whose text dump (partition table, logical drives, battery)
// is longer than a small buffer.
class QorUartLogFirmwareTest : public LogControllerWorld {
protected:
    void SetUp() override
    {
        LogControllerWorld::SetUp();
        // The partition table the dump begins with.
        Sim::AacPartitionTable partitions(*adapter);
    }
};

TEST_F(QorUartLogFirmwareTest, TheDumpInItsElementCutToTheBuffer)
{
    std::vector<char> buffer(65536, 'x');
    unsigned long size = buffer.size();
    const std::string time = std::to_string(Platform::current().wallClock());
    Ret ret = controller->getControllerLog(static_cast<EnumLogTypeRequest>(7), buffer.data(), size, true, 0,
                                           static_cast<EnumHardwareType>(0));
    ASSERT_EQ(Ret(0), ret) << errors();
    const std::string text(buffer.data(), size);
    EXPECT_EQ('\0', buffer[size]);
    EXPECT_THAT(text, StartsWith("<ControllerLog controllerID=\"0\" type=\"7\" time=\"" + time + "\"><![CDATA["));
    EXPECT_THAT(text, EndsWith("]]></ControllerLog>\n"));
    const size_t whole = text.size();
    ASSERT_GT(whole, 600u) << "the simulated dump fills a small buffer";

    // 600 bytes: the dump is cut so that the closing still fits.
    std::vector<char> small(600, 'x');
    size = small.size();
    ret = controller->getControllerLog(static_cast<EnumLogTypeRequest>(7), small.data(), size, true, 0,
                                       static_cast<EnumHardwareType>(0));
    ASSERT_EQ(Ret(0), ret) << errors();
    EXPECT_LE(size, 580u);
    EXPECT_EQ('\0', small[size]);
    EXPECT_THAT(std::string(small.data(), size), EndsWith("]]></ControllerLog>\n"));

    // A stream that cannot hold the closing is refused.
    char tiny[16];
    VStream stream(tiny, sizeof tiny);
    unsigned long untouched = 3;
    EXPECT_EQ(-2, controller->getUARTLog(&stream, &untouched).ReturnCode);
    EXPECT_EQ(3u, untouched);
}

} // namespace
} // namespace QorTest

namespace QorTest {
namespace {

// Without a partition table the simulated controller refuses the dump.
class QorUartLogRefusedTest : public LogControllerWorld {};

TEST_F(QorUartLogRefusedTest, AFailedDumpLeavesTheSizeAlone)
{
    std::vector<char> buffer(4096);
    VStream stream(buffer.data(), buffer.size());
    unsigned long size = 11;
    Ret ret = controller->getUARTLog(&stream, &size);
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_NE(0, ret.APIReturnCode);
    EXPECT_EQ(11u, size);
    EXPECT_THAT(errors(), HasSubstr("FsaDiagnostic()"));
}

} // namespace
} // namespace QorTest

namespace QorTest {
namespace {

TEST(QorCdataText, EndMarkersInsideTheSectionAreDefused)
{
    std::string text = "<x><![CDATA[a]]>b]]]>c]]>";
    QorCdataText::defuse(&text[0], 12, text.size());
    EXPECT_EQ("<x><![CDATA[a]] b]]] c]] ", text);
    std::string before = "]]>keep";
    QorCdataText::defuse(&before[0], 1, before.size());
    EXPECT_EQ("]]>keep", before) << "only markers that start inside the range";
}

} // namespace
} // namespace QorTest
