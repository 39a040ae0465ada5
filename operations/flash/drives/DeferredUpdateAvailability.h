// Whether a drive's controller can take deferred drive-firmware updates for
// it: the controller must be usable and report the deferred-update (DDFF)
// version, and that version must cover the drive's interface (SAS only, or
// SAS and SATA).
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"
#include "core/filters/FilterReturn.h"

namespace Operations {

// The controller-status answer first; then "no version" or "drive type not
// covered", neither with a comment.
Core::FilterReturn deferredUpdateAvailability(const Common::shared_ptr<Core::Device>& drive);

} // namespace Operations
