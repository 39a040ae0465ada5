// Refreshes the logical drives of an array that reports a failed physical
// drive: each logical drive's configuration is read from the controller and
// written back as it came. A failed unit gets its configuration set again;
// any other has it changed to itself and then its volume state bypassed.
// The first refused command ends the run; the drives refreshed before it
// stay refreshed.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/Array.h"

#include <string>

namespace Operations {

class WriteRefreshLogicalDrives : public Schema::VisitorArray, public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    WriteRefreshLogicalDrives() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // No arguments. An array the filter does not offer is refused with
    // nothing sent; otherwise success, or the first refused command's
    // status attributes.
    Core::OperationReturn visit(Schema::Array& array) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    // An array with logical drives and a failed physical drive, none of its
    // data drives failed, whose controllers have transformation cache.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
