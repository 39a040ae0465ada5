// The family test: a controller of the device-framework family carries
// feature featBrisnelController (329) set to 1; every other controller, and
// a missing one, counts as of the firmware-API family.
#pragma once

#include "RaidModel/Interface/objects/controller/Adapter.h"

inline bool isBrisnelController(Adapter* adapter)
{
    return adapter != nullptr && adapter->getFeature(featBrisnelController) == 1;
}
