// The controller replies the controller information read decodes, under
// the names of their layouts: each is the payload record of the BMIC sense
// that answers it, read by offset through the bounds-checked reader.
#pragma once

#include "schema/controllers/ControllerRecords.h"
#include "transport/bmic/BmicTraits.h"

using _SUBSYSTEM_PARAMETERS = SenseSubsystemInformationTrait::Payload;
using _CACHE_CONFIG_STATUS = SenseControllerCacheConfigStatusTrait::Payload;
using _CONTROLLER_PARAMETERS = SenseControllerParametersTrait::Payload;
using _SURFACE_STATUS = SenseSurfaceStatusTrait::Payload;
using _MNP_STATUS = SenseMNPStatusTrait::Payload;
