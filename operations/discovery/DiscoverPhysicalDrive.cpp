/*
 * Finds the physical drives of an array controller or of one drive cage and hands each to the
 * visited device, typed by its use. Drive numbers are gathered into maps from the identify reply,
 * the bare arrays and a scan of the logical drives. Set subtraction then settles which are
 * unassigned or transient, and classify makes a drive of each number. The subtractions need the
 * scan and bare-array maps complete, so their order after those steps matters. The scan's maps are
 * kept with the senses, so a later pass can recall them instead of scanning again.
 */
#include "operations/discovery/DiscoverPhysicalDrive.h"

#include "core/DeviceFinder.h"
#include "core/KAVUModVocabulary.h"
#include "operations/discovery/BareArrays.h"
#include "operations/discovery/BoxedDrives.h"
#include "operations/discovery/ControllerAnswerFields.h"
#include "operations/discovery/EnumerationSenses.h"
#include "operations/discovery/KeptDriveScan.h"
#include "operations/discovery/LogicalDriveScan.h"
#include "schema/Array.h"
#include "schema/ArrayControllerVocabulary.h"
#include "schema/ArrayVocabulary.h"
#include "schema/ControllerFinders.h"
#include "schema/DeviceCommandReturn.h"
#include "schema/DriveCageVocabulary.h"
#include "schema/DriveMapTemplates.h"
#include "schema/PhysicalDrive.h"
#include "schema/PhysicalDriveVocabulary.h"
#include "transport/BmicCommandTemplates.h"
#include "transport/DeviceIterators.h"
#include "transport/WireBytes.h"

