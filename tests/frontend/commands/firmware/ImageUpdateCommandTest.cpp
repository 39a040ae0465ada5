// IMAGEUPDATE over controllers of both families whose drives record the
// image reads and downloads they are asked for and whose controller
// records the protect and release of the drive set around them; and a
// SATA drive's download through the back end on the simulated mixed
// machine.
#include "RaidLib/plugin/PhysicalDeviceOperations.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/physical/TapeDrive.h"
#include "frontend/commands/firmware/ImageUpdate.h"
#include "frontend/messages/ResultMessages.h"
#include "tests/frontend/FrontendWorld.h"
#include "tests/frontend/ListingWorlds.h"
#include "tests/frontend/MixedMachineRun.h"
#include "simulator/aac/logical/AacSsdCachePool.h"
#include "simulator/drives/SimDisk.h"
#include "tests/frontend/TextChecks.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

using FrontendTest::contains;

using namespace FrontendTest;

namespace {

// What the devices and the controller were asked, in order, and what they
// answer.
struct UpdateScript {
    // Holds the calls of drives, tape, controller and library in one list, so a test can compare
    // their order across objects and not just their presence.
    std::vector<std::string> calls;
    // All results start as success; a test changes just the step it wants to fail.
    Ret readResult = Ret(0);
    Ret downloadResult = Ret(0);
    Ret protectResult = Ret(0);
    Ret releaseResult = Ret(0);
    // The devices are created deep inside the tree builder, where a test cannot hand them a
    // script, so they share this single instance. It outlives a run, and a test has to assign a
    // new UpdateScript to forget the earlier calls.
    static UpdateScript& current()
    {
        static UpdateScript script;
        return script;
    }
};

// Taking a long long lets chunk, mode, buffer and ids share one decimal form, so a buffer byte of
// 255 is recorded as "255".
std::string n(long long value)
{
    return std::to_string(value);
}

// Shared by the drive and the tape so that both write the same form: path, chunk, mode, buffer, as
// in "sas fw.bin 16384 5 255". The call is recorded before the scripted result is returned, so a
// failing download still shows up in the list.
Ret recordSasDownload(const char* path, unsigned long chunk, unsigned char mode, unsigned char buffer)
{
    UpdateScript::current().calls.push_back(std::string("sas ") + path + " " + n(chunk) + " " + n(mode) + " " + n(buffer));
    return UpdateScript::current().downloadResult;
}

class UpdateAdapter : public TestAdapter {
public:
    using TestAdapter::TestAdapter;
    // One request serves both directions, and `on` selects the word recorded as well as the result
    // returned, so a release can fail while the protect succeeds. Just the first address is
    // recorded, which means the set must hold at least one drive. The " all" suffix makes an
    // expected "protect 0" also prove that `all` was false.
    Ret protectHardDriveSet(AddrCollection& drives, bool all, bool on) override
    {
        UpdateScript::current().calls.push_back(std::string(on ? "protect " : "release ") +
                                                n(drives.getAddr(0).getDeviceID()) + (all ? " all" : ""));
        return on ? UpdateScript::current().protectResult : UpdateScript::current().releaseResult;
    }
};

// A drive whose firmware operations record their arguments.
class UpdateDrive : public HardDrive {
public:
    // Everything but the id and the interface type is fixed filler. The casts are there because
    // the base constructor takes its texts as plain char pointers.
    UpdateDrive(Adapter* controller, Channel* channel, unsigned long id, int interfaceType)
        : HardDrive(controller, channel, id, 4194304, PD_STATE_READY,
                    const_cast<char*>("VENDR"), const_cast<char*>("DISK"), const_cast<char*>("SN"),
                    const_cast<char*>("A1"), false, static_cast<EnumHardDriveCacheMode>(1), true, true, false,
                    const_cast<char*>(""), true)
    {
        // The interface type decides which download the command picks: 1 leads to the SATA call, 4
        // to the SAS call, and 6 is refused.
        setInterfaceType(static_cast<EnumChannelType>(interfaceType));
    }
    Ret readDriveFirmwareFile(const char* path, Buffer& buffer) override
    {
        // Buffers are compared by address: the suffix appears only if the caller passed this
        // drive's own image buffer. Nothing is loaded into it, so the file named in a test need
        // not exist.
        UpdateScript::current().calls.push_back(std::string("read ") + path +
                                                (&buffer == &getImageBuffer() ? " image-buffer" : ""));
        return UpdateScript::current().readResult;
    }
    // The SATA download has no buffer id, so its record is one number shorter than the SAS one.
    Ret upgradeSATADriveFirmware(const char* path, unsigned long chunk, unsigned char mode) override
    {
        UpdateScript::current().calls.push_back(std::string("sata ") + path + " " + n(chunk) + " " + n(mode));
        return UpdateScript::current().downloadResult;
    }
    Ret upgradeSASDriveFirmware(const char* path, unsigned long chunk, unsigned char mode,
                                unsigned char buffer) override
    {
        return recordSasDownload(path, chunk, mode, buffer);
    }
};

// A tape takes part through the SAS download alone, and its buffer id comes from the command line.
class UpdateTape : public TapeDrive {
public:
    UpdateTape(Adapter* controller, Channel* channel, unsigned long id)
        : TapeDrive(controller, channel, id, "TAPE", "LTO-8", "T1", "1.0", "")
    {
    }
    Ret readDriveFirmwareFile(const char* path, Buffer&) override
    {
        // No image-buffer suffix is recorded here, which is why the tape row expects a bare "read
        // fw.bin".
        UpdateScript::current().calls.push_back(std::string("read ") + path);
        return UpdateScript::current().readResult;
    }
    Ret upgradeSASDriveFirmware(const char* path, unsigned long chunk, unsigned char mode,
                                unsigned char buffer) override
    {
        return recordSasDownload(path, chunk, mode, buffer);
    }
};

class UpdateLibrary : public TestLibrary {
public:
    using TestLibrary::TestLibrary;
    // Records the rescan without doing one. The id is counted from 0, so controller 1 on the
    // command line appears as "rescan 0".
    Ret syncRescan(const Addr& address) override
    {
        UpdateScript::current().calls.push_back("rescan " + n(address.getAdapterID()));
        return Ret(0);
    }
};

// Drive 0 SATA, drive 1 SAS, drive 2 a SATA SSD (interface 6), 3 a tape;
// a controller of either family.
TreeBuilder drives(bool second)
{
    // `second` is captured by copy, since the tree is built later, when the library asks for it.
    return [second](System& system) {
        auto* controller = new UpdateAdapter(0, second);
        system.addChild(controller);
        auto* sas = new SASChannel(controller, 0, static_cast<EnumSpeed>(403));
        controller->addChild(sas);
        // The last two arguments are the device id and the interface type, so this is device 0
        // with interface 1.
        sas->addChild(new UpdateDrive(controller, sas, 0, 1));
        sas->addChild(new UpdateDrive(controller, sas, 1, 4));
        sas->addChild(new UpdateDrive(controller, sas, 2, 6));
        auto* tape = new UpdateTape(controller, sas, 3);
        // The device type is set by hand so that the object also reports itself as a tape to code
        // that looks at the type and not at the class.
        tape->setDeviceType(DEVICE_TYPE_TAPE);
        sas->addChild(tape);
    };
}

RunResult run(std::vector<std::string> words, bool second = false)
{
    words.insert(words.begin(), {"veldran", "IMAGEUPDATE"});
    words.push_back("noprompt");
    // The script is reset here, so results that a test sets beforehand would be lost. Tests that
    // need a failing step therefore call runEntry themselves and set the result inside the library
    // factory.
    UpdateScript::current() = UpdateScript();
    return runEntry(words, [second] { return std::unique_ptr<NexlorPlugin>(new UpdateLibrary(drives(second))); });
}

// Parses without running the command. `words` is a copy owned by this call, and the pointers in
// argv stay valid only until it returns.
int parse(ImageUpdate& command, std::vector<std::string> words, NexlorPlugin* library)
{
    words.insert(words.begin(), {"veldran", "IMAGEUPDATE"});
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(&word[0]);
    return command.loadArguments(argv.data(), static_cast<int>(argv.size()), library);
}

using Calls = std::vector<std::string>;

class ImageUpdateTest : public testing::Test {
protected:
    World world; // the simulated kernel and its log folder
};

} // namespace

