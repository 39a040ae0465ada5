// Reads whether an enclosure processor's zoning is on, with the BMIC-form
// read sent to the enclosure processor itself, and records it on the
// enclosure processor as "ATTR_NAME_ENABLE_SEP_ZONING". Runs only when
// performed.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "schema/enclosures/SEP.h"

#include <string>

namespace Operations {

class ReadSEPZoning : public Schema::VisitorSEP, public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    ReadSEPZoning() : Core::DeviceOperation(TYPE_MODIFIER_NONE) {}

    // Zoning is on exactly when the answer is 2, 0.
    Core::OperationReturn visit(Schema::SEP& sep) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_READ; }
    // Enclosure processors without zoning support are not applicable;
    // other device types pass.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
