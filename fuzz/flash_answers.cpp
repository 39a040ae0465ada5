// The flash path's controller answers from outside: the deferred-update
// status read-back (BMIC 27h) a queued drive update dumps to the debug
// log, an enclosure processor's identify fields (15h) and the I2C ids a
// controller's bus parameters (65h) offer for its NVRAM pass-through, each
// BMIC read of a simulated controller answered from the input in turn; and
// the dump of any bytes as a package or a status read-back.
#include "fuzz/FuzzInput.h"
#include "fuzz/InputBmicAnswers.h"
#include "operations/flash/drives/Fendrel.h"
#include "operations/flash/nvram/NvramDevices.h"
#include "operations/flash/drives/PhysicalDriveWriteDeferredUpdate.h"
#include "operations/flash/enclosures/SepIdentity.h"
#include "tests/support/rigs/ConfigRig.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr uint8_t DeferredUpdateStatus = 0x27;
constexpr uint8_t IdentifyPhysicalDrive = 0x15;
constexpr uint8_t BusParameters = 0x65;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    // A package or status block as the input gives it.
    const std::vector<uint8_t> dumped = input.bytes(input.u16());
    (void)Operations::Fendrel::dump(dumped.empty() ? nullptr : dumped.data(), dumped.size());

    ConfigTest::ControllerRig rig;
    const uint16_t number = input.u16();
    const auto drive = rig.drive(number, {{"ATTR_NAME_DEVICE_NUMBER", std::to_string(number)}});
    answerFromInput(*rig.bmic, input, {DeferredUpdateStatus, IdentifyPhysicalDrive, BusParameters});

    Operations::PhysicalDriveWriteDeferredUpdate().verify(*drive);

    Operations::SepIdentity identity;
    Operations::SepIdentity::read(rig.controller->getDevicePtr(), *rig.controller, number, identity);
    (void)identity.activePathPresent();
    (void)Operations::portCounts(identity.port);
    (void)Operations::boxCounts(identity.box);
    for (std::size_t path = 0; path < Operations::SepIdentity::Paths; ++path)
        (void)Operations::portCounts(identity.pathPort[path]);

    const std::vector<unsigned> ids = Operations::NvramDevices::busDevices(*rig.controller);
    (void)Operations::NvramDevices::capabilityOf({}, ids);
    return 0;
}
