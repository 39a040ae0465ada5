// The attribute names of the controller capability flags, and which of them
// a saved configuration restores.
#pragma once

#include "RaidModel/Interface/tree/ModelEnums.h"

// The attribute name of flag `index` ("featMaxIndex" for featMaxIndex);
// null for index 196, which names no flag, and for any index out of range.
const char* featureName(int index);

// True when reading a configuration sets flag `index` from its attribute.
bool isFeatureReadFromXML(int index);

// The name under which older saved configurations carry flag `index`, or
// null when it has always been written under its own name.
const char* olderFeatureName(int index);
