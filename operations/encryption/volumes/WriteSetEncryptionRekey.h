// Replaces encryption keys on a controller whose data encryption is on: on
// the controller all its master keys (key-encryption keys), on a logical
// drive its data key, on an array the data key of each of its encrypted
// logical drives whose keys are persistent. Offered on controllers, arrays
// and logical drives whose encrypted logical drives are all idle and
// healthy; never on physical drives, whose data keys the controller does
// not re-key.
//
// It works through a login this process already holds for the controller,
// or logs in itself with "ATTR_NAME_ENCRYPTION_PASSWORD" (as the role
// "ATTR_NAME_ENCRYPTION_MYROLE" names: "ATTR_VALUE_ENCRYPTION_MYROLE_USER",
// else the crypto officer) and logs out when it is done. The password goes
// to the controller only: it is taken out of the arguments at once and
// never published or logged.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/FilterReturn.h"
#include "schema/logical/Array.h"
#include "schema/controllers/ArrayController.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/drives/PhysicalDrive.h"

#include <string>

class Encryption;

namespace Operations {

class WriteSetEncryptionRekey : public Schema::VisitorArrayController,
                                public Schema::VisitorLogicalDrive,
                                public Schema::VisitorArray,
                                public Schema::VisitorPhysicalDrive,
                                public Core::DeviceOperation,
                                public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetEncryptionRekey() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Each visit asks the filter again first and sends nothing where it
    // refuses; then the login, the key commands, and the operation's own
    // logout.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Schema::Array& array) override;
    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    // Empty while a live login exists; else the role (only where a user
    // password is set and the user may re-key) and the password, 8 to 16
    // bytes.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // Uses a live login when no password is given, else logs in with the
    // password (`loggedInHere` then set). A failure replaces `result` with
    // "ATTR_VALUE_STATUS_FAILURE" and its failure reason.
    void HandleLogin(Encryption& encryption, bool& loggedInHere, Core::OperationReturn& result);

    // The availability steps by device type; each is handed the device and
    // its controller and starts available.
    static Core::FilterReturn filterPhysicalDrive(Common::shared_ptr<Core::Device> device,
                                                  Common::shared_ptr<Core::Device> controller);
    static Core::FilterReturn filterArrayController(Common::shared_ptr<Core::Device> device,
                                                    Common::shared_ptr<Core::Device> controller);
    static Core::FilterReturn filterArray(Common::shared_ptr<Core::Device> device,
                                          Common::shared_ptr<Core::Device> controller);
    static Core::FilterReturn filterLogicalVolume(Common::shared_ptr<Core::Device> device,
                                                  Common::shared_ptr<Core::Device> controller);
    // The whole filter, for any device.
    static Core::FilterReturn availability(Common::shared_ptr<Core::Device> device);

private:
    // The visit's frame: the filter asked again, the controller bound, the
    // login, `keys` while the return holds success, the logout.
    template <class Keys>
    Core::OperationReturn rekey(const Common::shared_ptr<Core::Device>& device, Keys keys);
};

} // namespace Operations
