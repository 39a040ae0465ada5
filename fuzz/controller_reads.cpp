// A framework-family controller's answers from outside: a simulated
// controller with two logical drives on four drives answers the BMIC senses
// the discoveries and information reads send (identify, logical-drive
// status and configuration, physical devices, bus and subsystem
// information, parameters, surface and erase status, MNP statistics, the
// physical-device report) with blocks from the input, and the whole
// framework tree is re-enumerated twice through the real operations, as
// the back end registers them.
#include "RaidModel/Implementation/Qor/QorSystem.h"
#include "fuzz/FuzzInput.h"
#include "schema/Phy.h"
#include "tests/operations/discovery/DiscoveryMachine.h"
#include "tests/sim/BmicControllerProfile.h"

#include <cstddef>
#include <cstdint>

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

} // namespace

// The operations are registered, an empty input is run once and a phy is
// made, before the first input: what the process makes once (the registry,
// the values shared by every tree) is then made outside every input, so an
// input that gives back all it made leaves nothing for the leak check to
// look into.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QorSystem::RegisterOperations();
    static const uint8_t nothing = 0;
    runInput(&nothing, 0);
    // The empty input finds no phys: one made here, and kept, makes the
    // number values every phy shares.
    static const Schema::Phy* const phy = new Schema::Phy(0);
    (void)phy;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    runInput(data, size);
    return 0;
}