// Separates what the line says from what the download later uses: a mode left out stays -1 here,
// and the choice of a real mode by drive type is checked in the next test.
TEST_F(ImageUpdateTest, Grammar)
{
    struct Case {
        bool second;
        std::vector<std::string> words;
        int outcome;
        int32_t mode;
        int32_t buffer;
        bool noquiesce;
        bool rescan;
    };
    // Marks a buffer id that was not given, to tell it from a given one such as 8 or 9.
    const int32_t unset = ImageUpdate::Unset;
    // The values just past a limit matter most. Mode 259 cut to one byte would be 3, a valid mode,
    // and buffer 300 would be 44, so both must be refused before they are narrowed. A chunk of
    // 32767 is one below what the second family takes, and 32768 passes there. The words after the
    // numbers have a fixed order, so "rescan noquiesce" fails where "noquiesce rescan" is
    // accepted.
    const Case cases[] = {
        {false, {"1", "DEVICE", "0", "0", "16384", "fw.bin"}, 0, -1, unset, false, false},
        {false, {"1", "device", "0", "0", "16384", "fw.bin", "3"}, 0, 3, unset, false, false},
        {false, {"1", "DEVICE", "0", "0", "16384", "fw.bin", "7", "9", "forcelog", "noquiesce", "rescan"}, 0, 7, 9, true, true},
        {false, {"1", "DEVICE", "0", "0", "16384", "fw.bin", "RESCAN", "noprompt"}, 0, -1, unset, false, true},
        {true, {"1", "DEVICE", "0", "0", "32768", "fw.bin", "239", "8"}, 0, 239, 8, false, false},
        // Refusals: no file, too many words, chunk 0, mode 3 and a small
        // chunk on the second family, words out of order, a mode or a
        // buffer id beyond one byte, no DEVICE, no such controller.
        {false, {"1", "DEVICE", "0", "0", "16384"}, 3, 0, 0, false, false},
        {false, {"1", "DEVICE", "0", "0", "16384", "fw.bin", "7", "9", "forcelog", "noquiesce", "rescan", "x"}, 3, 0, 0, false, false},
        {false, {"1", "DEVICE", "0", "0", "0", "fw.bin"}, 3, 0, 0, false, false},
        {true, {"1", "DEVICE", "0", "0", "32768", "fw.bin", "3"}, 3, 0, 0, false, false},
        {true, {"1", "DEVICE", "0", "0", "32767", "fw.bin", "5"}, 3, 0, 0, false, false},
        {false, {"1", "DEVICE", "0", "0", "16384", "fw.bin", "rescan", "noquiesce"}, 3, 0, 0, false, false},
        {false, {"1", "DEVICE", "0", "0", "16384", "fw.bin", "259"}, 3, 0, 0, false, false},
        {false, {"1", "DEVICE", "0", "0", "16384", "fw.bin", "7", "300"}, 3, 0, 0, false, false},
        {false, {"1", "DISK", "0", "0", "16384", "fw.bin"}, 3, 0, 0, false, false},
        {false, {"2", "DEVICE", "0", "0", "16384", "fw.bin"}, 6, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& w : c.words)
            line += w + " ";
        std::unique_ptr<NexlorPlugin> library(new UpdateLibrary(drives(c.second)));
        // The configuration is read before parsing, as the parser has to know which controllers
        // exist: number 2 ends with 6 here.
        library->getSystemConfig();
        ImageUpdate command;
        EXPECT_EQ(c.outcome, parse(command, c.words, library.get())) << line;
        // For a refused line the remaining fields of the row are fillers.
        if (c.outcome != 0)
            continue;
        EXPECT_EQ("fw.bin", command.path());
        EXPECT_EQ(c.mode, command.downloadMode()) << line;
        EXPECT_EQ(c.buffer, command.buffer()) << line;
        EXPECT_EQ(c.noquiesce, command.quiesceSkipped()) << line;
        EXPECT_EQ(c.rescan, command.rescanAfter()) << line;
    }
}

