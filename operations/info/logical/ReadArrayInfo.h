// The array information read: in the top-down pass it identifies every data
// drive of an array and senses every logical drive on it, and publishes the
// array's label, the size each drive gives, alignment, free space, the
// summary of its logical drives and its status; in the bottom-up pass it
// publishes the array's type from its logical drives' types, relabelling
// those of a split-mirror set whose other half is gone.
#pragma once

#include "common/containers/Map.h"
#include "core/devicemodel/DeviceOperation.h"
#include "operations/discovery/senses/EnumerationSenses.h"
#include "schema/logical/Array.h"

#include <string>

namespace Operations {

class ReadArrayInfo : public Schema::VisitorArray, public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    ReadArrayInfo() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_EVERY_PASS) {}

    Core::OperationReturn visit(Schema::Array& array) override;
    std::string nameImpl() const override { return "OPERATION_READ_ARRAY_INFO"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_READ; }

    // "ATTR_NAME_ARRAY_LABEL" from the array number: A to Z, AA, AB ...
    static void publishArrayNumber(Schema::Array& array);
    // The label of an array number.
    static std::string arrayLabel(unsigned short number);
    // "ATTR_NAME_ARRAY_TYPE" from the types of the array's logical drives.
    static void publishArrayType(Schema::Array& array);
    // A data drive of the array failed through predictive spare activation.
    static bool checkForPredictiveFailedDataDrive(Schema::Array& array);
    // False when a spare of the array is smaller than the array's drives.
    static bool checkSpareDriveSize(Schema::Array& array);
    // The size every data drive gives, block size, alignment, interface;
    // sets `erasing` when a data drive is being erased. True when every
    // data drive was identified and is present. The drives' identify
    // answers the running re-enumeration already had are taken from
    // `senses`.
    static bool publishCommonDriveSize(Schema::Array& array, bool& erasing, Core::OperationReturn& result,
                                       const EnumerationSenses& senses = EnumerationSenses());
    // The logical-drive summary: extents, gaps, next offset, free blocks.
    // A failed sense leaves its status in `result`. False when a logical
    // drive's status is failed. Senses the running re-enumeration already
    // had are taken from `senses`.
    static bool publishLogicalDriveInfo(Schema::Array& array, bool sizeFailed, bool& erasing, bool& initializing,
                                        Core::OperationReturn& result,
                                        const EnumerationSenses& senses = EnumerationSenses());

    // The array controller at or below the array's storage system.
    static Common::shared_ptr<Core::Device> controllerOf(Schema::Array& array);

    // One logical drive's extent on each data drive.
    struct _LogicalDriveInfo {
        unsigned long long blocks = 0;
        unsigned long long alignment = 0; // bytes
    };
    using ExtentMap = Common::map<unsigned long long, _LogicalDriveInfo>;
};

} // namespace Operations
