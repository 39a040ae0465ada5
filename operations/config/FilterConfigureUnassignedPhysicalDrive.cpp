/*
 * Gives the answer FilterCreateArray gives for the device's storage system, so both filters follow
 * the same rules.
 */
#include "operations/config/FilterConfigureUnassignedPhysicalDrive.h"

#include "operations/config/FilterCreateArray.h"
#include "schema/ControllerFinders.h"

Core::FilterReturn FilterConfigureUnassignedPhysicalDrive::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    return FilterCreateArray().applyImpl(storageSystemFinder(device));
}
