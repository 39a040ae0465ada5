// The diagnostic data of a logical drive: its identify, configuration and
// status records, each decoded, then (on a controller with split-mirror
// support, for the mirrored and multi-group RAID levels) its mirror-pair
// record, and its identification pages. The four records are read through
// the drive's own BMIC face, addressed by its drive number; a failed read
// leaves its error node and the visit goes on. The configuration's
// assignment maps give the drives the status and mirror-pair records are
// walked over.
#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/diagnostics/decoders/logical/LogicalDriveCommandErrors.h"
#include "operations/diagnostics/decoders/logical/LogicalDriveDecoders.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/decoders/sensing/SenseDecoding.h"
#include "schema/controllers/ArrayController.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/logical/LogicalDriveVocabulary.h"
#include "transport/bmic/BmicCommandTemplates.h"

#include <string>

namespace Operations {

namespace {

namespace Ld = Interface::StorageMod::LogicalDrive;
using LogicalDriveDecoders::AssignedDriveMap;
using LogicalDriveDecoders::Stage;

// The levels whose drives have a pair or a parity group, in the order
// they are compared.
constexpr const char* PairedLevels[] = {"ATTR_VALUE_RAID_1",     "ATTR_VALUE_RAID_10", "ATTR_VALUE_RAID_1ZDQ",
                                        "ATTR_VALUE_RAID_10ZDQ", "ATTR_VALUE_RAID_50", "ATTR_VALUE_RAID_60"};

// The array controller below the drive's storage system; null for none.
const Schema::ArrayController* arrayControllerOf(Schema::LogicalDrive& drive, Common::shared_ptr<Core::Device>& held)
{
    const Common::shared_ptr<Core::Device> system = storageSystemFinder(drive.getDevicePtr());
    if (!system)
        return nullptr;
    Core::DeviceFinder finder(system);
    finder.AddAttribute(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE,
                                        std::string(Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)));
    held = finder.find(Core::DeviceFinder::DOWN);
    return dynamic_cast<const Schema::ArrayController*>(held.get());
}

bool mirrorGate(const Schema::ArrayController* controller, const Schema::LogicalDrive& drive)
{
    if (controller == nullptr || !controller->splitMirrorSupport() || !drive.hasAttribute(Ld::ATTR_NAME_RAID))
        return false;
    const std::string level = drive.getValueFor(Ld::ATTR_NAME_RAID);
    for (const char* paired : PairedLevels)
        if (level == paired)
            return true;
    return false;
}

// Sends one record's read and, when it completed, decodes the reply with
// `decode`.
template <class Command>
void addRecord(Schema::LogicalDrive& drive, unsigned short number, const RegisteredStructures::Entry& record,
               const ReadDeviceDiagnosticInfo::CompositePtr& node, AssignedDriveMap& assigned,
               void (*decode)(const Stage&))
{
    Command command(number);
    const ReadDeviceDiagnosticInfo::CompositePtr structure = SenseDecoding::decodeCommand(command, drive, record, node);
    if (!structure)
        return;
    const Common::WireBytes reply = SenseDecoding::answerOf(command);
    decode({structure, reply, drive.maxPhysicalUnits(), assigned, drive.getValueFor(Ld::ATTR_NAME_RAID)});
}

} // namespace

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::LogicalDrive& drive)
{
    CompositePtr node;
    Core::OperationReturn result = frame(drive, Ld::ATTR_VALUE_TYPE_LOGICAL_DRIVE, node);
    Common::shared_ptr<Core::Device> held;
    const Schema::ArrayController* controller = arrayControllerOf(drive, held);
    const unsigned short number = drive.logicalDriveNumber();

    namespace Records = LogicalDriveDiagnosticRecords;
    AssignedDriveMap assigned{};
    addRecord<Records::Identify>(drive, number, Records::IdentifyRecord, node, assigned,
                                 LogicalDriveDecoders::decodeIdentify);
    assigned.fill(0);
    addRecord<Records::Configuration>(drive, number, Records::ConfigurationRecord, node, assigned,
                                      LogicalDriveDecoders::decodeConfiguration);
    addRecord<Records::Status>(drive, number, Records::StatusRecord, node, assigned,
                               LogicalDriveDecoders::decodeStatus);
    if (mirrorGate(controller, drive))
        addRecord<Records::MirrorPairs>(drive, number, Records::MirrorPairsRecord, node, assigned,
                                        LogicalDriveDecoders::decodeMirrorPairs);
    GetVPDPage80(drive, node);
    GetVPDPage83(drive, node);
    return result;
}

} // namespace Operations
