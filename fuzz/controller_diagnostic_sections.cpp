// Any bytes as a controller's answers to the sections of its own
// diagnostic data: the identify reply's named members (flags, drive maps,
// redundancy codes and, for the unit count the input gives, the extended
// drive maps at the offsets the reply names and the encryption status),
// the surface status with its extended arrays, the power modes and both
// local NVRAM forms. Every BMIC send is answered from the input
// (fuzz/AnsweringBmicController.h).
#include "fuzz/AnsweringBmicController.h"
#include "fuzz/CompositeWalk.h"
#include "fuzz/FuzzInput.h"
#include "operations/diagnostics/module/CommandModule.h"
#include "operations/diagnostics/decoders/controller/IdentifyControllerDecoders.h"
#include "operations/diagnostics/decoders/controller/LocalNvramDump.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/decoders/sensing/SenseDecoding.h"
#include "transport/bmic/BmicCommandTemplates.h"

#include <cstddef>
#include <cstdint>

namespace {
constexpr auto& Identify = RegisteredStructures::registered("IDENTIFY_CONTROLLER");
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Operations::ReadDeviceDiagnosticInfo;
    Interface::CommandMod::InitializeModule(false);
    ReadDeviceDiagnosticInfo registersTheProxies; // once per process
    FuzzInput input(data, size);
    const unsigned short logicalUnits = input.u16();
    const unsigned short physicalUnits = input.u16();
    AnsweringBmicController controller(input, logicalUnits, physicalUnits);
    const ReadDeviceDiagnosticInfo::CompositePtr parent(new Core::AttributeComposite());

    SenseControllerCommand<IdentifyControllerTrait> identify;
    const ReadDeviceDiagnosticInfo::CompositePtr structure =
        SenseDecoding::decodeCommand(identify, controller, Identify, parent);
    if (structure)
        IdentifyControllerDecoders::decode(structure, SenseDecoding::answerOf(identify), physicalUnits);
    ReadDeviceDiagnosticInfo::GetSenseSurfaceStatus(controller, parent);
    ReadDeviceDiagnosticInfo::GetPowerModeData(controller, parent);
    LocalNvram::addDump(LocalNvram::Form::Dravik, controller, parent);
    LocalNvram::addDump(LocalNvram::Form::Dozner, controller, parent);
    walkComposite(parent);
    return 0;
}
