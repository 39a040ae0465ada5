// Switches a controller's ports between RAID, HBA and mixed mode. A
// controller that keeps one mode per port (mixed support) records each
// port's next mode in the connector-mode table of its parameter block; one
// without keeps a single HBA switch in its NVRAM flags. The new mode is a
// pending one: the controller takes it up at its next start.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/FilterReturn.h"
#include "operations/config/controller/ControllerHBASwitch.h"
#include "schema/controllers/ArrayController.h"
#include "schema/controllers/Port.h"

#include <string>
#include <vector>

class BMICDevice;

namespace Operations {

class WriteSetPortMode : public Schema::VisitorPort,
                         public Schema::VisitorArrayController,
                         public Core::DeviceOperation,
                         public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetPortMode() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Writes the mode of this port, then carries every other port its
    // drives are attached to along. HBA mode is refused for a port holding
    // a configuration.
    Core::OperationReturn visit(Schema::Port& port) override;
    // With mixed support every port gets the mode, each by its own write;
    // without it the controller-wide HBA switch is set or cleared.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    static Core::FilterReturn WriteSetPortModeFilterPort(Common::shared_ptr<Core::Device> port);
    static Core::FilterReturn WriteSetPortModeFilterArrayControllerMixedSupport(
        Common::shared_ptr<Core::Device> controller);
    static Core::FilterReturn WriteSetPortModeFilterArrayControllerNoMixedSupport(
        Common::shared_ptr<Core::Device> controller);

    // A data drive or a spare is attached to the port.
    static bool hasGoodConfig(Common::shared_ptr<Core::Device> port);
    // A drive of the controller that is an array's data drive is recorded
    // on the port's name.
    static bool hasFailedConfiguration(Common::shared_ptr<Core::Device> port);

    // Writes `mode` into the connector-mode entry of every other port the
    // port's drives are attached to, one write each, on the block given
    // (the caller's block is not changed). No port for a collected number,
    // a number the table has no entry for, or no controller above the port
    // make `result` a bare failure.
    static void UpdateGangedDualDomainPorts(Common::shared_ptr<Core::Device> port, std::vector<unsigned char> block,
                                            BMICDevice& transport, unsigned char portNumber, unsigned char mode,
                                            Core::OperationReturn& result);

private:
    Core::OperationReturn visitBMICDeviceController(BMICDevice& transport, Schema::ArrayController& controller);
    Core::OperationReturn visitBMICDeviceControllerMixedSupport(Schema::ArrayController& controller,
                                                                BMICDevice& transport);
    Core::OperationReturn visitBMICDeviceControllerNoMixedSupport(Schema::ArrayController& controller,
                                                                  BMICDevice& transport);
    Core::OperationReturn visitBMICDevicePort(BMICDevice& transport, Schema::Port& port);
    // Steps shared by the visits: the argument is there and the block was
    // read into `block`.
    bool readBlock(BMICDevice& transport, std::vector<unsigned char>& block, Core::OperationReturn& result);
};

} // namespace Operations
