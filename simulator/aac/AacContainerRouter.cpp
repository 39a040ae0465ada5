/*
 * Stands in front of an adapter's container-command handler and picks, by the VM command in a
 * FIB's first payload word, which adopted service answers it. Commands without a route pass to the
 * handler installed before the router, or to the adapter's own answer. Construct the router first;
 * after a service installs its handler, adopt() takes that handler over and puts the router back
 * in front.
 */
#include "simulator/aac/AacContainerRouter.h"

#include "simulator/aac/AacCtStatus.h"

#include <stdexcept>

namespace Sim {

namespace {

constexpr size_t VmCommandWord = 0;
constexpr size_t SubcommandWord = 4;
constexpr size_t PagingStatusWord = 8;
constexpr size_t PageHandleWord = 20;

} // namespace

struct AacContainerRouter::State {
    AacAdapter* adapter = nullptr;
    std::map<uint32_t, AacAdapter::FibHandler> routes;
    // Page handles a service announced, with the VM command it serves.
    std::map<uint32_t, uint32_t> pagedBy;
    std::map<uint32_t, unsigned> counts;
    // The container handler the router was placed in front of (another
    // router, a service), which answers what no route takes; empty: the
    // adapter's own answer.
    AacAdapter::FibHandler next;

    void answer(Aac::Fib& fib)
    {
        const Aac::Bytes payload = fib.payload();
        const uint32_t vm = payload.u32(VmCommandWord);
        const uint32_t subcommand = payload.u32(SubcommandWord);
        // Page requests carry the container-config command whichever service began the answer, so
        // the page handle decides who gets them; an unknown handle falls through to the ordinary
        // lookup.
        if (vm == AacVmContainerConfig && (subcommand == AacCtContinueData || subcommand == AacCtStopData)) {
            auto paged = pagedBy.find(payload.u32(PageHandleWord));
            if (paged != pagedBy.end()) {
                const uint32_t owner = paged->second;
                if (subcommand == AacCtStopData)
                    pagedBy.erase(paged);
                ++counts[owner];
                routes[owner](fib);
                return;
            }
        }
        auto route = routes.find(vm);
        if (route == routes.end()) {
            if (next)
                next(fib);
            else
                adapter->answerUnchangedContainerFib(fib); // only read here
            return;
        }
        ++counts[vm];
        route->second(fib);
        // The service has answered into the same payload, so its paging status and new handle can
        // now be read from it.
        const uint32_t paging = payload.u32(PagingStatusWord);
        if (paging == AacCtStatus::PagedFirstPage || paging == AacCtStatus::PagedNoData)
            pagedBy[payload.u32(PageHandleWord)] = vm;
    }
};

// The handler the router installs; adopt() knows it by its type.
struct AacContainerRouter::Front {
    std::shared_ptr<State> state;
    void operator()(Aac::Fib& fib) const { state->answer(fib); }
};

AacContainerRouter::AacContainerRouter(AacAdapter& adapter) : adapter_(adapter), state_(std::make_shared<State>())
{
    state_->adapter = &adapter;
    // Read before the router installs itself, or it would become its own fallback.
    state_->next = adapter_.fibHandler(Aac::ContainerCommand);
    adapter_.setFibHandler(Aac::ContainerCommand, Front{state_});
}

void AacContainerRouter::adopt(std::initializer_list<uint32_t> vmCommands)
{
    AacAdapter::FibHandler service = adapter_.fibHandler(Aac::ContainerCommand);
    // Without the type test the router could route a command to itself and recurse without end.
    if (!service || service.target<Front>() != nullptr)
        throw std::logic_error("AacContainerRouter::adopt: no container service was installed since");
    for (uint32_t vm : vmCommands)
        state_->routes[vm] = service;
    adapter_.setFibHandler(Aac::ContainerCommand, Front{state_});
}

// Page and stop requests count for the command that owns the handle; what falls to `next` isn't
// counted.
unsigned AacContainerRouter::routed(uint32_t vmCommand) const
{
    auto found = state_->counts.find(vmCommand);
    return found != state_->counts.end() ? found->second : 0;
}

} // namespace Sim
