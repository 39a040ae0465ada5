/*
 * Works out which physical drives belong below a controller or a drive cage by combining sets of
 * drive numbers, then hangs them there. Both visit methods lead to discover, which fills the sets
 * from the controller's answers and from arrays already in the device tree, subtracts them from
 * one another, and only then walks the numbers. For each number that belongs to the visited
 * device, classify turns set membership into a drive type, and DriveReceiver refreshes the child
 * of that number or makes a new one. The subtraction has to lie between filling and walking,
 * because classify takes the sets as it finds them.
 */
#include "operations/discovery/drives/DiscoverPhysicalDrive.h"

#include "common/containers/RememberedCast.h"
#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/discovery/logical/BareArrays.h"
#include "operations/discovery/drives/BoxedDrives.h"
#include "operations/discovery/ControllerAnswerFields.h"
#include "operations/discovery/senses/EnumerationSenses.h"
#include "operations/discovery/senses/KeptDriveScan.h"
#include "operations/discovery/senses/LogicalDriveScan.h"
#include "schema/logical/Array.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/logical/ArrayVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/enclosures/DriveCageVocabulary.h"
#include "schema/drivemaps/DriveMapTemplates.h"
#include "schema/drives/PhysicalDrive.h"
#include "schema/drives/PhysicalDriveVocabulary.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/devices/DeviceIterators.h"
#include "common/bytes/WireBytes.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Operations {

namespace Controller = Interface::StorageMod::ArrayController;
namespace Drive = Interface::StorageMod::PhysicalDrive;
using Common::WireBytes;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;

namespace {

// What the kept sets of a logical-drive scan are kept as (see
// EnumerationSenses::derivedKey).
constexpr uint8_t KeptScanKind = 1;

// The working sets of one pass, each sized for the controller.
struct DriveSets {
    explicit DriveSets(unsigned short maxPhysicalUnits)
        : caged(Schema::emptyPhysicalDriveMap(maxPhysicalUnits)), data(caged), transient(caged), spare(caged),
          activeSpare(caged), bareData(caged), bareSpare(caged), unassigned(caged)
    {
    }
    // Members are initialised in the order they are declared here, whatever the constructor's list
    // says. caged has to stay first, since the others are copied from it while it is still empty.
    // The copies also share its size, so discover can take data.size() as the bound for the whole
    // walk.
    PhysicalDriveMap caged, data, transient, spare, activeSpare, bareData, bareSpare, unassigned;
};

// The data drives and spares of the arrays below the controller that hold
// no logical drive and are not marked deleted.
void addBareArrayDrives(const Common::shared_ptr<Core::Device>& controller, DriveSets& sets)
{
    for (const Schema::Array* array : bareArraysBelow(controller, false)) {
        // Kept apart from data and spare, so that classify can give these drives the bare-array
        // types.
        sets.bareData.orIn(array->dataDriveList());
        sets.bareSpare.orIn(array->spareDriveList());
    }
}

struct HbaState {
    bool hbaMode = false;
    bool pending = false;
};

// A mode attribute that is present decides alone; HBA_MODE_ENABLED only stands in for one that is
// absent. With a controller mode other than HBA, hbaMode is false even where HBA_MODE_ENABLED is
// true. Without a controller both modes stay false.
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

// What the sets make of drive number n: its type and the one attribute
// its type brings (none for an unassigned or HBA-mode drive).
struct Classified {
    bool found = false;
    Schema::PhysicalDrive::EnDriveType type = Schema::PhysicalDrive::UNASSIGNED_DRIVE;
    const char* name = nullptr;
    const char* value = nullptr;
};

// The tests run in order of precedence: data, then spare, then the rest. A number in both data and
// spare comes out as a data drive, and so does a transient one that is also in unassigned. found
// can turn false only in the last step.
Classified classify(uint64_t n, const DriveSets& sets, const HbaState& hba)
{
    Classified drive;
    drive.found = true;
    if (sets.data.isSet(n) || sets.bareData.isSet(n) || sets.transient.isSet(n)) {
        drive.type = sets.bareData.isSet(n) ? Schema::PhysicalDrive::BARE_ARRAY_DATA_DRIVE
                                            : Schema::PhysicalDrive::DATA_DRIVE;
        // By the time discover classifies, drives in current use are out of transient, so this
        // marks the ones that only an original configuration names.
        if (sets.transient.isSet(n)) {
            drive.name = Drive::ATTR_NAME_TRANSIENT_DATA_DRIVE;
            drive.value = Drive::ATTR_VALUE_TRANSIENT_DATA_DRIVE_TRUE;
        }
        return drive;
    }
    if (sets.spare.isSet(n) || sets.bareSpare.isSet(n)) {
        drive.type = sets.bareSpare.isSet(n) ? Schema::PhysicalDrive::BARE_ARRAY_SPARE_DRIVE
                                             : Schema::PhysicalDrive::SPARE_DRIVE;
        // A spare takes this attribute in either case: one that is not active says so with an
        // explicit false.
        drive.name = Drive::ATTR_NAME_IS_ACTIVE_SPARE;
        drive.value = sets.activeSpare.isSet(n) ? Drive::ATTR_VALUE_IS_ACTIVE_SPARE_TRUE
                                                : Drive::ATTR_VALUE_IS_ACTIVE_SPARE_FALSE;
        return drive;
    }
    drive.found = sets.unassigned.isSet(n);
    // The current mode goes before the pending one. Where HBA_MODE_ENABLED stands in for both,
    // both are true and the drive becomes an HBA-mode drive, not a pending one.
    drive.type = hba.hbaMode   ? Schema::PhysicalDrive::HBA_MODE_DRIVE
                 : hba.pending ? Schema::PhysicalDrive::HBA_MODE_PENDING_DRIVE
                               : Schema::PhysicalDrive::UNASSIGNED_DRIVE;
    return drive;
}

// The drives a pass finds below `device`, made or found again. A drive
// found again takes what a new drive merged into it would give it (every
// attribute cleared, then the new drive's), made in place when its type
// stays the same: no drive is built only to be merged and dropped.
class DriveReceiver {
public:
    explicit DriveReceiver(Core::Device& device) : m_device(device)
    {
        // The drives among the children by number, each number's in child
        // order: the first of a number is the one a merge would find.
        for (Core::Device::ChildIterator it = device.beginChild(); it != device.endChild(); ++it)
            if (const auto* drive = Common::rememberedCast<const Schema::PhysicalDrive>(it->get()))
                m_known.push_back(Known{*it, drive});
        // The sort has to be stable: children of equal number keep their child order, so the
        // search in receive lands on the first of them.
        std::stable_sort(m_known.begin(), m_known.end(), [](const Known& a, const Known& b) {
            return a.drive->physicalDriveNumber() < b.drive->physicalDriveNumber();
        });
    }

