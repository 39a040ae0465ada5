// The committed seeds of the fuzz targets that run the program on a file
// reach the work of the command their line names, not only its argument
// and file-name checks (where a refusal would leave the command's own code
// unfuzzed): each seed is replayed as its target takes it and the output or
// the log shows what the command did with the file.
#include "fuzz/FlashFileInput.h"
#include "fuzz/PlayconfigInput.h"
#include "fuzz/ProgramEntryInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

std::string corpusFolder(const std::string& target)
{
    return std::string(VELDRAN_FUZZ_CORPUS) + "/" + target;
}

std::vector<uint8_t> seedBytes(const std::string& target, const std::string& name)
{
    std::ifstream in(corpusFolder(target) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << target << "/" << name;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> seedNames(const std::string& target)
{
    std::set<std::string> names;
    if (DIR* folder = ::opendir(corpusFolder(target).c_str())) {
        while (const dirent* entry = ::readdir(folder))
            if (entry->d_name[0] != '.')
                names.insert(entry->d_name);
        ::closedir(folder);
    }
    return names;
}

// What each flash_files seed's command prints of its work on the file.
struct SeedWork {
    const char* seed;
    const char* work;
};

const SeedWork FlashFileSeeds[] = {
    {"romupdate-1.bin", "Updating controller 1 firmware...Succeeded\nA new software image has been applied to controller 1."},
    {"romupdate-1-empty.bin", "Updating controller 1 firmware...Failed"},
    {"imageupdate-1.bin", "Succeeded"},
    {"imageupdate-2.bin", "You must restart the system for firmware updates to take effect.\nFailed"},
    {"expanderupgrade-1.bin", "You must power cycle the system for firmware updates to take effect."},
    {"seeprom-1.bin", "You must restart the system for SEEPROM updates to take effect."},
    // The firmware-API adapter's SEEPROM update is a controller command
    // that takes no file; the simulated adapter refuses it.
    {"seeprom-2.bin", "The requested action is not supported"},
    // The image built from the seed's header and fill byte, handed to the
    // controller after its logical drives went.
    {"restore-2.bin", "Configuration restored.\nThe system must be rebooted for the restored configuration to take effect."},
    // A header with no fill: shorter than an image.
    {"restore-2-short.bin", "Unable to read the configuration from"},
    {"passthrough-1.bin", "Bytes written to device: 512"},
    {"passthrough-2.bin", "Bytes written to device: 512"},
};

TEST(FuzzSeedWork, FlashFileSeedsReachTheirCommandsWorkOnTheFile)
{
    const std::set<std::string> names = seedNames("flash_files");
    for (const SeedWork& row : FlashFileSeeds) {
        SCOPED_TRACE(row.seed);
        ASSERT_EQ(1u, names.count(row.seed));
        const std::vector<uint8_t> bytes = seedBytes("flash_files", row.seed);
        FlashFileInput::run(bytes.data(), bytes.size());
        const std::string output = FuzzProgram::output();
        EXPECT_NE(std::string::npos, output.find(row.work)) << output;
        EXPECT_EQ(std::string::npos, output.find("Invalid arguments.")) << output;
    }
}

// The restore hands the controller the whole image its input stands for:
// the header, then the fill byte up to the image's size.
TEST(FuzzSeedWork, FlashFilesRestoreSeedHandsTheBuiltImageOver)
{
    const std::vector<uint8_t> bytes = seedBytes("flash_files", "restore-2.bin");
    ASSERT_GT(bytes.size(), 2u);
    ImageKeepingLibrary::lastTaken().clear();
    FlashFileInput::run(bytes.data(), bytes.size());
    const std::vector<unsigned char>& image = ImageKeepingLibrary::lastTaken();
    ASSERT_EQ(Frontend::ConfigurationImageSize, image.size());
    const std::size_t header = bytes.size() - 2;
    EXPECT_TRUE(std::equal(bytes.begin() + 2, bytes.end(), image.begin()));
    EXPECT_TRUE(std::all_of(image.begin() + header, image.end(), [&](unsigned char b) { return b == bytes[1]; }));
}

TEST(FuzzSeedWork, ProgramEntrysPlayconfigSeedPlaysTheSavedConfigurationBack)
{
    // The machine as it is: a playconfig seed run before may have left it
    // shaped with its controllers emptied.
    FuzzProgram::shapeMachine(nullptr);
    const std::vector<uint8_t> bytes = seedBytes("program_entry", "playconfig-1.txt");
    std::string file;
    ASSERT_EQ("PLAYCONFIG", ProgramEntryInput::lineOf(bytes.data(), bytes.size(), file).at(0));
    ProgramEntryInput::run(bytes.data(), bytes.size());
    // The playback compared the file's controller with the machine's, step
    // by step, and stopped at its logical drives (it is not forced).
    const std::string log = FuzzProgram::leftFile("/var/log/play.log");
    EXPECT_NE(std::string::npos, log.find("Controller 0   Controller Functional Mode is same as in the input XML."))
        << log;
    EXPECT_NE(std::string::npos, log.find("Could not apply the new configuration.")) << log;
}

// The playconfig seeds onto the emptied machine create what the saved
// configuration of "mixed" holds: the framework-family controller's arrays
// and logical drives (its controller first in the file), and the firmware-
// API adapter's logical drives from the file without that controller
// (forced past the unequal adapter count).
TEST(FuzzSeedWork, PlayconfigSeedsOntoTheEmptiedMachineCreateOnBothFamilies)
{
    const SeedWork seeds[] = {
        {"saved-mixed-onto-empty.bin", "Controller 0   Logical Drive 2   Logical drive created successfully. \n"},
        {"saved-mixed-onto-empty-forced.bin", "Controller 0   Logical Drive 2   Logical drive created successfully. \n"},
        {"saved-adapters-onto-empty-forced.bin", "Controller 1   Logical Drive 1   Logical drive has been applied successfully. \n"},
    };
    for (const SeedWork& row : seeds) {
        SCOPED_TRACE(row.seed);
        const std::vector<uint8_t> bytes = seedBytes("playconfig", row.seed);
        PlayconfigInput::run(bytes.data(), bytes.size());
        const std::string log = FuzzProgram::leftFile("/var/log/play.log");
        EXPECT_EQ(std::string::npos, log.find("There are one or more logical existing in the Controller")) << log;
        EXPECT_NE(std::string::npos, log.find(row.work)) << log;
    }
}

} // namespace
