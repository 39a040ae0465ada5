// Deletes one array of a controller with all its logical drives. An array
// whose logical drives are in use, a caching array whose write-back cache
// still holds data, and an array whose SSD-cache pairings cannot be undone
// in order are not offered. When the controller loses its last data array
// (with the caching array that served it, deleted first) its logical
// drives go, the array is marked deleted, and then the controller's
// defaults are restored.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/Array.h"

#include <string>

namespace Operations {

class WriteDeleteArray : public Schema::VisitorArray, public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    WriteDeleteArray() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~WriteDeleteArray() override = default;

    // Takes no arguments. Performed, an array the filter refuses is refused
    // by its guard with the reason and nothing is sent. A failed deletion leaves the array
    // unmarked; a failed restore of the defaults after it is the answer,
    // with the array marked deleted.
    Core::OperationReturn visit(Schema::Array& array) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    // The deletion itself, without the availability test; it runs itself
    // on the caching array that goes with the controller's last data array.
    Core::OperationReturn deleteArray(Schema::Array& array);
};

} // namespace Operations
