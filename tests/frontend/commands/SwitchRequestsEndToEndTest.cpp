// The controller switch, component, fairness and power commands through the
// entry and the back end on the simulated mixed machine: for each command
// line, the request the firmware-API adapter (controller 2) recorded, with
// the words and bytes it carries. The adapter offers each feature through
// its general information and its dynamic-properties answer, as a real
// adapter reports them; one property is set per request.
#include "tests/frontend/FrontendWorld.h"
#include "tests/frontend/MixedMachineRun.h"
#include "simulator/aac/logical/AacContainerPower.h"
#include "simulator/aac/services/AacHardwareServices.h"
#include "simulator/aac/services/AacSasNvsram.h"
#include "simulator/bmic/BmicController.h"
#include "simulator/bmic/writeback/MonitoringBmicController.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace FrontendTest;

namespace {

constexpr uint16_t ContainerFib = 500;
constexpr uint32_t SetProperties = 26;

// The adapter reports dynamic property `number` (its presence bit).
void reports(Sim::AacAdapterModel& model, unsigned number)
{
    model.dynamicProperties[4 + number / 8] |= static_cast<unsigned char>(1u << (number % 8));
}

// Power management with the newer stay-awake form and spin-up limits of 5
// and 11.
void offerPowerManagement(Sim::AacAdapterModel& model)
{
    model.options3 |= 1u << 2;
    for (unsigned property : {12u, 15u, 18u})
        reports(model, property);
    model.dynamicProperties[92] = 0x03;
    model.dynamicProperties[104] = 5;
    model.dynamicProperties[108] = 11;
}

// Byte `offset` of a request's payload.
uint8_t payloadByte(const Sim::AacAdapter::Request& request, size_t offset)
{
    return static_cast<uint8_t>(request.payloadWord(offset & ~size_t{3}) >> (8 * (offset & 3)));
}

std::vector<Sim::AacAdapter::Request> propertyRecords(const Sim::AacAdapter& adapter)
{
    std::vector<Sim::AacAdapter::Request> records;
    for (const Sim::AacAdapter::Request& request : adapter.fibs(ContainerFib))
        if (request.payloadWord(0) == SetProperties)
            records.push_back(request);
    return records;
}

class SwitchRequests : public MixedMachineRun {
protected:
    void SetUp() override
    {
        MixedMachineRun::SetUp();
        ASSERT_FALSE(machine.adapters.empty());
        adapter = machine.adapters.front().get();
        services = std::make_unique<Sim::AacHardwareServices>(*adapter);
        // The adapter takes dynamic properties and answers the supplement.
        adapter->model().options |= 1u << 16;
        adapter->model().options2 |= 1u << 16;
        original = adapter->model();
    }

    Sim::AacAdapter* adapter = nullptr;
    std::unique_ptr<Sim::AacHardwareServices> services;
    Sim::AacAdapterModel original;
};

// What one property record must carry: its property number, whether its
// mask bit is set, and fields of the record by offset and width in bytes.
struct Field {
    size_t offset;
    unsigned width;
    uint32_t value;
};

struct PropertyCase {
    std::vector<std::string> words;
    std::function<void(Sim::AacAdapterModel&)> offer;
    uint32_t property;
    bool marked;
    std::vector<Field> fields;
};

} // namespace

