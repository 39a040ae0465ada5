#include "operations/flash/drives/DriveController.h"

#include "core/module/KAVUModVocabulary.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/search/ControllerFinders.h"

namespace Operations {

Common::shared_ptr<Core::Device> driveArrayController(const Common::shared_ptr<Core::Device>& drive)
{
    return storageArrayControllerFinder(drive);
}

} // namespace Operations
