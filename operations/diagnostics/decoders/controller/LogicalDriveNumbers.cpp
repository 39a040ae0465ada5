#include "operations/diagnostics/decoders/controller/LogicalDriveNumbers.h"

#include "core/devicemodel/Device.h"
#include "schema/search/ControllerFinders.h"
#include "schema/logical/LogicalDriveVocabulary.h"

#include <string>

namespace LogicalDriveNumbers {

Common::CompoundList of(BMICDevice& device)
{
    Common::CompoundList numbers(false);
    Core::Device* framework = dynamic_cast<Core::Device*>(&device);
    if (framework == nullptr)
        return numbers;
    const Common::shared_ptr<Core::Device> controller = storageSystemFinder(framework->getDevicePtr());
    if (!controller)
        return numbers;
    for (const Common::shared_ptr<Core::Device>& drive : logicalDriveFinder(controller))
        if (drive)
            numbers.Add(drive->getValueFor(Interface::StorageMod::LogicalDrive::ATTR_NAME_DRIVE_NUMBER));
    return numbers;
}

bool holds(const Common::CompoundList& numbers, unsigned number)
{
    return numbers.contains(std::to_string(number));
}

} // namespace LogicalDriveNumbers
