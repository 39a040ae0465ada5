// Dissolving the SSD caching pairing of one logical drive before it is
// deleted.
#pragma once

#include "core/operations/OperationReturn.h"
#include "schema/logical/LogicalDrive.h"

namespace Schema {

// Sends the destroy command for a primary LUN (naming its cache LUN) or a
// cache LUN (naming itself); nothing for other drives. True only when the
// drive is a primary LUN and the controller accepted the command; a
// refused command leaves its failure in `result`.
bool DeleteCaching(LogicalDrive& drive, bool forcedCacheDestroy, Core::OperationReturn& result);

} // namespace Schema
