// The discovery of an array controller's connector ports: one port child
// per internal connector, then per external one, with its name, location,
// SAS address and connection number; on controllers with mixed port mode
// the port's current and pending modes, and on the managed-cable families
// the state and identity of the cable plugged in.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"
#include "schema/controllers/ArrayController.h"
#include "common/bytes/WireBytes.h"

#include <string>

namespace Operations {

class DiscoverPorts : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    DiscoverPorts() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    std::string nameImpl() const override { return "OPERATION_DISCOVER_PORTS"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_DISCOVER; }
    // Always available.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // The controller's identify, subsystem information and parameters;
    // ports handed to the controller.
    Core::OperationReturn discover(Schema::ArrayController& controller);
    // SAS address, connection number and, with mixed mode, the modes of
    // one port from its additional port information entry.
    static void PublishPortInfo(Core::Device& port, const Common::WireBytes& additionalInfo, bool mixed,
                                const Common::WireBytes& parameters, unsigned char portNumber);
    // The managed-cable attributes of entry `cableIndex`.
    static void PublishCableInfo(const Core::Device& controller, Core::Device& port,
                                 const Common::WireBytes& subsystem, unsigned cableIndex);

    // The port-mode texts of a mode code (codes above 2 are unknown).
    static const char* portMode(unsigned code);
    static const char* pendingPortMode(unsigned code);

    // Each location's tables hold this many ports.
    static constexpr unsigned MaxPortsPerLocation = 8;
};

} // namespace Operations