// Compares the full call list per drive kind. On the first family a disk gets read, protect,
// download, release and then the rescan if asked for; the order matters because the image has to
// be readable before the drive is quiesced, and the drive has to be released before the rescan.
TEST_F(ImageUpdateTest, DownloadsAreQuiescedOnTheFirstFamily)
{
    struct Case {
        std::vector<std::string> words;
        bool second;
        int exitCode;
        Calls calls;
    };
    // With no mode given, the SATA drive gets 3 and the SAS drive 7. A buffer id is honoured for
    // the tape alone: the SAS row passes 9 and 255 is sent. The second family shows neither
    // protect nor release, and its RESCAN word leads to no rescan call. The tape is not protected
    // either. Rows with exit code 2 expect an empty list, so these refusals come before the file
    // is read.
    const Case cases[] = {
        {{"1", "DEVICE", "0", "0", "16384", "fw.bin", "RESCAN"}, false, 0,
         {"read fw.bin image-buffer", "protect 0", "sata fw.bin 16384 3", "release 0", "rescan 0"}},
        {{"1", "DEVICE", "0", "1", "16384", "fw.bin", "5", "9"}, false, 0,
         {"read fw.bin image-buffer", "protect 1", "sas fw.bin 16384 5 255", "release 1"}},
        {{"1", "DEVICE", "0", "1", "16384", "fw.bin", "noquiesce"}, false, 0, {"read fw.bin image-buffer", "sas fw.bin 16384 7 255"}},
        {{"1", "DEVICE", "0", "0", "32768", "fw.bin", "7", "RESCAN"}, true, 0, {"read fw.bin image-buffer", "sata fw.bin 32768 7"}},
        {{"1", "DEVICE", "0", "3", "16384", "fw.bin", "4", "8"}, false, 0, {"read fw.bin", "sas fw.bin 16384 4 8"}},
        {{"1", "DEVICE", "0", "3", "16384", "fw.bin"}, false, 2, {}},  // a tape needs its buffer id
        {{"1", "DEVICE", "0", "2", "16384", "fw.bin"}, false, 2, {}},  // SATA SSD: interface not supported
        {{"1", "DEVICE", "0", "9", "16384", "fw.bin"}, false, 2, {}},  // no such device
        {{"1", "DEVICE", "0", "0", "262145", "fw.bin"}, false, 2, {}}, // above the pass-through limit
    };
    for (const Case& c : cases) {
        RunResult result = run(c.words, c.second);
        std::string line;
        for (const std::string& w : c.words)
            line += w + " ";
        EXPECT_EQ(c.exitCode, result.exitCode) << line << result.out << result.err;
        // An exact comparison, so an additional call fails the row just as a missing one does.
        EXPECT_EQ(c.calls, UpdateScript::current().calls) << line;
        if (c.exitCode == 0) {
            EXPECT_TRUE(contains(result.out, "Succeeded")) << result.out;
        }
    }
    // The table holds no message texts, so the notice and two of the refusals are run once more
    // for their wording.
    RunResult notice = run({"1", "DEVICE", "0", "1", "16384", "fw.bin", "5", "9"});
    EXPECT_TRUE(contains(notice.out, "Buffer ID is not supported option for image update for devices other than "
                                     "tapedrive. The values provided will be ignored. \n"))
        << notice.out;
    RunResult ssd = run({"1", "DEVICE", "0", "2", "16384", "fw.bin"});
    EXPECT_TRUE(contains(ssd.out, "interface type not supported")) << ssd.out;
    RunResult big = run({"1", "DEVICE", "0", "0", "262145", "fw.bin"});
    EXPECT_TRUE(contains(big.out, "greater than the max supported value of 262144 bytes.\n")) << big.out;
}

