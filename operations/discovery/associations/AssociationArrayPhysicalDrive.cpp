#include "operations/discovery/associations/AssociationArrayPhysicalDrive.h"

#include "common/containers/RememberedCast.h"
#include "core/search/DeviceFinder.h"
#include "core/memo/DeviceSearchMemo.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/discovery/module/DiscoveryVocabulary.h"
#include "operations/discovery/module/PeripheryVocabulary.h"
#include "schema/logical/Array.h"
#include "schema/search/ControllerFinders.h"
#include "schema/drives/PhysicalDrive.h"
#include "schema/drives/PhysicalDriveVocabulary.h"

#include <optional>
#include <utility>
#include <vector>

namespace Operations {

namespace Periphery = Interface::StorageMod::PeripheryDiscovery;

namespace {

// The physical drives among a candidate list with their numbers, in the
// list's order.
using NumberedDrives = std::vector<std::pair<unsigned short, const Common::shared_ptr<Core::Device>*>>;

// While a search memo is open, every array of the pass is handed the very
// list of candidates the memo keeps (a kept list never changes): its drives
// are picked out and numbered once, for the first array, and taken again
// by the others. The list is held, so that its address names no other.
struct KeptDrives {
    std::optional<Common::shared_ptr<const Core::DeviceList>> candidates;
    NumberedDrives drives;
};

thread_local KeptDrives t_kept;

void dropKept()
{
    t_kept.candidates.reset();
    NumberedDrives().swap(t_kept.drives);
}

[[maybe_unused]] const bool keptDropAtMemoEnd = Core::dropAtMemoEnd(dropKept);
[[maybe_unused]] const bool keptDropAtPassEnd = Core::dropAtPassEnd(dropKept);

void numberDrives(const Core::DeviceList& candidates, NumberedDrives& drives)
{
    drives.clear();
    drives.reserve(candidates.size());
    for (const Common::shared_ptr<Core::Device>& candidate : candidates) {
        if (const auto* drive = Common::rememberedCast<const Schema::PhysicalDrive>(candidate.get()))
            drives.emplace_back(drive->physicalDriveNumber(), &candidate);
    }
}

// The numbered drives of `candidates`: those kept for this very list, or
// made for it (and kept while a memo is open).
const NumberedDrives& drivesOf(const Common::shared_ptr<const Core::DeviceList>& candidates, NumberedDrives& own)
{
    if (t_kept.candidates && t_kept.candidates->get() == candidates.get())
        return t_kept.drives;
    if (Core::DeviceSearchMemo::current() == nullptr) {
        numberDrives(*candidates, own);
        return own;
    }
    t_kept.candidates = candidates;
    numberDrives(*candidates, t_kept.drives);
    return t_kept.drives;
}

} // namespace

ArrayDriveMapPredicate::ArrayDriveMapPredicate(const std::string& name, MapOf map)
    : AssociationPredicate(name, Core::DeviceAssociationOperation::STORE_ON_BOTH), m_map(map)
{
}

bool ArrayDriveMapPredicate::operator()(Common::shared_ptr<Core::Device> array,
                                        Common::shared_ptr<Core::Device> candidate) const
{
    if (array.get() != m_castFrom.get()) {
        m_castFrom = array;
        m_array = dynamic_cast<const Schema::Array*>(array.get());
    }
    const Schema::Array* source = m_array;
    // Every candidate of every array is cast: the cast is remembered per
    // class of drive.
    const auto* drive = Common::rememberedCast<const Schema::PhysicalDrive>(candidate.get());
    return source != nullptr && drive != nullptr && (source->*m_map)().isSet(drive->physicalDriveNumber());
}

DataDrivePredicate::DataDrivePredicate()
    : ArrayDriveMapPredicate(Interface::StorageMod::Discovery::ASSOCIATION_DATA_DRIVE, &Schema::Array::dataDriveList)
{
}

SpareDrivePredicate::SpareDrivePredicate()
    : ArrayDriveMapPredicate(Periphery::ASSOCIATION_SPARE_DRIVE, &Schema::Array::spareDriveList)
{
}

TransientDataDrivePredicate::TransientDataDrivePredicate()
    : ArrayDriveMapPredicate(Periphery::ASSOCIATION_TRANSIENT_DATA_DRIVE, &Schema::Array::transientDataDriveList)
{
}

AssociationArrayPhysicalDrive::AssociationArrayPhysicalDrive()
    : Core::DeviceAssociationOperation(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)
{
}

Core::OperationReturn AssociationArrayPhysicalDrive::visit(Core::Device& array)
{
    const Common::shared_ptr<Core::Device> self = array.getDevicePtr();
    const DataDrivePredicate data;
    const SpareDrivePredicate spare;
    const TransientDataDrivePredicate transient;
    const Common::shared_ptr<Core::Device> start = storageSystemFinder(self);
    const auto* source = dynamic_cast<const Schema::Array*>(&array);
    if (!self || !start || source == nullptr) {
        // The general walk: it finds its own start, or links nothing.
        PredicateList predicates;
        predicates.push_back(&data);
        predicates.push_back(&spare);
        predicates.push_back(&transient);
        buildAssociations(self, predicates, start);
        return Core::OperationReturn();
    }
    // The candidates of every predicate: the storage system's devices of
    // the candidate type, as the walk of buildAssociations finds them, and
    // of those the physical drives with their numbers, in the same order.
    const Common::shared_ptr<const Core::DeviceList> candidates =
        Core::DeviceFinder::allDown(start, {{Interface::KAVUMod::Device::ATTR_NAME_TYPE, candidateType().c_str()}});
    NumberedDrives own;
    const NumberedDrives& drives = drivesOf(candidates, own);
    for (const ArrayDriveMapPredicate* rule : {static_cast<const ArrayDriveMapPredicate*>(&data),
                                               static_cast<const ArrayDriveMapPredicate*>(&spare),
                                               static_cast<const ArrayDriveMapPredicate*>(&transient)}) {
        const PhysicalDriveMap& map = (source->*rule->map())();
        // Most arrays have no spare and no transient drive.
        if (map.count() == 0)
            continue;
        for (const auto& drive : drives) {
            if (!map.isSet(drive.first))
                continue;
            if (rule->directionBits() & STORE_ON_DEVICE)
                AddAssociationFor(rule->associationName(), self, *drive.second);
            if (rule->directionBits() & STORE_ON_CANDIDATE)
                AddAssociationFor(rule->associationName(), *drive.second, self);
        }
    }
    return Core::OperationReturn();
}

} // namespace Operations
