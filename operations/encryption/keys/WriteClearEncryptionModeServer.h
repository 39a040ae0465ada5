// Returns the data encryption of chosen controllers to its factory state in
// one request from the storage root: the controllers named by unique id,
// in the order given, each through its return-to-factory command, the
// master-key name handed to every one.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/devicemodel/ModRoot.h"

#include <string>

namespace Operations {

class WriteClearEncryptionModeServer : public Schema::VisitorModRoot,
                                       public Core::DeviceOperation,
                                       public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteClearEncryptionModeServer() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Ids that name no controller are passed over. Before anything is sent
    // every named controller must itself offer its return to factory mode;
    // one that does not is refused as an invalid "ATTR_NAME_UNIQUE_ID". The
    // first failing controller ends the run.
    Core::OperationReturn visit(Schema::ModRoot& root) override;
    // The ids of the controllers with a crypto-officer password, and the
    // key name where one of them holds an encrypted logical drive.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
