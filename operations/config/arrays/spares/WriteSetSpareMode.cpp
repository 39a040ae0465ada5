/*
 * Availability is judged from the controller's published attributes, while the switch itself works
 * on the parameter block sensed from the controller. An accepted request passes from visit to
 * FlipPredictiveSpareMode, which changes one bit in a copy of that block and calls
 * AddOrClearSparesToRaid0Volumes before or after sending it, depending on the direction. One
 * OperationReturn is handed by reference through all these steps, and the walk over the logical
 * drives tests it before touching each one. Both block updates are read, modify and write: the
 * block is sensed, edited in place and sent back at its sensed size.
 */
#include "operations/config/arrays/spares/WriteSetSpareMode.h"

#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/module/ConfigModuleVocabulary.h"
#include "operations/config/controller/FilterConfiguredController.h"
#include "operations/config/plans/LogicalDriveMapField.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/logical/Array.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/logical/ArrayVocabulary.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "schema/search/DevicesDown.h"
#include "schema/filters/FilterChain.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/logical/LogicalDriveRecords.h"
#include "schema/logical/LogicalDriveVocabulary.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

#include <vector>

namespace Operations {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;
namespace Cfg = Interface::ConfigMod::ArrayController;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Ld = Interface::StorageMod::LogicalDrive;
namespace Status = Interface::KAVUMod::OperationReturn;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
using Schema::devicesDown;

// A byte offset into the parameter block, used for both the read and the write of the flags.
constexpr std::size_t DriveConfigurationFlags = Schema::ControllerParametersField::DriveConfigurationFlags;
constexpr uint8_t PredictiveSpareRebuild = 0x80;

// Reads the published attribute, not the controller itself. Any other value, or no attribute at
// all, counts as legacy.
bool predictiveEnabled(const Core::Device& controller)
{
    return controller.hasAttributeAndIs(Ctl::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                                        Ctl::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
}

bool isRaid0(const Core::Device& logicalDrive)
{
    return logicalDrive.hasAttributeAndIs(Ld::ATTR_NAME_RAID, Ld::ATTR_VALUE_RAID_0);
}

// Decides whether the mode may be switched at all. The controller's own conditions come before
// those of its arrays, and the answer carries the reason for a refusal.
class SpareModeFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        // A null device gets the same reason as a controller without support. The test must stay
        // ahead of the attribute reads below, which dereference the device.
        if (!device || !device->hasAttributeAndIs(Ctl::ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED,
                                                  Cfg::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SUPPORTED_TRUE)) {
            result = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED;
            return result;
        }
        const bool predictive = predictiveEnabled(*device);
        const bool roaming = device->hasAttributeAndIs(Ctl::ATTR_NAME_ROAMING_SPARES_SUPPORTED,
                                                       Ctl::ATTR_VALUE_ROAMING_SPARES_SUPPORTED_TRUE);
        FilterChain chain(device);
        chain.apply(FilterControllerStatus())
            .step([&](Core::FilterReturn& answer) {
                // The configured-controller test is left out when m_EnableKVXScripting is set; the
                // other tests apply either way.
                if (!Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableKVXScripting)
                    answer = FilterConfiguredController().applyImpl(device);
            })
            .step([&](Core::FilterReturn& answer) { arrayTests(device, predictive, roaming, answer); });
        return chain.result();
    }

private:
    // Each array's active spares, roaming RAID 0 drives and transformation.
    static void arrayTests(const Common::shared_ptr<Core::Device>& device, bool predictive, bool roaming,
                           Core::FilterReturn& result)
    {
        // The first reason found stands, and arrays are taken in turn. If the first array is
        // transforming and the second has an active spare on a RAID 0 logical drive, the answer is
        // the transforming reason, because the loop ends before the second array is looked at.
        for (const auto& arrayDevice : devicesDown(device, {{ATTR_NAME_TYPE, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY}})) {
            if (!result)
                break;
            const auto* array = dynamic_cast<const Schema::Array*>(arrayDevice.get());
            // Matters only while predictive is on, since the switch on offer is then the one to
            // legacy, which empties the spare maps of RAID 0 logical drives. An array whose spare
            // is active must not lose it that way. If the cast gave null only this test is
            // skipped; the two below work from the attributes.
            if (array != nullptr && predictive && array->activeSpareList().count() > 0) {
                for (const auto& drive : devicesDown(arrayDevice, {{ATTR_NAME_TYPE, Ld::ATTR_VALUE_TYPE_LOGICAL_DRIVE}})) {
                    if (!result)
                        break;
                    if (isRaid0(*drive))
                        result = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ACTIVE_SPARE;
                }
            }
            if (result && roaming && predictive) {
                // This search starts at the controller, not at the array in hand, so it covers the
                // RAID 0 logical drives of every array. The parent's rebuild mode then tells
                // whether the drive belongs to a roaming array.
                for (const auto& drive : devicesDown(device, {{ATTR_NAME_TYPE, Ld::ATTR_VALUE_TYPE_LOGICAL_DRIVE},
                                                              {Ld::ATTR_NAME_RAID, Ld::ATTR_VALUE_RAID_0}})) {
                    if (!result)
                        break;
                    // A logical drive without a parent cannot be tied to a rebuild mode and is
                    // passed over.
                    const Common::shared_ptr<Core::Device> parent = drive->pParent();
                    if (parent && parent->hasAttributeAndIs(Interface::StorageMod::Array::ATTR_NAME_SPARE_REBUILD_MODE,
                                                            Interface::StorageMod::Array::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING))
                        result = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ROAMING_SPARE_ARRAY_HAS_RAID_0_DRIVE;
                }
            }
            // Unlike the two tests above, this one applies in both modes: a transforming array
            // blocks the switch in either direction.
            if (result && arrayDevice->hasAttributeAndIs(Interface::ConfigMod::Array::ATTR_NAME_IS_ARRAY_TRANSFORMING,
                                                         Interface::ConfigMod::Array::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE))
                result = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING;
        }
    }
};

} // namespace

