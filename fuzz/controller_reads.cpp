// A framework-family controller's answers from outside: a simulated
// controller with two logical drives on four drives answers the BMIC senses
// the discoveries and information reads send (identify, logical-drive
// status and configuration, physical devices, bus and subsystem
// information, parameters, surface and erase status, MNP statistics, the
// physical-device report) with blocks from the input, and the whole
// framework tree is re-enumerated twice through the real operations, as
// the back end registers them.
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "fuzz/FuzzInput.h"
#include "schema/enclosures/Phy.h"
#include "tests/support/rigs/DiscoveryMachine.h"
#include "simulator/bmic/BmicControllerProfile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// The senses whose answers come from the input, chosen by the record's
// first byte.
constexpr uint8_t Opcodes[] = {0x11, 0x12, 0x50, 0x15, 0x64, 0x65, 0x66, 0x70, 0xE5, 0xA0, 0x55, 0x5D, 0xC1, 0x10};

// One input: the simulated controller answers with the input's blocks and
// the tree is re-enumerated twice.
void runInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    DiscoveryTest::DiscoveryMachine machine;
    DiscoveryTest::SimController& controller = machine.addController();
    Sim::BmicControllerProfile profile;
    profile.drivesPresent = {0, 1, 2, 3};
    Sim::BmicLogicalDriveProfile first;
    first.number = 0;
    first.dataDrives = {0, 1};
    Sim::BmicLogicalDriveProfile second;
    second.number = 1;
    second.dataDrives = {2, 3};
    profile.logicalDrives = {first, second};
    profile.applyTo(*controller.bmic);
    for (unsigned record = 0; record < 32 && !input.done(); ++record) {
        const uint8_t opcode = Opcodes[input.u8() % sizeof Opcodes];
        controller.bmic->setBlock(opcode, input.bytes(input.u16() % 8193));
    }
    machine.plantAdapters();
    machine.reenumerate();
    machine.reenumerate();
}

// A record of an input: the answer of the sense `opcode`.
void appendRecord(std::vector<uint8_t>& input, uint8_t opcode, const std::vector<uint8_t>& answer)
{
    uint8_t selector = 0;
    while (Opcodes[selector] != opcode)
        ++selector;
    input.push_back(selector);
    input.push_back(uint8_t(answer.size() & 0xFF));
    input.push_back(uint8_t(answer.size() >> 8));
    input.insert(input.end(), answer.begin(), answer.end());
}

// An input of a controller that claims every feature of its identify
// answer, with four drives, each answering Identify Physical Device with
// phys and connectors: the reads of the controller's modes and of a
// drive's phys and connector bytes go the whole way, which the empty
// input's plain controller and drives without phys never go.
std::vector<uint8_t> featuredController()
{
    namespace Identify = Sim::BmicField::Identify;
    Sim::BmicControllerProfile profile;
    profile.maxLogicalUnits = 2;
    profile.maxPhysicalUnits = 4;
    profile.drivesPresent = {0, 1, 2, 3};
    std::vector<uint8_t> identify = profile.identifyController();
    // Every flag set; the counts, the firmware version, the drive maps and
    // the limits stay the profile's.
    const auto kept = [](std::size_t at) {
        return at < Identify::FirmwareVersion + 4 ||
               (at >= Identify::BigDrivePresentMap && at < Identify::BigNonDiskMap + 32) ||
               (at >= Identify::MaxLogicalUnits && at < Identify::OffsetToExtendedNonDiskMap + 4);
    };
    for (std::size_t at = 0; at < Identify::ExtendedMaps; ++at)
        if (!kept(at))
            identify[at] = 0xFF;
    namespace Device = Sim::BmicField::PhysicalDevice;
    constexpr std::size_t PhyCount = 194; // 16 bits
    std::vector<uint8_t> physicalDevice(Device::Size, 0);
    physicalDevice[PhyCount] = 4;
    physicalDevice[Device::ConnectorInfo] = 2; // the connector mode
    for (uint8_t i = 1; i < 5; ++i)
        physicalDevice[Device::ConnectorInfo + i] = i; // a connection per connector
    std::vector<uint8_t> input;
    appendRecord(input, Sim::BmicOpcode::IdentifyController, identify);
    appendRecord(input, Sim::BmicOpcode::IdentifyPhysicalDevice, physicalDevice);
    return input;
}

} // namespace

// The operations are registered and, before the first input, an empty
// input and one of a controller with every feature are run and a phy is
// made: what the process makes once (the registry, the values shared by
// every tree, each thread-local table's first touch) is then made outside
// every input, so an input that gives back all it made leaves nothing for
// the leak check to look into.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QorSystem::RegisterOperations();
    static const uint8_t nothing = 0;
    runInput(&nothing, 0);
    const std::vector<uint8_t> featured = featuredController();
    runInput(featured.data(), featured.size());
    // A phy made here, and kept, keeps the number values every phy shares.
    static const Schema::Phy* const phy = new Schema::Phy(0);
    (void)phy;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    runInput(data, size);
    return 0;
}
