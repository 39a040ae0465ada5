// Any bytes as a controller's answers to the four records of a logical
// drive's diagnostic data (identify, configuration, status, mirror pairs),
// each decoded as the logical drive's section decodes it, for the unit
// count the input gives: the assignment maps fill the assigned drive map
// the status and mirror-pair records are walked over, and the extended
// maps and arrays are read at the offsets the replies name. Every BMIC
// send is answered from the input (fuzz/AnsweringBmicController.h).
#include "fuzz/AnsweringBmicController.h"
#include "fuzz/CompositeWalk.h"
#include "fuzz/FuzzInput.h"
#include "operations/diagnostics/module/CommandModule.h"
#include "operations/diagnostics/decoders/logical/LogicalDriveCommandErrors.h"
#include "operations/diagnostics/decoders/logical/LogicalDriveDecoders.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/decoders/sensing/SenseDecoding.h"
#include "transport/bmic/BmicCommandTemplates.h"

#include <cstddef>
#include <cstdint>

namespace {

using Operations::ReadDeviceDiagnosticInfo;
using LogicalDriveDecoders::AssignedDriveMap;
using LogicalDriveDecoders::Stage;
namespace Records = LogicalDriveDiagnosticRecords;

template <class Trait>
void record(AnsweringBmicController& controller, const RegisteredStructures::Entry& name,
            const ReadDeviceDiagnosticInfo::CompositePtr& parent,
            AssignedDriveMap& assigned, const char* raid, void (*decode)(const Stage&))
{
    SenseLogicalDriveCommand<Trait> command(1);
    const ReadDeviceDiagnosticInfo::CompositePtr structure =
        SenseDecoding::decodeCommand(command, controller, name, parent);
    if (!structure)
        return;
    const Common::WireBytes reply = SenseDecoding::answerOf(command);
    decode({structure, reply, controller.maxPhysicalUnits(), assigned, raid});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Interface::CommandMod::InitializeModule(false);
    ReadDeviceDiagnosticInfo registersTheProxies; // once per process
    FuzzInput input(data, size);
    const unsigned short logicalUnits = input.u16();
    const unsigned short physicalUnits = input.u16();
    const char* raid = (input.u8() & 1) != 0 ? "ATTR_VALUE_RAID_1" : "ATTR_VALUE_RAID_50";
    AnsweringBmicController controller(input, logicalUnits, physicalUnits);
    const ReadDeviceDiagnosticInfo::CompositePtr parent(new Core::AttributeComposite());

    AssignedDriveMap assigned{};
    record<IdentifyLogicalDriveTrait>(controller, Records::IdentifyRecord, parent, assigned, raid,
                                      LogicalDriveDecoders::decodeIdentify);
    record<SenseLogicalDriveConfigurationTrait>(controller, Records::ConfigurationRecord, parent, assigned, raid,
                                                LogicalDriveDecoders::decodeConfiguration);
    record<SenseLogicalDriveStatusTrait>(controller, Records::StatusRecord, parent, assigned, raid,
                                         LogicalDriveDecoders::decodeStatus);
    record<MirrorDrivePairInfoTrait>(controller, Records::MirrorPairsRecord, parent, assigned, raid,
                                     LogicalDriveDecoders::decodeMirrorPairs);
    walkComposite(parent);
    return 0;
}