namespace Operations {

namespace Controller = Interface::StorageMod::ArrayController;
namespace Drive = Interface::StorageMod::PhysicalDrive;
using Core::SysMod::WireBytes;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;

namespace {

// What the kept sets of a logical-drive scan are kept as (see
// EnumerationSenses::derivedKey).
constexpr uint8_t KeptScanKind = 1;

// The working sets of one pass, each sized for the controller.
struct DriveSets {
    // The other maps are copied from caged while it is still empty, which gives them all the same
    // size. This relies on caged being declared first, because members are initialised in
    // declaration order.
    explicit DriveSets(unsigned short maxPhysicalUnits)
        : caged(Schema::emptyPhysicalDriveMap(maxPhysicalUnits)), data(caged), transient(caged), spare(caged),
          activeSpare(caged), bareData(caged), bareSpare(caged), unassigned(caged)
    {
    }
    PhysicalDriveMap caged, data, transient, spare, activeSpare, bareData, bareSpare, unassigned;
};

// The data drives and spares of the arrays below the controller that hold
// no logical drive and are not marked deleted.
void addBareArrayDrives(const Common::shared_ptr<Core::Device>& controller, DriveSets& sets)
{
    for (const Schema::Array* array : bareArraysBelow(controller, false)) {
        sets.bareData.orIn(array->dataDriveList());
        sets.bareSpare.orIn(array->spareDriveList());
    }
}

struct HbaState {
    bool hbaMode = false;
    bool pending = false;
};

// Judges the current and the pending mode separately: each goes by its own mode attribute when the
// controller has it, and otherwise by the HBA enabled flag. With neither mode attribute and the
// flag true, both come out true. Without a controller both stay false.
HbaState hbaStateOf(const Common::shared_ptr<Core::Device>& controller)
{
    HbaState state;
    if (!controller)
        return state;
    const bool enabled =
        controller->hasAttributeAndIs(Controller::ATTR_NAME_HBA_MODE_ENABLED, Controller::ATTR_VALUE_HBA_MODE_ENABLED_TRUE);
    state.hbaMode = controller->hasAttribute(Controller::ATTR_NAME_CONTROLLER_MODE)
                        ? controller->hasAttributeAndIs(Controller::ATTR_NAME_CONTROLLER_MODE,
                                                        Controller::ATTR_VALUE_CONTROLLER_MODE_HBA)
                        : enabled;
    state.pending = controller->hasAttribute(Controller::ATTR_NAME_PENDING_CONTROLLER_MODE)
                        ? controller->hasAttributeAndIs(Controller::ATTR_NAME_PENDING_CONTROLLER_MODE,
                                                        Controller::ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA)
                        : enabled;
    return state;
}

// The new drive for number n, or none when n is in no set.
Schema::PhysicalDrive* classify(uint64_t n, const std::string& handle, const DriveSets& sets, const HbaState& hba)
{
    const unsigned short number = static_cast<unsigned short>(n);
    // Data use is tested before spare use, so a number in both kinds of set becomes a data drive.
    // A number in transient alone is typed DATA_DRIVE and told apart by the attribute below.
    if (sets.data.isSet(n) || sets.bareData.isSet(n) || sets.transient.isSet(n)) {
        auto* drive = new Schema::PhysicalDrive(
            handle, number, sets.bareData.isSet(n) ? Schema::PhysicalDrive::BARE_ARRAY_DATA_DRIVE
                                                   : Schema::PhysicalDrive::DATA_DRIVE);
        if (sets.transient.isSet(n))
            drive->Receive(Core::Attribute(Drive::ATTR_NAME_TRANSIENT_DATA_DRIVE, Drive::ATTR_VALUE_TRANSIENT_DATA_DRIVE_TRUE));
        return drive;
    }
    if (sets.spare.isSet(n) || sets.bareSpare.isSet(n)) {
        auto* drive = new Schema::PhysicalDrive(
            handle, number, sets.bareSpare.isSet(n) ? Schema::PhysicalDrive::BARE_ARRAY_SPARE_DRIVE
                                                    : Schema::PhysicalDrive::SPARE_DRIVE);
        // Published on every spare, as true or as false, so the attribute's presence alone does
        // not mean that the spare is active.
        drive->Receive(Core::Attribute(Drive::ATTR_NAME_IS_ACTIVE_SPARE, sets.activeSpare.isSet(n)
                                                                              ? Drive::ATTR_VALUE_IS_ACTIVE_SPARE_TRUE
                                                                              : Drive::ATTR_VALUE_IS_ACTIVE_SPARE_FALSE));
        return drive;
    }
    if (!sets.unassigned.isSet(n))
        return nullptr;
    // The current mode outranks the pending one: with both set to HBA the drive is an
    // HBA_MODE_DRIVE, not a pending one.
    const Schema::PhysicalDrive::EnDriveType type = hba.hbaMode   ? Schema::PhysicalDrive::HBA_MODE_DRIVE
                                                    : hba.pending ? Schema::PhysicalDrive::HBA_MODE_PENDING_DRIVE
                                                                  : Schema::PhysicalDrive::UNASSIGNED_DRIVE;
    return new Schema::PhysicalDrive(handle, number, type);
}

} // namespace

// Adds the drives used by the logical drives to the caller's four maps, leaving bits already set
// there in place. The maps come from a kept scan if one can be recalled, otherwise from a new
// scan. Nothing is done when result already holds a failure.
void DiscoverPhysicalDrive::DiscoverDataAndSpareDrives(BMICDevice& bmic,
                                                       const Common::copy_ptr<_IDENTIFY_CONTROLLER>& identify,
                                                       PhysicalDriveMap& data, PhysicalDriveMap& transient,
                                                       PhysicalDriveMap& spare, PhysicalDriveMap& activeSpare,
                                                       Core::OperationReturn& result,
                                                       const EnumerationSenses& senses)
{
    if (!result)
        return;
    const unsigned short maxPhysical = bmic.maxPhysicalUnits();
    const WireBytes identifyBytes(identify.bytes(), identify.size());
    const unsigned int configured = configuredLogicalDrives(identifyBytes);
    const unsigned int limit = bmic.maxLogicalUnits();
    // Each map takes its byte count from the caller's matching one, so the merge at the end joins
    // maps of equal size.
    ScannedDriveSets found{PhysicalDriveMap(data.byteCount()), PhysicalDriveMap(transient.byteCount()),
                           PhysicalDriveMap(spare.byteCount()), PhysicalDriveMap(activeSpare.byteCount())};
    // The sets rest on the kept senses alone: a scan of this run that read
    // the same answers left them beside the answers.
    const uint32_t key = EnumerationSenses::derivedKey(KeptScanKind, maxPhysical);
    std::string kept;
    // The configured count and the limit are the same two values that keptScanText is given below.
    // Kept text that readKeptScan refuses leads to a new scan, just as a missing entry does.
    const bool recalled = senses.recall(key, kept) && readKeptScan(kept, configured, limit, found);
    if (!recalled) {
        scanLogicalDrives(bmic, identifyBytes, result,
                          [&](unsigned short number, ConfigurationSense& configuration, StatusSense& status) {
                              const WireBytes config = answerOf(configuration);
                              // Zero assigned drives means that no logical drive has this number,
                              // so its maps are not read and the callback answers false.
                              if (config.le16(ConfigurationField::AssignedDrives) == 0)
                                  return false;
                              found.data.orIn(AnswerMap::DataDrives.read(config, maxPhysical));
                              found.spare.orIn(AnswerMap::SpareDrives.read(config, maxPhysical));
                              found.activeSpare.orIn(AnswerMap::ActiveSpares.read(answerOf(status), maxPhysical));
                              // The second command is sent only when bit 0x02 is set: flags of
                              // 0x03 lead to it, flags of 0x01 do not.
                              if ((config.u8(ConfigurationField::ConfigurationFlags) &
                                   ConfigurationField::OriginalConfiguration) == 0)
                                  return true;
                              OriginalConfigurationSense original(number);
                              if (senses.execute<SenseOriginalLogicalDriveConfigurationTrait>(original, bmic, number,
                                                                                              result)) {
                                  const WireBytes before = answerOf(original);
                                  // Takes all drives of the original configuration, including
                                  // those still in use; discover removes the latter. With an
                                  // original {1, 2, 3} and a current {2, 3, 4}, this adds {1, 2,
                                  // 3} and the subtraction leaves {1}.
                                  if (before.le16(ConfigurationField::AssignedDrives) != 0)
                                      found.transient.orIn(AnswerMap::DataDrives.read(before, maxPhysical));
                              }
                              return true;
                          },
                          senses);
        // Only a whole scan is kept; a failed one leaves what it found so
        // far, as it always did.
        if (result) {
            const std::string text = keptScanText(configured, limit, found);
            senses.remember(key, reinterpret_cast<const unsigned char*>(text.data()), text.size());
        }
    }
    // The merge also runs after a failed scan, so the caller must check result before relying on
    // the maps.
    data.orIn(found.data);
    transient.orIn(found.transient);
    spare.orIn(found.spare);
    activeSpare.orIn(found.activeSpare);
}

Core::OperationReturn DiscoverPhysicalDrive::visit(Schema::ArrayController& controller)
{
    // The same object serves both as the device that receives the drives and as the one the BMIC
    // commands go through.
    return discover(controller, controller);
}

Core::OperationReturn DiscoverPhysicalDrive::visit(Schema::DriveCage& cage) { return discover(cage, cage); }

Core::OperationReturn DiscoverPhysicalDrive::discover(Core::Device& device, BMICDevice& bmic)
{
    Core::OperationReturn result;
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device.getDevicePtr());
    const EnumerationSenses senses(*this, controller.get());
    IdentifySense identify;
    // The drive maps below are read from this reply, so a failure ends the visit before any drive
    // is created.
    if (!senses.execute<IdentifyControllerTrait>(identify, bmic, 0, result))
        return result;
    const WireBytes reply = answerOf(identify);
    const unsigned short maxPhysical = bmic.maxPhysicalUnits();
    DriveSets sets(maxPhysical);

