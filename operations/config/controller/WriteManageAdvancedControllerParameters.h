// Changes a controller's advanced parameters (elevator sort, queue depth,
// RAID 1 write buffering, degraded performance optimization, inconsistency
// repair and notification, request coalescing, failing drives with SMART
// errors, the latency scheduler setting) by reading its parameter block,
// editing the named fields and writing the block back, and sets its MNP
// delay. Its capability groups six of the parameters into the DEFAULT, VOD
// and CUSTOM performance profiles.
#pragma once

#include "core/attributes/AttributeValue.h"
#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

class BMICDevice;

namespace Operations {

class WriteManageAdvancedControllerParameters : public Schema::VisitorArrayController,
                                                public Core::DeviceOperation,
                                                public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteManageAdvancedControllerParameters() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The profiles and parameter classes from the controller's published
    // attributes; sends nothing.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    // Controller status, configured controller, then VOD or FLS support.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
    // The filter's checks, then the arguments given: each one the
    // controller offers (its capability lists it), and a performance
    // profile only with the parameters it stands for, since the write
    // takes a profile through them alone. A setting the controller would
    // not take is refused as not supported, before anything is sent.
    Core::FilterReturn guardImpl(const Common::shared_ptr<Core::Device>& device) const override;

    // Every given argument is checked against its listed values (the MNP
    // delay must be plain decimal minutes) before anything is sent; then
    // Sense Controller Parameters, Set Controller Parameters of the sensed
    // length when an argument changed the block, and Set MNP Delay.
    Core::OperationReturn visitBMICDevice(Common::shared_ptr<Core::Device> device, BMICDevice& transport);

    // One profile instance with the parameter classes the controller offers
    // below it, each instance current when the profile's value equals it.
    Common::shared_ptr<Core::Capability> createProfileCapability(
        const Core::AttributeValue& value, bool isDefault, bool isCurrent, bool dpoPresent, bool dpoOn,
        bool elevatorOn, bool irpPresent, bool irpOn, bool queueDepthPresent, const std::string& queueDepth,
        bool mnpPresent, const std::string& mnpDelay, bool flsSupported, const std::string& latency);
};

} // namespace Operations
