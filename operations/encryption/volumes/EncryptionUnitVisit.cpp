#include "operations/encryption/volumes/EncryptionUnitVisit.h"

#include "operations/encryption/volumes/EncryptionUnitLogin.h"
#include "operations/encryption/volumes/EncryptionUnitSteps.h"
#include "schema/controllers/ArrayController.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "core/filters/FilterRefusal.h"
#include "core/operations/OperationFailure.h"

#include <vector>

namespace Operations {
namespace EncryptionUnitVisit {

Core::OperationReturn run(Core::DeviceOperation& operation, const Common::shared_ptr<Core::Device>& device,
                          Availability availability, Core::OperationReturn result, const BeforeLogin& before,
                          const Requests& requests)
{
    if (!result || refusedByFilter(availability(device), result))
        return result;
    Schema::ArrayController* controller = EncryptionUnitSteps::controllerOf(device);
    if (controller == nullptr) {
        result = Core::failure();
        return result;
    }
    if (before && !before(*controller, result))
        return result;
    Encryption encryption(*controller);
    bool loggedInHere = false;
    EncryptionUnitLogin::handleLogin(operation, encryption, loggedInHere, result);
    if (result)
        requests(encryption, result);
    if (loggedInHere)
        encryption.Logout();
    return result;
}

Core::OperationReturn runOnArray(Core::DeviceOperation& operation, const Common::shared_ptr<Core::Device>& device,
                                 Availability availability, Core::OperationReturn result, const char* encryption,
                                 const UnitRequest& send)
{
    std::vector<unsigned int> numbers;
    const auto named = [&](Schema::ArrayController& controller, Core::OperationReturn& outcome) {
        return EncryptionUnitSteps::unitNumbers(operation, controller.getDevicePtr(), encryption, numbers, outcome);
    };
    const auto each = [&](Encryption& session, Core::OperationReturn& outcome) {
        for (unsigned int number : numbers) {
            send(session, number, outcome);
            if (!outcome)
                return;
        }
        if (numbers.empty())
            DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_INVALID", "ATTR_NAME_UNIQUE_ID", outcome);
    };
    return run(operation, device, availability, result, named, each);
}

} // namespace EncryptionUnitVisit
} // namespace Operations
