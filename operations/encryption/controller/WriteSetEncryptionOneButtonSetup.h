// Sets a controller's encryption up in one step, on a controller whose
// crypto-officer password is not set yet: a master key name, a
// crypto-officer password and a recovery answer are drawn from the
// operating system's secure random source and stored on the controller
// with the fixed one-button recovery question; the controller goes to
// local key mode with encryption on and firmware updates unlocked and,
// when asked, starts encrypting every eligible logical drive keeping its
// data. The generated values stay in local variables: they are never
// returned, published, logged or stored, and are wiped once sent. The
// operation logs out at its end whatever happened.
#pragma once

#include "common/containers/List.h"
#include "common/containers/SharedPtr.h"
#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"

#include <string>

class Encryption;

namespace Operations {

class WriteSetEncryptionOneButtonSetup : public Schema::VisitorArrayController,
                                         public Core::DeviceOperation,
                                         public Core::CapabilityPublisher {
public:
    using Core::DeviceOperation::visit;
    WriteSetEncryptionOneButtonSetup() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}

    // Characters of the generated values.
    static constexpr std::size_t KeyNameLength = 14;
    static constexpr std::size_t PasswordLength = 12;
    static constexpr std::size_t AnswerLength = 32;

    // A new value of printable characters (0x20 to 0x7E), each a byte of
    // the secure random source kept when it lies in that range. Empty when
    // the source fails.
    static std::string generateRandomKeyname();
    // Candidates are drawn until one passes the password rules; empty when
    // the source fails or no candidate of a long run passes.
    static std::string generateRandomPassword();
    static std::string generateRandomAnswer();

    // The one-step setup through `encryption` (the controller argument is
    // not used): each step only while `result` still says success. After a
    // complete success the crypto officer is logged in with the generated
    // password; the caller logs out.
    static void EnableOneButton(Encryption& encryption, Schema::ArrayController& controller,
                                Core::OperationReturn& result);
    // The controller's logical drives that may be encrypted in place, in
    // the order of the logical-drive search; sends nothing.
    static Common::list<Common::shared_ptr<Core::Device>> createVolumeList(Common::shared_ptr<Core::Device> device);
    // Applies the encode-data text: "..._TRUE" encrypts, keeping their
    // data, the listed drives not encrypted yet, with the login
    // EnableOneButton left; "..._FALSE" does nothing; any other text is an
    // invalid argument.
    static void encodeData(Schema::ArrayController& controller, std::string encode, Core::OperationReturn& result);

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