// One set-properties request per command line, with the property's bytes
// as the firmware API lays them out.
TEST_F(SwitchRequests, PropertyRecordsOfTheSwitches)
{
    using M = Sim::AacAdapterModel;
    // Fairness enabled with the parameters 10, 20, 30 and 40.
    auto fairness = [](M& m) {
        reports(m, 47);
        m.dynamicProperties[208] = 1;
        for (unsigned i = 0; i < 4; ++i)
            m.dynamicProperties[212 + 2 * i] = static_cast<unsigned char>(10 * (i + 1));
    };
    auto power = offerPowerManagement;
    const PropertyCase cases[] = {
        {{"SETNCQ", "2", "enable"}, [](M& m) { reports(m, 19); }, 19, true, {{48, 1, 0x20}}},
        {{"SETNCQ", "2", "disable"},
         [](M& m) {
             reports(m, 19);
             m.dynamicProperties[48] = 0x20;
         },
         19, true, {{48, 1, 0x00}}},
        {{"SETSTATSDATACOLLECTION", "2", "enable"},
         [](M& m) {
             m.options |= 1u << 26;
             reports(m, 11);
         },
         11, true, {{48, 1, 0x10}}},
        // Switching collection off sends the record without its mask bit.
        {{"SETSTATSDATACOLLECTION", "2", "disable"},
         [](M& m) {
             m.options |= 1u << 26;
             reports(m, 11);
             m.dynamicProperties[48] = 0x10;
         },
         11, false, {{48, 1, 0x00}}},
        {{"VERIFYWRITE", "2", "enable"}, [](M& m) { reports(m, 49); }, 49, true, {{50, 1, 0x04}}},
        {{"VERIFYWRITE", "2", "disable"},
         [](M& m) {
             reports(m, 49);
             m.dynamicProperties[50] = 0x04;
         },
         49, true, {{50, 1, 0x00}}},
        {{"SETPHY", "2", "MAXSASPHYLINKRATE", "6"},
         [](M& m) {
             m.options3 |= 1u << 27;
             reports(m, 40);
             m.dynamicProperties[184] = 0x0B;
         },
         40, true, {{184, 1, 0x0A}}},
        {{"SETPHY", "2", "MAXSASPHYLINKRATE", "12"},
         [](M& m) {
             m.options3 |= 1u << 27;
             reports(m, 40);
             m.dynamicProperties[184] = 0x0A;
         },
         40, true, {{184, 1, 0x0B}}},
        {{"SETMONITORLOGSEVERITY", "2", "3"},
         [](M& m) {
             m.options3 |= 1u << 25;
             m.historyLogLevel = 4;
         },
         39, true, {{185, 1, 3}}},
        // Fairness: SETMODE 1 switches it off; parameters not given keep the
        // values the adapter reports.
        {{"FAIRNESS", "2", "SETMODE", "1"}, fairness, 47, true, {{208, 1, 0}}},
        {{"FAIRNESS", "2", "SETPARAMS", "IOREADABOVE512K", "7"},
         fairness,
         47,
         true,
         {{208, 1, 2}, {212, 2, 10}, {214, 2, 20}, {216, 2, 7}, {218, 2, 40}}},
        // Power: the spin-up limits, and the stay-awake window in minutes
        // with the days byte (Sunday, Wednesday, Friday: 41) above the
        // enabled bit of the power word.
        {{"SETPOWER", "2", "spinup", "4", "11"}, power, 15, true, {{104, 4, 4}, {108, 4, 11}}},
        {{"SETPOWER", "2", "stayawake", "1345", "1640", "sun", "fri", "wed"},
         power,
         18,
         true,
         {{92, 2, 41u << 6 | 0x20}, {96, 4, 825}, {100, 4, 1000}}},
        // A window in force switched off: no days, no window.
        {{"SETPOWER", "2", "stayawake", "disable"},
         [](M& m) {
             offerPowerManagement(m);
             m.dynamicProperties[92] |= 0x20;
             m.dynamicProperties[96] = 60;
             m.dynamicProperties[100] = 120;
         },
         18,
         true,
         {{92, 2, 0}, {96, 4, 0}, {100, 4, 0}}},
    };
    for (const PropertyCase& c : cases) {
        SCOPED_TRACE(c.words[0] + " " + c.words.back());
        adapter->model() = original;
        c.offer(adapter->model());
        adapter->clearRequests();
        const RunResult result = run(c.words);
        EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
        const std::vector<Sim::AacAdapter::Request> records = propertyRecords(*adapter);
        ASSERT_EQ(records.size(), 1u) << result.out;
        const Sim::AacAdapter::Request& record = records.front();
        EXPECT_EQ(record.payloadWord(36), c.property);
        const uint8_t mask = payloadByte(record, 4 + c.property / 8);
        EXPECT_EQ((mask >> (c.property % 8)) & 1u, c.marked ? 1u : 0u);
        for (const Field& field : c.fields) {
            uint32_t value = 0;
            for (unsigned k = field.width; k-- > 0;)
                value = value << 8 | payloadByte(record, field.offset + k);
            EXPECT_EQ(value, field.value) << "offset " << field.offset;
        }
    }
}


