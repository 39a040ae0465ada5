// The array's associations with its drives: data drives, spare drives and
// transient data drives, each by the array's own drive map and held on
// both sides (the array lists the drives, each drive lists its arrays).
#pragma once

#include "core/associations/DeviceAssociationOperation.h"
#include "operations/discovery/module/StorageModuleNames.h"
#include "schema/drivemaps/DriveMap.h"

#include <string>

namespace Schema {
class Array;
}

namespace Operations {

// Accepts a physical drive whose number is set in one map of the array.
class ArrayDriveMapPredicate : public Core::DeviceAssociationOperation::AssociationPredicate {
public:
    using MapOf = const PhysicalDriveMap& (Schema::Array::*)() const;
    ArrayDriveMapPredicate(const std::string& name, MapOf map);
    bool operator()(Common::shared_ptr<Core::Device> array, Common::shared_ptr<Core::Device> candidate) const override;
    // The array's map the predicate reads.
    MapOf map() const { return m_map; }

private:
    MapOf m_map;
    // The predicate serves one array's association walk, which hands it
    // the same array with every candidate: the array's class is asked once
    // per array (held, so that its address names no other device).
    mutable Common::shared_ptr<Core::Device> m_castFrom;
    mutable const Schema::Array* m_array = nullptr;
};

// "ASSOCIATION_DATA_DRIVE" by the data-drive map.
class DataDrivePredicate : public ArrayDriveMapPredicate {
public:
    DataDrivePredicate();
};

// "ASSOCIATION_SPARE_DRIVE" by the spare-drive map.
class SpareDrivePredicate : public ArrayDriveMapPredicate {
public:
    SpareDrivePredicate();
};

// "ASSOCIATION_TRANSIENT_DATA_DRIVE" by the transient data-drive map.
class TransientDataDrivePredicate : public ArrayDriveMapPredicate {
public:
    TransientDataDrivePredicate();
};

class AssociationArrayPhysicalDrive : public Core::DeviceAssociationOperation {
public:
    static constexpr const char* Name =
        Interface::StorageMod::Registration::OPERATION_ASSOCIATION_ARRAY_PHYSICAL_DRIVE;

    AssociationArrayPhysicalDrive();
    ~AssociationArrayPhysicalDrive() override = default;

    // Always succeeds. The links are those the predicates make over the
    // storage system's drives, made from one look at each drive's number
    // per array instead of three casts and map reads per drive.
    Core::OperationReturn visit(Core::Device& array) override;
    std::string nameImpl() const override { return Name; }
};

} // namespace Operations
