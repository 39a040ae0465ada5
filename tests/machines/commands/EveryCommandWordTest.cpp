// Every word of the command table through the program's entry on the
// simulated "mixed" machine, once for each controller family it serves:
// the framework-family array controller is controller 1, the firmware-API
// adapter 2. The commands that reach expanders by SMP have rows on
// controller 1 of "framework-aac" too, the framework family behind the
// aacraid driver. Each row is one representative command line with its exit
// code and a line its output must hold; a command that changes something
// is followed by a read that shows the change. Where a family refuses a
// command, the row holds the refusal as the program gives it. A word the
// command table has and no row names fails the coverage test, as does a
// row whose word the table does not have.
#include "RaidModel/Implementation/Qor/system/QorLib.h"
#include "frontend/entry/CommandTable.h"
#include "frontend/entry/ProgramEntry.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "fsaapi/drivesets/FsaDriveSets.h"
#include "fsaapi/ctrequests/logical/CtSsdCachePool.h"
#include "simulator/aac/services/AacAdapterSettingsCache.h"
#include "tests/support/FreshCommandCache.h"
#include "tests/support/FreshFrameworkTree.h"
#include "simulator/aac/services/AacAdapterSettingsTuning.h"
#include "simulator/aac/services/AacAlarm.h"
#include "simulator/aac/AacContainerRouter.h"
#include "simulator/aac/services/AacControllerCachePolicies.h"
#include "simulator/aac/services/AacErrorTuningReplies.h"
#include "simulator/aac/services/AacFlashImage.h"
#include "simulator/aac/services/AacFlashMemory.h"
#include "simulator/aac/services/AacHardwareServices.h"
#include "simulator/aac/jobs/AacJobService.h"
#include "simulator/aac/AacRawSrb.h"
#include "simulator/aac/services/AacSasNvsram.h"
#include "simulator/aac/physical/AacSes2Processor.h"
#include "simulator/aac/logical/AacSsdCachePool.h"
#include "simulator/kernel/SimBytes.h"
#include "simulator/bmic/writeback/DriveChangesBmicController.h"
#include "simulator/bmic/writeback/DriveEraseBmicController.h"
#include "simulator/bmic/writeback/MonitoringBmicController.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/drives/SimDriveFirmware.h"
#include "simulator/machines/firmware/AdapterEnclosure.h"
#include "simulator/machines/framework/FrameworkPortModes.h"
#include "simulator/machines/description/MachineCatalog.h"
#include "simulator/machines/assembly/SimulatedMachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

enum class Family {
    Framework,   // controller 1
    FirmwareApi, // controller 2
    Machine,     // the command names no controller and serves both
    // Controller 1 of "framework-aac": the framework family behind the
    // aacraid driver, where its expanders take SMP.
    FrameworkAacraid,
};

const char* familyName(Family family)
{
    switch (family) {
    case Family::Framework:
        return "Framework";
    case Family::FirmwareApi:
        return "FirmwareApi";
    case Family::Machine:
        return "Machine";
    case Family::FrameworkAacraid:
        return "FrameworkAacraid";
    }
    return "";
}

class EveryCommandWord;

// One command line and what it must give. A word starting with '@' names
// a file in the test's own folder below the simulated root; `absent` is a
// text the output must not hold (empty: none).
struct Step {
    std::vector<std::string> words;
    int exitCode;
    std::string text;
    std::string absent = {};
};

struct Row {
    const char* word;
    Family family;
    // The simulated parts a command needs beyond the machine as built,
    // joined before the first step; null for none.
    std::function<void(EveryCommandWord&)> prepare;
    std::vector<Step> steps;
    // A check of what the simulated machine was sent, after the steps;
    // null for none.
    std::function<void(EveryCommandWord&)> verify = {};
    // Why the row shows a refusal or a failure and not the command at
    // work, where that is the simulator's or the back end's limit and not
    // the family's own refusal (empty: none).
    const char* limit = "";
};

