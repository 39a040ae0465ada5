// Sets encryption up on several array controllers in one request, from the
// storage root: on each named controller in argument order the
// crypto-officer password (logging the crypto officer in), the master key
// name (through the key manager when not in local key mode) and the mode.
// Only controllers without a crypto-officer password are set up; a
// controller whose setup fails after its password was set is returned to
// its factory state, and the controllers after it are not touched.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/devicemodel/ModRoot.h"

#include <string>

namespace Operations {

class WriteSetEncryptionModeServer : public Schema::VisitorModRoot,
                                     public Core::DeviceOperation,
                                     public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetEncryptionModeServer() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    Core::OperationReturn visit(Schema::ModRoot& root) override;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // Sets one controller up with its own copies of the values (a login
    // empties the password it is given); logs out before it returns.
    static Core::OperationReturn SetupController(Common::shared_ptr<Core::Device> controller, std::string newPassword,
                                                 std::string kekName, std::string standalone,
                                                 std::string encryptionEnabled, std::string mixedVolumes);
};

} // namespace Operations
