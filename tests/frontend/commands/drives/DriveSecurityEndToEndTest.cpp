// ATAPASSWORD and GETLOGS UART through the entry and the back end on the
// simulated mixed machine: the array controller's SATA drive 7 holds an ATA
// security password that only the right one clears, whether it was set with
// the standard block or the older one, the password word in no output and
// no file the program wrote; the firmware-API adapter's UART text dump
// printed whole.
#include "tests/frontend/MixedMachineRun.h"
#include "simulator/drives/SimDisk.h"
#include "tests/frontend/TextChecks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using FrontendTest::contains;

using namespace FrontendTest;

namespace {

class DriveSecurityEndToEnd : public MixedMachineRun {
protected:
    // Drive 7 of the array controller with `password` set from byte
    // `blockOffset` of the security block.
    Sim::SimDisk& lockedDrive(const std::string& password, size_t blockOffset = 2)
    {
        Sim::SimDisk& disk = *machine.frameworkDrives[0][7];
        disk.lockAtaSecurity(password, blockOffset);
        return disk;
    }
    // The SECURITY DISABLE PASSWORD blocks the drive was sent.
    static std::vector<std::vector<uint8_t>> disableBlocks(const Sim::SimDisk& disk)
    {
        std::vector<std::vector<uint8_t>> blocks;
        for (const Sim::ScsiExchange& exchange : disk.exchanges())
            if (exchange.cdb.size() == 16 && exchange.cdb[0] == 0x85 && exchange.cdb[14] == 0xF6)
                blocks.push_back(exchange.dataOut);
        return blocks;
    }
    // The password as text and as the hexadecimal bytes a dump would show
    // (either case, one blank apart or run together).
    static std::vector<std::string> passwordForms(const std::string& password)
    {
        std::vector<std::string> forms = {password};
        for (const char* format : {"%02x", "%02X"})
            for (const char* separator : {" ", ""}) {
                std::string hex;
                for (unsigned char c : password) {
                    char byte[3];
                    std::snprintf(byte, sizeof byte, format, c);
                    hex += (hex.empty() ? "" : separator) + std::string(byte);
                }
                forms.push_back(hex);
            }
        return forms;
    }
    // No file under the machine's root (the program's logs among them)
    // holds `password` in any form; whether one of them logged a refused
    // ATA pass-through command.
    bool noFileHolds(const std::string& password)
    {
        bool dumped = false;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(sim.kernel().root())) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            dumped = dumped || contains(text, "CDB: 85");
            for (const std::string& form : passwordForms(password))
                EXPECT_FALSE(contains(text, form)) << entry.path() << " holds " << form;
        }
        return dumped;
    }
    // ATAPASSWORD CLEAR of drive 7 with `password`, refused or done; the
    // disable blocks it sent.
    std::vector<std::vector<uint8_t>> clear(Sim::SimDisk& disk, const std::string& password, bool done)
    {
        disk.clearExchanges();
        RunResult result = run({"ATAPASSWORD", "1", "CLEAR", password, "0", "7", "noprompt"});
        EXPECT_EQ(result.exitCode, done ? 0 : 1) << result.out << result.err;
        const char* says = done ? "Command completed successfully." : "Wrong ATA password, Clear cannot be done.\n";
        EXPECT_TRUE(contains(result.out + result.err, says)) << result.out << result.err;
        EXPECT_EQ(done, disk.ataPassword.empty());
        EXPECT_EQ(done ? 0 : 0x02, disk.ataIdentify[170] & 0x02);
        EXPECT_FALSE(contains(result.out + result.err, password));
        return disableBlocks(disk);
    }
};

TEST_F(DriveSecurityEndToEnd, OnlyTheRightPasswordClearsIt)
{
    Sim::SimDisk& disk = lockedDrive("Old-pw-1");

    // A password exists: a new one is refused before anything is sent.
    RunResult set = run({"ATAPASSWORD", "1", "SET", "New-pw-2", "0", "7", "noprompt"});
    EXPECT_EQ(set.exitCode, 1) << set.out << set.err;
    EXPECT_TRUE(contains(set.out + set.err, "Password already exists.\n"));
    EXPECT_FALSE(contains(set.out + set.err, "New-pw-2"));

    // Refused with the standard block and once more with the older one;
    // the refusals were logged with the commands, their data left out.
    EXPECT_EQ(2u, clear(disk, "Not-it-9", false).size());
    EXPECT_TRUE(noFileHolds("Not-it-9")) << "the refused commands are in the error log";

    EXPECT_EQ(1u, clear(disk, "Old-pw-1", true).size()) << "the standard block cleared it";

    // Without a password the drive still offers the feature: there is
    // nothing to clear, and a new password can be set.
    RunResult none = run({"ATAPASSWORD", "1", "CLEAR", "Old-pw-1", "0", "7", "noprompt"});
    EXPECT_EQ(none.exitCode, 1) << none.out << none.err;
    EXPECT_TRUE(contains(none.out + none.err, "No Password exists on this drive.\n"));
    RunResult again = run({"ATAPASSWORD", "1", "SET", "New-pw-2", "0", "7", "noprompt"});
    EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
    EXPECT_EQ(0x02, disk.ataIdentify[170] & 0x02);
    EXPECT_FALSE(contains(again.out + again.err, "New-pw-2"));
    noFileHolds("Old-pw-1");
    noFileHolds("New-pw-2");
}

TEST_F(DriveSecurityEndToEnd, APasswordSetTheOlderWayIsClearedByTheSecondBlock)
{
    // The older release put the text at byte 1: the drive keeps it from
    // its second character on, and the standard block does not match it.
    Sim::SimDisk& disk = lockedDrive("Old-pw-1", 1);
    EXPECT_EQ(2u, clear(disk, "Old-pw-2", false).size());
    // No 32-character password can have been set the older way: it is
    // refused after the standard block alone.
    EXPECT_EQ(1u, clear(disk, std::string(32, 'x'), false).size());

    const auto blocks = clear(disk, "Old-pw-1", true);
    ASSERT_EQ(2u, blocks.size());
    EXPECT_EQ(std::string("Old-pw-1"), std::string(blocks[0].begin() + 2, blocks[0].begin() + 10));
    EXPECT_EQ(std::string("Old-pw-1"), std::string(blocks[1].begin() + 1, blocks[1].begin() + 9));
    noFileHolds("Old-pw-1");
}

TEST_F(DriveSecurityEndToEnd, TheAdaptersUartDumpIsPrintedWhole)
{
    RunResult result = run({"GETLOGS", "2", "UART"});
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_FALSE(contains(result.out, "CDATA")) << result.out;
    EXPECT_FALSE(contains(result.out, "</ControllerLog>")) << result.out;
    // The adapter's partition table, its logical drives and the battery.
    EXPECT_TRUE(contains(result.out, "Partitions:")) << result.out;
    EXPECT_TRUE(contains(result.out, "0     RAID5    600GB")) << result.out;
    EXPECT_TRUE(contains(result.out, "Battery Information")) << result.out;
}

} // namespace
