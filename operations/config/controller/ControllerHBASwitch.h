// The controller-wide switch between RAID mode and HBA mode that a
// controller without per-port modes keeps in its NVRAM flags (byte 123 of
// the controller parameter block), and the tests a controller passes before
// the switch may be thrown. The HBA-mode operation and the port-mode
// operation's controller path both use them, so the two read and change the
// switch alike.
#pragma once

#include "common/containers/Map.h"
#include "core/devicemodel/Device.h"
#include "core/filters/FilterReturn.h"

#include <string>
#include <vector>

namespace Operations {

// The lowest firmware version of a firmware family that switches to HBA
// mode; a family without a row, or with 0, has no minimum.
void initializeCtrlFirmwareVersionMap(Common::map<std::string, float>& versions);

namespace HBASwitch {

// Unavailable for `reason`, with its comment and, when not null, its fix
// advice.
Core::FilterReturn unavailable(const char* reason, const char* comment, const char* advice);

// Each test answers available when the controller passes it, else the
// reason, comment and (where there is one) fix advice of its refusal.

// "ATTR_NAME_HBA_MODE_SUPPORTED" is true.
Core::FilterReturn supportTest(const Core::Device& controller);
// The firmware family is one that switches: VOXTRAL, TROLLAN or STELLIX.
Core::FilterReturn familyTest(const Core::Device& controller);
// A STELLIX controller runs firmware at or above its family's minimum; the
// version is the leading number of "ATTR_NAME_FIRMWARE_VERSION", 0 without
// one.
Core::FilterReturn firmwareTest(const Core::Device& controller);
// Controller-based encryption is off.
Core::FilterReturn encryptionTest(const Core::Device& controller);
// The controller has no logical drive: no "ATTR_NAME_LOGICAL_DRIVE_COUNT",
// or exactly "0".
Core::FilterReturn logicalDriveTest(const Core::Device& controller);

// The NVRAM bits that make HBA mode: bit 3 alone on a controller that keeps
// mixed mode in bit 2 (one reporting Ostquin mode), bits 2 and 3 together on
// every other one.
unsigned char modeMask(const Core::Device& controller);

// Sets (`enable`) or clears the mask's bits of the NVRAM flags in a
// parameter block as read, leaving every other bit and byte as it was.
// False, with the block unchanged, when the block is too short to hold
// the flags.
bool rewriteNvramFlags(std::vector<unsigned char>& block, unsigned char mask, bool enable);

} // namespace HBASwitch
} // namespace Operations