// The container commands: automatic failover, the statistics counters'
// reset, the NVSRAM clearing and a logical drive's power timers, each once
// with its parameters (the logical drive's settings record too);
// COPYBACK sends nothing, as no firmware-API adapter
// reports copy-back in the feature word it is tested against.
TEST_F(SwitchRequests, ContainerCommandsOfTheSwitches)
{
    Sim::AacSasNvsram nvsram(*adapter);
    Sim::AacContainerPower power(*adapter,
                                 &const_cast<Sim::AacPartitionTableModel&>(*machine.partitionTables.front()));
    struct Case {
        std::vector<std::string> words;
        void (*offer)(Sim::AacAdapterModel&);
        uint32_t vmCommand, subcommand, first, second;
    };
    const Case cases[] = {
        {{"FAILOVER", "2", "on"}, [](Sim::AacAdapterModel&) {}, 2, 168, 4, 0},
        {{"RESETSTATISTICSCOUNTERS", "2"}, [](Sim::AacAdapterModel& m) { m.options3 |= 1u << 8; }, 2, 244, 2, 0},
        {{"CLEARNVSRAM", "2"}, [](Sim::AacAdapterModel&) {}, 23, 10, 0, 0},
        {{"SETPOWER", "2", "ld", "1", "slowdown", "3", "verify", "8"}, offerPowerManagement, 2, 246, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0]);
        adapter->model() = original;
        c.offer(adapter->model());
        adapter->clearRequests();
        const RunResult result = run(c.words);
        EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
        int sent = 0;
        for (const Sim::AacContainerRequest& request : adapter->containerRequests())
            if (request.vmCommand == c.vmCommand && request.subcommand == c.subcommand) {
                ++sent;
                EXPECT_EQ(request.parameters[0], c.first);
                EXPECT_EQ(request.parameters[1], c.second);
            }
        EXPECT_EQ(sent, 1);
    }
    EXPECT_EQ(nvsram.settings, std::vector<unsigned char>(64, 0));
    ASSERT_EQ(power.requests.size(), 1u);
    const Sim::AacContainerPower::Settings& timers = power.settings[1];
    EXPECT_EQ(timers.version, 1u);
    EXPECT_EQ(timers.enabled, 1u);
    EXPECT_EQ(timers.timers[0], 3u);
    EXPECT_EQ(timers.timers[2], 480u);
    // The logical drive now describes the timers it was given.
    const RunResult again = run({"SETPOWER", "2", "ld", "1", "slowdown", "3", "verify", "8"});
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_NE(again.out.find("The requested power setting is same as existing"), std::string::npos) << again.out;
    EXPECT_EQ(power.requests.size(), 1u);
    // Switched off, the drive keeps its timers.
    const RunResult off = run({"SETPOWER", "2", "ld", "1", "disable"});
    EXPECT_EQ(off.exitCode, 0) << off.out << off.err;
    ASSERT_EQ(power.requests.size(), 2u);
    EXPECT_EQ(power.settings[1].enabled, 0u);
    EXPECT_EQ(power.settings[1].timers[0], 3u);
    EXPECT_EQ(power.settings[1].timers[2], 480u);
    EXPECT_EQ(run({"SETPOWER", "2", "ld", "1", "disable"}).exitCode, 2);

    adapter->clearRequests();
    const RunResult copyback = run({"COPYBACK", "2", "on"});
    EXPECT_EQ(copyback.exitCode, 2);
    for (const Sim::AacContainerRequest& request : adapter->containerRequests())
        EXPECT_NE(request.subcommand, 216u);
}

