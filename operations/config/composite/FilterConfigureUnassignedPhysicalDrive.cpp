#include "operations/config/composite/FilterConfigureUnassignedPhysicalDrive.h"

#include "operations/config/arrays/creation/FilterCreateArray.h"
#include "schema/search/ControllerFinders.h"

Core::FilterReturn FilterConfigureUnassignedPhysicalDrive::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    return FilterCreateArray().applyImpl(storageSystemFinder(device));
}
