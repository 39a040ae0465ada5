/*
 * Associates an array with the physical drives whose numbers are set in its data, spare or
 * transient drive map. The visit hands three predicates to buildAssociations, together with the
 * storage system found from the array. The predicates differ only in association name and in the
 * Array member function that supplies the map.
 */
#include "operations/discovery/AssociationArrayPhysicalDrive.h"

#include "common/RememberedCast.h"
#include "operations/discovery/DiscoveryVocabulary.h"
#include "operations/discovery/PeripheryVocabulary.h"
#include "schema/Array.h"
#include "schema/ControllerFinders.h"
#include "schema/PhysicalDrive.h"
#include "schema/PhysicalDriveVocabulary.h"

namespace Operations {

namespace Periphery = Interface::StorageMod::PeripheryDiscovery;

ArrayDriveMapPredicate::ArrayDriveMapPredicate(const std::string& name, MapOf map)
    : AssociationPredicate(name, Core::DeviceAssociationOperation::STORE_ON_BOTH), m_map(map)
{
}

bool ArrayDriveMapPredicate::operator()(Common::shared_ptr<Core::Device> array,
                                        Common::shared_ptr<Core::Device> candidate) const
{
    // The array's cast is kept between calls, so a run of candidates against one array casts it
    // once. Holding the shared pointer keeps that array alive, so its address cannot be reused by
    // another device while it serves as the key.
    if (array.get() != m_castFrom.get()) {
        m_castFrom = array;
        m_array = dynamic_cast<const Schema::Array*>(array.get());
    }
    const Schema::Array* source = m_array;
    // Every candidate of every array is cast: the cast is remembered per
    // class of drive.
    const auto* drive = Common::rememberedCast<const Schema::PhysicalDrive>(candidate.get());
    // A source that is no array, or a candidate that is no physical drive, never matches. Drive 5
    // matches when bit 5 of the map is set.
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
    // The list takes plain pointers to these three locals, so they must live until
    // buildAssociations returns.
    const DataDrivePredicate data;
    const SpareDrivePredicate spare;
    const TransientDataDrivePredicate transient;
    PredicateList predicates;
    predicates.push_back(&data);
    predicates.push_back(&spare);
    predicates.push_back(&transient);
    buildAssociations(self, predicates, storageSystemFinder(self));
    return Core::OperationReturn();
}

} // namespace Operations
