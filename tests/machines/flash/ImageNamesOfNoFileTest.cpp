// A name given for an image read whole that stands for no regular file: a
// FIFO no one ever opens for writing, a device that reads without end
// (/dev/zero) and a folder, to each reader (and to PLAYCONFIG, which reads
// a saved configuration whole, and to SETCUSTOMMODE's parameter file)
// through the program on "mixed" as a user runs it. Each is refused at
// once, before anything is read, with its name and exit 1; no controller or drive takes anything, and
// RESTORE leaves every logical drive where it was. A run that waited on
// the FIFO is let go by opening it for writing, and fails the case.
#include "simulator/aac/AacAdapter.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/machines/built/BuiltMachine.h"
#include "tests/machines/MachineRun.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint8_t Collect = 0xD2, NvramPassThrough = 0x46, WriteBuffer = 0x3B;
constexpr std::size_t SataDrive = 6;
constexpr auto LongestRun = std::chrono::seconds(60);

class ImageNamesOfNoFile : public MachineRun::MixedMachineTest {
protected:
    std::size_t controllerRequests(uint8_t opcode)
    {
        std::size_t sent = 0;
        for (const auto& request : machine.frameworkControllers.at(0)->requests())
            sent += request.opcode == opcode ? 1 : 0;
        return sent;
    }
    std::size_t firmwareApiDrivePieces()
    {
        std::size_t sent = 0;
        for (const Sim::AacRawSrb::Record& record : machine.passThroughs.at(0)->records())
            sent += !record.cdb.empty() && record.cdb[0] == WriteBuffer ? 1 : 0;
        return sent;
    }

    // The run, given up on (and the FIFO opened for writing to let it go)
    // when it has not ended in time.
    MachineRun::Outcome runBounded(const std::vector<std::string>& words, const std::string& fifo)
    {
        std::future<MachineRun::Outcome> run =
            std::async(std::launch::async, [words] { return MachineRun::runOnBuiltMachine(words); });
        if (run.wait_for(LongestRun) == std::future_status::ready)
            return run.get();
        ADD_FAILURE() << "the run waited on its image";
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        MachineRun::Outcome outcome = run.get();
        if (writer >= 0)
            ::close(writer);
        outcome.exitCode = -1;
        return outcome;
    }

    TestSupport::ScratchDir scratch;
};

TEST_F(ImageNamesOfNoFile, EachReaderRefusesTheNameAtOnceAndSendsNothing)
{
    // Names the first-family ROMUPDATE takes as they are (they hold
    // "01.ufi") and PLAYCONFIG takes for saved configurations (they hold
    // ".xml"); the others read any name.
    const std::string fifo = scratch.path("image01.ufi.xml");
    const std::string folder = scratch.path("folder01.ufi.xml");
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    ASSERT_EQ(0, ::mkdir(folder.c_str(), 0700));
    const struct {
        const char* name;
        std::string path;
        const char* reason;
    } names[] = {
        {"a FIFO no one writes to", fifo, "it is no regular file (a device, a pipe or a socket)"},
        {"a device", "/dev/zero", "it is no regular file (a device, a pipe or a socket)"},
        {"a folder", folder, "it is a folder, not a regular file"},
    };
    struct Reader {
        const char* what;
        std::function<std::vector<std::string>(const std::string&)> command;
        std::function<std::size_t()> sent;
        bool takesAnyName; // false: a name of its own form only (no /dev/zero)
    };
    const Reader readers[] = {
        {"ROMUPDATE, framework family",
         [](const std::string& path) { return std::vector<std::string>{"ROMUPDATE", "1", path, "noprompt"}; },
         [this] { return controllerRequests(Collect); }, true},
        {"ROMUPDATE, firmware-API family",
         [](const std::string& path) {
             return std::vector<std::string>{"ROMUPDATE", "2", path, "newversion", "1", "force", "noprompt"};
         },
         // A flash of the adapter is a change it takes, counted below.
         [] { return std::size_t(0); }, false},
        {"IMAGEUPDATE, SAS drive behind the firmware-API adapter",
         [](const std::string& path) {
             return std::vector<std::string>{"IMAGEUPDATE", "2", "DEVICE", "0", "0", "16384", path, "7", "noprompt"};
         },
         [this] { return firmwareApiDrivePieces(); }, true},
        {"IMAGEUPDATE, SAS drive behind the framework-family controller",
         [](const std::string& path) {
             return std::vector<std::string>{"IMAGEUPDATE", "1", "DEVICE", "0", "0", "32768", path, "7", "noprompt"};
         },
         [this] { return machine.frameworkDrives.at(0).at(0)->bufferWrites.size(); }, true},
        {"IMAGEUPDATE, SATA drive behind the framework-family controller",
         [](const std::string& path) {
             return std::vector<std::string>{"IMAGEUPDATE", "1", "DEVICE", "0", "6", "32768", path, "noprompt"};
         },
         [this] { return machine.frameworkDrives.at(0).at(SataDrive)->microcode.size(); }, true},
        {"SEEPROM UPDATE",
         [](const std::string& path) { return std::vector<std::string>{"SEEPROM", "1", "UPDATE", path}; },
         [this] { return controllerRequests(NvramPassThrough); }, true},
        {"PLAYCONFIG, a saved configuration read whole",
         [this](const std::string& path) {
             return std::vector<std::string>{"PLAYCONFIG", path, scratch.path("play.log")};
         },
         [] { return std::size_t(0); }, false},
        {"RESTORE",
         [](const std::string& path) { return std::vector<std::string>{"RESTORE", "2", path, "noprompt"}; },
         // A deleted logical drive is a change the adapter takes.
         [] { return std::size_t(0); }, true},
        // A performance mode's parameter file: a new mode is a change the
        // controller takes.
        {"SETCUSTOMMODE FILE",
         [](const std::string& path) { return std::vector<std::string>{"SETCUSTOMMODE", "1", "FILE", path}; },
         [] { return std::size_t(0); }, true},
    };
    const MachineRun::Outcome drivesBefore = MachineRun::runOnBuiltMachine({"GETCONFIG", "2", "LD"});
    ASSERT_NE(std::string::npos, drivesBefore.out.find("Logical Drive 2")) << drivesBefore.out;
    for (const Reader& reader : readers) {
        for (const auto& name : names) {
            if (!reader.takesAnyName && name.path == "/dev/zero")
                continue;
            SCOPED_TRACE(std::string(reader.what) + ", " + name.name);
            const std::size_t sentBefore = reader.sent();
            const uint64_t changesBefore = Sim::Machines::changesTaken(machine);
            const MachineRun::Outcome run = runBounded(reader.command(name.path), fifo);
            EXPECT_EQ(1, run.exitCode) << run.out;
            EXPECT_NE(std::string::npos,
                      run.out.find("The file " + name.path + " is not read: " + name.reason + ".\n"))
                << run.out;
            EXPECT_EQ(changesBefore, Sim::Machines::changesTaken(machine));
            EXPECT_EQ(sentBefore, reader.sent());
        }
    }
    // Nothing was deleted: the logical drives are listed as before.
    const MachineRun::Outcome drivesAfter = MachineRun::runOnBuiltMachine({"GETCONFIG", "2", "LD"});
    EXPECT_EQ(drivesBefore.out, drivesAfter.out);
}

} // namespace
