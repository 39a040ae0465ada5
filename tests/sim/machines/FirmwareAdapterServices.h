// The services every firmware-API adapter of a simulated machine publishes
// beyond its drives and logical drives.
#pragma once

namespace Sim {

class AacAdapter;

namespace Machines {

// Joins the adapter's dynamic properties (it takes and keeps them), its
// tunable performance modes and its drives' power management to
// `adapter`, whose container commands are answered as before.
void addFirmwareAdapterServices(AacAdapter& adapter);

} // namespace Machines
} // namespace Sim
