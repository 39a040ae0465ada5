// The CSMI pause and resume of a device's activity, for devices the host
// reaches directly behind a CSMI host bus adapter (enclosure processors and
// drives): one request whose first field says pause or resume.
#pragma once

#include "transport/commands/CommandTransports.h"

namespace Operations {

// True when the adapter took the request.
bool sendCsmiActivity(CSMIDevice& device, bool pause);

} // namespace Operations