// A row as a failure names it.
void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.word << " on " << familyName(row.family);
}

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The "mixed" machine ("framework-aac" for its own rows), built afresh for
// each row and kept over its steps;
// every step goes through the program's entry with the back end's library.
class EveryCommandWord : public testing::Test, public testing::WithParamInterface<Row> {
public:
    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine;
    Sim::AacAdapter& adapter() { return *machine.adapters.at(0); }
    std::string fileText(const std::string& path) { return sim.kernel().readFile(path); }
    std::string folder() { return sim.kernel().root() + "/files"; }
    void writeFile(const std::string& name, const std::vector<unsigned char>& bytes)
    {
        std::ofstream out(folder() + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // What a row's preparation joined to the machine, kept for the test.
    std::vector<std::shared_ptr<void>> kept;
    std::shared_ptr<Sim::AacAlarm> alarm;

protected:
    void SetUp() override
    {
        UtilFreeHandleResources();
        Sim::Machines::MachineSpec spec;
        std::string error;
        const bool aacraid = GetParam().family == Family::FrameworkAacraid;
        ASSERT_TRUE(Sim::Machines::describeMachine(aacraid ? "framework-aac" : "mixed", spec, error)) << error;
        machine = Sim::Machines::buildMachine(spec, sim.kernel());
        sim.kernel().addDirectory("/var/log");
        ASSERT_NE(machine.adapters.empty(), !aacraid);
        ::mkdir(folder().c_str(), 0775);
    }
    void TearDown() override { UtilFreeHandleResources(); }

    RunResult run(std::vector<std::string> words)
    {
        words.insert(words.begin(), "veldran");
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(&word[0]);
        argv.push_back(nullptr);
        RunResult result;
        TestSupport::freshCommandCache();
        TestSupport::freshFrameworkTree();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        result.exitCode = Frontend::runProgram(static_cast<int>(words.size()), argv.data(),
                                               [] { return std::unique_ptr<NexlorPlugin>(new QorLib()); });
        std::fflush(stdout);
        std::fflush(stderr);
        result.out = testing::internal::GetCapturedStdout();
        result.err = testing::internal::GetCapturedStderr();
        UtilFreeHandleResources();
        return result;
    }

    RunResult runStep(const Step& step)
    {
        std::vector<std::string> words;
        for (const std::string& word : step.words)
            words.push_back(!word.empty() && word[0] == '@' ? folder() + "/" + word.substr(1) : word);
        return run(words);
    }
};

template <class Part, class... Arguments> Part& keep(EveryCommandWord& test, Arguments&&... arguments)
{
    auto part = std::make_shared<Part>(std::forward<Arguments>(arguments)...);
    test.kept.push_back(part);
    return *part;
}

// The firmware-API adapter with an audible alarm that is on.
void alarmOn(EveryCommandWord& test)
{
    test.adapter().model().options |= 1u << 11;
    test.alarm = std::make_shared<Sim::AacAlarm>(test.adapter());
    test.alarm->setRecord(0x03, 0);
}

// The framework-family controller with a mode for each port: its one
// port, connector 0, runs in RAID mode and holds every drive.
std::vector<uint16_t> frameworkDriveNumbers(EveryCommandWord& test)
{
    std::vector<uint16_t> drives(test.machine.frameworkDrives.at(0).size());
    for (std::size_t n = 0; n < drives.size(); ++n)
        drives[n] = static_cast<uint16_t>(n);
    return drives;
}
void portModes(EveryCommandWord& test)
{
    Sim::Machines::givePortModes(*test.machine.frameworkControllers.at(0), frameworkDriveNumbers(test));
}
// Connector 0's entry of each Set Controller Parameters the
// framework-family controller was sent, in order.
std::vector<int> connectorModeWrites(EveryCommandWord& test)
{
    std::vector<int> entries;
    for (const Sim::BmicController::Request& request : test.machine.frameworkControllers.at(0)->requests())
        if (request.opcode == 0x63 && request.dataOut.size() > 207)
            entries.push_back(request.dataOut[207]);
    return entries;
}

// The firmware-API adapter with its PBSI interface at 100 kHz, slave
// address 20h.
void pbsi(EveryCommandWord& test)
{
    test.adapter().model().options |= 1u << 16;
    test.adapter().model().options4 |= 1u << 5;
    auto& services = keep<Sim::AacHardwareServices>(test, test.adapter());
    services.pbsiConfiguration = 0x0B;
    services.pbsiSlaveAddress = 0x20;
}

// The adapter reports dynamic property `number` (its presence bit).
void reports(Sim::AacAdapterModel& model, unsigned number)
{
    model.dynamicProperties[4 + number / 8] |= static_cast<unsigned char>(1u << (number % 8));
}

// The firmware-API adapter taking dynamic properties and answering their
// supplement, after `offer` has made it report a feature.
std::function<void(EveryCommandWord&)> offering(std::function<void(Sim::AacAdapterModel&)> offer)
{
    return [offer](EveryCommandWord& test) {
        keep<Sim::AacHardwareServices>(test, test.adapter());
        test.adapter().model().options |= 1u << 16;
        test.adapter().model().options2 |= 1u << 16;
        offer(test.adapter().model());
    };
}

// The adapter was sent one set-properties record, for property `number`.
std::function<void(EveryCommandWord&)> propertySet(uint32_t number)
{
    return [number](EveryCommandWord& test) {
        std::vector<uint32_t> properties;
        for (const Sim::AacAdapter::Request& request : test.adapter().fibs(500))
            if (request.payloadWord(0) == 26)
                properties.push_back(request.payloadWord(36));
        EXPECT_EQ(properties, std::vector<uint32_t>{number});
    };
}

// The adapter's error-tuning service: profile 1 active, the Normal
// profile's thresholds all 0.
void errorTuning(EveryCommandWord& test)
{
    Sim::AacAdapter& adapter = test.adapter();
    adapter.model().options |= 1u << 16;
    adapter.model().options3 |= 1u << 30;
    auto& router = keep<Sim::AacContainerRouter>(test, adapter);
    auto& service = keep<Sim::AacErrorTuning>(test, adapter);
    keep<Sim::AacErrorTuningReplies>(test, adapter);
    router.adopt({31, 32, 33});
    service.lists[2].fill(0);
}

// The adapter's backup unit takes its own commands (FIB 913).
void backupUnit(EveryCommandWord& test)
{
    test.adapter().model().options4 |= 1u << 4;
    keep<Sim::AacHardwareServices>(test, test.adapter());
}

// The driver of the adapter (SCSI host 3) offers a host reset through its
// reset file.
void resetFile(EveryCommandWord& test)
{
    test.sim.kernel().addFile("/sys/class/scsi_host/host3/reset_host", "");
}

// The adapter's SAS NVSRAM, holding settings.
void sasNvsram(EveryCommandWord& test)
{
    keep<Sim::AacSasNvsram>(test, test.adapter());
}

// The adapter's firmware has an SSD read cache with a tunable flush and
// fetch rate (property 21), reported as 50; the machine has no SSDs for
// its pool.
void ssdCache(EveryCommandWord& test)
{
    Sim::AacAdapterModel& model = test.adapter().model();
    model.options3 |= (1u << 6) | (1u << 7);
    reports(model, 21);
    model.dynamicProperties[54] = 50;
}

// The adapter's controller commands through its backup unit's FIB (913),
// which go with its adapter logs (supplement options, word 2, bit 4): its
// CPLD and SEEPROM updates (word 3, bits 21 and 22) and its UART log
// control, which every adapter of the machine has.
void controllerCommands(EveryCommandWord& test)
{
    Sim::AacAdapterModel& model = test.adapter().model();
    model.options2 |= 1u << 4;
    model.options3 |= (1u << 21) | (1u << 22);
    // With its logs the adapter gives the newer miscellaneous status, whose
    // serial words stand at 24 and 28.
    std::copy_n(model.miscStatus.begin() + 16, 8, model.miscStatus.begin() + 24);
    keep<Sim::AacHardwareServices>(test, test.adapter());
}

// The adapter was sent one controller command through FIB 913: `function`
// (the command less one) and, for the UART commands, `subFunction`.
std::function<void(EveryCommandWord&)> controllerCommandSent(uint32_t function, uint32_t subFunction)
{
    return [function, subFunction](EveryCommandWord& test) {
        const auto& services = *std::static_pointer_cast<Sim::AacHardwareServices>(test.kept.back());
        ASSERT_EQ(services.backupUnitRequests.size(), 1u);
        EXPECT_EQ(services.backupUnitRequests[0].function, function);
        EXPECT_EQ(services.backupUnitRequests[0].subFunction, subFunction);
    };
}

// The adapter shares its bandwidth between large and small requests by
// its fairness parameters (property 47: the mode, then one value for each
// kind of large request), in the default mode.
void fairness(EveryCommandWord& test)
{
    Sim::AacAdapterModel& model = test.adapter().model();
    reports(model, 47);
    model.dynamicProperties[208] = 1;
    for (size_t value = 212; value <= 218; value += 2)
        model.dynamicProperties[value] = 16;
}

// The adapter's BIOS settings (supplement options, word 2, bit 30),
// reported through properties 38 and 42 to 45, all off.
void biosSettings(EveryCommandWord& test)
{
    Sim::AacAdapterModel& model = test.adapter().model();
    model.options2 |= 1u << 30;
    for (unsigned property : {38u, 42u, 43u, 44u, 45u})
        reports(model, property);
}

// The adapter's firmware caches on SSDs with its write cache switch
// (supplement options, word 3, bits 6, 15 and 17; property 24), off.
void ssdWriteCache(EveryCommandWord& test)
{
    Sim::AacAdapterModel& model = test.adapter().model();
    model.options3 |= (1u << 6) | (1u << 15) | (1u << 17);
    reports(model, 24);
}

// The adapter switches between controller modes (reported through
// property 25 as the firmware's code: 2 for RAID with its raw drives
// exposed).
void controllerModes(EveryCommandWord& test)
{
    Sim::AacAdapterModel& model = test.adapter().model();
    model.options3 |= 1u << 16;
    reports(model, 25);
    model.dynamicProperties[121] = 2;
}

// The adapter, with controller modes (RAID with its raw drives exposed),
// takes operations on lists of its drives. A drive it uninitialises loses
// the firmware's metadata (its partition-table mark) and is exposed to the
// host (its probe record's peripheral qualifier 0, the adapter flagging
// the drives the host reaches directly), so that it reads as a raw drive;
// the drives it keeps in its configuration are not exposed.
void driveOperations(EveryCommandWord& test)
{
    controllerModes(test);
    Sim::AacAdapter& adapter = test.adapter();
    adapter.model().options2 |= (1u << FSA_OPT2_INIT_DRIVE_SET) | (1u << 27);
    constexpr uint8_t Exposed = 0x00, NotExposed = 0x20;
    std::shared_ptr<Sim::AacBusModel> buses = test.machine.busModels.at(0);
    std::shared_ptr<Sim::AacSsdCachePoolModel> drives = Sim::AacSsdCachePoolModel::install(adapter);
    // The machine's drives are on bus 0, their handles their targets.
    for (uint32_t target = 0; target < adapter.model().devicesPerBus; ++target) {
        drives->devices.insert(target);
        buses->setPeripheral(target, NotExposed);
    }
    // The machine keeps its partition tables for reading; the adapter's own
    // is changed here as its firmware changes it.
    auto* table = const_cast<Sim::AacPartitionTableModel*>(test.machine.partitionTables.at(0));
    drives->onOperated = [table, buses](uint8_t operation, uint32_t handle) {
        constexpr uint8_t Initialize = 0, Uninitialize = 3;
        if (operation != Initialize && operation != Uninitialize)
            return;
        for (Sim::AacPartitionSlice& slice : table->slices)
            if (slice.handle == handle)
                slice.hasTable = operation == Initialize;
        buses->setPeripheral(handle, operation == Uninitialize ? Exposed : NotExposed);
    };
    test.kept.push_back(drives);
}

// The adapter's statistics counters, collected: its version 3.0 buffer
// (no logical-drive or drive records) has counted 7 commands of each size.
void statisticsCounters(EveryCommandWord& test)
{
    Sim::AacAdapterModel& model = test.adapter().model();
    model.options |= 1u << 26;              // statistics
    model.options3 |= 1u << 8;              // their counters can be reset
    model.dynamicProperties[5] |= 1u << 3;  // the collection is reported
    model.dynamicProperties[48] |= 1u << 4; // and on
    std::vector<unsigned char> buffer(9904, 0);
    buffer[0] = 152; // the logical-drive section
    buffer[4] = 176; // the drive section
    buffer[14] = 3;  // version 3.0
    for (size_t counter = 16; counter + 8 <= 104; counter += 8)
        buffer[counter] = 7;
    keep<Sim::AacAdapterStatsAndCache>(test, test.adapter()).statistics = {buffer};
}

// The adapter holds the cache of logical drive 3 after its drives were
// lost.
void preservedCache(EveryCommandWord& test)
{
    auto& policies = keep<Sim::AacControllerCachePolicies>(test, test.adapter());
    auto& cache = keep<Sim::AacAdapterStatsAndCache>(test, test.adapter());
    cache.entries = {{3, {3, 0, 40, 0, 0xB0, 0x04, 0, 0}}};
    policies.enterPreservedState(true);
}

// An SES-2 enclosure processor at channel 1, ID 0 of the adapter.
void enclosureProcessor(EveryCommandWord& test)
{
    test.kept.push_back(std::make_shared<Sim::AacSes2Processor>(test.adapter(), 1, 0));
}

// A verify job of the adapter's first logical drive, a quarter done.
void verifyJob(EveryCommandWord& test)
{
    auto& jobs = keep<Sim::AacJobService>(test, test.adapter());
    Sim::AacJob job;
    job.id = 7;
    job.type = 107; // build/verify
    job.target = 0;
    job.total = 200;
    job.done = 50;
    jobs.add(job);
}

// The adapter's flash memory and an image for it, FW01.ufi.
void flashImage(EveryCommandWord& test)
{
    Sim::AacFlashImageRecipe recipe;
    recipe.images.push_back({1, std::vector<unsigned char>(4096, 0x5A)});
    keep<Sim::AacFlashMemory>(test, test.adapter(), recipe.identity1, recipe.identity2);
    test.writeFile("FW01.ufi", Sim::AacFlashImage(recipe));
}

// A drive firmware image of 64 KiB.
void driveImage(EveryCommandWord& test)
{
    test.writeFile("drive.bin", std::vector<unsigned char>(65536, 0xA5));
}

// Firmware-API adapter `index` of the machine protects the drives it is
// asked to while their firmware is downloaded.
void driveProtection(EveryCommandWord& test, size_t index)
{
    Sim::AacAdapter& adapter = *test.machine.adapters.at(index);
    adapter.model().options2 |= 1u << FSA_OPT2_INIT_DRIVE_SET;
    adapter.model().options3 |= (1u << FSA_OPT3_DRIVE_PROTECTION) | (1u << FSA_OPT3_SSD_CACHE_POOL);
    std::shared_ptr<Sim::AacSsdCachePoolModel> pool = Sim::AacSsdCachePoolModel::install(adapter);
    // The machine's drives are on bus 0, their handles their targets.
    for (uint32_t target = 0; target < adapter.model().devicesPerBus; ++target)
        pool->devices.insert(target);
    test.kept.push_back(pool);
}

// The SATA drive of the controller in HBA mode was sent the whole image
// in DOWNLOAD MICROCODE commands through ATA PASS-THROUGH (12 or 16).
void microcodeReachedTheDrive(EveryCommandWord& test)
{
    size_t bytes = 0;
    for (const Sim::AacRawSrb::Record& record : test.machine.passThroughs.at(1)->records())
        if ((record.cdb.size() == 12 && record.cdb[0] == 0xA1 && record.cdb[9] == 0x92) ||
            (record.cdb.size() == 16 && record.cdb[0] == 0x85 && record.cdb[14] == 0x92))
            bytes += record.buffer.size();
    EXPECT_EQ(bytes, 65536u);
}

// The SATA drive of the framework-family controller (channel 0, device 7)
// was sent the whole image, in order and byte for byte, in DOWNLOAD
// MICROCODE commands of subcommand 3 (the capability's default) of 32768
// bytes each.
void frameworkDriveTookTheImage(EveryCommandWord& test)
{
    std::vector<uint8_t> received;
    for (const Sim::SimDisk::Microcode& piece : test.machine.frameworkDrives.at(0).at(7)->microcode) {
        EXPECT_EQ(3, piece.subcommand);
        EXPECT_EQ(received.size(), piece.offsetBlocks * 512u);
        received.insert(received.end(), piece.data.begin(), piece.data.end());
    }
    EXPECT_EQ(std::vector<uint8_t>(65536, 0xA5), received);
}

// A SAS drive firmware image of 40000 bytes made for the machine's SAS
// drives (the adapter's drives take no other): two whole chunks of 16384
// bytes and a short last one.
std::vector<unsigned char> sasDriveImageBytes()
{
    return Sim::driveFirmwareImage("SAS 600G 12G", "S102", 40000);
}

// The firmware-API adapter protects its drives around the download and
// keeps, last, a log of each protection change with the number of WRITE
// BUFFER commands the drives had been sent by then.
void sasDriveProtection(EveryCommandWord& test)
{
    test.writeFile("sas.bin", sasDriveImageBytes());
    driveProtection(test, 0);
    auto pool = std::static_pointer_cast<Sim::AacSsdCachePoolModel>(test.kept.back());
    auto log = std::make_shared<std::vector<std::string>>();
    Sim::AacRawSrb& passThrough = *test.machine.passThroughs.at(0);
    pool->onOperated = [log, &passThrough](uint8_t operation, uint32_t handle) {
        size_t writes = 0;
        for (const Sim::AacRawSrb::Record& record : passThrough.records())
            writes += !record.cdb.empty() && record.cdb[0] == 0x3B ? 1 : 0;
        log->push_back(std::string(operation == 1 ? "protect " : "release ") + std::to_string(handle) + " after " +
                       std::to_string(writes) + " writes");
    };
    test.kept.push_back(log);
}

// The WRITE BUFFER commands `cdbs` (with their data) carry the whole image
// in order with `mode` and buffer ID 0, in chunks of `chunk` bytes and a
// last one of its own length.
void writeBufferChunksCarryTheImage(const std::vector<std::pair<std::vector<uint8_t>, std::vector<uint8_t>>>& sent,
                                    uint8_t mode, size_t chunk)
{
    std::vector<uint8_t> received;
    for (const auto& [cdb, data] : sent) {
        ASSERT_EQ(cdb.size(), 10u);
        EXPECT_EQ(cdb[1], mode);
        EXPECT_EQ(cdb[2], 0);
        EXPECT_EQ((cdb[3] << 16) | (cdb[4] << 8) | cdb[5], static_cast<int>(received.size()));
        const size_t length = static_cast<size_t>((cdb[6] << 16) | (cdb[7] << 8) | cdb[8]);
        EXPECT_EQ(length, std::min<size_t>(chunk, 40000 - received.size()));
        EXPECT_EQ(data.size(), length);
        received.insert(received.end(), data.begin(), data.end());
    }
    EXPECT_EQ(sent.size(), (40000 + chunk - 1) / chunk);
    EXPECT_EQ(sasDriveImageBytes(), received);
}

// The adapter's SAS drive 0 was sent the image in WRITE BUFFER commands of
// mode 7 while it was protected: protected before the first, released
// after the last.
void sasDriveTookTheImage(EveryCommandWord& test)
{
    std::vector<std::pair<std::vector<uint8_t>, std::vector<uint8_t>>> sent;
    for (const Sim::AacRawSrb::Record& record : test.machine.passThroughs.at(0)->records())
        if (!record.cdb.empty() && record.cdb[0] == 0x3B) {
            EXPECT_EQ(record.id, 0u);
            sent.emplace_back(record.cdb, record.buffer);
        }
    writeBufferChunksCarryTheImage(sent, 7, 16384);
    EXPECT_EQ(*std::static_pointer_cast<std::vector<std::string>>(test.kept.back()),
              (std::vector<std::string>{"protect 0 after 0 writes", "release 0 after 3 writes"}));
}

// The framework-family controller's SAS drive 0 was sent the image in
// WRITE BUFFER commands of mode 7 and the capability's transfer size,
// 32768 bytes.
void frameworkSasDriveTookTheImage(EveryCommandWord& test)
{
    std::vector<std::pair<std::vector<uint8_t>, std::vector<uint8_t>>> sent;
    for (const Sim::SimDisk::BufferWrite& write : test.machine.frameworkDrives.at(0).at(0)->bufferWrites) {
        std::vector<uint8_t> cdb(10, 0);
        cdb[0] = 0x3B;
        cdb[1] = write.mode;
        cdb[2] = write.bufferId;
        for (int i = 0; i < 3; ++i) {
            cdb[3 + i] = static_cast<uint8_t>(write.offset >> (16 - 8 * i));
            cdb[6 + i] = static_cast<uint8_t>(write.data.size() >> (16 - 8 * i));
        }
        sent.emplace_back(cdb, write.data);
    }
    writeBufferChunksCarryTheImage(sent, 7, 32768);
}

// The framework-family controller collected the whole image in its
// segments of 16384 bytes, numbered 1 to 4 of 4, between the pause and
// the resume of its background activity, and was told to flash it.
void frameworkControllerTookTheImage(EveryCommandWord& test)
{
    std::vector<uint8_t> collected;
    std::vector<uint8_t> opcodes;
    for (const Sim::BmicController::Request& request : test.machine.frameworkControllers.at(0)->requests()) {
        if (request.opcode == 0x98 || request.opcode == 0xD3 || request.opcode == 0xF7 || request.opcode == 0x99)
            opcodes.push_back(request.opcode);
        if (request.opcode != 0xD2)
            continue;
        const uint32_t segment = static_cast<uint32_t>(collected.size() / 16384 + 1);
        EXPECT_EQ(segment | (4u << 8), request.parameter);
        collected.insert(collected.end(), request.dataOut.begin(), request.dataOut.end());
    }
    EXPECT_EQ(std::vector<uint8_t>(65536, 0x5A), collected);
    EXPECT_EQ((std::vector<uint8_t>{0x98, 0xD3, 0xF7, 0x99}), opcodes);
}

// A SEEPROM image of 4 KiB.
void seepromImage(EveryCommandWord& test)
{
    test.writeFile("seeprom.bin", std::vector<unsigned char>(4096, 0x3C));
}

// The controller's own SEEPROM (I2C id 8) is on the TROLLAN firmware
// family's controllers alone: the framework-family controller is a Trollan
// R1 by its PCI subsystem id (0B01h), and gets the 4 KiB image.
void trollanSeeprom(EveryCommandWord& test)
{
    seepromImage(test);
    test.sim.kernel().addFile("/sys/devices/pci0000:10/0000:10:00.0/subsystem_device", "0x0b01\n");
}

// The controller was sent the whole image through its NVRAM pass-through
// for I2C id 8 and read the SEEPROM back.
void seepromTookTheImage(EveryCommandWord& test)
{
    std::vector<Sim::BmicController::Request> passThroughs;
    for (const Sim::BmicController::Request& request : test.machine.frameworkControllers.at(0)->requests())
        if (request.opcode == 0x46)
            passThroughs.push_back(request);
    ASSERT_EQ(2u, passThroughs.size());
    EXPECT_EQ(0x08010000u, passThroughs[0].parameter);
    EXPECT_EQ(std::vector<uint8_t>(4096, 0x3C), passThroughs[0].dataOut);
    EXPECT_EQ(0x08000000u, passThroughs[1].parameter);
    EXPECT_EQ(Sim::BmicController::Direction::In, passThroughs[1].direction);
}

// A 64 KiB image file for the framework-family controller.
void binaryImage(EveryCommandWord& test)
{
    test.writeFile("ctrl.bin", std::vector<unsigned char>(65536, 0x5A));
}

// An expander image of 10000 bytes, exp.bin.
std::vector<unsigned char> expanderImage(EveryCommandWord& test)
{
    std::vector<unsigned char> image(10000);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<unsigned char>(i * 7);
    test.writeFile("exp.bin", image);
    return image;
}

// The firmware-API adapter's drives in an enclosure behind an expander,
// with its connectors.
Sim::Machines::AdapterEnclosure& adapterEnclosure(EveryCommandWord& test)
{
    return keep<Sim::Machines::AdapterEnclosure>(test, test.machine, 0);
}

// `target` received the expander image in WRITE BUFFER chunks of 4096
// bytes with mode 7 and buffer 2, at their running offsets.
void receivedTheImage(const Sim::SimDisk& target, EveryCommandWord& test)
{
    const std::vector<unsigned char> image = expanderImage(test);
    std::vector<unsigned char> sent;
    uint32_t offset = 0;
    ASSERT_EQ(target.bufferWrites.size(), 3u);
    for (const Sim::SimDisk::BufferWrite& write : target.bufferWrites) {
        EXPECT_EQ(write.mode, 7);
        EXPECT_EQ(write.bufferId, 2);
        EXPECT_EQ(write.offset, offset);
        offset += static_cast<uint32_t>(write.data.size());
        sent.insert(sent.end(), write.data.begin(), write.data.end());
    }
    EXPECT_EQ(sent, image);
}

// The framework-family controller was sent two maintenance records for
// its drive 0: blinking for 30 seconds (a duration of 301 tenths, as the
// firmware counts it, with the elapsed part 0), then no longer blinking
// with the duration kept.
void frameworkDriveBlinked(EveryCommandWord& test)
{
    std::vector<std::vector<uint8_t>> records;
    for (const Sim::BmicController::Request& request : test.machine.frameworkControllers.at(0)->requests())
        if (request.opcode == 0x16)
            records.push_back(request.dataOut);
    ASSERT_EQ(records.size(), 2u);
    constexpr std::size_t Flags = 8;
    for (const std::vector<uint8_t>& record : records) {
        ASSERT_EQ(record.size(), 512u);
        EXPECT_EQ(std::vector<uint8_t>(record.begin(), record.begin() + 8),
                  (std::vector<uint8_t>{0x2D, 0x01, 0, 0, 0, 0, 0, 0}));
    }
    EXPECT_EQ(records[0][Flags], 0x01);
    EXPECT_EQ(std::count(records[0].begin() + Flags, records[0].begin() + Flags + 256, 0x01), 1);
    EXPECT_EQ(std::count(records[1].begin() + Flags, records[1].begin() + Flags + 256, 0), 256);
}

// The mixed machine with the framework-family controller's logical drive
// 0 failed during an expansion.
void expansionFailed(EveryCommandWord& test)
{
    Sim::Machines::MachineSpec spec;
    std::string error;
    ASSERT_TRUE(Sim::Machines::describeMachine("mixed", spec, error)) << error;
    auto& drive = spec.controllers.at(0).arrays.at(0).logicalDrives.at(0);
    drive.state = Sim::Machines::LogicalDriveState::Failed;
    drive.expandFailed = true;
    test.machine = Sim::Machines::buildMachine(spec, test.sim.kernel());
}

// One Bypass Volume State went to the controller, for logical drive 0,
// without data.
void bypassedOnce(EveryCommandWord& test)
{
    std::vector<Sim::BmicController::Request> bypasses;
    for (const auto& request : test.machine.frameworkControllers.at(0)->requests())
        if (request.opcode == 0x52)
            bypasses.push_back(request);
    ASSERT_EQ(bypasses.size(), 1u);
    EXPECT_EQ(bypasses[0].driveIndex, 0);
    EXPECT_TRUE(bypasses[0].dataOut.empty());
}

// The mixed machine's framework-family controller with its logical drive
// 0 placed 1 GiB into its members, leaving that free space in front of it
// (a gap the array's packing closes).
void gapBeforeLogicalDrive0(EveryCommandWord& test)
{
    constexpr uint8_t SenseLogicalDriveConfiguration = 0x50;
    constexpr std::size_t DataOffset = 66;
    constexpr uint32_t GiB = 2097152;
    Sim::BmicController& controller = *test.machine.frameworkControllers.at(0);
    std::vector<uint8_t> record = controller.blockOf(SenseLogicalDriveConfiguration, 0, 0);
    ASSERT_GE(record.size(), DataOffset + 4);
    for (std::size_t i = 0; i < 4; ++i)
        record[DataOffset + i] = static_cast<uint8_t>(GiB >> (8 * i));
    controller.setBlock(SenseLogicalDriveConfiguration, 0, 0, record);
}

// The mixed machine with its framework-family controller reporting 256
// physical units: its erase state then holds a word for each drive, and it
// erases drives. `step` is how far a running erase moves at each progress
// read (percent).
void erasingController(EveryCommandWord& test, unsigned step)
{
    Sim::Machines::MachineSpec spec;
    std::string error;
    ASSERT_TRUE(Sim::Machines::describeMachine("mixed", spec, error)) << error;
    spec.controllers.at(0).physicalUnits = 256;
    test.machine = Sim::Machines::buildMachine(spec, test.sim.kernel());
    static_cast<Sim::DriveEraseBmicController&>(*test.machine.frameworkControllers.at(0)).setEraseStep(step);
}

// The erase requests the framework-family controller was sent for drive
// 6, in order: each the word of drive 6 in the physical-drive array, every
// other word 0.
std::vector<uint16_t> eraseRequestsOfDrive6(EveryCommandWord& test)
{
    std::vector<uint16_t> words;
    for (const Sim::BmicController::Request& request : test.machine.frameworkControllers.at(0)->requests()) {
        if (request.opcode != 0xE4)
            continue;
        const std::vector<uint8_t>& out = request.dataOut;
        EXPECT_EQ(out.size(), 512u + 2u * 256u);
        if (out.size() != 512u + 2u * 256u)
            continue;
        const std::size_t at = out[0] | out[1] << 8;
        EXPECT_EQ(at, 512u);
        for (std::size_t n = 0; n < 256; ++n)
            if (n != 6) {
                EXPECT_EQ(out[at + 2 * n] | out[at + 2 * n + 1] << 8, 0) << "word " << n;
            }
        words.push_back(static_cast<uint16_t>(out[at + 12] | out[at + 13] << 8));
    }
    return words;
}

// The mixed machine's framework-family controller with its power modes
// and performance monitoring.
Sim::MonitoringBmicController& monitoringController(EveryCommandWord& test)
{
    return static_cast<Sim::MonitoringBmicController&>(*test.machine.frameworkControllers.at(0));
}

const std::string NotSupported = "The requested feature is not supported on this controller.\n";
const std::string NotEnabled = "The requested feature is not enabled on this controller.\n";
const std::string FamilyRefused = "Command not supported for this controller\n";
const std::string ActionNotSupported = "The requested action is not supported\n";
const std::string GeneralFailure = "General failure: The requested function failed.\n";
const std::string Done = "Command completed successfully.\n";

using F = Family;

const std::vector<Row>& rows()
{
    static const std::vector<Row> table = {
        {"ATAPASSWORD", F::Framework, {},
         {{{"ATAPASSWORD", "1", "SET", "Secr3t", "0", "7", "noprompt"}, 0, Done, "Secr3t"},
          {{"ATAPASSWORD", "1", "SET", "Other-2", "0", "7", "noprompt"}, 1, "Password already exists.\n", "Other-2"},
          {{"ATAPASSWORD", "1", "CLEAR", "Secr3t", "0", "7", "noprompt"}, 0, Done, "Secr3t"}},
         // The drive took the password and gave it up again; no file the
         // program wrote (its logs among them) holds it.
         [](EveryCommandWord& test) {
             const Sim::SimDisk& drive = *test.machine.frameworkDrives.at(0).at(7);
             EXPECT_TRUE(drive.ataPassword.empty());
             EXPECT_EQ(0, drive.ataIdentify.at(170) & 0x02);
             std::size_t files = 0;
             for (const auto& entry : std::filesystem::recursive_directory_iterator(test.sim.kernel().root())) {
                 if (!entry.is_regular_file())
                     continue;
                 ++files;
                 std::ifstream in(entry.path(), std::ios::binary);
                 const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                 EXPECT_EQ(std::string::npos, text.find("Secr3t")) << entry.path();
             }
             EXPECT_NE(0u, files);
         }},
        {"ATAPASSWORD", F::FirmwareApi, {},
         {{{"ATAPASSWORD", "2", "SET", "Secr3t", "0", "0", "noprompt"}, 2,
           "The requested feature is not supported on this device.\n"}}},
        {"BACKUP", F::Framework, {}, {{{"BACKUP", "1", "@backup"}, 2, NotSupported}}},
        {"BACKUP", F::FirmwareApi, {}, {{{"BACKUP", "2", "@backup"}, 1, ActionNotSupported}},
         {}, "the back end answers the configuration backup as not supported"},
        {"BACKUPUNIT", F::Framework, {}, {{{"BACKUPUNIT", "1", "RESET"}, 2, NotSupported}}},
        {"BACKUPUNIT", F::FirmwareApi, backupUnit,
         {{{"BACKUPUNIT", "2", "RESET"}, 0,
           "WARNING: You must restart the system for backup unit changes to take effect.\n"}},
         // The backup unit was sent its reset (operation 1, function 6).
         [](EveryCommandWord& test) {
             const auto& services = *std::static_pointer_cast<Sim::AacHardwareServices>(test.kept.back());
             ASSERT_EQ(services.backupUnitRequests.size(), 1u);
             EXPECT_EQ(services.backupUnitRequests[0].function, 6u);
         }},
        {"BOOTDEVICE", F::Framework, {}, {{{"BOOTDEVICE", "1", "DISPLAYBOOTDEVICE"}, 2, NotSupported}}},
        {"BOOTDEVICE", F::FirmwareApi, {},
         {{{"BOOTDEVICE", "2", "DISPLAYBOOTDEVICE"}, 0, "Logical Device Number 0\n"}}},
        {"CONSISTENCYCHECK", F::Framework, {},
         {{{"CONSISTENCYCHECK", "1", "on", "5", "noprompt"}, 0, Done},
          {{"GETCONFIG", "1", "AD"}, 0, "Consistency Check Delay                  : 5 seconds\n"}}},
        {"CONSISTENCYCHECK", F::FirmwareApi, {},
         {{{"CONSISTENCYCHECK", "2", "on", "noprompt"}, 0, Done},
          {{"GETCONFIG", "2", "AD"}, 0, "Background consistency check             : Enabled\n"}}},
        {"COPYBACK", F::Framework, {}, {{{"COPYBACK", "1", "on"}, 2, NotSupported}}},
        {"COPYBACK", F::FirmwareApi, {}, {{{"COPYBACK", "2", "on"}, 2, FamilyRefused}}},
        // The NVSRAM clear is a firmware-API call, which the back end refuses
        // for a framework-family controller.
        {"CLEARNVSRAM", F::Framework, {}, {{{"CLEARNVSRAM", "1"}, 1, ActionNotSupported}}},
        {"CLEARNVSRAM", F::FirmwareApi, sasNvsram, {{{"CLEARNVSRAM", "2"}, 0, Done}},
         // The NVSRAM holds no setting any more.
         [](EveryCommandWord& test) {
             const auto& nvsram = *std::static_pointer_cast<Sim::AacSasNvsram>(test.kept.back());
             EXPECT_EQ(nvsram.settings, std::vector<unsigned char>(nvsram.settings.size(), 0));
         }},
        {"CPLD", F::Framework, {}, {{{"CPLD", "1", "FORCERELOAD", "noprompt"}, 2, NotSupported}}},
        {"CPLD", F::FirmwareApi, controllerCommands,
         {{{"CPLD", "2", "FORCERELOAD", "noprompt"}, 0, "CPLD firmware will be reloaded."}},
         controllerCommandSent(1, 0)},
        {"CREATE", F::Framework, {},
         {{{"CREATE", "1", "LOGICALDRIVE", "NAME", "Fresh", "10000", "0", "0", "7", "noprompt"}, 0,
           "Creating logical device: Fresh\n"},
          {{"GETCONFIG", "1", "LD"}, 0, "Fresh"}}},
        {"CREATE", F::FirmwareApi, {},
         {{{"CREATE", "2", "LOGICALDRIVE", "NAME", "Fresh", "10000", "1", "0", "3", "0", "4", "noprompt"}, 0,
           "Creating logical device: Fresh\n"},
          {{"GETCONFIG", "2", "LD"}, 0, "Fresh"}}},
        {"DELETE", F::Framework, {},
         {{{"DELETE", "1", "LOGICALDRIVE", "2", "noprompt"}, 0, "Deleting: logical device 2 (\"Logical Drive 3\")\n"},
          {{"GETCONFIG", "1", "LD"}, 0, "Logical Drive 2", "Logical Drive 3"}}},
        {"DELETE", F::FirmwareApi, {},
         {{{"DELETE", "2", "LOGICALDRIVE", "1", "noprompt"}, 0, "Deleting: logical device 1 (\"Logical Drive 2\")\n"},
          {{"GETCONFIG", "2", "LD"}, 0, "Logical Drive 1", "Logical Drive 2"}}},
        {"ERRORTUNABLE", F::Framework, {},
         {{{"ERRORTUNABLE", "1", "SETPROFILE", "1"}, 2, "Error Tunable command is not supported on controller 1.\n"}}},
        {"ERRORTUNABLE", F::FirmwareApi, errorTuning,
         {{{"ERRORTUNABLE", "2", "SETPROFILE", "2"}, 0, Done},
          {{"ERRORTUNABLE", "2", "GETPARAMS"}, 0, ": Normal\n"}}},
        {"EXPANDERLIST", F::Framework, {},
         {{{"EXPANDERLIST", "1"}, 0,
           "   Reported Location              : Connector 0, Enclosure 1\n"
           "   Vendor ID                      : SIMEXP  \n"
           "   Product Revision Level         : X001\n"
           "   Expander SAS Address           : 500C0DE0000E0001\n"}}},
        {"EXPANDERLIST", F::FirmwareApi, [](EveryCommandWord& test) { adapterEnclosure(test); },
         {{{"EXPANDERLIST", "2"}, 0,
           "   Reported Channel,Device        : 1,0\n"
           "   Vendor ID                      : SIMEXP  \n"
           "   Product ID                     : Sim Expander 24 \n"},
          {{"EXPANDERLIST", "2"}, 0, "         Expander SAS Address     : 5000C0DE0001E03F\n"}}},
        // Behind aacraid the framework family lists the cage's expander as
        // on cciss, from the controller's own records.
        {"EXPANDERLIST", F::FrameworkAacraid, {},
         {{{"EXPANDERLIST", "1"}, 0,
           "   Reported Location              : Connector 0, Enclosure 1\n"
           "   Vendor ID                      : SIMEXP  \n"
           "   Product Revision Level         : X001\n"
           "   Expander SAS Address           : 500C0DE0000E0601\n"}}},
        {"EXPANDERUPGRADE", F::Framework, [](EveryCommandWord& test) { expanderImage(test); },
         {{{"EXPANDERUPGRADE", "1", "ENCLOSURE", "0", "2", "0", "4096", "EXPANDER", "@exp.bin", "7", "noprompt"}, 0,
           "You must power cycle the system for firmware updates to take effect.\n"}},
         // The cage's enclosure processor received the image.
         [](EveryCommandWord& test) {
             receivedTheImage(*test.machine.frameworkEnclosureProcessors.at(0).at(0), test);
         }},
        {"EXPANDERUPGRADE", F::FirmwareApi,
         [](EveryCommandWord& test) {
             adapterEnclosure(test);
             expanderImage(test);
         },
         {{{"EXPANDERUPGRADE", "2", "ENCLOSURE", "1", "0", "4096", "EXPANDER", "@exp.bin", "7", "noprompt"}, 0,
           "You must power cycle the system for firmware updates to take effect.\n"}},
         // The enclosure processor received the image through the raw pass-through.
         [](EveryCommandWord& test) {
             const std::shared_ptr<Sim::ScsiTarget> processor = test.machine.passThroughs.at(0)->model()->atBtl(
                 Sim::Machines::AdapterEnclosure::ProcessorBus, Sim::Machines::AdapterEnclosure::ProcessorTarget, 0);
             receivedTheImage(dynamic_cast<const Sim::SimDisk&>(*processor), test);
         }},
        {"FAILOVER", F::Framework, {}, {{{"FAILOVER", "1", "on"}, 2, NotSupported}}},
        {"FAILOVER", F::FirmwareApi, {},
         {{{"FAILOVER", "2", "on"}, 0, Done},
          {{"GETCONFIG", "2", "AD"}, 0, "Automatic Failover                       : Enabled\n"}}},
        {"FAIRNESS", F::Framework, {},
         {{{"FAIRNESS", "1", "GETPARAMS"}, 2, "Fairness operations are not supported on controller 1.\n"}}},
        {"FAIRNESS", F::FirmwareApi, fairness,
         {{{"FAIRNESS", "2", "SETPARAMS", "IOREADABOVE512K", "40"}, 0, Done},
          {{"FAIRNESS", "2", "GETPARAMS"}, 0, "      IOREADABOVE512K                       : 40\n"}}},
        {"GETCONFIG", F::Framework, {}, {{{"GETCONFIG", "1", "AD"}, 0, "Controller Model                         : SIMCTRL Trollan R1\n"}}},
        {"GETCONFIG", F::FirmwareApi, {}, {{{"GETCONFIG", "2", "AD"}, 0, "Controller Model                         : Sim RAID 8i\n"}}},
        // The adapter in HBA mode (controller 3) says so.
        {"GETCONFIG", F::FirmwareApi, {}, {{{"GETCONFIG", "3", "AD"}, 0, "   Controller Mode                          : HBA\n"}}},
        {"GETLOGS", F::Framework, {}, {{{"GETLOGS", "1", "EVENT", "tabular"}, 0, "Controller log"}}},
        {"GETLOGS", F::FirmwareApi, {},
         {{{"GETLOGS", "2", "STATS", "tabular"}, 0, "Statistics data collection is currently DISABLED\n"}}},
        {"GETLOGS", F::FirmwareApi, {},
         {{{"GETLOGS", "2", "DEVICE"}, 0, "<ControllerLog controllerID=\"1\" type=\"0\" "},
          {{"GETLOGS", "2", "DEAD"}, 0, " type=\"5\" "},
          {{"GETLOGS", "2", "EVENT"}, 0, "    <eventlog>\n    </eventlog>\n"}}},
        {"GETPBSICONFIG", F::Framework, {}, {{{"GETPBSICONFIG", "1"}, 2, NotSupported}}},
        {"GETPBSICONFIG", F::FirmwareApi, pbsi, {{{"GETPBSICONFIG", "2"}, 0, "PBSI Slave Address is 0x20.\n"}}},
        {"GETPERFORM", F::Framework, {}, {{{"GETPERFORM", "1"}, 2, NotSupported}}},
        {"GETPERFORM", F::FirmwareApi, {},
         {{{"GETPERFORM", "2"}, 0, ": Default/Dynamic\n"}}},
        {"GETSMARTSTATS", F::Framework, {}, {{{"GETSMARTSTATS", "1", "tabular"}, 0, "SMART STATS FOR SATA:\n"}}},
        {"GETSMARTSTATS", F::FirmwareApi, {}, {{{"GETSMARTSTATS", "2", "tabular"}, 0, "SMART STATS FOR SATA:\n"}}},
        {"GETSTATUS", F::Framework, {}, {{{"GETSTATUS", "1"}, 0, "Rebuild"}}},
        {"GETSTATUS", F::FirmwareApi, {}, {{{"GETSTATUS", "2"}, 0, "None"}}},
        {"GETVERSION", F::Machine, {}, {{{"GETVERSION"}, 0, "Controller #2\n"}}},
        {"GETXML", F::Machine, {}, {{{"GETXML"}, 0, "<System typeName=\"QorSystem\""}}},
        {"IDENTIFY", F::Framework, {},
         {{{"IDENTIFY", "1", "DEVICE", "0", "0", "TIME", "30"}, 0, Done},
          {{"IDENTIFY", "1", "DEVICE", "0", "0", "STOP"}, 0, Done}},
         frameworkDriveBlinked},
        {"IDENTIFY", F::FirmwareApi, {},
         {{{"IDENTIFY", "2", "DEVICE", "0", "0", "START"}, 0, "will be blinking until STOP command is issued"},
          {{"IDENTIFY", "2", "DEVICE", "0", "0", "STOP"}, 0, Done}}},
        {"IMAGEUPDATE", F::Framework, driveImage,
         {{{"IMAGEUPDATE", "1", "DEVICE", "0", "7", "32768", "@drive.bin", "noprompt"}, 0, "Succeeded"}},
         frameworkDriveTookTheImage},
        {"IMAGEUPDATE", F::FirmwareApi, [](EveryCommandWord& test) { driveImage(test), driveProtection(test, 1); },
         {{{"IMAGEUPDATE", "3", "DEVICE", "0", "2", "16384", "@drive.bin", "3", "noprompt"}, 0, "Succeeded\n"}},
         microcodeReachedTheDrive},
        {"IMAGEUPDATE", F::Framework, [](EveryCommandWord& test) { test.writeFile("sas.bin", sasDriveImageBytes()); },
         {{{"IMAGEUPDATE", "1", "DEVICE", "0", "0", "32768", "@sas.bin", "7", "noprompt"}, 0, "Succeeded"}},
         frameworkSasDriveTookTheImage},
        {"IMAGEUPDATE", F::FirmwareApi, sasDriveProtection,
         {{{"IMAGEUPDATE", "2", "DEVICE", "0", "0", "16384", "@sas.bin", "7", "noprompt"}, 0, "Succeeded\n"}},
         sasDriveTookTheImage},
        {"LIST", F::Machine, {}, {{{"LIST"}, 0, "Controller 2:"}}},
        // The front end takes no FROM/TO migration or expansion on a
        // framework-family controller, before the library is asked; the
        // library's migration and extension of that controller's logical
        // drives are shown on the same machine by the framework
        // logical-drive changes test.
        {"MODIFY", F::Framework, {},
         {{{"MODIFY", "1", "FROM", "0", "TO", "MAX", "0", "0", "0", "0", "1", "noprompt"}, 2, NotSupported}}},
        // MODIFY ARRAY on the framework-family controller: the front end
        // refuses EXPAND and SHRINK on this family before the library is
        // asked (the library's expansion, and its shrink refused without
        // KRX support, are shown by the framework array drives test); a
        // heal after a member failed (its array's spare taken away first,
        // so that no rebuild runs) puts free drive 9 in its place.
        {"MODIFY", F::Framework, {},
         {{{"MODIFY", "1", "ARRAY", "0", "EXPAND", "0", "9", "noprompt"}, 2, NotSupported},
          {{"GETCONFIG", "1", "AR", "0"}, 0, "   Device 1 ", "   Device 9 "}}},
        {"MODIFY", F::Framework, {},
         {{{"MODIFY", "1", "ARRAY", "1", "SHRINK", "0", "5", "noprompt"}, 2, NotSupported},
          {{"GETCONFIG", "1", "AR", "1"}, 0, "   Device 5 "}}},
        {"MODIFY", F::Framework, {},
         {{{"SETSTATE", "1", "DEVICE", "0", "8", "RDY", "noprompt"}, 0, Done},
          {{"SETSTATE", "1", "DEVICE", "0", "1", "DDD", "noprompt"}, 0, Done},
          {{"MODIFY", "1", "ARRAY", "0", "HEAL", "0", "9", "noprompt"}, 0, "Modifying array: 0\n"},
          {{"GETCONFIG", "1", "AR", "0"}, 0, "   Device 9                                 : Present", "   Device 1 "},
          {{"GETCONFIG", "1", "LD", "0"}, 0, "   Status of Logical Device                 : Optimal\n"}}},
        // Logical drive 0, array 0's only one, moves onto the SATA drives 6
        // and 7 as a new array; array 0's drives are left unassigned.
        {"MODIFY", F::Framework, {},
         {{{"MODIFY", "1", "LOGICALDRIVE", "0", "NEWARRAY", "0", "6", "0", "7", "noprompt"}, 0,
           "Moving logical device: 0\n"},
          {{"GETCONFIG", "1", "LD", "0"}, 0,
           "   Device 6                                 : Present (1048576MB, SATA, HDD, Enclosure:1, Slot:7)"},
          {{"GETCONFIG", "1", "PD"}, 0,
           "      Device #1\n         Device is a Hard drive\n         State                              : Ready\n"}}},
        // Logical drive 0 moves into the two-drive array Fresh was made on.
        {"MODIFY", F::Framework, {},
         {{{"CREATE", "1", "LOGICALDRIVE", "NAME", "Fresh", "10000", "1", "0", "6", "0", "7", "noprompt"}, 0,
           "Creating logical device: Fresh\n"},
          {{"MODIFY", "1", "LOGICALDRIVE", "0", "MOVEARRAY", "2", "noprompt"}, 0, "Moving logical device: 0\n"},
          {{"GETCONFIG", "1", "AR"}, 0,
           "   Logical 3                                : Optimal (1, Data, 9996 MB) Fresh\n"
           "   Logical 0                                : Optimal (1, Data, 204765 MB) Logical Drive 1\n"}}},
        {"MODIFY", F::Framework, {},
         {{{"SETSTATE", "1", "DEVICE", "0", "8", "RDY", "noprompt"}, 0, Done},
          {{"MODIFY", "1", "ARRAY", "0", "MOVE", "0", "8", "0", "9", "noprompt"}, 1,
           "The requested feature is not supported on this controller.\n"},
          {{"MODIFY", "1", "ARRAY", "0", "MOVE", "0", "6", "0", "7", "noprompt"}, 1,
           "The requested feature is not supported on this controller.\n"}},
         {},
         "the array move asks the controller for its ZUB support, and the move onto drives of another interface (a "
         "replace through the combined data-drive operation) for its KRX support; no information read publishes "
         "either, so both are refused as a feature the controller lacks, with that reason"},
        {"MODIFY", F::FirmwareApi, {},
         {{{"MODIFY", "2", "FROM", "0", "TO", "MAX", "0", "0", "0", "0", "1", "0", "2", "noprompt"}, 0,
           "Reconfiguring logical device: Logical Drive 1\n"},
          {{"GETSTATUS", "2"}, 0, "   Current operation              : Reconfiguration\n"}}},
        {"PASSTHROUGH", F::Framework, {},
         {{{"PASSTHROUGH", "1", "0", "0", "[", "12", "00", "00", "00", "24", "00", "]", "noprompt"}, 0,
           "Bytes read from device: 36\n"}}},
        {"PASSTHROUGH", F::FirmwareApi, {},
         {{{"PASSTHROUGH", "2", "0", "1", "[", "12", "00", "00", "00", "24", "00", "]", "noprompt"}, 0,
           "Bytes read from device: 36\n"}}},
        {"PHYERRORLOG", F::Framework, {},
         {{{"PHYERRORLOG", "1", "DEVICE", "0", "0"}, 0, "Invalid DWORD Count                   : 3\n"}}},
        {"PHYERRORLOG", F::FirmwareApi, {}, {{{"PHYERRORLOG", "2"}, 0, "Controller PHY Error Log:\n"}}},
        // Drive 1 names the cage expander's phy 1 as what its port is
        // attached to; its log page comes through the wrapped SSP path.
        {"PHYERRORLOG", F::FrameworkAacraid, {},
         {{{"PHYERRORLOG", "1", "DEVICE", "0", "1"}, 0,
           "      SAS Address                           : 0x5000c0de00060001\n"
           "      Attached SAS Address                  : 0x500c0de0000e0601\n"
           "      Attached PHY Identifier               : 1\n"}}},
        {"PLAYCONFIG", F::Machine, {},
         {{{"SAVECONFIG", "@saved.xml", "@save.log"}, 0, "Command completed successfully. No reboot required.\n"},
          {{"DELETE", "1", "LOGICALDRIVE", "ALL", "noprompt"}, 0, Done},
          {{"DELETE", "2", "LOGICALDRIVE", "ALL", "noprompt"}, 0, Done},
          {{"PLAYCONFIG", "@saved.xml", "@play.log"}, 0, "Command completed successfully. No reboot required.\n"},
          {{"GETCONFIG", "1", "LD"}, 0, "Logical Drive 3"},
          {{"GETCONFIG", "2", "LD"}, 0, "Logical Drive 2"}}},
        {"PLAYCONFIG", F::FirmwareApi, {},
         {{{"SAVECONFIG", "@saved.xml", "@save.log"}, 0, "Command completed successfully. No reboot required.\n"},
          {{"DELETE", "2", "LOGICALDRIVE", "ALL", "noprompt"}, 0, Done},
          {{"PLAYCONFIG", "@saved.xml", "@play.log", "FORCE", "ALL"}, 1,
           "Problem in applying new configuration . Return Code : 1\n"},
          {{"GETCONFIG", "2", "LD"}, 0, "Logical Drive 2"}}},
        {"PRESERVECACHE", F::Framework, {}, {{{"PRESERVECACHE", "1", "LD"}, 2, NotSupported}}},
        {"PRESERVECACHE", F::FirmwareApi, preservedCache,
         {{{"PRESERVECACHE", "2", "LD"}, 0, "   Logical Drive Number                     : 3\n"},
          {{"PRESERVECACHE", "2", "CLEAR", "LOGICALDRIVE", "ALL", "noprompt"}, 0,
           "Clearing controller cache for logical drive 3 : Success\n"},
          {{"PRESERVECACHE", "2", "LD"}, 0, "No cache section is in the preserved state\n"}}},
        // Drive 9 was inserted unseen: the rescan finds it.
        {"RESCAN", F::Framework,
         [](EveryCommandWord& test) {
             static_cast<Sim::DriveChangesBmicController&>(*test.machine.frameworkControllers.at(0)).insertUnseen(9);
         },
         {{{"GETCONFIG", "1", "PD"}, 0, "      Device #8\n", "      Device #9\n"},
          {{"RESCAN", "1"}, 0, " Rescan started in the background and can take upto 10 mins to complete.\n"},
          {{"RESCAN", "1", "status"}, 0, "Rescan is not in progress.\n"},
          {{"GETCONFIG", "1", "PD"}, 0, "      Device #9\n"}},
         // The controller was paused (parameter 1) and at once resumed.
         [](EveryCommandWord& test) {
             std::vector<std::pair<uint8_t, uint32_t>> sent;
             for (const auto& request : test.machine.frameworkControllers.at(0)->requests())
                 if (request.opcode == 0x98 || request.opcode == 0x99)
                     sent.push_back({request.opcode, request.parameter});
             EXPECT_EQ((std::vector<std::pair<uint8_t, uint32_t>>{{0x98, 1}, {0x99, 0}}), sent);
         }},
        {"RESCAN", F::FirmwareApi, {}, {{{"RESCAN", "2", "status"}, 0, "Rescan is not in progress.\n"}}},
        {"RESET", F::Framework, {}, {{{"RESET", "1"}, 2, NotSupported}}},
        {"RESET", F::FirmwareApi, resetFile, {{{"RESET", "2"}, 0, Done}},
         // The driver was asked for the host reset.
         [](EveryCommandWord& test) {
             EXPECT_EQ(test.fileText("/sys/class/scsi_host/host3/reset_host"), std::string("!\0", 2));
         }},
        {"RESETSTATISTICSCOUNTERS", F::Framework, {},
         {{{"RESETSTATISTICSCOUNTERS", "1"}, 2, "Please enable Statistics Counters using SETSTATSDATACOLLECTION"}}},
        // Two intervals counted before the reset; the sample that resets
        // answers them, and the next one counts the interval since.
        {"RESETSTATISTICSCOUNTERS", F::Framework, {},
         {{{"SETSTATSDATACOLLECTION", "1", "enable"}, 0, Done},
          {{"GETLOGS", "1", "STATS"}, 0, " LOGICAL_READS=\"0\" "},
          {{"GETLOGS", "1", "STATS"}, 0, " LOGICAL_READS=\"96\" "},
          {{"GETLOGS", "1", "STATS"}, 0, " LOGICAL_READS=\"192\" "},
          {{"RESETSTATISTICSCOUNTERS", "1"}, 0, Done},
          {{"GETLOGS", "1", "STATS"}, 0, " LOGICAL_READS=\"96\" "}}},
        {"RESETSTATISTICSCOUNTERS", F::FirmwareApi, statisticsCounters,
         {{{"GETLOGS", "2", "STATS"}, 0, "<outCmds  cmdCnt0=\"7\" "},
          {{"RESETSTATISTICSCOUNTERS", "2"}, 0, Done},
          {{"GETLOGS", "2", "STATS"}, 0, "<outCmds  cmdCnt0=\"0\" "}}},
        {"RESTORE", F::Framework, {}, {{{"RESTORE", "1", "@none", "noprompt"}, 2, NotSupported}}},
        // No controller of either family hands out or takes a configuration
        // image: the restore stops before any logical drive is deleted.
        {"RESTORE", F::FirmwareApi,
         [](EveryCommandWord& test) { test.writeFile("image", std::vector<unsigned char>(131072, 0)); },
         {{{"RESTORE", "2", "@image", "noprompt"}, 1, ActionNotSupported},
          {{"GETCONFIG", "2", "LD"}, 0, "Logical Drive 2"}}},
        {"ROMUPDATE", F::Framework, binaryImage,
         {{{"ROMUPDATE", "1", "@ctrl.bin", "noprompt"}, 0, "Updating controller 1 firmware...Succeeded\n"}},
         frameworkControllerTookTheImage},
        {"ROMUPDATE", F::FirmwareApi, flashImage,
         {{{"ROMUPDATE", "2", "@fw", "newversion", "1", "force", "noprompt"}, 0,
           "Updating controller 2 firmware...Succeeded\n"}},
         [](EveryCommandWord& test) {
             EXPECT_NE(test.fileText("/var/log/QelmEvt.log").find("Update: BIOS, Old version: "), std::string::npos);
         }},
        {"SAVECONFIG", F::Machine, {},
         {{{"SAVECONFIG", "@saved.xml", "@save.log"}, 0, "Command completed successfully. No reboot required.\n"}}},
        {"SAVESUPPORTARCHIVE", F::Machine, {},
         {{{"SAVESUPPORTARCHIVE", "@archive"}, 0, Done, "There was an error in capturing Controller_2_Device"}},
         [](EveryCommandWord& test) {
             // The archive is in the folder named, every adapter log in it.
             for (const char* name : {"Device_log.txt", "Deaddrives.txt", "Event_log.txt"}) {
                 struct stat info {};
                 EXPECT_EQ(::stat((test.folder() + "/archive/Support/Firmware/Controller_2_" + name).c_str(), &info), 0)
                     << name;
             }
         }},
        {"SEEPROM", F::Framework, trollanSeeprom,
         {{{"SEEPROM", "1", "UPDATE", "@seeprom.bin"}, 0, "You must restart the system for SEEPROM updates to take effect.\n"}},
         seepromTookTheImage},
        // The adapter's firmware updates its SEEPROM itself: the image file
        // is not read.
        {"SEEPROM", F::FirmwareApi, [](EveryCommandWord& test) { seepromImage(test), controllerCommands(test); },
         {{{"SEEPROM", "2", "UPDATE", "@seeprom.bin"}, 0, "You must restart the system for SEEPROM updates to take effect.\n"}},
         controllerCommandSent(4, 0)},
        {"SETALARM", F::Framework, {}, {{{"SETALARM", "1", "off"}, 2, NotSupported}}},
        {"SETALARM", F::FirmwareApi, alarmOn,
         {{{"SETALARM", "2", "off"}, 0, Done}},
         [](EveryCommandWord& test) { EXPECT_FALSE(test.alarm->sent().empty()); }},
        {"SETARRAYPARAM", F::Framework, {},
         {{{"GETCONFIG", "1", "AR", "0"}, 0, "   Spare Rebuild Mode                       : Dedicated\n"},
          {{"SETARRAYPARAM", "1", "0", "SPARETYPE", "2"}, 0, Done},
          {{"GETCONFIG", "1", "AR", "0"}, 0, "   Spare Rebuild Mode                       : Auto Replace\n"},
          {{"SETARRAYPARAM", "1", "0", "SPARETYPE", "1"}, 0, Done},
          {{"GETCONFIG", "1", "AR", "0"}, 0, "   Spare Rebuild Mode                       : Dedicated\n"}}},
        // The free GiB in front of logical drive 0 counts as unused once
        // the drive has moved to the start of its members.
        {"SETARRAYPARAM", F::Framework, gapBeforeLogicalDrive0,
         {{{"GETCONFIG", "1", "AR", "0"}, 0,
           "   Status                                   : Logical Drives Not Contiguous\n"
           "   Interface                                : SAS\n"
           "   Total Size                               : 1144651 MB\n"
           "   Unused Size                              : 733073 MB\n"},
          {{"SETARRAYPARAM", "1", "0", "CONSOLIDATESPACE"}, 0, Done},
          {{"GETCONFIG", "1", "AR", "0"}, 0,
           "   Status                                   : Ok\n"
           "   Interface                                : SAS\n"
           "   Total Size                               : 1144651 MB\n"
           "   Unused Size                              : 735121 MB\n"}}},
        {"SETARRAYPARAM", F::FirmwareApi, {}, {{{"SETARRAYPARAM", "2", "0", "SPARETYPE", "2"}, 2, FamilyRefused}}},
        {"SETBIOSPARAMS", F::Framework, {},
         {{{"SETBIOSPARAMS", "1", "POSTPROMPTTIMEOUT", "10"}, 0, Done},
          {{"GETCONFIG", "1", "AD"}, 0, "Post Prompt Timeout                      : 10 seconds\n"}}},
        // The post prompt timeout is the other family's; the adapter's own
        // BIOS settings change.
        {"SETBIOSPARAMS", F::FirmwareApi, biosSettings,
         {{{"SETBIOSPARAMS", "2", "POSTPROMPTTIMEOUT", "10"}, 2, FamilyRefused},
          {{"GETCONFIG", "2", "AD"}, 0, "   Runtime BIOS                             : Disabled\n"},
          {{"SETBIOSPARAMS", "2", "RUNTIMEBIOS", "enable", "noprompt"}, 0, Done},
          {{"GETCONFIG", "2", "AD"}, 0, "   Runtime BIOS                             : Enabled\n"}}},
        {"SETBOOT", F::Framework, {},
         {{{"GETCONFIG", "1", "LD", "0"}, 0, "   Boot Type                                : None\n"},
          {{"SETBOOT", "1", "LOGICALDRIVE", "0", "TYPE", "primary"}, 0, Done},
          {{"GETCONFIG", "1", "LD", "0"}, 0, "   Boot Type                                : Primary\n"},
          {{"GETCONFIG", "1", "AD"}, 0, "   Primary Boot Volume                      : Logical device 0\n"}}},
        {"SETBOOT", F::FirmwareApi, {}, {{{"SETBOOT", "2", "LOGICALDRIVE", "0", "TYPE", "primary"}, 2, NotSupported}}},
        {"SETCACHE", F::Framework, {},
         {{{"SETCACHE", "1", "LOGICALDRIVE", "0", "roff", "noprompt"}, 2, "Controller does not support read cache changes.\n"},
          {{"SETCACHE", "1", "CACHERATIO", "25", "75", "noprompt"}, 0, Done},
          {{"GETXML"}, 0, "readCachePercentage=\"25\" writeCachePercentage=\"75\""}}},
        {"SETCACHE", F::FirmwareApi, {},
         {{{"SETCACHE", "2", "LOGICALDRIVE", "0", "roff", "noprompt"}, 0, Done},
          {{"GETCONFIG", "2", "LD", "0"}, 0, "   Read-cache setting                       : Disabled\n"}}},
        {"SETCONFIG", F::Framework, {},
         {{{"SETCONFIG", "1", "DEFAULT", "noprompt"}, 0, Done},
          {{"GETCONFIG", "1", "LD"}, 0, "No logical devices configured\n"}}},
        {"SETCONFIG", F::FirmwareApi, {},
         {{{"SETCONFIG", "2", "DEFAULT", "noprompt"}, 0, Done},
          {{"GETCONFIG", "2", "LD"}, 0, "No logical devices configured\n"}}},
        {"SETCONNECTORMODE", F::Framework, portModes,
         {{{"GETCONFIG", "1", "CN"}, 0, "   Functional Mode                          : RAID (Hide RAW)\n"},
          {{"SETCONNECTORMODE", "1", "0", "3", "noprompt"}, 0, Done},
          {{"GETCONFIG", "1", "CN"}, 0, "   Functional Mode                          : Mixed(Transit Mode)\n"}},
         // One parameter write, connector 0's entry mixed mode.
         [](EveryCommandWord& test) { EXPECT_EQ(connectorModeWrites(test), std::vector<int>{2}); }},
        // HBA mode for a connector whose drives hold arrays and a spare:
        // the port refuses it and nothing is written.
        {"SETCONNECTORMODE", F::Framework, portModes,
         {{{"SETCONNECTORMODE", "1", "0", "1", "noprompt"}, 1, "Unsupported Error (general failure)\n"},
          {{"GETCONFIG", "1", "CN"}, 0, "   Functional Mode                          : RAID (Hide RAW)\n"}},
         [](EveryCommandWord& test) { EXPECT_TRUE(connectorModeWrites(test).empty()); }},
        {"SETCONNECTORMODE", F::FirmwareApi,
         [](EveryCommandWord& test) {
             adapterEnclosure(test);
             offering([](Sim::AacAdapterModel& m) { m.options |= 1u << 25; })(test);
         },
         {{{"GETCONFIG", "2", "CN"}, 0, "   Connector Name                           : CN1\n"},
          {{"SETCONNECTORMODE", "2", "1", "1", "noprompt"}, 0, Done}},
         // The adapter was sent the connector mode property, HBA mode.
         [](EveryCommandWord& test) {
             propertySet(46)(test);
             for (const Sim::AacAdapter::Request& request : test.adapter().fibs(500))
                 if (request.payloadWord(0) == 26) {
                     EXPECT_EQ(request.payloadWord(200), 1u);
                 }
         }},
        {"SETCONTROLLERMODE", F::Framework, {}, {{{"SETCONTROLLERMODE", "1", "2"}, 2, NotSupported}}},
        // An adapter with controller modes creates no JBODs, as the mixed
        // machine's adapter does: the row gives it the modes.
        {"SETCONTROLLERMODE", F::FirmwareApi, controllerModes,
         {{{"SETCONTROLLERMODE", "2", "3"}, 0, Done},
          {{"GETCONFIG", "2", "AD"}, 0, "   Controller Mode                          : RAID (Hide RAW)\n"}}},
        {"SETCONTROLLERPARAM", F::Framework, {},
         {{{"GETCONFIG", "1", "AD"}, 0, "   Queue Depth                              : Automatic\n"},
          {{"SETCONTROLLERPARAM", "1", "QUEUEDEPTH", "16"}, 0, Done},
          {{"GETCONFIG", "1", "AD"}, 0, "   Queue Depth                              : 16\n"}}},
        {"SETCONTROLLERPARAM", F::FirmwareApi, {},
         {{{"SETCONTROLLERPARAM", "2", "QUEUEDEPTH", "16"}, 2, FamilyRefused}}},
        {"SETCUSTOMMODE", F::Framework, {}, {{{"SETCUSTOMMODE", "1", "PARAMS", "PAGESIZE", "3"}, 2, NotSupported}}},
        {"SETCUSTOMMODE", F::FirmwareApi, {},
         {{{"SETCUSTOMMODE", "2", "PARAMS", "MAXDIRTY", "77"}, 0, Done},
          {{"GETPERFORM", "2", "4"}, 0, "   CACHE_MAX_DIRTY                          : 77 percent\n"}}},
        {"SETTEMBRA", F::Framework, {}, {{{"SETTEMBRA", "1", "CLEAR"}, 2, NotEnabled}}},
        {"SETTEMBRA", F::FirmwareApi, ssdCache,
         {{{"SETTEMBRA", "2", "FLUSHANDFETCHRATE", "60"}, 0, "There is no cache pool configured."},
          {{"GETCONFIG", "2", "AD"}, 0, "   Tembra Flush And Fetch Rate              : 60\n"}}},
        {"SETMONITORLOGSEVERITY", F::Framework, {}, {{{"SETMONITORLOGSEVERITY", "1", "3"}, 2, NotSupported}}},
        {"SETMONITORLOGSEVERITY", F::FirmwareApi,
         offering([](Sim::AacAdapterModel& m) {
             m.options3 |= 1u << 25;
             m.historyLogLevel = 4;
         }),
         {{{"GETCONFIG", "2", "AD"}, 0, "   Monitor Log Severity Level               : Emergency\n"},
          {{"SETMONITORLOGSEVERITY", "2", "3"}, 0, Done},
          {{"GETCONFIG", "2", "AD"}, 0, "   Monitor Log Severity Level               : Error\n"}},
         propertySet(39)},
        {"SETNAME", F::Framework, {},
         {{{"SETNAME", "1", "LOGICALDRIVE", "0", "Renamed"}, 0, Done},
          {{"GETCONFIG", "1", "LD", "0"}, 0, "Logical Device Name                      : Renamed\n"}}},
        {"SETNAME", F::FirmwareApi, {},
         {{{"SETNAME", "2", "LOGICALDRIVE", "0", "Renamed"}, 0, Done}, {{"GETCONFIG", "2", "LD", "0"}, 0, "Renamed"}}},
        {"SETNCQ", F::Framework, {}, {{{"SETNCQ", "1", "enable"}, 2, NotSupported}}},
        {"SETNCQ", F::FirmwareApi, offering([](Sim::AacAdapterModel& m) { reports(m, 19); }),
         {{{"GETCONFIG", "2", "AD"}, 0, "   NCQ Status                               : Disabled\n"},
          {{"SETNCQ", "2", "enable"}, 0, Done},
          {{"GETCONFIG", "2", "AD"}, 0, "   NCQ Status                               : Enabled\n"}},
         propertySet(19)},
        {"SETPBSICONFIG", F::Framework, {}, {{{"SETPBSICONFIG", "1", "PBSI", "enable", "noprompt"}, 2, NotSupported}}},
        {"SETPBSICONFIG", F::FirmwareApi, pbsi,
         {{{"SETPBSICONFIG", "2", "SLAVEADDRESS", "44", "noprompt"}, 0, Done},
          {{"GETPBSICONFIG", "2"}, 0, "PBSI Slave Address is 0x2c.\n"}}},
        {"SETPERFORM", F::Framework, {}, {{{"SETPERFORM", "1", "1"}, 2, NotSupported}}},
        {"SETPERFORM", F::FirmwareApi, {},
         {{{"SETPERFORM", "2", "2"}, 0, Done},
          {{"GETCONFIG", "2", "AD"}, 0, "   Performance Mode                         : OLTP/Database\n"}}},
        {"SETPHY", F::Framework, {}, {{{"SETPHY", "1", "MAXSASPHYLINKRATE", "6", "noprompt"}, 2, NotSupported}}},
        {"SETPHY", F::FirmwareApi, offering([](Sim::AacAdapterModel& m) {
             m.options3 |= 1u << 27;
             reports(m, 40);
             m.dynamicProperties[184] = 0x0B;
         }),
         {{{"GETCONFIG", "2", "AD"}, 0, "   Global Max SAS Phy Link Rate             : 12 Gbps\n"},
          {{"SETPHY", "2", "MAXSASPHYLINKRATE", "6", "noprompt"}, 0, Done},
          {{"GETCONFIG", "2", "AD"}, 0, "   Global Max SAS Phy Link Rate             : 6 Gbps\n"}},
         propertySet(40)},
        {"SETPOWER", F::Framework, {}, {{{"SETPOWER", "1", "stayawake", "disable"}, 2, NotSupported}}},
        // Maximum power is the controller's performant mode, number 4; the
        // controller runs in it from then on.
        {"SETPOWER", F::Framework, {}, {{{"SETPOWER", "1", "powermode", "3"}, 0, Done}},
         [](EveryCommandWord& test) { EXPECT_EQ(4u, monitoringController(test).powerMode()); }},
        {"SETPOWER", F::FirmwareApi, {},
         {{{"SETPOWER", "2", "stayawake", "0800", "1730"}, 0, Done},
          {{"GETCONFIG", "2", "AD"}, 0, "   Stayawake Period end(HHMM)               : 1730\n"}}},
        {"SETPRIORITY", F::Framework, {},
         {{{"SETPRIORITY", "1", "REBUILD", "HIGH"}, 0, Done},
          {{"GETCONFIG", "1", "AD"}, 0, "   Rebuild Priority                         : High\n"}}},
        {"SETPRIORITY", F::FirmwareApi, verifyJob,
         {{{"SETPRIORITY", "2", "7", "LOW"}, 0, Done},
          {{"GETSTATUS", "2"}, 0, "Priority                       : Low\n"}}},
        {"SETSTATE", F::Framework, {},
         {{{"SETSTATE", "1", "DEVICE", "0", "7", "HSP", "ARRAY", "0", "noprompt"}, 2,
           "the interface type of physical device 7 and the array 0 is different.\n"},
          {{"SETSTATE", "1", "DEVICE", "0", "9", "HSP", "ARRAY", "0", "noprompt"}, 0, Done},
          {{"GETCONFIG", "1", "AR", "0"}, 0, "   Device 9                                 : Dedicated Hot-Spare"}}},
        {"SETSTATE", F::Framework, {},
         {{{"SETSTATE", "1", "DEVICE", "0", "8", "RDY", "noprompt"}, 0, Done},
          {{"GETCONFIG", "1", "PD"}, 0, "      Device #8\n         Device is a Hard drive\n         State                              : Ready\n"}}},
        {"SETSTATE", F::Framework, expansionFailed,
         {{{"GETCONFIG", "1", "LD", "0"}, 0, "   Status of Logical Device                 : Failed\n"},
          {{"SETSTATE", "1", "LOGICALDRIVE", "0", "OPTIMAL", "noprompt"}, 0, "Command completed successfully.\n"},
          {{"GETCONFIG", "1", "LD", "0"}, 0, "   Status of Logical Device                 : Optimal\n"}},
         bypassedOnce},
        {"SETSTATE", F::FirmwareApi, {},
         {{{"SETSTATE", "2", "DEVICE", "0", "3", "DDD", "noprompt"}, 0, Done},
          {{"GETCONFIG", "2", "PD"}, 0, "      Device #3\n         Device is a Hard drive\n         State                              : Failed\n"},
          {{"GETCONFIG", "2", "LD", "1"}, 0, "   Status of Logical Device                 : Degraded\n"},
          {{"SETSTATE", "2", "DEVICE", "0", "3", "RDY", "noprompt"}, 0, Done},
          {{"GETCONFIG", "2", "PD"}, 0, "      Device #3\n         Device is a Hard drive\n         State                              : Online\n"}}},
        // A member of a logical drive with a spare: the spare takes over.
        {"SETSTATE", F::FirmwareApi, {},
         {{{"SETSTATE", "2", "DEVICE", "0", "0", "DDD", "noprompt"}, 0, Done},
          {{"GETCONFIG", "2", "LD", "0"}, 0, "   Status of Logical Device                 : Degraded, Rebuilding\n"},
          {{"GETCONFIG", "2", "PD"}, 0, "      Device #5\n         Device is a Hard drive\n         State                              : Rebuilding\n"}}},
        {"SETSTATE", F::FirmwareApi, {},
         {{{"SETSTATE", "2", "DEVICE", "0", "5", "RDY", "noprompt"}, 0, Done},
          {{"GETCONFIG", "2", "PD"}, 0, "Device #5\n", "Dedicated Hot-Spare"}}},
        // The first sample after the start counts nothing yet; by the next
        // the logical drives have served one interval of their workload.
        {"SETSTATSDATACOLLECTION", F::Framework, {},
         {{{"SETSTATSDATACOLLECTION", "1", "disable"}, 2, "Statistics data collection is already disabled for controller 1.\n"},
          {{"GETLOGS", "1", "STATS"}, 0, "", "LOGICAL_READS"},
          {{"SETSTATSDATACOLLECTION", "1", "enable"}, 0, Done},
          {{"GETLOGS", "1", "STATS"}, 0, "<LOGICAL_DRIVE ID=\"0\" "},
          {{"GETLOGS", "1", "STATS"}, 0, " LOGICAL_READS=\"96\" "}}},
        {"SETSTATSDATACOLLECTION", F::FirmwareApi, offering([](Sim::AacAdapterModel& m) {
             m.options |= 1u << 26;
             reports(m, 11);
         }),
         {{{"GETCONFIG", "2", "AD"}, 0, "   Statistics Data Collection Mode          : Disabled\n"},
          {{"SETSTATSDATACOLLECTION", "2", "enable"}, 0, Done},
          {{"GETCONFIG", "2", "AD"}, 0, "   Statistics Data Collection Mode          : Enabled\n"}},
         propertySet(11)},
        // The switch is the firmware-API adapters' SSD cache's.
        {"TEMBRAWRITECACHE", F::Framework, {}, {{{"TEMBRAWRITECACHE", "1", "on"}, 1, ActionNotSupported}}},
        // The switch, asked again, finds the adapter's write cache on.
        {"TEMBRAWRITECACHE", F::FirmwareApi, ssdWriteCache,
         {{{"TEMBRAWRITECACHE", "2", "on"}, 0, Done},
          {{"TEMBRAWRITECACHE", "2", "on"}, 2, "Tembra is already turned On.\n"},
          {{"TEMBRAWRITECACHE", "2", "off"}, 0, Done}},
         // The adapter was sent its switch on, then off.
         [](EveryCommandWord& test) {
             std::vector<uint32_t> switches;
             for (const Sim::AacAdapter::Request& request : test.adapter().fibs(500))
                 if (request.payloadWord(0) == 26 && request.payloadWord(36) == 24)
                     switches.push_back(request.payloadWord(48) & 0x40);
             EXPECT_EQ(switches, (std::vector<uint32_t>{0x40, 0}));
         }},
        // The framework family names the enclosure by its connector too. Its
        // drives sit in the enclosure's bays, counted from 1: slot 0 holds
        // none, slot 1 drive 0.
        {"SLOTCONFIG", F::Framework, {},
         {{{"SLOTCONFIG", "1", "0", "1", "0"}, 0,
           "   Enclosure ID                   : 1\n"
           "   Expander ID                    : 0\n"
           "   Connector Location             : Connector 0\n"
           "   Vendor                         : SIMENCL\n"
           "   Model                          : Sim Cage 12 bay\n"
           "   Firmware                       : E001\n"
           "   Enclosure Logical Identifier   : 500C0DE0000E0001\n"
           "   Expander SAS Address           : 500C0DE0000E0001\n"
           "\n\n\n"
           "There is no device in slot# 0 of enclosure# 1.\n"},
          {{"SLOTCONFIG", "1", "0", "1", "1"}, 0, "         Serial Number                      : SIM000000Z\n"}}},
        // The cage's processor gives its twelve bays by the SES pages, and
        // each drive's place is its box and bay: the map reads the occupied
        // slots, a slot its drive.
        {"SLOTCONFIG", F::FrameworkAacraid, {},
         {{{"SLOTCONFIG", "1", "0", "1", "MAP"}, 0,
           "      Slot 6                      : 0,5 (Channel:Device), S/N:SIM060005Z, State:Hot Spare, Connector:0\n"
           "      Slot 7                      : 0,6 (Channel:Device), S/N:SIM060006Z, State:Ready, Connector:0\n"
           "      Slot 8                      : 0,7 (Channel:Device), S/N:SIM060007Z, State:Ready, Connector:0\n"
           "      Slot 9                      : EMPTY\n"},
          {{"SLOTCONFIG", "1", "0", "1", "2"}, 0, "         Serial Number                      : SIM060001Z\n"}}},
        {"SLOTCONFIG", F::FirmwareApi, enclosureProcessor,
         {{{"SLOTCONFIG", "2", "0", "0"}, 0, "SLOT CONFIGURATION #0:\n"}}},
        {"SMARTSTATS", F::Framework, {},
         {{{"SMARTSTATS", "1", "0", "7"}, 0, "194 Temperature_Celsius          69    62 31\n"}}},
        {"SMARTSTATS", F::FirmwareApi, {},
         {{{"SMARTSTATS", "2", "0", "0"}, 0, "Current Drive Temperature in Celcius                            : 31\n"}}},
        {"SMP", F::Framework, {},
         {{{"SMP", "1", "ENCLOSURE", "0", "2", "0", "EXPANDER", "0", "RGR"}, 1, "Unsupported Error (general failure)"}},
         {}, "SMP requests to a framework expander travel only through the aacraid driver; the machine's "
             "framework-family controller is on cciss, where its expander offers no SMP operation"},
        // Every SMP request travels to the cage's expander in a wrapped SMP
        // buffer and is answered by it: twelve bays, a wide port of four and
        // the enclosure processor's virtual phy; phy 1 is cabled to drive 1.
        {"SMP", F::FrameworkAacraid, {},
         {{{"SMP", "1", "ENCLOSURE", "0", "2", "0", "EXPANDER", "0", "RGR"}, 0, "Number of PHYs     : 17\n"},
          {{"SMP", "1", "ENCLOSURE", "0", "2", "0", "EXPANDER", "0", "RMR"}, 0,
           "Product ID                   : Sim Expander 24 \n"},
          {{"SMP", "1", "ENCLOSURE", "0", "2", "0", "EXPANDER", "0", "DR", "1"}, 0,
           "Attached SAS Address              : 5000C0DE00060001\n"},
          {{"SMP", "1", "ENCLOSURE", "0", "2", "0", "EXPANDER", "0", "RPELR", "3"}, 0,
           "Invalid DWORD Count                         : 3\n"}},
         // Each went to the expander with its phy where the expander reads it.
         [](EveryCommandWord& test) {
             std::vector<std::pair<uint8_t, uint8_t>> seen;
             for (const std::vector<uint8_t>& request : test.machine.frameworkExpanders.at(0).at(0)->requests())
                 seen.emplace_back(request.at(1), request.size() > 9 ? request[9] : 0);
             for (const std::pair<uint8_t, uint8_t>& sent :
                  std::vector<std::pair<uint8_t, uint8_t>>{{0x00, 0}, {0x01, 0}, {0x10, 1}, {0x11, 3}})
                 EXPECT_NE(std::find(seen.begin(), seen.end(), sent), seen.end())
                     << "function " << int(sent.first) << " phy " << int(sent.second);
         }},
        {"SMP", F::FirmwareApi, [](EveryCommandWord& test) { adapterEnclosure(test); },
         {{{"SMP", "2", "ENCLOSURE", "1", "0", "EXPANDER", "0", "RGR"}, 0, "Number of PHYs     : 13\n"},
          // Phy 1 is cabled to drive 1.
          {{"SMP", "2", "ENCLOSURE", "1", "0", "EXPANDER", "0", "DR", "1"}, 0,
           "Attached SAS Address              : 5000C0DE00010001\n"},
          {{"SMP", "2", "ENCLOSURE", "1", "0", "EXPANDER", "0", "RPELR", "3"}, 0,
           "Invalid DWORD Count                         : 3\n"},
          // Drive 1 names the expander's phy 1 as what its port is attached to.
          {{"PHYERRORLOG", "2", "DEVICE", "0", "1"}, 0,
           "      Attached SAS Address                  : 0x5000c0de0001e03f\n"
           "      Attached PHY Identifier               : 1\n"}}},
        {"SPLITMIRROR", F::Framework, {},
         {{{"SPLITMIRROR", "1", "ARRAY", "0", "REMIRROR"}, 2,
           "The featured operation is supported only on array of type Split Mirror Set Primary \n"},
          {{"SPLITMIRROR", "1", "ARRAY", "0", "SPLITWITHBACKUP"}, 0, Done},
          {{"GETCONFIG", "1", "AR"}, 0,
           "   Type                                     : Split Mirror Set Primary\n"
           "   Transformation Status                    : Not Applicable\n"
           "   Spare Rebuild Mode                       : Dedicated\n"
           "   --------------------------------------------------------\n"
           "   Array Logical Device Information\n"
           "   --------------------------------------------------------\n"
           "   Logical 0                                : Optimal (0, Split Mirror Set Primary, 204765 MB) Logical Drive 1\n"},
          {{"GETCONFIG", "1", "AR", "2"}, 0,
           "   Type                                     : Split Mirror Set Backup\n"
           "   Transformation Status                    : Not Applicable\n"
           "   Spare Rebuild Mode                       : Dedicated\n"
           "   --------------------------------------------------------\n"
           "   Array Logical Device Information\n"
           "   --------------------------------------------------------\n"
           "   Logical 3                                : Optimal (0, Split Mirror Set Backup, 204765 MB) \n"
           "   --------------------------------------------------------\n"
           "   Array Physical Device Information\n"
           "   --------------------------------------------------------\n"
           "   Device 1                                 : Present"},
          {{"SPLITMIRROR", "1", "ARRAY", "0", "REMIRROR"}, 0, Done},
          {{"GETCONFIG", "1", "AR"}, 0,
           "   Logical 0                                : Optimal (1, Data, 204765 MB) Logical Drive 1\n"
           "   --------------------------------------------------------\n"
           "   Array Physical Device Information\n"
           "   --------------------------------------------------------\n"
           "   Device 0                                 : Present (614400MB, SAS, HDD, Enclosure:1, Slot:1) SIM000000Z                              \n"
           "   Device 1                                 : Present",
           "Split Mirror"}}},
        {"SPLITMIRROR", F::Framework, {},
         {{{"SPLITMIRROR", "1", "ARRAY", "0", "SPLITWITHBACKUP"}, 0, Done},
          {{"SPLITMIRROR", "1", "ARRAY", "0", "ROLLBACK"}, 0, Done},
          // The mirror comes back as it was: array 0, its logical drive
          // with its name, no split-mirror set.
          {{"GETCONFIG", "1", "AR", "0"}, 0,
           "   Logical 0                                : Optimal (1, Data, 204765 MB) Logical Drive 1\n",
           "Split Mirror"},
          // The mirror rolled back splits again, as the first time.
          {{"SPLITMIRROR", "1", "ARRAY", "0", "SPLITWITHBACKUP"}, 0, Done},
          {{"GETCONFIG", "1", "AR", "2"}, 0,
           "   Type                                     : Split Mirror Set Backup\n"
           "   Transformation Status                    : Not Applicable\n"
           "   Spare Rebuild Mode                       : Dedicated\n"
           "   --------------------------------------------------------\n"
           "   Array Logical Device Information\n"
           "   --------------------------------------------------------\n"
           "   Logical 3                                : Optimal (0, Split Mirror Set Backup, 204765 MB) \n"}}},
        {"SPLITMIRROR", F::Framework, {},
         {{{"SPLITMIRROR", "1", "ARRAY", "0", "SPLITWITHBACKUP"}, 0, Done},
          {{"SPLITMIRROR", "1", "ARRAY", "0", "ACTIVATEBACKUP"}, 0, Done},
          {{"GETCONFIG", "1", "AR"}, 0,
           "   Logical 0                                : Optimal (0, Data, 204765 MB) Logical Drive 1\n"},
          {{"GETCONFIG", "1", "AR", "2"}, 0,
           "   Type                                     : Data\n"
           "   Transformation Status                    : Not Applicable\n"
           "   Spare Rebuild Mode                       : Dedicated\n"
           "   --------------------------------------------------------\n"
           "   Array Logical Device Information\n"
           "   --------------------------------------------------------\n"
           "   Logical 3                                : Optimal (0, Data, 204765 MB) \n",
           "Split Mirror"}}},
        {"SPLITMIRROR", F::FirmwareApi, {}, {{{"SPLITMIRROR", "2", "ARRAY", "0", "SPLITWITHBACKUP"}, 2, NotSupported}}},
        {"TASK", F::Framework, {},
         {{{"TASK", "START", "1", "LOGICALDRIVE", "0", "VERIFY", "noprompt"}, 2,
           "The specified task type is not supported on this controller.\n"}}},
        // Pattern 3 of the command is the controller's pattern 4 (word 61h);
        // the stop aborts the erase.
        {"TASK", F::Framework, [](EveryCommandWord& test) { erasingController(test, 10); },
         {{{"TASK", "START", "1", "DEVICE", "0", "6", "SECUREERASE", "PATTERN", "3", "noprompt"}, 0, Done},
          {{"GETSTATUS", "1"}, 0,
           "   Channel,Device                 : 0,6\n   Task ID                        : 101\n"
           "   Current operation              : Secure Erase\n   Status                         : In Progress\n"},
          {{"GETCONFIG", "1", "PD"}, 0, "      Device #6\n         Device is a Hard drive\n         State                              : Erase In Progress\n"},
          {{"TASK", "STOP", "1", "DEVICE", "0", "6"}, 0, Done},
          {{"GETCONFIG", "1", "PD"}, 0, "      Device #6\n         Device is a Hard drive\n         State                              : Erase Aborted\n"}},
         [](EveryCommandWord& test) { EXPECT_EQ(eraseRequestsOfDrive6(test), (std::vector<uint16_t>{0x0061, 0x0002})); }},
        // An erase that has completed leaves the drive erased until it is
        // enabled again.
        {"TASK", F::Framework, [](EveryCommandWord& test) { erasingController(test, 100); },
         {{{"TASK", "START", "1", "DEVICE", "0", "6", "SECUREERASE", "noprompt"}, 0, Done},
          // An erased drive's state has no name of its own.
          {{"GETCONFIG", "1", "PD"}, 0, "      Device #6\n         Device is a Hard drive\n         State                              : Unknown\n"},
          {{"SETSTATE", "1", "DEVICE", "0", "6", "EED", "noprompt"}, 0, Done},
          {{"GETCONFIG", "1", "PD"}, 0, "      Device #6\n         Device is a Hard drive\n         State                              : Ready\n"}},
         [](EveryCommandWord& test) { EXPECT_EQ(eraseRequestsOfDrive6(test), (std::vector<uint16_t>{0x0021, 0x0002})); }},
        // A member of an array is refused by the command, the first array's
        // spare by the operation's availability; neither is erased.
        {"TASK", F::Framework, [](EveryCommandWord& test) { erasingController(test, 0); },
         {{{"TASK", "START", "1", "DEVICE", "0", "0", "SECUREERASE", "noprompt"}, 2,
           "Cannot perform secure erase on a physical device which is part of an array. \n"},
          {{"TASK", "START", "1", "DEVICE", "0", "8", "SECUREERASE", "noprompt"}, 1, GeneralFailure},
          {{"GETCONFIG", "1", "PD"}, 0,
           "      Device #8\n         Device is a Hard drive\n         State                              : Dedicated Hot-Spare\n"}},
         [](EveryCommandWord& test) {
             for (const Sim::BmicController::Request& request : test.machine.frameworkControllers.at(0)->requests())
                 EXPECT_NE(request.opcode, 0xE4);
         }},
        {"TASK", F::FirmwareApi, {},
         {{{"TASK", "START", "2", "LOGICALDRIVE", "0", "VERIFY_FIX", "noprompt"}, 0, Done}},
         [](EveryCommandWord& test) {
             // The adapter was sent the scrub request.
             bool scrubbed = false;
             for (const Sim::AacContainerRequest& request : test.adapter().containerRequests())
                 scrubbed = scrubbed || request.subcommand == 61;
             EXPECT_TRUE(scrubbed);
         }},
        {"UARTLOG", F::Framework, {}, {{{"UARTLOG", "1", "TEMP", "ON", "noprompt"}, 2, NotSupported}}},
        {"UARTLOG", F::FirmwareApi, controllerCommands, {{{"UARTLOG", "2", "TEMP", "ON", "noprompt"}, 0, ""}},
         controllerCommandSent(3, 0)},
        // The interactive console is the other family's.
        {"UARTLOG", F::FirmwareApi, {}, {{{"UARTLOG", "2", "CONSOLE", "noprompt"}, 2, NotSupported}}},
        {"UNINIT", F::Framework, {}, {{{"UNINIT", "1", "0", "7"}, 2, NotSupported}}},
        // Deleting the RAID 1 leaves its drives 3 and 4 ready.
        {"UNINIT", F::FirmwareApi, driveOperations,
         {{{"DELETE", "2", "LOGICALDRIVE", "1", "noprompt"}, 0, Done},
          {{"UNINIT", "2", "0", "3"}, 0, Done},
          {{"GETCONFIG", "2", "PD"}, 0,
           "      Device #3\n         Device is a Hard drive\n         State                              : Raw (Pass Through)\n"}},
         // The adapter was sent the uninitialise of drive 3 alone, and the
         // drive lost its metadata.
         [](EveryCommandWord& test) {
             std::vector<uint32_t> uninitialised;
             for (const Sim::AacContainerRequest& request : test.adapter().containerRequests())
                 if (request.subcommand == 251 && request.data.size() >= 12 && request.data[1] == 3)
                     uninitialised.push_back(Sim::le32At(request.data.data(), 8));
             EXPECT_EQ(uninitialised, std::vector<uint32_t>{3});
             for (const Sim::AacPartitionSlice& slice : test.machine.partitionTables.at(0)->slices)
                 EXPECT_EQ(slice.hasTable, slice.handle != 3) << "drive " << slice.handle;
         }},
        {"VERIFYWRITE", F::Framework, {}, {{{"VERIFYWRITE", "1", "ENABLE"}, 2, NotSupported}}},
        {"VERIFYWRITE", F::FirmwareApi, offering([](Sim::AacAdapterModel& m) { reports(m, 49); }),
         {{{"GETCONFIG", "2", "AD"}, 0, "   Verify Write Setting                     : Disabled\n"},
          {{"VERIFYWRITE", "2", "ENABLE"}, 0, Done},
          {{"GETCONFIG", "2", "AD"}, 0, "   Verify Write Setting                     : Enabled\n"}},
         propertySet(49)},
    };
    return table;
}

std::string rowName(const testing::TestParamInfo<Row>& info)
{
    return std::string(info.param.word) + "_" + familyName(info.param.family) + "_" + std::to_string(info.index);
}

} // namespace

TEST_P(EveryCommandWord, RunsThroughTheEntry)
{
    const Row& row = GetParam();
    if (row.prepare)
        row.prepare(*this);
    for (const Step& step : row.steps) {
        RunResult result = runStep(step);
        std::string output = result.out + result.err;
        std::string line;
        for (const std::string& word : step.words)
            line += " " + word;
        // A log file the command wrote goes with a failure's report.
        for (const std::string& word : step.words)
            if (word.size() > 4 && word[0] == '@' && word.compare(word.size() - 4, 4, ".log") == 0)
                output += "\n" + word + ":\n" + sim.kernel().readFile("/files/" + word.substr(1));
        EXPECT_EQ(result.exitCode, step.exitCode) << line << "\n" << output;
        EXPECT_NE(output.find(step.text), std::string::npos) << line << ": no \"" << step.text << "\" in\n" << output;
        if (!step.absent.empty()) {
            EXPECT_EQ(output.find(step.absent), std::string::npos) << line << ": \"" << step.absent << "\" in\n"
                                                                   << output;
        }
    }
    if (row.verify)
        row.verify(*this);
    if (row.limit[0] != '\0')
        RecordProperty("limit", row.limit);
}

INSTANTIATE_TEST_SUITE_P(CommandTable, EveryCommandWord, testing::ValuesIn(rows()), rowName);

// Each word of the command table has a row for each family it serves (or
// one for the whole machine when it names no controller), and each row's
// word is one the table has.
TEST(EveryCommandWordCoverage, EachWordOfTheTableHasItsRows)
{
    size_t count = 0;
    const CommandRow* table = commandRows(count);
    std::set<std::string> words;
    for (size_t i = 0; i < count; ++i)
        words.insert(table[i].word);
    std::set<std::pair<std::string, Family>> covered;
    for (const Row& row : rows()) {
        EXPECT_EQ(words.count(row.word), 1u) << row.word << " is not a word of the command table";
        covered.insert({row.word, row.family});
    }
    for (const std::string& word : words) {
        const bool machine = covered.count({word, Family::Machine}) != 0;
        const bool both = covered.count({word, Family::Framework}) != 0 && covered.count({word, Family::FirmwareApi}) != 0;
        EXPECT_TRUE(machine || both) << word << " has no row for each controller family";
    }
}
