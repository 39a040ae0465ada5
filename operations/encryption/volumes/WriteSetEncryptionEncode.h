// Encrypts a plaintext unit behind an array controller: a physical drive,
// a logical drive, or chosen logical drives of an array, keeping their data
// or not as the caller asks. An open login of either role is used; with
// nobody logged in the visit logs in with the password it is given and out
// again before it returns. One unit-encode request goes to the controller
// per unit.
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

class WriteSetEncryptionEncode : public Schema::VisitorLogicalDrive,
                                 public Schema::VisitorArray,
                                 public Schema::VisitorPhysicalDrive,
                                 public Core::DeviceOperation,
                                 public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetEncryptionEncode() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_ENCRYPTION_ENCODE_PRESERVE_DATA" is required and must be
    // its TRUE or FALSE value.
    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    // The same, and the logical drives named by the "ATTR_NAME_UNIQUE_ID"
    // entries, one request each in the entries' order until one fails.
    Core::OperationReturn visit(Schema::Array& array) override;
    // Without "ATTR_NAME_ENCRYPTION_ENCODE_PRESERVE_DATA" the data is not
    // kept; a value other than TRUE or FALSE is refused.
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // Makes sure a usable login is open; `loggedInHere` becomes true only
    // when this call logged in.
    void HandleLogin(Encryption& encryption, bool& loggedInHere, Core::OperationReturn& result);

    // The plaintext logical drives at and below `device` that are OK (and
    // whose cache volume is OK when they are cached), in tree order.
    static Common::list<Common::shared_ptr<Core::Device>> createEncryptableDriveList(Common::shared_ptr<Core::Device> device);
    // The availability of a physical drive under `controller`.
    static Core::FilterReturn FilterPhysicalDrive(Common::shared_ptr<Core::Device> drive,
                                                  Common::shared_ptr<Core::Device> controller);
    // The availability of any device, as the operation's filter answers.
    static Core::FilterReturn availability(Common::shared_ptr<Core::Device> device);
};

} // namespace Operations
