// Reads one numeric attribute of an object as the object writes it out:
// the values a back end keeps beyond the model's own accessors (such as the
// build number of a controller's staged firmware image) reach the front end
// through the attribute names under which they are serialised.
#pragma once

#include <cstdint>

class RaidObject;

namespace Frontend {

// True, with the value in `value`, when `object` writes a whole-number
// attribute named `name`.
bool numericAttribute(const RaidObject& object, const char* name, uint64_t& value);

} // namespace Frontend