std::string WriteSetSpareMode::nameImpl() const { return Cfg::OPERATION_WRITE_SET_SPARE_MODE; }

Common::shared_ptr<Core::Filter> WriteSetSpareMode::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<SpareModeFilter>());
}

Common::shared_ptr<Core::Capability> WriteSetSpareMode::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    // Without a device the legacy mode is shown as current.
    const bool predictive = device && predictiveEnabled(*device);
    Common::shared_ptr<Core::Capability> mode = PolicyCapability::closedStringClass(Cfg::ATTR_NAME_SPARE_MODE);
    // The two flags are default and current. Legacy stays the default whatever the controller
    // reports; only the current mark moves, and exactly one of the two instances carries it.
    PolicyCapability::addInstance(*mode, Cfg::ATTR_VALUE_SPARE_MODE_LEGACY, true, !predictive);
    PolicyCapability::addInstance(*mode, Cfg::ATTR_VALUE_SPARE_MODE_PREDICTIVE_SPARE_REBUILD, false, predictive);
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(mode);
    return root;
}

Core::OperationReturn WriteSetSpareMode::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    // A missing argument and an unknown value are reported with different statuses, and both
    // return before anything is sent.
    if (!hasArgument(Cfg::ATTR_NAME_SPARE_MODE)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Cfg::ATTR_NAME_SPARE_MODE,
                                             result);
        return result;
    }
    const std::string requested = getArgValue(Cfg::ATTR_NAME_SPARE_MODE);
    const bool wantPredictive = requested == Cfg::ATTR_VALUE_SPARE_MODE_PREDICTIVE_SPARE_REBUILD;
    // Only the two published values are accepted, compared exactly, so wantPredictive being false
    // below can only mean that legacy was asked for.
    if (!wantPredictive && requested != Cfg::ATTR_VALUE_SPARE_MODE_LEGACY) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Cfg::ATTR_NAME_SPARE_MODE,
                                             result);
        return result;
    }
    if (wantPredictive != predictiveEnabled(controller))
        FlipPredictiveSpareMode(controller, result, wantPredictive);
    return result;
}

