// Returns an encrypted unit behind an array controller to plaintext: a
// physical drive, a logical drive, or chosen encrypted logical drives of an
// array. The login is handled as when encrypting; one return-to-plaintext
// request goes to the controller per unit.
#pragma once

#include "common/containers/List.h"
#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/FilterReturn.h"
#include "schema/logical/Array.h"
#include "schema/encryption/Encryption.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/drives/PhysicalDrive.h"

#include <string>

namespace Operations {

class WriteSetEncryptionDisableOnUnit : public Schema::VisitorLogicalDrive,
                                        public Schema::VisitorArray,
                                        public Schema::VisitorPhysicalDrive,
                                        public Core::DeviceOperation,
                                        public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetEncryptionDisableOnUnit() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    // The logical drives named by the "ATTR_NAME_UNIQUE_ID" entries, one
    // request each in the entries' order until one fails.
    Core::OperationReturn visit(Schema::Array& array) override;
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // The login handling of the encrypting operation.
    void HandleLogin(Encryption& encryption, bool& loggedInHere, Core::OperationReturn& result);

    // The encrypted logical drives at and below `device` that are OK (and
    // whose cache volume is OK when they are cached), in tree order.
    static Common::list<Common::shared_ptr<Core::Device>> createEncryptedDriveList(Common::shared_ptr<Core::Device> device);
    static Core::FilterReturn FilterPhysicalDrive(Common::shared_ptr<Core::Device> drive,
                                                  Common::shared_ptr<Core::Device> controller);
    static Core::FilterReturn availability(Common::shared_ptr<Core::Device> device);
};

} // namespace Operations
