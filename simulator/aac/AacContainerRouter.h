// Lets the services of a simulated firmware-API adapter that each answer
// container-command FIBs whole (enclosure management, error tuning, SMART
// history, performance modes) serve side by side with the adapter's own
// container commands.
//
// The router stands in front of the adapter's container-command FIBs and
// hands each one to the service that owns its VM command; every other one
// goes to the container-command handler the router was placed in front of
// (another router and its services), or, when there was none, gets the
// adapter's own answer (its model, container handlers and paged answers).
// So a router made for a later service (an enclosure processor's) keeps
// the routes of the one made before it. A service's paged answer is followed through: the
// CT_CONTINUE_DATA and CT_STOP_DATA requests that name the page handle a
// service announced go back to that service.
//
// Use: make the router, then each service, adopting it right after it is
// made:
//     Sim::AacContainerRouter router(*adapter);
//     Sim::AacEnclosureService enclosures(*adapter);
//     router.adopt({Sim::AacContainerRouter::EnclosureManagement});
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>

namespace Sim {

class AacContainerRouter {
public:
    static constexpr uint32_t EnclosureManagement = 12;

    explicit AacContainerRouter(AacAdapter& adapter);

    // Routes the container FIBs of `vmCommands` to the container-command
    // handler installed on the adapter since the router was made or last
    // adopted (the service made just before), and puts the router back in
    // front. Throws std::logic_error when no service was installed since.
    void adopt(std::initializer_list<uint32_t> vmCommands);

    // The FIBs each VM command was routed with, counted.
    unsigned routed(uint32_t vmCommand) const;

private:
    struct State;
    struct Front;
    AacAdapter& adapter_;
    std::shared_ptr<State> state_;
};

} // namespace Sim
