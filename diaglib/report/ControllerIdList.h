// The list of controllers a report covers: device unique ids joined by
// ","; the empty list means every controller.
#pragma once

#include <string>

namespace KVXSDL_PRIVATE {

// True when one comma-separated item of the list equals the id exactly.
// An empty id is in no list: a device without an id is never selected by
// name. The empty list (every controller) is the caller's to test.
bool ControllerIdListHolds(const std::string& list, const std::string& id);

} // namespace KVXSDL_PRIVATE
