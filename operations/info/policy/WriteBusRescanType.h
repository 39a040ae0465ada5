// The operation on the root device that sets the bus-rescan policy: whether
// the operating system may be asked to rescan a controller's bus after a
// configuration change and while controllers are discovered. The switches
// themselves sit with the device classes, which read them too.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/devicemodel/ModRoot.h"

#include <string>

namespace Operations {

class WriteBusRescanType : public Schema::VisitorModRoot,
                           public Core::DeviceOperation,
                           public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteBusRescanType() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Sets both switches from "ATTR_NAME_BUS_RESCAN_TYPE"; a missing or
    // unknown value is refused and leaves them as they were.
    Core::OperationReturn visit(Schema::ModRoot& root) override;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }

    // Rescans after configuration changes.
    static bool isBusScanAllowed();
    // Rescans during discovery; these need isBusScanAllowed as well.
    static bool isDiscoveryBusScanAllowed();
};

} // namespace Operations
