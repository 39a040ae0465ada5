// Data encryption on a machine's framework-family controller: its identify
// answer says it supports encryption, the encryption engine answers its
// encryption commands with encryption on and a password set for each role,
// and the chosen logical drives report themselves encrypted with keys the
// controller keeps (not volatile, no key action running). Give it after
// the machine is built and before the program reads the controller.
#pragma once

#include "simulator/bmic/BmicController.h"
#include "simulator/bmic/encryption/BmicEncryption.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Sim {
namespace Machines {

std::shared_ptr<BmicEncryption> giveEncryption(BmicController& controller,
                                               const std::vector<uint16_t>& encryptedLogicalDrives,
                                               const std::string& cryptoOfficerPassword,
                                               const std::string& userPassword);

} // namespace Machines
} // namespace Sim
