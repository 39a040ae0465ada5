// TASK START ... DEVICE ... INITIALIZE on the mixed machine's firmware-API
// adapter: the library writes the drive's boot record and the adapter
// takes it, so the drive holds the firmware's partition table and none of
// the entries it held (its metadata erased), and the run is a change the
// adapter took; a write the firmware refuses is a failed command, and no
// change.
#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/logical/AacPartitionTable.h"
#include "simulator/machines/assembly/SimulatedMachine.h"
#include "tests/machines/MachineRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

constexpr uint32_t WriteBootRecord = 6;
// The drive logical drive 1 (the RAID 1) leaves when it is deleted.
constexpr uint32_t FreedDrive = 3;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(FirmwareDriveInitialize, TheAdapterTakesTheBootRecordAndARefusalFails)
{
    enum class Drive { Ready, WithoutMetadata, RefusingTheWrite };
    struct Case {
        const char* what;
        Drive drive;
        int exitCode;
        bool taken;
    };
    const Case cases[] = {
        {"a ready drive", Drive::Ready, 0, true},
        {"a drive without the firmware's table, an old entry left on it", Drive::WithoutMetadata, 0, true},
        {"a write the firmware refuses", Drive::RefusingTheWrite, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UtilFreeHandleResources();
        Sim::Environment sim;
        Sim::Machines::BuiltMachine machine = MachineRun::buildNamedMachine("mixed", sim.kernel());
        ASSERT_EQ(0, MachineRun::runOnBuiltMachine({"DELETE", "2", "LOGICALDRIVE", "1", "noprompt"}).exitCode);
        Sim::AacPartitionSlice& slice =
            const_cast<Sim::AacPartitionTableModel&>(*machine.partitionTables.at(0)).slices.at(FreedDrive);
        if (c.drive != Drive::Ready) {
            slice.hasTable = false;
            slice.onDisk.push_back(Sim::AacPartitionRecord::make(1, FreedDrive, 7, 1, 128, 2048));
        }
        if (c.drive == Drive::RefusingTheWrite)
            machine.adapters.at(0)->setContainerHandler(Sim::AacVmContainerConfig, WriteBootRecord,
                                                        [](const Sim::AacContainerRequest&) {
                                                            Sim::AacContainerAnswer nothingDone;
                                                            nothingDone.ctStatus = 226;
                                                            return nothingDone;
                                                        });
        const uint64_t before = Sim::Machines::changesTaken(machine);
        const MachineRun::Outcome run = MachineRun::runOnBuiltMachine(
            {"TASK", "START", "2", "DEVICE", "0", std::to_string(FreedDrive), "INITIALIZE", "noprompt"});
        EXPECT_EQ(c.exitCode, run.exitCode) << run.out;
        EXPECT_TRUE(contains(run.out, "Initializing Channel 0, Device 3.\n")) << run.out;
        EXPECT_TRUE(contains(run.out, c.taken ? "Command completed successfully." : "Command failed.")) << run.out;
        EXPECT_EQ(c.taken, Sim::Machines::changesTaken(machine) != before);
        EXPECT_EQ(c.taken || c.drive == Drive::Ready, slice.hasTable);
        EXPECT_EQ(c.taken, slice.onDisk.empty());
        UtilFreeHandleResources();
    }
}

} // namespace
