// The association "ASSOCIATION_PORT_DEVICE" between a controller port and
// the physical drives attached to it, held on both. On a controller that
// supports mixed mode a plain drive belongs to the port whose connection
// number its connector bytes name; otherwise, and for 4K-native drives, a
// drive belongs to the port whose name it carries.
#pragma once

#include "core/associations/DeviceAssociationOperation.h"
#include "operations/discovery/module/StorageModuleNames.h"

#include <string>

namespace Operations {

class PortDevicePredicate : public Core::DeviceAssociationOperation::AssociationPredicate {
public:
    // `controller`: the port's array controller (or failed one), possibly
    // empty; `mixedMode`: it supports mixed mode.
    PortDevicePredicate(Common::shared_ptr<Core::Device> controller, bool mixedMode);
    bool operator()(Common::shared_ptr<Core::Device> port, Common::shared_ptr<Core::Device> candidate) const override;

private:
    Common::shared_ptr<Core::Device> m_controller;
    bool m_mixedMode;
};

class AssociationPortDevice : public Core::DeviceAssociationOperation {
public:
    static constexpr const char* Name = Interface::StorageMod::Registration::OPERATION_ASSOCIATION_PORT_DEVICE;

    AssociationPortDevice();
    ~AssociationPortDevice() override = default;

    // Always succeeds.
    Core::OperationReturn visit(Core::Device& port) override;
    std::string nameImpl() const override { return Name; }
};

} // namespace Operations
