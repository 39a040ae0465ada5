// Deletes one array of a controller with all its logical drives. An array
// whose logical drives are in use, a caching array whose write-back cache
// still holds data, and an array whose SSD-cache pairings cannot be undone
// in order are not offered. When the controller loses its last data array
// (with the caching array that served it, deleted first) its defaults are
// restored before the logical drives go; the array is then marked deleted.
#pragma once

#include "core/DeviceOperation.h"
#include "schema/Array.h"

#include <string>

namespace Operations {

class WriteDeleteArray : public Schema::VisitorArray, public Core::DeviceOperation {
public:
    WriteDeleteArray() : Core::DeviceOperation(7) {}
    ~WriteDeleteArray() override = default;

    // Takes no arguments. The first failure is the answer, and the array
    // then stays unmarked.
    Core::OperationReturn visit(Schema::Array& array) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
