// What the logical drives below a controller hold for the controller-wide
// encryption settings: an encrypted drive, a re-key or encode running or
// queued on one, and a drive whose key is missing. Every drive is looked at.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"

namespace Operations {

struct EncryptionLogicalDriveScan {
    bool encrypted = false;
    bool transforming = false;
    bool withoutKey = false;
};

EncryptionLogicalDriveScan scanEncryptionLogicalDrives(const Common::shared_ptr<Core::Device>& controller);

} // namespace Operations
