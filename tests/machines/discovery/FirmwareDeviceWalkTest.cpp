// The device walk of a firmware-API adapter over answers the adapter gets
// wrong: each step goes on from the place of the device the last one
// found, so a probe record that names another place, or a handle answer
// that names a device already passed, must not send it round for ever.
// The answers are changed at the kernel seam after the simulated adapter
// made them.
#include "simulator/aac/AacFib.h"
#include "simulator/kernel/AnswerAlteringKernel.h"
#include "simulator/kernel/KernelOverride.h"
#include "simulator/machines/description/MachineCatalog.h"
#include "tests/machines/MachineRun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t DeviceHandleRequest = 1;
constexpr uint32_t ProbeRequest = 5;
constexpr uint32_t EnhancedProbeRequest = 11;
constexpr size_t RequestHandle = 12;  // payload word: the device handle asked about
constexpr size_t RequestCommand = 16; // payload word: the device control request
constexpr size_t RequestData = 20;    // payload: the request's data, then its answer

// The six-drive firmware-API adapter of "mixed", alone, in RAID or in HBA
// mode.
Sim::Machines::MachineSpec sixDriveAdapter(bool hba)
{
    Sim::Machines::MachineSpec mixed;
    std::string error;
    EXPECT_TRUE(Sim::Machines::describeMachine("mixed", mixed, error)) << error;
    Sim::Machines::MachineSpec spec = mixed;
    spec.controllers = {mixed.controllers[1]};
    spec.nvmeDrives.clear();
    if (hba) {
        spec.controllers[0].hbaMode = true;
        spec.controllers[0].arrays.clear();
    }
    return spec;
}

// The device control request a FIB answer carries, or 0 for another FIB.
uint32_t deviceRequest(unsigned long request, const Sim::AnswerSpan& payload)
{
    if ((request != Sim::Aac::SendFib && request != Sim::Aac::SendLargeFib) || payload.size < RequestData + 4)
        return 0;
    const Sim::Aac::Bytes header(payload.data - Sim::Aac::HeaderSize, Sim::Aac::HeaderSize);
    if (header.u16(4) != Sim::Aac::ContainerCommand)
        return 0;
    return Sim::Aac::Bytes(payload.data, payload.size).u32(RequestCommand);
}

// The places ("channel,device") of the devices GETCONFIG lists, in order.
std::vector<std::string> listedPlaces(const std::string& out)
{
    const std::regex place(" *Reported Channel,Device\\(T:L\\) *: ([0-9]+,[0-9]+)\\(.*");
    std::istringstream lines(out);
    std::vector<std::string> places;
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, place))
            places.push_back(m[1]);
    }
    return places;
}

const std::vector<std::string> SixDrives = {"0,0", "0,1", "0,2", "0,3", "0,4", "0,5"};

MachineRun::Outcome configWithAnswers(bool hba, Sim::AnswerAlteringKernel::Alteration alteration)
{
    Sim::AnswerAlteringKernel kernel(std::move(alteration));
    const Sim::KernelOverride seam(kernel);
    return MachineRun::runEntry(sixDriveAdapter(hba), {"GETCONFIG", "1", "AL"});
}

} // namespace

TEST(FirmwareDeviceWalk, AProbeRecordCutShortEndsTheWalkWithEveryDriveListed)
{
    for (const bool hba : {false, true}) {
        const MachineRun::Outcome pristine = configWithAnswers(hba, nullptr);
        ASSERT_EQ(listedPlaces(pristine.out), SixDrives) << pristine.out;
        // The probe record of device handle 1 zeroed from payload byte 9
        // on: its bus, target and LUN read 0, the place of handle 0.
        unsigned cut = 0;
        const MachineRun::Outcome run = configWithAnswers(hba, [&](unsigned long request, const auto& spans) {
            const uint32_t asked = deviceRequest(request, spans[0]);
            if ((asked != ProbeRequest && asked != EnhancedProbeRequest) ||
                Sim::Aac::Bytes(spans[0].data, spans[0].size).u32(RequestHandle) != 1)
                return;
            std::memset(spans[0].data + 9, 0, spans[0].size - 9);
            ++cut;
        });
        EXPECT_GE(cut, 1u) << (hba ? "HBA" : "RAID");
        EXPECT_LE(cut, 4u) << (hba ? "HBA" : "RAID");
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_EQ(listedPlaces(run.out), SixDrives) << (hba ? "HBA" : "RAID") << "\n" << run.out;
    }
}

TEST(FirmwareDeviceWalk, AHandleAnswerNamingADevicePassedEndsTheWalkWithTheDevicesFound)
{
    // The answer to "the device after handle 2" names handle 1 again. In
    // HBA mode no array names a drive the walk did not reach.
    unsigned turned = 0;
    const MachineRun::Outcome run = configWithAnswers(true, [&](unsigned long request, const auto& spans) {
        if (deviceRequest(request, spans[0]) != DeviceHandleRequest)
            return;
        const Sim::Aac::Bytes payload(spans[0].data, spans[0].size);
        if (payload.u32(RequestData) == 3) {
            payload.u32(RequestData, 1);
            ++turned;
        }
    });
    EXPECT_GE(turned, 1u);
    EXPECT_EQ(listedPlaces(run.out), std::vector<std::string>(SixDrives.begin(), SixDrives.begin() + 3)) << run.out;
}