    void receive(unsigned short number, const std::string& handle, const Classified& classified)
    {
        const auto found = std::lower_bound(m_known.begin(), m_known.end(), number, [](const Known& known, unsigned short n) {
            return known.drive->physicalDriveNumber() < n;
        });
        // lower_bound gives the first entry not below the number, which need not be a match. With
        // known numbers 1, 3, 3, 7, a search for 3 gives the first 3, while a search for 4 gives
        // the 7 and leaves twin null.
        const Known* twin = found != m_known.end() && found->drive->physicalDriveNumber() == number ? &*found : nullptr;
        if (twin != nullptr && twin->drive->driveType() == classified.type) {
            Core::AttributeSource& bag = *twin->device;
            // Clearing comes first because the type alone does not tell which attributes apply. A
            // transient data drive that becomes a current one keeps the type DATA_DRIVE, and
            // without the clear its old transient mark would stay.
            bag.Clear();
            bag.Receive(static_cast<const Core::AttributeSource&>(prototype(classified.type)));
            // Has to follow the prototype's attributes, since every prototype is built with number
            // 0.
            bag.Receive(Core::Attribute(Drive::ATTR_NAME_DEVICE_NUMBER, std::to_string(number)));
            if (classified.name != nullptr)
                bag.Receive(Core::Attribute(classified.name, classified.value));
            m_device.receiveAgain(twin->device);
            return;
        }
        // Reached for a number without a child and for one whose type changed. The extra attribute
        // is put on before the drive is handed over, so that receive gets it complete.
        auto* drive = new Schema::PhysicalDrive(handle, number, classified.type);
        if (classified.name != nullptr)
            drive->Receive(Core::Attribute(classified.name, classified.value));
        m_device.receive(Common::shared_ptr<Core::Device>(drive));
    }

private:
    struct Known {
        // Shares ownership of the child, which keeps the plain pointer beside it valid for as long
        // as the entry exists.
        Common::shared_ptr<Core::Device> device;
        const Schema::PhysicalDrive* drive = nullptr;
    };

