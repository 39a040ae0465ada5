// A firmware-API adapter sizes a RAID 6 by the geometry it reports, one
// cycle of parity and data stripes for each member count; CREATE and the
// configuration playback size the members by the program's own table of
// those cycles. The simulated adapter reports that table, counts 4 to 16
// and none above, so that a RAID 6 of any count is made at the size asked
// and read back as made.
#include "RaidModel/Interface/records/controller/Raid6Cycles.h"
#include "fsaapi/adapter/FsaAdapterQueries.h"
#include "fsaapi/context/FsaRaid6Options.h"
#include "fsaapi/entry/FsaAdapterOpen.h"
#include "fsaapi/primary/FsaCreatePrimaryContainer.h"
#include "tests/machines/MachineRun.h"
#include "tests/support/rigs/FsaTestAdapter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

using MachineRun::Outcome;
using MachineRun::runOnBuiltMachine;

class FirmwareRaid6Size : public testing::Test {
protected:
    void SetUp() override
    {
        UtilFreeHandleResources();
        machine = MachineRun::buildNamedMachine("large-16", sim.kernel());
    }
    void TearDown() override { UtilFreeHandleResources(); }

    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine;
};

TEST_F(FirmwareRaid6Size, TheAdapterReportsTheProgramsCycles)
{
    FSA_HANDLE handle{};
    uint32_t extra = 0;
    ASSERT_EQ(FSA_STS_SUCCESS, FsaOpenAdapter2A("aac0", nullptr, 20538, FSA_ACC_READ_ONLY, 1, nullptr, nullptr,
                                                &handle, &extra));
    FSA_RAID6_OPTIONS options{};
    ASSERT_EQ(FSA_STS_SUCCESS, FsaGetRaid6Options(handle, &options));
    FsaCloseAdapter(handle);
    auto byte = [&](uint32_t at) { return static_cast<unsigned>(options.bytes[at]); };
    size_t rows = 0;
    const Raid6Cycles::Cycle* table = Raid6Cycles::table(rows);
    unsigned withCycle = 0;
    for (size_t k = 0; k < rows; ++k) {
        const Raid6Cycles::Cycle& row = table[k];
        SCOPED_TRACE(row.count);
        const uint32_t at = RAID6_ENTRIES + 4 * (row.count - 4);
        EXPECT_EQ(row.parity, byte(at + 1));
        EXPECT_EQ(row.data, byte(at + 2) | byte(at + 3) << 8);
        withCycle += row.data != 0 ? 1 : 0;
    }
    EXPECT_EQ(withCycle, byte(RAID6_ENTRY_COUNT) | byte(RAID6_ENTRY_COUNT + 1) << 8);
}

// CREATE's RAID 6 of 5, 7 and 9 members is made at no less than the size
// asked (less the 10 MB the adapter keeps), over it by less than the
// cycle's unit on each member; MODIFY reads it as made: to the size listed
// (and the 10 MB) it finds nothing to change.
TEST_F(FirmwareRaid6Size, CreateMakesTheSizeAskedWhateverTheMemberCount)
{
    ASSERT_EQ(0, runOnBuiltMachine({"DELETE", "2", "LOGICALDRIVE", "ALL", "noprompt"}).exitCode);
    const struct {
        unsigned members;
        unsigned made; // MB
    } cases[] = {{5, 20470}, {7, 20472}, {9, 20483}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.members);
        std::vector<std::string> drives;
        for (unsigned i = 0; i < c.members; ++i)
            drives.insert(drives.end(), {"0", std::to_string(i)});
        // A 64 KB stripe: the cycle of nine members holds no larger one.
        std::vector<std::string> create = {"CREATE", "2", "LOGICALDRIVE", "STRIPESIZE", "64", "20480", "6"};
        create.insert(create.end(), drives.begin(), drives.end());
        create.push_back("noprompt");
        const Outcome made = runOnBuiltMachine(create);
        ASSERT_EQ(0, made.exitCode) << made.out;
        const std::string listed = runOnBuiltMachine({"GETCONFIG", "2", "LD"}).out;
        EXPECT_NE(std::string::npos, listed.find("   Size                                     : " +
                                                 std::to_string(c.made) + " MB\n"))
            << listed;
        std::vector<std::string> modify = {"MODIFY", "2", "FROM", "0", "TO", std::to_string(c.made + 10), "6"};
        modify.insert(modify.end(), drives.begin(), drives.end());
        modify.push_back("noprompt");
        const Outcome modified = runOnBuiltMachine(modify);
        EXPECT_NE(std::string::npos, modified.out.find("The requested reconfiguration does not define any changes."))
            << modified.out;
        EXPECT_EQ(listed, runOnBuiltMachine({"GETCONFIG", "2", "LD"}).out);
        ASSERT_EQ(0, runOnBuiltMachine({"DELETE", "2", "LOGICALDRIVE", "0", "noprompt"}).exitCode);
    }
}

