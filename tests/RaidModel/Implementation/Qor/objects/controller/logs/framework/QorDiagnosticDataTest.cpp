// The diagnostic and SSD report archives of a framework-family controller
// through a scripted stand-in of the diagnostics library: the calls in
// order, the files numbered after the controller (none left cut short on a
// full disk), the buffers and their capacities.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "tests/RaidModel/Implementation/Qor/FrameworkStubDevice.h"
#include "tests/RaidModel/Implementation/Qor/FrameworkTree.h"
#include "tests/RaidModel/Implementation/Qor/LogControllerWorld.h"
#include "tests/RaidModel/Implementation/Qor/ScriptedDiagnosticsLibrary.h"
#include "platform/Kernel.h"
#include "simulator/kernel/KernelOverride.h"
#include "tests/support/FullDiskKernel.h"
#include "tests/support/LeftBeside.h"

#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace QorTest {
namespace {

constexpr const char* ControllerId = "50014380BBBB0002";

class QorDiagnosticDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim->addDirectory("/reports");
        library = std::make_shared<ScriptedDiagnosticsLibrary>();
        library->devices = {ControllerId, "OTHER"};
        QorDiagnosticsLibrary::install(library);
        auto* device = new FrameworkStubDevice();
        devicePtr = Common::shared_ptr<Core::Device>(device);
        device->Receive(Core::Attribute("ATTR_NAME_UNIQUE_ID", ControllerId));
        controller.reset(new QorAdapter(devicePtr, nullptr, 2));
    }
    void TearDown() override { QorDiagnosticsLibrary::install(nullptr); }

    Sim::Environment sim;
    std::shared_ptr<ScriptedDiagnosticsLibrary> library;
    Common::shared_ptr<Core::Device> devicePtr;
    std::unique_ptr<QorAdapter, FrameworkTree::TreeDeleter> controller;
};

