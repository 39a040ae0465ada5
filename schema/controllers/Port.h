// The framework node of one connector port of an array controller. Its
// attributes (id, name, location) are published by port discovery; BMIC
// commands sent for the port go to the controller above it.
#pragma once

#include "common/containers/CloneableInherit.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceComposite.h"
#include "core/devicemodel/OperationRegistry.h"
#include "transport/bmic/BMICForwardDevice.h"

#include <string>

namespace Schema {

class Port;

class VisitorPort {
public:
    virtual ~VisitorPort() = default;
    virtual Core::OperationReturn visit(Port& port) = 0;
};

class Port : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, Port>,
             public BMICForwardDevice,
             public DeviceOperationRegistry<Port> {
public:
    // The controller's handle is what discovery works on; the port keeps
    // only its number. Publishes the type.
    Port(const std::string& controllerHandle, unsigned short number);
    Port(const Port& other) = default;
    ~Port() override = default;

    unsigned short portNumber() const { return m_number; }

    // The controller's key text, ",Port:" and the number; "xxx" while the
    // port hangs below nothing.
    std::string toStringImpl() const override;
    // Another port with the same key text. A port that is not in the tree
    // yet (a newly discovered one) is compared by its number, so that
    // rediscovery keeps the existing node of the same port.
    bool operator==(const Core::Device& other) const override;
    // Ports are collected by kind below their controller (schema/search/PortsBelow).
    bool isShapeTracked() const override { return true; }
    Core::OperationReturn performImpl(Core::VisitorDevice& visitor) override;

private:
    unsigned short m_number;
};

} // namespace Schema
