// The controller switch, component, fairness and power commands through the
// entry and the back end on the simulated mixed machine: for each command
// line, the request the firmware-API adapter (controller 2) recorded, with
// the words and bytes it carries. The adapter offers each feature through
// its general information and its dynamic-properties answer, as a real
// adapter reports them; one property is set per request.
#include "tests/frontend/FrontendWorld.h"
#include "tests/frontend/MixedMachineRun.h"
#include "tests/sim/AacHardwareServices.h"

#include <gtest/gtest.h>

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
// mask bit is set, and bytes of the record by offset.
struct Byte {
    size_t offset;
    uint8_t value;
};

struct PropertyCase {
    std::vector<std::string> words;
    std::function<void(Sim::AacAdapterModel&)> offer;
    uint32_t property;
    bool marked;
    std::vector<Byte> bytes;
};

} // namespace

// One set-properties request per command line, with the property's bytes
// as the firmware API lays them out.
TEST_F(SwitchRequests, PropertyRecordsOfTheSwitches)
{
    using M = Sim::AacAdapterModel;
    const PropertyCase cases[] = {
        {{"SETNCQ", "2", "enable"}, [](M& m) { reports(m, 19); }, 19, true, {{48, 0x20}}},
        {{"SETNCQ", "2", "disable"},
         [](M& m) {
             reports(m, 19);
             m.dynamicProperties[48] = 0x20;
         },
         19, true, {{48, 0x00}}},
        {{"SETSTATSDATACOLLECTION", "2", "enable"},
         [](M& m) {
             m.options |= 1u << 26;
             reports(m, 11);
         },
         11, true, {{48, 0x10}}},
        // Switching collection off sends the record without its mask bit.
        {{"SETSTATSDATACOLLECTION", "2", "disable"},
         [](M& m) {
             m.options |= 1u << 26;
             reports(m, 11);
             m.dynamicProperties[48] = 0x10;
         },
         11, false, {{48, 0x00}}},
        {{"VERIFYWRITE", "2", "enable"}, [](M& m) { reports(m, 49); }, 49, true, {{50, 0x04}}},
        {{"VERIFYWRITE", "2", "disable"},
         [](M& m) {
             reports(m, 49);
             m.dynamicProperties[50] = 0x04;
         },
         49, true, {{50, 0x00}}},
        {{"SETPHY", "2", "MAXSASPHYLINKRATE", "6"},
         [](M& m) {
             m.options3 |= 1u << 27;
             reports(m, 40);
             m.dynamicProperties[184] = 0x0B;
         },
         40, true, {{184, 0x0A}}},
        {{"SETPHY", "2", "MAXSASPHYLINKRATE", "12"},
         [](M& m) {
             m.options3 |= 1u << 27;
             reports(m, 40);
             m.dynamicProperties[184] = 0x0A;
         },
         40, true, {{184, 0x0B}}},
        {{"SETMONITORLOGSEVERITY", "2", "3"},
         [](M& m) {
             m.options3 |= 1u << 25;
             m.historyLogLevel = 4;
         },
         39, true, {{185, 3}}},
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
        for (const Byte& byte : c.bytes)
            EXPECT_EQ(payloadByte(record, byte.offset), byte.value) << "offset " << byte.offset;
    }
}
