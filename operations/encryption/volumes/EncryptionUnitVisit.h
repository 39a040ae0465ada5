// The course of a visit of the operations that encrypt units or return
// them to plaintext: the operation's filter asked again for the visited
// device, the controller above it, the checks the visit makes before it
// logs in, the login, the unit requests, and the logout when the visit
// logged in itself, whatever happened in between. Nothing is sent once the
// return holds a failure.
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/FilterReturn.h"
#include "core/operations/OperationReturn.h"
#include "schema/encryption/Encryption.h"

#include <functional>

namespace Schema {
class ArrayController;
}

namespace Operations {
namespace EncryptionUnitVisit {

using Availability = Core::FilterReturn (*)(Common::shared_ptr<Core::Device>);
// Checks made before the login; false ends the visit with nothing sent.
using BeforeLogin = std::function<bool(Schema::ArrayController&, Core::OperationReturn&)>;
// The unit requests, sent under the login.
using Requests = std::function<void(Encryption&, Core::OperationReturn&)>;

// `result` holds what the visit's argument checks found: a failure there
// is returned as it is. A visited device without an array controller above
// it fails with nothing sent.
Core::OperationReturn run(Core::DeviceOperation& operation, const Common::shared_ptr<Core::Device>& device,
                          Availability availability, Core::OperationReturn result, const BeforeLogin& before,
                          const Requests& requests);

// The visit of an array: the logical drives its "ATTR_NAME_UNIQUE_ID"
// entries name (EncryptionUnitSteps::unitNumbers, with `encryption` the
// state they must be in), checked before the login and sent one by one
// with `send` until one fails. With none named, after the login, the
// return becomes "ATTR_VALUE_STATUS_ARGUMENT_INVALID" for the unit ids.
using UnitRequest = std::function<void(Encryption&, unsigned int number, Core::OperationReturn&)>;
Core::OperationReturn runOnArray(Core::DeviceOperation& operation, const Common::shared_ptr<Core::Device>& device,
                                 Availability availability, Core::OperationReturn result, const char* encryption,
                                 const UnitRequest& send);

} // namespace EncryptionUnitVisit
} // namespace Operations