TEST_F(QorDiagnosticDataTest, BothArchivesAsFilesNumberedAfterTheController)
{
    std::string directory = sim->root() + "/reports";
    ASSERT_EQ(Ret(0), controller->getDiagnosticData(&directory[0], directory.size() + 1));
    EXPECT_EQ((std::vector<std::string>{"init 001 2.20.3.5", "enumerate SDLClassAllDevices",
                                        std::string("select ") + ControllerId, "details", "kwt 1", "contents",
                                        "ssd 1", "contents"}),
              library->calls());
    EXPECT_EQ(std::string("KWT archive of ") + ControllerId + " #1",
              sim->readFile("/reports/KWTReport_Controller_3.zip"));
    EXPECT_EQ(std::string("SSD archive of ") + ControllerId + " #2",
              sim->readFile("/reports/SSDReport_Controller_3.zip"));

    // A second call replaces both files.
    ASSERT_EQ(Ret(0), controller->getDiagnosticData(&directory[0], directory.size() + 1));
    EXPECT_EQ(std::string("KWT archive of ") + ControllerId + " #3",
              sim->readFile("/reports/KWTReport_Controller_3.zip"));

    // A directory that does not exist gets nothing, and the call says so.
    std::string missing = sim->root() + "/none";
    const Ret nowhere = controller->getDiagnosticData(&missing[0], missing.size() + 1);
    EXPECT_EQ(-1, nowhere.ReturnCode);
    EXPECT_EQ(ENOENT, nowhere.SignedReturnValue);
    EXPECT_FALSE(sim->exists("/none"));
    char unterminated[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(-2, controller->getDiagnosticData(unterminated, sizeof unterminated).ReturnCode);
}

// A folder held open is the folder written, whatever becomes of its name:
// moved away and a link to another folder put in its place, both reports
// still go into it, by name, and nothing goes where the link points.
TEST_F(QorDiagnosticDataTest, TheFolderHeldIsTheFolderWritten)
{
    sim->addDirectory("/elsewhere");
    const std::string directory = sim->root() + "/reports";
    Platform::Kernel& kernel = Platform::current();
    const int folder = kernel.open(directory, O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(0, ::rename(directory.c_str(), (directory + ".moved").c_str()));
    ASSERT_EQ(0, ::symlink((sim->root() + "/elsewhere").c_str(), directory.c_str()));
    const Ret written = controller->getDiagnosticDataInFolder(folder, directory);
    EXPECT_EQ(-2, controller->getDiagnosticDataInFolder(-1, directory).ReturnCode);
    kernel.close(folder);
    EXPECT_EQ(Ret(0), written);
    EXPECT_EQ(std::string("KWT archive of ") + ControllerId + " #1",
              sim->readFile("/reports.moved/KWTReport_Controller_3.zip"));
    EXPECT_EQ(std::string("SSD archive of ") + ControllerId + " #2",
              sim->readFile("/reports.moved/SSDReport_Controller_3.zip"));
    std::vector<std::string> landed;
    for (const auto& entry : std::filesystem::directory_iterator(sim->root() + "/elsewhere"))
        landed.push_back(entry.path().filename().string());
    EXPECT_EQ(landed, std::vector<std::string>{});
}

// On a disk that fills up an archive cut short is not left under its
// name (nor beside it), and the call fails with the write's errno.
TEST_F(QorDiagnosticDataTest, AnArchiveCutShortIsNotLeftThere)
{
    std::string directory = sim->root() + "/reports";
    for (size_t room : {size_t(0), size_t(10)}) {
        SCOPED_TRACE(room);
        TestSupport::FullDiskKernel full(sim.kernel(), directory, room);
        Ret ret(0);
        {
            Sim::KernelOverride onFullDisk(full);
            ret = controller->getDiagnosticData(&directory[0], directory.size() + 1);
        }
        EXPECT_EQ(-1, ret.ReturnCode);
        EXPECT_EQ(ENOSPC, ret.SignedReturnValue);
        for (const char* name : {"KWTReport_Controller_3.zip", "SSDReport_Controller_3.zip"}) {
            EXPECT_FALSE(sim->exists(std::string("/reports/") + name)) << name;
            EXPECT_EQ(TestSupport::leftBeside(directory + "/" + name), std::vector<std::string>{}) << name;
        }
    }
}

// A link found at a report's name is refused, not followed: a link to a
// file leaves that file as it was, a link to nothing makes no file where
// it points, both links stay, and the call fails with ELOOP.
TEST_F(QorDiagnosticDataTest, ALinkAtAReportsNameIsRefused)
{
    std::string directory = sim->root() + "/reports";
    sim->addFile("/closed/root-only", "root's\n");
    const std::string kwt = directory + "/KWTReport_Controller_3.zip";
    const std::string ssd = directory + "/SSDReport_Controller_3.zip";
    ASSERT_EQ(0, ::symlink((sim->root() + "/closed/root-only").c_str(), kwt.c_str()));
    ASSERT_EQ(0, ::symlink((sim->root() + "/closed/made").c_str(), ssd.c_str()));
    const Ret ret = controller->getDiagnosticData(&directory[0], directory.size() + 1);
    EXPECT_EQ(-1, ret.ReturnCode);
    EXPECT_EQ(ELOOP, ret.SignedReturnValue);
    EXPECT_EQ("root's\n", sim->readFile("/closed/root-only"));
    EXPECT_FALSE(sim->exists("/closed/made"));
    for (const std::string& link : {kwt, ssd}) {
        struct stat info {};
        EXPECT_TRUE(::lstat(link.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) << link;
        EXPECT_EQ(TestSupport::leftBeside(link), std::vector<std::string>{}) << link;
    }
}

TEST_F(QorDiagnosticDataTest, BuffersTakeNoMoreThanTheirCapacity)
{
    std::vector<char> first(64, 'x'), second(64, 'x');
    unsigned long firstSize = first.size(), secondSize = second.size();
    ASSERT_EQ(Ret(0), controller->getDiagnosticDataBuffer(first.data(), &firstSize, second.data(), &secondSize));
    const std::string kwt = std::string("KWT archive of ") + ControllerId + " #1";
    ASSERT_EQ(kwt.size(), firstSize);
    EXPECT_EQ(kwt, std::string(first.data(), firstSize));
    EXPECT_EQ(std::string("SSD archive of ") + ControllerId + " #2", std::string(second.data(), secondSize));

    // An archive longer than its buffer: -14, nothing copied, the length
    // needed in its size.
    library->reportPadding = std::string(100, 'p');
    std::vector<char> small(64, 'x'), large(4096, 'x');
    unsigned long smallSize = small.size(), largeSize = large.size();
    Ret ret = controller->getDiagnosticDataBuffer(small.data(), &smallSize, large.data(), &largeSize);
    EXPECT_EQ(-14, ret.ReturnCode);
    EXPECT_EQ(kwt.size() + 100, smallSize);
    EXPECT_EQ(std::string(64, 'x'), std::string(small.data(), small.size()));
    EXPECT_EQ(std::string("SSD archive of ") + ControllerId + " #4" + std::string(100, 'p'),
              std::string(large.data(), largeSize));
}

// The library reports on whatever it has selected: a controller it does
// not list, or refuses to select, must not get the archives of the
// controller selected before (or of all of them) under its own name.
TEST_F(QorDiagnosticDataTest, AControllerTheLibraryDoesNotSelectGetsNoReport)
{
    std::string directory = sim->root() + "/reports";
    const struct {
        const char* name;
        std::vector<std::string> devices;
        bool accepted;
    } cases[] = {
        {"not listed", {"OTHER"}, true},
        {"selection refused", {ControllerId, "OTHER"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        library->devices = c.devices;
        library->selectionAccepted = c.accepted;
        library->selected = "OTHER";
        ASSERT_EQ(Ret(0), controller->getDiagnosticData(&directory[0], directory.size() + 1));
        EXPECT_FALSE(sim->exists("/reports/KWTReport_Controller_3.zip"));
        EXPECT_FALSE(sim->exists("/reports/SSDReport_Controller_3.zip"));
        EXPECT_EQ(0, library->reports);

        std::vector<char> first(64, 'x'), second(64, 'x');
        unsigned long firstSize = first.size(), secondSize = second.size();
        EXPECT_EQ(-1, controller->getDiagnosticDataBuffer(first.data(), &firstSize, second.data(), &secondSize)
                          .ReturnCode);
        EXPECT_EQ(64u, firstSize);
        EXPECT_EQ(64u, secondSize);
        EXPECT_EQ(std::string(64, 'x'), std::string(first.data(), first.size()));
        EXPECT_EQ(0, library->reports);
    }
}

class QorDiagnosticDataFirmwareTest : public LogControllerWorld {};

TEST_F(QorDiagnosticDataFirmwareTest, FirmwareApiControllersGetNothing)
{
    auto library = std::make_shared<ScriptedDiagnosticsLibrary>();
    QorDiagnosticsLibrary::install(library);
    std::vector<char> first(8, 'x'), second(8, 'x');
    unsigned long firstSize = 8, secondSize = 8;
    EXPECT_EQ(-1, controller->getDiagnosticDataBuffer(first.data(), &firstSize, second.data(), &secondSize).ReturnCode);
    EXPECT_EQ(8u, firstSize);
    EXPECT_EQ(std::string(8, 'x'), std::string(first.data(), 8));
    std::string directory = "/tmp";
    EXPECT_EQ(Ret(0), controller->getDiagnosticData(&directory[0], directory.size() + 1));
    EXPECT_TRUE(library->calls().empty());
    QorDiagnosticsLibrary::install(nullptr);
}

} // namespace
} // namespace QorTest