    // A drive of that type as the drive's constructor makes it: what its
    // bag holds is what a new drive of the type brings to a merge (its
    // number put right after).
    const Schema::PhysicalDrive& prototype(Schema::PhysicalDrive::EnDriveType type)
    {
        for (const auto& made : m_prototypes)
            if (made->driveType() == type)
                return *made;
        // Made on first need, at most one per type. The drives are held by pointer, so a reference
        // returned earlier stays valid when the vector grows.
        m_prototypes.emplace_back(new Schema::PhysicalDrive(std::string(), 0, type));
        return *m_prototypes.back();
    }

    Core::Device& m_device;
    std::vector<Known> m_known;
    std::vector<std::unique_ptr<Schema::PhysicalDrive>> m_prototypes;
};

} // namespace

void DiscoverPhysicalDrive::DiscoverDataAndSpareDrives(BMICDevice& bmic,
                                                       const Common::copy_ptr<_IDENTIFY_CONTROLLER>& identify,
                                                       PhysicalDriveMap& data, PhysicalDriveMap& transient,
                                                       PhysicalDriveMap& spare, PhysicalDriveMap& activeSpare,
                                                       Core::OperationReturn& result,
                                                       const EnumerationSenses& senses)
{
    // result is read as well as written: a caller that arrives with a failure gets its sets back
    // unchanged.
    if (!result)
        return;
    const unsigned short maxPhysical = bmic.maxPhysicalUnits();
    const Common::WireBytes identifyBytes(identify.bytes(), identify.size());
    const unsigned int configured = configuredLogicalDrives(identifyBytes);
    const unsigned int limit = bmic.maxLogicalUnits();
    // The scan collects into sets of its own, as large as the caller's. The caller's sets may
    // already hold other drives, and those must not get into the text that is kept for later
    // passes.
    ScannedDriveSets found{PhysicalDriveMap(data.byteCount()), PhysicalDriveMap(transient.byteCount()),
                           PhysicalDriveMap(spare.byteCount()), PhysicalDriveMap(activeSpare.byteCount())};
    // The sets rest on the kept senses alone: a scan of this run that read
    // the same answers left them beside the answers.
    const uint32_t key = EnumerationSenses::derivedKey(KeptScanKind, maxPhysical);
    std::string kept;
    const bool recalled = senses.recall(key, kept) && readKeptScan(kept, configured, limit, found);
    if (!recalled) {
        scanLogicalDrives(bmic, identifyBytes, result,
                          [&](unsigned short number, ConfigurationSense& configuration, StatusSense& status) {
                              const Common::WireBytes config = answerOf(configuration);
                              if (config.le16(ConfigurationField::AssignedDrives) == 0)
                                  return false;
                              found.data.orIn(AnswerMap::DataDrives.read(config, maxPhysical));
                              found.spare.orIn(AnswerMap::SpareDrives.read(config, maxPhysical));
                              found.activeSpare.orIn(AnswerMap::ActiveSpares.read(answerOf(status), maxPhysical));
                              // The original configuration is sensed only for a logical drive that
                              // carries this flag, which spares the others a third command.
                              if ((config.u8(ConfigurationField::ConfigurationFlags) &
                                   ConfigurationField::OriginalConfiguration) == 0)
                                  return true;
                              OriginalConfigurationSense original(number);
                              if (senses.execute<SenseOriginalLogicalDriveConfigurationTrait>(original, bmic, number,
                                                                                              result)) {
                                  const Common::WireBytes before = answerOf(original);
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
    // Also reached after a failed scan, with partial sets. discover tests result right after the
    // call and so makes no drives from them.
    data.orIn(found.data);
    transient.orIn(found.transient);
    spare.orIn(found.spare);
    activeSpare.orIn(found.activeSpare);
}

// The controller is passed twice because it plays two parts: the device that receives the children
// and the one that commands are sent to. A cage does the same below.
Core::OperationReturn DiscoverPhysicalDrive::visit(Schema::ArrayController& controller)
{
    return discover(controller, controller);
}

Core::OperationReturn DiscoverPhysicalDrive::visit(Schema::DriveCage& cage) { return discover(cage, cage); }

Core::OperationReturn DiscoverPhysicalDrive::discover(Core::Device& device, BMICDevice& bmic)
{
    Core::OperationReturn result;
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device.getDevicePtr());
    const EnumerationSenses senses(*this, controller.get());
    IdentifySense identify;
    if (!senses.execute<IdentifyControllerTrait>(identify, bmic, 0, result))
        return result;
    const Common::WireBytes reply = answerOf(identify);
    const unsigned short maxPhysical = bmic.maxPhysicalUnits();
    DriveSets sets(maxPhysical);

    const std::string type = device.getValueFor(ATTR_NAME_TYPE);
    const bool cage = type == Interface::StorageMod::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE;
    // caged changes its meaning with the visited device: on a cage it holds the drives installed
    // in that cage, otherwise the drives found in boxes. The walk below tests it in opposite
    // senses accordingly.
    if (cage) {
        if (const auto* visited = dynamic_cast<const Schema::DriveCage*>(&device))
            sets.caged.assign(visited->installedDriveList());
    } else {
        addBoxedDrives(bmic, reply, sets.caged, senses);
    }

    // Bare arrays come from the device tree and not from an answer, so an array has to be below
    // the controller before this pass for its drives to count as bare.
    addBareArrayDrives(controller, sets);
    DiscoverDataAndSpareDrives(bmic, identify.payload, sets.data, sets.transient, sets.spare, sets.activeSpare,
                               result, senses);
    if (!result)
        return result;

    // Unassigned is what remains of the drives present. With 0 to 5 present, 0 and 1 data, 2 a
    // spare and 5 not a disk, 3 and 4 are left. Transient drives are not taken out here; classify
    // tests transient first, so they still come out as data drives.
    sets.unassigned.assign(AnswerMap::DrivesPresent.read(reply, maxPhysical));
    for (const PhysicalDriveMap* taken :
         {&sets.data, &sets.bareData, &sets.spare, &sets.bareSpare})
        sets.unassigned.subtract(*taken);
    sets.unassigned.subtract(AnswerMap::NonDiskDevices.read(reply, maxPhysical));
    // A drive that still serves in a current role is not transient. If the original configuration
    // names 0 and 1 and the current data drives are 1 and 2, only 0 stays.
    for (const PhysicalDriveMap* current :
         {&sets.data, &sets.bareData, &sets.spare, &sets.bareSpare, &sets.activeSpare})
        sets.transient.subtract(*current);
    const HbaState hba = hbaStateOf(controller);

    auto* owner = dynamic_cast<Schema::ArrayController*>(controller.get());
    if (owner == nullptr)
        return result;
    const bool onController = type == Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
    PhysicalDeviceIterator devices = senses.physicalDevices(*owner);
    DriveReceiver drives(device);
    for (uint64_t n = 0; n < sets.data.size(); ++n) {
        // On the controller a boxed drive is skipped, on a cage everything but its own drives. A
        // visited device of any other type skips every number.
        if (onController ? sets.caged.isSet(n) : !(cage && sets.caged.isSet(n)))
            continue;
        // activeSpare is not asked: it only sets the value of a spare's attribute, and a number
        // found there alone makes no drive.
        const bool known = sets.data.isSet(n) || sets.bareData.isSet(n) || sets.transient.isSet(n) ||
                           sets.spare.isSet(n) || sets.bareSpare.isSet(n) || sets.unassigned.isSet(n);
        if (!known)
            continue;
        const Classified classified = classify(n, sets, hba);
        if (!classified.found)
            continue;
        const unsigned short number = static_cast<unsigned short>(n);
        // A pointer, so that the handle text is not copied for each drive. GetDeviceInfo is asked
        // only where the lookup gives an empty handle.
        const std::string* handle = &devices.find(number);
        if (handle->empty())
            handle = &devices.GetDeviceInfo(*owner, number, 0);
        drives.receive(number, *handle, classified);
    }
    return result;
}

} // namespace Operations