void WriteSetSpareMode::FlipPredictiveSpareMode(Schema::ArrayController& controller, Core::OperationReturn& result,
                                                bool predictive)
{
    BMICDevice& transport = controller;
    SenseControllerCommand<SenseControllerParametersTrait> sense;
    if (!WholeRecord::sense(sense, transport, result))
        return;
    // The command that sets the parameters carries the whole block, so every byte other than the
    // flags has to go back as it was sensed. The edit is made in this copy; parameters is a view
    // of it, and a write through the view is what the set command later sends.
    std::vector<unsigned char> block(sense.payload.bytes(), sense.payload.bytes() + sense.payload.size());
    Common::WireBytes parameters(block.data(), block.size());
    const uint8_t flags = parameters.u8(DriveConfigurationFlags);
    // The controller's own bit decides whether anything is to change: the
    // published mode may be older than the controller's.
    if (((flags & PredictiveSpareRebuild) != 0) == predictive)
        return;
    // Only the top bit changes: flags of 0x05 become 0x85 going predictive, and 0x85 becomes 0x05
    // going legacy. The cast is needed because the bit operations are carried out in int.
    parameters.set8(DriveConfigurationFlags, static_cast<uint8_t>(predictive ? flags | PredictiveSpareRebuild
                                                                              : flags & ~PredictiveSpareRebuild));
    SetControllerCommand<SetControllerParametersTrait> set(block.data(), block.size());
    // The order keeps RAID 0 logical drives from holding spares while the controller is in legacy
    // mode. Going predictive, a failure recorded by the set command also keeps the spares from
    // being handed out, as the walk stops at its first logical drive.
    if (predictive) {
        DeviceCommandReturn::executeCommand(set, transport, result);
        AddOrClearSparesToRaid0Volumes(controller, result, false);
    } else {
        AddOrClearSparesToRaid0Volumes(controller, result, true);
        DeviceCommandReturn::executeCommand(set, transport, result);
    }
}

void WriteSetSpareMode::AddOrClearSparesToRaid0Volumes(Schema::ArrayController& controller,
                                                       Core::OperationReturn& result, bool clear)
{
    const Core::DeviceList arrays =
        devicesDown(controller.getDevicePtr(), {{ATTR_NAME_TYPE, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY}});
    for (const auto& arrayDevice : arrays) {
        auto* array = dynamic_cast<Schema::Array*>(arrayDevice.get());
        if (array == nullptr)
            continue;
        // The same unit count sizes the spare map and drives every fit test, read and store below;
        // these must agree, or the maps would not match their place in the configuration.
        const unsigned short units = array->maxPhysicalUnits();
        // The array's spares at the placed length: a shorter map is padded
        // with zero bytes, a longer one cut.
        PhysicalDriveMap spares(LogicalDriveMapField::length(units));
        // When clearing, the map stays as constructed and names no drive. The one map serves all
        // RAID 0 logical drives of this array.
        if (!clear)
            for (std::size_t i = 0; i < spares.byteCount(); ++i)
                spares.setByteAt(i, array->spareDriveList().byteAt(i));
        for (const auto& driveDevice : devicesDown(arrayDevice, {{ATTR_NAME_TYPE, Ld::ATTR_VALUE_TYPE_LOGICAL_DRIVE}})) {
            // Tested before each logical drive, so a failure from the one before ends the walk,
            // including the arrays still to come.
            if (!result)
                return;
            auto* drive = dynamic_cast<Schema::LogicalDrive*>(driveDevice.get());
            // A logical drive that publishes no status is skipped just like a failed one, since
            // its state is unknown.
            if (drive == nullptr || !isRaid0(*drive) || !drive->hasAttribute(Ld::ATTR_NAME_STATUS) ||
                drive->hasAttributeAndIs(Ld::ATTR_NAME_STATUS, Ld::ATTR_VALUE_STATUS_FAILED))
                continue;
            BMICDevice& transport = *drive;
            SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(drive->logicalDriveNumber());
            // The continue does not carry on past a recorded failure: the test at the top of the
            // loop sees it and returns.
            if (!DeviceCommandReturn::executeCommand(sense, transport, result))
                continue;
            std::vector<unsigned char> block(sense.payload.bytes(), sense.payload.bytes() + sense.payload.size());
            Common::WireBytes configuration(block.data(), block.size());
            const LogicalDriveMapField& data = dataDriveMapField();
            const LogicalDriveMapField& spare = spareDriveMapField();
            // Both maps are checked before either is touched, so a configuration too short for one
            // of them is never partly edited. The return ends the whole run, not just this array.
            if (!data.fitsIn(configuration, units) || !spare.fitsIn(configuration, units)) {
                result.Receive(Core::Attribute(Status::ATTR_NAME_STATUS, Status::ATTR_VALUE_STATUS_FAILURE));
                return;
            }
            // The data drives are stored back as read; the spare map is the only one given a new
            // value.
            const PhysicalDriveMap dataDrives = data.read(configuration, units);
            data.store(configuration, units, dataDrives);
            spare.store(configuration, units, spares);
            SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(drive->logicalDriveNumber(), block.data(),
                                                                         block.size());
            DeviceCommandReturn::executeCommand(set, transport, result);
        }
    }
}

} // namespace Operations
