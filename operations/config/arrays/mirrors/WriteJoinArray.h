// Joins an array with the other half of its split mirror: the two arrays'
// logical drives pair up in the order of their data offsets, and of each
// pair one logical drive survives; its configuration is read, rewritten to
// span the drives of both arrays as a mirror and sent with the join/split
// command (BMIC 5Eh), which ends the other half. On request a surviving
// volume the host could not see is exposed again.
#pragma once

#include "core/capabilities/Capability.h"
#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/Array.h"

#include <string>

namespace Operations {

class WriteJoinArray : public Schema::VisitorArray,
                       public Core::DeviceOperation,
                       public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteJoinArray() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_UNIQUE_ID" (absolute action) names the other array, one of
    // those the capability offers, and optionally the logical drives that
    // survive their pair (by default the other array's);
    // "ATTR_NAME_EXPOSE_JOIN_VOLUME" = "ATTR_VALUE_EXPOSE_JOIN_VOLUME_TRUE"
    // exposes hidden survivors. Every pair is checked before anything is
    // sent.
    Core::OperationReturn visit(Schema::Array& array) override;
    // The arrays whose logical drives are all split-mirror siblings of the
    // array's, the first the default, each with one survivor choice per
    // pair (the array's own drive the default), and the expose choice; an
    // empty root when no array matches.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
    // The filter's checks, without the capability it asks for.
    Core::FilterReturn guardImpl(const Common::shared_ptr<Core::Device>& device) const override;
};

} // namespace Operations
