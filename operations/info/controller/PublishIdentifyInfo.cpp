// The identify publishing step: the support flags first, then the
// attributes of the identify reply in their fixed order.
#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "schema/controllers/ArrayControllerVocabulary.h"

namespace Operations {

void ReadArrayControllerInfo::publishIdentifyInfo(Schema::ArrayController& controller, const Identify& identify)
{
    controller.InitializeSupport(identify);
    const std::string family =
        controller.getValueFor(Interface::StorageMod::ArrayController::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY);
    publishIdentifyFeatures(controller, identify, family);
    publishIdentifyEncryption(controller, identify);
    publishIdentifyPcieAndSsdCaching(controller, identify, family);
    publishIdentifyRaidFeatures(controller, identify, family);
}

} // namespace Operations