// The start and length of each chunk GETXML lists on drive 0 0 of the
// firmware-API adapter, in sectors, in the order first listed (a chunk is
// listed below its drive and again below its logical drive).
std::vector<std::pair<uint64_t, uint64_t>> chunksOnFirstDrive(const std::string& xml)
{
    const std::regex chunk("<Chunk [^>]*controllerID=\"1\" channelID=\"0\" deviceID=\"0\" [^>]*"
                           "startSector=\"([0-9]+)\" numSectors=\"([0-9]+)\"");
    std::vector<std::pair<uint64_t, uint64_t>> chunks;
    for (std::sregex_iterator it(xml.begin(), xml.end(), chunk), end; it != end; ++it) {
        const std::pair<uint64_t, uint64_t> found(std::stoull((*it)[1]), std::stoull((*it)[2]));
        if (std::find(chunks.begin(), chunks.end(), found) == chunks.end())
            chunks.push_back(found);
    }
    return chunks;
}

// A RAID 6, or a RAID 60 of two legs, of member counts whose cycle holds
// other than two parity stripes in each member's share: each member is as
// long as the cycle's units that hold the size made (the free space GETXML
// shows on drive 0 0 begins where it ends), MODIFY reads the source as
// made (it refuses a smaller target, naming that size), and a second
// logical drive is made on drive 0 0 right after the first one's sectors.
TEST_F(FirmwareRaid6Size, EveryMemberHoldsTheSizeMadeAndNothingElseLiesOnIt)
{
    ASSERT_EQ(0, runOnBuiltMachine({"DELETE", "2", "LOGICALDRIVE", "ALL", "noprompt"}).exitCode);
    const struct {
        const char* level;
        unsigned members;
        unsigned made;        // MB
        uint64_t memberBlocks; // sectors of each member
    } cases[] = {
        {"6", 5, 20470, 16777216},  // 4096 units of 2 MB, 5 MB of data each
        {"6", 7, 20472, 8988672},   // 1463 units of 3 MB, 14 MB of data each
        {"60", 10, 20470, 8388608}, // legs of 5: 2048 units of 2 MB each
        {"60", 14, 20486, 4497408}, // legs of 7: 732 units of 3 MB each
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("RAID ") + c.level + " of " + std::to_string(c.members));
        std::vector<std::string> drives;
        for (unsigned i = 0; i < c.members; ++i)
            drives.insert(drives.end(), {"0", std::to_string(i)});
        std::vector<std::string> create = {"CREATE", "2", "LOGICALDRIVE", "STRIPESIZE", "64"};
        if (std::string(c.level) == "60")
            create.insert(create.end(), {"LEGS", "2"});
        create.insert(create.end(), {"20480", c.level});
        create.insert(create.end(), drives.begin(), drives.end());
        create.push_back("noprompt");
        const Outcome made = runOnBuiltMachine(create);
        ASSERT_EQ(0, made.exitCode) << made.out;
        const std::string listed = runOnBuiltMachine({"GETCONFIG", "2", "LD", "0"}).out;
        EXPECT_NE(std::string::npos, listed.find("   Size                                     : " +
                                                 std::to_string(c.made) + " MB\n"))
            << listed;
        EXPECT_EQ((std::vector<std::pair<uint64_t, uint64_t>>{{128, c.memberBlocks}}),
                  chunksOnFirstDrive(runOnBuiltMachine({"GETXML", "2"}).out));

        std::vector<std::string> modify = {"MODIFY", "2", "FROM", "0", "TO", "20000", c.level};
        modify.insert(modify.end(), drives.begin(), drives.end());
        modify.push_back("noprompt");
        const Outcome modified = runOnBuiltMachine(modify);
        EXPECT_NE(std::string::npos,
                  modified.out.find("The target logical device must be at least as large as the source (" +
                                    std::to_string(c.made + 10) + " MB)\n"))
            << modified.out;
        EXPECT_EQ(listed, runOnBuiltMachine({"GETCONFIG", "2", "LD", "0"}).out);

        const Outcome second = runOnBuiltMachine({"CREATE", "2", "LOGICALDRIVE", "1000", "0", "0", "0", "0", "1", "noprompt"});
        ASSERT_EQ(0, second.exitCode) << second.out;
        const auto chunks = chunksOnFirstDrive(runOnBuiltMachine({"GETXML", "2"}).out);
        ASSERT_EQ(2u, chunks.size());
        EXPECT_EQ(128 + c.memberBlocks, chunks[1].first);
        ASSERT_EQ(0, runOnBuiltMachine({"DELETE", "2", "LOGICALDRIVE", "ALL", "noprompt"}).exitCode);
    }
}