    const std::string type = device.getValueFor(ATTR_NAME_TYPE);
    const bool cage = type == Interface::StorageMod::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE;
    // The map caged has two roles: for a cage it holds the drives to report, for a controller the
    // boxed drives to leave out. The loop below tests it accordingly.
    if (cage) {
        if (const auto* visited = dynamic_cast<const Schema::DriveCage*>(&device))
            sets.caged.assign(visited->installedDriveList());
    } else {
        addBoxedDrives(bmic, reply, sets.caged, senses);
    }

    addBareArrayDrives(controller, sets);
    DiscoverDataAndSpareDrives(bmic, identify.payload, sets.data, sets.transient, sets.spare, sets.activeSpare,
                               result, senses);
    // After a failed scan the maps may be partial, and drives in use would then look unassigned,
    // so no drive is created.
    if (!result)
        return result;

    // Starts from all drives present and removes those in use and the non-disk devices. Present {0
    // to 5}, data {0, 1}, spare {2} and non-disk {5} leave {3, 4}.
    sets.unassigned.assign(AnswerMap::DrivesPresent.read(reply, maxPhysical));
    // Transient drives are not removed here. One that stays in both maps is still typed as a data
    // drive, because classify tests transient before unassigned.
    for (const PhysicalDriveMap* taken :
         {&sets.data, &sets.bareData, &sets.spare, &sets.bareSpare})
        sets.unassigned.subtract(*taken);
    sets.unassigned.subtract(AnswerMap::NonDiskDevices.read(reply, maxPhysical));
    // A drive with a current role no longer counts as transient. Active spares are removed as
    // well, so a spare standing in for a failed drive is not marked transient.
    for (const PhysicalDriveMap* current :
         {&sets.data, &sets.bareData, &sets.spare, &sets.bareSpare, &sets.activeSpare})
        sets.transient.subtract(*current);
    const HbaState hba = hbaStateOf(controller);

