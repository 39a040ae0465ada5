// Any bytes as a controller's answers to the sense and identify decoders of
// the diagnostic data (subsystem parameters, monitoring status, identify
// physical drive, cache configuration status, controller parameters with
// their identify probe, maintenance, expansion ability, erase progress): each BMIC send takes from the input a status byte
// (low bits: completed, underrun, CHECK CONDITION with sense, not
// delivered), a length and that many bytes, cut to the room the request
// gives; the learned read size comes from the input too, so buffers grow
// past their layouts. The input also places one extended array in the
// last reply.
#include "fuzz/AnsweringBmicController.h"
#include "fuzz/CompositeWalk.h"
#include "fuzz/FuzzInput.h"
#include "operations/diagnostics/module/CommandModule.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/decoders/sensing/SenseDecoding.h"
#include "operations/diagnostics/decoders/sensing/SenseEnrichment.h"
#include "transport/bmic/BMICDevice.h"
#include "transport/bmic/BmicCommand.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "common/text/CompoundList.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/ModRoot.h"

#include <cstddef>
#include <cstdint>
#include <map>

namespace {
constexpr auto& Maintenance = RegisteredStructures::registered("MAINTENANCE_OPERATION");
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Operations::ReadDeviceDiagnosticInfo;
    Interface::CommandMod::InitializeModule(false);
    ReadDeviceDiagnosticInfo registersTheProxies; // once per process
    FuzzInput input(data, size);
    AnsweringBmicController controller(input);
    const ReadDeviceDiagnosticInfo::CompositePtr parent(new Core::AttributeComposite());
    ReadDeviceDiagnosticInfo::GetSenseSubsystemInformation(controller, parent);
    ReadDeviceDiagnosticInfo::GetSenseMNPStatus(controller, parent);
    ReadDeviceDiagnosticInfo::GetIdentifyPhysicalDrive(controller, parent, input.u16());
    ReadDeviceDiagnosticInfo::GetSenseControllerCacheConfigStatus(controller, parent);
    // A controller device without attributes: no rapid rebuild.
    static const Common::shared_ptr<Core::Device> bare = (new Schema::ModRoot())->getDevicePtr();
    ReadDeviceDiagnosticInfo::GetSenseControllerParameters(*bare, controller, parent);
    ReadDeviceDiagnosticInfo::GetSenseMaintenance(controller, parent);
    Common::CompoundList listed(false);
    for (const char* number : {"0", "5", "31", "32", "63"})
        listed.Add(number);
    ReadDeviceDiagnosticInfo::GetSenseExpansionAbility(controller, parent, listed);
    ReadDeviceDiagnosticInfo::GetSenseEraseProgress(controller, parent);
    // The bus parameters of a location, after their SAS-support probe.
    const unsigned char target = input.u8();
    const unsigned char bus = input.u8();
    ReadDeviceDiagnosticInfo::GetSenseBusParameters(controller, parent, target, bus);

    SenseControllerCommand<SenseMaintenanceTrait> command;
    const ReadDeviceDiagnosticInfo::CompositePtr structure =
        SenseDecoding::decodeCommand(command, controller, Maintenance, parent);
    if (structure) {
        const uint16_t offset = input.u16();
        const uint16_t count = input.u16();
        SenseEnrichment::addExtendedMember(structure, SenseDecoding::answerOf(command),
                                           {"bExtendedMaintenanceFlags", offset, count, (input.u8() & 1u) + 1u,
                                            Core::AttributeValue(offset),
                                            Core::AttributeValue(static_cast<unsigned long>(count))});
    }
    walkComposite(parent);
    return 0;
}
