// Reads the configuration area a controller keeps on each of its present
// drives and returns the areas as diagnostic data: drives whose areas are
// equal (but for the bytes that change on every write) share one
// "CONFIGURATION_DATA" structure listing their device numbers, its
// signature and its bytes; a "CREATED_BY_DATA" structure holds each read
// area's controller creation ID. Present drives that are not in the tree
// or cannot be identified share a structure with no bytes; drives whose
// area cannot be read are left out. Offered on controllers with physical
// drives, except those of the Vorn Talonix firmware family.
#pragma once

#include "core/attributes/AttributeComposite.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <cstdint>
#include <string>

namespace Operations {

class ReadConfigurationData : public Schema::VisitorArrayController,
                              public Core::DeviceOperation,
                              public Core::AttributeCompositePublisher {
public:
    using Core::DeviceOperation::visit;
    // The longest area taken. Its length comes from the drive's identify
    // answer and the area is held whole: a longer one (among them every
    // area whose byte count has no 32-bit form) is left out like an area
    // that cannot be read, and nothing of it is read.
    static constexpr uint64_t MaxAreaBytes = 64ull * 1024 * 1024;

    ReadConfigurationData() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_NONE) {}

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_READ; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // The read of `controller`'s drives through its BMIC transport.
    Core::OperationReturn visit(Core::Device& controller, BMICDevice& transport);
};

} // namespace Operations