TEST_F(ImageUpdateTest, FailuresReleaseTheDriveAndAFailedReleaseEndsWithSixteen)
{
    // A file that cannot be read never quiesces the drive.
    UpdateScript::current() = UpdateScript();
    {
        std::vector<std::string> words = {"veldran", "IMAGEUPDATE", "1", "DEVICE", "0", "0", "16384", "fw.bin", "noprompt"};
        // runEntry is called directly, because run() would reset the script and leave the words
        // fixed to a successful read.
        RunResult result = runEntry(words, [] {
            UpdateScript::current().readResult = Ret(-2);
            return std::unique_ptr<NexlorPlugin>(new UpdateLibrary(drives(false)));
        });
        EXPECT_NE(0, result.exitCode);
        // The list ends with the read: neither a protect nor a release follows it.
        EXPECT_EQ(Calls({"read fw.bin image-buffer"}), UpdateScript::current().calls);
    }
    struct Case {
        Ret download;
        Ret release;
        int exitCode;
        const char* text;
    };
    // The release result outranks the download result. A failed download with a good release ends
    // with 2, but once the release fails the exit code is 16, even in the last row where the image
    // was written.
    const Case cases[] = {
        {Ret(-5), Ret(0), 2, "Failed\n"},
        {Ret(-5), Ret(-5), 16, "Unprotect failed on the HardDrive set\n"},
        {Ret(0), Ret(-5), 16, "Unprotect failed on the HardDrive set\n"},
    };
    for (const Case& c : cases) {
        UpdateScript::current() = UpdateScript();
        std::vector<std::string> words = {"veldran", "IMAGEUPDATE", "1", "DEVICE", "0", "0", "16384", "fw.bin", "noprompt"};
        RunResult result = runEntry(words, [&c] {
            UpdateScript::current().downloadResult = c.download;
            UpdateScript::current().releaseResult = c.release;
            return std::unique_ptr<NexlorPlugin>(new UpdateLibrary(drives(false)));
        });
        EXPECT_EQ(c.exitCode, result.exitCode) << result.out << result.err;
        EXPECT_TRUE(contains(result.out, c.text)) << result.out;
        // The same four calls are expected in all three rows, so the release is attempted after a
        // failed download too; without it the drive would stay protected.
        EXPECT_EQ(Calls({"read fw.bin image-buffer", "protect 0", "sata fw.bin 16384 3", "release 0"}),
                  UpdateScript::current().calls);
    }
    // A failed protect stops before the download.
    UpdateScript::current() = UpdateScript();
    std::vector<std::string> words = {"veldran", "IMAGEUPDATE", "1", "DEVICE", "0", "0", "16384", "fw.bin", "noprompt"};
    RunResult result = runEntry(words, [] {
        UpdateScript::current().protectResult = Ret(-5);
        return std::unique_ptr<NexlorPlugin>(new UpdateLibrary(drives(false)));
    });
    EXPECT_NE(0, result.exitCode);
    // No release is expected either, since the protect did not take hold.
    EXPECT_EQ(Calls({"read fw.bin image-buffer", "protect 0"}), UpdateScript::current().calls);
}

