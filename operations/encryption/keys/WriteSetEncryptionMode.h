// Sets a controller's data encryption up and changes its overall settings
// in one request, in one of two setup types. The manual setup may set the
// crypto-officer password (required on a first setup while encryption is
// off), the master key name, local key management or the key manager,
// encryption on or off and plaintext volumes beside encrypted ones; only
// the settings given change, and one set-mode request goes out on every
// successful request. A first manual setup that fails anywhere is
// returned to factory mode and logged out. The one-button setup gives the
// controller generated secrets nobody learns, turns encryption on in local
// key mode and, when asked, encodes the eligible logical drives keeping
// their data; it always ends logged out. Passwords and key names are taken
// out of the arguments at once, never logged, returned or published, and
// the visit's copies are wiped on every path.
#pragma once

#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

class Encryption;

namespace Operations {

class WriteSetEncryptionMode : public Schema::VisitorArrayController,
                               public Core::DeviceOperation,
                               public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetEncryptionMode() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // "ATTR_NAME_ENCRYPTION_SETUP_TYPE" "ATTR_VALUE_ENCRYPTION_SETUP_TYPE_AUTO"
    // runs the one-button setup (with "ATTR_NAME_ENCRYPTION_ENCODE_DATA");
    // any other text, or none, the manual setup.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The setup types, and under each the arguments that apply to the
    // controller in its present state, with defaults, current values and
    // length limits.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    void oneButtonSetup(Schema::ArrayController& controller, Encryption& encryption, Core::OperationReturn& result);
    void manualSetup(Schema::ArrayController& controller, Encryption& encryption, Core::OperationReturn& result);
};

} // namespace Operations
