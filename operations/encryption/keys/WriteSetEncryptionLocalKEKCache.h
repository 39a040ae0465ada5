// The local master-key cache of a controller that takes its keys from a key
// manager: switched on or off, with the number of retry attempts and the
// retry interval, starting from the settings the controller reports.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteSetEncryptionLocalKEKCache : public Schema::VisitorArrayController,
                                        public Core::DeviceOperation,
                                        public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetEncryptionLocalKEKCache() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // The sensed settings with the arguments given: enable TRUE sets bit 0
    // of the settings word, FALSE clears the whole word; the retry values
    // replace the sensed ones. Asks the filter again before the set.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The enable switch, and below its TRUE the retry classes the
    // controller reports limits for, each with its current value kept
    // within them.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // `current` lowered to `maximum`, then raised to `minimum`.
    static unsigned short bounded(unsigned short current, unsigned short minimum, unsigned short maximum);
};

} // namespace Operations