// A failed download leaves the step and the library's record in the error
// log; the message line is there only when the codes have a message, never
// a line calling the failure unknown.
TEST_F(ImageUpdateTest, TheErrorRecordNamesOnlyWhatTheCodesSay)
{
    // The three results cover the ways a message line comes about: none for this code, one looked
    // up from the API status, and one that belongs to the return code itself.
    Ret chunk(6); // a drive's refusal of a chunk: a code with no text of its own
    chunk.SenseKey = 5;
    chunk.SenseCode = 0x26;
    Ret api(-5);
    api.APIReturnCode = 31;
    struct Case {
        const char* what;
        Ret download;
        std::vector<std::string> record; // the log's lines after the step
    };
    // The return code is printed as an unsigned 32-bit hex number, so -5 becomes 0xfffffffb and -9
    // becomes 0xfffffff7. The other fields are listed only where the row has set them: the first
    // row shows both sense values and no APIReturnCode, the last row nothing beyond the return
    // code.
    const Case cases[] = {
        {"no text for the code", chunk,
         {"** Return structure details **", "   ReturnCode()          = 0x6", "   SenseKey()            = 0x5",
          "   SenseCode()           = 0x26"}},
        {"a firmware API status", api,
         {"VELDRAN IMAGEUPDATE ERROR: " + apiErrorMessage(31, api), "** Return structure details **",
          "   ReturnCode()          = 0xfffffffb", "   APIReturnCode()       = 0x1f"}},
        {"a library code with a text", Ret(-9),
         {"VELDRAN IMAGEUPDATE ERROR: Unsupported Error (general failure)", "** Return structure details **",
          "   ReturnCode()          = 0xfffffff7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A World per row gives each its own log file; with a shared one, the entries of the
        // previous row would be found first.
        World fresh;
        // The logs have to be started before the command runs, or there would be no file to read
        // afterwards.
        fresh.startLogs();
        std::vector<std::string> words = {"veldran", "IMAGEUPDATE", "1", "DEVICE", "0", "1", "16384", "fw.bin", "noprompt"};
        RunResult result = runEntry(words, [&c] {
            UpdateScript::current() = UpdateScript();
            UpdateScript::current().downloadResult = c.download;
            return std::unique_ptr<NexlorPlugin>(new UpdateLibrary(drives(false)));
        });
        EXPECT_EQ(2, result.exitCode) << result.out << result.err;
        ASSERT_TRUE(fresh.kernel().exists("/var/log/QelmErr.log"));
        const std::vector<std::string> log = linesOf(fresh.file("/var/log/QelmErr.log"));
        std::vector<std::string> entries;
        for (const std::string& line : log)
            if (line.size() > 26)
                entries.push_back(line.substr(26));
        const auto step = std::find(entries.begin(), entries.end(),
                                    "VELDRAN IMAGEUPDATE ERROR: The device did not take the image.");
        // Must be fatal, because the next check forms step + 1, which is not allowed on the end
        // iterator.
        ASSERT_NE(step, entries.end()) << result.out;
        // Takes all entries from the step to the end of the log, so a surplus line, such as one
        // calling the failure unknown, fails the comparison.
        EXPECT_EQ(c.record, std::vector<std::string>(step + 1, entries.end()));
    }
}

namespace {

// The mixed machine's HBA-mode adapter (controller 3): its SATA drive at
// channel 0, device 2 takes DOWNLOAD MICROCODE through the raw
// pass-through; the adapter's drive-set requests protect and release it,
// each recorded, a release answered with `releaseStatus`.
class ImageUpdateOnTheMachine : public MixedMachineRun {
protected:
    void SetUp() override
    {
        // The base builds the machine, and the lines below change it, so it has to come first.
        MixedMachineRun::SetUp();
        Sim::AacAdapter& adapter = *machine.adapters[1];
        adapter.model().options3 |= 1u << 5; // drive protection
        pool = Sim::AacSsdCachePoolModel::install(adapter);
        for (uint32_t slice = 0; slice < 16; ++slice)
            pool->devices.insert(slice);
        // Stands between the command and the pool model: it notes the operation, may refuse a
        // release, and passes everything else on. It captures `this`, so it may be called only
        // while the fixture exists.
        adapter.setContainerHandler(Sim::AacVmContainerConfig, 251, [this](const Sim::AacContainerRequest& request) {
            // The operation is the second byte of the request; a request too short to have one is
            // noted as 0.
            const uint8_t operation = request.data.size() > 1 ? request.data[1] : 0;
            // Noted before the answer is chosen, so a refused release is still visible to the
            // tests.
            setOperations.push_back(operation);
            // Only a release can be refused, and only when a test has changed `releaseStatus` from
            // 218. The refusal returns without reaching the pool model, so the model does not see
            // the drive as released.
            if (operation == 2 && releaseStatus != 218) {
                Sim::AacContainerAnswer refused;
                refused.ctStatus = releaseStatus;
                return refused;
            }
            return pool->phyDevOperation(request);
        });
        drive = std::dynamic_pointer_cast<Sim::SimDisk>(machine.passThroughs[1]->model()->atBtl(0, 2, 0));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use `drive`
        // without checking it for null.
        ASSERT_TRUE(drive);
        // 2048 bytes with the chunk of 1024 from update() give exactly two downloads.
        image.resize(2048);
        // The bytes run 1, 14, 27 and so on, and the pattern repeats every 256 bytes. The order of
        // the chunks is therefore checked through their offsets and not through the content.
        for (std::size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<char>(i * 13 + 1);
        path = scratch.write("drive-image.bin", image);
    }
    // Puts the fixed part of the line in front, so `words` holds only what follows the file name,
    // such as "noquiesce".
    RunResult update(std::vector<std::string> words)
    {
        words.insert(words.begin(), {"IMAGEUPDATE", "3", "DEVICE", "0", "2", "1024", path});
        words.push_back("noprompt");
        return run(words);
    }

    std::shared_ptr<Sim::AacSsdCachePoolModel> pool;
    std::vector<uint8_t> setOperations; // 1 protect, 2 release
    uint32_t releaseStatus = 218;
    std::shared_ptr<Sim::SimDisk> drive;
    std::string image;
    // Has to live as long as the fixture, since `path` points into this folder and the command
    // reads the file during the run.
    TestSupport::ScratchDir scratch;
    std::string path;
};

} // namespace

TEST_F(ImageUpdateOnTheMachine, ASataDriveIsProtectedDownloadedInChunksAndReleased)
{
    RunResult result = update({});
    EXPECT_EQ(0, result.exitCode) << result.out << result.err;
    EXPECT_TRUE(contains(result.out, "Succeeded\n")) << result.out;
    // Exactly one protect followed by one release.
    EXPECT_EQ((std::vector<uint8_t>{1, 2}), setOperations);
    // Mode 3: two chunks of two blocks with their offsets, the image whole.
    ASSERT_EQ(2u, drive->microcode.size());
    // A chunk of 1024 bytes is two blocks of 512, so the offsets are 0 and 2. Joining the data of
    // both downloads shows that nothing was dropped or sent twice.
    std::string sent;
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(3, drive->microcode[i].subcommand) << i;
        EXPECT_EQ(2, drive->microcode[i].blocks) << i;
        EXPECT_EQ(2 * i, drive->microcode[i].offsetBlocks) << i;
        sent.append(drive->microcode[i].data.begin(), drive->microcode[i].data.end());
    }
    EXPECT_EQ(image, sent);

    // noquiesce: no drive-set requests.
    setOperations.clear();
    RunResult unquiesced = update({"noquiesce"});
    EXPECT_EQ(0, unquiesced.exitCode) << unquiesced.out << unquiesced.err;
    EXPECT_TRUE(setOperations.empty());
    // The drive keeps its record across runs: two downloads from the first update and two from
    // this one.
    EXPECT_EQ(4u, drive->microcode.size());
}

TEST_F(ImageUpdateOnTheMachine, AFailedReleaseEndsWithSixteenAndABadFileQuiescesNothing)
{
    // Any value other than 218 makes the handler answer the release itself. The protect still
    // succeeds, so the download takes place and the exit code 16 comes from the release alone.
    releaseStatus = 3; // a refusal the adapter names no device for
    RunResult unreleased = update({});
    EXPECT_EQ(16, unreleased.exitCode) << unreleased.out << unreleased.err;
    EXPECT_TRUE(contains(unreleased.out, "Unprotect failed on the HardDrive set\n")) << unreleased.out;
    EXPECT_EQ((std::vector<uint8_t>{1, 2}), setOperations);

    setOperations.clear();
    // run() is used directly because update() would put the existing scratch image into the line.
    RunResult missing = run({"IMAGEUPDATE", "3", "DEVICE", "0", "2", "1024", "/no/such/image", "noprompt"});
    EXPECT_NE(0, missing.exitCode);
    // The unreadable file ends the command before it sends a single drive-set request.
    EXPECT_TRUE(setOperations.empty());
}
