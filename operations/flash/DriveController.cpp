#include "operations/flash/DriveController.h"

#include "core/DeviceFinder.h"
#include "core/KAVUModVocabulary.h"
#include "schema/ArrayControllerVocabulary.h"
#include "schema/ControllerFinders.h"

namespace Operations {

Common::shared_ptr<Core::Device> driveArrayController(const Common::shared_ptr<Core::Device>& drive)
{
    const Common::shared_ptr<Core::Device> storage = storageSystemFinder(drive);
    if (!storage)
        return storage;
    Core::DeviceFinder finder(storage);
    finder.AddAttribute(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE,
                                        Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
    return finder.find(Core::DeviceFinder::DOWN);
}

} // namespace Operations