// A stripe over drives 0 0 and 0 1 of the firmware-API adapter from
// `startSector`, 16 MB of each, created through the firmware API.
FSA_STATUS stripeFrom(uint64_t startSector)
{
    FSA_HANDLE handle{};
    uint32_t extra = 0;
    EXPECT_EQ(FSA_STS_SUCCESS,
              FsaOpenAdapter2A("aac0", nullptr, 20538, FSA_ACC_READ_WRITE, 1, nullptr, nullptr, &handle, &extra));
    std::vector<FSA_STORAGE_DEVICE_SPACE> chunks(2);
    for (uint32_t i = 0; i < 2; ++i) {
        chunks[i].device = FsaTestDeviceAddress(0, i, 0);
        chunks[i].start = startSector * 512;
        chunks[i].length = 16 * 1024 * 1024;
    }
    tag_FSA_CONTAINER address{};
    const uint32_t cache[4] = {0, 0, 0, 0};
    const FSA_STATUS status =
        FsaCreatePrimaryContainer(handle, &address, 2, nullptr, 2, chunks.data(), {64 * 1024, cache, 512, 1, 0});
    FsaCloseAdapter(handle);
    return status;
}

// Beside a RAID 6 of five members (16777216 sectors of each from sector
// 128), the firmware refuses a stripe asked for on any of its sectors and
// makes nothing; asked for right after them, the stripe is made.
TEST_F(FirmwareRaid6Size, ACreationOnItsSectorsIsRefusedAndOneRightAfterThemMade)
{
    ASSERT_EQ(0, runOnBuiltMachine({"DELETE", "2", "LOGICALDRIVE", "ALL", "noprompt"}).exitCode);
    const Outcome made = runOnBuiltMachine({"CREATE", "2", "LOGICALDRIVE", "STRIPESIZE", "64", "20480", "6", "0", "0",
                                            "0", "1", "0", "2", "0", "3", "0", "4", "noprompt"});
    ASSERT_EQ(0, made.exitCode) << made.out;
    for (const uint64_t start : {uint64_t{128}, uint64_t{16777216}}) {
        SCOPED_TRACE(start);
        EXPECT_NE(FSA_STS_SUCCESS, stripeFrom(start));
        EXPECT_EQ(std::string::npos, runOnBuiltMachine({"GETCONFIG", "2", "LD"}).out.find("Logical Device Number 1\n"));
    }
    EXPECT_EQ(FSA_STS_SUCCESS, stripeFrom(128 + 16777216));
    EXPECT_NE(std::string::npos, runOnBuiltMachine({"GETCONFIG", "2", "LD"}).out.find("Logical Device Number 1\n"));
}

} // namespace