// CPLD, SEEPROM, UARTLOG and BACKUPUNIT ride on the backup unit's FIB: the
// function word (the CPLD command less one, the backup-unit operation plus
// five) and the UART sub-command less one.
TEST_F(SwitchRequests, ComponentCommandsOnTheBackupUnitFib)
{
    struct Case {
        std::vector<std::string> words;
        uint32_t options3, options4;
        uint32_t function, subFunction;
        const char* text;
    };
    const uint32_t logs = 1u << 4, cpld = 1u << 21, seeprom = 1u << 22, backupUnit = 1u << 4;
    const Case cases[] = {
        {{"CPLD", "2", "FLASHUPDATE", "noprompt"}, cpld, 0, 0, 0,
         "WARNING: CPLD firmware will be updated on the controller from version 3 to version 4 !\n"},
        {{"CPLD", "2", "FORCERELOAD", "noprompt"}, cpld, 0, 1, 0, "WARNING: CPLD firmware will be reloaded."},
        {{"SEEPROM", "2", "UPDATE", "image", "noprompt"}, seeprom, 0, 4, 0, ""},
        {{"UARTLOG", "2", "PERM", "ON"}, 0, 0, 2, 0, ""},
        {{"UARTLOG", "2", "TEMP", "ON", "DUMP"}, 0, 0, 3, 1, ""},
        {{"UARTLOG", "2", "TEMP", "OFF"}, 0, 0, 3, 2, ""},
        {{"BACKUPUNIT", "2", "RESET"}, 0, backupUnit, 6, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0] + " " + c.words[2]);
        adapter->model() = original;
        adapter->model().options2 |= logs;
        adapter->model().options3 |= c.options3;
        adapter->model().options4 |= c.options4;
        adapter->model().cpldLoaded = 3;
        adapter->model().cpldInFlash = 4;
        services->backupUnitRequests.clear();
        const RunResult result = run(c.words);
        EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
        EXPECT_NE((result.out + result.err).find(c.text), std::string::npos) << result.err;
        ASSERT_EQ(services->backupUnitRequests.size(), 1u);
        EXPECT_EQ(services->backupUnitRequests.front().function, c.function);
        EXPECT_EQ(services->backupUnitRequests.front().subFunction, c.subFunction);
    }
}

// The framework family's array controller (controller 1) is written
// nothing by requests refused before they reach it: switching off
// statistics collection that is off already, a power mode on a controller
// that offers none (its information read publishes no operational mode),
// and the SEEPROM image at the I2C id (8) of a family this controller is
// not of.
TEST_F(SwitchRequests, FrameworkControllerIsWrittenNothing)
{
    ASSERT_FALSE(machine.frameworkControllers.empty());
    auto& controller = static_cast<Sim::MonitoringBmicController&>(*machine.frameworkControllers.front());
    controller.offerPowerModes(0);
    // A Stellix A1 by its PCI device and subsystem ids: a family without a
    // SEEPROM at I2C id 8.
    sim.kernel().addFile("/sys/devices/pci0000:10/0000:10:00.0/device", "0x0101\n");
    sim.kernel().addFile("/sys/devices/pci0000:10/0000:10:00.0/subsystem_device", "0x0a01\n");
    TestSupport::ScratchDir scratch;
    const std::string image = scratch.write("seeprom-image.bin", std::string(256, '\x5A'));
    struct Case {
        std::vector<std::string> words;
        int exitCode;
        const char* text;
    };
    const Case cases[] = {
        {{"SETSTATSDATACOLLECTION", "1", "disable"}, 2, "Statistics data collection is already disabled for controller 1.\n"},
        {{"SETPOWER", "1", "powermode", "2"}, 1, "The requested action is not supported\n"},
        {{"SEEPROM", "1", "UPDATE", image, "noprompt"}, 1, "Command failed.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0]);
        controller.clearRequests();
        const RunResult result = run(c.words);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out << result.err;
        EXPECT_NE((result.out + result.err).find(c.text), std::string::npos) << result.out << result.err;
        // Neither a write with data nor one without (BMIC write, 27h).
        for (const Sim::BmicController::Request& request : controller.requests())
            EXPECT_NE(request.cdb.at(0), 0x27) << int(request.opcode);
    }
}
