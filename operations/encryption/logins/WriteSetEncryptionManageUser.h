// Grants or withholds the capability flags of one role of a controller's
// encryption role table. "ATTR_NAME_ENCRYPTION_USER_CAPS_USER" names the
// role exactly as the table lists it; each flag argument
// ("ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_...") grants its flag with a value
// ending in "TRUE" and withholds it with any other; a flag not given keeps
// its state, as do the mask's bits outside the flags. The new mask is
// written with the logged-in role's credentials only when it differs.
// Offered to a logged-in role holding the role-delegation right on a
// controller with encryption on.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

namespace Operations {

class WriteSetEncryptionManageUser : public Schema::VisitorArrayController,
                                     public Core::DeviceOperation,
                                     public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetEncryptionManageUser() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Asks the filter again, then reads the role table: a table that cannot
    // be read fails with its read's status, a role it does not list is an
    // invalid argument; nothing is sent in either case.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // Every role of the table by name, the first marked; under each the
    // flags it advertises, each role's present state marked.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // Applies the flag argument `name` (bit `bit`) to `mask`.
    void ProcessArgument(const char* name, unsigned int bit, unsigned int& mask) const;
    // The ID of the last role table entry named `name`; 0xFFFF when none.
    unsigned short ConvertUserNameToIndex(std::string name, Schema::ArrayController& controller);
    // The advertised flags under `role`, marked from `mask`.
    void publishCaps(Common::shared_ptr<Core::Capability>& role, unsigned int mask);
};

} // namespace Operations
