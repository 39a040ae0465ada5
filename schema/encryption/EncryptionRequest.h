// The steps every encryption command method shares: a zero-filled staging
// block of the command's size that zeroes itself again when it goes, the
// login's password and role copied into it, and its send through the
// command runner into the caller's return. Private to the manager's
// sources.
#pragma once

#include "common/text/SecretWipe.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/encryption/Encryption.h"
#include "transport/bmic/EncryptionCommands.h"
#include "transport/bmic/EncryptionFields.h"
#include "transport/records/bmic/encryption/EncryptionLayouts.h"

#include <array>

namespace EncryptionRequest {

// The request of one command record: its staging block and its members.
template <class Command>
struct Staged {
    Common::WipedBytes block{sizeof(typename Command::Payload)};
    EncryptionFields fields{block.data(), block.size()};
};

// The password and role of whoever is logged in (an empty password and
// -1 when nobody is).
inline void fillLogin(Encryption& encryption, EncryptionFields& fields, const StructureLayout::Member& password,
                      const StructureLayout::Member& role)
{
    std::array<unsigned char, 16> current{};
    encryption.GetCurrentPassword(current.data());
    fields.setText(password, current.data(), current.size());
    Common::wipeBytes(current.data(), current.size());
    fields.setNumber(role, static_cast<uint32_t>(encryption.GetCurrentRole()));
}

// Sends the staged request as `Command` through `result`; the command's
// payload zeroes itself when the command goes.
template <class Command>
bool send(BMICDevice& transport, const Staged<Command>& request, Core::OperationReturn& result)
{
    Command command(request.block.data(), request.block.size());
    return DeviceCommandReturn::executeCommand(command, transport, result);
}

} // namespace EncryptionRequest
