// The discovery of a controller's arrays. The controller's command set has
// no array object: an array is the set of physical drives that one or more
// logical drives occupy. Every configured logical drive is sensed, logical
// drives whose data drives overlap are grouped into one array, arrays
// without logical drives that other operations left in the tree are carried
// over, and the arrays are handed to the controller numbered from 0 in the
// order of their lowest logical drive, the carried-over ones last.
//
// One write is sent: a logical drive in rapid parity initialization on a
// controller that reports it does not support that feature has its drive
// assignment cleared, which deletes it. A controller that does not tell
// whether it supports the feature (its information read failed) is never
// sent that write: such a logical drive is only left out of the arrays.
#pragma once

#include "common/containers/List.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"
#include "operations/discovery/module/StorageModuleNames.h"
#include "schema/logical/Array.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

// One array under construction.
struct _ArrayInfo {
    LogicalDriveMap logicalDrives{uint64_t(4)};
    PhysicalDriveMap dataDrives{uint64_t(16)};
    PhysicalDriveMap transientDataDrives{uint64_t(16)};
    PhysicalDriveMap spareDrives{uint64_t(16)};
    PhysicalDriveMap activeSpares{uint64_t(16)};
    PhysicalDriveMap failedDrives{uint64_t(16)};
    Common::list<Schema::Array::LogicalDriveDetails> details;
    Schema::Array::ArraySpareType spareType = Schema::Array::DEDICATED_SPARES;
    bool acceleratedIO = false;
};

// Merges `info` into the first entry whose data drives share a drive with
// its own (unless `keepSeparate`, which drops info for such an entry), or
// appends a copy; the entry that stands for info's array.
Common::list<_ArrayInfo>::iterator AddArrayInfoToList(const _ArrayInfo& info, Common::list<_ArrayInfo>& list,
                                                      const bool& keepSeparate);

// Available when the controller is OK and neither in HBA mode nor holding
// drives of mismatched port modes.
class DiscoverArrayFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

class DiscoverArray : public Core::DeviceOperation, public Schema::VisitorArrayController {
public:
    using Core::DeviceOperation::visit;
    static constexpr const char* Name = Interface::StorageMod::Registration::OPERATION_DISCOVER_ARRAYS;

    DiscoverArray() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~DiscoverArray() override = default;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The first failing command's status when a command failed (then no
    // array is handed over), else success.
    Core::OperationReturn visit(Core::Device& controller, ConcreteBMICDevice& bmic, ConcreteSCSIDevice& scsi);
    std::string nameImpl() const override { return Name; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_DISCOVER; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