    auto* owner = dynamic_cast<Schema::ArrayController*>(controller.get());
    // The device iterator needs an ArrayController. Without one the visit ends with the result so
    // far and no drives.
    if (owner == nullptr)
        return result;
    const bool onController = type == Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
    PhysicalDeviceIterator devices = senses.physicalDevices(*owner);
    for (uint64_t n = 0; n < sets.data.size(); ++n) {
        // On a controller the caged numbers are skipped, in a cage the others are. With caged {4},
        // the controller passes over 4 and the cage takes only 4. A device of any other type gets
        // no drives.
        if (onController ? sets.caged.isSet(n) : !(cage && sets.caged.isSet(n)))
            continue;
        // Tested before the handle is looked up, so numbers without a use cost no lookup. Being in
        // activeSpare alone is not enough, as classify makes no drive from that map.
        const bool known = sets.data.isSet(n) || sets.bareData.isSet(n) || sets.transient.isSet(n) ||
                           sets.spare.isSet(n) || sets.bareSpare.isSet(n) || sets.unassigned.isSet(n);
        if (!known)
            continue;
        const unsigned short number = static_cast<unsigned short>(n);
        const std::string* handle = &devices.find(number);
        // An empty handle from find means that the iterator has none for this number, so
        // GetDeviceInfo is asked instead. The pointer refers to a string held elsewhere and is
        // used before the next lookup.
        if (handle->empty())
            handle = &devices.GetDeviceInfo(*owner, number, 0);
        // The drive comes back as a plain pointer, and the shared pointer made here becomes its
        // first owner.
        if (Schema::PhysicalDrive* drive = classify(n, *handle, sets, hba))
            device.receive(Common::shared_ptr<Core::Device>(drive));
    }
    return result;
}

} // namespace Operations
