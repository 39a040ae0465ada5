// The diagnostic module's start-up: it declares its operations on the device
// types they serve, so that a front end can enable exactly the (type,
// operation) pairs it uses with Core::Device::RegisterOperation. Nothing is
// enabled here, and no operation of the module runs in a re-enumeration:
// each runs only when a caller performs it by name.
#pragma once

namespace Interface {
namespace DiagnosticMod {

// Registers the table on the first call of the process (before any device
// tree is built); every later call returns at once.
void InitializeModule();

} // namespace DiagnosticMod
} // namespace Interface
